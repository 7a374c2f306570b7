/*
 * Hands the property factory a function that builds the rule property for a configuration and
 * slot.
 */
#include "RulePropertyRegistration.h"

#include "PropertyFactory.h"
#include "TFproperty.h"

namespace {

std::unique_ptr<CDeviceConfigProperty> MakeRuleProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
{
    return std::make_unique<CTFproperty>(config, slot);
}

} // namespace

void RegisterRuleProperty()
{
    SetRulePropertyMaker(&MakeRuleProperty);
}
