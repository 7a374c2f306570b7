/*
 * Looks up SNMP settings by property type and casts them to the class the caller needs. Agent
 * lookups on a configuration go through slot 0, the main unit. A dynamic_cast of null or of
 * another class gives null, so one null test covers every way a lookup can fail.
 */
#include "SNMPProperties.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSNMPServerSettingProperty.h"
#include "properties/DeviceSNMPServerV1V2CSettingProperty.h"
#include "properties/IOChannelSetting.h"
#include "properties/SNMPTrapRecord.h"

CDeviceSNMPServerSettingProperty* SNMPAgentOf(const CDeviceConfig* config)
{
    const CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    return head ? dynamic_cast<CDeviceSNMPServerSettingProperty*>(head->GetPropertyByType(kPropSNMP)) : nullptr;
}

CDeviceSNMPServerV1V2CSettingProperty* SNMPV1V2COf(const CDeviceConfigSlot* slot)
{
    return slot ? dynamic_cast<CDeviceSNMPServerV1V2CSettingProperty*>(slot->GetPropertyByType(kPropSNMPV1V2C))
                : nullptr;
}

CDeviceSNMPServerV1V2CSettingProperty* SNMPV1V2COf(const CDeviceConfig* config)
{
    return SNMPV1V2COf(config ? config->GetSlot(0) : nullptr);
}

const CIOChannelSetting* TrapChannelOf(const CDeviceConfigSlot& slot, const CSNMPTrapRecord& record)
{
    const auto* io = dynamic_cast<const CDeviceIOProperty*>(slot.GetPropertyByType(kPropIO));
    // The sign is tested before the cast, since channel -1 would otherwise turn into 4294967295.
    return io && record.GetChannel() >= 0 ? io->GetChannel(static_cast<uint32_t>(record.GetChannel())) : nullptr;
}
