// Reading configuration files into the project and checking one before it is written: the
// version rules, unknown models and files that are no configuration, the device text banner,
// and the check report on logins, account passwords, Modbus overlap and incomplete rules.

#include "ConfigShellTest.h"

#include "ConfigFileChecks.h"

#include "Base64.h"
#include "CfgFile.h"
#include "ResultCodes.h"
#include "StringTable.h"
#include "XMLNode.h"
#include "XMLParser.h"

#include <cstring>
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"

namespace {

// Ids of the messages these tests count with PromptsWithId. A message that must not appear is
// compared with 0, so an unwanted prompt fails a case just as a missing one does.
constexpr int kNewerId = 704;
constexpr int kIncompatibleId = 703;
constexpr int kUnsupportedId = 1492;
constexpr int kNewNameId = 5122;

class ConfigFileTest : public ConfigShellTest {
protected:
    // The base constructor has already built the panels when these two models are added. Both have
    // a version below 2, which the version rules need: a file of version 1.0.0 can then be the
    // model's own version and not just an old one.
    ConfigFileTest()
    {
        AddModel({QStringLiteral("Z3172_GPRS"), {{"Model", "Z3172"}, {"HWID", "0x3172"}, {"ConfigVersion", "1.0.0"}},
                  {"GeneralInfo"}});
        AddModel({QStringLiteral("N-OLD"), {{"Model", "N-Old"}, {"HWID", "0x7010"}, {"ConfigVersion", "1.0.0"}},
                  {"GeneralInfo"}});
    }
    // A file of the model's configuration XML with its version replaced (or removed when empty).
    QString VersionFile(const QString& model, const QString& version)
    {
        // The source goes into the group only, with no tree item, so there is nothing to take out
        // of the tree afterwards.
        CDeviceConfig* source = Group()->AddDeviceConfig(model);
        // The version is asked from the slot because the replacement below must match the
        // attribute exactly as it is written. If the texts differed, the replace would do nothing
        // and the file would silently keep the model's version.
        const QString own = source->GetSlot(0)->GetModelConfigVersion();
        // For N-OLD and "1.0.1", ConfigVersion="1.0.0" becomes ConfigVersion="1.0.1". An empty
        // version gives an empty replacement, which takes the whole attribute out instead of
        // leaving one with an empty value.
        const QString replacement = version.isEmpty() ? QString() : QStringLiteral("ConfigVersion=\"%1\"").arg(version);
        const QString path
            = WriteConfigXml(source, QStringLiteral("v.xml"), {{QStringLiteral("ConfigVersion=\"%1\"").arg(own), replacement}});
        // The source must be gone before the file is read: VersionRules expects a count of 0 after
        // a refusal and 1 after a success, which holds only when the group starts empty.
        Group()->RemoveDeviceConfig(source);
        return path;
    }
};

// One file version read against one model. The two message counts are separate from the result
// because a file can go on with a warning, be refused with one message, or be refused after both.
struct VersionCase {
    const char* name;
    const char* model;
    const char* version; // "" removes the attribute
    int result;          // 0, or 1 for the incompatible-version failure
    int newerMessages;
    int incompatibleMessages;
};

class VersionRules : public ConfigFileTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionRules, DecideWhetherTheConfigurationIsCreated)
{
    const VersionCase& c = GetParam();
    const QString path = VersionFile(QString::fromLatin1(c.model), QString::fromLatin1(c.version));
    QTreeWidgetItem* item = nullptr;
    // The 0 makes this an import. The item pointer starts as null, so the check below can tell
    // that a refused file hands no item back.
    const int result = Panel()->CreateDeviceConfigByXMLFile(path, 0, &item);
    EXPECT_EQ(result, c.result ? CConfigFileReader::kIncompatibleVersion : 0);
    EXPECT_EQ(PromptsWithId(kNewerId), c.newerMessages);
    EXPECT_EQ(PromptsWithId(kIncompatibleId), c.incompatibleMessages);
    EXPECT_EQ(Group()->GetCount(), c.result ? 0 : 1);
    // The group and the tree are checked apart, since a refusal must leave neither a configuration
    // without an item nor an item without a configuration.
    EXPECT_EQ(Panel()->ConfigRoot()->childCount(), c.result ? 0 : 1);
    EXPECT_EQ(item != nullptr, c.result == 0);
    if (c.result == 0) {
        // The configuration keeps the file's text and not a completed form: "2.1" stays "2.1"
        // although it is compared as 2.1.0, and a file without the attribute gives an empty
        // version.
        EXPECT_EQ(Group()->GetAt(0)->GetSlot(0)->GetConfigVersion(), QString::fromLatin1(c.version));
    }
}

