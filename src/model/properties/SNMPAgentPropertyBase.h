#pragma once
// The accessors the SNMP agent kind and the SNMP v1/v2c kind share: the agent switch, version
// selection, contact, location and the v1/v2c communities. Setters store the value unchecked.

#include "DeviceConfigProperty.h"
#include "SnmpAgentSettings.h"

class CSNMPAgentPropertyBase : public CDeviceConfigProperty {
public:
    using CDeviceConfigProperty::CDeviceConfigProperty;

    int GetModuleEnable() const { return m_agent.moduleEnable; }
    int SetModuleEnable(int enable);
    int SetVersionEnable(int index);
    QString GetContact() const { return m_agent.contact; }
    int SetContact(const QString& contact);
    QString GetLocation() const { return m_agent.location; }
    int SetLocation(const QString& location);
    QString GetReadCommunity() const { return m_agent.readCommunity; }
    int SetReadCommunity(const QString& community);
    QString GetWriteCommunity() const { return m_agent.writeCommunity; }
    int SetWriteCommunity(const QString& community);

protected:
    SnmpAgentSettings m_agent;
};
