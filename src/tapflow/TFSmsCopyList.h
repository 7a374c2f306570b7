#pragma once
// The one change a rule makes to the rule property's SMS list: when an SMS action goes away, the
// per-rule message copy it used goes with it. The rule property implements it; tests give a
// fake.

#include <QString>

class ITFSmsCopyList {
public:
    virtual ~ITFSmsCopyList() = default;

    // Deletes, from the SMS entry with that unique ID, the per-rule copy whose first text is key.
    // False when there is no such entry or copy (nothing changes).
    virtual bool RemoveSmsCopy(int smsUniqueId, const QString& key) = 0;
};
