#pragma once
// What the SNMP agent kind and the SNMP v1/v2c kind have in common: the agent switch, contact,
// location, version choice and the v1/v2c communities, with their model defaults (section
// [SNMP]) and their "SNMPServer" element. Element texts are held in the system code page in the
// XML, as the device reads them, and at most 511 bytes long.

#include "ModelOptionList.h"

#include <QString>

class CXMLNode;

struct SnmpAgentSettings {
    int moduleEnable = 0;
    OptionList version;
    QString contact;
    QString location;
    QString readCommunity;
    QString writeCommunity;
};

inline constexpr char kSnmpSection[] = "SNMP";

// Version options from `Version` (index 0) and the communities from `Read_Community` and
// `Write_Community` of the model file.
void ReadSnmpAgentDefaults(SnmpAgentSettings& settings, const QString& iniPath);
// Adds "SNMPServer" with the agent switch, "Contact", "Location", "VersionEnable" (index + 1)
// and "SNMPV1V2C" under the element, and returns it.
CXMLNode* SaveSnmpAgentXml(CXMLNode* serviceConfiguration, const SnmpAgentSettings& settings);
// Reads them back from "SNMPServer", which it returns (null, with nothing read, when missing).
// A missing element leaves its field as it was. A unit with both SNMP kinds writes one
// "SNMPServer" per kind, in its property order; position picks the reader's own (0 the first),
// and a file with fewer such elements is read from its first.
CXMLNode* LoadSnmpAgentXml(CXMLNode* serviceConfiguration, SnmpAgentSettings& settings, int position = 0);

// A child holding the value as narrow element text, cut to 511 bytes.
CXMLNode* AddTextChild(CXMLNode* parent, const QString& name, const QString& value);
// The text of the first child of that name; false, with the value untouched, when there is none.
bool ReadTextChild(CXMLNode* parent, const QString& name, QString& value);
// The same for a decimal element text (an empty text reads as 0).
bool ReadIntChild(CXMLNode* parent, const QString& name, int& value);
