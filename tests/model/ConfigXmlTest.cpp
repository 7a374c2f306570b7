// The configuration XML: the "Project" skeleton and where its values come from, expansion
// modules with their addresses and device text, failures that must not pass as a save, and the
// load order with its second pass.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "ModelTestSupport.h"
#include "ProgramSettings.h"
#include "ResultCodes.h"
#include "XMLNode.h"
#include "XMLParser.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <tinyxml2.h>

namespace {

// Saves configurations to one file, examines it and loads it or hand-written documents back. Saved
// files are parsed with tinyxml2 directly, and these small helpers turn an element's attributes
// and children into lists so that order is compared too. Loads go through the program's own XML
// layer, as the real open does. Tests about contents use the real property kinds; tests about call
// order install recording kinds first and read m_log. The failure tests put a file or a link where
// a folder is expected in the work folder.
QStringList Attributes(const tinyxml2::XMLElement* element)
{
    QStringList out;
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next())
        out.append(QStringLiteral("%1=%2").arg(QString::fromUtf8(a->Name()), QString::fromUtf8(a->Value())));
    return out;
}

// Takes direct child elements alone and passes over text, so a list comparison also catches a
// missing, repeated or misplaced element.
QStringList ChildNames(const tinyxml2::XMLElement* element)
{
    QStringList out;
    for (const tinyxml2::XMLElement* c = element->FirstChildElement(); c; c = c->NextSiblingElement())
        out.append(QString::fromUtf8(c->Name()));
    return out;
}

class ConfigXmlTest : public ModelTest {
protected:
    ConfigXmlTest()
    {
        TestModel main = MakeModel(QStringLiteral("N-MAIN"), QStringLiteral("N-Main"),
                                   {"GeneralInfo", "NetworkSetting", "IO Setting", "Modbus Setting", "VOPC",
                                    "DataLogging", "Security", "Serial Port"},
                                   1, 1);
        AddModel(main);
        // The module's id "X-MOD" and its model name "X-MOD Unit" differ on purpose, so that a
        // test can tell which of the two was written or found.
        AddExpansionModel(QStringLiteral("X-MOD"), QStringLiteral("X-MOD Unit"), {"IO Setting"});
        AddK3100Model(QStringLiteral("K-MAIN"), QStringLiteral("K3110"), {"GeneralInfo"});
        m_path = m_folders.Path(QStringLiteral("out/config.cfg"));
        QDir().mkpath(m_folders.Path(QStringLiteral("out")));
    }

    CDeviceConfig* MakeConfig(int modules, const QString& firstModuleIp = QStringLiteral("192.168.127.254"))
    {
        CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("N-MAIN"));
        for (int i = 1; i <= modules; ++i)
            config->AddDeviceConfigSlot(QStringLiteral("X-MOD"), i, false, 1);
        // When the main unit has no property of this class the cast gives null, and the
        // configuration is left without a module address.
        if (auto* network = dynamic_cast<CDeviceNetworkSettingProperty*>(config->GetSlot(0)->GetPropertyByType(kPropNetwork)))
            GiveFirstModuleAddress(*network, firstModuleIp);
        return config;
    }

    // As a loaded file gives it: only an edit on the page is checked, so any text can arrive.
    static void GiveFirstModuleAddress(CDeviceNetworkSettingProperty& network, const QString& address)
    {
        // Builds just the path the network property reads,
        // DeviceConfiguration/Slot_0/NetworkSetting/General, and lets LoadXML pick up the one
        // attribute.
        CXMLParser* parser = CXMLParser_New();
        CXMLNode* root = parser->Create(QStringLiteral("DeviceConfiguration"));
        root->AddChild(QStringLiteral("Slot_0"))
            ->AddChild(QStringLiteral("NetworkSetting"))
            ->AddChild(QStringLiteral("General"))
            ->AddAttr(QStringLiteral("PrivateIpFirstSlotSlaveModule"), address);
        network.LoadXML(root);
        // The nodes came from this parser, so it is released after LoadXML has finished with them.
        CXMLParser_Release(parser);
    }

    bool Parse(tinyxml2::XMLDocument& doc) { return doc.LoadFile(QFile::encodeName(m_path).constData()) == tinyxml2::XML_SUCCESS; }

    // Loads the saved file into the configuration through the XML layer.
    void Load(CDeviceConfig* config, int readGuid)
    {
        CXMLParser* parser = CXMLParser_New();
        ASSERT_NE(parser, nullptr);
        CXMLNode* root = nullptr;
        // The root is obtained through the parser, which therefore stays alive until LoadXML
        // returns. A readGuid of 1 takes over the file's GUID and 0 keeps the configuration's own.
        ASSERT_EQ(parser->Load(m_path, &root), 0);
        config->LoadXML(root, 0, readGuid);
        CXMLParser_Release(parser);
    }

    // Writes to the place m_path names, so a following Load reads exactly this document.
    void WriteDocument(const QByteArray& xml) { m_folders.WriteFile(QStringLiteral("out/config.cfg"), xml); }

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    QString m_path;
};

