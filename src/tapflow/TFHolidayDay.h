#pragma once
// One holiday of a holiday schedule: the day of the year it falls on and the window of that day.

#include <QString>

#include <cstdint>

struct TFHolidayDay {
    int enabled = 0;
    QString month = QStringLiteral("0");
    QString day = QStringLiteral("0");
    int64_t startTime = 0; // local time; only hour, minute and second count
    int64_t endTime = 0;
    bool operator==(const TFHolidayDay&) const = default;
};
