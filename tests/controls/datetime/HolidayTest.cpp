// The holidays of the date parser: Easter, fixed and weekday holidays, and the four ways a
// holiday is placed (name alone, NEXT or LAST, with a year, n-th weekday of a month).

#include "DateTestSupport.h"
#include "HolidayCalendar.h"
#include "OleDateTimeEx.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Meeus's form of the Gregorian computus, written independently of the one under test.
void MeeusEaster(int year, int& month, int& day)
{
    // The steps rely on integer division. For 2025, a is 11, h is 23, l is 6 and m is 0, so the
    // sum is 143; 143 / 31 gives month 4 and 143 % 31 + 1 gives day 20.
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    month = (h + l - 7 * m + 114) / 31;
    day = (h + l - 7 * m + 114) % 31 + 1;
}

// Cuts the description to its ten date characters and turns a refusal into text, so one string
// comparison covers both outcomes.
std::string HolidayIn(const char* name, int year)
{
    COleDateTime v;
    if (!holidays::GetHoliday(v, QString::fromUtf8(name), year))
        return "(refused)";
    return Describe(v).substr(0, 10);
}

// Keeps the time of day, unlike HolidayIn, so the placing tests also check that a holiday starts
// at midnight. The caller must have set the clock first.
std::string Parsed(const char* text)
{
    COleDateTimeEx v;
    if (!v.ParseDateTime(QString::fromUtf8(text)))
        return "(refused)";
    return Describe(v);
}

} // namespace

TEST(Easter, KnownSundays)
{
    const struct {
        int year, month, day;
    } known[] = {{2024, 3, 31}, {2025, 4, 20}, {2026, 4, 5}, {1981, 4, 19}, {2049, 4, 18}, {1954, 4, 18},
                 {2019, 4, 21}, {2000, 4, 23}, {1818, 3, 22}, {2285, 3, 22}, {2038, 4, 25}};
    for (const auto& k : known) {
        int month = 0, day = 0;
        holidays::GetEasterSunday(k.year, month, day);
        EXPECT_EQ(month, k.month) << k.year;
        EXPECT_EQ(day, k.day) << k.year;
    }
}

TEST(Easter, AgreesWithAnotherComputusOverTheWholeGregorianRange)
{
    // 1583 is the first full year of the Gregorian calendar.
    for (int year = 1583; year <= 9999; ++year) {
        int month = 0, day = 0, wantMonth = 0, wantDay = 0;
        holidays::GetEasterSunday(year, month, day);
        MeeusEaster(year, wantMonth, wantDay);
        // Month and day are packed into one number, 420 for 20 April, so a single check compares
        // both and stops at the first year that differs.
        ASSERT_EQ(month * 100 + day, wantMonth * 100 + wantDay) << year;
        // Being a Sunday is a third check that depends on neither formula.
        ASSERT_EQ(COleDateTime(year, month, day, 0, 0, 0).GetDayOfWeek(), 1) << year;
    }
}

// Names match whatever their case, with or without the apostrophe or a closing "day", and in some
// singular or misspelt forms.
TEST(Holidays, EveryHolidayInAYear)
{
    EXPECT_EQ(HolidayIn("Christmas", 2025), "2025-12-25");
    EXPECT_EQ(HolidayIn("x mass eve", 2025), "2025-12-24");
    EXPECT_EQ(HolidayIn("new years day", 2025), "2025-01-01");
    EXPECT_EQ(HolidayIn("NEW YEARS EVE DAY", 2025), "2025-12-31");
    EXPECT_EQ(HolidayIn("halloween", 2025), "2025-10-31");
    EXPECT_EQ(HolidayIn("forth of july", 2025), "2025-07-04");
    EXPECT_EQ(HolidayIn("easter sunday", 2025), "2025-04-20");
    // Good Friday is two days before Easter and Ash Wednesday 46 days before, so 20 April gives 18
    // April and 5 March.
    EXPECT_EQ(HolidayIn("good friday", 2025), "2025-04-18");
    EXPECT_EQ(HolidayIn("ash wednesday", 2025), "2025-03-05");
    EXPECT_EQ(HolidayIn("veteran day", 2025), "2025-11-11");
    EXPECT_EQ(HolidayIn("memorial day", 2025), "2025-05-26");
    EXPECT_EQ(HolidayIn("memorial day", 2026), "2026-05-25");
    // May 2027 has five Mondays, which tells the last Monday from the fourth.
    EXPECT_EQ(HolidayIn("memorial day", 2027), "2027-05-31");
    EXPECT_EQ(HolidayIn("labor day", 2025), "2025-09-01");
    EXPECT_EQ(HolidayIn("columbus day", 2025), "2025-10-13");
    EXPECT_EQ(HolidayIn("thanksgiving day", 2025), "2025-11-27");
    EXPECT_EQ(HolidayIn("Washington's Birthday", 2025), "2025-02-17");
    EXPECT_EQ(HolidayIn("president day", 2025), "2025-02-17");
    EXPECT_EQ(HolidayIn("boxing day", 2025), "(refused)");
    // The holiday is known but the year lies outside 100 to 9999, the range of the date value.
    EXPECT_EQ(HolidayIn("christmas", 99), "(refused)");
    EXPECT_EQ(HolidayIn("christmas", 10000), "(refused)");
}

