// MD5 values are compared with what devices and older files hold, so they are checked against
// published digests rather than against the same library.

#include "Md5.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

QString Hex(const uint8_t* digest)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), kMd5DigestSize).toHex());
}

TEST(Md5, DigestOfKnownInputs)
{
    uint8_t digest[kMd5DigestSize] = {};
    ASSERT_TRUE(MD5Digest("", 0, digest));
    EXPECT_EQ(Hex(digest), "d41d8cd98f00b204e9800998ecf8427e");
    ASSERT_TRUE(MD5Digest("abc", 3, digest));
    EXPECT_EQ(Hex(digest), "900150983cd24fb0d6963f7d28e17f72");
    ASSERT_TRUE(MD5Digest("123456789", 9, digest));
    EXPECT_EQ(Hex(digest), "25f9e794323b453885f5181f1b624d0b");
}

TEST(Md5, HexOfStringCoversOnlyTheFirstLengthBytesOfUtf16)
{
    struct Case {
        const char16_t* text;
        const char* hex;
    };
    const Case cases[] = {
        {u"", "d41d8cd98f00b204e9800998ecf8427e"},
        // "abcd" is 61 00 62 00 63 00 64 00; four bytes count: 61 00 62 00.
        {u"abcd", "aa3a791e273bce9cf4a2a7caa9028b36"},
        // U+00E9 U+20AC is E9 00 AC 20; two bytes count: E9 00.
        {u"\u00e9\u20ac", "ed71e8ffd3d8c47c1a2e22c53cd384aa"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MD5HexOfString(QString::fromUtf16(c.text)), QString::fromLatin1(c.hex));
}

TEST(Md5, RefusesMissingOutput)
{
    EXPECT_FALSE(MD5Digest("abc", 3, nullptr));
    uint8_t digest[kMd5DigestSize] = {1};
    EXPECT_FALSE(MD5Digest(nullptr, 5, digest));
    EXPECT_EQ(digest[0], 1);
}

} // namespace
