/*
 * Gives the fake device a memory: files, accounts, scripted states and an encrypted JSON exchange
 * behind command 30405. The constructor registers one writer for its commands, and Answer sends
 * file commands to FileInfo, FileWrite and FileRead and the rest to Reply. The setters change what
 * later requests get, and tests read the outcome back as copies. All of it is shared with the
 * device's serving threads under m_lock, which the file methods expect to be held already and the
 * methods behind Reply take themselves.
 */
#include "FakeDeviceModel.h"

#include <openssl/evp.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <memory>

namespace fakedev {

namespace {

// Low byte first: 78 56 34 12 reads as 0x12345678. The caller must have checked that four bytes
// are there.
uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutLe32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Clears out before writing, so it has to come before anything else in a reply; PutLe32 only
// appends.
void PutStatus(Bytes& out, uint16_t status)
{
    out.clear();
    PutLe16(out, status);
}

Bytes Status(uint16_t status)
{
    Bytes out;
    PutStatus(out, status);
    return out;
}

Bytes Md5(const uint8_t* data, size_t size)
{
    Bytes digest(16);
    unsigned int length = 0;
    EVP_Digest(data, size, digest.data(), &length, EVP_md5(), nullptr);
    return digest;
}

constexpr uint16_t kFileNotFound = 1;

} // namespace

// AES-256 in CBC mode with OpenSSL's default padding, which always adds 1 to 16 bytes: 15 bytes
// become 16, and 16 become 32. When decrypting, a wrong key or a damaged block normally shows as
// bad padding in the final call and gives false. On such a failure out keeps its untrimmed size,
// so its length means nothing.
bool EdgeCipher(bool encrypt, const EdgeSecrets& secrets, const Bytes& in, Bytes& out)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, secrets.key.data(),
                                  secrets.iv.data(), encrypt ? 1 : 0) != 1)
        return false;
    // Room for one more block than the input, the most that padding can add.
    out.assign(in.size() + 16, 0);
    int n = 0, last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), int(in.size())) != 1
        || EVP_CipherFinal_ex(ctx.get(), out.data() + n, &last) != 1)
        return false;
    out.resize(size_t(n + last));
    return true;
}

// Lays out the status, an encrypted header and, if there is text, the encrypted text. A text of 12
// bytes gives 2 + 16 + 16 = 34 bytes.
Bytes EdgeReply(const EdgeSecrets& secrets, uint8_t type, const std::string& text, uint16_t status)
{
    Bytes header{type, 0};
    PutLe32(header, uint32_t(text.size()));
    // Filling up to 15 leaves one byte for padding, so the encrypted header is exactly one 16-byte
    // block.
    header.resize(15, 0x33);
    Bytes out = Status(status), encrypted;
    EdgeCipher(true, secrets, header, encrypted);
    out.insert(out.end(), encrypted.begin(), encrypted.end());
    if (!text.empty()) {
        EdgeCipher(true, secrets, Bytes(text.begin(), text.end()), encrypted);
        out.insert(out.end(), encrypted.begin(), encrypted.end());
    }
    return out;
}

// The record's last 64 bytes are a trailer whose first two bytes are also the last two of the
// cipher text. The type must therefore turn up in the cipher by itself, so the text gets varying
// spaces and a number at its end until it does, about once in 256 tries. The decrypted text keeps
// that ending. If no try fits, the result is empty.
Bytes EdgeConfigRecord(uint8_t type, const std::string& text, const EdgeSecrets& secrets, bool corrupt)
{
    for (int nonce = 0; nonce < 5000; ++nonce) {
        std::string plain = text + std::string(size_t(nonce % 16), ' ') + std::to_string(nonce);
        Bytes cipher;
        EdgeCipher(true, secrets, Bytes(plain.begin(), plain.end()), cipher);
        if (cipher[cipher.size() - 2] != type)
            continue;
        Bytes trailer(64, 0);
        trailer[0] = type;
        trailer[1] = cipher.back();
        // The key fills trailer bytes 11 to 42 and the initialization vector 43 to 58, so the byte
        // flipped for a corrupt record lies inside the key.
        std::copy(secrets.key.begin(), secrets.key.end(), trailer.begin() + 11);
        std::copy(secrets.iv.begin(), secrets.iv.end(), trailer.begin() + 43);
        if (corrupt)
            trailer[20] ^= 0xFF; // another key
        Bytes body{0xAA, 0xBB};
        body.insert(body.end(), cipher.begin(), cipher.end());
        // Starts at 2 because the cipher has already supplied the trailer's first two bytes. With
        // 32 cipher bytes the body is 2 + 32 + 62 = 96 bytes.
        body.insert(body.end(), trailer.begin() + 2, trailer.end());
        Bytes record;
        PutLe16(record, uint16_t(body.size()));
        record.push_back(0);
        record.push_back(0);
        record.insert(record.end(), body.begin(), body.end());
        return record;
    }
    return {};
}

