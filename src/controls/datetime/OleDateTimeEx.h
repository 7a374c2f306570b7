#pragma once
// The date value of the date and time controls: a date value with day, month, weekend and
// leap-year tests, placement on the n-th or last day of a kind in a month, the user's date
// formats, English names, and a parse that falls back on English phrases ("next friday",
// "3 days after christmas", "10 till 5") when the standard parser does not read the text.

#include "OleDateTime.h"

#include <QString>

// Day types of the month placements and IsDayType.
enum DayType : int {
    kDayTypeAny = 0,
    kDayTypeWeekday = 1,
    kDayTypeWeekendDay = 2,
    kDayTypeSunday = 3, // 3 to 9: Sunday to Saturday
    kDayTypeSaturday = 9,
};

class COleDateTimeEx : public COleDateTime {
public:
    COleDateTimeEx() = default;
    // Value and status only: the two parse settings take their defaults.
    COleDateTimeEx(const COleDateTimeEx& other) : COleDateTime(other) {}
    COleDateTimeEx(const COleDateTime& other) : COleDateTime(other) {}
    virtual ~COleDateTimeEx() = default;

    // Value and status.
    COleDateTimeEx& operator=(const COleDateTime& other);
    // Value, status and the two parse settings.
    COleDateTimeEx& operator=(const COleDateTimeEx& other);

    // which 0 to 3: the (which + 1)-th day of the type; 4: the last one; any other which changes
    // nothing and answers true. False, value unchanged, for a day type outside 0 to 9.
    virtual bool SetToDayOfMonth(int month, int year, int which, int dayType);
    // False, value unchanged, for a day type outside 0 to 9 or a month or year out of range.
    virtual bool SetToLastDayOfMonth(int month, int year, int dayType);
    // The n-th matching day counted from the 1st, which may run past the month's end. False,
    // value unchanged, for n below 1, a day type outside 0 to 9, a month or year out of range,
    // or no such day before the end of the year 9999.
    virtual bool SetToNthDayOfMonth(int month, int year, int n, int dayType);
    // Kept for its callers: changes nothing and answers true.
    virtual bool ApplyPair(int first, int second);
    // False for a day type outside 0 to 9.
    virtual bool IsDayType(int dayType) const;
    // Standard parser first, then the phrase parsers (DatePhraseParser.h, TimePhraseParser.h).
    // False leaves the value, sets the status invalid.
    virtual bool ParseDateTime(const QString& text, uint32_t flags = 0);

    int GetPmThreshold() const { return m_nPmThreshold; }
    void SetPmThreshold(int hour);
    int GetHourMode() const { return m_nHourMode; }
    void SetHourMode(int mode);

    // All of these are false for a value that is not valid.
    bool IsWeekend() const { return IsOnDay(1) || IsOnDay(7); }
    bool IsWeekday() const { return IsStatusValid() && GetDayOfWeek() >= 2 && GetDayOfWeek() <= 6; }
    bool IsSunday() const { return IsOnDay(1); }
    bool IsMonday() const { return IsOnDay(2); }
    bool IsTuesday() const { return IsOnDay(3); }
    bool IsWednesday() const { return IsOnDay(4); }
    bool IsThursday() const { return IsOnDay(5); }
    bool IsFriday() const { return IsOnDay(6); }
    bool IsSaturday() const { return IsOnDay(7); }
    bool IsJanuary() const { return IsInMonth(1); }
    bool IsFebruary() const { return IsInMonth(2); }
    bool IsMarch() const { return IsInMonth(3); }
    bool IsApril() const { return IsInMonth(4); }
    bool IsMay() const { return IsInMonth(5); }
    bool IsJune() const { return IsInMonth(6); }
    bool IsJuly() const { return IsInMonth(7); }
    bool IsAugust() const { return IsInMonth(8); }
    bool IsSeptember() const { return IsInMonth(9); }
    bool IsOctober() const { return IsInMonth(10); }
    bool IsNovember() const { return IsInMonth(11); }
    bool IsDecember() const { return IsInMonth(12); }
    bool IsLeapYear() const { return IsStatusValid() && GetYear() > 0 && IsLeapYearNumber(GetYear()); }
    static bool IsLeapYear(int year) { return IsLeapYearNumber(year); }
    bool IsValid() const { return IsStatusValid(); }

    static QString GetShortDateFormat();
    static QString GetLongDateFormat();
    // English names whatever the locale: day 1 Sunday to 7 Saturday, month 1 to 12; empty outside.
    static QString GetDayName(int day);
    static QString GetMonthName(int month);
    static int GetDaysInMonth(int month, int year) { return DaysInMonth(month, year); }

    // The phrase parsers on their own; the result keeps this value's parse settings.
    bool ParseDateText(const QString& text, COleDateTimeEx& result) const;
    bool ParseTimeText(const QString& text, COleDateTimeEx& result) const;
    bool ParseDateOrTimeText(const QString& text, COleDateTimeEx& result) const;

private:
    bool IsOnDay(int dayOfWeek) const { return IsStatusValid() && GetDayOfWeek() == dayOfWeek; }
    bool IsInMonth(int month) const { return IsStatusValid() && GetMonth() == month; }

    int m_nHourMode = 0;
    int m_nPmThreshold = 7;
};
