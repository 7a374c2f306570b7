// The SNMP agent kind and the SNMP v1/v2c kind: their model defaults, their "SNMPServer"
// element with texts in the system code page, and the v1/v2c kind's device-text section with
// its trap servers and the traps of the slot's channels.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceTextReader.h"
#include "DeviceTextWriter.h"
#include "IdentityTestSupport.h"
#include "ModelTestSupport.h"
#include "ResultCodes.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceSNMPServerSettingProperty.h"
#include "properties/DeviceSNMPServerV1V2CSettingProperty.h"

#include <memory>

namespace {

// Takes the two SNMP kinds through their storage forms: the SNMPServer XML element, which both
// write, and the device-text section of the v1/v2c kind. The fixture registers one model with an
// [SNMP] section and one without, and its helpers build a property, save or export it and feed the
// result to another. Traps derive from the channels of a slot, so the trap tests register a model
// with chosen channels first and then build a whole configuration from it. The K3100 test carries
// the same section through a complete file, next to the general information.
const QString kAgentKey = QStringLiteral("N-SNMP");
const QString kBareKey = QStringLiteral("N-BARE");

// The five option lists differ from one another, so a getter that reads another one's key is
// noticed. The trap server count of 1 likewise differs from the 2 that a model without this key
// gets.
const char kSnmpExtra[] = "\n[SNMP]\n"
                          "Version=V1,V2c,V3\n"
                          "Read_Community=public\n"
                          "Write_Community=private\n"
                          "V3ReadAuthProtocol=MD5,SHA\n"
                          "V3ReadPrivacyProtocol=DES,AES\n"
                          "V3RWAuthProtocol=MD5,SHA,None\n"
                          "V3RWPrivacyProtocol=DES\n"
                          "SNMPTrapServerCount=1\n";

// Both models list both SNMP kinds, but only kAgentKey has the [SNMP] section. Loading into a
// kBareKey property shows that a value came through the saved form: its own communities are empty,
// while a kAgentKey property would answer "public" even if nothing had been read.
class SnmpTest : public ModelTest {
protected:
    SnmpTest()
    {
        TestModel agent = MakeModel(kAgentKey, QStringLiteral("N-Snmp"), {"SNMP Server", "SNMP Server V1V2C"});
        // Has to be set before AddModel registers the model, or the file would lack the section.
        agent.extra = QString::fromLatin1(kSnmpExtra);
        AddModel(agent);
        AddModel(MakeModel(kBareKey, QStringLiteral("N-Bare"), {"SNMP Server", "SNMP Server V1V2C"}));
    }

    // Builds a property with no slot behind it. That is enough for the fields and the XML element,
    // but such a property has no channels and therefore no traps.
    template <typename Property>
    static std::unique_ptr<Property> Make(const QString& key)
    {
        auto property = std::make_unique<Property>(nullptr, nullptr);
        property->InitFromModelIni(key);
        return property;
    }

    // The property appends its SNMPServer element to the root made here; Load passes the same kind
    // of root back.
    template <typename Property>
    static QByteArray Save(Property& property)
    {
        CTestDocument document;
        property.SaveXML(document.Create(QStringLiteral("ServiceConfiguration")));
        return document.Print();
    }

    // LoadXML gets the parent element and looks for SNMPServer beneath it. The document is gone
    // when this helper returns, so the property may not keep pointers into it. A failed ASSERT_NE
    // leaves only this helper, not the calling test, which then goes on with an unloaded property.
    template <typename Property>
    static void Load(Property& property, const QByteArray& xml)
    {
        CTestDocument document;
        CXMLNode* root = document.Parse(xml);
        ASSERT_NE(root, nullptr) << xml.constData();
        property.LoadXML(root);
    }

    // Latin-1 maps each byte to one character, so the comparison sees the exact bytes written,
    // tabs and line ends included.
    static QString Export(CDeviceSNMPServerV1V2CSettingProperty& property, int enable = 1)
    {
        CDeviceTextWriter writer;
        property.ExportCfgSection(writer, enable, 0);
        return QString::fromLatin1(writer.Bytes());
    }