// The count is written as given and not taken from the records, so a test can make the two
// disagree.
Bytes EdgeConfigFile(const std::vector<Bytes>& records, uint16_t count)
{
    Bytes file{'Q', '8', 'C'};
    PutLe16(file, count);
    file.push_back(0);
    file.push_back(0);
    for (const Bytes& r : records)
        file.insert(file.end(), r.begin(), r.end());
    return file;
}

// The writers hold a pointer to this model, so it must stay alive while the device can still call
// them.
CFakeDeviceModel::CFakeDeviceModel(CFakeDevice& device) : m_device(device)
{
    m_search.assign(111, 0);
    for (uint16_t command : {30001, 30002, 30003, 30004, 30005, 30006, 30007, 30008, 30009, 30010,
                             30011, 30012, 30013, 30014, 30015, 30016, 30017, 30018, 30100, 30101,
                             30202, 30203, 30204, 30205, 30206, 30400, 30401, 30402, 30403, 30405,
                             30600, 30601, 30602, 30604, 30605, 30606, 30701})
        device.SetPayloadWriter(command, [this](const Request& r, Bytes& out) { Answer(r, out); });
}

// Takes effect for 30002, 30004 and the commands that reach the default case in Reply. The others
// have answers that do not look at m_status.
void CFakeDeviceModel::SetStatus(uint16_t command, uint16_t status)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_status[command] = status;
}

void CFakeDeviceModel::ScriptStates(std::vector<uint8_t> states)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // An empty script becomes a single 0, because Reply uses size() - 1 as its highest index and
    // that would wrap round on an empty vector.
    m_states = states.empty() ? std::vector<uint8_t>{0} : std::move(states);
    m_statePoll = 0;
}

void CFakeDeviceModel::ScriptClearStatuses(std::vector<uint16_t> statuses)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_clearStatuses = statuses.empty() ? std::vector<uint16_t>{0} : std::move(statuses);
    m_clearRequest = 0;
}

void CFakeDeviceModel::SetSearchAnswer(Bytes record)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_search = std::move(record);
}

void CFakeDeviceModel::PutFile(uint8_t kind, Bytes contents)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Into the storage the kind already has: a benchmark that puts a file before each upload
    // would otherwise measure the fake's memory growing again each time.
    Bytes& file = m_files[kind];
    if (file.capacity() >= contents.size())
        file.assign(contents.begin(), contents.end());
    else
        file = std::move(contents);
    m_completed[kind] = true;
    // A device keeps a stored file's check value beside it, so a question about the file
    // costs the transfer nothing; a file written chunk by chunk is digested when asked.
    m_digests[kind] = Digest{file.size(), Md5(file.data(), file.size())};
}

bool CFakeDeviceModel::HasFile(uint8_t kind) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_files.count(kind) != 0;
}

// Returns a copy, and an empty one for a kind that was never stored; HasFile tells that apart from
// an empty file.
Bytes CFakeDeviceModel::File(uint8_t kind) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_files.find(kind);
    return it == m_files.end() ? Bytes{} : it->second;
}

bool CFakeDeviceModel::Completed(uint8_t kind) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_completed.find(kind);
    return it != m_completed.end() && it->second;
}

void CFakeDeviceModel::SetLogValues(uint32_t first, uint32_t second)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_logValues[0] = first;
    m_logValues[1] = second;
}

// nth is compared with a running count of commands 30202 to 30206 together, which this call does
// not restart.
void CFakeDeviceModel::FailFileRequest(size_t nth, uint16_t status)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_fileFailures[nth] = status;
}

// Restarts the chunk count, so chunks is relative to this call. With 2, two reads or writes are
// answered and the third drops the connection.
void CFakeDeviceModel::DisconnectAfterChunks(size_t chunks)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_disconnectAfter = chunks;
    m_chunkRequests = 0;
}

void CFakeDeviceModel::SetReadLimit(size_t limit)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_readLimit = limit;
}

