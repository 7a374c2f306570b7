/*
 * Fills the SNMP agent settings from the model file and carries them to and from XML. Saving and
 * loading share the child-text helpers, so the narrow conversion and the byte limit apply in both
 * directions. Loading changes just the fields whose element or attribute is present, so defaults
 * read beforehand survive where the XML has no value.
 */
#include "SnmpAgentSettings.h"

#include "NarrowText.h"
#include "NumericText.h"
#include "ProfileIni.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XmlChildren.h"

namespace {

// The device reads these texts into buffers of 512 bytes.
constexpr int kElementTextMax = 511;
constexpr int kValueBufferSize = 512;

} // namespace

// Sets the version list and the two communities; the agent switch, contact and location have no
// model default here and keep their values.
void ReadSnmpAgentDefaults(SnmpAgentSettings& settings, const QString& iniPath)
{
    const QString section = QString::fromLatin1(kSnmpSection);
    settings.version = ReadOptionList(iniPath, section, QStringLiteral("Version"), 0);
    settings.readCommunity = IniReadString(section, QStringLiteral("Read_Community"), QString(), iniPath, kValueBufferSize);
    settings.writeCommunity =
        IniReadString(section, QStringLiteral("Write_Community"), QString(), iniPath, kValueBufferSize);
}

CXMLNode* AddTextChild(CXMLNode* parent, const QString& name, const QString& value)
{
    CXMLNode* child = parent->AddChild(name);
    // The cut follows the conversion because the limit counts bytes, not characters: 300
    // characters of two bytes each make 600 bytes, of which 511 are kept.
    if (child)
        child->SetText(ToNarrow(value).left(kElementTextMax));
    return child;
}

bool ReadTextChild(CXMLNode* parent, const QString& name, QString& value)
{
    CXMLNode* child = FirstChildNamed(parent, name);
    if (!child)
        return false;
    // Cut while still narrow, so that the limit counts bytes here too.
    value = FromNarrow(child->GetText().left(kElementTextMax));
    return true;
}

bool ReadIntChild(CXMLNode* parent, const QString& name, int& value)
{
    QString text;
    if (!ReadTextChild(parent, name, text))
        return false;
    value = LeadingInt(text);
    return true;
}

CXMLNode* SaveSnmpAgentXml(CXMLNode* serviceConfiguration, const SnmpAgentSettings& settings)
{
    if (!serviceConfiguration)
        return nullptr;
    CXMLNode* server = serviceConfiguration->AddChild(QStringLiteral("SNMPServer"));
    server->AddAttr(QStringLiteral("ModuleEnable"), settings.moduleEnable ? QStringLiteral("1") : QStringLiteral("0"));
    AddTextChild(server, QStringLiteral("Contact"), settings.contact);
    AddTextChild(server, QStringLiteral("Location"), settings.location);
    // The XML counts versions from 1, so index 0 is written as "1"; LoadSnmpAgentXml subtracts the
    // 1 again.
    AddTextChild(server, QStringLiteral("VersionEnable"), QString::number(settings.version.index + 1));
    CXMLNode* v1v2c = server->AddChild(QStringLiteral("SNMPV1V2C"));
    AddTextChild(v1v2c, QStringLiteral("ReadCommunity"), settings.readCommunity);
    AddTextChild(v1v2c, QStringLiteral("WriteCommunity"), settings.writeCommunity);
    return server;
}

CXMLNode* LoadSnmpAgentXml(CXMLNode* serviceConfiguration, SnmpAgentSettings& settings, int position)
{
    // With a single "SNMPServer" in the file, a reader at position 1 finds none of its own and
    // falls back to that first one.
    CXMLNode* server = ChildNamedAt(serviceConfiguration, QStringLiteral("SNMPServer"), position);
    if (!server)
        server = FirstChildNamed(serviceConfiguration, QStringLiteral("SNMPServer"));
    if (!server)
        return nullptr;
    // A value above 0 switches the agent on, and 0 or a negative one switches it off; without the
    // attribute the switch keeps its value.
    if (CXMLNodeAttr* enable = server->FindAttr(QStringLiteral("ModuleEnable")))
        settings.moduleEnable = LeadingInt(enable->GetValue()) > 0 ? 1 : 0;
    ReadTextChild(server, QStringLiteral("Contact"), settings.contact);
    ReadTextChild(server, QStringLiteral("Location"), settings.location);
    int version = 0;
    // The local variable keeps a missing element from changing the index, since the subtraction
    // runs just after a successful read.
    if (ReadIntChild(server, QStringLiteral("VersionEnable"), version))
        settings.version.index = version - 1;
    if (CXMLNode* v1v2c = FirstChildNamed(server, QStringLiteral("SNMPV1V2C"))) {
        ReadTextChild(v1v2c, QStringLiteral("ReadCommunity"), settings.readCommunity);
        ReadTextChild(v1v2c, QStringLiteral("WriteCommunity"), settings.writeCommunity);
    }
    return server;
}
