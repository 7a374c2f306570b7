/*
 * Fills, saves and loads an SNMP agent that carries two SNMPv3 users besides the shared agent
 * fields. InitFromModelIni sets the defaults and the protocol lists, then LoadXML puts the stored
 * values over them. The shared fields go through SaveSnmpAgentXml and LoadSnmpAgentXml, and the
 * element these return is the parent of the SNMPV3 branch.
 */
#include "DeviceSNMPServerSettingProperty.h"

#include "XMLNode.h"
#include "XmlChildren.h"

int CDeviceSNMPServerSettingProperty::InitFromModelIni(const QString& modelKey)
{
    m_modelKey = modelKey;
    const QString ini = ModelIniPathOf(modelKey);
    ReadSnmpAgentDefaults(m_agent, ini);
    const QString section = QString::fromLatin1(kSnmpSection);
    // Each assignment replaces a whole list, texts and index, so running this after LoadXML would
    // drop the loaded selections.
    m_readOnly.authProtocol = ReadOptionList(ini, section, QStringLiteral("V3ReadAuthProtocol"), 0);
    m_readOnly.privacyProtocol = ReadOptionList(ini, section, QStringLiteral("V3ReadPrivacyProtocol"), 0);
    m_readWrite.authProtocol = ReadOptionList(ini, section, QStringLiteral("V3RWAuthProtocol"), 0);
    m_readWrite.privacyProtocol = ReadOptionList(ini, section, QStringLiteral("V3RWPrivacyProtocol"), 0);
    return 0;
}

void CDeviceSNMPServerSettingProperty::SaveUser(CXMLNode* parent, const QString& name, const V3User& user)
{
    CXMLNode* element = parent->AddChild(name);
    AddTextChild(element, QStringLiteral("UserName"), user.userName);
    AddTextChild(element, QStringLiteral("AuthenticPwd"), user.authenticPwd);
    // Saved as an index, not as text: it means the same protocol only while the model's list keeps
    // its order.
    AddTextChild(element, QStringLiteral("AuthenticProtocol"), QString::number(user.authProtocol.index));
    AddTextChild(element, QStringLiteral("PrivatePwd"), user.privatePwd);
    AddTextChild(element, QStringLiteral("PrivateProtocol"), QString::number(user.privacyProtocol.index));
}

void CDeviceSNMPServerSettingProperty::LoadUser(CXMLNode* parent, const QString& name, V3User& user)
{
    CXMLNode* element = FirstChildNamed(parent, name);
    // A missing element leaves the user's present values in place.
    if (!element)
        return;
    ReadTextChild(element, QStringLiteral("UserName"), user.userName);
    ReadTextChild(element, QStringLiteral("AuthenticPwd"), user.authenticPwd);
    ReadIntChild(element, QStringLiteral("AuthenticProtocol"), user.authProtocol.index);
    ReadTextChild(element, QStringLiteral("PrivatePwd"), user.privatePwd);
    ReadIntChild(element, QStringLiteral("PrivateProtocol"), user.privacyProtocol.index);
}

int CDeviceSNMPServerSettingProperty::SaveXML(CXMLNode* serviceConfiguration)
{
    CXMLNode* server = SaveSnmpAgentXml(serviceConfiguration, m_agent);
    // Without a server element the users have no parent to go under, so they are skipped and the
    // result is still 0.
    if (!server)
        return 0;
    CXMLNode* v3 = server->AddChild(QStringLiteral("SNMPV3"));
    SaveUser(v3, QStringLiteral("ReadOnly"), m_readOnly);
    SaveUser(v3, QStringLiteral("ReadWrite"), m_readWrite);
    return 0;
}

int CDeviceSNMPServerSettingProperty::LoadXML(CXMLNode* serviceConfiguration)
{
    CXMLNode* server = LoadSnmpAgentXml(serviceConfiguration, m_agent, OwnServerElementPosition());
    if (CXMLNode* v3 = FirstChildNamed(server, QStringLiteral("SNMPV3"))) {
        LoadUser(v3, QStringLiteral("ReadOnly"), m_readOnly);
        LoadUser(v3, QStringLiteral("ReadWrite"), m_readWrite);
    }
    return 0;
}
