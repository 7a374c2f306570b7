// The edge controller's binary system log turned into CSV text, as tables of records.

#include "EdgeSystemLog.h"

#include <QList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds binary log records byte by byte, runs them through EdgeSystemLogCsv and compares the CSV
// text line by line. A default Record gives a "System Ready" line by admin at the epoch, so a case
// sets only the fields it examines. Encode lays the records out with Put, and Lines cuts the
// resulting text so that index 0 is the header and index 1 the first record. The cases cover
// wording, number and time limits, quoting, sorting and the cap on the number of lines.
struct Record {
    uint32_t sequence = 0;
    int32_t time = 0;
    std::string user = "admin";
    uint8_t type = 0;
    uint64_t event = 0x0C00; // "System Ready"
    uint32_t first = 0;
    uint32_t second = 0;
};

// Writes the low byte first whatever the host's byte order, so 0x0C00 in 8 bytes becomes 00 0C and
// six zeros. The count must not exceed 8, because a shift by 64 bits or more is undefined.
void Put(QByteArray& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// One record takes 4 + 4 + 21 + 1 + 2 + 8 + 4 + 4 + 8 = 56 bytes. The order and widths here are
// the layout the converter reads, so a change to one field shifts everything behind it.
QByteArray Encode(const std::vector<Record>& records)
{
    QByteArray out;
    for (const Record& r : records) {
        Put(out, r.sequence, 4);
        Put(out, static_cast<uint32_t>(r.time), 4);
        // The field starts as zeros, so a shorter name is terminated by what is left of it. A name
        // of 21 characters fills it and leaves no terminator, which one case below relies on.
        QByteArray user(21, '\0');
        std::memcpy(user.data(), r.user.data(), std::min<size_t>(r.user.size(), 21));
        out.append(user);
        out.append(static_cast<char>(r.type));
        // These two bytes bring the event to offset 32 of the record.
        Put(out, 0, 2);
        Put(out, r.event, 8);
        Put(out, r.first, 4);
        Put(out, r.second, 4);
        Put(out, 0, 8);
    }
    return out;
}

// A line feed inside a quoted field would be cut as well, so text with such a field must be
// compared whole. The split yields at least one element even for empty input, which keeps last()
// valid.
QList<QByteArray> Lines(const QByteArray& csv)
{
    QList<QByteArray> lines = csv.split('\n');
    EXPECT_TRUE(lines.last().isEmpty()) << "every line ends with a line feed";
    lines.removeLast();
    return lines;
}

TEST(EdgeSystemLogTest, AnEmptyLogGivesTheHeaderAloneAndAFragmentIsIgnored)
{
    // 55 bytes are one short of a record, so no line may come of them.
    EXPECT_EQ(EdgeSystemLogCsv(QByteArray()), "No.,Serverity,Timestamp,Type,User,Event\n");
    EXPECT_EQ(EdgeSystemLogCsv(QByteArray(55, 'x')), "No.,Serverity,Timestamp,Type,User,Event\n");
    QByteArray withFragment = Encode({Record{}});
    // 56 + 20 bytes hold one whole record; the rest must add no line, leaving the header and one
    // row.
    withFragment.append(QByteArray(20, 'x'));
    EXPECT_EQ(Lines(EdgeSystemLogCsv(withFragment)).size(), 2);
}

TEST(EdgeSystemLogTest, EveryEventTypeAndServiceIsWrittenInWords)
{
    // The first octet stands in the highest byte, so the value is 0xC0A80164 and goes into the
    // record as 64 01 A8 C0.
    const uint32_t peer = (192u << 24) | (168u << 16) | (1u << 8) | 100u;
    // The event number sits in the second byte. The login events 0x0000, 0x0100 and 0x1300 take
    // the address from first and the service from second; the other events that name a service
    // take it from first. "System Ready" carries 9 in both to show that neither is read.
    const struct {
        uint64_t event;
        uint32_t first;
        uint32_t second;
        const char* line; // after "1,"
    } cases[] = {
        {0x0000, peer, 0, "Information,1970-01-01 00:00:00,System,admin,Logged in from 192.168.1.100 via Web Server"},
        {0x0100, peer, 4, "Error,1970-01-01 00:00:00,System,admin,Logged fail in from 192.168.1.100 via SHELL"},
        {0x0200, 1, 0, "Information,1970-01-01 00:00:00,System,admin,Config is imported via Plexaro"},
        {0x0300, 2, 0, "Error,1970-01-01 00:00:00,System,admin,Config is imported fail via Cellular"},
        {0x0400, 3, 0, "Information,1970-01-01 00:00:00,System,admin,Config is exported via System"},
        {0x0500, 5, 0, "Warning,1970-01-01 00:00:00,System,admin,Config is changed via undefined"},
        {0x0600, 0, 0, "Information,1970-01-01 00:00:00,System,admin,Warm start via Web Server"},
        {0x0700, 0, 0, "Information,1970-01-01 00:00:00,System,admin,Cold start via Web Server"},
        {0x0800, 0, 0, "Information,1970-01-01 00:00:00,System,admin,FWR is upgraded via Web Server"},
        {0x0900, 0, 0, "Error,1970-01-01 00:00:00,System,admin,FWR is upgraded fail via Web Server"},
        {0x0A00, 0, 0, "Error,1970-01-01 00:00:00,System,admin,RTC fail via Web Server"},
        {0x0B00, 0, 0, "Information,1970-01-01 00:00:00,System,admin,Time set via Web Server"},
        {0x0C00, 9, 9, "Information,1970-01-01 00:00:00,System,admin,System Ready"},
        {0x0D00, 0, 0, "Information,1970-01-01 00:00:00,System,admin,Power failed"},
        {0x0E00, 0, 0, "Error,1970-01-01 00:00:00,System,admin,Run out of memory"},
        {0x0F00, 0, 0, "Information,1970-01-01 00:00:00,System,admin,Safe mode enabled via Web Server"},
        {0x1000, 0, 0, "Information,1970-01-01 00:00:00,System,admin,Safe mode clear via Web Server"},
        {0x1100, 0, 0, "Information,1970-01-01 00:00:00,System,admin,Log erased via Web Server"},
        {0x1200, 0, 0, "Error,1970-01-01 00:00:00,System,admin,Internal bus error"},
        {0x1300, peer, 1, "Warning,1970-01-01 00:00:00,System,admin,Fail attempt from 192.168.1.100 via Plexaro"},
    };
    for (const auto& c : cases) {
        Record record;
        record.event = c.event;
        record.first = c.first;
        record.second = c.second;
        const QList<QByteArray> lines = Lines(EdgeSystemLogCsv(Encode({record})));
        // Stops the test before lines[1] is read from a list that is too short.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[1], QByteArray("1,") + c.line) << std::hex << c.event;
    }
    // Unknown events: another number, other bits, the upper half.
    for (uint64_t event : {uint64_t(0x1400), uint64_t(0x0C01), uint64_t(0x0C00) | (uint64_t(1) << 32)}) {
        Record record;
        record.event = event;
        // An unknown event still gives a row, but with all six fields empty, the number included.
        EXPECT_EQ(Lines(EdgeSystemLogCsv(Encode({record})))[1], ",,,,,") << std::hex << event;
    }
    // The last entry is reached with type 7, a value outside the named ones, while the first four
    // stand at their own type number.
    const char* types[] = {"System", "Access", "Cellular", "Unknown", "undefined"};
    for (uint8_t type = 0; type < 5; ++type) {
        Record record;
        record.type = type == 4 ? 7 : type;
        EXPECT_EQ(Lines(EdgeSystemLogCsv(Encode({record})))[1],
                  QByteArray("1,Information,1970-01-01 00:00:00,") + types[type] + ",admin,System Ready");
    }
}

TEST(EdgeSystemLogTest, NumbersTimesAndUsersFollowTheirRules)
{
    // The written number is the sequence plus one and restarts at 1 after 65535: 65534 gives
    // 65535, and 65535 gives 1, not 0 or 65536. The time 1782900000 is 20635 days and 10 hours
    // after the epoch, so the expected text is that moment in UTC. The string with an inner zero
    // needs its length of 5, or construction would stop at "ab".
    const struct {
        Record record;
        const char* line;
    } cases[] = {
        {{65535, 0, "admin"}, "1,Information,1970-01-01 00:00:00,System,admin,System Ready"},
        {{65534, 1782900000, "admin"}, "65535,Information,2026-07-01 10:00:00,System,admin,System Ready"},
        // A negative time gives no timestamp, though the system could convert it.
        {{3, -1, "admin"}, "4,Information,,System,admin,System Ready"},
        // The user is read to its zero, at most 20 characters; a field that would break the line
        // is quoted.
        {{0, 0, std::string("ab\0cd", 5)}, "1,Information,1970-01-01 00:00:00,System,ab,System Ready"},
        {{0, 0, std::string(21, 'u')}, "1,Information,1970-01-01 00:00:00,System,uuuuuuuuuuuuuuuuuuuu,System Ready"},
        {{0, 0, "a,\"b\""}, "1,Information,1970-01-01 00:00:00,System,\"a,\"\"b\"\"\",System Ready"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(EdgeSystemLogCsv(Encode({c.record})))[1], c.line);
    // Compared as whole text, since Lines would cut the quoted name at its line feed.
    Record cr;
    cr.user = "a\r\nb";
    EXPECT_EQ(EdgeSystemLogCsv(Encode({cr})),
              QByteArray("No.,Serverity,Timestamp,Type,User,Event\n1,Information,1970-01-01 00:00:00,System,\"a\r\nb\",System Ready\n"));
}

TEST(EdgeSystemLogTest, LinesFollowTheSequenceAndOnlyTheNewest2000Stay)
{
    // Written from 99 down to 0, so the rows come out rising only if the converter sorts them.
    std::vector<Record> descending;
    for (int i = 99; i >= 0; --i) {
        Record record;
        record.sequence = static_cast<uint32_t>(i);
        descending.push_back(record);
    }
    const QList<QByteArray> lines = Lines(EdgeSystemLogCsv(Encode(descending)));
    ASSERT_EQ(lines.size(), 101);
    // The comma belongs to the prefix, otherwise "1" would also match a row numbered 10.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(lines[i + 1].startsWith(QByteArray::number(i + 1) + ',')) << lines[i + 1].toStdString();

    std::vector<Record> many;
    for (int i = 0; i < 3000; ++i) {
        Record record;
        // 7919 and 3000 share no factor, so the products run through all remainders from 0 to 2999
        // without a repeat. The largest product, 2999 * 7919, still fits an int.
        record.sequence = static_cast<uint32_t>((i * 7919) % 3000); // every number once, out of order
        record.time = static_cast<int32_t>(record.sequence);
        many.push_back(record);
    }
    // Of the sequences 0 to 2999 the highest 2000 stay, 1000 to 2999, written as 1001 to 3000
    // below the header.
    const QList<QByteArray> kept = Lines(EdgeSystemLogCsv(Encode(many)));
    ASSERT_EQ(kept.size(), 2001);
    EXPECT_TRUE(kept[1].startsWith("1001,")) << kept[1].toStdString();
    EXPECT_TRUE(kept[2000].startsWith("3000,")) << kept[2000].toStdString();

    // Equal numbers keep the order the device wrote them in.
    Record first, second;
    // Both records keep sequence 0, so only a sort that leaves equal elements in place passes.
    first.user = "first";
    second.user = "second";
    const QList<QByteArray> equal = Lines(EdgeSystemLogCsv(Encode({first, second})));
    EXPECT_TRUE(equal[1].contains("first"));
    EXPECT_TRUE(equal[2].contains("second"));
}

} // namespace
