// The fake must behave as the real exports do for their callers, or tests built on it prove
// nothing: handle checks, the status mapping, the reply copy limit and the callback protocol.

#include "KorvuFake.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The fake keeps one state for the whole process, so each test starts and ends with a reset.
// Without it, open handles, scripts and records would leak into the next test, and the first
// handle would no longer be 10001.
class KorvuFakeTest : public ::testing::Test {
protected:
    void SetUp() override { korvufake::Reset(); }
    void TearDown() override { korvufake::Reset(); }
};

// Record has no context argument, so it passes its results through these globals. Reset does not
// touch them: a test that counts reports clears g_seen before each upload, and one that scripts an
// identical file sets g_answer first.
std::vector<TransferProgress> g_seen;
uint8_t g_answer = 0;

void Record(TransferProgress* p, int size)
{
    EXPECT_EQ(size, 2);
    // The copy is taken before the answer is written, so g_seen shows the question with state 2
    // and not the answer.
    g_seen.push_back(*p);
    if (p->state == 2)
        p->state = g_answer;
}

TEST_F(KorvuFakeTest, HandlesOutsideTheRangeOrClosedGive4002)
{
    uint8_t reply[4400];
    uint32_t len = 0;
    // The number is in range, but the table is still empty.
    EXPECT_EQ(Korvu_SendCmdDirectly(10001, 30605, nullptr, 0, reply, &len), 4002);
    const int h = korvufake::OpenConnection();
    EXPECT_EQ(h, 10001);
    EXPECT_EQ(Korvu_SendCmdDirectly(h, 30605, nullptr, 0, reply, &len), 0);
    EXPECT_EQ(Korvu_SendCmdDirectly(9999, 30605, nullptr, 0, reply, &len), 4002);
    EXPECT_EQ(Korvu_SendCmdDirectly(20001, 30605, nullptr, 0, reply, &len), 4002);
    // The first connection is still open, so the table grows and the next number is given out.
    EXPECT_EQ(korvufake::OpenConnection(), 10002);
    korvufake::CloseConnection(h);
    EXPECT_EQ(Korvu_SendCmdDirectly(h, 30605, nullptr, 0, reply, &len), 4002);
    // Closing h freed index 0, and the search takes the first free slot, so the same number comes
    // back.
    EXPECT_EQ(korvufake::OpenConnection(), 10001);
}

struct StatusCase {
    const char* name;
    std::vector<uint8_t> reply;
    int result;
};

TEST_F(KorvuFakeTest, ReplyStatusMapsToResultAndIsCopiedOut)
{
    // The third byte is data. Finding the 7 in the buffer shows that the reply is copied out for
    // error statuses as well as for success.
    const StatusCase cases[] = {
        {"ok", {0x00, 0x00, 7}, 0},
        {"not supported", {0x00, 0x81, 7}, 0x8100},
        {"busy", {0x01, 0x81, 7}, 0x8101},
        {"other status", {0x02, 0x81, 7}, 2004},
        {"reversed bytes", {0x81, 0x00, 7}, 2004},
    };
    const int h = korvufake::OpenConnection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        korvufake::SetReply(c.reply);
        uint8_t reply[4400] = {};
        uint32_t len = 0;
        EXPECT_EQ(Korvu_SendCmdDirectly(h, 30605, nullptr, 0, reply, &len), c.result);
        EXPECT_EQ(len, 3u);
        EXPECT_EQ(reply[2], 7);
    }
}

TEST_F(KorvuFakeTest, ShortReplyIsNotSupportedAndCopyStopsAt4400)
{
    const int h = korvufake::OpenConnection();
    korvufake::SetReply({0x00});
    // One byte longer than the copy limit. The last element acts as a guard that must still be 0
    // after a longer reply.
    uint8_t reply[4401] = {};
    uint32_t len = 99;
    EXPECT_EQ(Korvu_SendCmdDirectly(h, 1, nullptr, 0, reply, &len), 0x8100);

    // 5000 lies between the copy limit of 4400 and the 8192 at which copying stops, so this reply
    // is cut but reported in full.
    std::vector<uint8_t> big(5000, 0xAB);
    big[0] = big[1] = 0;
    korvufake::SetReply(big);
    EXPECT_EQ(Korvu_SendCmdDirectly(h, 1, nullptr, 0, reply, &len), 0);
    EXPECT_EQ(len, 5000u);
    EXPECT_EQ(reply[4399], 0xAB);
    EXPECT_EQ(reply[4400], 0);

    // A reply of 8192 bytes or more is reported but not copied.
    std::vector<uint8_t> huge(8192, 0xCD);
    huge[0] = huge[1] = 0;
    korvufake::SetReply(huge);
    // A new buffer is needed because reply still holds 0xAB from the call before. Index 2 is
    // checked because the first two bytes are zero whether or not a copy took place.
    uint8_t fresh[4400] = {};
    EXPECT_EQ(Korvu_SendCmdDirectly(h, 1, nullptr, 0, fresh, &len), 0);
    EXPECT_EQ(len, 8192u);
    EXPECT_EQ(fresh[2], 0);
}

