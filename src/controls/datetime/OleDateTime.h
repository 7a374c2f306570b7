#pragma once
// A date and time as the date kit keeps it: days since 30 December 1899 as a double whose
// fraction is the time of day, with a status. Before that day the value counts whole days
// backwards while the fraction still runs forward from midnight (-1.25 is 29 December 1899,
// 06:00), so arithmetic goes through a continuous form. Valid from 1 January 100 to
// 31 December 9999.

#include <QString>

#include <cstdint>

// Flags of the standard parser.
constexpr uint32_t kVarTimeValueOnly = 0x1;
constexpr uint32_t kVarDateValueOnly = 0x2;
// Accepted and ignored: the user's own date order always applies.
constexpr uint32_t kLocaleNoUserOverride = 0x80000000u;

constexpr double kOleMinDate = -657434.0;  // 1 January 100
constexpr double kOleMaxDate = 2958465.0;  // 31 December 9999
// Two values are the same instant when they lie within half a second.
constexpr double kHalfSecondDays = 0.5 / 86400.0;

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    explicit COleDateTime(double value, DateTimeStatus status = valid) : m_dt(value), m_status(status) {}
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    // The local date and time of the clock seam, to the second.
    static COleDateTime GetCurrentTime();
    // Days of the month, 0 for a month outside 1 to 12.
    static int DaysInMonth(int month, int year);
    static bool IsLeapYearNumber(int year);

    // Status valid when the fields form a date and time in range; otherwise invalid and the value
    // is left as it was. Returns true when valid.
    bool SetDateTime(int year, int month, int day, int hour, int minute, int second);
    bool SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    // The time of day on the zero date.
    bool SetTime(int hour, int minute, int second) { return SetDateTime(1899, 12, 30, hour, minute, second); }

    double Value() const { return m_dt; }
    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    bool IsStatusValid() const { return m_status == valid; }

    // Calendar fields; -1 when the value is not valid or out of range.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // 1 Sunday to 7 Saturday.
    int GetDayOfWeek() const;
    // 1 to 366.
    int GetDayOfYear() const;

    // Day arithmetic in the continuous form; a result out of range, or any arithmetic on a value
    // that is not valid, gives an invalid value.
    COleDateTime AddDays(double days) const;
    COleDateTime AddMinutes(double minutes) const { return AddDays(minutes / 1440.0); }
    COleDateTime AddHours(double hours) const { return AddDays(hours / 24.0); }
    // This value minus the other in days (continuous form).
    double DaysSince(const COleDateTime& other) const { return Continuous() - other.Continuous(); }
    // The same day at midnight.
    COleDateTime DatePart() const;
    // Both valid and within half a second; two null values also match.
    bool IsSameInstant(const COleDateTime& other) const;
    bool IsOnZeroDate() const;

    bool operator<(const COleDateTime& other) const { return Continuous() < other.Continuous(); }
    bool operator>(const COleDateTime& other) const { return Continuous() > other.Continuous(); }
    bool operator<=(const COleDateTime& other) const { return Continuous() <= other.Continuous(); }
    bool operator>=(const COleDateTime& other) const { return Continuous() >= other.Continuous(); }
    bool operator==(const COleDateTime& other) const { return m_status == other.m_status && m_dt == other.m_dt; }

    // Format codes as strftime knows them, in English whatever the locale, with the "#" flag that
    // drops leading zeros (see DateFormat.h). An invalid value formats as an empty text.
    QString Format(const QString& format) const;

    // The standard parser (StandardDateParser.h): true and status valid when it reads the text;
    // otherwise false, status invalid, value unchanged.
    bool ParseDateTime(const QString& text, uint32_t flags = 0);

    // Whole days since the zero date and seconds into that day, rounded to the second.
    bool SplitDaySeconds(int64_t& day, int& secondOfDay) const;
    static double ValueFromDaySeconds(int64_t day, int secondOfDay);

protected:
    double Continuous() const;
    static double FromContinuous(double continuous);

    double m_dt = 0.0;
    DateTimeStatus m_status = valid;
};

namespace oledate {
// Days since 30 December 1899 of a proleptic Gregorian date, and back.
int64_t DayNumber(int year, int month, int day);
void CivilFromDayNumber(int64_t dayNumber, int& year, int& month, int& day);
} // namespace oledate
