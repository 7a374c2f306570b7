/*
 * Runs GetModuleListBySearchCmd against the transport that korvufake imitates. A test stores a
 * canned reply, calls the query with a record filled with 0xCD, then compares the return value,
 * the commands that were sent and the record's bytes. The fake keeps its state between calls, so
 * the fixture resets it before and after a test and opens its connection only after the first
 * reset.
 */
#include "ModuleQuery.h"

#include "KorvuFake.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The search answer as a device sends it after its status bytes (written here byte by byte,
// apart from the parser's own layout code).
std::vector<uint8_t> Answer(uint8_t slotCount = 1)
{
    // The fixed part takes 111 bytes and each slot adds two, so Answer(2) is 115 bytes long with
    // slot ids at offsets 111 and 113. The zero fill also ends the two strings, which are copied
    // without their terminator.
    std::vector<uint8_t> a(111 + 2 * slotCount, 0);
    std::memcpy(a.data(), "Edge-7", 6);
    a[60] = 0x10;            // FWVersion 0x0110
    a[61] = 0x01;
    a[62] = 0x34;            // ModHwId 0x1234
    a[63] = 0x12;
    std::memcpy(a.data() + 64, "127.0.0.2", 9);
    const uint8_t mac[6] = {0x00, 0x60, 0xE9, 0x11, 0x22, 0x33};
    std::memcpy(a.data() + 80, mac, 6);
    a[109] = slotCount;
    a[110] = 0x02;           // new hardware
    // Only the low byte of a slot id is set: slot 1 holds 0x51, 0x00 and reads as 0x51.
    for (uint8_t i = 0; i < slotCount; ++i)
        a[111 + 2 * i] = static_cast<uint8_t>(0x50 + i);
    return a;
}

class ModuleQuery : public ::testing::Test {
protected:
    // Packed record fields are read as values (unary +), never bound to references.
    void SetUp() override
    {
        // Opening the connection must not show up in Commands(), because the tests count exactly
        // one command, or none, after it.
        korvufake::Reset();
        m_handle = korvufake::OpenConnection();
    }
    void TearDown() override { korvufake::Reset(); }

    // The 0xCD fill tells three outcomes apart: bytes still 0xCD were not touched, zero bytes were
    // cleared, and others were parsed.
    MODULE_LIST Marked() const
    {
        MODULE_LIST r;
        std::memset(&r, 0xCD, sizeof r);
        return r;
    }

    int m_handle = 0;
};

TEST_F(ModuleQuery, SendsCommand30605WithAnEmptyPayloadAndParsesTheReply)
{
    korvufake::SetReplyStatus(0, Answer(2));
    MODULE_LIST record = Marked();
    ASSERT_EQ(GetModuleListBySearchCmd(m_handle, &record), 0);
    const auto commands = korvufake::Commands();
    // This has to stop the test on failure, since the next lines index commands[0].
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].handle, m_handle);
    EXPECT_EQ(commands[0].cmd, 30605);
    EXPECT_TRUE(commands[0].payload.empty());

    EXPECT_STREQ(record.ServerName, "Edge-7");
    EXPECT_EQ(+record.FWVersion, 0x0110);
    EXPECT_EQ(+record.ModHwId, 0x1234);
    EXPECT_STREQ(record.IP, "127.0.0.2");
    EXPECT_EQ(+record.MAC[5], 0x33);
    EXPECT_EQ(+record.SlotCount, 2);
    EXPECT_EQ(+record.Slots[1].ModHwId, 0x51);
    EXPECT_EQ(+record.NewHW, 1);
    // The record was cleared first: nothing of the old bytes is left.
    EXPECT_EQ(+record.Reserved1[0], 0);
    // The answer announces two slots, so the third entry must be zero and not 0xCD.
    EXPECT_EQ(+record.Slots[2].ModHwId, 0);
}

