#pragma once
// Data logging of a main unit ("DataLog"), with its pool of tags built from the channels and
// serial tags. No profiles are held yet.

#include "DeviceConfigProperty.h"

class CDeviceDataLoggingProperty : public CDeviceConfigProperty {
public:
    CDeviceDataLoggingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CDeviceConfigProperty(kPropDataLogging, 1, config, slot)
    {
    }

    // Rebuilds the tag pool from the slot's channels and serial tags as they stand.
    virtual void InitvTag();
};
