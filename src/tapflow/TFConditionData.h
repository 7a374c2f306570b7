#pragma once
// The parameter record of one rule condition: whether it is an event or a comparison (or not
// set up yet) and what it watches. Owned by its condition; the condition dialog edits it in
// place.

#include "TFConditionSource.h"

#include <cstdint>

enum TFTriggerType : int {
    kTFTriggerEvent = 0,
    kTFTriggerComparison = 1,
    kTFTriggerNotSet = 2,
};

struct TFConditionData : TFConditionSource {
    int32_t TriggerType = kTFTriggerNotSet;

    bool operator==(const TFConditionData&) const = default;
};
