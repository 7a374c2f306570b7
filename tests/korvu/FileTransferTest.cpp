// File transfer against the fake device's file store: requests, sizes, offsets and progress
// around the chunk boundaries, the identical-file question, resume after a cut, and the local
// file failures.

#include "FakeDeviceModel.h"
#include "Korvu.h"
#include "KorvuIO.h"
#include "KorvuTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using fakedev::Bytes;
using fakedev::CFakeDevice;
using fakedev::CFakeDeviceModel;

namespace {

// The progress callback takes no context argument, so what it sees goes into globals. SetUp resets
// both; a test with several transfers clears the list itself.
std::vector<TransferProgress> g_seen;
uint8_t g_answer = 0;

// Stores a copy before answering, so the list keeps state 2 for a question even though the answer
// then overwrites the field the library reads back.
void Record(TransferProgress* progress, int size)
{
    EXPECT_EQ(size, 2);
    g_seen.push_back(*progress);
    if (progress->state == 2)
        progress->state = g_answer;
}

std::vector<int> Percents()
{
    std::vector<int> out;
    for (const TransferProgress& p : g_seen)
        out.push_back(p.percent);
    return out;
}

// i * 31 alone repeats every 256 bytes, which would make all 1024-byte chunks equal. The i / 251
// term shifts them: with seed 1, byte 0 is 1 and byte 1024 is 5, so a chunk at the wrong offset is
// noticed.
Bytes Pattern(size_t size, uint8_t seed = 1)
{
    Bytes out(size);
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<uint8_t>(i * 31 + seed + i / 251);
    return out;
}

// One unit per byte, which holds for the ASCII paths used here.
std::u16string Wide(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// Joins a fake device with a file store, a temporary folder and one local file. The helpers
// transfer that file and read back what was requested.
class KorvuFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKorvuIO::Instance().CloseAll();
        g_seen.clear();
        g_answer = 0;
        char pattern[] = "/tmp/korvu-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_local = m_dir + "/local.bin";
        START_FAKE_OR_SKIP(m_fake);
        // Comes after the fake has started, since it needs the address and port.
        Reconnect();
    }
    void TearDown() override
    {
        CKorvuIO::Instance().CloseAll();
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    void Reconnect()
    {
        // Zero means no connection yet. The result of the disconnect is ignored because the device
        // may already have cut the line.
        if (m_handle)
            Korvu_Disconnect(m_handle);
        ASSERT_EQ(Korvu_Connect(m_fake.Address().c_str(), m_fake.Port(), 3000, &m_handle), 0);
    }
    void WriteLocal(const Bytes& bytes)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next line. Opening it also empties any older content.
        std::ofstream(m_local, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        std::streamsize(bytes.size()));
    }
    Bytes ReadLocal() const
    {
        // A missing file reads as empty bytes, the same as an empty one.
        std::ifstream in(m_local, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // (offset, data length) of every request of command, read from the fake's records.
    std::vector<std::pair<uint32_t, uint32_t>> Chunks(uint16_t command) const
    {
        // The list covers the whole test, not the last transfer, so later transfers are found by
        // the count taken before them.
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const fakedev::Request& r : m_fake.Requests()) {
            if (r.frame.command != command)
                continue;
            const Bytes& p = r.frame.payload;
            // The offset is little-endian in bytes 2 to 5 and the length in bytes 6 and 7; 00 08
            // 00 00 reads as 2048. The top byte is widened first so that its shift stays unsigned.
            uint32_t offset = p[2] | p[3] << 8 | p[4] << 16 | uint32_t(p[5]) << 24;
            out.emplace_back(offset, uint32_t(p[6] | p[7] << 8));
        }
        return out;
    }
    size_t Count(uint16_t command) const { return Chunks(command).size(); }
    // The file kinds are fixed by these helpers: 5 for downloads, 1 for chunked uploads and 0 for
    // streamed ones. Tests have to put and read the model's files under the same numbers.
    int Download() { return Korvu_DownloadFile_Ex(m_handle, Wide(m_local).c_str(), "", 5, Record); }
    int Upload() { return Korvu_UploadFile_Ex(m_handle, Wide(m_local).c_str(), "", 1, Record); }
    int UploadStreamed()
    {
        return Korvu_UploadFile_Ormet_Ex(m_handle, Wide(m_local).c_str(), "", 0, Record);
    }

    // Declared before the model, which is constructed from it.
    CFakeDevice m_fake{"127.0.0.4"};
    CFakeDeviceModel m_model{m_fake};
    std::string m_dir, m_local;
    int m_handle = 0;
};

// Shared by the download and both upload tables. For a download the chunk values are the lengths
// delivered, because each request there asks for 1024.
struct SizeCase {
    const char* name;
    size_t size;
    std::vector<uint32_t> chunks; // data lengths of the requests
    std::vector<int> percents;
};

void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.name;
}

