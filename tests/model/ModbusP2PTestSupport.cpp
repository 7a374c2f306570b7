/*
 * Builds the test data for the Modbus and peer-to-peer tests and turns properties and XML into
 * plain text that can be compared. The constructor registers the models and then creates one
 * group. MakeConfig adds configurations to that group, and the lookup helpers go from a
 * configuration through a slot to a typed property. The XML helpers at the end accept a null
 * element, so a missing element shows up as a failed comparison instead of a crash.
 */
#include "ModbusP2PTestSupport.h"

#include "GroupTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceTextReader.h"
#include "DeviceTextWriter.h"
#include "ResultCodes.h"
#include "StringTable.h"
#include "XMLNode.h"
#include "XMLParser.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/DeviceP2PPropertyEx.h"

namespace {

// The leading newline puts the section header on a line of its own after whatever text precedes
// it. Item 1 has no DataSize1, so the tests see the value used for an absent key. Item 3 starts at
// 65534 with four channels and so runs past 65535. Master 2 has blank values, and master 3 has an
// address part above 255. The K3100 section must stay unread by this unit.
const char kMainModbus[] = "\n[IOSetting]\nChannelCount=10\n"
                           "Channel1=0\nChannel2=0\nChannel3=1\nChannel4=1\nChannel5=1\n"
                           "Channel6=3\nChannel7=3\nChannel8=5\nChannel9=5\nChannel10=4\n"
                           "IRCount=16\nFIRCount=8\nBIRCount=0\nDWIRCount=4\n"
                           "\n[DefaultModbusSetting]\nModbusCount=3\n"
                           "Description1=DI\nStartAddress1=0\nFuncCode1=2\nTotalChannel1=8\nObjectType1=0\nAttribute1=0\n"
                           "Description2=Word\nStartAddress2=100\nDataSize2=2\nFuncCode2=4\nTotalChannel2=3\n"
                           "ObjectType2=8\nAttribute2=5\nChannelIndexOffset2=4\n"
                           "Description3=DO\nStartAddress3=65534\nFuncCode3=1\nTotalChannel3=4\nObjectType3=1\n"
                           "\n[K3100_DefaultModbusSetting]\nModbusCount=1\nDescription1=Not for this unit\n"
                           "\n[P2P]\nCount=16\nPort=9400\n"
                           "\n[ModbusMasterSetting]\nMasterProfileMaxCount=4\nModbusMasterCount=3\n"
                           "DevName1=PLC\nIP1=192.168.1.10\nPort1=5020\nDeplayBetweenPolls1=250\nConnectionTimeout1=1500\n"
                           "ReConnectDelay1=2500\nReConnectCycle1=7\nCycleDelay1=9\nPollingTimeout1=1200\n"
                           "PollingRetries1=1\nStatusName1=PlcStatus\n"
                           "IP2=\nPort2=\n"
                           "IP3=300.1.1.1\n";

// Start addresses 10 and 20 are the values before the slot offset is added; in slot 1 they become
// 3010 and 3020. A master count is given although a module must end up without master devices.
const char kModuleModbus[] = "\n[IOSetting]\nChannelCount=6\nChannel1=0\nChannel2=0\nChannel3=0\nChannel4=0\n"
                             "Channel5=5\nChannel6=5\n"
                             "\n[DefaultModbusSetting]\nModbusCount=2\n"
                             "Description1=Mod DI\nStartAddress1=10\nFuncCode1=2\nTotalChannel1=4\nObjectType1=0\n"
                             "Description2=Mod AO\nStartAddress2=20\nFuncCode2=3\nTotalChannel2=2\nObjectType2=5\n"
                             "\n[K3100_DefaultModbusSetting]\nModbusCount=1\nDescription1=Not for a module\n"
                             "\n[ModbusMasterSetting]\nModbusMasterCount=2\n";

// Both tables are present with different counts, 2 and 5, so reading the wrong section would show
// in the number of items.
const char kK3110Modbus[] = "\n[IOSetting]\nChannelCount=4\nChannel1=0\nChannel2=0\nChannel3=0\nChannel4=0\n"
                            "\n[K3100_DefaultModbusSetting]\nModbusCount=2\n"
                            "Description1=DI\nStartAddress1=0\nFuncCode1=2\nTotalChannel1=4\n"
                            "Description2=DI Value\nStartAddress2=48\nFuncCode2=4\nTotalChannel2=1\n"
                            "\n[DefaultModbusSetting]\nModbusCount=5\n"
                            "\n[P2P]\nCount=4\n";

} // namespace

