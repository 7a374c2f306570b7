// The CRC-16 of Modbus RTU. One routine for the configuration container and the device-protocol
// frames, so a frame and a file never disagree about a check value. A file transfer runs every
// chunk of both directions through it: long inputs fold sixteen bytes at a time with carry-less
// multiplication where the processor has it, the rest fold eight bytes per table step.

#include "Crc16.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define PLEXARO_CRC16_CLMUL 1
#endif

namespace {

// step[k][b]: the register change of byte b followed by k zero bytes, so that eight bytes fold
// into the register with eight independent look-ups instead of a chain of eight.
using StepTables = std::array<std::array<uint16_t, 256>, 8>;

constexpr StepTables MakeStepTables()
{
    StepTables step{};
    for (unsigned b = 0; b < 256; ++b) {
        uint16_t crc = static_cast<uint16_t>(b);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
        step[0][b] = crc;
    }
    for (size_t k = 1; k < step.size(); ++k)
        for (unsigned b = 0; b < 256; ++b)
            step[k][b] = static_cast<uint16_t>((step[k - 1][b] >> 8) ^ step[0][step[k - 1][b] & 0xFF]);
    return step;
}

constexpr StepTables kStep = MakeStepTables();

uint16_t TableCrc(uint16_t crc, const uint8_t* data, size_t length)
{
    for (; length >= 8; data += 8, length -= 8) {
        // The register overlaps the first two bytes of the step; the other six enter as they are.
        const uint16_t head = static_cast<uint16_t>(crc ^ (data[0] | (data[1] << 8)));
        crc = static_cast<uint16_t>(kStep[7][head & 0xFF] ^ kStep[6][head >> 8] ^ kStep[5][data[2]]
                                    ^ kStep[4][data[3]] ^ kStep[3][data[4]] ^ kStep[2][data[5]]
                                    ^ kStep[1][data[6]] ^ kStep[0][data[7]]);
    }
    for (; length > 0; ++data, --length)
        crc = static_cast<uint16_t>((crc >> 8) ^ kStep[0][(crc ^ *data) & 0xFF]);
    return crc;
}

#ifdef PLEXARO_CRC16_CLMUL

// Below this the tables are as quick, and four blocks fill the folding registers.
constexpr size_t kFoldMinimum = 64;

// x^n modulo the polynomial x^16 + x^15 + x^2 + 1, most significant coefficient highest.
constexpr uint16_t PowerModPoly(unsigned n)
{
    uint32_t r = 1;
    for (unsigned i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x10000)
            r ^= 0x18005;
    }
    return static_cast<uint16_t>(r);
}

// The factor that moves a 64-bit half of a block on by distance bits, in the reflected order
// the bytes arrive in (first bit the highest power). A reflected carry-less product comes out
// one power higher, so the factor is one power lower.
constexpr long long FoldFactor(unsigned distance)
{
    const uint16_t k = PowerModPoly(distance - 1);
    uint64_t reflected = 0;
    for (int i = 0; i < 16; ++i)
        if (k & (1u << i))
            reflected |= uint64_t(1) << (63 - i);
    return static_cast<long long>(reflected);
}

__attribute__((target("pclmul,sse2"))) __m128i Load(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The 128-bit block x moved on by the distance its factors stand for: its first half by the
// distance plus 64 bits, its second by the distance. What comes out is congruent, not reduced.
__attribute__((target("pclmul,sse2"))) __m128i Fold(__m128i x, __m128i factors)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(x, factors, 0x00), _mm_clmulepi64_si128(x, factors, 0x11));
}

// length >= kFoldMinimum. Four blocks fold in parallel 64 bytes ahead, then into one, which
// with the last bytes goes through the tables. The initial value enters as the first two bytes
// XORed with it, so the tables finish from zero.
__attribute__((target("pclmul,sse2"))) uint16_t FoldedCrc(const uint8_t* data, size_t length)
{
    const __m128i by64 = _mm_set_epi64x(FoldFactor(512), FoldFactor(512 + 64));
    const __m128i by16 = _mm_set_epi64x(FoldFactor(128), FoldFactor(128 + 64));
    __m128i x0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(0xFFFF));
    __m128i x1 = Load(data + 16);
    __m128i x2 = Load(data + 32);
    __m128i x3 = Load(data + 48);
    data += 64;
    length -= 64;
    for (; length >= 64; data += 64, length -= 64) {
        x0 = _mm_xor_si128(Fold(x0, by64), Load(data));
        x1 = _mm_xor_si128(Fold(x1, by64), Load(data + 16));
        x2 = _mm_xor_si128(Fold(x2, by64), Load(data + 32));
        x3 = _mm_xor_si128(Fold(x3, by64), Load(data + 48));
    }
    __m128i x = _mm_xor_si128(Fold(x0, by16), x1);
    x = _mm_xor_si128(Fold(x, by16), x2);
    x = _mm_xor_si128(Fold(x, by16), x3);
    for (; length >= 16; data += 16, length -= 16)
        x = _mm_xor_si128(Fold(x, by16), Load(data));
    uint8_t rest[32];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), x);
    std::memcpy(rest + 16, data, length);
    return TableCrc(0, rest, 16 + length);
}

bool CanFold()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
}

const bool g_canFold = CanFold();

#endif

} // namespace

extern "C" uint16_t modbus_rtu_crc16_value(const uint8_t* data, size_t length)
{
    if (!data)
        return 0xFFFF;
#ifdef PLEXARO_CRC16_CLMUL
    if (length >= kFoldMinimum && g_canFold)
        return FoldedCrc(data, length);
#endif
    return TableCrc(0xFFFF, data, length);
}

extern "C" void modbus_rtu_crc16(const uint8_t* data, size_t length, uint8_t* bytCRCHi, uint8_t* bytCRCLo)
{
    const uint16_t crc = modbus_rtu_crc16_value(data, length);
    if (bytCRCHi)
        *bytCRCHi = static_cast<uint8_t>(crc & 0xFF);
    if (bytCRCLo)
        *bytCRCLo = static_cast<uint8_t>(crc >> 8);
}
