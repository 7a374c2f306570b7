#pragma once
// The device behind the fake's frames: answers every command the program sends with sensible
// defaults, keeps a file store per kind, an account store and, in edge-controller mode, speaks
// the encrypted login. Knobs reach every failure path of a transfer in one line. Installs its
// handlers into a CFakeDevice. Test-only, Qt-free.

#include "FakeDevice.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace fakedev {

struct EdgeSecrets {
    std::array<uint8_t, 32> key{};
    std::array<uint8_t, 16> iv{};
};

// AES-256-CBC with PKCS#7 padding, written for the fake on OpenSSL's EVP; false on failure.
bool EdgeCipher(bool encrypt, const EdgeSecrets& secrets, const Bytes& in, Bytes& out);
// A 30405 reply payload: status, encrypted header (type, 0, text length as 32 bits, filler),
// encrypted text.
Bytes EdgeReply(const EdgeSecrets& secrets, uint8_t type, const std::string& text,
                uint16_t status = 0);

// One record of an edge controller's configuration file: body length, two header bytes, then
// the body: two bytes, the text encrypted with the secrets (whose last two bytes are the
// trailer's first two), and the rest of the 64-byte trailer holding the type and the secrets
// (another key when corrupt). Type 1 is the record whose text carries "ip_address".
Bytes EdgeConfigRecord(uint8_t type, const std::string& text, const EdgeSecrets& secrets, bool corrupt = false);
// The file: "Q8C", the record count announced, two bytes, then the records.
Bytes EdgeConfigFile(const std::vector<Bytes>& records, uint16_t count);

// What the fake saw of one 30405 request, decrypted.
struct EdgeRequestSeen {
    bool headerDecrypted = false;
    bool bodyDecrypted = false;
    Bytes header;        // 15 plain bytes
    Bytes body;          // text and filler
    size_t encryptedBodySize = 0;
    std::string text;    // the body cut at the header's length byte
};

class CFakeDeviceModel {
public:
    explicit CFakeDeviceModel(CFakeDevice& device);

    // The status word a command answers with (status-only and status-as-result commands).
    void SetStatus(uint16_t command, uint16_t status);
    // States of 30004 (byte 3), one per poll; the last repeats.
    void ScriptStates(std::vector<uint8_t> states);
    // Statuses of 30606, one per request; the last repeats.
    void ScriptClearStatuses(std::vector<uint16_t> statuses);
    void SetSearchAnswer(Bytes record);

    // Files per kind.
    void PutFile(uint8_t kind, Bytes contents);
    bool HasFile(uint8_t kind) const;
    Bytes File(uint8_t kind) const;
    bool Completed(uint8_t kind) const; // the closing empty write came
    void SetLogValues(uint32_t first, uint32_t second);
    // Knobs: nth file request (1-based, 30202 to 30206 counted together) answers status;
    // after n chunk requests (30203/30204) the next one closes the connection unanswered;
    // reads return at most limit bytes; reads at or after offset return L = 0.
    void FailFileRequest(size_t nth, uint16_t status);
    void DisconnectAfterChunks(size_t chunks);
    void SetReadLimit(size_t limit);
    void EndEarlyAt(uint32_t offset);
    size_t ChunkRequests() const;

    // Accounts; mode 2 bytes are unmasked with mask.
    void SetMask(uint8_t mask);
    void AddAccount(const std::string& name, const std::string& password);
    std::string Password(const std::string& name) const;

    // Edge-controller mode: 30405 with these secrets; the "admin" account's password decides.
    void EnableEdgeController(const EdgeSecrets& secrets);
    // Restart knob: every accepted restart (30002 answered 0) drops the connection; the device
    // stays away for awayMs, then accepts again, at returnAddress when one is given.
    void ScriptRestart(uint32_t awayMs, std::string returnAddress = {});
    std::vector<EdgeRequestSeen> EdgeRequests() const;

private:
    void Answer(const Request& request, Bytes& out);
    // Every command but the file commands.
    Bytes Reply(const Request& request);
    Bytes Credentials(const Request& request);
    Bytes AccountList();
    // The file commands write their reply over out, with m_lock held.
    void FileInfo(const Request& request, Bytes& out);
    void FileRead(const Request& request, Bytes& out);
    void FileWrite(const Request& request, Bytes& out);
    bool ChunkDropsConnection(); // with m_lock held
    Bytes Edge(const Request& request);

    CFakeDevice& m_device;
    mutable std::mutex m_lock;
    std::map<uint16_t, uint16_t> m_status;
    std::vector<uint8_t> m_states{0};
    size_t m_statePoll = 0;
    std::vector<uint16_t> m_clearStatuses{0};
    size_t m_clearRequest = 0;
    Bytes m_search;
    std::map<uint8_t, Bytes> m_files;
    std::map<uint8_t, bool> m_completed;
    struct Digest {
        size_t covered = 0;
        Bytes value;
    };
    std::map<uint8_t, Digest> m_digests; // the MD5 of a file's first covered bytes
    uint32_t m_logValues[2] = {0, 0};
    size_t m_fileRequests = 0;
    std::map<size_t, uint16_t> m_fileFailures;
    size_t m_chunkRequests = 0;
    size_t m_disconnectAfter = SIZE_MAX;
    size_t m_readLimit = SIZE_MAX;
    uint32_t m_endAt = UINT32_MAX;
    uint8_t m_mask = 0;
    std::map<std::string, std::string> m_accounts;
    bool m_edge = false;
    bool m_restarts = false;
    uint32_t m_restartAwayMs = 0;
    std::string m_restartAddress;
    EdgeSecrets m_edgeSecrets;
    std::vector<EdgeRequestSeen> m_edgeSeen;
};

} // namespace fakedev
