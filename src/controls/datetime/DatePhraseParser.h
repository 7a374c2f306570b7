#pragma once
// The date half of the free-text parser: English phrases tried in a fixed order ("today",
// holiday names, "next year", weekdays, counted days, weeks, months and years ago or from now,
// "3rd sunday in may", offsets from another date, "+" and "-", holidays of a given year).

#include "OleDateTimeEx.h"

#include <QString>

namespace datephrase {

// True when the text was understood; the result then holds the date, whose status may still be
// invalid (a phrase that names no existing date). The result keeps its parse settings.
bool ParseDateText(const QString& text, COleDateTimeEx& result);

// Month steps from a start, at midnight. A count of 0 or less gives the start's date. Backward:
// a day the month lacks makes the step go one month further back, keeping the day. Forward: a
// day the month lacks makes the step go one month further, the day carried past the short
// month's end (31 January + 1 month = 3 March, 2 March in a leap year), so every start day
// gives a date. Invalid once the year leaves 100 to 9999.
COleDateTime AddMonths(const COleDateTime& start, int count);
COleDateTime SubtractMonths(const COleDateTime& start, int count);

// The count-th given weekday (1 Sunday to 7 Saturday) after (before) now, keeping the time of
// day; a count of 0 or less gives now plus (minus) one day. False when it lies more than 200
// days away.
bool GetNextWeekday(int count, int weekday, COleDateTime& result);
bool GetPreviousWeekday(int count, int weekday, COleDateTime& result);

} // namespace datephrase
