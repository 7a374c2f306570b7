/*
 * Holds one set of protocol secrets for the whole process, filled from the build's defaults on
 * first use. Every access goes through one mutex, and readers get copies, so a later change does
 * not reach a copy already handed out. Each EdgeCipherKey wipes itself when destroyed.
 */
#include "KorvuSecrets.h"

#include "Korvu.h"

#include <cstring>
#include <mutex>
#include <openssl/crypto.h>

// The defaults come from the build (CMake cache values KORVU_LOGIN_MASK, KORVU_Q8810_KEY,
// KORVU_Q8810_IV), so the sources carry no secret.
#ifndef KORVU_DEFAULT_LOGIN_MASK
#error "KORVU_DEFAULT_LOGIN_MASK must come from the build"
#endif
#ifndef KORVU_DEFAULT_Q8810_KEY
#error "KORVU_DEFAULT_Q8810_KEY must come from the build"
#endif
#ifndef KORVU_DEFAULT_Q8810_IV
#error "KORVU_DEFAULT_Q8810_IV must come from the build"
#endif

namespace korvu {

namespace {

// Accepts both cases; any other character counts as 0 and raises no error.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

template <size_t N>
std::array<uint8_t, N> FromHex(const char* text)
{
    std::array<uint8_t, N> bytes{};
    size_t length = std::strlen(text);
    // Takes whole digit pairs only: "1aF" gives 0x1A and drops the F. Bytes without a pair stay 0,
    // and text beyond N bytes is ignored.
    for (size_t i = 0; i < N && 2 * i + 1 < length; ++i)
        bytes[i] = static_cast<uint8_t>(HexDigit(text[2 * i]) << 4 | HexDigit(text[2 * i + 1]));
    return bytes;
}

struct Secrets {
    uint8_t mask = static_cast<uint8_t>(KORVU_DEFAULT_LOGIN_MASK);
    EdgeCipherKey edge;
};

std::mutex g_lock;

// Call with g_lock held: the reference leads to the shared set itself.
Secrets& Current()
{
    static Secrets secrets = [] {
        Secrets s;
        s.edge.key = FromHex<32>(KORVU_DEFAULT_Q8810_KEY);
        s.edge.iv = FromHex<16>(KORVU_DEFAULT_Q8810_IV);
        return s;
    }();
    return secrets;
}

} // namespace

EdgeCipherKey::~EdgeCipherKey()
{
    Wipe(key.data(), key.size());
    Wipe(iv.data(), iv.size());
}

void Wipe(void* data, size_t size)
{
    if (data && size)
        OPENSSL_cleanse(data, size);
}

uint8_t LoginMask()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return Current().mask;
}

EdgeCipherKey EdgeKey()
{
    std::lock_guard<std::mutex> lock(g_lock);
    EdgeCipherKey copy;
    // Both parts are copied under one lock, so key and vector belong to the same setting.
    copy.key = Current().edge.key;
    copy.iv = Current().edge.iv;
    return copy;
}

int SetProtocolSecrets(int mask, const uint8_t* key, const uint8_t* iv)
{
    // Checked before anything is touched, so a refused call changes nothing.
    if (mask < -1 || mask > 255)
        return KORVU_E_INTERNAL;
    std::lock_guard<std::mutex> lock(g_lock);
    Secrets& s = Current();
    // Only -1 selects the default; 0 is a mask like any other.
    s.mask = static_cast<uint8_t>(mask < 0 ? KORVU_DEFAULT_LOGIN_MASK : mask);
    // key must point to 32 bytes and iv to 16. A null pointer restores the default even if an
    // earlier call had replaced it.
    if (key)
        std::memcpy(s.edge.key.data(), key, s.edge.key.size());
    else
        s.edge.key = FromHex<32>(KORVU_DEFAULT_Q8810_KEY);
    if (iv)
        std::memcpy(s.edge.iv.data(), iv, s.edge.iv.size());
    else
        s.edge.iv = FromHex<16>(KORVU_DEFAULT_Q8810_IV);
    return KORVU_OK;
}

} // namespace korvu
