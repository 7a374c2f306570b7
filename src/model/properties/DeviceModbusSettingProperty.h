#pragma once
// The Modbus slave address table and the Modbus TCP master of a main unit.
// Holds no settings yet: every operation is the interface's empty one.

#include "DeviceConfigProperty.h"

class CDeviceModbusSettingProperty : public CDeviceConfigProperty {
public:
    CDeviceModbusSettingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CDeviceConfigProperty(kPropModbus, 1, config, slot)
    {
    }
};