// Compared with the start of a read. With 1000 set, a read of 400 bytes at 800 is still served in
// full if the file has them, while one at 1200 gets none.
void CFakeDeviceModel::EndEarlyAt(uint32_t offset)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_endAt = offset;
}

size_t CFakeDeviceModel::ChunkRequests() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_chunkRequests;
}

void CFakeDeviceModel::SetMask(uint8_t mask)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_mask = mask;
}

void CFakeDeviceModel::AddAccount(const std::string& name, const std::string& password)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_accounts[name] = password;
}

std::string CFakeDeviceModel::Password(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_accounts.find(name);
    return it == m_accounts.end() ? std::string() : it->second;
}

void CFakeDeviceModel::EnableEdgeController(const EdgeSecrets& secrets)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_edge = true;
    m_edgeSecrets = secrets;
}

// Stays set, so each 30002 that is answered with status 0 makes the device restart again.
void CFakeDeviceModel::ScriptRestart(uint32_t awayMs, std::string returnAddress)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_restarts = true;
    m_restartAwayMs = awayMs;
    m_restartAddress = std::move(returnAddress);
}

std::vector<EdgeRequestSeen> CFakeDeviceModel::EdgeRequests() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_edgeSeen;
}

void CFakeDeviceModel::Answer(const Request& request, Bytes& out)
{
    const uint16_t command = request.frame.command;
    // Reply is called without the lock because its cases take it themselves; taking m_lock twice
    // on one thread would deadlock.
    if (command < 30202 || command > 30206) {
        out = Reply(request);
        return;
    }
    // A file command runs whole under the lock: one lock a chunk, and the knobs it reads
    // cannot change half-way.
    std::lock_guard<std::mutex> lock(m_lock);
    // The count moves on with each file command, so an entry fires once although it stays in the
    // map. A request refused here touches no file and does not count as a chunk.
    auto failure = m_fileFailures.find(++m_fileRequests);
    if (failure != m_fileFailures.end())
        return PutStatus(out, failure->second);
    switch (command) {
    case 30202: case 30206: return FileInfo(request, out);
    case 30203: return FileWrite(request, out);
    case 30204: return FileRead(request, out);
    default: return PutStatus(out, 0); // 30205
    }
}

Bytes CFakeDeviceModel::Reply(const Request& request)
{
    uint16_t command = request.frame.command;
    const Bytes& p = request.frame.payload;
    switch (command) {
    case 30004: {
        std::lock_guard<std::mutex> lock(m_lock);
        // Past the end the last state repeats: a script of 1, 1, 2 is polled as 1, 1, 2, 2 and so
        // on.
        uint8_t state = m_states[std::min(m_statePoll++, m_states.size() - 1)];
        // Looking up a command without a set status creates the entry with 0.
        Bytes out = Status(m_status[command]);
        out.push_back(p.empty() ? 0 : p[0]);
        out.push_back(state);
        return out;
    }
    case 30606: {
        std::lock_guard<std::mutex> lock(m_lock);
        return Status(m_clearStatuses[std::min(m_clearRequest++, m_clearStatuses.size() - 1)]);
    }
    case 30002: {
        std::lock_guard<std::mutex> lock(m_lock);
        const uint16_t status = m_status[command];
        // A refused request leaves the device running. The device calls in with neither of its own
        // locks held, so taking its listen lock from here cannot deadlock.
        if (status == 0 && m_restarts)
            m_device.RestartAfterThisReply(m_restartAwayMs, m_restartAddress);
        return Status(status);
    }
    case 30005: return Bytes{0, 0, 0x34, 0x12, 0x01};
    case 30007: case 30006: case 30601: case 30701: return Status(0);
    case 30011: case 30015: case 30016: return Bytes(4, 0);
    case 30012: case 30013: return Bytes(6, 0);
    case 30014: return Bytes(2, 0);
    case 30017: {
        Bytes out = Status(0);
        std::string date = "2026-01-01";
        out.insert(out.end(), date.begin(), date.end());
        out.resize(52, 0);
        return out;
    }
    case 30100: return Bytes(13, 0);
    // Two zero bytes for each item asked for, and no status in front: a count field of 03 00 gives
    // 6 bytes.
    case 30101: return Bytes(p.size() >= 3 ? size_t(Le16(&p[1])) * 2 : 0, 0);
    case 30602: return Bytes(p.empty() ? 0 : size_t(p[0]) * 2, 0);
    case 30605: {
        std::lock_guard<std::mutex> lock(m_lock);
        Bytes out = Status(0);
        out.insert(out.end(), m_search.begin(), m_search.end());
        return out;
    }
    case 30400: case 30402: case 30403: return Credentials(request);
    case 30401: return AccountList();
    case 30405: return Edge(request);
    default: {
        std::lock_guard<std::mutex> lock(m_lock);
        return Status(m_status[command]);
    }
    }
}

