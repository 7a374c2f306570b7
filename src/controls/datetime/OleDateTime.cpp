/*
 * Stores a date and time as an OLE automation value, days from 30 December 1899 with the time as a
 * fraction, and converts it to and from calendar fields. Before that date the fraction counts away
 * from zero, so values are not in even order there; arithmetic goes through Continuous and
 * FromContinuous instead. Setters check or parse their input and build the value, while the
 * getters decode it through SplitDaySeconds and FieldsOf. Each result carries a status, and a
 * failed operation marks it invalid.
 */
#include "OleDateTime.h"

#include "Clock.h"
#include "DateFormat.h"
#include "StandardDateParser.h"

#include <QDateTime>

#include <cmath>

namespace oledate {

namespace {
// Day number of 30 December 1899 counted from 1 March of year 0.
int64_t CivilDays(int64_t y, int m, int d)
{
    // Years are counted from March, which puts the leap day at the end of the year; January and
    // February belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // The 153 / 5 term gives the days before a month counted from March: 0 for March, (153 + 2) /
    // 5 = 31 for April.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A cycle of 400 years has 146097 days. The last constant moves the origin to 1 January 1970,
    // so that date gives 0.
    return era * 146097 + doe - 719468;
}
const int64_t kZeroDateCivil = CivilDays(1899, 12, 30);
} // namespace

int64_t DayNumber(int year, int month, int day)
{
    return CivilDays(year, month, day) - kZeroDateCivil;
}

void CivilFromDayNumber(int64_t dayNumber, int& year, int& month, int& day)
{
    // Undoes CivilDays. Day number 0 gives z = 693899, era 4, year 299 of the era and day 304 of
    // the March year, which comes out as 30 December 1899.
    const int64_t z = dayNumber + kZeroDateCivil + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives the year within the
    // era.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

} // namespace oledate

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime COleDateTime::GetCurrentTime()
{
    // Local time, cut to whole seconds.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock().NowUnixMs()).toLocalTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return COleDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

bool COleDateTime::IsLeapYearNumber(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int COleDateTime::DaysInMonth(int month, int year)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYearNumber(year) ? 29 : kDays[month - 1];
}

bool COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // The month is tested before DaysInMonth is called. On failure only the status changes; the
    // old value stays.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year)
        || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        m_status = invalid;
        return false;
    }
    m_dt = ValueFromDaySeconds(oledate::DayNumber(year, month, day), hour * 3600 + minute * 60 + second);
    m_status = valid;
    return true;
}

double COleDateTime::ValueFromDaySeconds(int64_t day, int secondOfDay)
{
    const double time = secondOfDay / 86400.0;
    // Before the zero date the time is subtracted: day -1 at 06:00 is -1.25, not -0.75.
    return day >= 0 ? static_cast<double>(day) + time : static_cast<double>(day) - time;
}

double COleDateTime::Continuous() const
{
    if (m_dt >= 0)
        return m_dt;
    // Turns -1.25 into -0.75, a true distance on the time line. Between -1 and 0 the whole part is
    // 0, so -0.25 means 06:00 on the zero date, as 0.25 does.
    const double whole = std::trunc(m_dt);
    return whole + (whole - m_dt);
}

double COleDateTime::FromContinuous(double continuous)
{
    if (continuous >= 0)
        return continuous;
    // The reverse: -0.75 has floor -1 and fraction 0.25, which gives -1.25.
    const double whole = std::floor(continuous);
    return whole - (continuous - whole);
}

bool COleDateTime::SplitDaySeconds(int64_t& day, int& secondOfDay) const
{
    // Written as a negated range test so that NaN fails too. The outputs are left untouched on
    // failure.
    if (m_status != valid || !(m_dt >= kOleMinDate && m_dt < kOleMaxDate + 1.0))
        return false;
    // Rounds to the nearest second, which can carry a time just before midnight into the next day.
    const int64_t seconds = std::llround(Continuous() * 86400.0);
    // Rounds the day down for negative values, so the second of the day is not negative: -64800
    // gives day -1 and second 21600, 06:00.
    day = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    secondOfDay = static_cast<int>(seconds - day * 86400);
    return true;
}

namespace {
struct Fields {
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1, dayOfWeek = -1, dayOfYear = -1;
};

// Fields stay -1 when the value is not valid or out of range. The day of the week runs from 1 for
// Sunday to 7 for Saturday.
Fields FieldsOf(const COleDateTime& value)
{
    Fields f;
    int64_t day = 0;
    int sod = 0;
    if (!value.SplitDaySeconds(day, sod))
        return f;
    oledate::CivilFromDayNumber(day, f.year, f.month, f.day);
    f.hour = sod / 3600;
    f.minute = sod / 60 % 60;
    f.second = sod % 60;
    // The zero date was a Saturday.
    f.dayOfWeek = static_cast<int>(((day % 7) + 7 + 6) % 7) + 1;
    f.dayOfYear = static_cast<int>(day - oledate::DayNumber(f.year, 1, 1)) + 1;
    return f;
}
} // namespace

int COleDateTime::GetYear() const { return FieldsOf(*this).year; }
int COleDateTime::GetMonth() const { return FieldsOf(*this).month; }
int COleDateTime::GetDay() const { return FieldsOf(*this).day; }
int COleDateTime::GetHour() const { return FieldsOf(*this).hour; }
int COleDateTime::GetMinute() const { return FieldsOf(*this).minute; }
int COleDateTime::GetSecond() const { return FieldsOf(*this).second; }
int COleDateTime::GetDayOfWeek() const { return FieldsOf(*this).dayOfWeek; }
int COleDateTime::GetDayOfYear() const { return FieldsOf(*this).dayOfYear; }

COleDateTime COleDateTime::AddDays(double days) const
{
    if (m_status != valid || !std::isfinite(days))
        return COleDateTime(m_dt, invalid);
    // Adding to the stored value would go wrong across the zero date: -1.25 plus 2 has to be 1.25,
    // not 0.75.
    const double result = FromContinuous(Continuous() + days);
    if (!(result >= kOleMinDate && result < kOleMaxDate + 1.0))
        return COleDateTime(m_dt, invalid);
    return COleDateTime(result, valid);
}

COleDateTime COleDateTime::DatePart() const
{
    int64_t day = 0;
    int sod = 0;
    if (!SplitDaySeconds(day, sod))
        return COleDateTime(m_dt, invalid);
    return COleDateTime(static_cast<double>(day), valid);
}

bool COleDateTime::IsSameInstant(const COleDateTime& other) const
{
    // Two null values are equal, but two invalid ones are not.
    if (m_status != other.m_status)
        return false;
    if (m_status == null)
        return true;
    if (m_status != valid)
        return false;
    return std::fabs(DaysSince(other)) < kHalfSecondDays;
}

bool COleDateTime::IsOnZeroDate() const
{
    int64_t day = 0;
    int sod = 0;
    // A matching day is enough; the time of day does not matter.
    return SplitDaySeconds(day, sod) && day == 0;
}

QString COleDateTime::Format(const QString& format) const
{
    return FormatDateTime(*this, format);
}

bool COleDateTime::ParseDateTime(const QString& text, uint32_t flags)
{
    // Parsed into a local first, so a failed parse keeps the old value and changes only the
    // status.
    double value = 0;
    if (!ParseStandardDateTime(text, flags, value)) {
        m_status = invalid;
        return false;
    }
    m_dt = value;
    m_status = valid;
    return true;
}
