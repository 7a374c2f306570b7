/*
 * Looks the rule property up on slot 0, passing null through at each missing step.
 */
#include "HeadRuleProperty.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "TFproperty.h"

CTFproperty* FindHeadRuleProperty(const CDeviceConfig* config)
{
    const CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    return head ? dynamic_cast<CTFproperty*>(head->GetPropertyByType(kPropTapflow)) : nullptr;
}
