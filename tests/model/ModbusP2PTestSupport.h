#pragma once
// Model files and round-trip helpers shared by the Modbus and peer-to-peer tests: a main unit
// with address items, masters and peer-to-peer, expansion modules with and without a Modbus
// table, and a K3100 module; a property's XML as text, and its device text in both directions.

#include "DeviceConfigGroup.h"
#include "ModelTestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <tinyxml2.h>

class CDeviceModbusSettingProperty;
class CDeviceP2PPropertyEx;
class CP2PRule;

class ModbusP2PTest : public ModelTest {
protected:
    ModbusP2PTest();
    ~ModbusP2PTest() override;

    // A configuration of "M-MAIN" with the given expansion model keys in slots 1, 2, ...
    CDeviceConfig* MakeConfig(const QStringList& modules = {});
    static CDeviceModbusSettingProperty* Modbus(CDeviceConfig* config, int slot);
    static CDeviceP2PPropertyEx* P2P(CDeviceConfig* config);

    // The property's SaveXML under a "ServiceConfiguration" root, as document text.
    static QByteArray SaveXml(CDeviceConfigProperty& property);
    // Parses the text and hands its root element to the property's LoadXML.
    static void LoadXml(CDeviceConfigProperty& property, const QByteArray& xml);
    static QByteArray ExportText(CDeviceConfigProperty& property);
    // Reads the text with the property's ImportCfgSection; returns the header it handed back.
    static QString ImportText(CDeviceConfigProperty& property, const QByteArray& text);

    // Appends a rule with that output (and input kind) to the property, which must have room.
    static CP2PRule* AddRule(CDeviceP2PPropertyEx* p2p, int localSlot, int outputType, int outputChannel, int inputType = 0);
    // A dependency line: "[P2P] " and the text of the id with the rule position in it.
    static QString P2PLine(int textId, int position);

    std::unique_ptr<CDeviceConfigGroup> m_group;
};

// "name=value" for every attribute, in document order.
QStringList AttributeTexts(const tinyxml2::XMLElement* element);
QStringList ChildElementNames(const tinyxml2::XMLElement* element);
