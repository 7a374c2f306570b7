#pragma once
// What a rule item needs from the rule property's service-setting lists, and nothing more: the
// stored name of a setting, the place of a remote-action server entry, and the tagging of an
// SMS setting's per-rule copy. The rule property implements it; tests give a fake.

#include "TFSettingKind.h"

#include <QString>

class ITFSettingLookup {
public:
    virtual ~ITFSettingLookup() = default;

    // The stored name (the identifier, kind character or SMS suffix included) of the first
    // setting of that kind whose id equals id; an empty text when none has it. Data-logging
    // profiles live in the data-logging property, not here: the rule property answers empty.
    virtual QString FindSettingName(TFSettingKind kind, int id) const = 0;

    // The first remote-action server entry with that unique ID: its action ID ("ID", its place in
    // the device's remote table) and its object type (the position of its source). False, with
    // the outputs untouched, when no entry has the unique ID.
    virtual bool FindRemoteActionServerTarget(int uniqueId, int& actionId, int& objectType) const = 0;

    // Every per-rule copy of every SMS entry whose name and unique ID equal the given ones takes
    // the rule index and action index.
    virtual void UpdateSmsCopyPosition(const QString& name, int uniqueId, int ruleIndex, int actionIndex) = 0;
};