class KorvuDownloadSizes : public KorvuFiles, public ::testing::WithParamInterface<SizeCase> {};

// With no local file the transfer starts at 0, and each offset must be the sum of the lengths that
// came before.
TEST_P(KorvuDownloadSizes, ReadsInChunksUntilTheLength)
{
    const SizeCase& c = GetParam();
    Bytes file = Pattern(c.size);
    m_model.PutFile(5, file);
    EXPECT_EQ(Download(), 0);
    EXPECT_EQ(ReadLocal(), file);
    auto info = m_fake.Requests().front().frame.payload;
    EXPECT_EQ(info[2], 0); // no local file: length 0
    std::vector<uint32_t> offsets;
    for (auto [offset, chunk] : Chunks(30204)) {
        // Even the last request asks for a full chunk; the device answers with what is left.
        EXPECT_EQ(chunk, 1024u);
        offsets.push_back(offset);
    }
    std::vector<uint32_t> expectedOffsets;
    uint32_t at = 0;
    // For 2300 bytes the sums give offsets 0, 1024 and 2048.
    for (uint32_t n : c.chunks) {
        expectedOffsets.push_back(at);
        at += n;
    }
    EXPECT_EQ(offsets, expectedOffsets);
    EXPECT_EQ(Percents(), c.percents);
}

