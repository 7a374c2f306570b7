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
#include "properties/DeviceSNMPServerSettingProperty.h"
#include "properties/DeviceSNMPServerV1V2CSettingProperty.h"

#include <memory>

namespace {

const QString kAgentKey = QStringLiteral("N-SNMP");
const QString kBareKey = QStringLiteral("N-BARE");

const char kSnmpExtra[] = "\n[SNMP]\n"
                          "Version=V1,V2c,V3\n"
                          "Read_Community=public\n"
                          "Write_Community=private\n"
                          "V3ReadAuthProtocol=MD5,SHA\n"
                          "V3ReadPrivacyProtocol=DES,AES\n"
                          "V3RWAuthProtocol=MD5,SHA,None\n"
                          "V3RWPrivacyProtocol=DES\n"
                          "SNMPTrapServerCount=1\n";

class SnmpTest : public ModelTest {
protected:
    SnmpTest()
    {
        TestModel agent = MakeModel(kAgentKey, QStringLiteral("N-Snmp"), {"SNMP Server", "SNMP Server V1V2C"});
        agent.extra = QString::fromLatin1(kSnmpExtra);
        AddModel(agent);
        AddModel(MakeModel(kBareKey, QStringLiteral("N-Bare"), {"SNMP Server", "SNMP Server V1V2C"}));
    }

    template <typename Property>
    static std::unique_ptr<Property> Make(const QString& key)
    {
        auto property = std::make_unique<Property>(nullptr, nullptr);
        property->InitFromModelIni(key);
        return property;
    }

    template <typename Property>
    static QByteArray Save(Property& property)
    {
        CTestDocument document;
        property.SaveXML(document.Create(QStringLiteral("ServiceConfiguration")));
        return document.Print();
    }

    template <typename Property>
    static void Load(Property& property, const QByteArray& xml)
    {
        CTestDocument document;
        CXMLNode* root = document.Parse(xml);
        ASSERT_NE(root, nullptr) << xml.constData();
        property.LoadXML(root);
    }

    static QString Export(CDeviceSNMPServerV1V2CSettingProperty& property, int enable = 1)
    {
        CDeviceTextWriter writer;
        property.ExportCfgSection(writer, enable, 0);
        return QString::fromLatin1(writer.Bytes());
    }

