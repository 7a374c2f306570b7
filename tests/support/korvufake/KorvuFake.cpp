// The scripted stand-in for the Korvu exports. One lock guards the script and the records; it is
// never held while the transfer callback runs, since the callback may wait for the user.

#include "KorvuFake.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

namespace {

// A handle is its index in State::open plus this value, so 10001 is index 0 and 19999 is index
// 8998.
constexpr int kFirstHandle = 10001;
constexpr int kLastHandle = 19999;
constexpr uint32_t kMaxPayload = 8192;
constexpr uint32_t kReplyArea = 4400;
constexpr uint32_t kBlock = 1024;
constexpr int kBadHandle = 4002;
constexpr int kBadReply = 2004;
constexpr int kNotSupported = 0x8100;
constexpr int kBusy = 0x8101;

struct State {
    std::mutex lock;
    // Indexed by handle - kFirstHandle. A closed connection stays in the table as false, so the
    // handles after it keep their numbers.
    std::vector<bool> open;
    // Two zero bytes are the success status, so a command sent without any script returns 0.
    std::vector<uint8_t> reply{0, 0};
    int transportFailure = 0;
    bool identical = false;
    // Empty means the local file is measured. A stored 0 is different: it scripts an empty upload.
    std::optional<uint64_t> length;
    // Counts requests from 1. The failure fires only when both failAt and failStatus are nonzero.
    uint32_t failAt = 0;
    int failStatus = 0;
    std::vector<korvufake::SentCommand> commands;
    std::vector<korvufake::Upload> uploads;
};

State& S()
{
    static State state;
    return state;
}

// Reads the table without locking, so the caller must already hold s.lock.
bool IsOpen(const State& s, int handle)
{
    if (handle < kFirstHandle || handle > kLastHandle)
        return false;
    const size_t slot = static_cast<size_t>(handle - kFirstHandle);
    // A handle in range may still lie past the table: with one connection opened, 10002 gives slot
    // 1, and 1 < 1 is false.
    return slot < s.open.size() && s.open[slot];
}

uint64_t LocalFileLength(const char16_t* path)
{
    if (!path)
        return 0;
    std::error_code ec;
    const auto size = std::filesystem::file_size(std::filesystem::path(std::u16string(path)), ec);
    // An unreadable file counts as empty, as the library treats it.
    return ec ? 0 : static_cast<uint64_t>(size);
}

uint8_t Percent(uint64_t done, uint64_t total)
{
    if (total == 0)
        return 100;
    // Rounds down: 1024 of 2500 bytes is 40.96 and gives 40. The result stays within 100 because
    // done never exceeds total.
    return static_cast<uint8_t>(done * 100 / total);
}

} // namespace

extern "C" int Korvu_SendCmdDirectly(int handle, uint16_t cmd, const uint8_t* payload, uint32_t payloadLen,
                                     uint8_t* reply, uint32_t* replyLen)
{
    State& s = S();
    std::lock_guard guard(s.lock);
    if (!IsOpen(s, handle))
        return kBadHandle;
    korvufake::SentCommand sent;
    sent.handle = handle;
    sent.cmd = cmd;
    const uint32_t taken = std::min(payloadLen, kMaxPayload);
    if (payload && taken)
        sent.payload.assign(payload, payload + taken);
    // Recorded before the transport failure is checked, so Commands() also lists commands that
    // failed that way. A command on a bad handle leaves no record.
    s.commands.push_back(std::move(sent));
    if (s.transportFailure)
        return s.transportFailure;

    const std::vector<uint8_t>& r = s.reply;
    // Returns before the output arguments are touched, so the caller's buffer and length keep
    // their old values.
    if (r.size() < 2)
        return kNotSupported;
    if (replyLen)
        *replyLen = static_cast<uint32_t>(r.size());
    // The length above is the full size even when the copy is cut or left out: 5000 bytes report
    // 5000 and copy 4400, while 8192 bytes copy nothing.
    if (reply && r.size() < kMaxPayload)
        std::memcpy(reply, r.data(), std::min<size_t>(r.size(), kReplyArea));
    if (r[0] == 0x00 && r[1] == 0x00)
        return 0;
    if (r[0] == 0x00 && r[1] == 0x81)
        return kNotSupported;
    if (r[0] == 0x01 && r[1] == 0x81)
        return kBusy;
    return kBadReply;
}

