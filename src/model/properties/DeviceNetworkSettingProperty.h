#pragma once
// Network settings of a main unit. So far only the two addresses the configuration itself reads:
// the unit's own address and the private address of its first expansion module.

#include "DeviceConfigProperty.h"

class CDeviceNetworkSettingProperty : public CDeviceConfigProperty {
public:
    CDeviceNetworkSettingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CDeviceConfigProperty(kPropNetwork, 0, config, slot)
    {
    }

    QString GetIpAddress() const { return m_ipAddress; }
    int SetIpAddress(const QString& address)
    {
        m_ipAddress = address;
        return 0;
    }
    QString GetPrivateIpFirstSlotSlaveModule() const { return m_privateIpFirstSlot; }
    void SetPrivateIpFirstSlotSlaveModule(const QString& address) { m_privateIpFirstSlot = address; }

private:
    QString m_ipAddress = QStringLiteral("192.168.125.1");
    QString m_privateIpFirstSlot;
};
