/*
 * Finds a holiday by name in a fixed table and works out its date from a rule: a fixed day, an
 * offset from Easter Sunday, or the nth or last weekday of a month. The lookups differ in how they
 * choose the year, by the caller, by the table's own policy or by "next" and "last", and then
 * leave the date to DateOf. DateOf writes its result only on success, so a failed lookup leaves
 * the caller's value alone.
 */
#include "HolidayCalendar.h"

#include <cmath>

namespace holidays {

namespace {

enum class Rule { Fixed, Easter, NthWeekday, LastWeekday };
// Which year a name alone picks.
enum class Alone { ThisYear, NextYear, NextWhenPassed, NextWhenEasterPassed };

struct Holiday {
    // Accepted spellings; unused places are null and Find skips them.
    const char* names[7];
    Rule rule;
    int month;   // Fixed, NthWeekday, LastWeekday
    int day;     // Fixed: day of the month; Easter: days from Easter Sunday; NthWeekday: n
    int weekday; // 1 Sunday to 7 Saturday
    // Read by GetHolidayAlone only; a given year, "next" or "last" overrides it.
    Alone alone;
};

constexpr int kMonday = 2, kThursday = 5;

// Find compares whole names, so "christmas" cannot hide "christmas eve" and the order of entries
// is free.
const Holiday kHolidays[] = {
    {{"christmas", "xmas", "x-mas", "x-mass", "xmass", "x mass"}, Rule::Fixed, 12, 25, 0, Alone::ThisYear},
    {{"christmas eve", "xmas eve", "x-mas eve", "x-mass eve", "xmass eve", "x mass eve"},
     Rule::Fixed, 12, 24, 0, Alone::ThisYear},
    {{"new years", "new years day"}, Rule::Fixed, 1, 1, 0, Alone::NextYear},
    {{"new years eve", "new years eve day"}, Rule::Fixed, 12, 31, 0, Alone::ThisYear},
    {{"halloween"}, Rule::Fixed, 10, 31, 0, Alone::ThisYear},
    {{"July 4th", "July fourth", "July forth", "4th of July", "fourth of July", "forth of July", "independence day"},
     Rule::Fixed, 7, 4, 0, Alone::NextWhenPassed},
    {{"easter", "easter sunday"}, Rule::Easter, 0, 0, 0, Alone::NextWhenPassed},
    {{"good friday"}, Rule::Easter, 0, -2, 0, Alone::NextWhenEasterPassed},
    {{"ash wednesday"}, Rule::Easter, 0, -46, 0, Alone::NextWhenEasterPassed},
    {{"veterans day", "veteran day"}, Rule::Fixed, 11, 11, 0, Alone::NextWhenPassed},
    {{"memorial day"}, Rule::LastWeekday, 5, 0, kMonday, Alone::NextWhenPassed},
    {{"labor day"}, Rule::NthWeekday, 9, 1, kMonday, Alone::NextWhenPassed},
    {{"columbus day"}, Rule::NthWeekday, 10, 2, kMonday, Alone::NextWhenPassed},
    {{"thanksgiving", "thanksgiving day"}, Rule::NthWeekday, 11, 4, kThursday, Alone::NextWhenPassed},
    {{"Washington's Birthday", "Washingtons Birthday", "Washington Birthday", "presidents day", "president's day",
      "president day"},
     Rule::NthWeekday, 2, 3, kMonday, Alone::NextWhenPassed},
};

const Holiday* Find(const QString& name)
{
    const QString wanted = name.trimmed();
    for (const Holiday& h : kHolidays)
        for (const char* n : h.names)
            if (n && wanted.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return &h;
    return nullptr;
}

bool DateOf(const Holiday& h, int year, COleDateTime& result)
{
    if (!COleDateTime(year, 1, 1, 0, 0, 0).IsStatusValid())
        return false;
    COleDateTime date;
    switch (h.rule) {
    case Rule::Fixed:
        date.SetDate(year, h.month, h.day);
        break;
    case Rule::Easter: {
        int month = 0, day = 0;
        GetEasterSunday(year, month, day);
        // The offset may cross into earlier months: Easter 2024 is 31 March, so 46 days back is 14
        // February.
        date = COleDateTime(year, month, day, 0, 0, 0).AddDays(h.day);
        break;
    }
    case Rule::NthWeekday:
        SetToNthWeekdayOfMonth(date, h.day, h.weekday, h.month, year);
        if (!date.IsStatusValid())
            return false;
        break;
    case Rule::LastWeekday:
        // A fifth occurrence is tried first, then the fourth, which each month has. In May 2025
        // the first Monday is the 5th, the fifth would be day 33, so the fourth, the 26th, is
        // taken.
        SetToNthWeekdayOfMonth(date, 5, h.weekday, h.month, year);
        if (!date.IsStatusValid())
            SetToNthWeekdayOfMonth(date, 4, h.weekday, h.month, year);
        if (!date.IsStatusValid())
            return false;
        break;
    }
    result = date;
    return true;
}

} // namespace

// Gauss's Easter algorithm for the Gregorian calendar. M and N carry the century corrections, d
// leads to the spring full moon and e on to the following Sunday.
void GetEasterSunday(int year, int& month, int& day)
{
    const int a = year % 19, b = year % 4, c = year % 7;
    const int k = year / 100;
    const int p = (13 + 8 * k) / 25;
    const int q = k / 4;
    const int M = (15 - p + k - q) % 30;
    const int N = (4 + k - q) % 7;
    const int d = (19 * a + M) % 30;
    const int e = (2 * b + 4 * c + 6 * d + N) % 7;
    // Counted as a day of March that may run past 31: 2025 has d = 23 and e = 6, so 51, which is
    // 20 April.
    int march = 22 + d + e;
    // The two exceptions keep Easter on or before 25 April.
    if (d == 29 && e == 6)
        march = 31 + 19;
    else if (d == 28 && e == 6 && (11 * M + 11) % 30 < 19)
        march = 31 + 18;
    if (march > 31) {
        month = 4;
        day = march - 31;
    } else {
        month = 3;
        day = march;
    }
}

void SetToNthWeekdayOfMonth(COleDateTime& value, int n, int weekday, int month, int year)
{
    const int days = COleDateTime::DaysInMonth(month, year);
    COleDateTime first(year, month, 1, 0, 0, 0);
    if (days == 0 || !first.IsStatusValid() || n < 1 || weekday < 1 || weekday > 7) {
        value.SetStatus(COleDateTime::invalid);
        return;
    }
    // The added 7 keeps the remainder from going negative. November 2024 begins on a Friday (6),
    // so its first Thursday (5) is 1 + 6 = 7, and the fourth is 7 + 21 = 28.
    const int firstMatch = 1 + (weekday - first.GetDayOfWeek() + 7) % 7;
    const int day = firstMatch + 7 * (n - 1);
    if (day > days) {
        value.SetStatus(COleDateTime::invalid);
        return;
    }
    value.SetDate(year, month, day);
}

COleDateTime GetUpcomingNthWeekday(int n, int weekday, int month)
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    COleDateTime result;
    SetToNthWeekdayOfMonth(result, n, weekday, month, now.GetYear());
    // Only a passed date moves on to next year. An occurrence this year's month lacks, such as a
    // fifth Monday, comes back invalid.
    if (result.IsStatusValid() && result < now)
        SetToNthWeekdayOfMonth(result, n, weekday, month, now.GetYear() + 1);
    return result;
}

bool IsHolidayName(const QString& name)
{
    return Find(name) != nullptr;
}

bool GetHoliday(COleDateTime& result, const QString& name, int year)
{
    const Holiday* h = Find(name);
    return h && DateOf(*h, year, result);
}

bool GetHolidayAlone(COleDateTime& result, const QString& name)
{
    const Holiday* h = Find(name);
    if (!h)
        return false;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const int year = now.GetYear();
    switch (h->alone) {
    case Alone::ThisYear:
        return DateOf(*h, year, result);
    case Alone::NextYear:
        return DateOf(*h, year + 1, result);
    case Alone::NextWhenPassed: {
        COleDateTime date;
        if (DateOf(*h, year, date) && !(date < now)) {
            result = date;
            return true;
        }
        return DateOf(*h, year + 1, result);
    }
    case Alone::NextWhenEasterPassed: {
        int month = 0, day = 0;
        GetEasterSunday(year, month, day);
        // The year turns at Easter, not at the holiday itself: on 19 April 2025 "good friday"
        // still gives 18 April 2025. The comparison is with midnight, so Easter Sunday itself
        // already counts as passed once the day has begun.
        const bool passed = COleDateTime(year, month, day, 0, 0, 0) < now;
        return DateOf(*h, passed ? year + 1 : year, result);
    }
    }
    return false;
}

bool GetHolidayNextOrLast(COleDateTime& result, const QString& name, bool next)
{
    const Holiday* h = Find(name);
    if (!h)
        return false;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    COleDateTime date;
    if (DateOf(*h, now.GetYear(), date)) {
        const double ahead = date.DaysSince(now);
        // In June 2025 "next christmas" is 25 December 2025, as that lies ahead, while "last
        // christmas" falls through to 2024. A date within the margin of now counts as neither and
        // also moves a year.
        if (next ? ahead > kHalfSecondDays : ahead < -kHalfSecondDays) {
            result = date;
            return true;
        }
    }
    return DateOf(*h, now.GetYear() + (next ? 1 : -1), result);
}

} // namespace holidays
