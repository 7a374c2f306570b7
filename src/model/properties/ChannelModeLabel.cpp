/*
 * Maps channel types to string-table ids through a fixed switch. The ids do not form one run, as
 * kIoTypePulse gives 2025 but kIoTypeRelay 2059, so none can be calculated from its neighbour.
 */
#include "ChannelModeLabel.h"

#include "IOChannelSetting.h"

int ChannelModeLabelId(int channelType)
{
    switch (channelType) {
    case kIoTypeDI:
        return 2022;
    case kIoTypeCounter:
        return 2023;
    case kIoTypeDO:
        return 2024;
    case kIoTypePulse:
        return 2025;
    case kIoTypeRelay:
        return 2059;
    case kIoTypeRelayPulse:
        return 2060;
    case kIoTypeAI:
        return 2026;
    case kIoTypeAO:
        return 2027;
    case kIoTypeRTD:
        return 2028;
    case kIoTypeTC:
        return 2029;
    case kIoTypeVC:
        return 2127;
    default:
        return -1;
    }
}
