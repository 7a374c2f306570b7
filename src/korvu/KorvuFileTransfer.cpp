#include "KorvuFileTransfer.h"

#include "KorvuDevice.h"
#include "KorvuFrame.h"
#include "KorvuMd5.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvu;

namespace {

constexpr uint16_t kCmdFileInfo = 30202;
constexpr uint16_t kCmdWrite = 30203;
constexpr uint16_t kCmdRead = 30204;
constexpr uint16_t kCmdDelete = 30205;
constexpr uint16_t kCmdLogInfo = 30206;
constexpr uint8_t kSendAgain = 0xF1;
constexpr uint32_t kChunk = 1024;
constexpr uint32_t kStreamChunk = 4096;
// Local files are configurations with device logins and firmware images: bounded well below.
constexpr off_t kLargestFile = 0x7FFFFFFF;

class CFile {
public:
    explicit CFile(int fd = -1) : m_fd(fd) {}
    ~CFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd)
    {
        Close();
        m_fd = fd;
    }
    int Release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    int Close()
    {
        int rc = m_fd >= 0 ? ::close(m_fd) : 0;
        m_fd = -1;
        return rc;
    }

private:
    int m_fd;
};

void PutLe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t ReadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A device file name goes out behind one length byte: a longer name cannot be sent.
constexpr size_t kNameMax = 255;
bool NameFits(const std::string& name)
{
    return name.size() <= kNameMax;
}

