// The free-text date parser: the entry with the standard parser first, each phrase step, the
// month steps and counted weekdays, with "now" from the fake clock.

#include "DateFormat.h"
#include "DatePhraseParser.h"
#include "DateTestSupport.h"
#include "DateWords.h"
#include "OleDateTimeEx.h"
#include "Registry.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds free text to COleDateTimeEx::ParseDateTime and compares the outcome with a date written as
// text. The standard parser gets the text first; what it does not accept goes through numbered
// phrase steps, after which the table below is grouped. Phrases such as "tomorrow" count from a
// fake clock that has to be set before parsing. Later tests call the helpers beneath the parser
// directly: the word functions, the month steps and the search for counted weekdays.
struct ParseCase {
    const char* name;
    const char* text;
    uint32_t flags;
    bool understood;
    const char* expect; // Describe() of the value, "(invalid)" for a value that is not valid
};

// Wednesday 5 March 2025, 10:30.
class DateParse : public ::testing::TestWithParam<ParseCase> {
protected:
    void SetUp() override { SetLocalNow(m_clock, 2025, 3, 5, 10, 30, 0); }
    CTestFolders m_folders;
    CFakeClock m_clock;
};

} // namespace

TEST_P(DateParse, GivesTheDate)
{
    const ParseCase& c = GetParam();
    // Starts from a valid date that no case expects, so a parse that leaves the old value in place
    // cannot pass by accident.
    COleDateTimeEx value(Date(2000, 1, 1));
    // The return value and the validity of the date are separate answers. "IN 3615898 DAYS" is
    // understood and returns true, yet its value is invalid because the date is out of range.
    EXPECT_EQ(value.ParseDateTime(QString::fromUtf8(c.text), c.flags), c.understood) << c.text;
    EXPECT_EQ(Describe(value), c.expect) << c.text;
}

