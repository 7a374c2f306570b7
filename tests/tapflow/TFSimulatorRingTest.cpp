// The simulator log's CSV ring: the stored position read as outside input, fixed records in the
// system code page, in place at the position, wrapping at the ring's end.

#include "ProfileIni.h"
#include "TFSimulatorRing.h"
#include "TestFolders.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(SimulatorRingTest, ThePositionIsARecordBoundaryInsideTheRing)
{
    // PositionOf rounds down to a multiple of 1024, so 2050 becomes 2048. Text that is empty,
    // negative, not a number or too large for 64 bits gives 0. 10238976 is the last record start
    // in a ring of 10240000 bytes, and the ring's size itself already means the start again.
    const struct {
        const char* text;
        qint64 position;
    } rows[] = {
        {"", 0},          {"0", 0},           {"2048", 2048},          {"2050", 2048},
        {"-1024", 0},     {"abc", 0},         {"10238976", 10238976}, {"10240000", 0},
        {"99999999999999999999", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CTFSimulatorRing::PositionOf(QString::fromLatin1(row.text)), row.position) << row.text;
}

TEST(SimulatorRingTest, ARecordIsOneKilobyteEndingInCrCrLf)
{
    const QByteArray record = CTFSimulatorRing::Record(QStringLiteral("2026/07/01"), QStringLiteral("12:00:00"),
                                                       QStringLiteral("Door %s \u20AC\u4E00"), QString());
    ASSERT_EQ(record.size(), 1024);
    // The euro sign has the byte 0x80 in code page 1252, while U+4E00 has none there and becomes a
    // question mark. The %s must stay as text, so the fields are never used as a format.
    EXPECT_TRUE(record.startsWith("2026/07/01, 12:00:00, Door %s \x80?, ,"));
    EXPECT_TRUE(record.endsWith(" \r\r\n"));
    const QByteArray longRecord = CTFSimulatorRing::Record(QString(2000, u'x'), QString(), QString(), QString());
    ASSERT_EQ(longRecord.size(), 1024);
    // The three bytes of the line end are kept whatever the fields hold, so 1024 - 3 = 1021 bytes
    // of text survive.
    EXPECT_EQ(longRecord.left(1021), QByteArray(1021, 'x'));
}

TEST(SimulatorRingTest, RecordsGoInPlaceAndWrapAtTheEnd)
{
    CTestFolders folders;
    const QString csv = folders.Path(QStringLiteral("TFSimulator.csv"));
    const QString ini = folders.Path(QStringLiteral("TFSimulator.ini"));
    CTFSimulatorRing ring(csv, ini);
    ASSERT_TRUE(ring.Append(QStringLiteral("d"), QStringLiteral("t"), QStringLiteral("a"), QString()));
    ASSERT_TRUE(ring.Append(QStringLiteral("d"), QStringLiteral("t"), QString(), QStringLiteral("b")));
    EXPECT_EQ(ring.StoredPosition(), 2048);
    EXPECT_EQ(IniReadString(QStringLiteral("General"), QStringLiteral("CurPos"), {}, ini), "2048");

    // Moves the ring to its last slot without writing the 9998 records between. The next append
    // stores the end position 10240000 as it is, and only the append after that reads it as 0 and
    // wraps.
    IniWriteString(QStringLiteral("General"), QStringLiteral("CurPos"), QString::number(10240000 - 1024), ini);
    ASSERT_TRUE(ring.Append(QStringLiteral("d"), QStringLiteral("t"), QStringLiteral("last"), QString()));
    EXPECT_EQ(IniReadString(QStringLiteral("General"), QStringLiteral("CurPos"), {}, ini), "10240000");
    ASSERT_TRUE(ring.Append(QStringLiteral("d"), QStringLiteral("t"), QStringLiteral("wrapped"), QString()));
    EXPECT_EQ(ring.StoredPosition(), 1024);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), 10240000);
    // The wrapped record replaces the first one in place. The second record and the file size stay
    // as they were, so opening for the write must not truncate.
    EXPECT_TRUE(file.read(1024).startsWith("d, t, wrapped, ,"));
    EXPECT_TRUE(file.read(1024).startsWith("d, t, , b,"));
}

TEST(SimulatorRingTest, AnUnopenableFileWritesNothing)
{
    CTestFolders folders;
    CTFSimulatorRing ring(folders.Path(QStringLiteral("no/such/folder/TFSimulator.csv")),
                          folders.Path(QStringLiteral("TFSimulator.ini")));
    // The position may only move once the record is written, so a failed append must not even
    // create the INI file.
    EXPECT_FALSE(ring.Append(QStringLiteral("d"), QStringLiteral("t"), QStringLiteral("a"), QString()));
    EXPECT_FALSE(QFile::exists(folders.Path(QStringLiteral("TFSimulator.ini"))));
}

} // namespace
