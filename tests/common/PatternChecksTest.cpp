/*
 * Checks RegexMatch and the input validators that report to the user. RegexMatch only answers yes
 * or no, and a pattern that does not compile counts as no. A validator that refuses a value
 * appends one text ending in a line break to the caller's string, and one that accepts leaves the
 * string alone. The tests therefore compare the whole collected string, which also fixes the order
 * of the texts and shows that earlier ones survive.
 */
#include "PatternChecks.h"

#include "CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(RegexMatch, MatchesAnywhereUnlessAnchored)
{
    EXPECT_TRUE(RegexMatch(QStringLiteral("abc123"), "[0-9]+"));
    EXPECT_FALSE(RegexMatch(QStringLiteral("abcdef"), "[0-9]+"));
    EXPECT_TRUE(RegexMatch(QStringLiteral("x1"), "1$"));
    EXPECT_FALSE(RegexMatch(QStringLiteral("1x"), "^x"));
}

TEST(RegexMatch, IsCaseSensitiveAndSingleLine)
{
    EXPECT_FALSE(RegexMatch(QStringLiteral("ABC"), "^abc$"));
    // The "^" matches only at the start of the subject, not after a line break inside it.
    EXPECT_FALSE(RegexMatch(QStringLiteral("one\ntwo"), "^two"));
}

TEST(RegexMatch, BadPatternGivesFalse)
{
    // The subjects contain the broken patterns' characters, so falling back to a plain text search
    // would wrongly answer true here.
    EXPECT_FALSE(RegexMatch(QStringLiteral("((("), "(("));
    EXPECT_FALSE(RegexMatch(QStringLiteral("a"), "[a"));
}

// Running out of room for captures must not be mistaken for a failed match; the pattern has twelve
// groups.
TEST(RegexMatch, ManyCapturesStillMatch)
{
    // More groups than the ten capture pairs: the match still counts.
    EXPECT_TRUE(RegexMatch(QStringLiteral("abcdefghijkl"), "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)"));
}

TEST(RegexMatch, RunsOnCodePageBytes)
{
    // U+00E9 is one byte (0xE9) in the system page, so "." matches it once.
    EXPECT_TRUE(RegexMatch(QStringLiteral("\u00e9"), "^.$"));
    // This fixes the value of the byte, where the line above fixes the length. In UTF-8 the letter
    // would be two bytes and fail both patterns.
    EXPECT_TRUE(RegexMatch(QStringLiteral("\u00e9"), "^\\xe9$"));
    // A character the page cannot hold makes the subject unmatchable, even for a pattern that
    // matches anything.
    EXPECT_FALSE(RegexMatch(QStringLiteral("abc\u4e2d"), ""));
}

// One row for either validator: ex selects ValidateInputDataEx, and error is read only when
// accepted is false.
struct FieldCase {
    const char* name;
    bool ex;
    const char16_t* value;
    uint16_t max;
    ConstPattern pattern;
    bool accepted;
    const char* error; // appended text without the closing "\r\n"
};

void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

// Also the expected text when kPatternDigits refuses a value: the row with "12a" gets this
// wording, although it speaks of letters.
const char kNameCharset[] = "Invalid \"Tag\".\n\"Tag\" only supports character set a-z, A-Z, 0-9 and under line "
                            "(_). The first byte should be A-Z or a-z.";
const char kNoSpaceCharset[] = "Invalid \"Tag\".\n\"Tag\" only supports character set a-z, A-Z, 0-9 and Symbols "
                               "(space is not allowed, first character must be a-z or A-Z).";
// Expected from ValidateInputDataEx, which words a refused kPatternUpperName in capitals only.
const char kUpperCharset[] =
    "Invalid \"Tag\".\n\"Tag\" only supports character set A-Z, 0-9 and under line (_). The first byte should be A-Z.";

// The rows fix the order of the checks. An empty value is refused with a text that gives no
// further reason. "1bcdefghijklmnopq" breaks two rules, with 17 characters for a maximum of 16 and
// a digit in front, yet only the length is reported, so the pattern comes last. Exactly 16
// characters still pass.
const FieldCase kFields[] = {
    {"EmptyWhateverThePattern", false, u"", 16, kPatternDigits, false, "Invalid \"Tag\".\n"},
    {"TooLongBeforePattern", false, u"1bcdefghijklmnopq", 16, kPatternName, false,
     "Invalid \"Tag\".\n\"Tag\" only support maximum 16 characters"},
    {"AtMaximumLength", false, u"abcdefghijklmnop", 16, kPatternName, true, ""},
    {"NameStartsWithDigit", false, u"1abc", 16, kPatternName, false, kNameCharset},
    {"NameWithDash", false, u"ab-c", 16, kPatternName, false, kNameCharset},
    {"NameSingleLetter", false, u"a", 16, kPatternName, true, ""},
    {"NameOk", false, u"Tag_01", 16, kPatternName, true, ""},
    {"NoSpaceWithSpace", false, u"ab c", 16, kPatternNoSpace, false, kNoSpaceCharset},
    {"NoSpaceSymbols", false, u"a#b!", 16, kPatternNoSpace, true, ""},
    {"DigitsOk", false, u"12345", 5, kPatternDigits, true, ""},
    {"DigitsWithLetter", false, u"12a", 5, kPatternDigits, false, kNameCharset},
    {"ExUpperTag", true, u"TAG_01", 8, kPatternUpperName, true, ""},
    {"ExDash", true, u"TAG-01", 8, kPatternUpperName, false, kUpperCharset},
    {"ExLowerCase", true, u"tag01", 8, kPatternUpperName, false, kUpperCharset},
    {"ExSingleCapital", true, u"A", 8, kPatternUpperName, true, ""},
    {"ExTooLong", true, u"ABCDEFGHI", 8, kPatternUpperName, false,
     "Invalid \"Tag\".\n\"Tag\" only support maximum 8 characters"},
    {"ExEmpty", true, u"", 8, kPatternUpperName, false, "Invalid \"Tag\".\n"},
};

