/*
 * Checks that the shared fonts, brush and model profiles exist between InitAppResources and
 * ExitAppResources and are back to empty or default values afterwards. The string table has to be
 * loaded first, because its entry 1028 supplies the font face. Each test works in folders of its
 * own, so the table it loaded must be replaced by the shipped one at the end.
 */
#include "AppResources.h"

#include "Folders.h"
#include "ModelProfiles.h"
#include "StringTable.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

namespace {

// Puts the shipped string table back once the test's own folders are gone.
struct ShippedTextsAfterwards {
    ~ShippedTextsAfterwards() { LoadStringTable(DefaultStringTablePath()); }
};

TEST(AppResources, ExistBetweenInitAndExit)
{
    // Declared before the folders and so destroyed after them: the reload then finds the shipped
    // path again, not the test's.
    ShippedTextsAfterwards restore;
    CTestFolders folders;
    folders.WriteFile(QStringLiteral("program/Model/K.ini"), "[General]\r\nHWID=0x1\r\n");
    folders.WriteFile(QStringLiteral("program/Lang/PlexaroEnu.txt"), "1028\tDejaVu Sans\r\n");
    ASSERT_TRUE(LoadStringTable(DefaultStringTablePath()));

    InitAppResources();
    EXPECT_EQ(GetLargeFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(GetLargeFont().pixelSize(), 24);
    EXPECT_EQ(GetSmallFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(GetSmallFont().pixelSize(), 12);
    EXPECT_EQ(GetWhiteBrush().style(), Qt::SolidPattern);
    EXPECT_EQ(GetWhiteBrush().color(), QColor(255, 255, 255));
    EXPECT_EQ(GetSkinFolder(), folders.ProgramFolder() + QStringLiteral("/Skin/"));
    EXPECT_EQ(GetModelProfileCount(), 1);
    EXPECT_EQ(FindModelNameByProductId(QStringLiteral("0x1")), QStringLiteral("K"));
    EXPECT_EQ(StartGdiplus(), 0);

    ExitAppResources();
    EXPECT_EQ(GetModelProfileCount(), 0);
    EXPECT_EQ(GetWhiteBrush().style(), Qt::NoBrush);
    EXPECT_EQ(GetLargeFont().pixelSize(), QFont().pixelSize());
}

TEST(AppResources, FaceFromTheShippedTableAndAnOverlongFaceIsCut)
{
    // The shipped table beside the test program names Arial.
    ASSERT_TRUE(LoadStringTable(DefaultStringTablePath()));
    ASSERT_EQ(LoadStr(1028), QStringLiteral("Arial"));
    ShippedTextsAfterwards restore;
    CTestFolders folders;
    // This test has written no table of its own yet, so Arial must come from the one loaded before
    // the folders were made.
    InitAppResources();
    EXPECT_EQ(GetLargeFont().family(), QStringLiteral("Arial"));
    ExitAppResources();

    // Forty characters go in; the family name is expected to keep 31 of them.
    folders.WriteFile(QStringLiteral("program/Lang/PlexaroEnu.txt"), "1028\t" + QByteArray(40, 'F') + "\n");
    ASSERT_TRUE(LoadStringTable(DefaultStringTablePath()));
    InitAppResources();
    EXPECT_EQ(GetSmallFont().family(), QString(31, u'F'));
    ExitAppResources();
}

} // namespace