extern "C" int Korvu_UploadFile_Ex(int handle, const char16_t* localPath, const char* remoteName, uint8_t fileKind,
                                   TransferCallback cb)
{
    State& s = S();
    korvufake::Upload rec;
    bool identical = false;
    uint64_t length = 0;
    uint32_t failAt = 0;
    int failStatus = 0;
    {
        std::lock_guard guard(s.lock);
        if (!IsOpen(s, handle))
            return kBadHandle;
        // The script is copied while the lock is held, so the rest of the upload runs on these
        // values. A script changed from inside the callback takes effect with the next upload.
        identical = s.identical;
        length = s.length ? *s.length : LocalFileLength(localPath);
        failAt = s.failAt;
        failStatus = s.failStatus;
    }
    rec.handle = handle;
    if (localPath)
        rec.localPath = localPath;
    if (remoteName)
        rec.remoteName = remoteName;
    rec.fileKind = fileKind;

    TransferProgress progress{0, 0};
    auto report = [&] {
        // Stored before the callback runs, because the callback may overwrite progress with its
        // answer. progressSeen therefore keeps the record as it was sent.
        rec.progressSeen.push_back(progress);
        if (cb)
            cb(&progress, 2);
    };
    // Every upload that passed the handle check ends here, failed ones included. The lock is taken
    // again only to append the finished record.
    auto finish = [&](int result) {
        rec.result = result;
        std::lock_guard guard(s.lock);
        s.uploads.push_back(rec);
        return result;
    };

    // State 2 asks the question and the callback answers by overwriting the state byte. Only 0xF1
    // goes on to the blocks. With no callback the state stays 2, so the upload ends as a success
    // with no requests and no bytes.
    if (identical) {
        progress = {2, 0};
        report();
        rec.answer = progress.state;
        if (progress.state != 0xF1) {
            progress = {0, 100};
            report();
            return finish(0);
        }
    }

    // Blocks of 1024 bytes, then one or two empty requests at the end, as the device expects.
    const uint64_t requests = length / kBlock + 2;
    uint64_t offset = 0;
    // 2500 bytes give 2500 / 1024 + 2 = 4 requests of 1024, 1024, 452 and 0 bytes. 2048 bytes also
    // give 4, the last two empty, and an empty file gives 2.
    for (uint64_t i = 0; i < requests; ++i) {
        const uint64_t n = std::min<uint64_t>(kBlock, length - offset);
        ++rec.requests;
        // The failing request is counted but adds no bytes and reports no progress.
        if (failAt && rec.requests == failAt && failStatus)
            return finish(failStatus);
        offset += n;
        rec.bytesSent = static_cast<uint32_t>(offset);
        // Set afresh for each request, so nothing the callback wrote into progress carries over.
        // The state drops to 0 with the last data byte, and the empty requests repeat 0 and 100.
        progress.state = offset < length ? 1 : 0;
        progress.percent = Percent(offset, length);
        report();
    }
    return finish(0);
}

namespace korvufake {

void Reset()
{
    State& s = S();
    std::lock_guard guard(s.lock);
    s.open.clear();
    s.reply = {0, 0};
    s.transportFailure = 0;
    s.identical = false;
    s.length.reset();
    s.failAt = 0;
    s.failStatus = 0;
    s.commands.clear();
    s.uploads.clear();
}

int OpenConnection()
{
    State& s = S();
    std::lock_guard guard(s.lock);
    auto it = std::find(s.open.begin(), s.open.end(), false);
    if (it == s.open.end()) {
        s.open.push_back(true);
        return kFirstHandle + static_cast<int>(s.open.size() - 1);
    }
    *it = true;
    return kFirstHandle + static_cast<int>(it - s.open.begin());
}

void CloseConnection(int handle)
{
    State& s = S();
    std::lock_guard guard(s.lock);
    // A handle that is unknown or already closed is ignored.
    if (IsOpen(s, handle))
        s.open[static_cast<size_t>(handle - kFirstHandle)] = false;
}

void SetReply(std::vector<uint8_t> reply)
{
    State& s = S();
    std::lock_guard guard(s.lock);
    s.reply = std::move(reply);
}

void SetReplyStatus(uint16_t status, const std::vector<uint8_t>& data)
{
    // 0x8100 becomes the bytes 00 81, which the send maps back to 0x8100.
    std::vector<uint8_t> reply{static_cast<uint8_t>(status & 0xFF), static_cast<uint8_t>(status >> 8)};
    reply.insert(reply.end(), data.begin(), data.end());
    // SetReply takes the lock itself. The mutex is not recursive, so this function must not hold
    // it here.
    SetReply(std::move(reply));
}

void SetTransportFailure(int code)
{
    State& s = S();
    std::lock_guard guard(s.lock);
    s.transportFailure = code;
}

void SetIdenticalFile(bool identical)
{
    State& s = S();
    std::lock_guard guard(s.lock);
    s.identical = identical;
}

void SetFileLength(int64_t length)
{
    State& s = S();
    std::lock_guard guard(s.lock);
    if (length < 0)
        s.length.reset();
    else
        s.length = static_cast<uint64_t>(length);
}

void SetUploadFailure(uint32_t atRequest, int status)
{
    State& s = S();
    std::lock_guard guard(s.lock);
    s.failAt = atRequest;
    s.failStatus = status;
}

std::vector<SentCommand> Commands()
{
    State& s = S();
    std::lock_guard guard(s.lock);
    return s.commands;
}

std::vector<Upload> Uploads()
{
    State& s = S();
    std::lock_guard guard(s.lock);
    return s.uploads;
}

} // namespace korvufake