// On N-SOLO, 2.1.2 is refused while 2.1.3 only warns, so the parity of the third part decides. A
// version below 2 passes on N-OLD when it equals the model's own: 1.0 counts as 1.0.0 and passes,
// but 1.0.1 is first reported as newer and then refused, hence one message of each kind. A single
// part such as "2" is too short to be read as a version and is refused.
INSTANTIATE_TEST_SUITE_P(
    Files, VersionRules,
    ::testing::Values(VersionCase{"Same", "N-SOLO", "2.1.0", 0, 0, 0},
                      VersionCase{"ThirdPartEvenIsRefused", "N-SOLO", "2.1.2", 1, 0, 1},
                      VersionCase{"ThirdPartOddWarnsAndGoesOn", "N-SOLO", "2.1.3", 0, 1, 0},
                      VersionCase{"OlderThanTwoIsRefused", "N-SOLO", "1.0.0", 1, 0, 1},
                      VersionCase{"OlderThanTwoForTheOldLayoutModel", "Z3172_GPRS", "1.0.0", 0, 0, 0},
                      VersionCase{"OlderThanTwoAsItsModelStillIs", "N-OLD", "1.0.0", 0, 0, 0},
                      VersionCase{"OlderThanTwoAndNotItsModels", "N-OLD", "1.0.1", 1, 1, 1},
                      VersionCase{"TwoPartsReadWithAThirdPartZero", "N-SOLO", "2.1", 0, 0, 0},
                      VersionCase{"TwoPartsOfAnOldModel", "N-OLD", "1.0", 0, 0, 0},
                      VersionCase{"TwoPartsNewerWarn", "N-SOLO", "2.3", 0, 1, 0},
                      VersionCase{"OnePartIsRefused", "N-SOLO", "2", 1, 0, 1},
                      VersionCase{"NoVersionSkipsBothChecks", "N-OLD", "", 0, 0, 0}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

TEST_F(ConfigFileTest, AnUnknownModelOrAFileThatIsNoConfigurationCreatesNothing)
{
    // This configuration stays in the group, so the final counts of 1 mean that none of the three
    // reads added anything.
    CDeviceConfig* source = AddConfig(QStringLiteral("N-SOLO"));
    // Changing the product id leaves a well-formed configuration file that matches no model, which
    // separates the unknown model from the file that is no configuration.
    const QString unknown = WriteConfigXml(source, "u.xml", {{"0x7002", "0x7777"}});
    EXPECT_EQ(Panel()->CreateDeviceConfigByXMLFile(unknown, 0), CConfigFileReader::kUnsupportedModel);
    EXPECT_EQ(PromptsWithId(kUnsupportedId), 1);
    const QString other = m_folders.WriteFile("o.xml", "<?xml version=\"1.0\"?><Project><Other/></Project>");
    EXPECT_EQ(Panel()->CreateDeviceConfigByXMLFile(other, 0), CConfigFileReader::kNotConfigXml);
    // A missing XML file gives the same result as XML without a configuration; the device text
    // reader answers E_FAIL for a missing file instead.
    EXPECT_EQ(Panel()->CreateDeviceConfigByXMLFile(m_folders.Path("missing.xml"), 0), CConfigFileReader::kNotConfigXml);
    EXPECT_EQ(Group()->GetCount(), 1);
    EXPECT_EQ(Panel()->ConfigRoot()->childCount(), 1);
}

TEST_F(ConfigFileTest, ACellularHeadIsFoundByItsCellularProductId)
{
    // The model file of a cellular head names only its cellular product id, so its files carry
    // an empty "ModHwId" beside "cModHwId".
    AddModel({QStringLiteral("N-CELL"), {{"Model", "N-Cell"}, {"HWID", ""}, {"CHWID", "0x76c9"}}, {"GeneralInfo"}});
    CDeviceConfig* source = AddConfig(QStringLiteral("N-CELL"), {}, QStringLiteral("Mast"));
    const QByteArray xml = source->MakeXML();
    // The leading space keeps the match off the tail of "cModHwId", so this is about the plain
    // product id attribute alone. Without both checks the test could pass on a file that never has
    // the empty id.
    ASSERT_TRUE(xml.contains(" ModHwId=\"\"")) << xml.toStdString();
    ASSERT_TRUE(xml.contains("cModHwId=\"0x76c9\""));
    const QString path = WriteConfigXml(source, "cell.xml");
    ASSERT_EQ(Panel()->CreateDeviceConfigByXMLFile(path, 0), 0);
    ASSERT_EQ(Group()->GetCount(), 2);
    // Index 1 is the new configuration, because the source was added first and the group appends.
    EXPECT_EQ(Group()->GetAt(1)->GetSlot(0)->GetModelString(), "N-CELL");
    EXPECT_EQ(PromptsWithId(kUnsupportedId), 0);

    // Load from File finds the same model, so the file fits the configuration.
    Select(ItemOf(source));
    // The import works on the selected configuration and takes its file from the prepared answer,
    // so both the selection and the answer have to be in place before the command runs.
    m_files.answers = {m_folders.WriteFile("cell.cfg", MakeCfgContainer(xml))};
    EXPECT_EQ(Panel()->ConfigCommands().ImportSelConfigFromFile(), 0);
    EXPECT_EQ(PromptsWithId(1161), 0);

    // A product id of its own still wins over the cellular one.
    const QString other = WriteConfigXml(source, "other.xml", {{" ModHwId=\"\"", " ModHwId=\"0x7002\""}});
    // The file now has 0x7002 beside the unchanged cellular id 0x76c9. Each matches a model, so
    // N-SOLO as the result shows which id is looked at first.
    ASSERT_EQ(Panel()->CreateDeviceConfigByXMLFile(other, 0), 0);
    EXPECT_EQ(Group()->GetAt(2)->GetSlot(0)->GetModelString(), "N-SOLO");
}

TEST_F(ConfigFileTest, TheSecondImportOfAFileGetsAnotherServerNameAndKeepsItsAddress)
{
    // The expansion module is there to show that slots come along: the copy must have two slots,
    // but only one child item, as the head is shown by the configuration's own item.
    CDeviceConfig* source = AddConfig(QStringLiteral("N-MAIN"), {QStringLiteral("X-Mod4")}, QStringLiteral("Boiler"));
    auto* network = dynamic_cast<CDeviceNetworkSettingProperty*>(source->GetSlot(0)->GetPropertyByType(kPropNetwork));
    ASSERT_NE(network, nullptr);
    // The address is set before the file is written, so finding it in the copy proves that it came
    // through the file.
    network->SetIpAddress(QStringLiteral("172.16.4.20"));
    const QString path = WriteConfigXml(source, "b.xml");
    ConfigGuid guid;
    source->GetGUID(guid);
    ASSERT_EQ(Panel()->CreateDeviceConfigByXMLFile(path, 0), 0);
    ASSERT_EQ(Group()->GetCount(), 2);
    CDeviceConfig* copy = Group()->GetAt(1);
    EXPECT_NE(copy->GetServerName(), "Boiler");
    EXPECT_EQ(PromptsWithId(kNewNameId), 1);
    // The source is still in the group with the GUID from the file, and an import must not make a
    // second configuration with the same one.
    EXPECT_FALSE(copy->GetGUID() == guid);
    EXPECT_EQ(copy->GetSlotCount(), 2);
    EXPECT_EQ(ItemOf(copy)->childCount(), 1);
    auto* copied = dynamic_cast<CDeviceNetworkSettingProperty*>(copy->GetSlot(0)->GetPropertyByType(kPropNetwork));
    EXPECT_EQ(copied->GetIpAddress(), "172.16.4.20"); // the default address is the file's own

    // The same file is read again with 1 in place of 0, so the different GUID outcome comes from
    // that argument alone.
    ASSERT_EQ(Panel()->CreateDeviceConfigByXMLFile(path, 1), 0);
    EXPECT_TRUE(Group()->GetAt(2)->GetGUID() == guid); // the project load keeps the file's GUID
}

// An expected model of "" means that the banner names no model the reader can use.
struct BannerCase {
    const char* name;
    const char* line;
    const char* model;
};

class Banners : public ConfigFileTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(Banners, NameTheModel)
{
    // This model shares its first five characters with the display name of K-TEXT, "K3100-T8".
    // With both present, the cases show that the full display name is preferred: "K3100-T8" gives
    // K-TEXT, while "K3100x" equals no display name and falls back on "K3100".
    AddModel({QStringLiteral("K3100"), {{"Model", "K3100"}, {"HWID", "0x3100"}, {"IsK3100Device", "1"}}, {"GeneralInfo"}});
    EXPECT_EQ(CConfigFileReader::ModelFromTextBanner(QString::fromLatin1(GetParam().line)).toStdString(), GetParam().model);
}

// "N-Solo" is the display name of a model the fixture has, yet the result is empty: a known name
// is not enough when it is not of the series.
INSTANTIATE_TEST_SUITE_P(
    Lines, Banners,
    ::testing::Values(BannerCase{"DisplayName", "Tessaro K3100-T8 Remote Ethernet I/O Server Configuration", "K-TEXT"},
                      BannerCase{"FiveCharacters", "Tessaro K3100x Remote Ethernet I/O Server Configuration", "K3100"},
                      BannerCase{"NoInitial", "Tessaro Remote Ethernet I/O Server Configuration", ""},
                      BannerCase{"UnknownModel", "Tessaro K9999 Remote", ""},
                      BannerCase{"NotOfTheSeries", "Tessaro N-Solo Remote", ""}),
    [](const ::testing::TestParamInfo<BannerCase>& info) { return std::string(info.param.name); });

TEST_F(ConfigFileTest, ADeviceTextWithAnUnknownBannerCreatesNothing)
{
    const QString path = m_folders.WriteFile("t.txt", "Tessaro K9999 Remote Ethernet I/O Server Configuration\r\n");
    // This goes through the command and not the reader itself, so it also covers that the command
    // passes the reader's result on unchanged.
    EXPECT_EQ(Panel()->ConfigCommands().CreateDeviceConfigByTextFile(path), CConfigFileReader::kUnsupportedModel);
    EXPECT_EQ(PromptsWithId(kUnsupportedId), 1);
    EXPECT_EQ(Panel()->ConfigCommands().CreateDeviceConfigByTextFile(m_folders.Path("missing.txt")), E_FAIL);
    EXPECT_EQ(Group()->GetCount(), 0);
}

// ---- The check before writing ------------------------------------------------------------------

QString B64(const char* text)
{
    // The length is passed separately and counts the text before encoding. It is right for these
    // texts because fromLatin1 makes one character of each byte.
    return Base64Encode(QString::fromLatin1(text), static_cast<int>(std::strlen(text)));
}

// Builds the account list as the configuration stores it: a whole XML document, encoded to Base64
// so that it can stand as the text of one element. The passwords inside are plain, since the
// encoding covers the entire document.
QString AccountDocument(std::initializer_list<const char*> passwords)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\"?><AccountMgr>");
    for (const char* password : passwords)
        xml += QStringLiteral("<Account Type=\"Admin\" Username=\"u\" Password=\"%1\"/>").arg(password);
    xml += QStringLiteral("</AccountMgr>");
    return QString::fromLatin1(xml.toUtf8().toBase64());
}