TEST_F(KorvuFakeTest, PayloadIsRecordedUpTo8192Bytes)
{
    const int h = korvufake::OpenConnection();
    // 9000 bytes go over the limit of 8192, so the last 808 are dropped from the record.
    std::vector<uint8_t> payload(9000, 1);
    uint8_t reply[4400];
    uint32_t len = 0;
    Korvu_SendCmdDirectly(h, 30602, payload.data(), static_cast<uint32_t>(payload.size()), reply, &len);
    const auto sent = korvufake::Commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, 30602);
    EXPECT_EQ(sent[0].payload.size(), 8192u);
}

TEST_F(KorvuFakeTest, UploadReportsEachBlockThenFinishes)
{
    const int h = korvufake::OpenConnection();
    // A scripted length means the path is never measured, so the file need not exist.
    korvufake::SetFileLength(2500);
    g_seen.clear();
    EXPECT_EQ(Korvu_UploadFile_Ex(h, u"/nowhere", "", 0, Record), 0);
    // 2500 bytes: blocks of 1024, 1024, 452, then one empty request.
    const std::vector<std::pair<int, int>> expected = {{1, 40}, {1, 81}, {0, 100}, {0, 100}};
    // Asserted rather than expected, because the loop below indexes g_seen by the expected count.
    ASSERT_EQ(g_seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(g_seen[i].state, expected[i].first) << i;
        EXPECT_EQ(g_seen[i].percent, expected[i].second) << i;
    }
    const auto uploads = korvufake::Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].bytesSent, 2500u);
    EXPECT_EQ(uploads[0].requests, 4u);
}

TEST_F(KorvuFakeTest, EmptyFileAndExactMultipleSendTwoEmptyRequests)
{
    const int h = korvufake::OpenConnection();
    // Zero is a scripted length, not a return to the local file. It gives 0 / 1024 + 2 = 2
    // requests, both at 100 percent.
    korvufake::SetFileLength(0);
    g_seen.clear();
    EXPECT_EQ(Korvu_UploadFile_Ex(h, u"/nowhere", "", 5, Record), 0);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].percent, 100);
    // 2048 / 1024 + 2 = 4 requests. The second block ends the data, so state 0 and 100 percent
    // already appear at index 1.
    korvufake::SetFileLength(2048);
    g_seen.clear();
    EXPECT_EQ(Korvu_UploadFile_Ex(h, u"/nowhere", "", 5, Record), 0);
    ASSERT_EQ(g_seen.size(), 4u);
    EXPECT_EQ(g_seen[0].state, 1);
    EXPECT_EQ(g_seen[1].state, 0);
    EXPECT_EQ(g_seen[1].percent, 100);
}

TEST_F(KorvuFakeTest, IdenticalFileIsSentAgainOnlyOnF1)
{
    const int h = korvufake::OpenConnection();
    korvufake::SetIdenticalFile(true);
    korvufake::SetFileLength(100);

    g_seen.clear();
    // Any answer but 0xF1 declines, so the question is followed only by the closing record of 0
    // and 100.
    g_answer = 0xF2;
    EXPECT_EQ(Korvu_UploadFile_Ex(h, u"/nowhere", "", 0, Record), 0);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].state, 2);
    EXPECT_EQ(g_seen[0].percent, 0);
    EXPECT_EQ(g_seen[1].state, 0);
    EXPECT_EQ(g_seen[1].percent, 100);

    g_seen.clear();
    g_answer = 0xF1;
    EXPECT_EQ(Korvu_UploadFile_Ex(h, u"/nowhere", "", 0, Record), 0);
    // The question, one block of 100 bytes and one empty request make three reports.
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[1].state, 0);
    EXPECT_EQ(g_seen[1].percent, 100);

    const auto uploads = korvufake::Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].answer, 0xF2);
    // The declined upload returned 0 as well; only the byte count tells it from one that was sent.
    EXPECT_EQ(uploads[0].bytesSent, 0u);
    EXPECT_EQ(uploads[1].answer, 0xF1);
    EXPECT_EQ(uploads[1].bytesSent, 100u);
}

TEST_F(KorvuFakeTest, UploadFailureStopsWithTheStatus)
{
    const int h = korvufake::OpenConnection();
    korvufake::SetFileLength(3000);
    // 3000 bytes would take 4 requests. The second one fails, so only the first block is reported.
    korvufake::SetUploadFailure(2, 0x8001);
    g_seen.clear();
    EXPECT_EQ(Korvu_UploadFile_Ex(h, u"/nowhere", "", 0, Record), 0x8001);
    EXPECT_EQ(g_seen.size(), 1u);
    // 10005 is within the range but was never opened.
    EXPECT_EQ(Korvu_UploadFile_Ex(10005, u"/nowhere", "", 0, Record), 4002);
}

} // namespace
