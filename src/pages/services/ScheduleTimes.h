#pragma once
// How the schedule pages read and write the seconds of a schedule record: local date-times, as
// the configuration file keeps them. A time of day is stored on the reader's fixed day, so a
// set time is never 0 (0 means "never set" on the holiday page).

#include <QDateTime>

#include <cstdint>

inline constexpr char kScheduleTimeFormat[] = "HH:mm:ss";

inline QDateTime ScheduleLocal(int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
}

inline int64_t TimeOfDaySeconds(const QTime& time)
{
    return QDateTime(QDate(1970, 1, 2), time, Qt::LocalTime).toSecsSinceEpoch();
}

inline int64_t DaySeconds(const QDate& date)
{
    return QDateTime(date, QTime(0, 0, 0), Qt::LocalTime).toSecsSinceEpoch();
}
