// The date value: calendar conversion, arithmetic before the zero date, the day and month tests,
// month placements, date pictures, the user's formats and English names.

#include "DateFormat.h"
#include "DateTestSupport.h"
#include "OleDateTimeEx.h"
#include "Registry.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

// Whole days are the integer part and the time of day is the fraction, so 18:00 on day 2 is 2.75.
// The first and last dates must equal the range constants exactly.
TEST(DateValue, CountsDaysFromThirtiethOfDecember1899)
{
    EXPECT_EQ(Date(1899, 12, 30).Value(), 0.0);
    EXPECT_EQ(Date(1900, 1, 1).Value(), 2.0);
    EXPECT_EQ(Date(2000, 1, 1).Value(), 36526.0);
    EXPECT_EQ(Date(9999, 12, 31).Value(), kOleMaxDate);
    EXPECT_EQ(Date(100, 1, 1).Value(), kOleMinDate);
    EXPECT_DOUBLE_EQ(Date(1900, 1, 1, 18, 0, 0).Value(), 2.75);
    // Before the zero date the whole days count back while the time of day still runs forward.
    EXPECT_DOUBLE_EQ(Date(1899, 12, 29, 6, 0, 0).Value(), -1.25);
    // Read back, -1.25 is day -1, 29 December, plus a quarter of a day, 06:00. Taking it as a
    // plain number line would give 18:00 on the 28th.
    const COleDateTime before(-1.25);
    EXPECT_EQ(before.GetDay(), 29);
    EXPECT_EQ(before.GetHour(), 6);
}

// Stored values jump at the zero date, so adding to them directly would go wrong. Arithmetic has
// to pass through a continuous day count and convert back.
TEST(DateValue, ArithmeticCrossesTheZeroDateContinuously)
{
    const COleDateTime evening = Date(1899, 12, 30, 18, 0, 0);
    EXPECT_EQ(Describe(evening.AddDays(-1)), "1899-12-29 18:00:00");
    // The evening is stored as 0.75. One day less is -0.25 on a continuous count, which is stored
    // as day -1 with the fraction 0.75, giving -1.75.
    EXPECT_DOUBLE_EQ(evening.AddDays(-1).Value(), -1.75);
    EXPECT_EQ(Describe(Date(1899, 12, 29, 6, 0, 0).AddHours(24)), "1899-12-30 06:00:00");
    EXPECT_EQ(Describe(Date(1899, 12, 28, 23, 0, 0).AddHours(2)), "1899-12-29 01:00:00");
    // The stored values are -1.25 and -2.75, and their plain difference of 1.5 would be a day too
    // long; the real gap is twelve hours.
    EXPECT_NEAR(Date(1899, 12, 29, 6, 0, 0).DaysSince(Date(1899, 12, 28, 18, 0, 0)), 0.5, 1e-9);
    EXPECT_TRUE(Date(1899, 12, 29, 23, 0, 0) < Date(1899, 12, 30, 1, 0, 0));
    // Stepping past either end of the range gives a value that is not valid, instead of wrapping
    // or stopping at the limit.
    EXPECT_FALSE(Date(9999, 12, 31).AddDays(1).IsStatusValid());
    EXPECT_FALSE(Date(100, 1, 1).AddDays(-1).IsStatusValid());
}

// Fields are refused, not carried over: 29 February 2023 does not become 1 March, and hour 24 does
// not become the next midnight. Year 100 is the first one accepted.
TEST(DateValue, RefusesFieldsThatFormNoDate)
{
    EXPECT_FALSE(Date(2023, 2, 29).IsStatusValid());
    EXPECT_TRUE(Date(2024, 2, 29).IsStatusValid());
    EXPECT_FALSE(Date(99, 12, 31).IsStatusValid());
    EXPECT_FALSE(Date(10000, 1, 1).IsStatusValid());
    EXPECT_FALSE(Date(2024, 13, 1).IsStatusValid());
    EXPECT_FALSE(Date(2024, 1, 1, 24, 0, 0).IsStatusValid());
}

// A default value is valid and holds 30 December 1899, so it answers the calendar tests like any
// other date.
TEST(DateValueEx, DefaultIsTheZeroDateOnASaturday)
{
    const COleDateTimeEx zero;
    EXPECT_TRUE(zero.IsValid());
    EXPECT_TRUE(zero.IsSaturday());
    EXPECT_TRUE(zero.IsWeekend());
    EXPECT_TRUE(zero.IsDecember());
    EXPECT_FALSE(zero.IsWeekday());
    EXPECT_FALSE(zero.IsLeapYear());
}

