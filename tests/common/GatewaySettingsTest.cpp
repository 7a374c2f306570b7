/*
 * Checks how gateway rows are read from and written to an ini file in a test folder. Each test
 * starts with a new fixture, writes the file text it needs or none, and then calls the row
 * functions, which find the file through the program's own path. Reading fills absent values with
 * defaults, and the stored quantity sets how many rows there are. Writing follows the same
 * quantity, so the tests check which keys appear in the file as well as what is read back.
 */
#include "GatewaySettings.h"

#include "ProfileIni.h"
#include "ProgramSettings.h"
#include "TestFolders.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class GatewaySettingsTest : public ::testing::Test {
protected:
    void WriteGateway(const QByteArray& text) { m_folders.WriteFile(QStringLiteral("data/Orvak/Plexaro/Gateway.ini"), text); }

    CTestFolders m_folders;
};

TEST_F(GatewaySettingsTest, MissingFileGivesFiveDefaultRows)
{
    const std::vector<GatewayRow> rows = ReadGatewayRows();
    ASSERT_EQ(rows.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].name, QStringLiteral("GVX %1").arg(i));
        EXPECT_EQ(rows[i].address, QStringLiteral("0.0.0.0"));
        EXPECT_EQ(rows[i].port, 9400);
    }
    // Reading alone must not create the file.
    EXPECT_FALSE(QFileInfo::exists(GetGatewayIniPath()));
}

TEST_F(GatewaySettingsTest, QuantityRows)
{
    // A quantity that is zero, negative or no number gives no rows, a missing key gives five, and
    // a huge one is cut to 256. The empty row still writes the section, so it tests a missing key
    // and not a missing file.
    const struct {
        const char* text;
        size_t rows;
    } cases[] = {{"MaxGatewayQuantity=0", 0},  {"MaxGatewayQuantity=-2", 0}, {"MaxGatewayQuantity=2", 2},
                 {"MaxGatewayQuantity=x", 0},  {"", 5},                       {"MaxGatewayQuantity=99999999", 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteGateway(QByteArray("[Server]\r\n") + c.text + "\r\n");
        EXPECT_EQ(ReadGatewayRows().size(), c.rows);
    }
}

TEST_F(GatewaySettingsTest, StoredRowsAreReadAndAnOverlongAddressIsNotTaken)
{
    WriteGateway("[Server]\r\nMaxGatewayQuantity=3\r\nGatewayServerName0=Plant A\r\nGatewayIP0=127.0.0.9\r\n"
                 "GatewayPort0=9500\r\nGatewayIP1=127.000.000.0001\r\n");
    const std::vector<GatewayRow> rows = ReadGatewayRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, QStringLiteral("Plant A"));
    EXPECT_EQ(rows[0].address, QStringLiteral("127.0.0.9"));
    EXPECT_EQ(rows[0].port, 9500);
    EXPECT_EQ(rows[1].name, QStringLiteral("GVX 1"));
    EXPECT_EQ(rows[1].address, QStringLiteral("0.0.0.0")); // 16 characters
    EXPECT_EQ(rows[2].port, 9400);
}

TEST_F(GatewaySettingsTest, SubmitWritesEveryRowAndReadsBack)
{
    std::vector<GatewayRow> rows = ReadGatewayRows();
    // Only the last row differs from the defaults; the loop below expects keys for the untouched
    // rows as well.
    rows[4] = {QStringLiteral("Edge"), QStringLiteral("127.0.0.2"), 9401};
    ASSERT_TRUE(WriteGatewayRows(rows));
    const QString file = GetGatewayIniPath();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The fallback is an empty string, so a key that was not written shows up as an empty
        // result.
        EXPECT_NE(IniReadString(QStringLiteral("Server"), QStringLiteral("GatewayServerName%1").arg(i), QString(), file), QString());
        EXPECT_NE(IniReadString(QStringLiteral("Server"), QStringLiteral("GatewayIP%1").arg(i), QString(), file), QString());
        EXPECT_NE(IniReadString(QStringLiteral("Server"), QStringLiteral("GatewayPort%1").arg(i), QString(), file), QString());
    }
    // The quantity is never written.
    EXPECT_EQ(IniReadString(QStringLiteral("Server"), QStringLiteral("MaxGatewayQuantity"), QStringLiteral("none"), file),
              QStringLiteral("none"));
    const std::vector<GatewayRow> back = ReadGatewayRows();
    EXPECT_EQ(back[4].name, QStringLiteral("Edge"));
    EXPECT_EQ(back[4].address, QStringLiteral("127.0.0.2"));
    EXPECT_EQ(back[4].port, 9401);
    EXPECT_EQ(back[0].name, QStringLiteral("GVX 0"));
}

TEST_F(GatewaySettingsTest, SubmitWithQuantityZeroWritesNothing)
{
    const QByteArray text = "[Server]\r\nMaxGatewayQuantity=0\r\n";
    WriteGateway(text);
    // Having nothing to write counts as success. The file is compared byte by byte, so even a
    // rewrite with other line ends would be noticed.
    ASSERT_TRUE(WriteGatewayRows({{QStringLiteral("A"), QStringLiteral("127.0.0.1"), 1}}));
    EXPECT_EQ(CTestFolders::ReadFile(GetGatewayIniPath()), text);
}

TEST_F(GatewaySettingsTest, SubmitStopsAtTheQuantity)
{
    WriteGateway("[Server]\r\nMaxGatewayQuantity=1\r\n");
    // Two rows are offered but the quantity is one: row 0 may be written, row 1 is left out, and
    // the call still succeeds.
    ASSERT_TRUE(WriteGatewayRows({{QStringLiteral("A"), QStringLiteral("127.0.0.1"), 1},
                                  {QStringLiteral("B"), QStringLiteral("127.0.0.2"), 2}}));
    EXPECT_EQ(IniReadString(QStringLiteral("Server"), QStringLiteral("GatewayServerName1"), QStringLiteral("none"),
                            GetGatewayIniPath()),
              QStringLiteral("none"));
}

} // namespace
