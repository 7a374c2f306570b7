/*
 * Places a date on the n-th or last day of a kind in a month, tests day kinds and parses text in
 * two stages. Placement and parsing work on a separate candidate and assign it through the base
 * operator only on success, so a failure keeps the old value and the two parse settings stay as
 * they are. Both placement loops rely on IsDayType to recognise a match.
 */
#include "OleDateTimeEx.h"

#include "DateFormat.h"
#include "DatePhraseParser.h"
#include "DateWords.h"
#include "TimePhraseParser.h"

COleDateTimeEx& COleDateTimeEx::operator=(const COleDateTime& other)
{
    COleDateTime::operator=(other);
    return *this;
}

COleDateTimeEx& COleDateTimeEx::operator=(const COleDateTimeEx& other)
{
    COleDateTime::operator=(other);
    m_nPmThreshold = other.m_nPmThreshold;
    m_nHourMode = other.m_nHourMode;
    return *this;
}

bool COleDateTimeEx::SetToDayOfMonth(int month, int year, int which, int dayType)
{
    if (which >= 0 && which <= 3)
        return SetToNthDayOfMonth(month, year, which + 1, dayType);
    if (which == 4)
        return SetToLastDayOfMonth(month, year, dayType);
    return true;
}

namespace {
bool IsKnownDayType(int dayType)
{
    return dayType >= kDayTypeAny && dayType <= kDayTypeSaturday;
}
} // namespace

bool COleDateTimeEx::SetToLastDayOfMonth(int month, int year, int dayType)
{
    // A month outside 1 to 12 gives 0 days and is refused below. For February 2024 the loop tries
    // the 29th down to the 23rd.
    const int days = DaysInMonth(month, year);
    if (!IsKnownDayType(dayType) || days == 0 || year < 100 || year > 9999)
        return false;
    // Every day type has a day within the last seven of any month.
    for (int day = days; day > days - 7; --day) {
        COleDateTimeEx candidate(COleDateTime(year, month, day, 0, 0, 0));
        if (candidate.IsDayType(dayType)) {
            COleDateTime::operator=(candidate);
            return true;
        }
    }
    return false;
}

bool COleDateTimeEx::SetToNthDayOfMonth(int month, int year, int n, int dayType)
{
    COleDateTimeEx day(COleDateTime(year, month, 1, 0, 0, 0));
    if (!IsKnownDayType(dayType) || n < 1 || !day.IsStatusValid())
        return false;
    int found = 0;
    while (day.IsStatusValid()) {
        // The type test comes first, so found counts matching days alone. For n 5 and Fridays in
        // February 2023 it passes the 3rd, 10th, 17th and 24th and stops on 3 March.
        if (day.IsDayType(dayType) && ++found == n) {
            COleDateTime::operator=(day);
            return true;
        }
        // Past 31 December 9999 AddDays gives an invalid value, which ends the loop.
        day = day.AddDays(1);
    }
    return false;
}

bool COleDateTimeEx::ApplyPair(int, int)
{
    return true;
}

bool COleDateTimeEx::IsDayType(int dayType) const
{
    switch (dayType) {
    case kDayTypeAny: return true;
    case kDayTypeWeekday: return IsWeekday();
    case kDayTypeWeekendDay: return IsWeekend();
    default:
        // Types 3 to 9 become days of the week 1 to 7: type 6 asks for day 4, Wednesday.
        return IsKnownDayType(dayType) && IsOnDay(dayType - kDayTypeSunday + 1);
    }
}

void COleDateTimeEx::SetPmThreshold(int hour)
{
    if (hour >= 1 && hour <= 11)
        m_nPmThreshold = hour;
}

void COleDateTimeEx::SetHourMode(int mode)
{
    if (mode >= 0 && mode <= 3)
        m_nHourMode = mode;
}

QString COleDateTimeEx::GetShortDateFormat()
{
    return UserShortDateFormat();
}

QString COleDateTimeEx::GetLongDateFormat()
{
    return UserLongDateFormat();
}

QString COleDateTimeEx::GetDayName(int day)
{
    return EnglishDayName(day);
}

QString COleDateTimeEx::GetMonthName(int month)
{
    return EnglishMonthName(month);
}

bool COleDateTimeEx::ParseDateText(const QString& text, COleDateTimeEx& result) const
{
    return datephrase::ParseDateText(text, result);
}

bool COleDateTimeEx::ParseTimeText(const QString& text, COleDateTimeEx& result) const
{
    return timephrase::ParseTimeText(text, result);
}

bool COleDateTimeEx::ParseDateOrTimeText(const QString& text, COleDateTimeEx& result) const
{
    return ParseDateText(text, result) || ParseTimeText(text, result);
}

bool COleDateTimeEx::ParseDateTime(const QString& text, uint32_t flags)
{
    const uint32_t kind = flags & (kVarTimeValueOnly | kVarDateValueOnly);
    const QString prepared = kind == 0 || kind == kVarTimeValueOnly ? datewords::NormalizeAmPm(text) : text;

    COleDateTime standard;
    // When only a date is wanted, a result on the zero date counts as not read, because that is
    // where a bare time of day lands; the phrase parsers then get their turn.
    if (standard.ParseDateTime(prepared, flags) && (!(kind & kVarDateValueOnly) || !standard.IsOnZeroDate())) {
        COleDateTime::operator=(standard);
        return true;
    }

    const QString phrase = datewords::ExpandAbbreviations(datewords::CollapseSpaces(prepared.trimmed().toUpper()));
    COleDateTimeEx result;
    // Assigned rather than copy-constructed: the copy constructor would reset the parse settings
    // to their defaults.
    result = *this;
    bool understood = false;
    if (kind & kVarDateValueOnly)
        understood = datephrase::ParseDateText(phrase, result);
    else if (kind & kVarTimeValueOnly)
        understood = timephrase::ParseTimeText(phrase, result);
    else
        understood = datephrase::ParseDateText(phrase, result) || timephrase::ParseTimeText(phrase, result);
    if (!understood) {
        // Only the status changes here; the earlier value stays readable through Value.
        SetStatus(invalid);
        return false;
    }
    COleDateTime::operator=(result);
    return true;
}
