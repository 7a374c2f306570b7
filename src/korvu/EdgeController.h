#pragma once
// The Q8810 edge controller's login and password change (command 30405: a JSON text encrypted
// with AES-256-CBC, answered the same way), and the reader of the address a Q8810
// configuration file gives the controller. The codec parts are pure, for tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CKorvuDevice;

namespace korvu {

constexpr uint8_t kEdgeLogin = 1;
constexpr uint8_t kEdgeLoginAnswer = 2;
constexpr uint8_t kEdgeAccount = 5;
constexpr uint8_t kEdgeAccountAnswer = 6;

// AES-256-CBC with PKCS#7 padding; false when the cipher fails (bad padding on decryption).
bool AesCbc(bool encrypt, const uint8_t* key, const uint8_t* iv, const uint8_t* in, size_t length,
            std::vector<uint8_t>& out);

// The password as the contents of a JSON string: quote, backslash and control characters
// escaped, every other byte as it is.
std::string JsonEscape(const char* text);

// The 30405 request payload: encrypted header block, then the encrypted body. -143 when
// encryption fails.
int BuildEdgeRequest(uint8_t type, const char* password, std::vector<uint8_t>& payload);

// Checks a 30405 reply payload (status word, encrypted header, encrypted body): 0 for an
// accepted request, else the code of the failure table (refusedCode when "result" is nonzero).
int CheckEdgeReply(const uint8_t* reply, size_t length, uint8_t expectedType, int refusedCode);

// Login (type 1) or account setting (type 5) on a connection.
int EdgeRequest(CKorvuDevice& device, uint8_t type, const char* password);

// The address in the first encrypted record of a Q8810 configuration file (already read).
int ConfigIpAddress(const std::vector<uint8_t>& file, char* ip);

} // namespace korvu