// The payload is a mode byte, the two lengths, then name and password with nothing between.
// Lengths of 5 and 4 need exactly 12 bytes; anything else is refused, which keeps the slices below
// inside the data. Mode 2 means that both texts are XORed with the mask.
Bytes CFakeDeviceModel::Credentials(const Request& request)
{
    const Bytes& p = request.frame.payload;
    if (p.size() < 3 || p.size() != 3u + p[1] + p[2])
        return Status(0x8000);
    std::lock_guard<std::mutex> lock(m_lock);
    Bytes plain(p.begin() + 3, p.end());
    if (p[0] == 2)
        for (uint8_t& b : plain)
            b ^= m_mask;
    std::string name(plain.begin(), plain.begin() + p[1]);
    std::string password(plain.begin() + p[1], plain.end());
    auto it = m_accounts.find(name);
    switch (request.frame.command) {
    case 30400:
        // An unknown name and a wrong password get the same status.
        return Status(it != m_accounts.end() && it->second == password ? 0 : 0x8011);
    case 30402:
        if (it == m_accounts.end())
            return Status(0x8013);
        it->second = password;
        return Status(0);
    // 30403, the one command left that comes here, adds an account and refuses a name that exists.
    default:
        if (it != m_accounts.end())
            return Status(0x8014);
        m_accounts[name] = password;
        return Status(0);
    }
}

// Uses the same masking as mode 2 in Credentials. The lengths stay unmasked, so a reader can split
// the entries before undoing the mask.
Bytes CFakeDeviceModel::AccountList()
{
    std::lock_guard<std::mutex> lock(m_lock);
    Bytes out = Status(0);
    out.push_back(2);
    out.push_back(static_cast<uint8_t>(m_accounts.size()));
    for (const auto& [name, password] : m_accounts) {
        out.push_back(static_cast<uint8_t>(name.size()));
        out.push_back(static_cast<uint8_t>(password.size()));
        for (char c : name + password)
            out.push_back(static_cast<uint8_t>(c) ^ m_mask);
    }
    return out;
}

// Called first by FileRead and FileWrite, with m_lock held. The limit is lifted when it fires, so
// a client that connects again can go on with its transfer, and the dropped request is not
// counted.
bool CFakeDeviceModel::ChunkDropsConnection()
{
    if (m_chunkRequests >= m_disconnectAfter) {
        m_disconnectAfter = SIZE_MAX; // once
        m_device.DropConnectionAfterThisRequest();
        return true;
    }
    ++m_chunkRequests;
    return false;
}

// Tells a file's size and the MD5 of its first length bytes, where 0 means the whole file. For a
// 1000-byte file, 400 covers 400 bytes and 5000 covers 1000. A missing file gets an answer of the
// same shape, with size 0 and the digest of no data.
void CFakeDeviceModel::FileInfo(const Request& request, Bytes& out)
{
    const Bytes& p = request.frame.payload;
    bool log = request.frame.command == 30206;
    if (p.size() < 7)
        return PutStatus(out, 0x8000);
    uint8_t kind = p[1];
    uint32_t length = Le32(&p[2]);
    auto it = m_files.find(kind);
    PutStatus(out, it == m_files.end() ? kFileNotFound : 0);
    out.push_back(0);
    const Bytes empty;
    const Bytes& file = it == m_files.end() ? empty : it->second;
    PutLe32(out, uint32_t(file.size()));
    size_t covered = length == 0 ? file.size() : std::min<size_t>(length, file.size());
    Digest& kept = m_digests[kind];
    // The digest is reused while the covered size is the same. The size alone would not show
    // changed contents, so FileWrite erases the entry and PutFile replaces it.
    if (kept.value.empty() || kept.covered != covered) {
        kept.value = Md5(file.data(), covered);
        kept.covered = covered;
    }
    const Bytes& digest = kept.value;
    out.insert(out.end(), digest.begin(), digest.end());
    if (log) {
        PutLe32(out, m_logValues[0]);
        PutLe32(out, m_logValues[1]);
    }
}

