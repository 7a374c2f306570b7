/*
 * Turns slots, flat channel indexes and data-center addresses into one another for rule items.
 * Lookups that start from a slot reach its property through TFIOOf or TFSerialOf, which cast on
 * the property type code alone, so each code must belong to the class named in the cast.
 */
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
    // The sign test is needed because -1, the answer for no channel, would become 4294967295 as an
    // unsigned index.
    return io && channel >= 0 ? io->GetChannel(static_cast<uint32_t>(channel)) : nullptr;
}

int TFChannelAt(const CDeviceConfigSlot* slot, int type, int index)
{
    CDeviceIOProperty* io = TFIOOf(slot);
    return io ? io->MapDataCenterIndex(type, index) : -1;
}

void TFChannelParameters(const CIOChannelSetting* channel, int& type, int& index)
{
    type = 0;
    index = 0;
    if (channel)
        channel->GetDataCenterParameter(type, index);
}

void TFSerialTagParameters(const CDeviceConfigSlot* slot, int port, int tag, int& type, int& index)
{
    // Zeroed first so that a slot without serial settings does not leave the caller's old values.
    type = 0;
    index = 0;
    if (CDeviceSerialSettingProperty* serial = TFSerialOf(slot))
        serial->GetDataCenterParameter(port, tag, type, index);
}

void TFSerialTagAt(const CDeviceConfigSlot* slot, int type, int index, int& port, int& tag)
{
    if (CDeviceSerialSettingProperty* serial = TFSerialOf(slot))
        serial->MapSerialTagIndex(type, index, port, tag);
}

bool TFIsPulseOutput(int type, int subtype)
{
    return (type == 1 && subtype == 1) || (type == 2 && subtype == 3) || (type == 3 && subtype == 1);
}
