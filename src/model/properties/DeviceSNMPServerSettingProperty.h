/*
 * Holds the agent fields in the inherited m_agent and the two SNMPv3 users in m_readOnly and
 * m_readWrite, and gives callers access to one field at a time. The setters change memory only;
 * SaveXML carries the values out and LoadXML brings them in. InitFromModelIni has to come first,
 * because it fills the option lists that the protocol indexes refer to and would overwrite indexes
 * already loaded.
 */
#pragma once
// The SNMP agent of a main unit: on or off, contact and location, the SNMP version, the v1/v2c
// communities and two SNMPv3 users (read-only and read-write), each with a user name and the
// authentication and privacy passwords and protocols. Kept under "ServiceConfiguration".

#include "SNMPAgentPropertyBase.h"

class CDeviceSNMPServerSettingProperty : public CSNMPAgentPropertyBase {
public:
    CDeviceSNMPServerSettingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CSNMPAgentPropertyBase(kPropSNMP, 1, config, slot)
    {
    }

    // Replaces the four protocol lists with their selected indexes; the users' names and passwords
    // are not touched.
    int InitFromModelIni(const QString& modelKey) override;
    // Reads and writes "SNMPServer" under the "ServiceConfiguration" element.
    int LoadXML(CXMLNode* serviceConfiguration) override;
    // Returns 0 even when there was no server element to put the users under.
    int SaveXML(CXMLNode* serviceConfiguration) override;

    // -1 after loading an empty "VersionEnable": nothing selected.
    int GetVersionEnable() const { return m_agent.version.index; }
    // The texts that GetVersionEnable's index counts into.
    QStringList GetVersionOptions() const { return m_agent.version.texts; }

    // From here to the privacy options the accessors work on m_readOnly; the setters store the
    // value as given and return 0.
    QString GetReadOnlyUserName() const { return m_readOnly.userName; }
    int SetReadOnlyUserName(const QString& name) { m_readOnly.userName = name; return 0; }
    QString GetReadOnlyAuthenticPwd() const { return m_readOnly.authenticPwd; }
    int SetReadOnlyAuthenticPwd(const QString& password) { m_readOnly.authenticPwd = password; return 0; }
    QString GetReadOnlyPrivatePwd() const { return m_readOnly.privatePwd; }
    int SetReadOnlyPrivatePwd(const QString& password) { m_readOnly.privatePwd = password; return 0; }
    int GetV3ReadAuthProtocol() const { return m_readOnly.authProtocol.index; }
    // Takes a position in GetV3ReadAuthProtocolOptions, not a protocol's text; the other protocol
    // setters work the same way with their own lists.
    int SetV3ReadAuthProtocol(int index) { m_readOnly.authProtocol.index = index; return 0; }
    QStringList GetV3ReadAuthProtocolOptions() const { return m_readOnly.authProtocol.texts; }
    int GetV3ReadPrivacyProtocol() const { return m_readOnly.privacyProtocol.index; }
    int SetV3ReadPrivacyProtocol(int index) { m_readOnly.privacyProtocol.index = index; return 0; }
    QStringList GetV3ReadPrivacyProtocolOptions() const { return m_readOnly.privacyProtocol.texts; }

    // The same set for m_readWrite, whose protocol accessors carry V3RW in their names.
    QString GetReadWriteUserName() const { return m_readWrite.userName; }
    int SetReadWriteUserName(const QString& name) { m_readWrite.userName = name; return 0; }
    QString GetReadWriteAuthenticPwd() const { return m_readWrite.authenticPwd; }
    int SetReadWriteAuthenticPwd(const QString& password) { m_readWrite.authenticPwd = password; return 0; }
    QString GetReadWritePrivatePwd() const { return m_readWrite.privatePwd; }
    int SetReadWritePrivatePwd(const QString& password) { m_readWrite.privatePwd = password; return 0; }
    int GetV3RWAuthProtocol() const { return m_readWrite.authProtocol.index; }
    int SetV3RWAuthProtocol(int index) { m_readWrite.authProtocol.index = index; return 0; }
    QStringList GetV3RWAuthProtocolOptions() const { return m_readWrite.authProtocol.texts; }
    int GetV3RWPrivacyProtocol() const { return m_readWrite.privacyProtocol.index; }
    int SetV3RWPrivacyProtocol(int index) { m_readWrite.privacyProtocol.index = index; return 0; }
    QStringList GetV3RWPrivacyProtocolOptions() const { return m_readWrite.privacyProtocol.texts; }

private:
    // One SNMPv3 user and its protocol choices.
    struct V3User {
        QString userName;
        QString authenticPwd;
        QString privatePwd;
        // The texts come from the model ini; the XML holds just the index.
        OptionList authProtocol;
        OptionList privacyProtocol;
    };
    // Static, with the user and element name passed in, so one routine serves both users.
    static void SaveUser(CXMLNode* parent, const QString& name, const V3User& user);
    // Leaves the user as it is when the parent has no element of that name.
    static void LoadUser(CXMLNode* parent, const QString& name, V3User& user);

    QString m_modelKey;
    V3User m_readOnly;
    V3User m_readWrite;
};