ModbusP2PTest::ModbusP2PTest()
{
    TestModel main = MakeModel(QStringLiteral("M-MAIN"), QStringLiteral("M-Main"),
                               {"GeneralInfo", "NetworkSetting", "IO Setting", "Modbus Setting"}, 1);
    main.extra = QString::fromLatin1(kMainModbus);
    AddModel(main);
    TestModel module = MakeModel(QStringLiteral("M-MOD"), QStringLiteral("M-MOD Module"), {"IO Setting", "Modbus Setting"});
    module.expansion = 1;
    module.extra = QString::fromLatin1(kModuleModbus);
    AddModel(module);
    // Without a Modbus Setting page, a slot of this model yields no Modbus property.
    AddExpansionModel(QStringLiteral("M-BARE"), QStringLiteral("M-Bare"), {"IO Setting"});
    TestModel k3110 = MakeModel(QStringLiteral("K-3110"), QStringLiteral("K3110"), {"GeneralInfo", "IO Setting", "Modbus Setting"}, 1);
    k3110.k3100 = 1;
    k3110.extra = QString::fromLatin1(kK3110Modbus);
    AddModel(k3110);
    m_group = std::make_unique<CDeviceConfigGroup>(QStringLiteral("Group 1"));
}

ModbusP2PTest::~ModbusP2PTest()
{
    m_group.reset();
}

// Slot 0 is the main unit, so modules[0] goes to slot 1. Each call adds another configuration to
// the same group, which lets a test hold a source and a target side by side.
CDeviceConfig* ModbusP2PTest::MakeConfig(const QStringList& modules)
{
    CDeviceConfig* config = m_group->AddDeviceConfig(QStringLiteral("M-MAIN"));
    for (int i = 0; i < modules.size(); ++i)
        config->AddDeviceConfigSlot(modules[i], i + 1, false, 1);
    return config;
}

// Gives null for a null configuration, a missing slot or a slot without the property, since
// dynamic_cast passes null through. Tests use this to check that a module has no table.
CDeviceModbusSettingProperty* ModbusP2PTest::Modbus(CDeviceConfig* config, int slot)
{
    CDeviceConfigSlot* s = config ? config->GetSlot(slot) : nullptr;
    return s ? dynamic_cast<CDeviceModbusSettingProperty*>(s->GetPropertyByType(kPropModbus)) : nullptr;
}

CDeviceP2PPropertyEx* ModbusP2PTest::P2P(CDeviceConfig* config)
{
    CDeviceConfigSlot* s = config ? config->GetSlot(0) : nullptr;
    return s ? dynamic_cast<CDeviceP2PPropertyEx*>(s->GetPropertyByType(kPropP2P)) : nullptr;
}

CP2PRule* ModbusP2PTest::AddRule(CDeviceP2PPropertyEx* p2p, int localSlot, int outputType, int outputChannel, int inputType)
{
    return AddP2PRule(p2p, localSlot, outputType, outputChannel, inputType);
}

QString ModbusP2PTest::P2PLine(int textId, int position)
{
    // Each %d in the text is replaced, so a text "Rule %d" at position 3 would give "[P2P] Rule
    // 3".
    return QStringLiteral("[P2P] ") + LoadStr(textId).replace(QStringLiteral("%d"), QString::number(position));
}

QByteArray ModbusP2PTest::SaveXml(CDeviceConfigProperty& property)
{
    return SavePropertyXml(property);
}

void ModbusP2PTest::LoadXml(CDeviceConfigProperty& property, const QByteArray& xml)
{
    LoadPropertyXml(property, xml);
}

QByteArray ModbusP2PTest::ExportText(CDeviceConfigProperty& property)
{
    return ExportSectionText(property);
}

QString ModbusP2PTest::ImportText(CDeviceConfigProperty& property, const QByteArray& text)
{
    return ImportSectionText(property, text);
}

QStringList AttributeTexts(const tinyxml2::XMLElement* element)
{
    QStringList out;
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next())
        out.append(QString::fromUtf8(a->Name()) + u'=' + QString::fromUtf8(a->Value()));
    return out;
}

// Lists direct children only. A repeated name appears once per element, and text or comments
// between elements are skipped.
QStringList ChildElementNames(const tinyxml2::XMLElement* element)
{
    QStringList out;
    for (const tinyxml2::XMLElement* c = element ? element->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
        out.append(QString::fromUtf8(c->Name()));
    return out;
}
