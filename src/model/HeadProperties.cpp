/*
 * Both look-ups go from the configuration to slot 0 and on to a property by its kind id. The
 * dynamic_cast then checks the real class, so an object of another class also gives null.
 */
#include "HeadProperties.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"

CDeviceGeneralInfoProperty* GeneralInfoOf(const CDeviceConfig* config)
{
    const CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    return head ? dynamic_cast<CDeviceGeneralInfoProperty*>(head->GetPropertyByType(kPropGeneralInfo)) : nullptr;
}

CDeviceNetworkSettingProperty* NetworkOf(const CDeviceConfig* config)
{
    const CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    return head ? dynamic_cast<CDeviceNetworkSettingProperty*>(head->GetPropertyByType(kPropNetwork)) : nullptr;
}
