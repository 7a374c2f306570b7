/*
 * Pins down how text becomes numbers and which texts the input predicates accept. The integer
 * readers come first, with the UTF-8 reader measured against the UTF-16 one; a table then runs one
 * test per predicate row, and the last tests cover rewriting text and decimal values. The cases
 * share two rules: text without a leading number reads as 0, and a number too large for its type
 * stops at the type's limit. That is why several range predicates accept "abc" or empty text,
 * while those whose range starts above 0 refuse it.
 */
#include "NumericText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Reading skips C white space, takes one optional sign that must touch the digits, and stops at
// the first other character. So "-17x" gives -17, but "- 8" gives 0 because a space follows the
// sign.
TEST(LeadingInt, ReadsLikeTheCConversion)
{
    struct Case {
        const char16_t* text;
        int64_t value;
    } cases[] = {
        {u"", 0},          {u"abc", 0},       {u"42", 42},       {u"  \t42", 42},  {u"-17x", -17},
        {u"+8", 8},        {u"- 8", 0},       {u"007", 7},       {u"12ab34", 12},  {u"\n\r\v\f-3", -3},
        {u"4294967296", 4294967296LL},        {u"99999999999999999999", INT64_MAX},
        {u"-99999999999999999999", INT64_MIN}, {u"9223372036854775807", INT64_MAX},
        {u"-9223372036854775808", INT64_MIN},  {u"\u00a012", 0} /* only C white space is skipped */,
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadingInt64(QString::fromUtf16(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
    // The 32-bit form must also stop at its limits. Merely dropping the high bits would turn
    // 3000000000 into -1294967296.
    EXPECT_EQ(LeadingInt(u"3000000000"), INT32_MAX);
    EXPECT_EQ(LeadingInt(u"-3000000000"), INT32_MIN);
}

// Values read straight from a document's UTF-8 bytes read as their UTF-16 text does.
TEST(LeadingInt, Utf8BytesReadAsTheirText)
{
    const char16_t* texts[] = {
        u"",           u"abc",         u"42",          u"  \t42",       u"-17x",        u"+8",
        u"- 8",        u"007",         u"\n\r\v\f-3", u"3000000000",   u"-3000000000", u"99999999999999999999",
        u"\u00a012",   u"12\u00e934",  u"\u20ac5",     u"7\U0001F600",  u"-\u00a09",    u"2147483647",
    };
    for (const char16_t* text : texts) {
        const QString wide = QString::fromUtf16(text);
        const QByteArray utf8 = wide.toUtf8();
        // The expected value is what LeadingInt returns, so this test only proves that the two
        // readers agree; the test above fixes the values themselves.
        EXPECT_EQ(LeadingIntOfUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size()))),
                  LeadingInt(wide))
            << wide.toStdString();
    }
}

TEST(LeadingInt, ScanTellsHowMuchItRead)
{
    int32_t v = -1;
    // The count includes the skipped space and the sign: space, minus, 1 and 2 make 4, and the
    // point ends the number. A count of 0 means no number was found, which the value alone could
    // not tell from a real 0.
    EXPECT_EQ(ScanInt(u" -12.5", v), 4);
    EXPECT_EQ(v, -12);
    EXPECT_EQ(ScanInt(u"x1", v), 0);
    EXPECT_EQ(ScanInt(u"-", v), 0);
}

// One row of the predicate table. The name becomes part of the test's name, so it must be unique
// in the table and use only letters, digits and underscores.
struct PredicateCase {
    const char* name;
    std::function<bool(QStringView)> predicate;
    const char16_t* text;
    bool expected;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside PredicateCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const PredicateCase& c, std::ostream* os)
{
    *os << c.name;
}