    static void Import(CDeviceSNMPServerV1V2CSettingProperty& property, const QByteArray& text)
    {
        CDeviceTextReader reader(text);
        // The marker makes the check below meaningful: a null string compares equal to QString(),
        // so without it the test would pass even if ImportCfgSection never assigned next.
        QString next = QStringLiteral("untouched");
        property.ImportCfgSection(reader, next);
        EXPECT_EQ(next, QString());
    }
};

// ---- Agent kind -------------------------------------------------------------------------------

TEST_F(SnmpTest, AFreshAgentHasTheModelsListsAndCommunities)
{
    auto agent = Make<CDeviceSNMPServerSettingProperty>(kAgentKey);
    EXPECT_EQ(agent->GetModuleEnable(), 0);
    EXPECT_EQ(agent->GetVersionOptions(), (QStringList{"V1", "V2c", "V3"}));
    EXPECT_EQ(agent->GetReadCommunity(), QStringLiteral("public"));
    EXPECT_EQ(agent->GetWriteCommunity(), QStringLiteral("private"));
    EXPECT_EQ(agent->GetV3ReadAuthProtocolOptions(), (QStringList{"MD5", "SHA"}));
    EXPECT_EQ(agent->GetV3ReadPrivacyProtocolOptions(), (QStringList{"DES", "AES"}));
    EXPECT_EQ(agent->GetV3RWAuthProtocolOptions(), (QStringList{"MD5", "SHA", "None"}));
    EXPECT_EQ(agent->GetV3RWPrivacyProtocolOptions(), QStringList{"DES"});
    // Version and the four protocol choices are positions in their lists, and each starts at 0,
    // the first option.
    EXPECT_EQ((std::vector<int>{agent->GetVersionEnable(), agent->GetV3ReadAuthProtocol(), agent->GetV3ReadPrivacyProtocol(),
                                agent->GetV3RWAuthProtocol(), agent->GetV3RWPrivacyProtocol()}),
              (std::vector<int>(5, 0)));
    EXPECT_EQ(QStringList({agent->GetContact(), agent->GetLocation(), agent->GetReadOnlyUserName(),
                           agent->GetReadOnlyAuthenticPwd(), agent->GetReadOnlyPrivatePwd(), agent->GetReadWriteUserName(),
                           agent->GetReadWriteAuthenticPwd(), agent->GetReadWritePrivatePwd()}),
              QStringList(8, QString()));

    auto bare = Make<CDeviceSNMPServerSettingProperty>(kBareKey);
    // Without a Version key the text to split is empty, which gives one empty option and not an
    // empty list.
    EXPECT_EQ(bare->GetVersionOptions(), QStringList{QString()});
    EXPECT_EQ(bare->GetReadCommunity(), QString());
}

// Reads the element with tinyxml2 alone, so names, nesting and order are checked without LoadXML,
// which could hide an error that the save and the load share.
TEST_F(SnmpTest, TheAgentElementHoldsEveryFieldInItsPlace)
{
    auto agent = Make<CDeviceSNMPServerSettingProperty>(kAgentKey);
    agent->SetModuleEnable(5);
    agent->SetVersionEnable(1);
    agent->SetContact(QStringLiteral("ops@example.test"));
    agent->SetV3ReadAuthProtocol(1);
    agent->SetReadOnlyUserName(QStringLiteral("reader"));
    agent->SetReadWritePrivatePwd(QStringLiteral("rwpriv"));

    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(Save(*agent).constData()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* server = doc.RootElement()->FirstChildElement("SNMPServer");
    ASSERT_NE(server, nullptr);
    // 5 was set but 1 is written: the attribute holds only on or off.
    EXPECT_EQ(AttributesOf(server), QStringList{"ModuleEnable=1"});
    EXPECT_EQ(ChildNamesOf(server), (QStringList{"Contact", "Location", "VersionEnable", "SNMPV1V2C", "SNMPV3"}));
    // The version is written one above its index: index 1, "V2c", becomes 2. The protocols below
    // are written as they are, so AuthenticProtocol 1 stays 1.
    EXPECT_STREQ(server->FirstChildElement("VersionEnable")->GetText(), "2");
    EXPECT_EQ(ChildNamesOf(server->FirstChildElement("SNMPV1V2C")), (QStringList{"ReadCommunity", "WriteCommunity"}));
    const tinyxml2::XMLElement* v3 = server->FirstChildElement("SNMPV3");
    EXPECT_EQ(ChildNamesOf(v3), (QStringList{"ReadOnly", "ReadWrite"}));
    const QStringList user = {"UserName", "AuthenticPwd", "AuthenticProtocol", "PrivatePwd", "PrivateProtocol"};
    EXPECT_EQ(ChildNamesOf(v3->FirstChildElement("ReadOnly")), user);
    EXPECT_EQ(ChildNamesOf(v3->FirstChildElement("ReadWrite")), user);
    EXPECT_STREQ(v3->FirstChildElement("ReadOnly")->FirstChildElement("AuthenticProtocol")->GetText(), "1");
    EXPECT_STREQ(v3->FirstChildElement("ReadWrite")->FirstChildElement("PrivatePwd")->GetText(), "rwpriv");
}

TEST_F(SnmpTest, SaveThenLoadGivesEveryAgentFieldBack)
{
    auto agent = Make<CDeviceSNMPServerSettingProperty>(kAgentKey);
    agent->SetModuleEnable(1);
    agent->SetVersionEnable(2);
    // Combines a letter outside ASCII with the characters XML must escape, so encoding and
    // escaping are covered together. The ten texts set in this test all differ, which makes two
    // swapped fields visible.
    agent->SetContact(QStringLiteral("Caf\u00e9 <desk> & co"));
    agent->SetLocation(QStringLiteral("Building 7"));
    agent->SetReadCommunity(QStringLiteral("r-comm"));
    agent->SetWriteCommunity(QStringLiteral("w-comm"));
    agent->SetReadOnlyUserName(QStringLiteral("ro"));
    agent->SetReadOnlyAuthenticPwd(QStringLiteral("ro-auth"));
    agent->SetReadOnlyPrivatePwd(QStringLiteral("ro-priv"));
    agent->SetV3ReadAuthProtocol(1);
    agent->SetV3ReadPrivacyProtocol(1);
    agent->SetReadWriteUserName(QStringLiteral("rw"));
    agent->SetReadWriteAuthenticPwd(QStringLiteral("rw-auth"));
    agent->SetReadWritePrivatePwd(QStringLiteral("rw-priv"));
    agent->SetV3RWAuthProtocol(2);
    // Lies beyond the model's single option "DES", and is expected back as 3: neither the setter
    // nor the save and load limit a selection to its list.
    agent->SetV3RWPrivacyProtocol(3);

    auto back = Make<CDeviceSNMPServerSettingProperty>(kBareKey);
    Load(*back, Save(*agent));
    EXPECT_EQ(back->GetModuleEnable(), 1);
    EXPECT_EQ((std::vector<int>{back->GetVersionEnable(), back->GetV3ReadAuthProtocol(), back->GetV3ReadPrivacyProtocol(),
                                back->GetV3RWAuthProtocol(), back->GetV3RWPrivacyProtocol()}),
              (std::vector<int>{2, 1, 1, 2, 3}));
    EXPECT_EQ(QStringList({back->GetContact(), back->GetLocation(), back->GetReadCommunity(), back->GetWriteCommunity(),
                           back->GetReadOnlyUserName(), back->GetReadOnlyAuthenticPwd(), back->GetReadOnlyPrivatePwd(),
                           back->GetReadWriteUserName(), back->GetReadWriteAuthenticPwd(), back->GetReadWritePrivatePwd()}),
              (QStringList{"Caf\u00e9 <desk> & co", "Building 7", "r-comm", "w-comm", "ro", "ro-auth", "ro-priv", "rw",
                           "rw-auth", "rw-priv"}));
}

// One ModuleEnable attribute text and the state it must load as. The name becomes part of the
// test's name, where gtest accepts only letters, digits and underscores.
struct EnableCase {
    const char* name;
    const char* value;
    int expected;
};

class ModuleEnableTest : public SnmpTest, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(ModuleEnableTest, AnyPositiveNumberSwitchesTheAgentOn)
{
    // Runs the same attribute through both kinds, 0 being the agent and 1 the v1/v2c kind, since
    // they have to agree on it.
    for (int kind = 0; kind < 2; ++kind) {
        const QByteArray xml = QByteArray("<ServiceConfiguration><SNMPServer ModuleEnable=\"") + GetParam().value +
                               "\"/></ServiceConfiguration>";
        if (kind == 0) {
            auto agent = Make<CDeviceSNMPServerSettingProperty>(kAgentKey);
            // 7 is neither of the expected results, so an attribute the load passed over would
            // show as 7.
            agent->SetModuleEnable(7);
            Load(*agent, xml);
            EXPECT_EQ(agent->GetModuleEnable(), GetParam().expected);
        } else {
            auto v1v2c = Make<CDeviceSNMPServerV1V2CSettingProperty>(kAgentKey);
            v1v2c->SetModuleEnable(7);
            Load(*v1v2c, xml);
            EXPECT_EQ(v1v2c->GetModuleEnable(), GetParam().expected);
        }
    }
}

// "yes" has no leading number and counts as 0, and a negative number is not positive, so both
// switch the agent off, as "0" does.
INSTANTIATE_TEST_SUITE_P(Cases, ModuleEnableTest,
                         ::testing::Values(EnableCase{"Two", "2", 1}, EnableCase{"One", "1", 1}, EnableCase{"Zero", "0", 0},
                                           EnableCase{"Negative", "-3", 0}, EnableCase{"Text", "yes", 0}),
                         [](const ::testing::TestParamInfo<EnableCase>& info) { return std::string(info.param.name); });

TEST_F(SnmpTest, MissingElementsLeaveFieldsAndAnEmptyVersionSelectsNothing)
{
    auto agent = Make<CDeviceSNMPServerSettingProperty>(kAgentKey);
    agent->SetContact(QStringLiteral("kept"));
    agent->SetReadOnlyUserName(QStringLiteral("kept-user"));
    agent->SetModuleEnable(1);
    // Puts absent and empty side by side. Contact, UserName and the ModuleEnable attribute are
    // absent and keep what was set; Location is present but empty and becomes an empty text.
    // ReadOnly holds just one child, which is taken without resetting its absent neighbours.
    Load(*agent, "<ServiceConfiguration><SNMPServer><VersionEnable/><Location/>"
                 "<SNMPV3><ReadOnly><AuthenticProtocol>1</AuthenticProtocol></ReadOnly></SNMPV3>"
                 "</SNMPServer></ServiceConfiguration>");
    // The stored number is one above the index, and an empty text counts as 0, so the index
    // becomes 0 - 1 = -1, which is no entry of the list.
    EXPECT_EQ(agent->GetVersionEnable(), -1);
    EXPECT_EQ(agent->GetContact(), QStringLiteral("kept"));
    EXPECT_EQ(agent->GetLocation(), QString());
    EXPECT_EQ(agent->GetModuleEnable(), 1);
    EXPECT_EQ(agent->GetReadOnlyUserName(), QStringLiteral("kept-user"));
    EXPECT_EQ(agent->GetV3ReadAuthProtocol(), 1);
    EXPECT_EQ(agent->GetReadCommunity(), QStringLiteral("public"));

    // With no SNMPServer element at all, the load leaves the property as it is.
    Load(*agent, "<ServiceConfiguration><Other/></ServiceConfiguration>");
    EXPECT_EQ(agent->GetContact(), QStringLiteral("kept"));
}

TEST_F(SnmpTest, ElementTextsAreInTheCodePageAndAtMost511Bytes)
{
    auto agent = Make<CDeviceSNMPServerSettingProperty>(kAgentKey);
    // The expected bytes are those of Windows-1252: the u with diaeresis is FC and the euro sign
    // 80, while the Chinese character has no place there. Its replacement by '?' cannot be undone,
    // so the text read back below ends in '?'.
    agent->SetContact(QStringLiteral("M\u00fcller \u20ac \u4e2d"));
    agent->SetLocation(QString(600, u'L'));
    const QByteArray saved = Save(*agent);
    // One byte per character in the document, as the device reads it; what the page cannot
    // hold becomes '?'.
    EXPECT_TRUE(saved.contains("<Contact>M\xfcller \x80 ?</Contact>"));
    auto back = Make<CDeviceSNMPServerSettingProperty>(kAgentKey);
    Load(*back, saved);
    EXPECT_EQ(back->GetContact(), QStringLiteral("M\u00fcller \u20ac ?"));
    EXPECT_EQ(back->GetLocation(), QString(511, u'L'));
    // Hands 700 bytes straight to the load. The 600 letters above also went through the save, so
    // only this case shows that reading by itself cuts at 511.
    Load(*back, "<ServiceConfiguration><SNMPServer><Location>" + QByteArray(700, 'x') +
                    "</Location></SNMPServer></ServiceConfiguration>");
    EXPECT_EQ(back->GetLocation(), QString(511, u'x'));
}

// ---- SNMP v1/v2c kind: agent fields -----------------------------------------------------------

TEST_F(SnmpTest, TheV1V2CElementIsTheAgentsWithoutV3)
{
    auto v1v2c = Make<CDeviceSNMPServerV1V2CSettingProperty>(kAgentKey);
    // The list comes from the same Version key as the agent's and so still offers V3, although
    // this kind writes no SNMPV3 block.
    EXPECT_EQ(v1v2c->GetVersionEnableOptions(), (QStringList{"V1", "V2c", "V3"}));
    EXPECT_EQ(v1v2c->GetReadCommunity(), QStringLiteral("public"));
    v1v2c->SetModuleEnable(1);
    v1v2c->SetVersionEnable(1);
    v1v2c->SetContact(QStringLiteral("c"));
    v1v2c->SetLocation(QStringLiteral("l"));
    v1v2c->SetWriteCommunity(QStringLiteral("w"));
    const QByteArray saved = Save(*v1v2c);
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(saved.constData()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* server = doc.RootElement()->FirstChildElement("SNMPServer");
    EXPECT_EQ(ChildNamesOf(server), (QStringList{"Contact", "Location", "VersionEnable", "SNMPV1V2C"}));
    EXPECT_STREQ(server->FirstChildElement("VersionEnable")->GetText(), "2");

    auto back = Make<CDeviceSNMPServerV1V2CSettingProperty>(kBareKey);
    Load(*back, saved);
    EXPECT_EQ(back->GetModuleEnable(), 1);
    // "public" can only have come from the element, as the bare model has an empty read community.
    EXPECT_EQ(QStringList({back->GetContact(), back->GetLocation(), back->GetReadCommunity(), back->GetWriteCommunity()}),
              (QStringList{"c", "l", "public", "w"}));
    // The version index is read back as the export of the same element shows.
    EXPECT_EQ(Save(*back), saved);
}

// A unit listing both kinds writes two "SNMPServer" elements; each kind must read its own back,
// not both the first one.
TEST_F(SnmpTest, AUnitWithBothKindsReadsEachKindsOwnElement)
{
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    // Each call adds another configuration of the model and returns the two SNMP properties of its
    // slot, which stay with that slot. Make would not do here: a property without a slot has no
    // sibling of the other kind beside it.
    const auto make = [&group]() {
        CDeviceConfigSlot* slot = group.AddDeviceConfig(kAgentKey)->GetSlot(0);
        auto* agent = dynamic_cast<CDeviceSNMPServerSettingProperty*>(slot->GetPropertyByType(kPropSNMP));
        auto* v1v2c = dynamic_cast<CDeviceSNMPServerV1V2CSettingProperty*>(slot->GetPropertyByType(kPropSNMPV1V2C));
        EXPECT_TRUE(agent && v1v2c);
        return std::pair{agent, v1v2c};
    };
    auto [agent, v1v2c] = make();
    agent->SetContact(QStringLiteral("agent contact"));
    agent->SetVersionEnable(2);
    v1v2c->SetContact(QStringLiteral("v1v2c contact"));
    v1v2c->SetReadCommunity(QStringLiteral("v1v2c read"));
    v1v2c->SetVersionEnable(1);
    CTestDocument document;
    CXMLNode* service = document.Create(QStringLiteral("ServiceConfiguration"));
    // Both kinds write into the same parent, which leaves two SNMPServer elements side by side,
    // the agent's first.
    agent->SaveXML(service);
    v1v2c->SaveXML(service);
    const QByteArray saved = document.Print();

    auto [agentBack, v1v2cBack] = make();
    // Both properties get the complete document and have to pick their element themselves. Were
    // the first one taken each time, v1v2cBack would report "agent contact" and a read community
    // of "public".
    Load(*agentBack, saved);
    Load(*v1v2cBack, saved);
    EXPECT_EQ(agentBack->GetContact(), QStringLiteral("agent contact"));
    EXPECT_EQ(agentBack->GetVersionEnable(), 2);
    EXPECT_EQ(agentBack->GetReadCommunity(), QStringLiteral("public"));
    EXPECT_EQ(v1v2cBack->GetContact(), QStringLiteral("v1v2c contact"));
    EXPECT_EQ(v1v2cBack->GetReadCommunity(), QStringLiteral("v1v2c read"));
    CTestDocument again;
    CXMLNode* serviceAgain = again.Create(QStringLiteral("ServiceConfiguration"));
    agentBack->SaveXML(serviceAgain);
    v1v2cBack->SaveXML(serviceAgain);
    // Saving again also covers what has no check of its own above, such as the version number of
    // the v1/v2c kind.
    EXPECT_EQ(again.Print(), saved);

    // A file with one element only (written by a unit with one kind) still feeds both.
    CTestDocument single;
    v1v2c->SaveXML(single.Create(QStringLiteral("ServiceConfiguration")));
    auto [agentSingle, v1v2cSingle] = make();
    // This property also has an agent beside it in its slot, yet with no second element to choose
    // it must accept the only one.
    Load(*v1v2cSingle, single.Print());
    EXPECT_EQ(v1v2cSingle->GetContact(), QStringLiteral("v1v2c contact"));
}

// ---- SNMP v1/v2c kind: device text ------------------------------------------------------------

TEST_F(SnmpTest, WithoutTrapsTheSectionHoldsTheAgentAndTheServers)
{
    auto v1v2c = Make<CDeviceSNMPServerV1V2CSettingProperty>(kBareKey);
    // The bare model gives no SNMPTrapServerCount, which leaves two servers, each with no address
    // and port 162. Valid indexes are 0 and 1; asking for 2 gives null, not an error.
    EXPECT_EQ(v1v2c->GetTrapServerCount(), 2);
    ASSERT_NE(v1v2c->GetTrapServer(1), nullptr);
    EXPECT_EQ(v1v2c->GetTrapServer(1)->GetAddress(), 0u);
    EXPECT_EQ(v1v2c->GetTrapServer(1)->GetPort(), 162);
    EXPECT_EQ(v1v2c->GetTrapServer(2), nullptr);
    // No slot means no channels, and so no traps.
    EXPECT_EQ(v1v2c->GetTrapCount(), 0);
    EXPECT_EQ(v1v2c->GetTrap(0), nullptr);
    v1v2c->SetModuleEnable(1);
    // Line breaks inside a value are dropped on export, giving "pubSNMP_ENABLE=0" on one line.
    // Written as they are, they would start a second SNMP_ENABLE line that the import would read
    // as a setting.
    v1v2c->SetReadCommunity(QStringLiteral("pub\r\nSNMP_ENABLE=0"));
    v1v2c->SetContact(QStringLiteral("desk"));
    // The address keeps its first part in the highest byte: C0 A8 01 01 is 192.168.1.1.
    v1v2c->GetTrapServer(0)->SetAddress(0xC0A80101u);
    // Compares the whole section, since details matter here: only SNMP_CONTACT and SNMP_LOC have a
    // tab before '=', and an empty line separates them from the place where trap lines would
    // follow.
    EXPECT_EQ(Export(*v1v2c), QStringLiteral("[8. SNMP Settings]\r\n"
                                             "-------------------------------\r\n"
                                             "SNMP_ENABLE=1\r\n"
                                             "COMMUNITY_R=pubSNMP_ENABLE=0\r\n"
                                             "COMMUNITY_RW=\r\n"
                                             "SERVER_IP00=192.168.1.1\r\n"
                                             "SERVER_IP01=0.0.0.0\r\n"
                                             "SNMP_CONTACT\t=desk\r\n"
                                             "SNMP_LOC\t=\r\n"
                                             "\r\n"
                                             "<END>\r\n"));
    // With enable 0 nothing is written, not even the header line.
    EXPECT_EQ(Export(*v1v2c, 0), QString());

    // With one server the second is written as no address.
    auto one = Make<CDeviceSNMPServerV1V2CSettingProperty>(kAgentKey);
    EXPECT_EQ(one->GetTrapServerCount(), 1);
    EXPECT_TRUE(Export(*one).contains(QStringLiteral("SERVER_IP00=0.0.0.0\r\nSERVER_IP01=0.0.0.0\r\n")));
}

TEST_F(SnmpTest, TheImportMatchesFixedKeysExactly)
{
    auto v1v2c = Make<CDeviceSNMPServerV1V2CSettingProperty>(kAgentKey);
    // The key is the text before the first '=', without blanks at its end, and must match as a
    // whole: "COMMUNITY_R " and "SNMP_CONTACT" with its tab are found, XSNMP_ENABLE and
    // COMMUNITY_R2 are not. The value is everything after that '=', so "writer=x" stays whole and
    // " Floor 2" keeps its leading space. Lines without '=' are skipped.
    Import(*v1v2c, "-------------------------------\r\n"
                   "SNMP_ENABLE=3\r\n"
                   "XSNMP_ENABLE=9\r\n"
                   "COMMUNITY_R =reader\r\n"
                   "COMMUNITY_RW=writer=x\r\n"
                   "COMMUNITY_R2=nope\r\n"
                   "SERVER_IP00=10.1.2.3\r\n"
                   "SERVER_IP01=10.9.9.9\r\n"
                   "SNMP_CONTACT\t=Desk 1\r\n"
                   "SNMP_LOC\t= Floor 2\r\n"
                   "no equals sign\r\n"
                   "<END>\r\n");
    // The device text keeps the number as it stands, while the XML load turns any positive number
    // into 1.
    EXPECT_EQ(v1v2c->GetModuleEnable(), 3);
    EXPECT_EQ(v1v2c->GetReadCommunity(), QStringLiteral("reader"));
    EXPECT_EQ(v1v2c->GetWriteCommunity(), QStringLiteral("writer=x"));
    EXPECT_EQ(v1v2c->GetContact(), QStringLiteral("Desk 1"));
    EXPECT_EQ(v1v2c->GetLocation(), QStringLiteral(" Floor 2"));
    // This model has one trap server, so the SERVER_IP01 line is dropped and does not add a second
    // one.
    ASSERT_EQ(v1v2c->GetTrapServerCount(), 1);
    EXPECT_EQ(v1v2c->GetTrapServer(0)->GetAddress(), 0x0A010203u);
}

// ---- Traps ------------------------------------------------------------------------------------

// Channel kinds of the I/O channels in a model file.
enum : int { kDI = 0, kDO = 1, kRelay = 2, kDIO = 3, kAI = 4, kAO = 5, kRTD = 6, kTC = 7, kVC = 8, kSystem = 11 };

// Works on properties taken from a configured slot, because the trap list is made from the slot's
// channels and one built by Make would have none.
class SnmpTrapTest : public SnmpTest {
protected:
    // A configuration of a model whose slot has channels of these kinds, in this order.
    CDeviceSNMPServerV1V2CSettingProperty* MakeWithChannels(const QString& key, const std::vector<int>& kinds)
    {
        // The key doubles as the model's name. Channel keys in the file count from 1, while the
        // channel numbers that traps report count from 0, so Channel1 is channel 0.
        TestModel model = MakeModel(key, key, {"IO Setting", "SNMP Server V1V2C"});
        model.extra = QStringLiteral("\n[IOSetting]\nChannelCount=%1\n").arg(kinds.size());
        for (size_t i = 0; i < kinds.size(); ++i)
            model.extra += QStringLiteral("Channel%1=%2\n").arg(i + 1).arg(kinds[i]);
        // The model has to be registered before AddDeviceConfig can find it by its key.
        AddModel(model);
        CDeviceConfig* config = m_group.AddDeviceConfig(key);
        return dynamic_cast<CDeviceSNMPServerV1V2CSettingProperty*>(config->GetSlot(0)->GetPropertyByType(kPropSNMPV1V2C));
    }

    // Writes each trap as kind@channel in list order. Kind 0 is the single trap of a digital
    // channel, 1 and 2 are the pair of an analog one, so "2@8" is the second trap of channel 8.
    static QStringList Traps(const CDeviceSNMPServerV1V2CSettingProperty& property)
    {
        QStringList out;
        for (int i = 0; i < property.GetTrapCount(); ++i)
            out.append(QStringLiteral("%1@%2").arg(property.GetTrap(i)->GetKind()).arg(property.GetTrap(i)->GetChannel()));
        return out;
    }

    // Keeps the trap lines in the order of the text, because the numbers in their keys follow that
    // order.
    static QStringList TrapLines(const QString& text)
    {
        QStringList out;
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            if (line.startsWith(QStringLiteral("TRAP_")))
                out.append(line);
        return out;
    }

    // Holds the configurations whose properties the tests use through plain pointers, so it has to
    // live as long as the test.
    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
};

TEST_F(SnmpTrapTest, DigitalChannelsGiveOneTrapAndAnalogChannelsTwo)
{
    // Eight digital channels give 8 traps and four analog ones 4 * 2 = 8 more, 16 in all. The last
    // index, 15, is therefore the second trap of channel 11.
    std::vector<int> kinds(8, kDI);
    kinds.insert(kinds.end(), 4, kAI);
    auto* property = MakeWithChannels(QStringLiteral("T-DIAI"), kinds);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->GetTrapCount(), 16);
    EXPECT_EQ(Traps(*property), (QStringList{"0@0", "0@1", "0@2", "0@3", "0@4", "0@5", "0@6", "0@7", "1@8", "2@8", "1@9",
                                             "2@9", "1@10", "2@10", "1@11", "2@11"}));
    const CSNMPTrapRecord* trap = property->GetTrap(15);
    ASSERT_NE(trap, nullptr);
    // A fresh trap is off but has SID 1, not 0; the import test below relies on this to recognise
    // untouched traps.
    EXPECT_EQ(std::vector<int>({trap->GetEnable(), trap->GetSID()}), std::vector<int>({0, 1}));
    EXPECT_EQ(trap->GetValue(), 0.0f);
    EXPECT_EQ(property->GetTrap(16), nullptr);
}

TEST_F(SnmpTrapTest, RelaysVirtualAndSystemChannelsHaveNoTraps)
{
    auto* property = MakeWithChannels(QStringLiteral("T-MIX"), {kRelay, kDO, kVC, kDIO, kSystem, kAO, kRTD, kTC});
    ASSERT_NE(property, nullptr);
    // Relay, virtual and system channels (0, 2 and 4) give nothing but still take up a number, so
    // the DO is channel 1 and the AO channel 5. Numbering only the channels with traps would point
    // the traps at the wrong ones.
    EXPECT_EQ(Traps(*property), (QStringList{"0@1", "0@3", "1@5", "2@5", "1@6", "2@6", "1@7", "2@7"}));
}

TEST_F(SnmpTrapTest, TheExportWritesSixPassesAndADioTrapTwice)
{
    auto* property = MakeWithChannels(QStringLiteral("T-DIO"), {kDI, kDI, kDIO});
    ASSERT_NE(property, nullptr);
    for (int i = 0; i < property->GetTrapCount(); ++i)
        property->GetTrap(i)->SetSID(10 + i);
    // Gives the DIO trap values of its own, so that both of its copies in the text can be
    // recognised.
    property->GetTrap(2)->SetEnable(1);
    property->GetTrap(2)->SetValue(2.5f);
    property->GetTrap(2)->SetHysteresis(0.25f);
    const QString text = Export(*property);
    // Three traps give four records. The DIO channel takes part in the DI pass and again in the DO
    // pass, so its trap appears as 02 and as 03, both with SID 12. The number in the key runs on
    // across the passes and is the position in the text, not the index in the trap list.
    EXPECT_EQ(TrapLines(text),
              (QStringList{"TRAP_nEnable00=0", "TRAP_SID00=10", "TRAP_GSfValue00=0.000", "TRAP_Hystersis00=0.000",
                           "TRAP_nEnable01=0", "TRAP_SID01=11", "TRAP_GSfValue01=0.000", "TRAP_Hystersis01=0.000",
                           "TRAP_nEnable02=1", "TRAP_SID02=12", "TRAP_GSfValue02=2.500", "TRAP_Hystersis02=0.250",
                           "TRAP_nEnable03=1", "TRAP_SID03=12", "TRAP_GSfValue03=2.500", "TRAP_Hystersis03=0.250"}));
    EXPECT_TRUE(text.endsWith(QStringLiteral("TRAP_Hystersis03=0.250\r\n<END>\r\n")));
    // The trap records start after the empty line that follows SNMP_LOC.
    EXPECT_TRUE(text.contains(QStringLiteral("SNMP_LOC\t=\r\n\r\nTRAP_nEnable00=0\r\n")));
}

TEST_F(SnmpTrapTest, AnalogPassesFollowTheirKindsNotTheListOrder)
{
    auto* property = MakeWithChannels(QStringLiteral("T-ORDER"), {kTC, kAI, kDO, kDI});
    ASSERT_NE(property, nullptr);
    // List: TC 1/2, AI 1/2, DO, DI. Text: DI, DO, AI, AI, TC, TC.
    for (int i = 0; i < property->GetTrapCount(); ++i)
        property->GetTrap(i)->SetSID(100 + i);
    QStringList sids;
    for (const QString& line : TrapLines(Export(*property)))
        if (line.startsWith(QStringLiteral("TRAP_SID")))
            sids.append(line);
    // By list index the SIDs are TC 100 and 101, AI 102 and 103, DO 104 and DI 105. The passes put
    // DI first, so number 00 carries 105 and the TC pair, first in the list, comes last as 04 and
    // 05.
    EXPECT_EQ(sids, (QStringList{"TRAP_SID00=105", "TRAP_SID01=104", "TRAP_SID02=102", "TRAP_SID03=103", "TRAP_SID04=100",
                                 "TRAP_SID05=101"}));
}

TEST_F(SnmpTrapTest, TrapLinesAreFoundAnywhereInTheKeyAndUnknownNumbersIgnored)
{
    std::vector<int> kinds(8, kDI);
    kinds.insert(kinds.end(), 4, kAI);
    auto* property = MakeWithChannels(QStringLiteral("T-IMPORT"), kinds);
    ASSERT_NE(property, nullptr);
    // With eight DI channels before four AI channels the text order equals the list order, so
    // number n is trap n. Unlike the fixed keys, a trap key may have other text around it, as in "
    // xTRAP_SID02 ". A value is read as far as it forms a number: "-0.5e1junk" gives -0.5 * 10 =
    // -5. Numbers 40 and -1 lie outside the 16 traps and change nothing.
    Import(*property, "TRAP_GSfValue03=1.2345\r\n"
                      "  xTRAP_SID02 =7\r\n"
                      "TRAP_nEnable10=1\r\n"
                      "TRAP_Hystersis11= -0.5e1junk\r\n"
                      "TRAP_SID40=9\r\n"
                      "TRAP_SID-1=9\r\n"
                      "TRAP_SID=5\r\n");
    EXPECT_EQ(property->GetTrap(3)->GetValue(), 1.2345f);
    EXPECT_EQ(property->GetTrap(2)->GetSID(), 7);
    EXPECT_EQ(property->GetTrap(10)->GetEnable(), 1);
    EXPECT_EQ(property->GetTrap(11)->GetHysteresis(), -5.0f);
    // "TRAP_SID" without a number is number 0.
    EXPECT_EQ(property->GetTrap(0)->GetSID(), 5);
    // Shows that the ignored numbers did not land on another trap: apart from 0 and 2, every SID
    // is still the initial 1.
    for (int i = 1; i < property->GetTrapCount(); ++i) {
        if (i != 2) {
            EXPECT_EQ(property->GetTrap(i)->GetSID(), 1) << i;
        }
    }
}

TEST_F(SnmpTrapTest, ExportThenImportPutsEveryTrapBackOnItsOwnTrap)
{
    // DIO channels (written twice) and channels out of pass order.
    const std::vector<int> kinds = {kAI, kDIO, kDO, kDI, kTC, kDIO, kRTD, kAO, kDI};
    // These nine channels have 13 traps: two each for AI, TC, RTD and AO, one each for the five
    // digital ones. The text holds 15 records, since both DIO traps are written twice, so a reader
    // that took the key number as a list index would put values on the wrong traps.
    auto* source = MakeWithChannels(QStringLiteral("T-ROUND"), kinds);
    ASSERT_NE(source, nullptr);
    source->SetModuleEnable(1);
    source->SetReadCommunity(QStringLiteral("ro-comm"));
    source->SetWriteCommunity(QStringLiteral("rw-comm"));
    source->SetContact(QStringLiteral("Desk"));
    source->SetLocation(QStringLiteral("Hall"));
    source->GetTrapServer(0)->SetAddress(0x0A000001u);
    source->GetTrapServer(1)->SetAddress(0xC0A8FE02u);
    for (int i = 0; i < source->GetTrapCount(); ++i) {
        CSNMPTrapRecord* trap = source->GetTrap(i);
        trap->SetEnable(i % 2);
        trap->SetSID(200 + i);
        // Multiples of 0.25 and 0.125 fit the three decimals of the text and are exact in a float,
        // so the values can be compared for equality after the round trip. Steps with more
        // decimals would come back rounded.
        trap->SetValue(1.5f * static_cast<float>(i) - 3.25f);
        trap->SetHysteresis(0.125f * static_cast<float>(i));
    }
    CDeviceTextWriter writer;
    source->ExportCfgSection(writer, 1, 0);

    // Another configuration of the same model has the same channels in the same order. The import
    // needs that, because the numbers in the trap keys only have a meaning together with the
    // channel kinds of the slot.
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("T-ROUND"));
    auto* target = dynamic_cast<CDeviceSNMPServerV1V2CSettingProperty*>(config->GetSlot(0)->GetPropertyByType(kPropSNMPV1V2C));
    ASSERT_NE(target, nullptr);
    QByteArray text = writer.Bytes();
    // The other import tests also start below the header line, so it is taken off before the text
    // is handed over.
    text.replace("[8. SNMP Settings]\r\n", "");
    Import(*target, text);
    ASSERT_EQ(target->GetTrapCount(), source->GetTrapCount());
    for (int i = 0; i < source->GetTrapCount(); ++i) {
        const CSNMPTrapRecord* want = source->GetTrap(i);
        const CSNMPTrapRecord* got = target->GetTrap(i);
        EXPECT_EQ(got->GetEnable(), want->GetEnable()) << i;
        EXPECT_EQ(got->GetSID(), want->GetSID()) << i;
        EXPECT_EQ(got->GetValue(), want->GetValue()) << i;
        EXPECT_EQ(got->GetHysteresis(), want->GetHysteresis()) << i;
    }
    EXPECT_EQ(target->GetModuleEnable(), 1);
    EXPECT_EQ(QStringList({target->GetReadCommunity(), target->GetWriteCommunity(), target->GetContact(),
                           target->GetLocation()}),
              (QStringList{"ro-comm", "rw-comm", "Desk", "Hall"}));
    EXPECT_EQ(target->GetTrapServer(0)->GetAddress(), 0x0A000001u);
    EXPECT_EQ(target->GetTrapServer(1)->GetAddress(), 0xC0A8FE02u);
}

TEST_F(SnmpTrapTest, AK3100TextEndsWithTheSectionAndReadsBackIntoItsKinds)
{
    TestModel model = MakeModel(QStringLiteral("K-SNMP"), QStringLiteral("K3199"),
                                {"GeneralInfo", "IO Setting", "SNMP Server V1V2C"});
    // Makes SaveXML write the device text instead of XML, which LoadTextExport reads back below.
    model.k3100 = 1;
    model.extra = QStringLiteral("\n[IOSetting]\nChannelCount=3\nChannel1=0\nChannel2=3\nChannel3=4\n");
    AddModel(model);
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("K-SNMP"));
    auto* info = dynamic_cast<CDeviceGeneralInfoProperty*>(config->GetSlot(0)->GetPropertyByType(kPropGeneralInfo));
    auto* snmp = dynamic_cast<CDeviceSNMPServerV1V2CSettingProperty*>(config->GetSlot(0)->GetPropertyByType(kPropSNMPV1V2C));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(snmp, nullptr);
    // One trap for the DI channel, one for the DIO and two for the AI.
    ASSERT_EQ(snmp->GetTrapCount(), 4);
    info->SetServerName(QStringLiteral("Pump house"));
    // The line break is dropped on export as in the SNMP texts. Kept, it would make
    // "MOD_NAME=evil" a line of its own, which could replace the server name "Pump house" on
    // reading.
    info->SetServerLocation(QStringLiteral("North\r\nMOD_NAME=evil"));
    snmp->SetModuleEnable(1);
    snmp->SetContact(QStringLiteral("Ops"));
    // SIDs 50 to 53 tell the traps apart. In the text the DIO trap's 51 stands twice, and both
    // records have to lead back to trap 1.
    for (int i = 0; i < snmp->GetTrapCount(); ++i)
        snmp->GetTrap(i)->SetSID(50 + i);
    const QString path = m_folders.Path(QStringLiteral("k3100.txt"));
    ASSERT_EQ(config->SaveXML(path), S_OK);
    const QByteArray bytes = CTestFolders::ReadFile(path);
    // The SNMP section comes last, so its <END> closes the file.
    EXPECT_TRUE(bytes.endsWith("\r\n<END>\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nMOD_LOC=NorthMOD_NAME=evil\r\n"));

