/*
 * Checks where the program looks for its project file, help file and documents, with CTestFolders
 * supplying the data and program folders each test compares against. Asking for the project path
 * creates the folder but not the file, and asking again gives the same path.
 */
#include "StandardPaths.h"

#include "TestFolders.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(StandardPaths, ProjectFileCreatesItsFolder)
{
    CTestFolders folders;
    const QString path = GetProjectFilePath();
    EXPECT_EQ(path, folders.DataRoot() + QStringLiteral("/Orvak/Plexaro/Database/Plexaro.prj"));
    EXPECT_TRUE(QFileInfo(folders.DataRoot() + QStringLiteral("/Orvak/Plexaro/Database")).isDir());
    EXPECT_FALSE(QFileInfo::exists(path)) << "only the folder is made";
    EXPECT_EQ(GetProjectFilePath(), path);
}

TEST(StandardPaths, HelpFileIsTheLastMatchByName)
{
    CTestFolders folders;
    EXPECT_EQ(GetHelpFilePath(), QString());
    folders.WriteFile(QStringLiteral("program/Other.chm"), "x");
    folders.WriteFile(QStringLiteral("program/Plexaro.txt"), "x");
    EXPECT_EQ(GetHelpFilePath(), QString());
    // B is written before A, so the expected B can't come from taking the file written last. The
    // two files above fail on the name or on the extension.
    folders.WriteFile(QStringLiteral("program/Plexaro_B.chm"), "x");
    folders.WriteFile(QStringLiteral("program/Plexaro_A.chm"), "x");
    EXPECT_EQ(GetHelpFilePath(), folders.ProgramFolder() + QStringLiteral("/Plexaro_B.chm"));
}

TEST(StandardPaths, HelpFileSkipsFolders)
{
    CTestFolders folders;
    // Writing a file inside makes PlexaroZ.chm a folder whose name alone would match.
    folders.WriteFile(QStringLiteral("program/PlexaroZ.chm/inside"), "x");
    EXPECT_EQ(GetHelpFilePath(), QString());
}

TEST(StandardPaths, DocumentsWithoutClosingSeparator)
{
    CTestFolders folders;
    const QString docs = GetMyDocumentsPath();
    EXPECT_EQ(docs, folders.DataRoot() + QStringLiteral("/Documents"));
    EXPECT_FALSE(docs.endsWith(u'/'));
}

} // namespace
