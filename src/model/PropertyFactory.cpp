/*
 * Turns a property name or kind id into a new property object, using one constant table that pairs
 * each kind with a creating function. A caller holding a name gets the id from PropertyTypeForName
 * and passes it to CreatePropertyOfType. Two replaceable hooks, a general creator and a maker for
 * one kind outside the table, are process-wide and stay in force until they are set again.
 */
#include "PropertyFactory.h"

#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"
#include "properties/DeviceP2PPropertyEx.h"
#include "properties/DeviceSNMPServerSettingProperty.h"
#include "properties/DeviceSNMPServerV1V2CSettingProperty.h"
#include "properties/DeviceSecuritySettingProperty.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/DeviceVOPCProperty.h"

namespace {

// Gives each property class a plain function of one common signature whose address can stand in
// the table; a constructor has no address to take.
template <typename T>
std::unique_ptr<CDeviceConfigProperty> Make(CDeviceConfig* config, CDeviceConfigSlot* slot)
{
    return std::make_unique<T>(config, slot);
}

struct Kind {
    int type;
    const char* name; // null for the kinds the [General] flags add
    std::unique_ptr<CDeviceConfigProperty> (*create)(CDeviceConfig*, CDeviceConfigSlot*);
};

// Names are compared in this order.
constexpr Kind kKinds[] = {
    {kPropIO, "IO Setting", &Make<CDeviceIOProperty>},
    {kPropVOPC, "VOPC", &Make<CDeviceVOPCProperty>},
    {kPropDataLogging, "DataLogging", &Make<CDeviceDataLoggingProperty>},
    {kPropGeneralInfo, "GeneralInfo", &Make<CDeviceGeneralInfoProperty>},
    {kPropNetwork, "NetworkSetting", &Make<CDeviceNetworkSettingProperty>},
    {kPropModbus, "Modbus Setting", &Make<CDeviceModbusSettingProperty>},
    {kPropSNMP, "SNMP Server", &Make<CDeviceSNMPServerSettingProperty>},
    {kPropSNMPV1V2C, "SNMP Server V1V2C", &Make<CDeviceSNMPServerV1V2CSettingProperty>},
    {kPropSerial, "Serial Port", &Make<CDeviceSerialSettingProperty>},
    {kPropSecurity, "Security", &Make<CDeviceSecuritySettingProperty>},
    {kPropP2P, nullptr, &Make<CDeviceP2PPropertyEx>},
};

// A static inside the function is built on first use, so even a call during another file's static
// initialisation finds it ready.
PropertyCreator& InstalledCreator()
{
    static PropertyCreator creator;
    return creator;
}

PropertyMaker& RuleMaker()
{
    static PropertyMaker maker = nullptr;
    return maker;
}

} // namespace

int PropertyTypeForName(const QString& name)
{
    for (const Kind& kind : kKinds) {
        // Rows without a name are skipped before the comparison, so kPropP2P can be made by id
        // only.
        if (kind.name && name.compare(QLatin1String(kind.name), Qt::CaseInsensitive) == 0)
            return kind.type;
    }
    return -1;
}

std::unique_ptr<CDeviceConfigProperty> CreatePropertyOfType(int type, CDeviceConfig* config, CDeviceConfigSlot* slot)
{
    // An installed creator is asked first for every id, even one the table lacks.
    if (const PropertyCreator& creator = InstalledCreator()) {
        if (auto property = creator(type, config, slot))
            return property;
    }
    for (const Kind& kind : kKinds) {
        if (kind.type == type)
            return kind.create(config, slot);
    }
    // kPropTapflow has no row in the table, so it is tried separately once the search has found
    // nothing.
    if (type == kPropTapflow && RuleMaker())
        return RuleMaker()(config, slot);
    return nullptr;
}

void SetPropertyCreator(PropertyCreator creator)
{
    InstalledCreator() = std::move(creator);
}

void SetRulePropertyMaker(PropertyMaker maker)
{
    RuleMaker() = maker;
}
