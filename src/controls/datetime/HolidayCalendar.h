#pragma once
// The holidays the free-text date parser knows by name, and how it places them in a year.

#include "OleDateTime.h"

#include <QString>

namespace holidays {

// Gauss's rule for the Gregorian calendar: month 3 or 4 and the day of Easter Sunday.
void GetEasterSunday(int year, int& month, int& day);

// The n-th given weekday (1 Sunday to 7 Saturday) of the month, at midnight; status invalid when
// the month has fewer than n such days (or the month or year is out of range).
void SetToNthWeekdayOfMonth(COleDateTime& value, int n, int weekday, int month, int year);
// The n-th weekday of the month this year, or next year when this year's lies before now.
// Invalid when this year's month has none, or next year's when that is taken.
COleDateTime GetUpcomingNthWeekday(int n, int weekday, int month);

bool IsHolidayName(const QString& name);
// The holiday's date in that year. False when the name is unknown or 1 January of the year is no
// valid date (the result is then left as it was), and for weekday rules when no date results.
bool GetHoliday(COleDateTime& result, const QString& name, int year);
// The date a name alone stands for, seen from now.
bool GetHolidayAlone(COleDateTime& result, const QString& name);
// The next occurrence after now, or the last one before now.
bool GetHolidayNextOrLast(COleDateTime& result, const QString& name, bool next);

} // namespace holidays
