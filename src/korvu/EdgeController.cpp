/*
 * Builds the encrypted edge controller request, checks its answer, and reads the controller's
 * address out of a configuration file. EdgeRequest drives the exchange: BuildEdgeRequest makes the
 * payload, the device sends it, and CheckEdgeReply turns the answer into one result code. Header
 * and body are two separate AES runs with the same key and start vector, so the header can be
 * decrypted and checked before the body. ConfigIpAddress needs no connection and takes its key
 * from the file itself, sharing just AesCbc with the rest.
 */
#include "EdgeController.h"

#include "Korvu.h"
#include "KorvuDevice.h"
#include "KorvuFrame.h"
#include "KorvuSecrets.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <rapidjson/document.h>

#include <arpa/inet.h>
#include <cstring>
#include <memory>

namespace korvu {

namespace {

constexpr uint16_t kCmdEdge = 30405;
constexpr size_t kBlock = 16;
constexpr size_t kHeaderPlain = 15; // 6 header bytes and 9 filler bytes, then one padding byte
constexpr size_t kRecordTrailer = 64;
// Starts after the key's opening quote and allows no space around the colon, so it matches compact
// JSON text.
constexpr char kIpKey[] = "ip_address\":\"";

// Bytes that are never read, since the length fields mark where the text ends.
bool Fill(uint8_t* bytes, size_t length)
{
    return length == 0 || RAND_bytes(bytes, static_cast<int>(length)) == 1;
}

uint32_t ReadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Wipes a text that held a password when it goes.
struct SecretText {
    std::string text;
    ~SecretText() { Wipe(text.data(), text.size()); }
};
struct SecretBytes {
    std::vector<uint8_t> bytes;
    ~SecretBytes() { Wipe(bytes.data(), bytes.size()); }
};

} // namespace

bool AesCbc(bool encrypt, const uint8_t* key, const uint8_t* iv, const uint8_t* in, size_t length,
            std::vector<uint8_t>& out)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    // The limit keeps the cast to int below from overflowing, with room for the final block.
    if (!ctx || length > 0x7FFFFFF0)
        return false;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1)
        return false;
    // One block more than the input, because padding can add a full one: 16 bytes encrypt to 32.
    // The resize below cuts the buffer to what was produced.
    out.assign(length + kBlock, 0);
    int produced = 0, last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &produced, in, static_cast<int>(length)) != 1
        || EVP_CipherFinal_ex(ctx.get(), out.data() + produced, &last) != 1) {
        // A failed decryption may already have written plain text, so the buffer is wiped before
        // it is given up.
        Wipe(out.data(), out.size());
        out.clear();
        return false;
    }
    out.resize(size_t(produced) + size_t(last));
    return true;
}

std::string JsonEscape(const char* text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20) {
            out += "\\u00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

int BuildEdgeRequest(uint8_t type, const char* password, std::vector<uint8_t>& payload)
{
    SecretText escaped{JsonEscape(password)};
    SecretBytes body;
    const std::string head = "{\"username\":\"admin\",\"password\":\"";
    body.bytes.assign(head.begin(), head.end());
    body.bytes.insert(body.bytes.end(), escaped.text.begin(), escaped.text.end());
    body.bytes.push_back('"');
    body.bytes.push_back('}');
    size_t textLength = body.bytes.size();
    // Filler up to 15 more than a multiple of 16, so the padding adds exactly one byte.
    size_t filler = 15 - textLength % kBlock;
    // With an empty password the text has 34 bytes; 34 % 16 is 2, so 13 filler bytes make 47 and
    // the padding completes 48. With the header block the payload is then 64 bytes.
    body.bytes.resize(textLength + filler);
    uint8_t header[kHeaderPlain] = {type, 0, static_cast<uint8_t>(textLength & 0xFF), 0, 0, 0};
    if (!Fill(body.bytes.data() + textLength, filler) || !Fill(header + 6, sizeof(header) - 6))
        return KORVU_E_Q8810_ENCRYPT;
    EdgeCipherKey secret = EdgeKey();
    SecretBytes encryptedBody;
    std::vector<uint8_t> encryptedHeader;
    if (!AesCbc(true, secret.key.data(), secret.iv.data(), body.bytes.data(), body.bytes.size(),
                encryptedBody.bytes)
        || !AesCbc(true, secret.key.data(), secret.iv.data(), header, sizeof(header),
                   encryptedHeader))
        return KORVU_E_Q8810_ENCRYPT;
    // Assigned after both encryptions have succeeded, so a failure leaves the caller's payload as
    // it was.
    payload = encryptedHeader;
    payload.insert(payload.end(), encryptedBody.bytes.begin(), encryptedBody.bytes.end());
    return KORVU_OK;
}

int CheckEdgeReply(const uint8_t* reply, size_t length, uint8_t expectedType, int refusedCode)
{
    // The status word follows the pass-through rules.
    if (length < 2)
        return KORVU_E_NOT_SUPPORTED;
    uint16_t status = ReadLe16(reply);
    // These two codes go back to the caller unchanged; any other nonzero status becomes
    // KORVU_E_BAD_REPLY.
    if (status == KORVU_E_NOT_SUPPORTED || status == KORVU_E_BUSY)
        return status;
    if (status != 0)
        return KORVU_E_BAD_REPLY;
    // An accepted status must be followed by at least the header block, 18 bytes together.
    if (length < 2 + kBlock)
        return KORVU_E_Q8810_DECRYPT;
    EdgeCipherKey secret = EdgeKey();
    std::vector<uint8_t> header;
    if (!AesCbc(false, secret.key.data(), secret.iv.data(), reply + 2, kBlock, header)
        || header.size() < 6 || header[0] != expectedType)
        return KORVU_E_Q8810_DECRYPT;
    size_t textLength = ReadLe32(&header[2]);
    SecretBytes body;
    // A reply of exactly 18 bytes has no body. It then passes the length check with an announced
    // length of 0, and ends as a JSON error because the text is empty.
    if (length > 2 + kBlock
        && !AesCbc(false, secret.key.data(), secret.iv.data(), reply + 2 + kBlock,
                   length - 2 - kBlock, body.bytes))
        return KORVU_E_Q8810_DECRYPT;
    // The announced length may cut the text, never reach past what was decrypted.
    if (textLength > body.bytes.size())
        return KORVU_E_Q8810_DECRYPT;
    std::string text(body.bytes.begin(), body.bytes.begin() + static_cast<long>(textLength));
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject())
        return KORVU_E_Q8810_JSON;
    if (!document.HasMember("result"))
        return KORVU_E_Q8810_JSON;
    const rapidjson::Value& result = document["result"];
    // The value must be a JSON integer: "0" in quotes or 0.0 is a JSON error, not an accepted
    // request.
    if (!result.IsInt64())
        return KORVU_E_Q8810_JSON;
    return result.GetInt64() == 0 ? KORVU_OK : refusedCode;
}

