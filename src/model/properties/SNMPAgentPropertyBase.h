#pragma once
// The accessors the SNMP agent kind and the SNMP v1/v2c kind share: the agent switch, version
// selection, contact, location and the v1/v2c communities. Setters store the value unchecked.

#include "DeviceConfigProperty.h"
#include "SnmpAgentSettings.h"

class CSNMPAgentPropertyBase : public CDeviceConfigProperty {
public:
    using CDeviceConfigProperty::CDeviceConfigProperty;

    int GetModuleEnable() const { return m_agent.moduleEnable; }
    int SetModuleEnable(int enable) { m_agent.moduleEnable = enable; return 0; }
    int SetVersionEnable(int index) { m_agent.version.index = index; return 0; }
    QString GetContact() const { return m_agent.contact; }
    int SetContact(const QString& contact) { m_agent.contact = contact; return 0; }
    QString GetLocation() const { return m_agent.location; }
    int SetLocation(const QString& location) { m_agent.location = location; return 0; }
    QString GetReadCommunity() const { return m_agent.readCommunity; }
    int SetReadCommunity(const QString& community) { m_agent.readCommunity = community; return 0; }
    QString GetWriteCommunity() const { return m_agent.writeCommunity; }
    int SetWriteCommunity(const QString& community) { m_agent.writeCommunity = community; return 0; }

protected:
    // Which "SNMPServer" element of the ServiceConfiguration is this property's: the SNMP
    // properties before it in its slot wrote theirs first.
    int OwnServerElementPosition() const;

    SnmpAgentSettings m_agent;
};
