#pragma once
// One tag a data-logging profile records: the tag record and the slot of its channel (0 for a
// serial tag, which belongs to the main unit's serial ports).

#include "IOChannelSetting.h"
#include "TagSetting.h"

#include <cstdint>

class DataLoggingTag : public CTagSetting {
public:
    // A reset record (not chosen, empty description, the sending rule of a new record) in slot 0.
    DataLoggingTag() { Reset(); }

    // Channels of these types report on/off states: a change is all or nothing, so the logger
    // records one on every change.
    static bool IsOnOffType(int channelType)
    {
        switch (channelType) {
        case kIoTypeDI:
        case kIoTypeDO:
        case kIoTypePulse:
        case kIoTypeRelay:
        case kIoTypeRelayPulse:
        case kIoTypeSystem:
            return true;
        default:
            return false;
        }
    }
    // Channels of these types carry measured or counted values, which are logged at an interval.
    static bool IsSampledType(int channelType)
    {
        switch (channelType) {
        case kIoTypeCounter:
        case kIoTypeAI:
        case kIoTypeAO:
        case kIoTypeRTD:
        case kIoTypeTC:
        case kIoTypeVC:
        case kIoTypeIR:
        case kIoTypeFIR:
        case kIoTypeBIR:
        case kIoTypeDWIR:
            return true;
        default:
            return false;
        }
    }

    int32_t slot = 0;
};
