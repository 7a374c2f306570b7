#pragma once
// The security settings of a main unit; they live in the "Slot_0" element.
// Holds no settings yet: every operation is the interface's empty one.

#include "DeviceConfigProperty.h"

class CDeviceSecuritySettingProperty : public CDeviceConfigProperty {
public:
    CDeviceSecuritySettingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CDeviceConfigProperty(kPropSecurity, 0, config, slot)
    {
    }
};
