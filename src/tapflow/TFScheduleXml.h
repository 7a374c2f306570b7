#pragma once
// The time scheduler of the rule subtree: the countdown timers and the periodic and holiday
// schedules, with their dates and times of day in the workstation's local time zone.

#include <QString>

#include <memory>
#include <vector>

class CXMLNode;
struct TFScheduleItem;
struct TFTimerItem;

// "TimeScheduler" with "Timer" and "Schedule" under parent. 0.
int WriteTimeScheduler(CXMLNode* parent, const TFTimerItem& timers, const TFScheduleItem& schedules);

// The timers and schedules of a "TimeScheduler" element, appended to the heads only when the
// whole element reads: false, with errorText naming the schedule and nothing appended, when a
// time of day is out of range.
bool LoadTimeScheduler(CXMLNode* timeScheduler, TFTimerItem& timers, TFScheduleItem& schedules, QString& errorText);

// The "endDateSec" value of a schedule ending after a count of periods, kept within 32 bits.
int64_t EndAfterCountSeconds(int64_t startDateSec, int64_t weekPeriod, int64_t count);