TEST_F(ModuleQuery, NonZeroStatusComesBackAsItIsWithTheRecordUntouched)
{
    const MODULE_LIST before = Marked();
    // The first two bytes are the status, low byte first: 0x01, 0x81 gives 0x8101. The reply
    // starting with 0x07, 0x00 is expected as 2004, and a reply of a single byte as 0x8100.
    struct Case {
        std::vector<uint8_t> reply;
        int status;
    } cases[] = {
        {{0x00, 0x81}, 0x8100},
        {{0x01, 0x81}, 0x8101},
        {{0x07, 0x00, 1, 2, 3}, 2004},
        {{0x00}, 0x8100},
    };
    for (const Case& c : cases) {
        korvufake::SetReply(c.reply);
        MODULE_LIST record = before;
        EXPECT_EQ(GetModuleListBySearchCmd(m_handle, &record), c.status);
        EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    }
    // One record goes through both failing calls below, so the comparison at the end covers the
    // two of them.
    MODULE_LIST record = before;
    EXPECT_EQ(GetModuleListBySearchCmd(m_handle + 1, &record), 4002);
    korvufake::SetTransportFailure(2001);
    EXPECT_EQ(GetModuleListBySearchCmd(m_handle, &record), 2001);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

TEST_F(ModuleQuery, ShortOrInconsistentAnswerIsTheParsersRefusal)
{
    // 110 bytes is one short of the fixed part.
    for (const std::vector<uint8_t>& data : {std::vector<uint8_t>{}, std::vector<uint8_t>(110, 0)}) {
        korvufake::SetReplyStatus(0, data);
        MODULE_LIST record = Marked();
        EXPECT_EQ(GetModuleListBySearchCmd(m_handle, &record), DALVO_ERR_BAD_RECORD);
    }
    // The data has room for one slot (113 bytes) while the changed count asks for two (115).
    std::vector<uint8_t> announcesMore = Answer(1);
    announcesMore[109] = 2;
    korvufake::SetReplyStatus(0, announcesMore);
    MODULE_LIST record = Marked();
    EXPECT_EQ(GetModuleListBySearchCmd(m_handle, &record), DALVO_ERR_BAD_RECORD);
}

TEST_F(ModuleQuery, EveryReplyLengthKorvuCopiesIsHandledWithinTheArea)
{
    // A reply that fills all 4400 bytes Korvu copies (a 256-byte area would overflow here,
    // which the sanitizer build reports), and the lengths around the limits.
    for (size_t total : {size_t(2) + 111, size_t(256), size_t(257), size_t(4399), size_t(4400), size_t(4401),
                         size_t(8191)}) {
        // The totals include two status bytes, so the smallest one, 113, leaves exactly the 111
        // bytes of an answer without slots. Longer ones are padded with 0xEE, which the parser
        // must ignore as trailing data.
        std::vector<uint8_t> data = Answer(0);
        data.resize(total - 2, 0xEE);
        korvufake::SetReplyStatus(0, data);
        MODULE_LIST record = Marked();
        EXPECT_EQ(GetModuleListBySearchCmd(m_handle, &record), 0) << total;
        EXPECT_STREQ(record.ServerName, "Edge-7") << total;
    }
}

TEST_F(ModuleQuery, ReplyKorvuDidNotCopyIsRefused)
{
    // With the status bytes this makes 8194, past the longest total accepted above, 8191.
    std::vector<uint8_t> data = Answer(0);
    data.resize(8192, 0);
    korvufake::SetReplyStatus(0, data);
    MODULE_LIST record = Marked();
    EXPECT_EQ(GetModuleListBySearchCmd(m_handle, &record), DALVO_ERR_BAD_RECORD);
}

TEST_F(ModuleQuery, NullRecordSendsNothing)
{
    EXPECT_EQ(GetModuleListBySearchCmd(m_handle, nullptr), DALVO_ERR_BAD_RECORD);
    EXPECT_TRUE(korvufake::Commands().empty());
}

} // namespace