class FieldTable : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldTable, AcceptsOrAppendsOneText)
{
    const FieldCase& c = GetParam();
    // The text already present shows that a validator appends and does not overwrite.
    QString errors = QStringLiteral("earlier\r\n");
    const QString value = QString::fromUtf16(c.value);
    const bool ok = c.ex ? ValidateInputDataEx(QStringLiteral("Tag"), value, c.max, c.pattern, errors)
                         : ValidateInputData(QStringLiteral("Tag"), value, c.max, c.pattern, errors);
    EXPECT_EQ(ok, c.accepted);
    const QString expected = c.accepted ? QString() : QString::fromUtf8(c.error) + QStringLiteral("\r\n");
    EXPECT_EQ(errors, QStringLiteral("earlier\r\n") + expected);
}

INSTANTIATE_TEST_SUITE_P(PatternChecks, FieldTable, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PatternChecks, UsernameRules)
{
    // All calls share this string, so the comparison at the end expects the three refusals in call
    // order and nothing from the accepted names.
    QString errors;
    EXPECT_TRUE(IsUsernameOK(QStringLiteral("User"), QStringLiteral("admin"), 8, errors));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(IsUsernameOK(QStringLiteral("User"), QStringLiteral(""), 8, errors));
    EXPECT_FALSE(IsUsernameOK(QStringLiteral("User"), QStringLiteral("administrator"), 8, errors));
    EXPECT_FALSE(IsUsernameOK(QStringLiteral("User"), QStringLiteral("ad min"), 8, errors));
    // A tab is not the space the rule forbids.
    EXPECT_TRUE(IsUsernameOK(QStringLiteral("User"), QStringLiteral("ad\tmin"), 8, errors));
    EXPECT_EQ(errors, QStringLiteral("Invalid \"User\".\n\r\n"
                                     "Invalid \"User\".\n\"User\" only support maximum 8 characters\r\n"
                                     "Space is not allowed.\r\n"));
}

TEST(PatternChecks, PasswordUsesThePatternUnchanged)
{
    QString errors;
    EXPECT_TRUE(PasswordValidateCheck(QStringLiteral("Password"), QStringLiteral("abc1"), kPatternHasDigit, errors));
    EXPECT_TRUE(PasswordValidateCheck(QStringLiteral("Password"), QStringLiteral("ab`c"), kPatternHasSymbol, errors));
    // A closing bracket normally ends a character set in a regular expression, so it is worth its
    // own check that the symbol pattern includes it.
    EXPECT_TRUE(PasswordValidateCheck(QStringLiteral("Password"), QStringLiteral("a]b"), kPatternHasSymbol, errors));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(PasswordValidateCheck(QStringLiteral("Password"), QStringLiteral("abcd"), kPatternHasDigit, errors));
    EXPECT_FALSE(PasswordValidateCheck(QStringLiteral("Password"), QStringLiteral("abc1"), kPatternHasSymbol, errors));
    EXPECT_FALSE(PasswordValidateCheck(QStringLiteral("Password"), QString(), kPatternHasDigit, errors));
    // A missing digit and a missing symbol give the same text, hence rule appears twice below. An
    // empty password gets a different one.
    const QString rule = QStringLiteral("\"Password\" (Length: 4 to 24; characters: A to Z, a to z, 0 to 9, Symbols, at "
                                        "least one number and one symbol)\r\n");
    EXPECT_EQ(errors, rule + rule + QStringLiteral("Invalid \"Password\".\n\r\n"));
}

TEST(PatternChecks, SymbolPatternCoversTheAsciiSymbolsButBackslash)
{
    // The loop covers the 94 printable ASCII characters after the space. Taking away 62 letters
    // and digits and the backslash leaves 31 symbols that must match. The bound stays below 0x7f
    // because a signed char cannot go past it, and a "<=" would never end.
    for (char c = 0x21; c < 0x7f; ++c) {
        const bool symbol =
            !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\\');
        EXPECT_EQ(RegexMatch(QString(QLatin1Char(c)), kPatternHasSymbol), symbol) << c;
    }
}

} // namespace
