#pragma once
// Identity, clock and accounts of a main unit. So far only the server name and location, which
// the tree labels, the unique-name check and the device text's "[1. Model]" lines read.

#include "DeviceConfigProperty.h"

class CDeviceGeneralInfoProperty : public CDeviceConfigProperty {
public:
    CDeviceGeneralInfoProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CDeviceConfigProperty(kPropGeneralInfo, 0, config, slot)
    {
    }

    QString GetServerName() const { return m_serverName; }
    void SetServerName(const QString& name) { m_serverName = name; }
    QString GetServerLocation() const { return m_serverLocation; }
    void SetServerLocation(const QString& location) { m_serverLocation = location; }

private:
    QString m_serverName;
    QString m_serverLocation;
};
