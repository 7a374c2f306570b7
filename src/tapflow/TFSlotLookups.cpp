#include "TFSlotLookups.h"

#include "DeviceConfigSlot.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSerialSettingProperty.h"

CDeviceIOProperty* TFIOOf(const CDeviceConfigSlot* slot)
{
    return slot ? static_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
}

CDeviceSerialSettingProperty* TFSerialOf(const CDeviceConfigSlot* slot)
{
    return slot ? static_cast<CDeviceSerialSettingProperty*>(slot->GetPropertyByType(kPropSerial)) : nullptr;
}

CIOChannelSetting* TFChannelOf(const CDeviceConfigSlot* slot, int channel)
{
    CDeviceIOProperty* io = TFIOOf(slot);
    return io && channel >= 0 ? io->GetChannel(static_cast<uint32_t>(channel)) : nullptr;
}

int TFChannelAt(const CDeviceConfigSlot* slot, int type, int index)
{
    CDeviceIOProperty* io = TFIOOf(slot);
    return io ? io->MapDataCenterIndex(type, index) : -1;
}
