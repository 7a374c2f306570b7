#pragma once
// Tag push to the OPC server and message push of a main unit.
// Holds no settings yet: every operation is the interface's empty one.

#include "DeviceConfigProperty.h"

class CDeviceVOPCProperty : public CDeviceConfigProperty {
public:
    CDeviceVOPCProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CDeviceConfigProperty(kPropVOPC, 1, config, slot)
    {
    }
};
