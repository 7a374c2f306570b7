#pragma once
// The SNMP agent of a main unit.
// Holds no settings yet: every operation is the interface's empty one.

#include "DeviceConfigProperty.h"

class CDeviceSNMPServerSettingProperty : public CDeviceConfigProperty {
public:
    CDeviceSNMPServerSettingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CDeviceConfigProperty(kPropSNMP, 1, config, slot)
    {
    }
};
