/*
 * Gets a digest in one call through OpenSSL, with the piecewise functions as the fallback when
 * that call fails. The piecewise form needs a fixed order: Md5Init, Md5SetLength, Md5Update for
 * the data in sequence, then Md5Final. Bytes are counted in Md5SetLength and not in Md5Update, so
 * the padding comes out right only if the updates bring exactly the length announced. Between
 * calls the context holds the chaining words, the bit count and the unfinished block, while the
 * caller holds the position in that block.
 */
#include "KorvuMd5.h"

#include <algorithm>
#include <cstring>
#include <openssl/evp.h>

namespace korvu {

namespace {

// The piecewise form keeps its state in the caller's record, which no library context can
// take, so its block transform is written out here after RFC 1321.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// One row of shifts for each round of 16 steps; every value lies between 4 and 23, as RotateLeft
// needs.
constexpr uint8_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// n must be 1 to 31: with 0 the right shift would be by 32, which is undefined for a 32-bit value.
uint32_t RotateLeft(uint32_t x, unsigned n)
{
    return (x << n) | (x >> (32 - n));
}

void Transform(uint32_t* state, const uint8_t* block)
{
    uint32_t m[16];
    // Words are put together low byte first, so the result does not depend on the host's byte
    // order.
    for (int i = 0; i < 16; ++i)
        m[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8
            | uint32_t(block[i * 4 + 2]) << 16 | uint32_t(block[i * 4 + 3]) << 24;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            // Takes the bit of c where b has a 1 and the bit of d where it has a 0.
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // Each round visits all 16 words in its own order; here step 16 takes word 81 % 16 = 1
            // and step 17 word 86 % 16 = 6.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        uint32_t next = b + RotateLeft(a + f + kSine[i] + m[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The block's result is added to the old state, modulo 2^32, which chains it to the blocks
    // before.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

// Appends bytes at the block position *index, running the transform on every full block.
void Append(KorvuMd5Context* context, uint32_t* index, const uint8_t* data, size_t length)
{
    uint32_t at = *index % 64; // a stale index from the caller never writes past the block
    while (length > 0) {
        // Fills the block at most to its end; a rest shorter than that stays in the buffer for the
        // next call.
        size_t take = std::min<size_t>(64 - at, length);
        std::memcpy(context->buffer + at, data, take);
        at += static_cast<uint32_t>(take);
        data += take;
        length -= take;
        if (at == 64) {
            Transform(context->state, context->buffer);
            at = 0;
        }
    }
    *index = at;
}

} // namespace

void Md5Init(KorvuMd5Context* context)
{
    std::memset(context, 0, sizeof(*context));
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
}

void Md5SetLength(KorvuMd5Context* context, uint32_t* index, uint32_t length)
{
    *index = (context->bitCountLow >> 3) & 0x3F;
    // The shift drops the top three bits of length; they are added to the high word below. A
    // length of 0x20000001 gives 8 here and 1 there.
    uint32_t bits = length << 3;
    context->bitCountLow += bits;
    // An unsigned sum smaller than what was added has wrapped, so one is carried.
    if (context->bitCountLow < bits)
        ++context->bitCountHigh;
    context->bitCountHigh += length >> 29;
}

void Md5Update(KorvuMd5Context* context, uint32_t* index, const uint8_t* data, uint32_t length)
{
    if (length)
        Append(context, index, data, length);
}

void Md5Final(KorvuMd5Context* context, uint8_t* digest)
{
    uint8_t bits[8];
    for (int i = 0; i < 4; ++i) {
        bits[i] = static_cast<uint8_t>(context->bitCountLow >> (8 * i));
        bits[4 + i] = static_cast<uint8_t>(context->bitCountHigh >> (8 * i));
    }
    static const uint8_t kPadding[64] = {0x80};
    uint32_t index = (context->bitCountLow >> 3) & 0x3F;
    // Pads to position 56 of a block, leaving 8 bytes for the bit count. Index 3 takes 53 bytes;
    // index 56 has no room left for the 0x80 byte, so it takes 64 and ends in the next block.
    uint32_t padLength = index < 56 ? 56 - index : 120 - index;
    Append(context, &index, kPadding, padLength);
    Append(context, &index, bits, 8);
    for (int i = 0; i < 16; ++i)
        context->digest[i] = static_cast<uint8_t>(context->state[i / 4] >> (8 * (i % 4)));
    std::memcpy(digest, context->digest, 16);
}

void Md5Digest(const uint8_t* data, size_t length, uint8_t* digest)
{
    static const uint8_t kEmpty = 0;
    // Empty input may come as a null pointer; it is given a valid address, of which no byte is
    // read at length 0.
    if (!data)
        data = &kEmpty;
    unsigned int size = 0;
    if (EVP_Digest(data, length, digest, &size, EVP_md5(), nullptr) == 1 && size == 16)
        return;
    // A crypto library restricted to approved algorithms refuses MD5; the digest is still
    // the device's integrity check and must be computed.
    KorvuMd5Context context;
    uint32_t index = 0;
    Md5Init(&context);
    Md5SetLength(&context, &index, static_cast<uint32_t>(length));
    Md5Update(&context, &index, data, static_cast<uint32_t>(length));
    Md5Final(&context, digest);
}

} // namespace korvu
