#pragma once
// The I/O channels of one slot: their XML ("IoSetting" under the slot's element), their two
// device-text sections and their registration with the rule engine's data store. No channels
// are held yet.

#include "DeviceConfigProperty.h"

class CDeviceIOProperty : public CDeviceConfigProperty {
public:
    CDeviceIOProperty(CDeviceConfig* config, CDeviceConfigSlot* slot) : CDeviceConfigProperty(kPropIO, 0, config, slot) {}

    // Reads "[5. Alias Settings]" like ImportCfgSection reads the channel section.
    virtual int ImportAliasSection(CDeviceTextReader& reader, QString& nextHeader);
    // Creates the slot's channel objects in the data store; 0 or the store's failure code.
    virtual int RegisterDataCenterObjects();
};