// One document and the full report expected for it. An empty expected text means that nothing
// stops the write.
struct CheckCase {
    const char* name;
    QString user;     // the stored (Base64) attributes; a null text leaves the attribute out
    QString password;
    QString accounts; // the element text
    // The rule attributes are taken in their order. With Qty="3", Rule1="0" is reported and
    // Rule3="0" is not, as only indexes 0 to 2 count. When Rule0="0" stands before Qty, no count
    // is known yet and it is passed over, so only Rule1 is reported.
    QString service;  // the ServiceConfiguration children
    QString expected;
};

// Puts the login attributes and the account list under the head's slot and the service settings
// beside the device settings.
QString Document(const CheckCase& c)
{
    QString general = QStringLiteral("<DeviceGeneralSetting");
    // The test is for null and not for empty, because the two differ in the report: a missing
    // attribute is not reported, while an empty one gives the "required" error.
    if (!c.user.isNull())
        general += QStringLiteral(" UserName=\"%1\"").arg(c.user);
    if (!c.password.isNull())
        general += QStringLiteral(" Password=\"%1\"").arg(c.password);
    general += QStringLiteral(">%1</DeviceGeneralSetting>").arg(c.accounts);
    // Both texts go in with one arg call. Chained calls would search the inserted text for place
    // markers again.
    return QStringLiteral("<?xml version=\"1.0\"?><Project><Product><DeviceConfiguration><Slot_0><Global>%1</Global>"
                          "</Slot_0></DeviceConfiguration><ServiceConfiguration>%2</ServiceConfiguration></Product></Project>")
        .arg(general, c.service);
}