int EdgeRequest(CKorvuDevice& device, uint8_t type, const char* password)
{
    std::vector<uint8_t> payload;
    int rc = BuildEdgeRequest(type, password, payload);
    if (rc != KORVU_OK)
        return rc;
    std::vector<uint8_t> reply;
    rc = device.Request(kCmdEdge, payload, reply);
    if (rc != KORVU_OK)
        return rc;
    // A type other than login is handled as an account request: it expects answer type 6 and
    // reports a refusal with the account code.
    bool login = type == kEdgeLogin;
    return CheckEdgeReply(reply.data(), reply.size(), login ? kEdgeLoginAnswer : kEdgeAccountAnswer,
                          login ? KORVU_E_Q8810_LOGIN : KORVU_E_Q8810_ACCOUNT);
}

// Walks the records behind the 7-byte file header until one decrypts, then takes the address from
// that record or fails. The record count is at bytes 3 and 4. The position stays within the file,
// as each record is checked before it is stepped over, so the size subtractions cannot wrap. ip is
// written on success alone.
int ConfigIpAddress(const std::vector<uint8_t>& file, char* ip)
{
    if (!ip)
        return KORVU_E_INTERNAL;
    if (file.size() < 7)
        return KORVU_E_Q8810_ENCRYPT;
    size_t records = ReadLe16(&file[3]);
    size_t at = 7;
    int result = KORVU_E_Q8810_ENCRYPT;
    for (size_t r = 0; r < records; ++r) {
        // Each record: body length, two more header bytes, the body; all of it must be there,
        // and the body must hold its 64-byte trailer.
        if (file.size() - at < 4)
            return KORVU_E_Q8810_ENCRYPT;
        size_t bodyLength = ReadLe16(&file[at]);
        const uint8_t* body = &file[at + 4];
        if (file.size() - at - 4 < bodyLength || bodyLength < kRecordTrailer)
            return KORVU_E_Q8810_ENCRYPT;
        at += 4 + bodyLength;
        // The trailer holds the 32-byte key at offsets 11 to 42 and the 16-byte start vector at 43
        // to 58, so the minimum body length checked above keeps both reads inside the record.
        const uint8_t* trailer = body + bodyLength - kRecordTrailer;
        if (trailer[0] != 1)
            continue;
        SecretBytes plain;
        // The ciphertext starts 2 bytes into the body and is 64 bytes shorter than it.
        if (!AesCbc(false, trailer + 11, trailer + 43, body + 2, bodyLength - kRecordTrailer,
                    plain.bytes)) {
            // Remembered while the search goes on: a later record can still succeed, and otherwise
            // the caller learns that decryption failed rather than that no encrypted record was
            // found.
            result = KORVU_E_Q8810_DECRYPT;
            continue;
        }
        std::string text(plain.bytes.begin(), plain.bytes.end());
        size_t found = text.find(kIpKey);
        if (found == std::string::npos)
            return KORVU_E_Q8810_ENCRYPT;
        // sizeof counts the terminating zero, hence the 1 taken off: 14 - 1 = 13 characters to
        // skip.
        size_t from = found + sizeof(kIpKey) - 1;
        size_t end = text.find('"', from);
        if (end == std::string::npos || end - from > 15)
            return KORVU_E_Q8810_ENCRYPT;
        std::string address = text.substr(from, end - from);
        in_addr parsed{};
        // Only a dotted quad; the callers give 16 bytes.
        if (inet_pton(AF_INET, address.c_str(), &parsed) != 1)
            return KORVU_E_Q8810_ENCRYPT;
        std::memcpy(ip, address.c_str(), address.size() + 1);
        return KORVU_OK;
    }
    return result;
}

} // namespace korvu