TEST(Holidays, NthWeekdayStaysInTheMonth)
{
    COleDateTime v = Date(2000, 1, 1);
    // The arguments are the count, the weekday with Sunday as 1, the month and the year. A valid
    // start value shows that the call itself makes it invalid, and the next call shows that it can
    // become valid again.
    holidays::SetToNthWeekdayOfMonth(v, 5, 6, 2, 2026); // February 2026 has four Fridays
    EXPECT_FALSE(v.IsStatusValid());
    holidays::SetToNthWeekdayOfMonth(v, 5, 6, 1, 2026);
    EXPECT_EQ(Describe(v), "2026-01-30 00:00:00");
}

// The first numbers are the moment of typing, not the holiday. The hour is there for cases at
// midnight or late in the evening.
struct AloneCase {
    const char* name;
    int year, month, day, hour;
    const char* text;
    const char* expect;
};

class HolidayPlacing : public ::testing::TestWithParam<AloneCase> {};

TEST_P(HolidayPlacing, FromTheDayItIsTyped)
{
    const AloneCase& c = GetParam();
    // The parser is never handed this clock; it takes effect by existing, so it must be set before
    // Parsed runs and live until it returns.
    CFakeClock clock;
    SetLocalNow(clock, c.year, c.month, c.day, c.hour);
    EXPECT_EQ(Parsed(c.text), c.expect) << c.text;
}

// Christmas and Halloween alone stay in the current year even when past, while New Year's is
// always the coming 1 January. July 4th moves on already on the day itself. Good Friday turns on
// Easter: on 19 April 2025 it is still the day before, and only after Easter does it become 2026.
// LAST and PAST need a day already over, so Halloween typed on the day gives 2024. A fifth Friday
// that the month lacks is refused and not sought in a later year, but one that has passed moves to
// the next year.
INSTANTIATE_TEST_SUITE_P(
    Cases, HolidayPlacing,
    ::testing::Values(
        AloneCase{"ChristmasPassed", 2025, 12, 26, 12, "CHRISTMAS", "2025-12-25 00:00:00"},
        AloneCase{"NextChristmasPassed", 2025, 12, 26, 12, "NEXT CHRISTMAS", "2026-12-25 00:00:00"},
        AloneCase{"NewYearsAlwaysNext", 2025, 1, 1, 0, "NEW YEARS", "2026-01-01 00:00:00"},
        AloneCase{"NewYearsLate", 2025, 12, 31, 23, "NY", "2026-01-01 00:00:00"},
        AloneCase{"JulyFourthOnTheDay", 2025, 7, 4, 10, "JULY 4TH", "2026-07-04 00:00:00"},
        AloneCase{"JulyFourthTheDayBefore", 2025, 7, 3, 10, "J4", "2025-07-04 00:00:00"},
        AloneCase{"VeteransPassed", 2025, 11, 12, 10, "VD", "2026-11-11 00:00:00"},
        AloneCase{"EasterComing", 2025, 4, 19, 10, "E", "2025-04-20 00:00:00"},
        AloneCase{"GoodFridayAfterEaster", 2025, 4, 21, 10, "GOOD FRIDAY", "2026-04-03 00:00:00"},
        AloneCase{"GoodFridayBeforeEaster", 2025, 4, 19, 10, "GF", "2025-04-18 00:00:00"},
        AloneCase{"AshWednesdayAfterEaster", 2025, 5, 1, 10, "AW", "2026-02-18 00:00:00"},
        AloneCase{"ThanksgivingComing", 2025, 11, 1, 10, "TH", "2025-11-27 00:00:00"},
        AloneCase{"MemorialPassed", 2025, 6, 1, 10, "MD", "2026-05-25 00:00:00"},
        AloneCase{"LaborComing", 2025, 6, 1, 10, "LD", "2025-09-01 00:00:00"},
        AloneCase{"ColumbusPassed", 2025, 10, 14, 10, "CD", "2026-10-12 00:00:00"},
        AloneCase{"PresidentsComing", 2025, 1, 2, 10, "PD", "2025-02-17 00:00:00"},
        AloneCase{"HalloweenPassedStays", 2025, 11, 30, 10, "H", "2025-10-31 00:00:00"},
        AloneCase{"LastThanksgivingAfter", 2025, 12, 1, 10, "LAST THANKSGIVING", "2025-11-27 00:00:00"},
        AloneCase{"LastThanksgivingBefore", 2025, 11, 1, 10, "LAST THANKSGIVING", "2024-11-28 00:00:00"},
        AloneCase{"ThisNextEaster", 2025, 4, 20, 10, "THIS NEXT EASTER", "2026-04-05 00:00:00"},
        AloneCase{"PastHalloweenOnTheDay", 2025, 10, 31, 0, "PAST HALLOWEEN", "2024-10-31 00:00:00"},
        AloneCase{"HolidayWithYear", 2025, 6, 1, 10, "THANKSGIVING 2030", "2030-11-28 00:00:00"},
        AloneCase{"ThirdSundayInMayPassed", 2025, 6, 1, 10, "3RD SUNDAY IN MAY", "2026-05-17 00:00:00"},
        AloneCase{"FifthFridayMissing", 2026, 1, 10, 10, "5TH FRIDAY IN FEBRUARY", "(refused)"},
        AloneCase{"FifthFridayNextYear", 2026, 2, 1, 10, "5TH FRIDAY IN JANUARY", "2027-01-29 00:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });
