// MD5 of RFC 1321, whole and piece by piece.

#include "Korvu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Compares the one-call digest and the piecewise digest with known values and with each other.
// Both paths end in lower-case hex, so results compare as strings. The piecewise path has a fixed
// order: Init, Set_Len with the total byte count, the Updates in data order, then Final. Between
// those calls the caller carries index, the position inside the current 64-byte block. The last
// test looks at this length and index bookkeeping directly.
std::string Hex(const uint8_t* digest)
{
    std::string text;
    char two[3];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(two, sizeof(two), "%02x", digest[i]);
        text += two;
    }
    return text;
}

std::string WholeDigest(const std::vector<uint8_t>& data)
{
    uint8_t digest[16] = {};
    EXPECT_EQ(Korvu_MD5Gen(data.data(), uint32_t(data.size()), digest), 0);
    return Hex(digest);
}

// Set_Len with the total, then Update with the given pieces in order.
std::string PiecewiseDigest(const std::vector<uint8_t>& data, const std::vector<size_t>& pieces)
{
    KorvuMd5Context context;
    uint32_t index = 0;
    EXPECT_EQ(Korvu_MD5Gen_4_Ormet_Init(&context), 0);
    EXPECT_EQ(Korvu_MD5Gen_4_Ormet_Set_Len(&context, &index, uint32_t(data.size())), 0);
    // Set_Len reports the position before the new length is added, so a fresh context gives 0
    // whatever the size.
    EXPECT_EQ(index, 0u);
    size_t at = 0;
    for (size_t piece : pieces) {
        EXPECT_EQ(Korvu_MD5Gen_4_Ormet_Update(&context, &index, data.data() + at, uint32_t(piece)), 0);
        at += piece;
        // Pieces of 50 and 30 bytes, for example, reach 80 and leave index at 16.
        EXPECT_EQ(index, at % 64);
    }
    uint8_t digest[16] = {};
    EXPECT_EQ(Korvu_MD5Gen_4_Ormet_Final(&context, digest), 0);
    EXPECT_EQ(Hex(context.digest), Hex(digest));
    return Hex(digest);
}

// Leaves out the terminator. Empty text gives an empty vector, whose data() may be null, so the
// digest calls then get length 0 and possibly a null pointer.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

TEST(KorvuMd5, Rfc1321TestSuite)
{
    const std::pair<const char*, const char*> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, expected] : suite) {
        std::vector<uint8_t> data = Bytes(text);
        EXPECT_EQ(WholeDigest(data), expected) << '"' << text << '"';
        EXPECT_EQ(PiecewiseDigest(data, {data.size()}), expected) << '"' << text << '"';
    }
}

TEST(KorvuMd5, RandomSplitsGiveTheWholeDigest)
{
    std::mt19937 random(20260101);
    // The lengths sit around the padding limits. MD5 adds at least one marker byte and eight
    // length bytes, so 55 bytes just fill one block (55 + 9 = 64) while 56 need a second; 119 and
    // 120 do the same one block later.
    for (size_t length : {size_t(55), size_t(56), size_t(63), size_t(64), size_t(65), size_t(119),
                          size_t(120), size_t(128), size_t(1000), size_t(4096), size_t(5000)}) {
        std::vector<uint8_t> data(length);
        for (uint8_t& b : data)
            b = uint8_t(random());
        std::string whole = WholeDigest(data);
        for (int split = 0; split < 8; ++split) {
            std::vector<size_t> pieces;
            size_t left = length;
            while (left > 0) {
                // A piece may be 0 bytes; left then stays as it is and the loop draws again, so
                // empty Updates are covered too.
                size_t piece = std::min<size_t>(left, random() % 150); // crosses 64-byte blocks
                pieces.push_back(piece);
                left -= piece;
            }
            EXPECT_EQ(PiecewiseDigest(data, pieces), whole) << length << " split " << split;
        }
    }
}

TEST(KorvuMd5, SetLenReportsTheBlockPositionAndAStaleIndexStaysInTheBlock)
{
    KorvuMd5Context context;
    uint32_t index = 0;
    Korvu_MD5Gen_4_Ormet_Init(&context);
    Korvu_MD5Gen_4_Ormet_Set_Len(&context, &index, 70);
    EXPECT_EQ(index, 0u);
    // 70 bytes are 560 bits.
    EXPECT_EQ(context.bitCountLow, 560u);
    Korvu_MD5Gen_4_Ormet_Set_Len(&context, &index, 0);
    EXPECT_EQ(index, 70u % 64);
    Korvu_MD5Gen_4_Ormet_Set_Len(&context, &index, 0x40000000u); // carries into the high word
    // 0x40000000 bytes are 2^33 bits, which is 2 in the high word.
    EXPECT_EQ(context.bitCountHigh, 2u);
    uint32_t stale = 1000;
    const uint8_t byte = 1;
    Korvu_MD5Gen_4_Ormet_Update(&context, &stale, &byte, 1);
    EXPECT_LT(stale, 64u);
}