TEST(DateValueEx, EveryTestIsFalseForAnInvalidValue)
{
    // The number underneath is a Thursday in February of a leap year, so several tests would be
    // true if they looked at the value without its status.
    COleDateTimeEx bad(COleDateTime(Date(2024, 2, 29).Value(), COleDateTime::invalid));
    using Test = bool (COleDateTimeEx::*)() const;
    // IsLeapYear also has a form that takes a year; the pointer type of the array selects the
    // member without arguments.
    const Test tests[] = {
        &COleDateTimeEx::IsWeekend,  &COleDateTimeEx::IsWeekday,   &COleDateTimeEx::IsSunday,
        &COleDateTimeEx::IsMonday,   &COleDateTimeEx::IsTuesday,   &COleDateTimeEx::IsWednesday,
        &COleDateTimeEx::IsThursday, &COleDateTimeEx::IsFriday,    &COleDateTimeEx::IsSaturday,
        &COleDateTimeEx::IsJanuary,  &COleDateTimeEx::IsFebruary,  &COleDateTimeEx::IsMarch,
        &COleDateTimeEx::IsApril,    &COleDateTimeEx::IsMay,       &COleDateTimeEx::IsJune,
        &COleDateTimeEx::IsJuly,     &COleDateTimeEx::IsAugust,    &COleDateTimeEx::IsSeptember,
        &COleDateTimeEx::IsOctober,  &COleDateTimeEx::IsNovember,  &COleDateTimeEx::IsDecember,
        &COleDateTimeEx::IsLeapYear, &COleDateTimeEx::IsValid,
    };
    for (const Test t : tests)
        EXPECT_FALSE((bad.*t)());
}

TEST(DateValueEx, DayAndMonthTestsFollowTheCalendar)
{
    // 1 January 2024 was a Monday; walk a leap year and check each test against the fields.
    COleDateTimeEx day(Date(2024, 1, 1));
    using Test = bool (COleDateTimeEx::*)() const;
    // Both tables follow the field numbering, Sunday as 1 and January as 1, so entry n - 1 belongs
    // to number n.
    const Test days[] = {&COleDateTimeEx::IsSunday,   &COleDateTimeEx::IsMonday, &COleDateTimeEx::IsTuesday,
                         &COleDateTimeEx::IsWednesday, &COleDateTimeEx::IsThursday, &COleDateTimeEx::IsFriday,
                         &COleDateTimeEx::IsSaturday};
    const Test months[] = {&COleDateTimeEx::IsJanuary, &COleDateTimeEx::IsFebruary, &COleDateTimeEx::IsMarch,
                           &COleDateTimeEx::IsApril,   &COleDateTimeEx::IsMay,      &COleDateTimeEx::IsJune,
                           &COleDateTimeEx::IsJuly,    &COleDateTimeEx::IsAugust,   &COleDateTimeEx::IsSeptember,
                           &COleDateTimeEx::IsOctober, &COleDateTimeEx::IsNovember, &COleDateTimeEx::IsDecember};
    EXPECT_TRUE(day.IsMonday());
    // AddDays returns the base type, hence the wrapping. All 366 checked days lie in 2024, which
    // is why the leap year test must hold on each pass.
    for (int i = 0; i < 366; ++i, day = COleDateTimeEx(day.AddDays(1))) {
        // Day 0 gives 1 % 7 + 1 = 2, Monday, and day 6 gives 7 % 7 + 1 = 1, Sunday. The expected
        // weekday thus comes from counting, not from the value under test.
        const int dow = (i + 1) % 7 + 1; // Monday first
        for (int d = 1; d <= 7; ++d)
            ASSERT_EQ((day.*days[d - 1])(), d == dow) << Describe(day);
        for (int m = 1; m <= 12; ++m)
            ASSERT_EQ((day.*months[m - 1])(), m == day.GetMonth());
        // Exactly one of the two must be true for a valid day, with Sunday and Saturday forming
        // the weekend.
        ASSERT_EQ(day.IsWeekend(), dow == 1 || dow == 7);
        ASSERT_EQ(day.IsWeekday(), !day.IsWeekend());
        ASSERT_TRUE(day.IsLeapYear());
    }
}

