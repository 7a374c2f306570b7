// The row compare of the extended list, one data type per group of rows.

#include "ListCtrlEx.h"

#include <gtest/gtest.h>

namespace {

// Feeds pairs of texts to CListCtrlEx::CompareCellTexts and checks which one sorts first under a
// given data type. A row of kCases becomes a test of its own, named after its first member, so a
// new case needs just another row. The size of the compare's result is left open: SignOf reduces
// it to a sign before it meets the expected value.
struct CompareCase {
    const char* name;
    int dataType;
    const char* first;
    const char* second;
    // Compared as it stands, without SignOf, so it must be exactly -1, 0 or 1.
    int expected; // sign
};

int SignOf(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

class CompareCellTextsTest : public ::testing::TestWithParam<CompareCase>
{
};

TEST_P(CompareCellTextsTest, OrdersTheTwoTexts)
{
    const CompareCase& c = GetParam();
    // A fixed locale makes the dates independent of the machine: "1/2/24" is read month first, as
    // January 2, and so equals "2024-01-02" in the table.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(SignOf(CListCtrlEx::CompareCellTexts(QString::fromUtf8(c.first), QString::fromUtf8(c.second),
                                                   c.dataType, english)),
              c.expected);
}

constexpr int kNone = CListCtrlEx::SORT_NONE;
constexpr int kInt = CListCtrlEx::SORT_INTEGER;
constexpr int kReal = CListCtrlEx::SORT_REAL;
constexpr int kText = CListCtrlEx::SORT_TEXT;
constexpr int kNum = CListCtrlEx::SORT_NUMBER_TEXT;
constexpr int kTextNoCase = CListCtrlEx::SORT_TEXT_NOCASE;
constexpr int kNumNoCase = CListCtrlEx::SORT_NUMBER_TEXT_NOCASE;
constexpr int kDate = CListCtrlEx::SORT_DATETIME;

// Many pairs are chosen so that a wrong reading flips the result. "9" against "10" is -1 as
// numbers but would be 1 as text; "007" against "7" is -1 as text but would be 0 as numbers.
// "1/1/29" is later than "1/1/30" because the two years fall into different centuries.
const CompareCase kCases[] = {
    {"NoneIsAlwaysEqual", kNone, "1", "2", 0},
    {"IntegerSmallerFirst", kInt, "9", "10", -1},
    {"IntegerNegative", kInt, "-5", "3", -1},
    {"IntegerReadsLeadingNumberOnly", kInt, " 42abc", "42", 0},
    {"IntegerTextIsZero", kInt, "abc", "0", 0},
    {"IntegerBeyondLimitStopsAtLimit", kInt, "99999999999", "2147483647", 0},
    {"RealFraction", kReal, "1.5", "1.25", 1},
    {"RealExponent", kReal, "2e3", "1999.9", 1},
    {"RealNegative", kReal, "-0.5", "0.25", -1},
    {"RealTextIsZero", kReal, "x", "0", 0},
    {"TextIsCaseSensitive", kText, "a", "B", 1},
    {"TextEqual", kText, "abc", "abc", 0},
    {"UnknownTypeIsText", 99, "a", "B", 1},
    {"TextNoCase", kTextNoCase, "a", "B", -1},
    {"TextNoCaseEqual", kTextNoCase, "Plexaro", "PLEXARO", 0},
    {"NumberTextTenAfterNine", kNum, "9", "10", -1},
    {"NumberTextNegatives", kNum, "-10", "-9", -1},
    {"NumberTextLeadingZeroIsText", kNum, "007", "7", -1},
    {"NumberTextTrailingLettersIsText", kNum, "9a", "10", 1},
    {"NumberTextEqualValuesFallBackToText", kNum, "10", "10", 0},
    {"NumberTextPlusSignIsText", kNum, "+20", "3", -1},
    {"NumberTextZeroIsText", kNum, "0", "abc", -1},
    {"NumberTextBeyondLimitIsText", kNum, "10000000000", "3", -1},
    {"NumberTextWordsCaseSensitive", kNum, "a", "B", 1},
    {"NumberTextNoCaseWords", kNumNoCase, "a", "B", -1},
    {"NumberTextNoCaseNumbers", kNumNoCase, "9", "10", -1},
    {"DateEarlierFirst", kDate, "1/2/24", "1/3/24", -1},
    {"DateAcrossYears", kDate, "12/31/23", "1/1/24", -1},
    {"DateTwoDigitYearWindow", kDate, "1/1/29", "1/1/30", 1},
    {"DateTimeOneSecondApart", kDate, "1/2/24 3:00:00 PM", "1/2/24 3:00:01 PM", -1},
    {"DateTimeSameSecondIsEqual", kDate, "1/2/24 3:00:00 PM", "1/2/24 3:00:00 PM", 0},
    {"DateTimeAcrossFormats", kDate, "2024-01-02 15:00:00", "1/2/24 3:00:00 PM", 0},
    {"DateBeforeTime", kDate, "1/2/24 9:00:00 AM", "1/2/24 3:00:00 PM", -1},
    {"TimeOnly", kDate, "9:00:00 AM", "3:00:00 PM", -1},
    {"DateLongBeforeDayZero", kDate, "1850-06-01 12:00:00", "1850-06-01 06:00:00", 1},
    {"DateNotConvertedIsGreater", kDate, "soon", "1/2/24", 1},
    {"DateBeforeNotConverted", kDate, "1/2/24", "soon", -1},
    {"DateTwoNotConvertedAreEqual", kDate, "soon", "later", 0},
};

// Googletest accepts letters, digits and underscores in these names and needs them unique, which
// binds the name of a new case.
INSTANTIATE_TEST_SUITE_P(AllDataTypes, CompareCellTextsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

} // namespace
