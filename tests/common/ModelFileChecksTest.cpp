/*
 * Runs CheckImportModelType over small import files and checks both its result and the messages it
 * raises. The prompter is never passed to the function, so each test creates it before the call
 * and afterwards reads the recorded messages from it. A test needs both checks, because false
 * comes back for a wrong model as well as for a file without the key.
 */
#include "ModelFileChecks.h"

#include "RecordingPrompter.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

namespace {

const QString kMismatch = QStringLiteral("Import file does not match the model type.");

TEST(CheckImportModelType, OneMessagePerOtherModelTrueWhenOneMatches)
{
    CTestFolders folders;
    CRecordingPrompter prompter;
    const QString path = folders.WriteFile(QStringLiteral("import.txt"),
                                           "[1. Model]\r\nMOD_TYPE=N7600\r\nx\r\nMOD_TYPE=K3100\r\n");
    EXPECT_TRUE(CheckImportModelType(QStringLiteral("K3100"), path));
    // The N7600 line raises this one message, yet the scan goes on and the later K3100 line still
    // makes the result true.
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().text, kMismatch);
    EXPECT_EQ(prompter.Last().kind, PromptKind::Ok);
}

TEST(CheckImportModelType, OnlyOtherModelsGiveFalseWithAMessageEach)
{
    CTestFolders folders;
    CRecordingPrompter prompter;
    const QString path = folders.WriteFile(QStringLiteral("import.txt"), "MOD_TYPE=N7600\nMOD_TYPE=Z3100\n");
    EXPECT_FALSE(CheckImportModelType(QStringLiteral("K3100"), path));
    EXPECT_EQ(prompter.Count(), 2u);
}

TEST(CheckImportModelType, ComparesFiveCharactersAfterTheKey)
{
    CTestFolders folders;
    CRecordingPrompter prompter;
    // The key may stand anywhere in the line; only five characters after it count.
    const QString path = folders.WriteFile(QStringLiteral("import.txt"), "  ;MOD_TYPE=K3100-XT extra\n");
    // The model name is cut to five characters as well: "K3100A" and "K3100-XT extra" both come
    // down to "K3100".
    EXPECT_TRUE(CheckImportModelType(QStringLiteral("K3100A"), path));
    EXPECT_EQ(prompter.Count(), 0u);
    const QString shorter = folders.WriteFile(QStringLiteral("short.txt"), "MOD_TYPE=K31\n");
    // "K31" is not padded or matched as a prefix, so it counts as another model and raises a
    // message.
    EXPECT_FALSE(CheckImportModelType(QStringLiteral("K3100"), shorter));
    EXPECT_EQ(prompter.Count(), 1u);
}

TEST(CheckImportModelType, NoKeyOrNoFileGivesFalseSilently)
{
    CTestFolders folders;
    CRecordingPrompter prompter;
    // Neither line holds the key: the first has another name and the second differs in case.
    const QString path = folders.WriteFile(QStringLiteral("import.txt"), "MODEL=K3100\nmod_type=K3100\n");
    EXPECT_FALSE(CheckImportModelType(QStringLiteral("K3100"), path));
    EXPECT_FALSE(CheckImportModelType(QStringLiteral("K3100"), folders.Path(QStringLiteral("missing.txt"))));
    const QString empty = folders.WriteFile(QStringLiteral("empty.txt"), "");
    EXPECT_FALSE(CheckImportModelType(QStringLiteral("K3100"), empty));
    EXPECT_EQ(prompter.Count(), 0u);
}

} // namespace
