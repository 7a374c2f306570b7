/*
 * Builds date values from plain fields, sets a fake clock by turning local wall time into epoch
 * milliseconds, and renders values as text, naming the status first because an invalid or null
 * value has no date to format.
 */
#include "DateTestSupport.h"

#include <QDateTime>

COleDateTime Date(int year, int month, int day, int hour, int minute, int second)
{
    return COleDateTime(year, month, day, hour, minute, second);
}

void SetLocalNow(CFakeClock& clock, int year, int month, int day, int hour, int minute, int second)
{
    const QDateTime local(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
    clock.SetUnixMs(local.toMSecsSinceEpoch());
}

std::string Describe(const COleDateTime& value)
{
    if (value.GetStatus() == COleDateTime::invalid)
        return "(invalid)";
    if (value.GetStatus() == COleDateTime::null)
        return "(null)";
    return value.Format(QStringLiteral("%Y-%m-%d %H:%M:%S")).toStdString();
}