void CFakeDeviceModel::FileRead(const Request& request, Bytes& out)
{
    out.clear();
    if (ChunkDropsConnection())
        return;
    const Bytes& p = request.frame.payload;
    if (p.size() < 9)
        return PutStatus(out, 0x8000);
    uint8_t kind = p[1];
    uint32_t offset = Le32(&p[2]);
    size_t chunk = Le16(&p[6]);
    auto it = m_files.find(kind);
    if (it == m_files.end())
        return PutStatus(out, kFileNotFound);
    const Bytes& file = it->second;
    size_t n = 0;
    // The end of the file is told by status 0 with a length of 0, not by an error. Since n never
    // exceeds the two-byte chunk size, it fits the two-byte length field below.
    if (offset < file.size() && offset < m_endAt)
        n = std::min({chunk, file.size() - offset, m_readLimit});
    PutLe16(out, 0);
    out.push_back(0);
    PutLe16(out, uint16_t(n));
    out.insert(out.end(), file.begin() + offset, file.begin() + long(offset + n));
}

// Byte 8 gives the size of an extra field between the fixed part and the data. With 4 there and
// 100 data bytes, the data starts at 13 and the payload must be exactly 113 bytes long.
void CFakeDeviceModel::FileWrite(const Request& request, Bytes& out)
{
    out.clear();
    if (ChunkDropsConnection())
        return;
    const Bytes& p = request.frame.payload;
    if (p.size() < 9 || p.size() < 9u + p[8])
        return PutStatus(out, 0x8000);
    uint8_t kind = p[1];
    uint32_t offset = Le32(&p[2]);
    size_t length = Le16(&p[6]);
    size_t dataAt = 9u + p[8];
    if (p.size() != dataAt + length)
        return PutStatus(out, 0x8000);
    Bytes& file = m_files[kind];
    if (offset == 0 && (length > 0 || m_completed[kind])) {
        file.clear(); // an upload from the start makes a new file
    }
    // A chunk may not leave a gap. One that starts inside the file cuts off what follows: 500
    // bytes written at 1000 into a 3000-byte file leave 1500.
    if (offset > file.size())
        return PutStatus(out, 0x8001);
    file.resize(offset);
    file.insert(file.end(), p.begin() + long(dataAt), p.end());
    m_digests.erase(kind);
    // A chunk without data ends the upload; one with data marks the file as unfinished again.
    m_completed[kind] = length == 0;
    PutStatus(out, 0);
}

// Copies the secrets and the admin password under the lock and decrypts without it. The request is
// kept even when decryption fails, so a test can see what came. Text that does not parse, or has
// no password string, is answered with result 3.
Bytes CFakeDeviceModel::Edge(const Request& request)
{
    const Bytes& p = request.frame.payload;
    EdgeSecrets secrets;
    std::string admin;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_edge)
            return Status(0x8100);
        secrets = m_edgeSecrets;
        auto it = m_accounts.find("admin");
        admin = it == m_accounts.end() ? std::string() : it->second;
    }
    EdgeRequestSeen seen;
    // The first 16 bytes are the header's single cipher block and the rest is the body, encrypted
    // separately.
    if (p.size() >= 16) {
        seen.headerDecrypted = EdgeCipher(false, secrets, Bytes(p.begin(), p.begin() + 16), seen.header);
        seen.encryptedBodySize = p.size() - 16;
        seen.bodyDecrypted = EdgeCipher(false, secrets, Bytes(p.begin() + 16, p.end()), seen.body);
    }
    uint8_t type = seen.header.empty() ? 0 : seen.header[0];
    if (seen.headerDecrypted && seen.header.size() >= 3 && seen.bodyDecrypted)
        seen.text.assign(seen.body.begin(),
                         seen.body.begin() + long(std::min<size_t>(seen.header[2], seen.body.size())));
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_edgeSeen.push_back(seen);
    }
    rapidjson::Document document;
    document.Parse(seen.text.c_str(), seen.text.size());
    bool accepted = false;
    if (!document.HasParseError() && document.IsObject() && document.HasMember("password")
        && document["password"].IsString()) {
        std::string password(document["password"].GetString(), document["password"].GetStringLength());
        // Type 1 checks the password against the admin account, and type 5 stores it as the new
        // one. The reply's type is one higher, so 1 is answered by 2 and 5 by 6.
        if (type == 1)
            accepted = password == admin;
        else if (type == 5) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_accounts["admin"] = password;
            accepted = true;
        }
    }
    return EdgeReply(secrets, uint8_t(type + 1), accepted ? "{\"result\":0}" : "{\"result\":3}");
}

} // namespace fakedev