TEST_F(ConfigXmlTest, TheSkeletonCarriesTheModelTheClockAndTheGuid)
{
    CDeviceConfig* config = MakeConfig(2);
    // The fixed clock makes both stamps predictable: ReleaseDate becomes 20260102030405, and the
    // module's text has the same moment with a two-digit year, 260102030405.
    m_clock.SetUnixMs(1767323045000); // 2026-01-02 03:04:05 UTC
    ASSERT_EQ(config->SaveXML(m_path), S_OK);

    tinyxml2::XMLDocument doc;
    ASSERT_TRUE(Parse(doc));
    const tinyxml2::XMLElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Name(), "Project");
    EXPECT_EQ(Attributes(root), (QStringList{"ConfigVersion=2.1.0", "ReleaseDate=20260102030405", "CfgToolVersion=2.4.17",
                                             "GUID=" + ConfigGuidToText(config->GetGUID())}));
    EXPECT_EQ(ChildNames(root), QStringList{"Product"});
    const tinyxml2::XMLElement* product = root->FirstChildElement("Product");
    EXPECT_EQ(ChildNames(product), (QStringList{"SystemInformation", "DeviceConfiguration", "ServiceConfiguration"}));
    EXPECT_EQ(Attributes(product->FirstChildElement("SystemInformation")),
              (QStringList{"ModHwId=0x7001", "wModHwId=0x7001f", "cModHwId=", "cwModHwId=0x7001c"}));
    const tinyxml2::XMLElement* device = product->FirstChildElement("DeviceConfiguration");
    // The quantity counts the main unit as well, so two modules give 3.
    EXPECT_EQ(Attributes(device), QStringList{"SlotQuantity=3"});
    EXPECT_EQ(ChildNames(device), (QStringList{"Slot_0", "Slot_1", "Slot_2"}));
    const tinyxml2::XMLElement* module = device->FirstChildElement("Slot_1");
    // The module is written under its model name, not its id, and the first module takes the
    // address from the main unit's network setting unchanged.
    EXPECT_EQ(Attributes(module), (QStringList{"IP=192.168.127.254", "Model=X-MOD Unit"}));
    ASSERT_NE(module->GetText(), nullptr);
    const QString text = QString::fromLatin1(module->GetText());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Tessaro X-MOD Unit Remote Ethernet I/O Server Configuration")));
    EXPECT_TRUE(text.contains(QStringLiteral("IOEXP_ConfigDate = 260102030405")));
    // The file itself keeps the device text's CR LF line ends (a parser turns them into LF).
    const QByteArray bytes = CTestFolders::ReadFile(m_path);
    EXPECT_TRUE(bytes.contains("Configuration\r\n====="));
    EXPECT_TRUE(bytes.startsWith("<?xml"));
}

TEST_F(ConfigXmlTest, ModuleAddressesCountUpInTheLastOctetOnly)
{
    struct Row {
        QString first;
        QStringList expected;
    };
    const Row rows[] = {
        {QStringLiteral("192.168.127.254"), {"192.168.127.254", "192.168.127.255", "192.168.127.0"}},
        {QStringLiteral("not an address"), {"255.255.255.255", "255.255.255.0", "255.255.255.1"}},
        {QStringLiteral("10.1.2.300"), {"255.255.255.255", "255.255.255.0", "255.255.255.1"}},
        {QString(), {"255.255.255.255", "255.255.255.0", "255.255.255.1"}},
    };
    for (const Row& row : rows) {
        CDeviceConfig* config = MakeConfig(3, row.first);
        ASSERT_EQ(config->SaveXML(m_path), S_OK);
        tinyxml2::XMLDocument doc;
        ASSERT_TRUE(Parse(doc));
        const tinyxml2::XMLElement* device =
            doc.RootElement()->FirstChildElement("Product")->FirstChildElement("DeviceConfiguration");
        QStringList ips;
        for (int k = 1; k <= 3; ++k)
            ips.append(QString::fromUtf8(device->FirstChildElement(QStringLiteral("Slot_%1").arg(k).toUtf8())->Attribute("IP")));
        EXPECT_EQ(ips, row.expected) << row.first.toStdString();
        // Leaves the group empty again before the next row adds its own configuration.
        m_group.RemoveDeviceConfig(config);
    }
}

