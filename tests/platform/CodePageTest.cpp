/*
 * Checks the conversion between single-byte text and UTF-16 under a code page that can be switched
 * at run time, and the reading of fixed-size text fields. The page is one shared setting, so each
 * conversion test sets it first, and the test that switches to Cyrillic puts Windows-1252 back.
 * Characters the page lacks become question marks, and the conversions can report that loss.
 */
#include "CodePage.h"
#include "NarrowText.h"

#include <gtest/gtest.h>

TEST(CodePage, Windows1252RoundTripsItsWholePrintableRange)
{
    ASSERT_TRUE(codepage::SetCodePage("WINDOWS-1252"));
    // The range takes in bytes such as 0x81, to which Windows-1252 assigns no character; they must
    // survive the round trip too.
    for (int b = 0x20; b <= 0xFF; ++b) {
        const std::string narrow(1, static_cast<char>(b));
        const std::u16string wide = codepage::ToWide(narrow);
        ASSERT_EQ(wide.size(), 1u) << b;
        bool lossless = false;
        EXPECT_EQ(codepage::ToNarrow(wide, &lossless), narrow) << b;
        EXPECT_TRUE(lossless) << b;
    }
    EXPECT_EQ(codepage::ToWide("\x80"), u"\u20AC");   // euro sign
    EXPECT_EQ(codepage::ToWide("\xE9"), u"\u00E9");
    EXPECT_EQ(codepage::ToNarrow(u"\u20AC"), "\x80");
}

TEST(CodePage, UnheldCharacterBecomesQuestionMark)
{
    ASSERT_TRUE(codepage::SetCodePage("WINDOWS-1252"));
    bool lossless = true;
    EXPECT_EQ(codepage::ToNarrow(u"a\u4E2Db", &lossless), "a?b");
    EXPECT_FALSE(lossless);
    // Starts non-empty to show that a refusal clears the output.
    std::string strict = "x";
    EXPECT_FALSE(codepage::ToNarrowStrict(u"a\u4E2Db", strict));
    EXPECT_TRUE(strict.empty());
    // The literal is split because b and e are hex digits and would be read as part of the escape.
    EXPECT_EQ(ToNarrow(QString::fromUtf16(u"\u00FCber")), QByteArray("\xFC" "ber"));
    // Into a caller's room, and in the QString form, the same bytes and the same verdict.
    char room[3] = {};
    EXPECT_FALSE(codepage::ToNarrowInto(u"a\u4E2Db", room));
    EXPECT_EQ(std::string(room, sizeof room), "a?b");
    EXPECT_TRUE(codepage::ToNarrowInto(u"\u20ACb", room));
    EXPECT_EQ(std::string(room, 2), "\x80" "b");
    lossless = true;
    EXPECT_EQ(ToNarrow(QString::fromUtf16(u"a\u4E2Db"), &lossless), QByteArray("a?b"));
    EXPECT_FALSE(lossless);
}

TEST(CodePage, IsASetting)
{
    ASSERT_TRUE(codepage::SetCodePage("ISO-8859-5")); // Cyrillic
    EXPECT_EQ(codepage::CurrentCodePage(), "ISO-8859-5");
    EXPECT_EQ(codepage::ToWide("\xB0"), u"\u0410");
    EXPECT_EQ(codepage::ToNarrow(u"\u20AC"), "?");
    EXPECT_FALSE(codepage::SetCodePage("UTF-8"));       // not a single-byte page
    EXPECT_FALSE(codepage::SetCodePage("NO-SUCH-PAGE"));
    EXPECT_EQ(codepage::CurrentCodePage(), "ISO-8859-5");
    ASSERT_TRUE(codepage::SetCodePage("WINDOWS-1252"));
}

TEST(NarrowText, FieldStopsAtZeroOrSize)
{
    const char field[6] = {'a', 'b', 0, 'c', 'd', 'e'};
    EXPECT_EQ(FromNarrowField(field, 6), "ab");
    const char full[3] = {'x', 'y', 'z'};
    EXPECT_EQ(FromNarrowField(full, 3), "xyz");
}
