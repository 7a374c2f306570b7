#pragma once
// A rule schedule: periodic weekly, or a list of holidays. The tag-push and data-logging
// settings name a schedule by its index and show its name. A list head holds the schedules.

#include "TFHolidayDay.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct TFScheduleItem {
    int kind = 2;        // 0 periodic, 1 holiday; the writer takes every value but 0 as holiday
    std::array<TFHolidayDay, 10> days{};
    int64_t startTime = 0; // daily window, local time; only hour, minute and second count
    int64_t endTime = 0;
    int recurrence = 1;    // the recurrence page's own choice, never written
    QString weekPeriod = QStringLiteral("1");
    std::array<int, 7> dayFlags{}; // Sunday first
    int endMethod = 0;     // 0 no end, 1 after a count, 2 on a date
    QString endAfterCount = QStringLiteral("10");
    int64_t startDate = 0;
    int64_t endDate = 0;
    QString name;        // "ID"
    int32_t index = 100; // the schedule's unique number, "index"
    std::vector<std::unique_ptr<TFScheduleItem>> list; // entries, used by the list head only
};