// Percentages are rounded down: of 2300 bytes, 1024 give 44 and 2048 give 89.
INSTANTIATE_TEST_SUITE_P(
    Sizes, KorvuDownloadSizes,
    ::testing::Values(SizeCase{"BelowOneChunk", 1000, {1000}, {100}},
                      SizeCase{"ExactlyOneChunk", 1024, {1024}, {100}},
                      SizeCase{"TwoWholeChunks", 2048, {1024, 1024}, {50, 100}},
                      SizeCase{"AcrossTwoBoundaries", 2300, {1024, 1024, 252}, {44, 89, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

class KorvuUploadSizes : public KorvuFiles, public ::testing::WithParamInterface<SizeCase> {};

// Compares the lengths sent, the progress and the device's final file, and requires that the
// device regards the upload as completed.
TEST_P(KorvuUploadSizes, SendsChunksThenTheClosingEmptyRequests)
{
    const SizeCase& c = GetParam();
    Bytes file = Pattern(c.size, 7);
    WriteLocal(file);
    EXPECT_EQ(Upload(), 0);
    std::vector<uint32_t> lengths;
    for (auto [offset, n] : Chunks(30203))
        lengths.push_back(n);
    EXPECT_EQ(lengths, c.chunks);
    EXPECT_EQ(Percents(), c.percents);
    EXPECT_EQ(m_model.File(1), file);
    EXPECT_TRUE(m_model.Completed(1));
    EXPECT_EQ(g_seen.back().state, 0);
}

// A short last chunk is followed by one empty request. A size that is a multiple of 1024,
// including 0, is followed by two. Each empty request also reports 100 percent.
INSTANTIATE_TEST_SUITE_P(
    Sizes, KorvuUploadSizes,
    ::testing::Values(SizeCase{"Empty", 0, {0, 0}, {100, 100}},
                      SizeCase{"BelowOneChunk", 1000, {1000, 0}, {100, 100}},
                      SizeCase{"TwoWholeChunks", 2048, {1024, 1024, 0, 0}, {50, 100, 100, 100}},
                      SizeCase{"ThreeThousand", 3000, {1024, 1024, 952, 0}, {34, 68, 100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

class KorvuStreamedSizes : public KorvuFiles, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(KorvuStreamedSizes, SendsFourKilobyteChunks)
{
    const SizeCase& c = GetParam();
    Bytes file = Pattern(c.size, 9);
    WriteLocal(file);
    EXPECT_EQ(UploadStreamed(), 0);
    std::vector<uint32_t> lengths;
    for (auto [offset, n] : Chunks(30203))
        lengths.push_back(n);
    EXPECT_EQ(lengths, c.chunks);
    EXPECT_EQ(Percents(), c.percents);
    // One request comes before the chunks. An empty file sends nothing at all, not even that one.
    EXPECT_EQ(m_fake.RequestCount(), c.size ? c.chunks.size() + 1 : 0u);
    if (c.size) {
        EXPECT_EQ(m_model.File(0), file);
    }
}

// 4096 of 5000 bytes is 81 percent, rounded down. As with the smaller chunks, an exact multiple
// ends with two empty requests and a short chunk with one.
INSTANTIATE_TEST_SUITE_P(
    Sizes, KorvuStreamedSizes,
    ::testing::Values(SizeCase{"EmptySendsNothing", 0, {}, {}},
                      SizeCase{"ExactlyOneChunk", 4096, {4096, 0, 0}, {100, 100, 100}},
                      SizeCase{"AcrossABoundary", 5000, {4096, 904, 0}, {81, 100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the two cases in a row: a local part that matches the device's file, then one of the same
// length with other content.
TEST_F(KorvuFiles, DownloadResumesAfterAMatchingPartAndRestartsAfterAnother)
{
    Bytes file = Pattern(2300);
    m_model.PutFile(5, file);
    WriteLocal(Bytes(file.begin(), file.begin() + 1024));
    EXPECT_EQ(Download(), 0);
    EXPECT_EQ(ReadLocal(), file);
    auto chunks = Chunks(30204);
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks.front().first, 1024u);
    // Progress counts the part already present, so the first report after resuming at 1024 is 2048
    // of 2300, or 89 percent.
    EXPECT_EQ(Percents(), (std::vector<int>{89, 100}));

    Bytes other = Pattern(1024, 99);
    WriteLocal(other);
    g_seen.clear();
    EXPECT_EQ(Download(), 0);
    EXPECT_EQ(ReadLocal(), file);
    // The earlier requests are still in the list, so its old size is the index of the second
    // download's first request.
    EXPECT_EQ(Chunks(30204)[chunks.size()].first, 0u);
}

TEST_F(KorvuFiles, IdenticalFileQuestionAnsweredBothWays)
{
    Bytes file = Pattern(1500);
    m_model.PutFile(5, file);
    WriteLocal(file);
    // Leaves the state at 0 as the answer: the transfer succeeds without a chunk and ends with one
    // report of 100 percent.
    g_answer = 0x00;
    EXPECT_EQ(Download(), 0);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].state, 2); // the question
    EXPECT_EQ(g_seen[0].percent, 0);
    EXPECT_EQ(g_seen[1].state, 0);
    EXPECT_EQ(g_seen[1].percent, 100);
    EXPECT_EQ(Count(30204), 0u);

    g_seen.clear();
    // This answer transfers the file again from offset 0 although both copies are equal.
    g_answer = 0xF1;
    EXPECT_EQ(Download(), 0);
    EXPECT_EQ(Chunks(30204).front().first, 0u);
    EXPECT_EQ(ReadLocal(), file);

    // The same for an upload.
    m_model.PutFile(1, file);
    g_seen.clear();
    // This answer ends the upload with success and without a chunk, so the next request of that
    // kind belongs to the repeat below.
    g_answer = 0xF2;
    EXPECT_EQ(Upload(), 0);
    EXPECT_EQ(Count(30203), 0u);
    g_answer = 0xF1;
    EXPECT_EQ(Upload(), 0);
    EXPECT_EQ(Chunks(30203).front().first, 0u);
}

TEST_F(KorvuFiles, CutDownloadResumesOnTheNextCall)
{
    Bytes file = Pattern(5000, 3);
    m_model.PutFile(5, file);
    // The cut happens once. The 2952 bytes left need three more chunks, and the second call gets
    // them all.
    m_model.DisconnectAfterChunks(2);
    EXPECT_EQ(Download(), KORVU_E_CLOSED);
    EXPECT_EQ(ReadLocal(), Bytes(file.begin(), file.begin() + 2048)); // kept what came
    Reconnect();
    EXPECT_EQ(Download(), 0);
    EXPECT_EQ(ReadLocal(), file);
    auto chunks = Chunks(30204);
    EXPECT_EQ(chunks[3].first, 2048u); // after two delivered and one cut
}

TEST_F(KorvuFiles, CutUploadsResumeOnTheNextCall)
{
    for (bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "4096" : "1024");
        uint8_t kind = streamed ? 0 : 1;
        // Both sizes leave more than one chunk after the cut: 13000 - 8192 = 4808 and 3500 - 2048
        // = 1452.
        Bytes file = Pattern(streamed ? 13000 : 3500, streamed ? 5 : 6);
        WriteLocal(file);
        m_model.DisconnectAfterChunks(2);
        EXPECT_EQ(streamed ? UploadStreamed() : Upload(), KORVU_E_CLOSED);
        size_t chunk = streamed ? 4096 : 1024;
        EXPECT_EQ(m_model.File(kind), Bytes(file.begin(), file.begin() + long(2 * chunk)));
        Reconnect();
        // Taken after the cut call, so the index below is right whatever was recorded in that call
        // or in the loop's first round.
        size_t before = Count(30203);
        EXPECT_EQ(streamed ? UploadStreamed() : Upload(), 0);
        EXPECT_EQ(m_model.File(kind), file);
        EXPECT_TRUE(m_model.Completed(kind));
        EXPECT_EQ(Chunks(30203)[before].first, 2 * chunk);
    }
}

// Files of several 64 KiB blocks, which the local side reads ahead and writes gathered: a cut
// in the third block still leaves exactly the chunks that came on the receiving side, and the
// next call ends with identical files.
TEST_F(KorvuFiles, CutTransfersOfManyBlocksKeepExactlyWhatCame)
{
    // The cut after 150 chunks falls at byte 153600, inside the third block, which runs from
    // 131072 to 196607. Bytes gathered but not yet written must still reach the file when the call
    // fails.
    Bytes file = Pattern(200000, 9);
    m_model.PutFile(5, file);
    m_model.DisconnectAfterChunks(150);
    EXPECT_EQ(Download(), KORVU_E_CLOSED);
    EXPECT_EQ(ReadLocal(), Bytes(file.begin(), file.begin() + 150 * 1024));
    Reconnect();
    EXPECT_EQ(Download(), 0);
    EXPECT_EQ(ReadLocal(), file);

    for (bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "4096" : "1024");
        uint8_t kind = streamed ? 0 : 1;
        size_t chunk = streamed ? 4096 : 1024;
        // 40 chunks of 4096 bytes are 163840, which also lies in the third block.
        size_t cutAfter = streamed ? 40 : 150;
        Bytes local = Pattern(streamed ? 300000 : 200000, streamed ? 11 : 12);
        WriteLocal(local);
        Reconnect();
        m_model.DisconnectAfterChunks(cutAfter);
        EXPECT_EQ(streamed ? UploadStreamed() : Upload(), KORVU_E_CLOSED);
        EXPECT_EQ(m_model.File(kind), Bytes(local.begin(), local.begin() + long(cutAfter * chunk)));
        Reconnect();
        EXPECT_EQ(streamed ? UploadStreamed() : Upload(), 0);
        EXPECT_EQ(m_model.File(kind), local);
        EXPECT_TRUE(m_model.Completed(kind));
    }
}

TEST_F(KorvuFiles, StreamedUploadDigestsExactlyTheDevicesLength)
{
    // The device holds 5000 bytes of a 9000-byte file: not a whole number of blocks.
    Bytes file = Pattern(9000, 4);
    m_model.PutFile(0, Bytes(file.begin(), file.begin() + 5000));
    WriteLocal(file);
    EXPECT_EQ(UploadStreamed(), 0);
    // Resuming at 5000 needs a digest over exactly the first 5000 local bytes; any other length
    // would not match the device's part. The remaining 4000 bytes fit in one chunk.
    EXPECT_EQ(Chunks(30203).front().first, 5000u);
    EXPECT_EQ(m_model.File(0), file);
}

TEST_F(KorvuFiles, DownloadThatEndsEarlyKeepsThePartAndFails)
{
    Bytes file = Pattern(3000, 8);
    m_model.PutFile(5, file);
    // The device announces 3000 bytes but has no more to give after 2048, so the transfer can
    // neither finish nor count as a success.
    m_model.EndEarlyAt(2048);
    EXPECT_EQ(Download(), KORVU_E_BAD_REPLY);
    EXPECT_EQ(ReadLocal(), Bytes(file.begin(), file.begin() + 2048));
    m_model.EndEarlyAt(UINT32_MAX);
    // From 2048 the short replies move the offset to 2348, 2648 and 2948. The last but one is
    // therefore 2648.
    m_model.SetReadLimit(300); // short chunks: the offset advances by what came
    EXPECT_EQ(Download(), 0);
    EXPECT_EQ(ReadLocal(), file);
    auto chunks = Chunks(30204);
    EXPECT_EQ(chunks[chunks.size() - 2].first, 2048u + 2 * 300);
}

TEST_F(KorvuFiles, LocalFileFailuresAreReportedAndSendNothing)
{
    // A local file that cannot be opened is no empty file: nothing reaches the device.
    std::u16string missing = Wide(m_dir + "/missing.bin");
    EXPECT_EQ(Korvu_UploadFile_Ex(m_handle, missing.c_str(), "", 1, Record), KORVU_E_FILE_ACCESS);
    EXPECT_EQ(Korvu_UploadFile_Ormet_Ex(m_handle, missing.c_str(), "", 0, Record),
              KORVU_E_FILE_ACCESS);
    std::string narrowMissing = m_dir + "/missing.bin";
    EXPECT_EQ(Korvu_UploadFile(m_handle, narrowMissing.c_str(), "", 1, Record), KORVU_E_FILE_ACCESS);
    // Covers all three upload functions above, the narrow-path one included.
    EXPECT_EQ(m_fake.RequestCount(), 0u);

    // A download whose local file cannot be written.
    m_model.PutFile(5, Pattern(100));
    // The folder does not exist, so the file cannot be created even though the device has one to
    // send.
    std::u16string unwritable = Wide(m_dir + "/no/such/folder/file.bin");
    EXPECT_EQ(Korvu_DownloadFile_Ex(m_handle, unwritable.c_str(), "", 5, Record),
              KORVU_E_FILE_ACCESS);
    // A high surrogate with no low one after it has no valid conversion to a file name, and it is
    // reported like a file that cannot be opened.
    const char16_t lone[] = {u'/', 0xD800, u'x', 0};
    EXPECT_EQ(Korvu_DownloadFile_Ex(m_handle, lone, "", 5, Record), KORVU_E_FILE_ACCESS);
}

// A status from the device comes back to the caller as it is, whether it arrives during the chunks
// or at the decision.
TEST_F(KorvuFiles, DeviceStatusesAndMissingFile)
{
    EXPECT_EQ(Download(), KORVU_FILE_NOT_FOUND);
    m_model.PutFile(5, Pattern(3000));
    m_model.FailFileRequest(3, 0x8001); // the second chunk request
    EXPECT_EQ(Download(), 0x8001);
    WriteLocal(Pattern(10));
    m_model.FailFileRequest(5, 0x8006); // the decision of the upload
    EXPECT_EQ(Upload(), 0x8006);
    m_fake.QueueReply(Bytes(22, 0));
    EXPECT_EQ(Download(), KORVU_E_BAD_REPLY); // a decision reply of other than 23 bytes
}

// The caller's chunk of 300 splits 1000 bytes at 0, 300, 600 and 900. The last request still asks
// for 300 although 100 remain.
TEST_F(KorvuFiles, LogDownloadWithTheCallersChunkAndItsValues)
{
    Bytes log = Pattern(1000, 2);
    m_model.PutFile(8, log);
    m_model.SetLogValues(0x01020304, 77);
    uint32_t first = 0, second = 0;
    EXPECT_EQ(Korvu_DownloadFile_Retrieve_Log(m_handle, Wide(m_local).c_str(), u"syslog", 8, 300,
                                              &first, &second, Record),
              0);
    EXPECT_EQ(ReadLocal(), log);
    EXPECT_EQ(first, 0x01020304u);
    EXPECT_EQ(second, 77u);
    auto chunks = Chunks(30204);
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks[3].first, 900u);
    EXPECT_EQ(chunks[3].second, 300u);
    auto requests = m_fake.Requests();
    EXPECT_EQ(requests[0].frame.command, 30206);
    const Bytes& info = requests[0].frame.payload;
    // The log's name starts at byte 7 of the first request's payload and runs to its end without a
    // terminator.
    EXPECT_EQ(std::string(info.begin() + 7, info.end()), "syslog");

    // Both names below are refused before anything is sent: one contains a character outside
    // ASCII, the other a low surrogate on its own.
    size_t before = m_fake.RequestCount();
    EXPECT_EQ(Korvu_DownloadFile_Retrieve_Log(m_handle, Wide(m_local).c_str(), u"log\u4E2D", 8, 300,
                                              &first, &second, Record),
              KORVU_E_BAD_REPLY);
    const char16_t lone[] = {u'a', 0xDC00, 0};
    EXPECT_EQ(Korvu_DownloadFile_Retrieve_Log(m_handle, Wide(m_local).c_str(), lone, 8, 300, &first,
                                              &second, Record),
              KORVU_E_BAD_REPLY);
    EXPECT_EQ(m_fake.RequestCount(), before);

    m_model.EndEarlyAt(600);
    // With the complete copy gone, the 600 bytes found afterwards can only come from this call:
    // two chunks kept despite the failure.
    std::remove(m_local.c_str());
    EXPECT_EQ(Korvu_DownloadFile_Retrieve_Log(m_handle, Wide(m_local).c_str(), u"syslog", 8, 300,
                                              &first, &second, Record),
              KORVU_E_BAD_REPLY);
    EXPECT_EQ(ReadLocal().size(), 600u);
}

// Asks for the decision without a transfer, for a matching part, an equal file and a file of equal
// length with other content.
TEST_F(KorvuFiles, FileInfoAndDelete)
{
    Bytes file = Pattern(2000);
    m_model.PutFile(5, file);
    WriteLocal(Bytes(file.begin(), file.begin() + 700));
    // Starts at a value that is none of the expected results, so a call that leaves it unset is
    // noticed.
    uint16_t decision = 99;
    EXPECT_EQ(Korvu_GetFileInfo(m_handle, m_local.c_str(), "", 5, &decision), 0);
    EXPECT_EQ(decision, KORVU_TRANSFER_CONTINUE);
    WriteLocal(file);
    EXPECT_EQ(Korvu_GetFileInfo(m_handle, m_local.c_str(), "", 5, &decision), 0);
    EXPECT_EQ(decision, KORVU_TRANSFER_IDENTICAL);
    WriteLocal(Pattern(2000, 50));
    EXPECT_EQ(Korvu_GetFileInfo(m_handle, m_local.c_str(), "", 5, &decision), 0);
    EXPECT_EQ(decision, KORVU_TRANSFER_FROM_START);
    EXPECT_EQ(Korvu_DeleteFileAndFolder(m_handle, "cfg"), 0);
    // The path is sent as a length byte followed by its characters, without a terminator.
    EXPECT_EQ(m_fake.Requests().back().frame.payload, (Bytes{3, 'c', 'f', 'g'}));
    // Two zero bytes would be a good status; the third makes the reply longer than expected, and
    // it is refused.
    m_fake.QueueReply({0, 0, 0});
    EXPECT_EQ(Korvu_DeleteFileAndFolder(m_handle, "cfg"), KORVU_E_BAD_REPLY);
}

} // namespace
