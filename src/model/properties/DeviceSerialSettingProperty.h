#pragma once
// The serial ports of a main unit and their tags ("SerialFunctionSetting"), with the tags'
// registration in the rule engine's data store. No ports are held yet.

#include "DeviceConfigProperty.h"

class CDeviceSerialSettingProperty : public CDeviceConfigProperty {
public:
    CDeviceSerialSettingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CDeviceConfigProperty(kPropSerial, 1, config, slot)
    {
    }

    // Creates the serial tag objects in the data store; 0 or the store's failure code.
    virtual int RegisterDataCenterObjects();
};