    CDeviceConfig* copy = m_group.AddDeviceConfig(QStringLiteral("K-SNMP"));
    // Reads the complete file, so the general information and the SNMP settings each have to reach
    // their own kind again.
    ASSERT_EQ(copy->LoadTextExport(path), S_OK);
    auto* infoBack = dynamic_cast<CDeviceGeneralInfoProperty*>(copy->GetSlot(0)->GetPropertyByType(kPropGeneralInfo));
    auto* snmpBack = dynamic_cast<CDeviceSNMPServerV1V2CSettingProperty*>(copy->GetSlot(0)->GetPropertyByType(kPropSNMPV1V2C));
    EXPECT_EQ(infoBack->GetServerName(), QStringLiteral("Pump house"));
    EXPECT_EQ(infoBack->GetServerLocation(), QStringLiteral("NorthMOD_NAME=evil"));
    EXPECT_EQ(snmpBack->GetModuleEnable(), 1);
    EXPECT_EQ(snmpBack->GetContact(), QStringLiteral("Ops"));
    for (int i = 0; i < snmpBack->GetTrapCount(); ++i)
        EXPECT_EQ(snmpBack->GetTrap(i)->GetSID(), 50 + i) << i;
}

TEST_F(SnmpTrapTest, TheTrapRecordCopiesOnlyItsSettings)
{
    // The two records differ in kind and channel as well as in settings, so anything copied beyond
    // the settings would show.
    CSNMPTrapRecord from(CSNMPTrapRecord::kGreater, 4);
    from.SetEnable(1);
    from.SetSID(9);
    from.SetValue(3.5f);
    from.SetHysteresis(0.5f);
    CSNMPTrapRecord to(CSNMPTrapRecord::kDigital, 1);
    to.CopySettings(from);
    // Kind 0 and channel 1 are still the target's own; enable 1 and SID 9 come from the source.
    // Kind and channel tie a trap to its place in the slot, and copying them would give the slot
    // two traps for the same channel.
    EXPECT_EQ(std::vector<int>({to.GetKind(), to.GetChannel(), to.GetEnable(), to.GetSID()}),
              std::vector<int>({0, 1, 1, 9}));
    EXPECT_EQ(to.GetValue(), 3.5f);
    EXPECT_EQ(to.GetHysteresis(), 0.5f);
}

} // namespace