// Century years are leap years only when 400 divides them, so 1900 and 2100 are not while 2000 is.
// The month comes before the year in GetDaysInMonth, and a month outside 1 to 12 has 0 days.
TEST(DateValueEx, LeapYearsAndDaysPerMonth)
{
    EXPECT_FALSE(COleDateTimeEx::IsLeapYear(1900));
    EXPECT_TRUE(COleDateTimeEx::IsLeapYear(2000));
    EXPECT_TRUE(COleDateTimeEx::IsLeapYear(2024));
    EXPECT_FALSE(COleDateTimeEx::IsLeapYear(2023));
    EXPECT_EQ(COleDateTimeEx::GetDaysInMonth(2, 2100), 28);
    EXPECT_EQ(COleDateTimeEx::GetDaysInMonth(2, 2000), 29);
    EXPECT_EQ(COleDateTimeEx::GetDaysInMonth(13, 2024), 0);
    EXPECT_EQ(COleDateTimeEx::GetDaysInMonth(0, 2024), 0);
    const int expected[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(COleDateTimeEx::GetDaysInMonth(m, 2023), expected[m - 1]);
}

TEST(DateValueEx, ParseSettingsKeepTheirRanges)
{
    COleDateTimeEx v;
    v.SetHourMode(2);
    // Values out of range are ignored, neither clamped nor reset, so the last accepted setting
    // stays: 2 for the hour mode and 11 for the threshold.
    v.SetHourMode(4);
    v.SetHourMode(-1);
    EXPECT_EQ(v.GetHourMode(), 2);
    v.SetPmThreshold(11);
    v.SetPmThreshold(12);
    v.SetPmThreshold(0);
    EXPECT_EQ(v.GetPmThreshold(), 11);
    // Assignment from the same class carries the settings, copying does not.
    COleDateTimeEx assigned;
    assigned = v;
    EXPECT_EQ(assigned.GetHourMode(), 2);
    const COleDateTimeEx copied(v);
    // The copy starts again from the defaults, hour mode 0 and threshold 7.
    EXPECT_EQ(copied.GetHourMode(), 0);
    EXPECT_EQ(copied.GetPmThreshold(), 7);
}

// The field which counts from 0 for the first to 3 for the fourth, and 4 means the last. Day type
// 0 is any day, 1 a weekday, 2 a weekend day; a named day is its weekday number plus two, so
// Monday is 4 and Saturday 9.
struct PlacementCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int month, year, which, dayType;
    int expectDay;
};

class MonthPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(MonthPlacement, PlacesTheValue)
{
    const PlacementCase& c = GetParam();
    COleDateTimeEx v;
    EXPECT_TRUE(v.SetToDayOfMonth(c.month, c.year, c.which, c.dayType));
    // The expected date has no time, so a placement must end at midnight.
    EXPECT_EQ(Describe(v), Describe(Date(c.year, c.month, c.expectDay)));
}

// Cases where the month's edge matters: March 2024 opens on a Friday, so its second weekday is
// Monday the 4th, and August 2025 ends on a Sunday, so its last weekday is Friday the 29th.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonthPlacement,
    ::testing::Values(PlacementCase{"LastMondayOfMay2024", 5, 2024, 4, 4, 27},
                      PlacementCase{"FourthThursdayOfNovember2024", 11, 2024, 3, 7, 28},
                      PlacementCase{"FirstWeekendDayOfMarch2024", 3, 2024, 0, 2, 2},
                      PlacementCase{"SecondWeekdayOfMarch2024", 3, 2024, 1, 1, 4},
                      PlacementCase{"LastDayOfFebruary2024", 2, 2024, 4, 0, 29},
                      PlacementCase{"LastWeekdayOfAugust2025", 8, 2025, 4, 1, 29},
                      PlacementCase{"LastSaturdayOfJanuary2026", 1, 2026, 4, 9, 31}),
    [](const auto& info) { return std::string(info.param.name); });

// Every day type, every which, every month of two years, against a plain count over the month.
TEST(DateValueEx, PlacementsMatchACountOverTheMonth)
{
    for (int year : {2024, 2025}) {
        for (int month = 1; month <= 12; ++month) {
            for (int type = 0; type <= 9; ++type) {
                std::vector<int> matches;
                // IsDayType decides what counts as a match, so this loop checks that placing and
                // testing agree; the table above checks placement against fixed dates.
                for (int d = 1; d <= COleDateTime::DaysInMonth(month, year); ++d)
                    if (COleDateTimeEx(Date(year, month, d)).IsDayType(type))
                        matches.push_back(d);
                // Even a 28-day month has each weekday four times. The check also guards the index
                // below, which goes up to 3.
                ASSERT_GE(matches.size(), 4u);
                for (int which = 0; which <= 4; ++which) {
                    COleDateTimeEx v;
                    ASSERT_TRUE(v.SetToDayOfMonth(month, year, which, type));
                    // The last match is not always the fourth: a month may hold five Mondays, and
                    // then only back() is right.
                    const int want = which == 4 ? matches.back() : matches[which];
                    ASSERT_EQ(Describe(v), Describe(Date(year, month, want)))
                        << month << "/" << year << " type " << type << " which " << which;
                }
            }
        }
    }
}