// Flag 1 keeps only the time and flag 2 only the date, so a bare time is refused with 2. A time
// without a date falls on 1899-12-30, day zero of OLE dates. Steps by days and weeks keep the
// clock's 10:30, while steps by months and years give midnight. Today is never its own "next"
// weekday: WEDNESDAY is 12 March. A day that a month lacks is carried on at each step: two months
// from 31 October pass through 1 December and end on 1 January. The order matters, since an
// earlier step wins over a later one.
INSTANTIATE_TEST_SUITE_P(
    Phrases, DateParse,
    ::testing::Values(
        // The standard parser comes first.
        ParseCase{"StandardDate", "12/25/2024", 0, true, "2024-12-25 00:00:00"},
        ParseCase{"StandardDateAndTime", "12/25/2024 10:15 PM", 0, true, "2024-12-25 22:15:00"},
        ParseCase{"StandardIso", "2024-12-25", 0, true, "2024-12-25 00:00:00"},
        ParseCase{"StandardMonthName", "December 25, 2024", 0, true, "2024-12-25 00:00:00"},
        ParseCase{"StandardListForm", "January 05 2025", 0, true, "2025-01-05 00:00:00"},
        ParseCase{"StandardTimeOnlyFlag", "12/25/2024 10:15", 1, true, "1899-12-30 10:15:00"},
        ParseCase{"StandardDateOnlyFlag", "12/25/2024 10:15", 2, true, "2024-12-25 00:00:00"},
        ParseCase{"TimeAloneRefusedForDateOnly", "10:30", 2, false, "(invalid)"},
        ParseCase{"AmPmMarkerNormalised", "8 P.M.", 0, true, "1899-12-30 20:00:00"},
        ParseCase{"AmPmMarkerSpaced", "8:15 a m", 0, true, "1899-12-30 08:15:00"},
        ParseCase{"AmPmMarkerNotForDateOnly", "8 P.M.", 2, false, "(invalid)"},
        // Step 1: compact numeric dates.
        ParseCase{"SixDigits", "122524", 0, true, "2024-12-25 00:00:00"},
        ParseCase{"EightDigits", "12252024", 0, true, "2024-12-25 00:00:00"},
        ParseCase{"EightDigitsYearFirstBecomeAnHour", "20241225", 0, true, "1899-12-30 23:00:00"},
        // Step 3, with abbreviations.
        ParseCase{"T", "T", 0, true, "2025-03-05 10:30:00"},
        ParseCase{"LowerT", "t", 0, true, "2025-03-05 10:30:00"},
        ParseCase{"Today", "today", 0, true, "2025-03-05 10:30:00"},
        ParseCase{"Now", "N", 0, true, "2025-03-05 10:30:00"},
        ParseCase{"Yesterday", "Y", 0, true, "2025-03-04 10:30:00"},
        ParseCase{"DayBeforeYesterday", "DY", 0, true, "2025-03-03 10:30:00"},
        ParseCase{"Tomorrow", "TM", 0, true, "2025-03-06 10:30:00"},
        ParseCase{"DayAfterTomorrow", "day  after   tomorrow", 0, true, "2025-03-07 10:30:00"},
        ParseCase{"NextWeek", "NW", 0, true, "2025-03-12 10:30:00"},
        ParseCase{"LastWeek", "LW", 0, true, "2025-02-26 10:30:00"},
        // Step 4: holidays alone.
        ParseCase{"ChristmasEve", "XE", 0, true, "2025-12-24 00:00:00"},
        ParseCase{"Halloween", "halloween", 0, true, "2025-10-31 00:00:00"},
        // Step 5.
        ParseCase{"NextYear", "NEXT YEAR", 0, true, "2026-03-05 00:00:00"},
        ParseCase{"ThisPastYear", "THIS PAST YEAR", 0, true, "2024-03-05 00:00:00"},
        // Step 6: today is a Wednesday.
        ParseCase{"Wednesday", "WEDNESDAY", 0, true, "2025-03-12 10:30:00"},
        ParseCase{"NextWednesday", "NEXT WEDNESDAY", 0, true, "2025-03-12 10:30:00"},
        ParseCase{"LastWednesday", "LAST WEDNESDAY", 0, true, "2025-02-26 10:30:00"},
        ParseCase{"N1", "N1", 0, true, "2025-03-09 10:30:00"},
        ParseCase{"L6", "L6", 0, true, "2025-02-28 10:30:00"},
        ParseCase{"PastThursday", "past thursday", 0, true, "2025-02-27 10:30:00"},
        // Steps 7 and 8.
        ParseCase{"OneDayAgo", "A DAY AGO", 0, true, "2025-03-04 10:30:00"},
        ParseCase{"DaysFromNowAlone", "DAYS FROM NOW", 0, true, "2025-03-06 10:30:00"},
        ParseCase{"TenDaysAgo", "10 days ago", 0, true, "2025-02-23 10:30:00"},
        ParseCase{"FewDaysAgoReadsZero", "A FEW DAYS AGO", 0, true, "2025-03-05 10:30:00"},
        ParseCase{"ThreeDaysFromNow", "3 DAYS FROM NOW", 0, true, "2025-03-08 10:30:00"},
        ParseCase{"ThreeWeeksFromNow", "3 WEEKS FROM NOW", 0, true, "2025-03-26 10:30:00"},
        ParseCase{"TwoWeeksAgoJoined", "2WEEKS AGO", 0, true, "2025-02-19 10:30:00"},
        // Steps 9 to 12.
        ParseCase{"OneMonthAgo", "ONE MONTH AGO", 0, true, "2025-02-05 00:00:00"},
        ParseCase{"MonthFromNow", "MONTH FROM NOW", 0, true, "2025-04-05 00:00:00"},
        ParseCase{"ThreeMonthsAgo", "3 MONTHS AGO", 0, true, "2024-12-05 00:00:00"},
        ParseCase{"TwoMonthsFromNow", "2 MONTHS FROM NOW", 0, true, "2025-05-05 00:00:00"},
        ParseCase{"YearAgo", "YEAR AGO", 0, true, "2024-03-05 00:00:00"},
        ParseCase{"TwoYearsFromNow", "2 YEARS FROM NOW", 0, true, "2027-03-05 00:00:00"},
        // Step 13.
        ParseCase{"ThirdSundayInMay", "3RD SUNDAY IN MAY", 0, true, "2025-05-18 00:00:00"},
        ParseCase{"ForthFridayInJan", "FORTH FRIDAY IN JAN", 0, true, "2026-01-23 00:00:00"},
        ParseCase{"NoMonthName", "2ND MONDAY IN SMARCH", 0, false, "(invalid)"},
        // Step 14.
        ParseCase{"DaysAfterChristmas", "3 DAYS AFTER CHRISTMAS", 0, true, "2025-12-28 00:00:00"},
        ParseCase{"WeeksBeforeTomorrow", "2 WEEKS BEFORE TOMORROW", 0, true, "2025-02-20 10:30:00"},
        ParseCase{"MonthsFromHalloweenCarryTheDay", "2 MONTHS FROM HALLOWEEN", 0, true, "2026-01-01 00:00:00"},
        ParseCase{"YearsBeforeNewYears", "1 YEARS BEFORE NEW YEARS", 0, true, "2025-01-01 00:00:00"},
        ParseCase{"DaysFromATime", "1 DAYS FROM NOON", 0, true, "1899-12-31 12:00:00"},
        // Step 15.
        ParseCase{"PlusSpaced", "TODAY + 3", 0, true, "2025-03-08 10:30:00"},
        ParseCase{"PlusJoined", "TODAY+3", 0, true, "2025-03-08 10:30:00"},
        ParseCase{"PlusDays", "TODAY + 3 DAYS", 0, true, "2025-03-08 10:30:00"},
        ParseCase{"NumberFirst", "3 + TODAY", 0, true, "2025-03-08 10:30:00"},
        ParseCase{"PlusWord", "TODAY PLUS 3", 0, true, "2025-03-08 10:30:00"},
        ParseCase{"MinusWeeks", "TODAY - 1 WEEKS", 0, true, "2025-02-26 10:30:00"},
        ParseCase{"MinusWord", "CHRISTMAS MINUS 2", 0, true, "2025-12-23 00:00:00"},
        ParseCase{"NoAmount", "TODAY + TOMORROW", 0, false, "(invalid)"},
        // Step 16.
        ParseCase{"TwoSundaysAgo", "2 SUNDAYS AGO", 0, true, "2025-02-23 10:30:00"},
        ParseCase{"TwoFridaysFromToday", "2 FRIDAYS FROM TODAY", 0, true, "2025-03-14 10:30:00"},
        ParseCase{"TooFarAway", "30 MONDAYS FROM NOW", 0, false, "(invalid)"},
        // Step 17.
        ParseCase{"NextChristmas", "NEXT CHRISTMAS", 0, true, "2025-12-25 00:00:00"},
        ParseCase{"LastChristmas", "LAST XMAS", 0, true, "2024-12-25 00:00:00"},
        ParseCase{"ThisPastEaster", "THIS PAST EASTER", 0, true, "2024-03-31 00:00:00"},
        // Step 18.
        ParseCase{"ChristmasYear", "CHRISTMAS 2030", 0, true, "2030-12-25 00:00:00"},
        ParseCase{"GoodFridayYear", "GOOD FRIDAY 2030", 0, true, "2030-04-19 00:00:00"},
        ParseCase{"HolidayBadYear", "CHRISTMAS 10000", 0, false, "(invalid)"},
        // Step 19.
        ParseCase{"InTenDays", "IN 10 DAYS", 0, true, "2025-03-15 10:30:00"},
        ParseCase{"TenDays", "10 DAYS", 0, true, "2025-03-15 10:30:00"},
        ParseCase{"InTwoWeeks", "IN 2 WEEKS", 0, true, "2025-03-19 10:30:00"},
        ParseCase{"InThreeMonths", "IN 3 MONTHS", 0, true, "2025-06-05 00:00:00"},
        ParseCase{"InTwoYears", "IN 2 YEARS", 0, true, "2027-03-05 00:00:00"},
        ParseCase{"DayAmountOutOfRange", "IN 3615898 DAYS", 0, true, "(invalid)"},
        ParseCase{"HugeMonthCount", "IN 2000000000 MONTHS", 0, true, "(invalid)"},
        // Step 20.
        ParseCase{"Empty", "", 0, false, "(invalid)"},
        ParseCase{"Spaces", "    ", 0, false, "(invalid)"},
        ParseCase{"NextMonthHasNoMeaning", "NM", 0, false, "(invalid)"},
        ParseCase{"Gibberish", "whenever", 0, false, "(invalid)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateParseEntry, FailureLeavesTheValueAndMarksItInvalid)
{
    CTestFolders folders;
    CFakeClock clock;
    COleDateTimeEx value(Date(2010, 7, 1, 9, 0, 0));
    EXPECT_FALSE(value.ParseDateTime("not a date"));
    EXPECT_EQ(value.GetStatus(), COleDateTime::invalid);
    // Only the status changes on failure; the old date and time stay readable, so a caller must
    // check the status or the return value before using them.
    EXPECT_EQ(value.Value(), Date(2010, 7, 1, 9, 0, 0).Value());
}

TEST(DateParseEntry, NamesInPhrasesDoNotDependOnTheUsersDateOrder)
{
    CTestFolders folders;
    CFakeClock clock;
    SetLocalNow(clock, 2025, 3, 5);
    // Puts the day first in the user's short date format, which the numeric forms below have to
    // follow.
    ASSERT_TRUE(RegistrySetString(kInternationalKey, "sShortDate", "dd.MM.yyyy"));
    COleDateTimeEx value;
    ASSERT_TRUE(value.ParseDateTime("25.12.2024"));
    EXPECT_EQ(Describe(value), "2024-12-25 00:00:00");
    // Six digits are split in the user's order, here 25, 12 and 24. In the month-first order of
    // the table the same day is written 122524.
    ASSERT_TRUE(value.ParseDateTime("251224"));
    EXPECT_EQ(Describe(value), "2024-12-25 00:00:00");
    // In the day-first order 12/25/2024 names no date, and no phrase reads it either.
    EXPECT_FALSE(value.ParseDateTime("12/25/2024"));
}

TEST(DateWords, Tests)
{
    using namespace datewords;
    // Digits and hyphens pass, so this tests which characters occur and not whether they form one
    // number. An empty text or one with a space does not pass.
    EXPECT_TRUE(IsNumber("12-3"));
    EXPECT_FALSE(IsNumber(""));
    EXPECT_FALSE(IsNumber("1 2"));
    EXPECT_TRUE(IsFirstWordNumber("3 DAYS"));
    // The first word must be a number as a whole. PhraseNumber below is more lenient and reads the
    // 2 out of "2WEEKS".
    EXPECT_FALSE(IsFirstWordNumber("3DAYS"));
    EXPECT_TRUE(IsLastWordNumber("CHRISTMAS 2030"));
    EXPECT_TRUE(WordEquals("abc  ", "ABC"));
    // Case and trailing spaces are ignored, but a leading space makes the words differ.
    EXPECT_FALSE(WordEquals(" abc", "ABC"));
    EXPECT_TRUE(StartsWithWord("NEXT CHRISTMAS", "next "));
    EXPECT_TRUE(EndsWithWord("3 DAYS AGO", " days ago"));
    EXPECT_EQ(PhraseNumber("2WEEKS AGO"), 2);
    EXPECT_EQ(PhraseNumber("-4 DAYS"), -4);
    // No number reads as 0 and not as an error, which is why "A FEW DAYS AGO" means today in the
    // table above.
    EXPECT_EQ(PhraseNumber("A FEW"), 0);
    // Too large a number stops at INT_MAX instead of wrapping round to some small or negative
    // amount.
    EXPECT_EQ(PhraseNumber("99999999999 DAYS"), INT_MAX);
    EXPECT_EQ(GetMonthFromName("sep  "), 9);
    EXPECT_EQ(GetMonthFromName("MAY"), 5);
    // Months count from 1, which leaves 0 free to mean that the name is unknown.
    EXPECT_EQ(GetMonthFromName("SMARCH"), 0);
    // The marker is followed by a space even at the end of the text, so callers must put up with a
    // trailing blank.
    EXPECT_EQ(NormalizeAmPm("8 p.m."), "8 PM ");
    // Once a marker is found the whole text comes back in capitals and a space is put before the
    // marker. Without one the text is returned as it was, as "Noon" shows.
    EXPECT_EQ(NormalizeAmPm("9:30A.M. tomorrow"), "9:30 AM TOMORROW");
    // The spaced form "a m" is accepted as a marker, so the start of "A MONTH" must not be
    // mistaken for it.
    EXPECT_EQ(NormalizeAmPm("A MONTH AGO"), "A MONTH AGO"); // only at the very start
    EXPECT_EQ(NormalizeAmPm("Noon"), "Noon");
    EXPECT_EQ(CollapseSpaces("a   b  c"), "a b c");
    EXPECT_EQ(ExpandAbbreviations("T+3"), "TODAY+3");
    // The digit after N or L is the weekday, from 1 for Sunday to 7 for Saturday. Commas and
    // spaces both end an abbreviation.
    EXPECT_EQ(ExpandAbbreviations("N1,L7 TH"), "NEXT SUNDAY,LAST SATURDAY THANKSGIVING");
    // An abbreviation is replaced only when it stands as a word of its own; the T in TX is left
    // alone.
    EXPECT_EQ(ExpandAbbreviations("TX"), "TX");
}

TEST(MonthSteps, BackwardKeepsTheDayAndSkipsShortMonths)
{
    // There is no 31 February, so that month is passed over without being counted and one month
    // back is 31 January. Two months back is then 31 December.
    EXPECT_EQ(Describe(datephrase::SubtractMonths(Date(2025, 3, 31, 8, 0, 0), 1)), "2025-01-31 00:00:00");
    EXPECT_EQ(Describe(datephrase::SubtractMonths(Date(2025, 3, 31, 8, 0, 0), 2)), "2024-12-31 00:00:00");
    EXPECT_EQ(Describe(datephrase::SubtractMonths(Date(2025, 1, 15), 1)), "2024-12-15 00:00:00");
    // Even a step of zero months drops the time of day.
    EXPECT_EQ(Describe(datephrase::SubtractMonths(Date(2025, 1, 15, 9, 0, 0), 0)), "2025-01-15 00:00:00");
    // Two months before February of the year 100 lies in the year 99, below the first year an OLE
    // date can hold.
    EXPECT_FALSE(datephrase::SubtractMonths(Date(100, 2, 1), 2).IsStatusValid());
}

TEST(MonthSteps, ForwardCarriesTheDayPastAShortMonth)
{
    // 31 February is three days past the end of a month of 28 days and becomes 3 March; in the
    // leap year below it is two days past and becomes 2 March. Forward steps thus differ from
    // backward ones, which skip the month.
    EXPECT_EQ(Describe(datephrase::AddMonths(Date(2025, 1, 31), 1)), "2025-03-03 00:00:00");
    EXPECT_EQ(Describe(datephrase::AddMonths(Date(2024, 1, 31), 1)), "2024-03-02 00:00:00");
    EXPECT_EQ(Describe(datephrase::AddMonths(Date(2025, 3, 31), 1)), "2025-05-01 00:00:00");
    EXPECT_EQ(Describe(datephrase::AddMonths(Date(2025, 12, 10), 1)), "2026-01-10 00:00:00");
    EXPECT_EQ(Describe(datephrase::AddMonths(Date(2025, 1, 28), 1)), "2025-02-28 00:00:00");
    // The year 10000 is beyond the last OLE date, so the result is marked invalid.
    EXPECT_FALSE(datephrase::AddMonths(Date(9999, 12, 1), 1).IsStatusValid());
}

TEST(MonthSteps, EveryStartDayGivesADateEitherWay)
{
    // Two full years, one of them a leap year, bring in each day of the month, including 29
    // February.
    for (COleDateTime day = Date(2023, 1, 1); day < Date(2025, 1, 1); day = day.AddDays(1)) {
        // The counts lie around one year and beyond two, so the change of year is crossed once or
        // more.
        for (int n : {1, 2, 5, 11, 12, 13, 25}) {
            const COleDateTime forward = datephrase::AddMonths(day, n);
            const COleDateTime backward = datephrase::SubtractMonths(day, n);
            ASSERT_TRUE(forward.IsStatusValid()) << Describe(day) << " + " << n;
            ASSERT_TRUE(backward.IsStatusValid()) << Describe(day) << " - " << n;
            // No month is shorter than 28 days, so n steps must cover more than 27 * n days. The
            // bound catches a step that is lost or goes the wrong way without repeating the
            // carrying rules here.
            ASSERT_GT(forward.DaysSince(day), 27.0 * n);
            ASSERT_GT(day.DaysSince(backward), 27.0 * n);
        }
    }
}

TEST(CountedWeekdays, StayWithinTwoHundredDays)
{
    CFakeClock clock;
    SetLocalNow(clock, 2025, 3, 5, 10, 30, 0); // a Wednesday
    COleDateTime result;
    // The first argument is the count and the second the weekday, with 4 for Wednesday. The search
    // starts on the day after today, so the first Wednesday found is a week away.
    ASSERT_TRUE(datephrase::GetNextWeekday(1, 4, result));
    EXPECT_EQ(Describe(result), "2025-03-12 10:30:00");
    ASSERT_TRUE(datephrase::GetPreviousWeekday(1, 4, result));
    EXPECT_EQ(Describe(result), "2025-02-26 10:30:00");
    // With a count of zero the search ends after its first step: the result is tomorrow, a
    // Thursday, although weekday 2 is Monday. Going backwards gives yesterday in the same way.
    ASSERT_TRUE(datephrase::GetNextWeekday(0, 2, result));
    EXPECT_EQ(Describe(result), "2025-03-06 10:30:00");
    ASSERT_TRUE(datephrase::GetPreviousWeekday(0, 2, result));
    EXPECT_EQ(Describe(result), "2025-03-04 10:30:00");
    // 28 Wednesdays lie 196 days on, 29 lie 203 days on.
    ASSERT_TRUE(datephrase::GetNextWeekday(28, 4, result));
    EXPECT_FALSE(datephrase::GetNextWeekday(29, 4, result));
    // The limit holds in both directions, and going past it is reported by the return value.
    EXPECT_FALSE(datephrase::GetPreviousWeekday(29, 4, result));
}