// Some rows show how a predicate decides. 4294967297 would wrap to port 1 in 32 bits, so it must
// saturate to be refused. "60s" passes as an interval because only its leading 60 counts. A
// decimal may start with a point or a minus, but "-.5" with both is refused. For a MAC only the
// length of 17 and the dashes matter, so "zz-zz-zz-zz-zz-zz" passes.
const PredicateCase kPredicates[] = {
    {"UInt32Zero", FitsInUInt32, u"0", true},
    {"UInt32Max", FitsInUInt32, u"4294967295", true},
    {"UInt32AboveMax", FitsInUInt32, u"4294967296", false},
    {"UInt32Negative", FitsInUInt32, u"-1", false},
    {"UInt32NoDigits", FitsInUInt32, u"abc", true},
    {"UInt32Empty", FitsInUInt32, u"", true},
    {"UInt32Huge", FitsInUInt32, u"99999999999999999999999", false},
    {"PortMax", IsPortNumber, u"65535", true},
    {"PortAboveMax", IsPortNumber, u"65536", false},
    {"PortNegative", IsPortNumber, u"-1", false},
    {"PortHugeSaturates", IsPortNumber, u"4294967297", false},
    {"DecimalEmpty", IsDecimalText, u"", true},
    {"DecimalMinusAlone", IsDecimalText, u"-", true},
    {"DecimalPointAlone", IsDecimalText, u".", true},
    {"DecimalMinusPoint", IsDecimalText, u"-.5", false},
    {"DecimalLeadingPoint", IsDecimalText, u".5", true},
    {"DecimalNegative", IsDecimalText, u"-12.75", true},
    {"DecimalTwoPoints", IsDecimalText, u"1.2.3", false},
    {"DecimalInnerMinus", IsDecimalText, u"1-2", false},
    {"DecimalPlus", IsDecimalText, u"+1", false},
    {"DecimalSpace", IsDecimalText, u" 1", false},
    {"DecimalExponent", IsDecimalText, u"1e3", false},
    {"Int16Min", IsInt16Text, u"-32768", true},
    {"Int16BelowMin", IsInt16Text, u"-32769", false},
    {"Int16Max", IsInt16Text, u"32767", true},
    {"Int16AboveMax", IsInt16Text, u"32768", false},
    {"Int8Min", IsInt8Text, u"-128", true},
    {"Int8BelowMin", IsInt8Text, u"-129", false},
    {"Int8Max", IsInt8Text, u"127", true},
    {"Int8AboveMax", IsInt8Text, u"128", false},
    {"UInt8Max", IsUInt8Text, u"255", true},
    {"UInt8AboveMax", IsUInt8Text, u"256", false},
    {"UInt8Negative", IsUInt8Text, u"-1", false},
    {"UInt8NoDigits", IsUInt8Text, u"x", true},
    {"ShortEmpty", IsShortText, u"", true},
    {"BinaryZero", IsBinaryDigitText, u"0", true},
    {"BinaryOne", IsBinaryDigitText, u"1", true},
    {"BinaryTwo", IsBinaryDigitText, u"2", false},
    {"BinaryTwoChars", IsBinaryDigitText, u"01", false},
    {"BinaryEmpty", IsBinaryDigitText, u"", false},
    {"DigitsOnly", IsDigitsText, u"0123456789", true},
    {"DigitsEmpty", IsDigitsText, u"", true},
    {"DigitsSign", IsDigitsText, u"-1", false},
    {"DigitsSpace", IsDigitsText, u"1 2", false},
    {"DigitsArabicIndic", IsDigitsText, u"\u0661", false},
    {"MacDashed", IsMacText, u"00-1A-2b-3C-4d-5E", true},
    {"MacOtherCharsUnchecked", IsMacText, u"zz-zz-zz-zz-zz-zz", true},
    {"MacColons", IsMacText, u"00:1A:2B:3C:4D:5E", false},
    {"MacShort", IsMacText, u"00-1A-2B-3C-4D-5", false},
    {"MacLong", IsMacText, u"00-1A-2B-3C-4D-5E-", false},
    {"IntervalBelow", IsValidIntervalSeconds, u"4", false},
    {"IntervalMin", IsValidIntervalSeconds, u"5", true},
    {"IntervalMax", IsValidIntervalSeconds, u"86400", true},
    {"IntervalAbove", IsValidIntervalSeconds, u"86401", false},
    {"IntervalTrailingLetter", IsValidIntervalSeconds, u"60s", true},
    {"IntervalEmpty", IsValidIntervalSeconds, u"", false},
    {"PercentZero", IsValidPercent, u"0", false},
    {"PercentMin", IsValidPercent, u"1", true},
    {"PercentMax", IsValidPercent, u"100", true},
    {"PercentAbove", IsValidPercent, u"101", false},
    {"PercentEmpty", IsValidPercent, u"", false},
};

class PredicateTable : public ::testing::TestWithParam<PredicateCase> {};

TEST_P(PredicateTable, Answers)
{
    const PredicateCase& c = GetParam();
    EXPECT_EQ(c.predicate(QString::fromUtf16(c.text)), c.expected);
}

// The generator turns the row name into the test name, as in
// NumericText/PredicateTable.Answers/PortMax, so a single row can be run with a filter.
INSTANTIATE_TEST_SUITE_P(NumericText, PredicateTable, ::testing::ValuesIn(kPredicates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NumericText, ShortTextIsBelow256Units)
{
    EXPECT_TRUE(IsShortText(QString(255, u'a')));
    EXPECT_FALSE(IsShortText(QString(256, u'a')));
}

TEST(NumericText, NormalizeIntTextKeepsTheLeadingInteger)
{
    // The first entry spells out std::pair to fix the element type of the list; the bare braces
    // after it convert to that type.
    for (auto [in, out] : {std::pair{u"007", u"7"}, {u"12ab", u"12"}, {u"abc", u"0"}, {u" -05", u"-5"},
                           {u"99999999999", u"2147483647"}}) {
        QString text = QString::fromUtf16(in);
        // The text is rewritten in place. " -05" loses its space and its zero, and 99999999999
        // becomes the largest 32-bit value.
        NormalizeIntText(text);
        EXPECT_EQ(text, QString::fromUtf16(out));
    }
}

TEST(NumericText, DecimalValueIgnoresTheLocale)
{
    EXPECT_DOUBLE_EQ(DecimalTextValue(u"0.5"), 0.5);
    EXPECT_DOUBLE_EQ(DecimalTextValue(u".5"), 0.5);
    EXPECT_DOUBLE_EQ(DecimalTextValue(u"-2.25"), -2.25);
    EXPECT_DOUBLE_EQ(DecimalTextValue(u"5."), 5.0);
    // IsDecimalText accepts a lone minus, a lone point and empty text, so the conversion needs an
    // answer for them, which is 0.
    EXPECT_DOUBLE_EQ(DecimalTextValue(u"-"), 0.0);
    EXPECT_DOUBLE_EQ(DecimalTextValue(u"."), 0.0);
    EXPECT_DOUBLE_EQ(DecimalTextValue(u""), 0.0);
}

} // namespace
