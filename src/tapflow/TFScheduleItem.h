#pragma once
// A rule schedule: periodic weekly, or a list of holidays. The tag-push and data-logging
// settings name a schedule by its index and show its name. A list head holds the schedules.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct TFScheduleItem {
    int kind = 2;        // 0 periodic, 1 holiday
    QString name;        // "ID"
    int32_t index = 100; // the schedule's unique number, "index"
    std::vector<std::unique_ptr<TFScheduleItem>> list; // entries, used by the list head only
};
