#pragma once
// The SNMP v1/v2c agent and its traps; its device-text section closes the text.
// Holds no settings yet: every operation is the interface's empty one.

#include "DeviceConfigProperty.h"

class CDeviceSNMPServerV1V2CSettingProperty : public CDeviceConfigProperty {
public:
    CDeviceSNMPServerV1V2CSettingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CDeviceConfigProperty(kPropSNMPV1V2C, 1, config, slot)
    {
    }
};