void PutName(std::vector<uint8_t>& out, const std::string& name)
{
    out.push_back(static_cast<uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

// Mode byte, kind, offset, a 16-bit size (the chunk asked for, or the data that follow), name;
// the data follow them. Written to fields (kChunkFieldsMax bytes); returns their size.
constexpr size_t kChunkFieldsMax = 9 + kNameMax;
size_t ChunkFields(uint8_t* fields, uint8_t kind, uint32_t offset, uint16_t size,
                   const std::string& name)
{
    fields[0] = 0;
    fields[1] = kind;
    for (int i = 0; i < 4; ++i)
        fields[2 + i] = static_cast<uint8_t>(offset >> (8 * i));
    fields[6] = static_cast<uint8_t>(size & 0xFF);
    fields[7] = static_cast<uint8_t>(size >> 8);
    fields[8] = static_cast<uint8_t>(name.size());
    std::memcpy(fields + 9, name.data(), name.size());
    return 9 + name.size();
}

uint8_t Percent(uint64_t done, uint64_t total)
{
    return total == 0 ? 100 : static_cast<uint8_t>(std::min<uint64_t>(done * 100 / total, 100));
}

// Reads exactly length bytes at offset; false on an error or an early end.
bool ReadAt(int fd, uint8_t* buffer, size_t length, off_t offset)
{
    size_t got = 0;
    while (got < length) {
        ssize_t r = ::pread(fd, buffer + got, length - got, offset + off_t(got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        got += size_t(r);
    }
    return true;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t length)
{
    size_t put = 0;
    while (put < length) {
        ssize_t r = ::write(fd, bytes + put, length - put);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        put += size_t(r);
    }
    return true;
}

// The local file of an upload, read ahead in blocks of a fixed size: a chunk then costs no read
// of its own, and memory stays bounded whatever the file's length (fresh memory for a whole
// image costs more than its transfer's reads).
class CBlockReader {
public:
    CBlockReader(int fd, uint32_t length) : m_fd(fd), m_length(length) {}
    // The length bytes at offset (within the file's length), or null when they cannot be read.
    const uint8_t* At(uint32_t offset, uint32_t length)
    {
        if (offset < m_start || offset + uint64_t(length) > uint64_t(m_start) + m_filled) {
            m_block.resize(kBlock);
            uint32_t n = std::min<uint32_t>(kBlock, m_length - offset);
            if (n < length || !ReadAt(m_fd, m_block.data(), n, offset))
                return nullptr;
            m_start = offset;
            m_filled = n;
        }
        return m_block.data() + (offset - m_start);
    }

private:
    static constexpr uint32_t kBlock = 64 * 1024;
    int m_fd;
    uint32_t m_length;
    uint32_t m_start = 0;
    uint32_t m_filled = 0;
    std::vector<uint8_t> m_block;
};

// Received chunks on their way to the local file: gathered into blocks of a fixed size so a
// download does not pay a write per chunk; memory stays bounded. The owner flushes before it
// reports any result, so what arrived is in the file whatever ends the transfer.
class CChunkWriter {
public:
    explicit CChunkWriter(int fd) : m_fd(fd) { m_pending.reserve(kBlock); }
    bool Append(const uint8_t* bytes, size_t length)
    {
        if (m_pending.size() + length > kBlock && !Flush())
            return false;
        if (length >= kBlock)
            return WriteAll(m_fd, bytes, length);
        m_pending.insert(m_pending.end(), bytes, bytes + length);
        return true;
    }
    bool Flush()
    {
        bool written = m_pending.empty() || WriteAll(m_fd, m_pending.data(), m_pending.size());
        m_pending.clear();
        return written;
    }

private:
    static constexpr size_t kBlock = 64 * 1024;
    int m_fd;
    std::vector<uint8_t> m_pending;
};

// The MD5 of the first length bytes of the file, read block by block.
bool DigestOfPrefix(int fd, uint32_t length, uint8_t* digest)
{
    KorvuMd5Context context;
    Md5Init(&context);
    uint32_t index = 0;
    Md5SetLength(&context, &index, length);
    std::vector<uint8_t> block(kStreamChunk);
    for (uint32_t at = 0; at < length;) {
        uint32_t n = std::min(kStreamChunk, length - at);
        if (!ReadAt(fd, block.data(), n, at))
            return false;
        Md5Update(&context, &index, block.data(), n);
        at += n;
    }
    Md5Final(&context, digest);
    return true;
}

// Opens a local file for reading and takes its length: 0, or 0x8001. For a download a file
// that does not exist yet is no failure: *missing tells.
int OpenForReading(const std::string& path, CFile& file, uint32_t& length, bool* missing)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (missing && errno == ENOENT) {
            *missing = true;
            length = 0;
            return KORVU_OK;
        }
        return KORVU_E_FILE_ACCESS;
    }
    CFile opened(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kLargestFile)
        return KORVU_E_FILE_ACCESS;
    length = static_cast<uint32_t>(info.st_size);
    file.Reset(opened.Release());
    return KORVU_OK;
}

} // namespace

int CKorvuFileTransfer::DownloadDecision(uint32_t localLength, const uint8_t* localDigest,
                                         const Decision& info)
{
    if (localLength > info.deviceLength || std::memcmp(localDigest, info.digest, 16) != 0)
        return KORVU_TRANSFER_FROM_START;
    return localLength == info.deviceLength ? KORVU_TRANSFER_IDENTICAL : KORVU_TRANSFER_CONTINUE;
}

void CKorvuFileTransfer::Report(uint8_t state, uint8_t percent)
{
    TransferProgress& progress = m_device.Progress();
    progress.state = state;
    progress.percent = percent;
    if (m_callback)
        m_callback(&progress, sizeof(TransferProgress));
}

bool CKorvuFileTransfer::SendAgain()
{
    Report(2, 0);
    if (m_device.Progress().state == kSendAgain)
        return true;
    Report(0, 100);
    return false;
}

int CKorvuFileTransfer::AskInfo(uint16_t command, uint8_t kind, uint32_t length,
                                const std::string& deviceName, Decision& decision)
{
    if (!NameFits(deviceName))
        return KORVU_E_BAD_REPLY;
    std::vector<uint8_t> payload{0, kind};
    PutLe32(payload, length);
    PutName(payload, deviceName);
    std::vector<uint8_t> reply;
    int rc = m_device.Request(command, payload, reply);
    if (rc != KORVU_OK)
        return rc;
    if (reply.size() != (command == kCmdLogInfo ? 31u : 23u))
        return KORVU_E_BAD_REPLY;
    decision.status = ReadLe16(reply.data());
    decision.flag = reply[2];
    decision.deviceLength = ReadLe32(&reply[3]);
    std::memcpy(decision.digest, &reply[7], 16);
    if (command == kCmdLogInfo) {
        decision.logValues[0] = ReadLe32(&reply[23]);
        decision.logValues[1] = ReadLe32(&reply[27]);
    }
    return KORVU_OK;
}

int CKorvuFileTransfer::GetFileInfo(const std::string& localPath, const std::string& deviceName,
                                    uint8_t kind, uint16_t* decision)
{
    CFile file;
    uint32_t localLength = 0;
    bool missing = false;
    int rc = OpenForReading(localPath, file, localLength, &missing);
    if (rc != KORVU_OK)
        return rc;
    uint8_t localDigest[16];
    if (!DigestOfPrefix(file.Get(), localLength, localDigest))
        return KORVU_E_FILE_ACCESS;
    Decision info;
    rc = AskInfo(kCmdFileInfo, kind, localLength, deviceName, info);
    if (rc != KORVU_OK)
        return rc;
    if (info.flag != 0)
        return KORVU_OK;
    if (decision)
        *decision = static_cast<uint16_t>(DownloadDecision(localLength, localDigest, info));
    return KORVU_OK;
}

int CKorvuFileTransfer::Download(const std::string& localPath, const std::string& deviceName,
                                 uint8_t kind)
{
    return DownloadWith(kCmdFileInfo, localPath, deviceName, kind, kChunk, nullptr, nullptr);
}

int CKorvuFileTransfer::DownloadLog(const std::string& localPath, const std::string& deviceName,
                                    uint8_t kind, uint16_t chunkSize, uint32_t* firstValue,
                                    uint32_t* secondValue)
{
    return DownloadWith(kCmdLogInfo, localPath, deviceName, kind, chunkSize, firstValue,
                        secondValue);
}

int CKorvuFileTransfer::DownloadWith(uint16_t infoCommand, const std::string& localPath,
                                     const std::string& deviceName, uint8_t kind,
                                     uint16_t chunkSize, uint32_t* firstValue,
                                     uint32_t* secondValue)
{
    uint32_t localLength = 0;
    uint8_t localDigest[16];
    {
        CFile file;
        bool missing = false;
        int rc = OpenForReading(localPath, file, localLength, &missing);
        if (rc != KORVU_OK)
            return rc;
        if (!DigestOfPrefix(file.Get(), localLength, localDigest))
            return KORVU_E_FILE_ACCESS;
    }
    Decision info;
    int rc = AskInfo(infoCommand, kind, localLength, deviceName, info);
    if (rc != KORVU_OK)
        return rc;
    if (info.status != 0)
        return info.status;
    int decision = DownloadDecision(localLength, localDigest, info);
    if (decision == KORVU_TRANSFER_IDENTICAL) {
        if (!SendAgain())
            return KORVU_OK;
        decision = KORVU_TRANSFER_FROM_START;
    }
    // Each chunk goes to the file as it arrives: after the shared part when resuming, else into
    // the emptied file, so memory stays bounded and an interruption keeps what came.
    uint32_t start = decision == KORVU_TRANSFER_CONTINUE ? localLength : 0;
    int flags = O_WRONLY | O_CLOEXEC | O_CREAT | (start ? O_APPEND : O_TRUNC);
    CFile file(::open(localPath.c_str(), flags, 0600));
    if (file.Get() < 0)
        return KORVU_E_FILE_ACCESS;
    rc = ReceiveChunks(file.Get(), kind, deviceName, chunkSize, start, info.deviceLength);
    if (file.Close() != 0 && rc == KORVU_OK)
        rc = KORVU_E_FILE_ACCESS;
    if (rc == KORVU_OK) {
        if (firstValue)
            *firstValue = info.logValues[0];
        if (secondValue)
            *secondValue = info.logValues[1];
    }
    return rc;
}

int CKorvuFileTransfer::ReceiveChunks(int fd, uint8_t kind, const std::string& deviceName,
                                      uint16_t chunkSize, uint32_t start, uint32_t deviceLength)
{
    CChunkWriter writer(fd);
    uint32_t offset = start;
    uint32_t needed = deviceLength - start;
    uint32_t received = 0;
    if (!NameFits(deviceName))
        return KORVU_E_BAD_REPLY;
    uint8_t fields[kChunkFieldsMax];
    auto receive = [&]() -> int {
        for (;;) {
            size_t fieldsLength = ChunkFields(fields, kind, offset, chunkSize, deviceName);
            const uint8_t* reply = nullptr;
            size_t replyLength = 0;
            int rc = m_device.RequestChunk(kCmdRead, fields, fieldsLength, nullptr, 0, &reply,
                                           &replyLength);
            if (rc != KORVU_OK)
                return rc;
            if (replyLength < 5)
                return KORVU_E_BAD_REPLY;
            bool noData = reply[2] == 1;
            uint16_t length = ReadLe16(&reply[3]);
            if (!noData && size_t(length) > replyLength - 5)
                return KORVU_E_BAD_REPLY; // announces more data than came
            uint32_t n = noData ? 0 : std::min<uint32_t>(length, needed - received);
            if (n && !writer.Append(&reply[5], n))
                return KORVU_E_FILE_ACCESS;
            offset += n;
            Report(length > 0 ? 1 : 0, Percent(uint64_t(start) + received + n, deviceLength));
            received += n;
            if (received >= needed)
                return KORVU_OK;
            // The device ended before its own length: the part stays for the next call to
            // resume.
            if (length == 0 || noData)
                return KORVU_E_BAD_REPLY;
        }
    };
    int rc = receive();
    // Whatever ended the transfer, the data that came before it must reach the file.
    if (!writer.Flush())
        return KORVU_E_FILE_ACCESS;
    return rc;
}

int CKorvuFileTransfer::UploadStart(int fd, uint32_t localLength, uint8_t kind,
                                    const std::string& deviceName, uint32_t& start, bool& keep)
{
    Decision info;
    int rc = AskInfo(kCmdFileInfo, kind, 0, deviceName, info);
    if (rc != KORVU_OK)
        return rc;
    if (info.status != 0 && info.status != KORVU_FILE_NOT_FOUND)
        return info.status;
    int decision = KORVU_TRANSFER_FROM_START;
    if (info.status == 0 && localLength >= info.deviceLength) {
        // Exactly the device's length is digested, so a longer local file can still resume.
        uint8_t digest[16];
        if (!DigestOfPrefix(fd, info.deviceLength, digest))
            return KORVU_E_FILE_ACCESS;
        if (std::memcmp(digest, info.digest, 16) == 0)
            decision = localLength == info.deviceLength ? KORVU_TRANSFER_IDENTICAL
                                                        : KORVU_TRANSFER_CONTINUE;
    }
    keep = decision == KORVU_TRANSFER_IDENTICAL && !SendAgain();
    start = decision == KORVU_TRANSFER_CONTINUE ? info.deviceLength : 0;
    return KORVU_OK;
}

int CKorvuFileTransfer::Upload(const std::string& localPath, const std::string& deviceName,
                               uint8_t kind)
{
    CFile file;
    uint32_t localLength = 0;
    int rc = OpenForReading(localPath, file, localLength, nullptr);
    if (rc != KORVU_OK)
        return rc;
    uint32_t start = 0;
    bool keep = false;
    rc = UploadStart(file.Get(), localLength, kind, deviceName, start, keep);
    if (rc != KORVU_OK || keep)
        return rc;
    return SendChunks(file.Get(), localLength, start, kChunk, kind, deviceName, false);
}

int CKorvuFileTransfer::UploadStreamed(const std::string& localPath,
                                       const std::string& deviceName, uint8_t kind)
{
    CFile file;
    uint32_t localLength = 0;
    int rc = OpenForReading(localPath, file, localLength, nullptr);
    if (rc != KORVU_OK)
        return rc;
    if (localLength == 0)
        return KORVU_OK;
    uint32_t start = 0;
    bool keep = false;
    rc = UploadStart(file.Get(), localLength, kind, deviceName, start, keep);
    if (rc != KORVU_OK || keep)
        return rc;
    return SendChunks(file.Get(), localLength, start, kStreamChunk, kind, deviceName, true);
}

int CKorvuFileTransfer::SendChunks(int fd, uint32_t localLength, uint32_t start,
                                   uint32_t chunkSize, uint8_t kind,
                                   const std::string& deviceName, bool floatPercent)
{
    if (!NameFits(deviceName))
        return KORVU_E_BAD_REPLY;
    // One request per whole or partial chunk, then the empty ones that close the file: two when
    // the remainder is a multiple of the chunk size, 0 included.
    uint32_t requests = (localLength - start) / chunkSize + 2;
    uint32_t offset = start;
    CBlockReader reader(fd, localLength);
    uint8_t fields[kChunkFieldsMax];
    for (uint32_t i = 0; i < requests; ++i) {
        uint32_t n = std::min(chunkSize, localLength - offset);
        const uint8_t* data = nullptr;
        if (n && !(data = reader.At(offset, n)))
            return KORVU_E_FILE_ACCESS;
        size_t fieldsLength = ChunkFields(fields, kind, offset, uint16_t(n), deviceName);
        const uint8_t* reply = nullptr;
        size_t replyLength = 0;
        int rc = m_device.RequestChunk(kCmdWrite, fields, fieldsLength, data, n, &reply,
                                       &replyLength);
        if (rc != KORVU_OK)
            return rc;
        offset += n;
        uint8_t percent = Percent(offset, localLength);
        if (floatPercent && localLength)
            percent = static_cast<uint8_t>(double(offset) * 100.0 / double(localLength));
        Report(localLength - offset > 0 ? 1 : 0, percent);
    }
    return KORVU_OK;
}

int CKorvuFileTransfer::Delete(const std::string& deviceName)
{
    if (!NameFits(deviceName))
        return KORVU_E_BAD_REPLY;
    std::vector<uint8_t> payload;
    PutName(payload, deviceName);
    std::vector<uint8_t> reply;
    int rc = m_device.Request(kCmdDelete, payload, reply);
    if (rc != KORVU_OK)
        return rc;
    return reply.size() == 2 ? KORVU_OK : KORVU_E_BAD_REPLY;
}
