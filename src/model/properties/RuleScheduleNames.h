#pragma once
// What the model asks of the rule property, which the rule library builds above this one: the
// names of its schedules, for the kinds whose settings name a schedule by its id.

#include <QString>

class IRuleScheduleNames {
public:
    virtual ~IRuleScheduleNames() = default;
    // The name of the first rule schedule with the id; empty when none.
    virtual QString RuleScheduleName(int scheduleId) const = 0;
};