TEST(DateValueEx, PlacementRefusesUnknownDayTypesAndLeavesTheValue)
{
    // The time of day is there so that a refused call that only reset the time would be noticed
    // too.
    const COleDateTime before = Date(2020, 6, 15, 10, 30, 0);
    // The values just outside 0 to 9, and one far beyond.
    for (int type : {-1, 10, 1000}) {
        COleDateTimeEx v(before);
        EXPECT_FALSE(v.SetToNthDayOfMonth(5, 2024, 1, type));
        EXPECT_FALSE(v.SetToLastDayOfMonth(5, 2024, type));
        EXPECT_FALSE(v.SetToDayOfMonth(5, 2024, 0, type));
        EXPECT_FALSE(v.SetToDayOfMonth(5, 2024, 4, type));
        EXPECT_FALSE(v.IsDayType(type));
        EXPECT_EQ(v, before);
    }
    COleDateTimeEx v(before);
    // SetToNthDayOfMonth counts from 1, unlike the which of SetToDayOfMonth, so 0 is refused here.
    EXPECT_FALSE(v.SetToNthDayOfMonth(5, 2024, 0, 0));
    EXPECT_FALSE(v.SetToNthDayOfMonth(13, 2024, 1, 0));
    EXPECT_EQ(v, before);
    // A which outside 0 to 4 changes nothing and still answers true.
    EXPECT_TRUE(v.SetToDayOfMonth(5, 2024, 5, 0));
    EXPECT_EQ(v, before);
    EXPECT_TRUE(v.ApplyPair(3, 4));
    EXPECT_EQ(v, before);
}

TEST(DateValueEx, NthDayMayRunPastTheMonth)
{
    COleDateTimeEx v;
    // 1 February 2025 is a Saturday, so the Mondays are 3, 10, 17 and 24 February and then 3
    // March. The result is not held to the month asked for.
    ASSERT_TRUE(v.SetToNthDayOfMonth(2, 2025, 5, 4)); // the fifth Monday counted from 1 February 2025
    EXPECT_EQ(Describe(v), "2025-03-03 00:00:00");
}

// The picture is the user's notation with letters such as d, M and y; the codes are what Format
// understands.
struct PictureCase {
    const char* picture;
    const char* codes;
};

class DatePicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(DatePicture, BecomesFormatCodes)
{
    EXPECT_EQ(ConvertDatePicture(QString::fromUtf8(GetParam().picture)).toStdString(), GetParam().codes);
}

// The number of repeated letters picks the code, and a single letter gets the hash flag, which
// drops the leading zero. Quoted text is copied without its quotes, a doubled quote gives one
// quote, and an unclosed quote runs to the end. Letters without a code, such as gg, pass through.
// Five d's are read as four and then one, giving %A%#d.
INSTANTIATE_TEST_SUITE_P(
    Table, DatePicture,
    ::testing::Values(PictureCase{"M/d/yyyy", "%#m/%#d/%Y"}, PictureCase{"dddd, MMMM dd, yyyy", "%A, %B %d, %Y"},
                      PictureCase{"dd.MM.yyyy", "%d.%m.%Y"},
                      PictureCase{"d 'de' MMMM 'de' yyyy", "%#d de %B de %Y"},
                      PictureCase{"dd/MM/yyyy gg", "%d/%m/%Y gg"}, PictureCase{"ddd MMM yy", "%a %b %y"},
                      PictureCase{"hh:mm:ss tt", "%I:%M:%S %p"}, PictureCase{"H:m:s t", "%#H:%#M:%#S %p"},
                      PictureCase{"h HH", "%#I %H"}, PictureCase{"y", "%#y"},
                      PictureCase{"yyyy''MM", "%Y'%m"}, PictureCase{"'open", "open"},
                      PictureCase{"'dd'dd", "dd%d"}, PictureCase{"ddddd", "%A%#d"}));

