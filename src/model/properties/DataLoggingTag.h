#pragma once
// One tag a data-logging profile records: the tag record and the slot of its channel (0 for a
// serial tag, which belongs to the main unit's serial ports).

#include "TagSetting.h"

#include <cstdint>

class DataLoggingTag : public CTagSetting {
public:
    // A reset record (not chosen, empty description, the sending rule of a new record) in slot 0.
    DataLoggingTag() { Reset(); }

    int32_t slot = 0;
};