// Needs no main window, models or group: the check works on the parsed nodes alone.
class CheckReports : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckReports, NameWhatStopsTheWrite)
{
    CXMLParser* parser = CXMLParser_New();
    ASSERT_NE(parser, nullptr);
    CXMLNode* root = nullptr;
    ASSERT_EQ(parser->Parse(Document(GetParam()).toUtf8(), &root), 0);
    // The check runs before the parser that produced the root is released. Comparing standard
    // strings makes a failure print readable text.
    EXPECT_EQ(CConfigFileChecks::CheckConfigXml(root).toStdString(), GetParam().expected.toStdString());
    CXMLParser_Release(parser);
}

// The texts are compared whole, line breaks included. This one starts with "Error:" and ends its
// line; the next two have neither, so several of them run together in a report.
const QString kRequired = QStringLiteral("Error:\r\nDevice login \"Username\" or \"Password\" field is required.\r\n");
const QString kShort = QStringLiteral("The password must be at least 4 characters long.");
const QString kSpace = QStringLiteral("Space is not allowed.");
const QString kGoodAccounts = AccountDocument({"1234", "secret"});

// The length rule applies to the decoded password: "abc" is stored as four characters, "YWJj", and
// is still too short, while "1234" just passes. Text that is not Base64 counts as nothing, so
// "@@@" as a user name gives the required error and "!!" as the account list gives the
// short-password one. Two empty login fields give the required error twice. The last case fixes
// the order: user name, password, accounts, Modbus, rules.
INSTANTIATE_TEST_SUITE_P(
    Documents, CheckReports,
    ::testing::Values(
        CheckCase{"Sound", B64("admin"), B64("1234"), kGoodAccounts, {}, {}},
        CheckCase{"SpaceInUserName", B64("ad min"), B64("1234"), kGoodAccounts, {}, kSpace},
        CheckCase{"EmptyUserNameOnlyRequired", B64(""), B64("1234"), kGoodAccounts, {}, kRequired},
        CheckCase{"BothEmpty", B64(""), B64(""), kGoodAccounts, {}, kRequired + kRequired},
        CheckCase{"ThreeCharacterPasswordDecoded", B64("admin"), B64("abc"), kGoodAccounts, {}, kShort},
        CheckCase{"NotBase64LoginIsNoLogin", QStringLiteral("@@@"), B64("1234"), kGoodAccounts, {}, kRequired},
        CheckCase{"ShortAccountPassword", B64("admin"), B64("1234"), AccountDocument({"1234", "abc"}), {}, kShort},
        CheckCase{"AccountListNotBase64", B64("admin"), B64("1234"), QStringLiteral("!!"), {}, kShort},
        CheckCase{"NoLoginAttributes", QString(), QString(), kGoodAccounts, {}, {}},
        CheckCase{"ModbusOverlap", B64("admin"), B64("1234"), kGoodAccounts,
                  QStringLiteral("<Modbus_Slave ModbusOverLapped=\"1\"/>"),
                  QStringLiteral("Error:\r\nModbus Address Overlapped!\r\n")},
        CheckCase{"ModbusNoOverlap", B64("admin"), B64("1234"), kGoodAccounts,
                  QStringLiteral("<Modbus_Slave ModbusOverLapped=\"0\"/>"), {}},
        CheckCase{"IncompleteRule", B64("admin"), B64("1234"), kGoodAccounts,
                  QStringLiteral("<Tapflow><Valid_Rule Qty=\"3\" Rule0=\"1\" Rule1=\"0\" Rule2=\"1\" Rule3=\"0\"/></Tapflow>"),
                  QStringLiteral("Error:\r\nTapflow Plus Incomplete Rule: 1, ")},
        CheckCase{"RulesBeforeTheirCount", B64("admin"), B64("1234"), kGoodAccounts,
                  QStringLiteral("<Tapflow><Valid_Rule Rule0=\"0\" Qty=\"2\" Rule1=\"0\"/></Tapflow>"),
                  QStringLiteral("Error:\r\nTapflow Plus Incomplete Rule: 1, ")},
        CheckCase{"AllTogetherInOrder", B64("a b"), B64("abc"), AccountDocument({"x"}),
                  QStringLiteral("<Modbus_Slave ModbusOverLapped=\"1\"/><Tapflow><Valid_Rule Qty=\"1\" Rule0=\"0\"/></Tapflow>"),
                  kSpace + kShort + kShort + QStringLiteral("Error:\r\nModbus Address Overlapped!\r\n")
                      + QStringLiteral("Error:\r\nTapflow Plus Incomplete Rule: 0, ")}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// Ties the hand-made documents above to the real format: the XML comes from MakeXML, so a change
// in how logins are stored would show here.
TEST_F(ConfigFileTest, ASavedConfigurationWithAShortPasswordIsReported)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-SOLO"));
    auto* info = dynamic_cast<CDeviceGeneralInfoProperty*>(config->GetSlot(0)->GetPropertyByType(kPropGeneralInfo));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->GetAccount(0), nullptr);
    // The user name is filled in so that no "required" error joins the report.
    info->GetAccount(0)->SetUsername(QStringLiteral("admin"));
    info->GetAccount(0)->SetPassword(QStringLiteral("abc"));
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = nullptr;
    ASSERT_EQ(parser->Parse(config->MakeXML(), &root), 0);
    // The text comes twice because the first account's password is checked both as the device
    // login and as an entry of the account list.
    EXPECT_EQ(CConfigFileChecks::CheckConfigXml(root), kShort + kShort);
    CXMLParser_Release(parser);
}

} // namespace
