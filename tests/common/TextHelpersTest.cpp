/*
 * Pins down the edge cases of the string helpers: splitting, searching, converting, line breaks
 * and copying into a fixed field. Most of these helpers answer through reference parameters, so
 * the tests start from stale values or reuse the same variables between calls, and a result that
 * was not overwritten shows up. Two tests walk a table of inputs, the others call the helper
 * directly, and none depends on another.
 */
#include "TextHelpers.h"

#include "CodePage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The first '=' splits, so "NAME  =a=b" gives "NAME" and "a=b". Spaces and tabs before the '=' go,
// while leading ones and those of the value stay. A line without '=' is all value with an empty
// key.
TEST(SplitKeyValue, KeyLosesTrailingSpaceValueStaysAsItIs)
{
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    } cases[] = {
        {"NAME  =a=b", "NAME", "a=b"},
        {"Key= value ", "Key", " value "},
        {" Key\t=", " Key", ""},
        {"no separator", "", "no separator"},
        {"", "", ""},
        {"=x", "", "x"},
    };
    for (const Case& c : cases) {
        QString key = QStringLiteral("stale");
        QString value = QStringLiteral("stale");
        SplitKeyValue(QString::fromLatin1(c.line), key, value);
        EXPECT_EQ(key, QString::fromLatin1(c.key)) << c.line;
        EXPECT_EQ(value, QString::fromLatin1(c.value)) << c.line;
    }
}

TEST(GetTextAfter, RestAfterFirstOccurrence)
{
    QString rest;
    EXPECT_TRUE(GetTextAfter(QStringLiteral("IP=1.2.3.4 IP=5"), QStringLiteral("IP="), rest));
    EXPECT_EQ(rest, QStringLiteral("1.2.3.4 IP=5"));
    // A match at the very end succeeds with an empty rest, so the return value has to tell it from
    // no match.
    EXPECT_TRUE(GetTextAfter(QStringLiteral("abc"), QStringLiteral("abc"), rest));
    EXPECT_EQ(rest, QString());
    EXPECT_FALSE(GetTextAfter(QStringLiteral("abc"), QStringLiteral("x"), rest));
    EXPECT_EQ(rest, QString());
}

TEST(WideToMultiByte, CountsTheTerminatorAndSizesFromTheConversion)
{
    QByteArray out;
    int count = -1;
    WideToMultiByte(QStringLiteral("Caf\u00e9 \u20ac"), out, count);
    EXPECT_EQ(out, QByteArray("Caf\xe9 \x80"));
    // Six characters, one byte apiece in this code page, plus the terminator make 7; the array's
    // own size leaves the terminator out.
    EXPECT_EQ(count, 7);
    WideToMultiByte(QString(), out, count);
    EXPECT_EQ(out, QByteArray());
    // Empty text still counts its terminator, which keeps 0 free to mean a failed conversion.
    EXPECT_EQ(count, 1);
}

TEST(WideToMultiByte, UnconvertibleTextGivesEmptyAndZero)
{
    QByteArray out = "stale";
    int count = -1;
    // One character without a byte in the code page fails the whole text; the convertible "ok"
    // before it is not kept.
    WideToMultiByte(QStringLiteral("ok\u4e2d"), out, count);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(count, 0);
}

TEST(SplitString, KeepsEmptyPartsAndSignalsNoSeparator)
{
    int count = 0;
    QStringList parts = SplitString(QStringLiteral("a,,b,"), u',', count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(parts, (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}));
    parts = SplitString(QStringLiteral("abc"), u',', count);
    // Without a separator the count is 1 but the list is empty, so a caller must look at the count
    // before taking the first part.
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(parts.isEmpty());
    parts = SplitString(QString(), u',', count);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(parts.isEmpty());
    parts = SplitString(QStringLiteral(","), u',', count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(parts, (QStringList{QString(), QString()}));
}

TEST(NormalizeLineBreaks, EveryLfGetsACr)
{
    // A CR already before the LF is not noticed: "\r\n" becomes "\r\r\n", so running the helper
    // twice on one text doubles the CRs.
    EXPECT_EQ(NormalizeLineBreaks(QStringLiteral("a\nb\r\nc")), QStringLiteral("a\r\nb\r\r\nc"));
    EXPECT_EQ(NormalizeLineBreaks(QStringLiteral("\n\n")), QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(NormalizeLineBreaks(QStringLiteral("a\rb")), QStringLiteral("a\rb"));
    EXPECT_EQ(NormalizeLineBreaks(QString()), QString());
}

TEST(CopyFixedText, FillsWithZerosAndCutsBeforeTheLastByte)
{
    struct Case {
        const char* text;
        const char* kept;
    } cases[] = {
        {"10.0.0.1", "10.0.0.1"},
        {"255.255.255.255", "255.255.255.255"}, // the longest address fills all but the end zero
        {"1234567890123456789", "123456789012345"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char field[16];
        // The non-zero fill makes bytes the copy leaves alone visible.
        std::memset(field, 'x', sizeof field);
        CopyFixedText(field, c.text);
        EXPECT_STREQ(field, c.kept) << c.text;
        // Starts at the terminator, so the whole tail of the field must be zero, not just the byte
        // after the text.
        for (size_t i = std::strlen(c.kept); i < sizeof field; ++i)
            EXPECT_EQ(field[i], 0) << c.text << " at " << i;
    }
}

} // namespace
