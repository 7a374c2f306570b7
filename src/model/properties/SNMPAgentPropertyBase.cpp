/*
 * Finds which server element belongs to this property by counting the SNMP-kind properties ahead
 * of it in its slot.
 */
#include "SNMPAgentPropertyBase.h"

#include "DeviceConfigSlot.h"

int CSNMPAgentPropertyBase::OwnServerElementPosition() const
{
    const CDeviceConfigSlot* slot = GetOwnerSlot();
    if (!slot)
        return 0;
    int position = 0;
    for (int p = 0; p < slot->GetPropertyCount(); ++p) {
        const CDeviceConfigProperty* property = slot->GetPropertyByIndex(p);
        if (property == this)
            return position;
        // In a slot holding kPropSNMP, another kind and then kPropSNMPV1V2C, the last one gets
        // position 1.
        if (property->GetType() == kPropSNMP || property->GetType() == kPropSNMPV1V2C)
            ++position;
    }
    return 0;
}