TEST(UserDateFormats, ComeFromTheRegistryOrTheDefaults)
{
    CTestFolders folders;
    // Nothing has been stored yet, so these are the defaults.
    EXPECT_EQ(COleDateTimeEx::GetShortDateFormat(), "%m/%d/%Y");
    EXPECT_EQ(COleDateTimeEx::GetLongDateFormat(), "%A %B %d, %Y");
    ASSERT_TRUE(RegistrySetString(kInternationalKey, "sShortDate", "dd.MM.yyyy"));
    ASSERT_TRUE(RegistrySetString(kInternationalKey, "sLongDate", "dddd, d. MMMM yyyy"));
    EXPECT_EQ(COleDateTimeEx::GetShortDateFormat(), "%d.%m.%Y");
    EXPECT_EQ(COleDateTimeEx::GetLongDateFormat(), "%A, %#d. %B %Y");
    EXPECT_EQ(UserShortDateOrder(), "dMy");
    // A value longer than 99 characters is not taken.
    ASSERT_TRUE(RegistrySetString(kInternationalKey, "sShortDate", QString(99, u'd')));
    // The longest length still taken; it is enough here that the default was not used.
    EXPECT_NE(COleDateTimeEx::GetShortDateFormat(), "%m/%d/%Y");
    ASSERT_TRUE(RegistrySetString(kInternationalKey, "sShortDate", QString(100, u'd')));
    EXPECT_EQ(COleDateTimeEx::GetShortDateFormat(), "%m/%d/%Y");
    // The order of the fields falls back together with the format.
    EXPECT_EQ(UserShortDateOrder(), "Mdy");
}

TEST(EnglishNames, WhateverTheLocaleAndWithoutChangingIt)
{
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may not be installed; the names must not care
    // If the German locale is missing, the call above changes nothing, so the locale in force is
    // read back instead of assumed.
    const std::string during = std::setlocale(LC_ALL, nullptr);
    EXPECT_EQ(COleDateTimeEx::GetDayName(1), "Sunday");
    EXPECT_EQ(COleDateTimeEx::GetDayName(7), "Saturday");
    EXPECT_EQ(COleDateTimeEx::GetMonthName(12), "December");
    EXPECT_EQ(COleDateTimeEx::GetMonthName(1), "January");
    // Day and month numbers start at 1, and a number out of range gives an empty name.
    EXPECT_EQ(COleDateTimeEx::GetDayName(0), "");
    EXPECT_EQ(COleDateTimeEx::GetMonthName(13), "");
    EXPECT_EQ(Date(2025, 3, 5).Format("%A %a %B %b"), "Wednesday Wed March Mar");
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), during);
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above do not stop the test on failure, so this line is still reached.
    std::setlocale(LC_ALL, before.c_str());
}

TEST(DateFormatting, CodesAndTheHashFlag)
{
    const COleDateTime v = Date(2025, 3, 5, 7, 4, 9);
    EXPECT_EQ(v.Format("%d.%m.%Y %H:%M:%S"), "05.03.2025 07:04:09");
    EXPECT_EQ(v.Format("%#d/%#m/%#y %#H:%#M:%#S"), "5/3/25 7:4:9");
    // 5 March is day 31 + 28 + 5 = 64 of the year, padded to three digits. %w counts from Sunday
    // as 0, so Wednesday is 3, one less than GetDayOfWeek would give.
    EXPECT_EQ(v.Format("%I %p %j %w %%"), "07 AM 064 3 %");
    // The twelve-hour clock has no hour 0: both midnight and noon show 12, and only AM or PM tells
    // them apart.
    EXPECT_EQ(Date(2025, 3, 5, 0, 30, 0).Format("%I %p"), "12 AM");
    EXPECT_EQ(Date(2025, 3, 5, 12, 30, 0).Format("%I %p"), "12 PM");
    EXPECT_EQ(v.Format("%X"), "07:04:09");
    EXPECT_EQ(v.Format("%x"), "03/05/25");
    EXPECT_EQ(v.Format("%#x"), "Wednesday, March 5, 2025");
    EXPECT_EQ(v.Format("%B %d %Y"), "March 05 2025");
    // An unknown code is left in the text as it stands, while an invalid value formats to nothing
    // at all.
    EXPECT_EQ(v.Format("%Q"), "%Q");
    EXPECT_EQ(COleDateTime(0, COleDateTime::invalid).Format("%Y"), "");
}