TEST_F(ConfigXmlTest, EachKindWritesUnderItsElementInPropertyOrder)
{
    RecordAllKinds();
    CDeviceConfig* config = MakeConfig(1);
    m_log.Take();
    ASSERT_EQ(config->SaveXML(m_path), S_OK);
    // The calls follow the order of the properties in the slot, even where that switches between
    // the two parent elements: kind 11 writes to Slot_0 between kinds 5 and 8, which write to
    // ServiceConfiguration. The module's one call comes last, under its own Slot_1.
    EXPECT_EQ(m_log.Filter(QStringLiteral("SaveXML")),
              (QStringList{"0@0:SaveXML(Slot_0)", "1@0:SaveXML(Slot_0)", "2@0:SaveXML(Slot_0)",
                           "3@0:SaveXML(ServiceConfiguration)", "4@0:SaveXML(ServiceConfiguration)",
                           "5@0:SaveXML(ServiceConfiguration)", "11@0:SaveXML(Slot_0)",
                           "8@0:SaveXML(ServiceConfiguration)", "9@0:SaveXML(ServiceConfiguration)",
                           "7@0:SaveXML(ServiceConfiguration)", "2@1:SaveXML(Slot_1)"}));
    tinyxml2::XMLDocument doc;
    ASSERT_TRUE(Parse(doc));
    const tinyxml2::XMLElement* product = doc.RootElement()->FirstChildElement("Product");
    EXPECT_EQ(ChildNames(product->FirstChildElement("ServiceConfiguration")),
              (QStringList{"Kind3", "Kind4", "Kind5", "Kind8", "Kind9", "Kind7"}));
    // Kind 11 was saved after kinds 3 to 5 but ends up right behind Kind2, because each parent
    // collects its own children in call order.
    EXPECT_EQ(ChildNames(product->FirstChildElement("DeviceConfiguration")->FirstChildElement("Slot_0")),
              (QStringList{"Kind0", "Kind1", "Kind2", "Kind11"}));
}

// For this series SaveXML writes the plain device text to the path it is given, with no XML around
// it. Code that reads the file back has to tell the two forms apart.
TEST_F(ConfigXmlTest, AK3100MainUnitWritesItsDeviceTextInstead)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("K-MAIN"));
    ASSERT_EQ(config->SaveXML(m_path), S_OK);
    const QByteArray bytes = CTestFolders::ReadFile(m_path);
    EXPECT_TRUE(bytes.startsWith("Tessaro K3110 Remote Ethernet I/O Server Configuration\r\n"));
    EXPECT_FALSE(bytes.contains("<?xml"));
}

TEST_F(ConfigXmlTest, AFileThatCannotBeWrittenIsAFailure)
{
    CDeviceConfig* config = MakeConfig(0);
    // A plain file where the path needs a folder makes the write fail whatever rights the test
    // runs with. Both the XML form and the text form must report it.
    m_folders.WriteFile(QStringLiteral("blocker"), "a file, not a folder");
    EXPECT_EQ(config->SaveXML(m_folders.Path(QStringLiteral("blocker/config.cfg"))), E_FAIL);
    CDeviceConfig* k3100 = m_group.AddDeviceConfig(QStringLiteral("K-MAIN"));
    EXPECT_EQ(k3100->SaveXML(m_folders.Path(QStringLiteral("blocker/config.txt"))), E_FAIL);
}

