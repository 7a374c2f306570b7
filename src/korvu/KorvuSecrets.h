#pragma once
// The protocol secrets that must equal the devices' firmware: the credential mask byte and the
// edge controller's AES key and vector. Their defaults are build settings; the program may
// replace them at start. Copies handed out are cleared by their holder after use.

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvu {

struct EdgeCipherKey {
    std::array<uint8_t, 32> key{};
    std::array<uint8_t, 16> iv{};
    ~EdgeCipherKey();
};

uint8_t LoginMask();
// A copy of the edge controller's key and vector; cleared when the copy goes.
EdgeCipherKey EdgeKey();
// mask -1 and null pointers keep (or go back to) the build default of that value.
int SetProtocolSecrets(int mask, const uint8_t* key, const uint8_t* iv);

// Clears a buffer that held secret or plain credential bytes, in a way no optimiser drops.
void Wipe(void* data, size_t size);

} // namespace korvu