    static void Import(CDeviceSNMPServerV1V2CSettingProperty& property, const QByteArray& text)
    {
        CDeviceTextReader reader(text);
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
    EXPECT_EQ((std::vector<int>{agent->GetVersionEnable(), agent->GetV3ReadAuthProtocol(), agent->GetV3ReadPrivacyProtocol(),
                                agent->GetV3RWAuthProtocol(), agent->GetV3RWPrivacyProtocol()}),
              (std::vector<int>(5, 0)));
    EXPECT_EQ(QStringList({agent->GetContact(), agent->GetLocation(), agent->GetReadOnlyUserName(),
                           agent->GetReadOnlyAuthenticPwd(), agent->GetReadOnlyPrivatePwd(), agent->GetReadWriteUserName(),
                           agent->GetReadWriteAuthenticPwd(), agent->GetReadWritePrivatePwd()}),
              QStringList(8, QString()));

    auto bare = Make<CDeviceSNMPServerSettingProperty>(kBareKey);
    EXPECT_EQ(bare->GetVersionOptions(), QStringList{QString()});
    EXPECT_EQ(bare->GetReadCommunity(), QString());
}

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
    EXPECT_EQ(AttributesOf(server), QStringList{"ModuleEnable=1"});
    EXPECT_EQ(ChildNamesOf(server), (QStringList{"Contact", "Location", "VersionEnable", "SNMPV1V2C", "SNMPV3"}));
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

struct EnableCase {
    const char* name;
    const char* value;
    int expected;
};

class ModuleEnableTest : public SnmpTest, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(ModuleEnableTest, AnyPositiveNumberSwitchesTheAgentOn)
{
    for (int kind = 0; kind < 2; ++kind) {
        const QByteArray xml = QByteArray("<ServiceConfiguration><SNMPServer ModuleEnable=\"") + GetParam().value +
                               "\"/></ServiceConfiguration>";
        if (kind == 0) {
            auto agent = Make<CDeviceSNMPServerSettingProperty>(kAgentKey);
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
    Load(*agent, "<ServiceConfiguration><SNMPServer><VersionEnable/><Location/>"
                 "<SNMPV3><ReadOnly><AuthenticProtocol>1</AuthenticProtocol></ReadOnly></SNMPV3>"
                 "</SNMPServer></ServiceConfiguration>");
    EXPECT_EQ(agent->GetVersionEnable(), -1);
    EXPECT_EQ(agent->GetContact(), QStringLiteral("kept"));
    EXPECT_EQ(agent->GetLocation(), QString());
    EXPECT_EQ(agent->GetModuleEnable(), 1);
    EXPECT_EQ(agent->GetReadOnlyUserName(), QStringLiteral("kept-user"));
    EXPECT_EQ(agent->GetV3ReadAuthProtocol(), 1);
    EXPECT_EQ(agent->GetReadCommunity(), QStringLiteral("public"));

    Load(*agent, "<ServiceConfiguration><Other/></ServiceConfiguration>");
    EXPECT_EQ(agent->GetContact(), QStringLiteral("kept"));
}

TEST_F(SnmpTest, ElementTextsAreInTheCodePageAndAtMost511Bytes)
{
    auto agent = Make<CDeviceSNMPServerSettingProperty>(kAgentKey);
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
    Load(*back, "<ServiceConfiguration><SNMPServer><Location>" + QByteArray(700, 'x') +
                    "</Location></SNMPServer></ServiceConfiguration>");
    EXPECT_EQ(back->GetLocation(), QString(511, u'x'));
}

// ---- SNMP v1/v2c kind: agent fields -----------------------------------------------------------

TEST_F(SnmpTest, TheV1V2CElementIsTheAgentsWithoutV3)
{
    auto v1v2c = Make<CDeviceSNMPServerV1V2CSettingProperty>(kAgentKey);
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
    EXPECT_EQ(QStringList({back->GetContact(), back->GetLocation(), back->GetReadCommunity(), back->GetWriteCommunity()}),
              (QStringList{"c", "l", "public", "w"}));
    // The version index is read back as the export of the same element shows.
    EXPECT_EQ(Save(*back), saved);
}

// ---- SNMP v1/v2c kind: device text ------------------------------------------------------------

TEST_F(SnmpTest, WithoutTrapsTheSectionHoldsTheAgentAndTheServers)
{
    auto v1v2c = Make<CDeviceSNMPServerV1V2CSettingProperty>(kBareKey);
    EXPECT_EQ(v1v2c->GetTrapServerCount(), 2);
    ASSERT_NE(v1v2c->GetTrapServer(1), nullptr);
    EXPECT_EQ(v1v2c->GetTrapServer(1)->GetAddress(), 0u);
    EXPECT_EQ(v1v2c->GetTrapServer(1)->GetPort(), 162);
    EXPECT_EQ(v1v2c->GetTrapServer(2), nullptr);
    EXPECT_EQ(v1v2c->GetTrapCount(), 0);
    EXPECT_EQ(v1v2c->GetTrap(0), nullptr);
    v1v2c->SetModuleEnable(1);
    v1v2c->SetReadCommunity(QStringLiteral("pub\r\nSNMP_ENABLE=0"));
    v1v2c->SetContact(QStringLiteral("desk"));
    v1v2c->GetTrapServer(0)->SetAddress(0xC0A80101u);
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
    EXPECT_EQ(Export(*v1v2c, 0), QString());

    // With one server the second is written as no address.
    auto one = Make<CDeviceSNMPServerV1V2CSettingProperty>(kAgentKey);
    EXPECT_EQ(one->GetTrapServerCount(), 1);
    EXPECT_TRUE(Export(*one).contains(QStringLiteral("SERVER_IP00=0.0.0.0\r\nSERVER_IP01=0.0.0.0\r\n")));
}

TEST_F(SnmpTest, TheImportMatchesFixedKeysExactly)
{
    auto v1v2c = Make<CDeviceSNMPServerV1V2CSettingProperty>(kAgentKey);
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
    EXPECT_EQ(v1v2c->GetModuleEnable(), 3);
    EXPECT_EQ(v1v2c->GetReadCommunity(), QStringLiteral("reader"));
    EXPECT_EQ(v1v2c->GetWriteCommunity(), QStringLiteral("writer=x"));
    EXPECT_EQ(v1v2c->GetContact(), QStringLiteral("Desk 1"));
    EXPECT_EQ(v1v2c->GetLocation(), QStringLiteral(" Floor 2"));
    ASSERT_EQ(v1v2c->GetTrapServerCount(), 1);
    EXPECT_EQ(v1v2c->GetTrapServer(0)->GetAddress(), 0x0A010203u);
}

} // namespace