TEST_F(ConfigXmlTest, AModuleWhoseDeviceTextFailsFailsTheSaveAndLeavesNoFile)
{
    CDeviceConfig* config = MakeConfig(1);
    const QString work = GetTempFolderPath();
    ASSERT_FALSE(work.isEmpty());
    // Clears a folder left from earlier, since a file cannot be opened for writing where a folder
    // of the same name stands.
    QDir(work + QStringLiteral("/Temp")).removeRecursively();
    ASSERT_TRUE(MakeFolderPath(work));
    QFile blocker(work + QStringLiteral("/Temp"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder must go
    blocker.close();

    // Each module's text passes through the Temp folder on its way into the XML. When that step
    // fails the save has to stop before the target is written, or a project would hold a
    // configuration with a module missing.
    EXPECT_EQ(config->SaveXML(m_path), E_FAIL);
    EXPECT_FALSE(QFileInfo::exists(m_path));
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, 2145);
    // The blocking file has to go, or later saves with modules in the same work folder would fail
    // too.
    QFile::remove(work + QStringLiteral("/Temp"));
}

TEST_F(ConfigXmlTest, TheModuleTextFolderIsRemovedAndALinkInItsPlaceIsNeverFollowed)
{
    const QString work = GetTempFolderPath();
    ASSERT_TRUE(MakeFolderPath(work));
    const QString outside = m_folders.Path(QStringLiteral("outside"));
    QDir().mkpath(outside);
    m_folders.WriteFile(QStringLiteral("outside/keep.txt"), "keep");
    // The link leads out of the work folder. The save must replace the link itself, because
    // writing or clearing through it would touch files that belong elsewhere.
    ASSERT_TRUE(QFile::link(outside, work + QStringLiteral("/Temp")));

    CDeviceConfig* config = MakeConfig(1);
    ASSERT_EQ(config->SaveXML(m_path), S_OK);
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/Temp")));
    // The exists check follows a link and reports on its target, so a link left behind has to be
    // looked for separately.
    EXPECT_FALSE(QFileInfo(work + QStringLiteral("/Temp")).isSymLink());
    // The old file shows that nothing was deleted through the link, and the missing module text
    // shows that nothing was written through it.
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/X-MOD Unit.txt")));
}

TEST_F(ConfigXmlTest, LoadingRebuildsModulesInAscendingOrderAndHonoursTheGuidFlag)
{
    CDeviceConfig* saved = MakeConfig(2);
    ASSERT_EQ(saved->SaveXML(m_path), S_OK);

    CDeviceConfig* keep = MakeConfig(0);
    const ConfigGuid own = keep->GetGUID();
    // The configuration starts with its main unit alone, so both modules come from the file.
    // Loading with 0 leaves its GUID as it was.
    Load(keep, 0);
    EXPECT_EQ(keep->GetGUID(), own);
    ASSERT_EQ(keep->GetSlotCount(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(keep->GetSlotAt(p)->GetSlotIndex(), p);
        EXPECT_EQ(keep->GetSlotAt(p)->IsExpansion(), p > 0 ? 1 : 0);
    }
    // The file says "X-MOD Unit", while the slot answers with the id "X-MOD": the load found the
    // model by its model name.
    EXPECT_EQ(keep->GetSlot(1)->GetModelString(), QStringLiteral("X-MOD"));
    EXPECT_EQ(keep->GetSlot(2)->GetModelString(), QStringLiteral("X-MOD"));

    CDeviceConfig* take = MakeConfig(0);
    Load(take, 1);
    EXPECT_EQ(take->GetGUID(), saved->GetGUID());
}

// Kinds 2 and 8, channels and serial tags, load first; then InitvTag rebuilds the tag pool, and
// the other kinds follow in property order without those two. Kinds loaded later may refer to
// channels and tags, so these must be in place by then. Kind 2 receives the Slot_0 element itself,
// while kinds 0, 1 and 11 receive its parent DeviceConfiguration and look up their slot from
// there.
TEST_F(ConfigXmlTest, LoadingReadsChannelsAndSerialTagsBeforeTheRestAndGivesEachKindItsElement)
{
    RecordAllKinds();
    CDeviceConfig* saved = MakeConfig(2);
    ASSERT_EQ(saved->SaveXML(m_path), S_OK);
    CDeviceConfig* config = MakeConfig(0);
    m_log.Take();
    Load(config, 1);
    const QStringList expected = {
        "2@0:LoadXML(Slot_0)",
        "8@0:LoadXML(ServiceConfiguration)",
        "5@0:InitvTag",
        "0@0:LoadXML(DeviceConfiguration)",
        "1@0:LoadXML(DeviceConfiguration)",
        "3@0:LoadXML(ServiceConfiguration)",
        "4@0:LoadXML(ServiceConfiguration)",
        "5@0:LoadXML(ServiceConfiguration)",
        "11@0:LoadXML(DeviceConfiguration)",
        "9@0:LoadXML(ServiceConfiguration)",
        "7@0:LoadXML(ServiceConfiguration)",
    };
    QStringList calls = m_log.Lines().filter(QRegularExpression(QStringLiteral("LoadXML|Import|Alias|InitvTag")));
    EXPECT_EQ(calls, expected);
    m_log.Take();
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = nullptr;
    ASSERT_EQ(parser->Load(m_path, &root), 0);
    // The second pass goes to the peer-to-peer kind alone, so it can be run again over a loaded
    // configuration without loading the other kinds twice.
    config->LoadServiceConfiguration(root);
    CXMLParser_Release(parser);
    EXPECT_EQ(m_log.Lines(), QStringList{"9@0:LoadXML(ServiceConfiguration)"});
}

// The rebuild of the tag pool hangs on the serial property. This model has data logging, which
// takes that call in the test above, but no serial port, so InitvTag stays out while the channels
// still load before the rest.
TEST_F(ConfigXmlTest, WithoutASerialPropertyTheTagPoolIsNotRebuilt)
{
    RecordAllKinds();
    AddModel(MakeModel(QStringLiteral("N-PLAIN"), QStringLiteral("N-Plain"), {"IO Setting", "DataLogging"}));
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("N-PLAIN"));
    ASSERT_EQ(config->SaveXML(m_path), S_OK);
    m_log.Take();
    Load(config, 0);
    EXPECT_TRUE(m_log.Filter(QStringLiteral("InitvTag")).isEmpty());
    EXPECT_EQ(m_log.Filter(QStringLiteral("LoadXML")),
              (QStringList{"2@0:LoadXML(Slot_0)", "5@0:LoadXML(ServiceConfiguration)"}));
}

TEST_F(ConfigXmlTest, MissingSkeletonPartsSkipTheirStepsAndACountIsBoundedByTheElements)
{
    RecordAllKinds();
    CDeviceConfig* config = MakeConfig(0);
    struct Row {
        const char* name;
        QByteArray xml;
        int slotCount;
        QStringList loads;
    };
    // An empty loads list means that the row checks just the slot count. A missing
    // ServiceConfiguration skips kinds 3, 4, 5, 8, 9 and 7, but the tag pool is still rebuilt. The
    // huge quantity ends at the two modules present, giving 3 slots. A module without a Model
    // attribute gets no slot, so that row ends with 2, whereas an unknown model does get one.
    const Row rows[] = {
        {"NoProduct", "<?xml version=\"1.0\"?><Project GUID=\"zz\"/>", 1, {"5@0:InitvTag"}},
        {"NoService",
         "<Project><Product><DeviceConfiguration SlotQuantity=\"1\"><Slot_0/></DeviceConfiguration></Product></Project>", 1,
         {"2@0:LoadXML(Slot_0)", "5@0:InitvTag", "0@0:LoadXML(DeviceConfiguration)", "1@0:LoadXML(DeviceConfiguration)",
          "11@0:LoadXML(DeviceConfiguration)"}},
        {"HugeCountTwoModules",
         "<Project><Product><DeviceConfiguration SlotQuantity=\"999999999\"><Slot_0/>"
         "<Slot_1 Model=\"X-MOD Unit\"/><Slot_2 Model=\"X-MOD Unit\"/></DeviceConfiguration>"
         "<ServiceConfiguration/></Product></Project>",
         3, {}},
        {"ModuleWithoutModelIsSkipped",
         "<Project><Product><DeviceConfiguration SlotQuantity=\"3\"><Slot_0/><Slot_1/>"
         "<Slot_2 Model=\"X-MOD\"/></DeviceConfiguration></Product></Project>",
         2, {}},
        {"UnknownModuleModelGivesAnEmptySlot",
         "<Project><Product><DeviceConfiguration SlotQuantity=\"2\"><Slot_0/>"
         "<Slot_1 Model=\"Q-Nothing\">[2. I/O Configurations]</Slot_1></DeviceConfiguration></Product></Project>",
         2, {}},
    };
    // The rows share one configuration, so each load also has to drop the modules of the row
    // before: the count falls from 3 to 2 after the row with two modules.
    for (const Row& row : rows) {
        WriteDocument(row.xml);
        m_log.Take();
        Load(config, 1);
        EXPECT_EQ(config->GetSlotCount(), row.slotCount) << row.name;
        if (!row.loads.isEmpty()) {
            EXPECT_EQ(m_log.Lines().filter(QRegularExpression(QStringLiteral("LoadXML|InitvTag"))), row.loads) << row.name;
        }
    }
    EXPECT_EQ(config->GetSlot(1)->GetPropertyCount(), 0); // the unknown module of the last row
}

// Of the five sections in the text, the second reaches the channel property as "CH1=1|CH2=2" and
// the fifth as its alias line "A1=pump", in that order. The model, Modbus and SNMP sections lead
// to no import call. The model is given by its id here, which works as well as the model name.
TEST_F(ConfigXmlTest, AModuleImportsOnlyItsChannelAndAliasSections)
{
    RecordAllKinds();
    WriteDocument("<Project><Product><DeviceConfiguration SlotQuantity=\"2\"><Slot_0/>"
                  "<Slot_1 Model=\"X-MOD\">[1. Model]\r\nMOD_NAME=x\r\n[2. I/O Configurations]\r\nCH1=1\r\nCH2=2\r\n"
                  "[3. Modbus address table]\r\nM=1\r\n[5. Alias Settings]\r\nA1=pump\r\n[8. SNMP Settings]\r\n&lt;END&gt;\r\n"
                  "</Slot_1></DeviceConfiguration></Product></Project>");
    CDeviceConfig* config = MakeConfig(0);
    m_log.Take();
    Load(config, 0);
    // Keeps just the calls made in slot 1, since the main unit's properties log during the same
    // load.
    EXPECT_EQ(m_log.Lines().filter(QStringLiteral("@1:")).filter(QRegularExpression(QStringLiteral("Import|Alias"))),
              (QStringList{"2@1:Import(CH1=1|CH2=2)", "2@1:Alias(A1=pump)"}));
}

// The real kinds are in use here, so the rules pass through an actual load and save. The escaped
// ampersand in the timer's ID has to be read as one character and escaped again on writing.
TEST_F(ConfigXmlTest, ALoadedRuleSubtreeIsWrittenBackUnchanged)
{
    const QByteArray tapflow = "<Tapflow><TimeScheduler><Timer Qty=\"1\"><countdown index=\"1\" ID=\"T &amp; 1\" "
                               "type=\"0\" setTimeSeconds=\"5\" enable=\"1\"/></Timer><Schedule Qty=\"0\"/>"
                               "</TimeScheduler><Trigger_Group Qty=\"0\"/><Event_Group Qty=\"0\"/><Rule_list Qty=\"0\"/>"
                               "<MetaData><Valid_Rule Qty=\"0\"/></MetaData></Tapflow>";
    WriteDocument("<Project GUID=\"01234567-89ab-cdef-0123-456789abcdef\"><Product><DeviceConfiguration SlotQuantity=\"1\">"
                  "<Slot_0/></DeviceConfiguration><ServiceConfiguration>" + tapflow +
                  "</ServiceConfiguration></Product></Project>");
    CDeviceConfig* config = MakeConfig(0);
    Load(config, 1);
    EXPECT_EQ(ConfigGuidToText(config->GetGUID()), QStringLiteral("01234567-89ab-cdef-0123-456789abcdef"));
    ASSERT_EQ(config->SaveXML(m_path), S_OK);

    tinyxml2::XMLDocument doc;
    ASSERT_TRUE(Parse(doc));
    const tinyxml2::XMLElement* saved =
        doc.RootElement()->FirstChildElement("Product")->FirstChildElement("ServiceConfiguration")->FirstChildElement("Tapflow");
    ASSERT_NE(saved, nullptr);
    // Both trees are printed in compact form by the same printer, so indentation plays no part and
    // what counts is elements, attributes, values and their order.
    tinyxml2::XMLPrinter printer(nullptr, true);
    saved->Accept(&printer);
    tinyxml2::XMLDocument expected;
    expected.Parse(tapflow.constData());
    tinyxml2::XMLPrinter expectedPrinter(nullptr, true);
    expected.RootElement()->Accept(&expectedPrinter);
    EXPECT_STREQ(printer.CStr(), expectedPrinter.CStr());
}

} // namespace
