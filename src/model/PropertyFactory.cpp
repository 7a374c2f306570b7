#include "PropertyFactory.h"

#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"
#include "properties/DeviceSNMPServerSettingProperty.h"
#include "properties/DeviceSNMPServerV1V2CSettingProperty.h"
#include "properties/DeviceSecuritySettingProperty.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/DeviceVOPCProperty.h"

namespace {

template <typename T>
std::unique_ptr<CDeviceConfigProperty> Make(CDeviceConfig* config, CDeviceConfigSlot* slot)
{
    return std::make_unique<T>(config, slot);
}

struct NamedKind {
    const char* name;
    std::unique_ptr<CDeviceConfigProperty> (*create)(CDeviceConfig*, CDeviceConfigSlot*);
};

// In the order the names are compared.
constexpr NamedKind kNamedKinds[] = {
    {"IO Setting", &Make<CDeviceIOProperty>},
    {"VOPC", &Make<CDeviceVOPCProperty>},
    {"DataLogging", &Make<CDeviceDataLoggingProperty>},
    {"GeneralInfo", &Make<CDeviceGeneralInfoProperty>},
    {"NetworkSetting", &Make<CDeviceNetworkSettingProperty>},
    {"Modbus Setting", &Make<CDeviceModbusSettingProperty>},
    {"SNMP Server", &Make<CDeviceSNMPServerSettingProperty>},
    {"SNMP Server V1V2C", &Make<CDeviceSNMPServerV1V2CSettingProperty>},
    {"Serial Port", &Make<CDeviceSerialSettingProperty>},
    {"Security", &Make<CDeviceSecuritySettingProperty>},
};

} // namespace

std::unique_ptr<CDeviceConfigProperty> CreateNamedProperty(const QString& name, CDeviceConfig* config,
                                                           CDeviceConfigSlot* slot)
{
    for (const NamedKind& kind : kNamedKinds) {
        if (name.compare(QLatin1String(kind.name), Qt::CaseInsensitive) == 0)
            return kind.create(config, slot);
    }
    return nullptr;
}
