/*
 * Checks Base64 encoding and decoding of text against fixed strings. Encoding takes the low byte
 * of each UTF-16 unit up to a given length; decoding returns the text and reports the byte count
 * through its second argument. The two can disagree, since the text ends at a zero byte and the
 * count does not. Refused input gives empty text and length 0.
 */
#include "Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64Encode, PaddingByLength)
{
    const QString abc = QStringLiteral("abc");
    EXPECT_EQ(Base64Encode(abc, 3), QStringLiteral("YWJj"));
    EXPECT_EQ(Base64Encode(abc, 2), QStringLiteral("YWI="));
    EXPECT_EQ(Base64Encode(abc, 1), QStringLiteral("YQ=="));
    EXPECT_EQ(Base64Encode(abc, 0), QString());
    EXPECT_EQ(Base64Encode(QStringLiteral("foobar"), 6), QStringLiteral("Zm9vYmFy"));
}

TEST(Base64Encode, LowByteOfEachUnitAndLengthCutToText)
{
    // U+0141 contributes 0x41 ("A").
    EXPECT_EQ(Base64Encode(QStringLiteral("\u0141"), 1), Base64Encode(QStringLiteral("A"), 1));
    // A length of 10 is cut to the two units there are, and a negative one counts as 0.
    EXPECT_EQ(Base64Encode(QStringLiteral("ab"), 10), QStringLiteral("YWI="));
    EXPECT_EQ(Base64Encode(QStringLiteral("ab"), -1), QString());
    // The bytes FF FE split into the six-bit values 63, 63 and 56, written as "/", "/" and "4".
    EXPECT_EQ(Base64Encode(QStringLiteral("\u00ff\u00fe"), 2), QStringLiteral("//4="));
}

TEST(Base64Decode, RoundTripAndLength)
{
    int length = -1;
    EXPECT_EQ(Base64Decode(QStringLiteral("YWI="), length), QStringLiteral("ab"));
    EXPECT_EQ(length, 2);
    EXPECT_EQ(Base64Decode(QStringLiteral("YQ=="), length), QStringLiteral("a"));
    EXPECT_EQ(length, 1);
    EXPECT_EQ(Base64Decode(QStringLiteral("Zm9vYmFy"), length), QStringLiteral("foobar"));
    EXPECT_EQ(length, 6);
    EXPECT_EQ(Base64Decode(QString(), length), QString());
    EXPECT_EQ(length, 0);
    // Bytes above 127 come back through the system code page.
    EXPECT_EQ(Base64Decode(Base64Encode(QStringLiteral("caf\u00e9"), 4), length), QStringLiteral("caf\u00e9"));
}

TEST(Base64Decode, TextStopsAtZeroByteLengthCountsAll)
{
    const QString withZero = Base64Encode(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), 5);
    int length = -1;
    EXPECT_EQ(Base64Decode(withZero, length), QStringLiteral("ab"));
    EXPECT_EQ(length, 5);
}

TEST(Base64Decode, UnpaddedLastGroupCountsMissingAsZero)
{
    int length = -1;
    // With the missing fourth character taken as 0, the group makes the bytes 'a', 'b' and 0. The
    // length counts that zero, while the text stops before it.
    EXPECT_EQ(Base64Decode(QStringLiteral("YWI"), length), QStringLiteral("ab"));
    EXPECT_EQ(length, 3);
}

TEST(Base64Decode, RefusesWhatItDidNotWrite)
{
    const char16_t* bad[] = {
        u"YW*=",     // outside the alphabet
        u"YW I",     // space
        u"YW\nI",    // line break
        u"Y=WI",     // "=" inside
        u"YQ===",    // three "="
        u"====",     // padding only
        u"==",       // padding only, short
        u"YWJjZ=",   // padding that does not close a group of four
        u"YW\u0149=", // a unit whose low byte is in the alphabet
        u"-_A=",     // the URL alphabet
    };
    for (const char16_t* text : bad) {
        // Starts at -1 so that the 0 expected below must have been written by the call.
        int length = -1;
        EXPECT_EQ(Base64Decode(QString::fromUtf16(text), length), QString()) << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(length, 0) << QString::fromUtf16(text).toStdString();
    }
}

TEST(Base64, EveryByteValueRoundTripsInLength)
{
    QString all;
    // Zero is left out, which leaves 255 bytes: 85 groups of three, so 85 * 4 = 340 characters and
    // no padding.
    for (int b = 1; b < 256; ++b)
        all += QChar(b);
    int length = 0;
    const QString encoded = Base64Encode(all, all.size());
    EXPECT_EQ(encoded.size(), 340);
    Base64Decode(encoded, length);
    EXPECT_EQ(length, 255);
}

} // namespace
