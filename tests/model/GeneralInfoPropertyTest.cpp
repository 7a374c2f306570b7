// The general-information property: its defaults from the code, the program settings and the
// model file, its "GlobalGeneralSetting" element with the account document, the DST, safe-mode
// and access-list rules, and the "[1. Model]" lines of the device text.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceTextReader.h"
#include "IdentityTestSupport.h"
#include "ModelTestSupport.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"
#include "ResultCodes.h"
#include "XMLNodeAttr.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceSecuritySettingProperty.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

// Checks one property from its defaults through its XML and device-text forms to its place in a
// whole configuration. The fixture writes two model files, one bare and one with all the settings
// the property reads, and its helpers create a property, save it into a document and load it from
// one. Text parsing and DST conversion are tested apart from the fixture with tables of cases. The
// output safe-mode values are held by the configuration and not by the property, so tests that
// need them create a configuration and pass it to Make. Saved XML is mostly examined with
// tinyxml2, independently of the program's own parser.
const QString kPlainKey = QStringLiteral("N-PLAIN");
const QString kFullKey = QStringLiteral("N-FULL");

// A model file with everything the property reads.
const char kFullModelExtra[] = "\n[GeneralInfo]\n"
                               "DSTOffsetTime=20 min,30 min,40 min,1 hour,1.5 hours,2 hours\n"
                               "DSTMonth=Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec\n"
                               "DSTWeek=1st,2nd,3rd,4th,Last\n"
                               "DSTDay=Mon,Tue,Wed,Thu,Fri,Sat,Sun\n"
                               "DSTHour=0,1,2,3,4,5\n"
                               "LoginFailureMsg=Login failed\n"
                               "SystemUseNotificationMsg=Authorised users only\n"
                               "\n[Service]\nCount=3\n"
                               "name0=U00,1,Web Server,TCP,80,\n"
                               "name1=U01,0,Modbus,TCP,502,\n"
                               "name2=U02,1,SNMP,UDP,161\n";

// Both models get the same two properties, so differences between them come from the extra
// sections and the access count. The tests mostly work on a property of their own from Make rather
// than the one a configuration creates for its slot.
class GeneralInfoTest : public ModelTest {
protected:
    GeneralInfoTest()
    {
        AddModel(MakeModel(kPlainKey, QStringLiteral("N-Plain"), {"GeneralInfo", "Security"}));
        TestModel full = MakeModel(kFullKey, QStringLiteral("N-Full"), {"GeneralInfo", "Security"});
        full.extra = QString::fromLatin1(kFullModelExtra);
        AddModel(full);
        // [General] is written by the fixture; the access count goes into that first section.
        const QString path = m_folders.Path(QStringLiteral("program/Model/%1.ini").arg(kFullKey));
        // The file has to exist before it can be patched, so this comes after AddModel.
        QByteArray text = CTestFolders::ReadFile(path);
        // If the marker were not found, replace would change nothing and the access list would get
        // its default of ten entries instead of four.
        text.replace("[General]\n", "[General]\nIPAccessibleCount=4\n");
        m_folders.WriteFile(QStringLiteral("program/Model/%1.ini").arg(kFullKey), text);
    }

    // Without a configuration the property has no place for the safe-mode values, which is enough
    // for tests that do not look at them. InitFromModelIni fills the defaults, so a property
    // returned from here is ready to use.
    static std::unique_ptr<CDeviceGeneralInfoProperty> Make(const QString& key, CDeviceConfig* config = nullptr)
    {
        auto property = std::make_unique<CDeviceGeneralInfoProperty>(config, nullptr);
        property->InitFromModelIni(key);
        return property;
    }

    // The property saved under a "Slot_0" of a "DeviceConfiguration" document, as printed.
    static QByteArray Save(CDeviceGeneralInfoProperty& property)
    {
        CTestDocument document;
        CXMLNode* root = document.Create(QStringLiteral("DeviceConfiguration"));
        // The Slot_0 level is needed for reading back: LoadXML finds nothing when
        // GlobalGeneralSetting hangs directly under the root.
        property.SaveXML(root->AddChild(QStringLiteral("Slot_0")));
        return document.Print();
    }

    static void Load(CDeviceGeneralInfoProperty& property, const QByteArray& xml)
    {
        CTestDocument document;
        CXMLNode* root = document.Parse(xml);
        // An ASSERT leaves this helper and not the calling test, so after a parse failure the test
        // goes on with an unloaded property and reports further failures.
        ASSERT_NE(root, nullptr) << xml.constData();
        property.LoadXML(root);
    }

    // A "DeviceConfiguration" document around one "DeviceGeneralSetting" element.
    static QByteArray Wrap(const QByteArray& generalSetting)
    {
        // The argument is the complete DeviceGeneralSetting element, so a test can choose its
        // attributes, text and children freely.
        return "<DeviceConfiguration><Slot_0><GlobalGeneralSetting>" + generalSetting +
               "</GlobalGeneralSetting></Slot_0></DeviceConfiguration>";
    }

    static QStringList Logins(const CDeviceGeneralInfoProperty& property)
    {
        // Each account becomes type/username/password/enabled, which lets one list comparison
        // cover number, order and content. Missing texts stay visible as empty places: an account
        // with no type and no password reads "/guest//0".
        QStringList out;
        for (const CAccountSetting* a : property.GetAccountList())
            out.append(QStringLiteral("%1/%2/%3/%4").arg(a->GetType(), a->GetUsername(), a->GetPassword()).arg(a->GetEnabled()));
        return out;
    }
};

// ---- Defaults ---------------------------------------------------------------------------------

TEST_F(GeneralInfoTest, AModelWithoutItsSectionsGetsTheCodeDefaults)
{
    auto info = Make(kPlainKey);
    for (const QStringList& options :
         {info->GetDSTOffsetTimeOptions(), info->GetStartDateMonthOptions(), info->GetStartDateWeekOptions(),
          info->GetStartDateDayOptions(), info->GetStartDateHourOptions(), info->GetEndDateMonthOptions(),
          info->GetEndDateWeekOptions(), info->GetEndDateDayOptions(), info->GetEndDateHourOptions()}) {
        // A key that the model file lacks gives a list with one empty text, not an empty list, so
        // the size is 1 even without options.
        EXPECT_EQ(options, QStringList{QString()});
    }
    EXPECT_EQ(info->GetDSTOffsetTime(), 3);
    // Month, week and day are indexes from 0, the hour is the hour itself. Read against the option
    // texts of the full model, 2, 4, 6, 2 is the last Sunday in March at 2, and 9, 1, 6, 2 the
    // second Sunday in October at 2.
    EXPECT_EQ((std::vector<int>{info->GetStartDateMonth(), info->GetStartDateWeek(), info->GetStartDateDay(),
                                info->GetStartDateHour(), info->GetEndDateMonth(), info->GetEndDateWeek(),
                                info->GetEndDateDay(), info->GetEndDateHour()}),
              (std::vector<int>{2, 4, 6, 2, 9, 1, 6, 2}));
    EXPECT_EQ(info->GetTimeZone(), 22);
    EXPECT_EQ(info->GetTimeServerSyncMin(), QStringLiteral("1440"));
    // Neither the program's shipped defaults nor Profile.ini name a server here.
    EXPECT_EQ(info->GetTimeServerLocation(), QString());
    // Ten access entries and nine services are the counts used when the model file gives none; the
    // service records exist but are blank.
    EXPECT_EQ(info->GetAccessIpList().size(), 10u);
    EXPECT_EQ(info->GetAccessIpQuantity(), 10);
    EXPECT_EQ(info->GetServiceList().size(), 9u);
    EXPECT_EQ(info->GetService(0)->GetId(), QString());
    EXPECT_EQ(info->GetLoginFailureMsg(), QString());
    EXPECT_EQ((std::vector<int>{info->GetAccountIdleTimeout(), info->GetAccountRetryFailureTime(),
                                info->GetAccountLockoutTime(), info->GetAccessLog(), info->GetAccessIpEnable(),
                                info->GetDayLightSavingEnabled()}),
              (std::vector<int>{5, 5, 5, 0, 0, 0}));
    // Index 9 is the last of ten entries. Index 10 and -1 below give null instead of reaching
    // outside the list.
    const CAccessIpEntry* entry = info->GetAccessIp(9);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetEnable(), 0);
    EXPECT_EQ(entry->GetIP(), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(entry->GetMask(), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(info->GetAccessIp(10), nullptr);
    EXPECT_EQ(info->GetAccessIp(-1), nullptr);
}

TEST_F(GeneralInfoTest, TheFactoryPasswordAndTimeServerAreSettings)
{
    // This property is made before any setting is written, because settings are read during
    // initialisation. A property that already exists does not follow later changes, so each step
    // below makes a new one.
    auto shipped = Make(kPlainKey);
    EXPECT_EQ(Logins(*shipped), (QStringList{"Administrator/admin/qelt/1", "Operator/operator/qelt/0", "User/user/qelt/0"}));

    m_folders.WriteFile(QStringLiteral("program/Defaults.ini"), "[General]\r\nDefaultTimeServer=ntp.shipped.test\r\n");
    // Profile.ini names no time server yet, so the program's shipped defaults supply it.
    EXPECT_EQ(Make(kPlainKey)->GetTimeServerLocation(), QStringLiteral("ntp.shipped.test"));

    ASSERT_TRUE(WriteSettingValue(GetProfileIniPath(), QStringLiteral("General"), QStringLiteral("FactoryDefaultPassword"),
                                  QStringLiteral("s3cret")));
    // Defaults.ini still names its own server at this point, so the result below shows that
    // Profile.ini takes precedence.
    ASSERT_TRUE(WriteSettingValue(GetProfileIniPath(), QStringLiteral("General"), QStringLiteral("DefaultTimeServer"),
                                  QStringLiteral("ntp.example.test")));
    auto configured = Make(kPlainKey);
    // The one configured password goes to all three accounts, while the enabled flags do not
    // change: the administrator is on, the other two are off.
    EXPECT_EQ(Logins(*configured),
              (QStringList{"Administrator/admin/s3cret/1", "Operator/operator/s3cret/0", "User/user/s3cret/0"}));
    EXPECT_EQ(configured->GetTimeServerLocation(), QStringLiteral("ntp.example.test"));
    EXPECT_EQ(configured->GetAccount(3), nullptr);
}

TEST_F(GeneralInfoTest, TheModelFileGivesOptionsMessagesAccessCountAndServices)
{
    auto info = Make(kFullKey);
    EXPECT_EQ(info->GetDSTOffsetTimeOptions().size(), 6);
    // One DSTMonth list in the file feeds both the start and the end options; the same holds for
    // the weeks, whose end list is checked below.
    EXPECT_EQ(info->GetStartDateMonthOptions().value(2), QStringLiteral("Mar"));
    EXPECT_EQ(info->GetEndDateMonthOptions().value(9), QStringLiteral("Oct"));
    EXPECT_EQ(info->GetEndDateWeekOptions(), (QStringList{"1st", "2nd", "3rd", "4th", "Last"}));
    EXPECT_EQ(info->GetLoginFailureMsg(), QStringLiteral("Login failed"));
    EXPECT_EQ(info->GetSystemUseNotificationMsg(), QStringLiteral("Authorised users only"));
    EXPECT_EQ(info->GetAccessIpList().size(), 4u);
    EXPECT_EQ(info->GetAccessIpQuantity(), 4);
    // The count comes from Count=3 in the [Service] section and replaces the default of nine.
    ASSERT_EQ(info->GetServiceList().size(), 3u);
    const CServiceSetting* web = info->GetService(0);
    EXPECT_EQ(QStringList({web->GetId(), web->GetName(), web->GetProtocol(), web->GetPort()}),
              (QStringList{"U00", "Web Server", "TCP", "80"}));
    EXPECT_EQ(web->GetState(), 1);
    EXPECT_EQ(info->GetService(1)->GetState(), 0);
    // The last field of name2 has no comma of its own, so its port stays empty.
    EXPECT_EQ(info->GetService(2)->GetProtocol(), QStringLiteral("UDP"));
    EXPECT_EQ(info->GetService(2)->GetPort(), QString());
    EXPECT_EQ(info->GetService(3), nullptr);
}

TEST_F(GeneralInfoTest, ASecondInitialisationAddsNothing)
{
    auto info = Make(kFullKey);
    // Initialisation has to rebuild its lists and not append to them; appending would give 6
    // accounts, 8 access entries and 6 services here.
    info->InitFromModelIni(kFullKey);
    EXPECT_EQ(info->GetAccountList().size(), 3u);
    EXPECT_EQ(info->GetAccessIpList().size(), 4u);
    EXPECT_EQ(info->GetServiceList().size(), 3u);
}

TEST_F(GeneralInfoTest, RecordCountsFromTheModelFileAreBounded)
{
    TestModel odd = MakeModel(QStringLiteral("N-ODD"), QStringLiteral("N-Odd"), {"GeneralInfo"});
    // Both counts come from an editable text file, so neither may decide freely how many records
    // are created: 100000 services are cut to 1024 and -3 access entries become 0.
    odd.extra = QStringLiteral("\n[Service]\nCount=100000\n");
    AddModel(odd);
    const QString relative = QStringLiteral("program/Model/N-ODD.ini");
    QByteArray text = CTestFolders::ReadFile(m_folders.Path(relative));
    text.replace("[General]\n", "[General]\nIPAccessibleCount=-3\n");
    m_folders.WriteFile(relative, text);
    auto info = Make(QStringLiteral("N-ODD"));
    EXPECT_EQ(info->GetAccessIpQuantity(), 0);
    EXPECT_TRUE(info->GetAccessIpList().empty());
    EXPECT_EQ(info->GetServiceList().size(), 1024u);
}

// The value is the input, in the order id, state, name, protocol, port; the members after it are
// the expected record.
struct ServiceCase {
    // Becomes part of the test's name in GoogleTest, so it has to be unique within the table and
    // made of letters and digits.
    const char* name;
    const char* value;
    const char* id;
    int state;
    const char* service;
    const char* protocol;
    const char* port;
};

class ServiceValueTest : public ::testing::TestWithParam<ServiceCase> {};

// A field counts once its closing comma has been found. Text after the last comma is therefore
// dropped, and a value without a comma fills nothing, not even the id.
TEST_P(ServiceValueTest, FieldsEndWithTheirCommaAndKeepToTheirLengths)
{
    const ServiceCase& c = GetParam();
    CServiceSetting record;
    ParseServiceValue(record, QString::fromUtf8(c.value));
    EXPECT_EQ(record.GetId(), QString::fromUtf8(c.id));
    EXPECT_EQ(record.GetState(), c.state);
    EXPECT_EQ(record.GetName(), QString::fromUtf8(c.service));
    EXPECT_EQ(record.GetProtocol(), QString::fromUtf8(c.protocol));
    EXPECT_EQ(record.GetPort(), QString::fromUtf8(c.port));
}

// The state is read as a number: 7 becomes 1, and "on" has no digits and gives 0. The last case
// shows the longest texts kept: 3 characters for the id, 63 for the name, 15 for the protocol and
// 31 for the port. A cut field does not disturb the next one, which still starts after its comma.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceValueTest,
    ::testing::Values(ServiceCase{"AllFiveWithFinalComma", "U03,1,FTP,TCP,21,", "U03", 1, "FTP", "TCP", "21"},
                      ServiceCase{"NoFinalCommaLeavesPortEmpty", "U03,1,FTP,TCP,21", "U03", 1, "FTP", "TCP", ""},
                      ServiceCase{"AnyNonZeroStateIsOn", "U04,7,X,UDP,1,", "U04", 1, "X", "UDP", "1"},
                      ServiceCase{"TextStateIsOff", "U04,on,X,UDP,1,", "U04", 0, "X", "UDP", "1"},
                      ServiceCase{"FieldsBeyondFiveAreIgnored", "U05,1,A,B,C,D,E,", "U05", 1, "A", "B", "C"},
                      ServiceCase{"NoCommaFillsNothing", "U06", "", 0, "", "", ""},
                      ServiceCase{"EmptyValue", "", "", 0, "", "", ""},
                      ServiceCase{"LongFieldsAreCut", "U0000,1,ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN,"
                                  "TCPTCPTCPTCPTCPTCP,12345678901234567890123456789012345,",
                                  "U00", 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJK",
                                  "TCPTCPTCPTCPTCP", "1234567890123456789012345678901"}),
    [](const ::testing::TestParamInfo<ServiceCase>& info) { return std::string(info.param.name); });

TEST(AccountRecordTest, TextsAreKeptWithinTheirFields)
{
    // The lengths lie on both sides of the limit of 255: 300 and 256 are cut, 255 fits unchanged.
    // The enabled value 7 is reduced to 1.
    CAccountSetting account(QString(300, u'T'), QString(256, u'u'), QString(255, u'p'), 7);
    EXPECT_EQ(account.GetType().size(), 255);
    EXPECT_EQ(account.GetUsername().size(), 255);
    EXPECT_EQ(account.GetPassword().size(), 255);
    EXPECT_EQ(account.GetEnabled(), 1);
    // A cut never leaves half of a surrogate pair behind.
    account.SetUsername(QString(254, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80"));
    // The emoji takes two UTF-16 units, so the text has 256. A plain cut at 255 would keep the
    // first half of the pair; that half is dropped as well, which leaves 254.
    EXPECT_EQ(account.GetUsername(), QString(254, u'a'));
    CAccessIpEntry entry;
    // This text has 33 characters, two more than the field keeps. The setter limits the length but
    // does not check that the text is an address.
    entry.SetIP(QStringLiteral("192.168.100.200/255.255.255.255.0"));
    EXPECT_EQ(entry.GetIP().size(), 31);
}

// ---- DST offset -------------------------------------------------------------------------------

struct DstCase {
    // Also the visible test name, so the same rules of uniqueness and plain letters apply as for
    // the service cases.
    const char* name;
    // The number of options offered, which limits the indexes that are accepted.
    int options;
    // The input when converting to minutes and the expected result when converting back; the
    // minutes change roles the other way round.
    int index;
    int minutes;
};

class DstIndexToMinutesTest : public ::testing::TestWithParam<DstCase> {};

// The texts are plain numbers from 0, not "20 min" and the like. The conversions still give the
// right minutes, so they work from the number of options and a fixed scale and do not read the
// texts.
OptionList OptionsOfCount(int count)
{
    OptionList list;
    for (int i = 0; i < count; ++i)
        list.texts.append(QString::number(i));
    return list;
}

TEST_P(DstIndexToMinutesTest, IndexGivesMinutes)
{
    EXPECT_EQ(DSTOffsetIndexToMinutes(OptionsOfCount(GetParam().options), GetParam().index), GetParam().minutes);
}

// Indexes 0 to 5 stand for 20, 30, 40, 60, 90 and 120 minutes. An index equal to the number of
// options is still converted, so 3 with three options gives 60; 5 with three options and a
// negative index give 0.
INSTANTIATE_TEST_SUITE_P(Cases, DstIndexToMinutesTest,
                         ::testing::Values(DstCase{"Zero", 6, 0, 20}, DstCase{"One", 6, 1, 30}, DstCase{"Two", 6, 2, 40},
                                           DstCase{"Three", 6, 3, 60}, DstCase{"Four", 6, 4, 90},
                                           DstCase{"Five", 6, 5, 120}, DstCase{"EqualToTheCount", 3, 3, 60},
                                           DstCase{"BeyondTheCount", 3, 5, 0}, DstCase{"Negative", 6, -1, 0}),
                         [](const ::testing::TestParamInfo<DstCase>& info) { return std::string(info.param.name); });

class DstMinutesToIndexTest : public ::testing::TestWithParam<DstCase> {};

TEST_P(DstMinutesToIndexTest, MinutesGiveIndex)
{
    EXPECT_EQ(DSTOffsetMinutesToIndex(OptionsOfCount(GetParam().options), GetParam().minutes), GetParam().index);
}

// The way back is not an exact inverse. Minutes without an entry below 90, such as 50, 0 or -30,
// give index 3, and 100 falls back to the 90 minutes of index 4. A result above the number of
// options also becomes 3: 120 minutes would be index 5, but with three options the answer is 3,
// while 90 minutes with four options keep index 4.
INSTANTIATE_TEST_SUITE_P(Cases, DstMinutesToIndexTest,
                         ::testing::Values(DstCase{"Twenty", 6, 0, 20}, DstCase{"Thirty", 6, 1, 30},
                                           DstCase{"Forty", 6, 2, 40}, DstCase{"Fifty", 6, 3, 50},
                                           DstCase{"Sixty", 6, 3, 60}, DstCase{"ZeroMinutes", 6, 3, 0},
                                           DstCase{"Negative", 6, 3, -30}, DstCase{"Ninety", 6, 4, 90},
                                           DstCase{"HundredRoundsDown", 6, 4, 100},
                                           DstCase{"HundredTwenty", 6, 5, 120}, DstCase{"BeyondTheCount", 3, 3, 120},
                                           DstCase{"EqualToTheCount", 4, 4, 90}),
                         [](const ::testing::TestParamInfo<DstCase>& info) { return std::string(info.param.name); });

// ---- Configuration XML ------------------------------------------------------------------------

TEST_F(GeneralInfoTest, SavingWritesTheElementInItsOrder)
{
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    CDeviceConfig* config = group.AddDeviceConfig(kFullKey);
    config->SetHostConnectionTimeout(1, 45);
    // The watchdog is off but holds 99 seconds. Off is written as PreDisconnectedSec=0, so the 99
    // does not reach the file, while the auto-clear flag is written on its own.
    config->SetConnectionWatchdog(0, 99, 1);
    // This property is separate from the one in the configuration's slot, but it is tied to the
    // same configuration and takes the two safe-mode values from it.
    auto info = Make(kFullKey, config);
    info->SetServerName(QStringLiteral("Pump & Co"));
    // The largest value that fits the 16 bits in which the time zone is kept.
    info->SetTimeZone(65535);
    info->SetDSTOffsetTime(4);
    info->SetStartDateMonth(2);
    info->SetStartDateHour(2);
    info->SetDayLightSavingEnabled(1);
    info->GetAccessIp(1)->SetEnable(1);
    info->GetAccessIp(1)->SetIP(QStringLiteral("10.0.0.7"));

    tinyxml2::XMLDocument doc;
    // Parsing with tinyxml2 also proves that the printed document is well formed, including the
    // escaped & in the server name.
    ASSERT_EQ(doc.Parse(Save(*info).constData()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* slot0 = doc.RootElement()->FirstChildElement("Slot_0");
    EXPECT_EQ(ChildNamesOf(slot0), QStringList{"GlobalGeneralSetting"});
    const tinyxml2::XMLElement* global = slot0->FirstChildElement("GlobalGeneralSetting");
    EXPECT_EQ(ChildNamesOf(global), QStringList{"DeviceGeneralSetting"});
    const tinyxml2::XMLElement* general = global->FirstChildElement("DeviceGeneralSetting");
    // The comparison covers the order as well as the names, so an attribute that is moved or
    // inserted fails here.
    EXPECT_EQ(AttributeNamesOf(general),
              (QStringList{"ServerName", "TimeZone", "TimeServerLocation", "TimeServerSyncMin", "UserName", "Password",
                           "AccountIdleTimeout", "AccountRetryFailureTime", "AccountLockoutTime", "LoginFailureMsg",
                           "SystemUseNotificationMsg", "AccessLog"}));
    EXPECT_STREQ(general->Attribute("ServerName"), "Pump & Co");
    EXPECT_STREQ(general->Attribute("TimeZone"), "65535");
    // UserName and Password repeat the login of account 0 in Base64, beside the full account list
    // in the element's text.
    EXPECT_STREQ(general->Attribute("UserName"), "YWRtaW4=");
    EXPECT_STREQ(general->Attribute("Password"), "cWVsdA==");
    // The account text comes first, before the three children.
    ASSERT_NE(general->FirstChild(), nullptr);
    EXPECT_NE(general->FirstChild()->ToText(), nullptr);
    EXPECT_EQ(ChildNamesOf(general), (QStringList{"DayLightSavingSetting", "OutputSafeModeSetting", "AccessIPSetting"}));
    // Month, week and day are written one higher than their indexes, so month index 2 becomes 3
    // and day index 6 becomes 7. The hour is written as it is, and the offset as minutes: index 4
    // becomes 90.
    EXPECT_EQ(AttributesOf(general->FirstChildElement("DayLightSavingSetting")),
              (QStringList{"DayLightSavingEnabled=1", "OffsetTimeMin=90", "StartDateMonth=3", "StartDateWeek=5",
                           "StartDateDay=7", "StartDateHour=2", "EndDateMonth=10", "EndDateWeek=2", "EndDateDay=7",
                           "EndDateHour=2"}));
    EXPECT_EQ(AttributesOf(general->FirstChildElement("OutputSafeModeSetting")),
              (QStringList{"ModbusConnectionTimeoutSec=45", "PreDisconnectedSec=0", "AutoCleanStatus=1"}));
    const tinyxml2::XMLElement* access = general->FirstChildElement("AccessIPSetting");
    EXPECT_EQ(AttributesOf(access), (QStringList{"Quantity=4", "Enable=0"}));
    // One Set element is written for each of the model's four entries, enabled or not; Set_1 shows
    // the changed entry with its default mask.
    EXPECT_EQ(ChildNamesOf(access), (QStringList{"Set_0", "Set_1", "Set_2", "Set_3"}));
    EXPECT_EQ(AttributesOf(access->FirstChildElement("Set_1")), (QStringList{"Enable=1", "IP=10.0.0.7", "Mask=255.255.255.0"}));
}

TEST_F(GeneralInfoTest, TheAccountDocumentIsTheSavedFileFormInBase64)
{
    auto info = Make(kPlainKey);
    info->GetAccount(1)->SetEnabled(1);
    // A quote, angle brackets and an ampersand force escaping inside the account document, which
    // is an XML text of its own before it is encoded.
    info->GetAccount(2)->SetPassword(QStringLiteral("a\"<b>&"));
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(Save(*info).constData()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* general =
        doc.RootElement()->FirstChildElement("Slot_0")->FirstChildElement("GlobalGeneralSetting")->FirstChildElement(
            "DeviceGeneralSetting");
    ASSERT_NE(general->GetText(), nullptr);
    // The bytes have to match exactly: the declaration, CR LF line ends, an indent of four spaces
    // and the order of the attributes all change the Base64 text.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                "<AccountMgr>\r\n"
                                "    <Account Type=\"Administrator\" Username=\"admin\" Password=\"qelt\" Enabled=\"1\"/>\r\n"
                                "    <Account Type=\"Operator\" Username=\"operator\" Password=\"qelt\" Enabled=\"1\"/>\r\n"
                                "    <Account Type=\"User\" Username=\"user\" Password=\"a&quot;&lt;b&gt;&amp;\" Enabled=\"0\"/>\r\n"
                                "</AccountMgr>\r\n";
    EXPECT_EQ(QByteArray(general->GetText()), expected.toBase64());
    EXPECT_EQ(QByteArray::fromBase64(general->GetText()), expected);
}

TEST_F(GeneralInfoTest, SaveThenLoadGivesEveryFieldBack)
{
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    CDeviceConfig* source = group.AddDeviceConfig(kFullKey);
    // Off is stored as zero seconds and a zero is loaded as off with 60 seconds, so 60 is the
    // value that survives the round trip; any other number would come back as 60.
    source->SetHostConnectionTimeout(0, 60);
    source->SetConnectionWatchdog(1, 12, 1);
    auto info = Make(kFullKey, source);
    // The accented letter shows that the name is carried through the document's encoding in both
    // directions.
    info->SetServerName(QStringLiteral("Tank farm \u00e9"));
    info->SetTimeZone(41);
    info->SetTimeServerLocation(QStringLiteral("time.example.test"));
    info->SetTimeServerSyncMin(QStringLiteral("60"));
    info->SetDayLightSavingEnabled(1);
    info->SetDSTOffsetTime(5);
    // The dates include both ends of the month range, 0 and 11, and day 0, so an error of one in
    // the shift between index and file value would show.
    info->SetStartDateMonth(0);
    info->SetStartDateWeek(1);
    info->SetStartDateDay(2);
    info->SetStartDateHour(3);
    info->SetEndDateMonth(11);
    info->SetEndDateWeek(3);
    info->SetEndDateDay(0);
    info->SetEndDateHour(5);
    info->SetAccountIdleTimeout(15);
    info->SetAccountRetryFailureTime(3);
    info->SetAccountLockoutTime(30);
    info->SetLoginFailureMsg(QStringLiteral("No <entry>"));
    info->SetSystemUseNotificationMsg(QStringLiteral("Be nice"));
    info->SetAccessLog(1);
    info->SetAccessIpEnable(1);
    // The last of the model's four entries is used, which fails if the list is read one entry
    // short.
    info->GetAccessIp(3)->SetEnable(1);
    info->GetAccessIp(3)->SetIP(QStringLiteral("172.16.0.1"));
    info->GetAccessIp(3)->SetMask(QStringLiteral("255.255.0.0"));
    info->GetAccount(0)->SetUsername(QStringLiteral("root"));
    info->GetAccount(0)->SetPassword(QStringLiteral("p@ss word"));
    info->GetAccount(2)->SetEnabled(1);
    const QByteArray saved = Save(*info);

    // A second configuration starts from defaults, so the values found in it after loading come
    // from the saved document and not from the source.
    CDeviceConfig* target = group.AddDeviceConfig(kFullKey);
    auto back = Make(kFullKey, target);
    Load(*back, saved);
    EXPECT_EQ(back->GetServerName(), info->GetServerName());
    EXPECT_EQ(back->GetTimeZone(), 41);
    EXPECT_EQ(back->GetTimeServerLocation(), QStringLiteral("time.example.test"));
    EXPECT_EQ(back->GetTimeServerSyncMin(), QStringLiteral("60"));
    EXPECT_EQ((std::vector<int>{back->GetDayLightSavingEnabled(), back->GetDSTOffsetTime(), back->GetStartDateMonth(),
                                back->GetStartDateWeek(), back->GetStartDateDay(), back->GetStartDateHour(),
                                back->GetEndDateMonth(), back->GetEndDateWeek(), back->GetEndDateDay(),
                                back->GetEndDateHour()}),
              (std::vector<int>{1, 5, 0, 1, 2, 3, 11, 3, 0, 5}));
    EXPECT_EQ((std::vector<int>{back->GetAccountIdleTimeout(), back->GetAccountRetryFailureTime(),
                                back->GetAccountLockoutTime(), back->GetAccessLog(), back->GetAccessIpEnable()}),
              (std::vector<int>{15, 3, 30, 1, 1}));
    EXPECT_EQ(back->GetLoginFailureMsg(), QStringLiteral("No <entry>"));
    EXPECT_EQ(back->GetSystemUseNotificationMsg(), QStringLiteral("Be nice"));
    EXPECT_EQ(back->GetAccessIp(3)->GetEnable(), 1);
    EXPECT_EQ(back->GetAccessIp(3)->GetIP(), QStringLiteral("172.16.0.1"));
    EXPECT_EQ(back->GetAccessIp(3)->GetMask(), QStringLiteral("255.255.0.0"));
    EXPECT_EQ(Logins(*back), Logins(*info));
    // The outputs start at -1, a value none of the expected results has, so an output left unset
    // would be noticed.
    int on = -1;
    int seconds = -1;
    int autoClear = -1;
    target->GetHostConnectionTimeout(on, seconds);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(seconds, 60);
    target->GetConnectionWatchdog(on, seconds, autoClear);
    EXPECT_EQ(std::vector<int>({on, seconds, autoClear}), std::vector<int>({1, 12, 1}));
}

// Builds the text content of DeviceGeneralSetting: a complete account document encoded in Base64,
// as the saving side writes it.
QByteArray AccountText(const QByteArray& accounts)
{
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<AccountMgr>" + accounts + "</AccountMgr>\r\n").toBase64();
}

// The loaded accounts replace the list, and an attribute that is absent does not fall back to the
// previous account. The third element has just Enabled="abc", which reads as 0, so its three texts
// become empty. A missing Enabled counts as 1.
TEST_F(GeneralInfoTest, AnAccountWithoutEnabledLoadsEnabledAndAnyChildNameCounts)
{
    auto info = Make(kPlainKey);
    Load(*info, Wrap("<DeviceGeneralSetting>" +
                     AccountText("<Account Type=\"Administrator\" Username=\"boss\" Password=\"x\"/>"
                                 "<Other Username=\"guest\" Enabled=\"0\"/><Account Enabled=\"abc\"/>") +
                     "</DeviceGeneralSetting>"));
    EXPECT_EQ(Logins(*info), (QStringList{"Administrator/boss/x/1", "/guest//0", "///0"}));
}

TEST_F(GeneralInfoTest, AnUnreadableAccountDocumentKeepsTheList)
{
    const QByteArray cases[] = {
        "",                                                 // no text at all
        "bm90IHhtbA==",                                     // Base64 of "not xml"
        "!!not base64!!",                                   // not Base64
        AccountText(""),                                    // a root without any account
        QByteArray("<?xml version=\"1.0\"?><AccountMgr/>").toBase64(),
    };
    for (const QByteArray& text : cases) {
        auto info = Make(kPlainKey);
        // The second account is switched on first, so the list differs from the factory state.
        // Resetting the list to its defaults instead of keeping it would then fail the comparison.
        info->GetAccount(1)->SetEnabled(1);
        const QStringList before = Logins(*info);
        CTestDocument document;
        CXMLNode* root = document.Parse(Wrap("<DeviceGeneralSetting>" + text + "</DeviceGeneralSetting>"));
        ASSERT_NE(root, nullptr);
        // The account step is called directly to see its result, then the whole element is loaded.
        // The failure of this step must leave the list alone on both paths.
        CXMLNode* general = root->FindElement(QStringLiteral("DeviceGeneralSetting"));
        EXPECT_EQ(info->LoadAccountSetting(general), E_FAIL) << text.constData();
        info->LoadXML(root);
        EXPECT_EQ(Logins(*info), before) << text.constData();
    }
}

TEST_F(GeneralInfoTest, LoginAttributesWithoutTextReplaceOnlyAccountZerosLogin)
{
    auto info = Make(kPlainKey);
    // With no account document in the element's text, the two Base64 attributes set the login of
    // account 0. Its type and enabled flag stay, and so do the other two accounts.
    Load(*info, Wrap("<DeviceGeneralSetting UserName=\"b3BlcmF0b3I=\" Password=\"MTIzNA==\"/>"));
    EXPECT_EQ(Logins(*info), (QStringList{"Administrator/operator/1234/1", "Operator/operator/qelt/0", "User/user/qelt/0"}));
    // A value that is not Base64 keeps the login; an empty one empties it.
    Load(*info, Wrap("<DeviceGeneralSetting UserName=\"***\" Password=\"\"/>"));
    EXPECT_EQ(info->GetAccount(0)->GetUsername(), QStringLiteral("operator"));
    EXPECT_EQ(info->GetAccount(0)->GetPassword(), QString());
}

TEST_F(GeneralInfoTest, TheXmlNameIsCutTheTimeZoneKeptIn16BitsAndUnknownAttributesIgnored)
{
    auto info = Make(kPlainKey);
    info->SetTimeServerSyncMin(QStringLiteral("5"));
    const QString longName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678"); // 35 characters
    // The time zone 65559 is 65536 + 23, and the low 16 bits leave 23. The spaces around the
    // server location are kept, and TimeServerSyncMin is absent, so the 5 set above remains.
    Load(*info, Wrap("<DeviceGeneralSetting ServerName=\"" + longName.toUtf8() +
                     "\" TimeZone=\"65559\" Unknown=\"1\" TimeServerLocation=\"  pool \"/>"));
    // The limit of 30 characters belongs to the XML form; the device text below gives a name of
    // the same length uncut.
    EXPECT_EQ(info->GetServerName(), longName.left(30));
    EXPECT_EQ(info->GetTimeZone(), 23);
    EXPECT_EQ(info->GetTimeServerLocation(), QStringLiteral("  pool "));
    EXPECT_EQ(info->GetTimeServerSyncMin(), QStringLiteral("5"));
}

TEST_F(GeneralInfoTest, TheDstElementIsReadByItsOwnRules)
{
    auto info = Make(kFullKey);
    // Numbers are read leniently and then lowered by one where the file counts from 1. " 2x" gives
    // 2 and so week index 1, and an empty day gives 0 and so -1, which is kept although it is no
    // valid index. Enabled is on for values above 0, so -1 is off. The 50 minutes have no entry of
    // their own and become index 3.
    Load(*info, Wrap("<DeviceGeneralSetting><DayLightSavingSetting DayLightSavingEnabled=\"-1\" OffsetTimeMin=\"50\" "
                     "StartDateMonth=\"3\" StartDateWeek=\" 2x\" StartDateDay=\"\" StartDateHour=\"2\" EndDateMonth=\"12\" "
                     "EndDateHour=\"4\"/></DeviceGeneralSetting>"));
    EXPECT_EQ(info->GetDayLightSavingEnabled(), 0);
    EXPECT_EQ(info->GetDSTOffsetTime(), 3);
    EXPECT_EQ(info->GetStartDateMonth(), 2);
    EXPECT_EQ(info->GetStartDateWeek(), 1);
    EXPECT_EQ(info->GetStartDateDay(), -1);
    EXPECT_EQ(info->GetStartDateHour(), 2);
    EXPECT_EQ(info->GetEndDateMonth(), 11);
    EXPECT_EQ(info->GetEndDateWeek(), 1); // absent: unchanged
    EXPECT_EQ(info->GetEndDateHour(), 4);
    // Any positive value switches daylight saving on, and it is stored as 1.
    Load(*info, Wrap("<DeviceGeneralSetting><DayLightSavingSetting DayLightSavingEnabled=\"2\" OffsetTimeMin=\"20\"/>"
                     "</DeviceGeneralSetting>"));
    EXPECT_EQ(info->GetDayLightSavingEnabled(), 1);
    EXPECT_EQ(info->GetDSTOffsetTime(), 0);
}

struct SafeModeCase {
    const char* name;
    const char* element;
    // Holds five numbers in the order in which the test collects them from the two getters of the
    // configuration.
    std::vector<int> expected; // timeout on, seconds; watchdog on, seconds, auto-clear
};

// The parameter comes in through WithParamInterface because GeneralInfoTest already brings the
// test base class; TestWithParam would add a second one.
class SafeModeTest : public GeneralInfoTest, public ::testing::WithParamInterface<SafeModeCase> {};

TEST_P(SafeModeTest, TheTimeOutAndWatchdogComeFromTheElement)
{
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    CDeviceConfig* config = group.AddDeviceConfig(kPlainKey);
    // The seconds 7 and 8 differ from the defaults 60 and 30, so the results tell values left
    // alone from values reset.
    config->SetHostConnectionTimeout(1, 7);
    config->SetConnectionWatchdog(1, 8, 1);
    auto info = Make(kPlainKey, config);
    Load(*info, Wrap(QByteArray("<DeviceGeneralSetting>") + GetParam().element + "</DeviceGeneralSetting>"));
    int values[5] = {};
    config->GetHostConnectionTimeout(values[0], values[1]);
    config->GetConnectionWatchdog(values[2], values[3], values[4]);
    EXPECT_EQ(std::vector<int>(values, values + 5), GetParam().expected);
}

// An absent element changes nothing, but a present one sets all five values, using defaults for
// missing attributes. The defaults are unequal: a missing timeout means on with 60 seconds, a
// missing watchdog means off with 30. An explicit 0 switches either one off and stores its default
// seconds, not 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeModeTest,
    ::testing::Values(SafeModeCase{"NoElementChangesNothing", "", {1, 7, 1, 8, 1}},
                      SafeModeCase{"EmptyElementTakesTheDefaults", "<OutputSafeModeSetting/>", {1, 60, 0, 30, 0}},
                      SafeModeCase{"ZeroTimeoutSwitchesOffAndKeeps60",
                                   "<OutputSafeModeSetting ModbusConnectionTimeoutSec=\"0\"/>", {0, 60, 0, 30, 0}},
                      SafeModeCase{"ZeroWatchdogWithAutoClear",
                                   "<OutputSafeModeSetting ModbusConnectionTimeoutSec=\"20\" PreDisconnectedSec=\"0\" "
                                   "AutoCleanStatus=\"1\"/>",
                                   {1, 20, 0, 30, 1}},
                      SafeModeCase{"WatchdogOn", "<OutputSafeModeSetting PreDisconnectedSec=\"15\"/>", {1, 60, 1, 15, 0}}),
    [](const ::testing::TestParamInfo<SafeModeCase>& info) { return std::string(info.param.name); });

TEST_F(GeneralInfoTest, TheAccessListIsReadUpToItsQuantityAndKeepsItsLength)
{
    auto info = Make(kPlainKey);
    // The fifth entry lies beyond the quantity of 3, so it must keep this address although the
    // document has a Set_4.
    info->GetAccessIp(4)->SetIP(QStringLiteral("1.2.3.4"));
    Load(*info, Wrap("<DeviceGeneralSetting><AccessIPSetting Quantity=\"3\" Enable=\"5\">"
                     "<Set_0 Enable=\"1\" IP=\"10.0.0.1\" Mask=\"255.0.0.0\"/><Set_1/>"
                     "<Set_2 Enable=\"0\" IP=\"10.0.0.3\" Mask=\"255.255.0.0\"/>"
                     "<Set_4 Enable=\"1\" IP=\"9.9.9.9\" Mask=\"255.255.255.255\"/>"
                     "</AccessIPSetting></DeviceGeneralSetting>"));
    EXPECT_EQ(info->GetAccessIpQuantity(), 3);
    EXPECT_EQ(info->GetAccessIpEnable(), 1);
    EXPECT_EQ(info->GetAccessIp(0)->GetIP(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(info->GetAccessIp(0)->GetEnable(), 1);
    // A Set element without attributes is still read, and its missing address empties the default
    // 0.0.0.0. It does not end the list as a missing element would.
    EXPECT_EQ(info->GetAccessIp(1)->GetIP(), QString()); // present without attributes
    EXPECT_EQ(info->GetAccessIp(2)->GetMask(), QStringLiteral("255.255.0.0"));
    EXPECT_EQ(info->GetAccessIp(4)->GetIP(), QStringLiteral("1.2.3.4"));
    EXPECT_EQ(info->GetAccessIpList().size(), 10u);

    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(Save(*info).constData()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* access = doc.RootElement()
                                             ->FirstChildElement("Slot_0")
                                             ->FirstChildElement("GlobalGeneralSetting")
                                             ->FirstChildElement("DeviceGeneralSetting")
                                             ->FirstChildElement("AccessIPSetting");
    EXPECT_STREQ(access->Attribute("Quantity"), "3");
    // The quantity limits what is read and is saved as 3, but the list keeps its ten entries and
    // all ten are written.
    EXPECT_EQ(ChildNamesOf(access).size(), 10);
}

TEST_F(GeneralInfoTest, TheAccessListStopsAtTheFirstMissingPiece)
{
    auto info = Make(kPlainKey);
    // This entry gets a recognisable address because its Set_1 element is left out below. Reading
    // stops there, so Set_2 is not reached although the quantity of 5 would cover it.
    info->GetAccessIp(1)->SetIP(QStringLiteral("7.7.7.7"));
    Load(*info, Wrap("<DeviceGeneralSetting><AccessIPSetting Quantity=\"5\" Enable=\"1\">"
                     "<Set_0 Enable=\"1\" IP=\"10.0.0.1\" Mask=\"255.0.0.0\"/>"
                     "<Set_2 Enable=\"1\" IP=\"10.0.0.3\" Mask=\"255.0.0.0\"/>"
                     "</AccessIPSetting></DeviceGeneralSetting>"));
    EXPECT_EQ(info->GetAccessIp(0)->GetIP(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(info->GetAccessIp(1)->GetIP(), QStringLiteral("7.7.7.7"));
    EXPECT_EQ(info->GetAccessIp(2)->GetIP(), QStringLiteral("0.0.0.0"));

    // Without Enable the entries are not read; without Quantity not even the quantity.
    Load(*info, Wrap("<DeviceGeneralSetting><AccessIPSetting Quantity=\"2\"><Set_0 IP=\"1.1.1.1\"/>"
                     "</AccessIPSetting></DeviceGeneralSetting>"));
    EXPECT_EQ(info->GetAccessIpQuantity(), 2);
    EXPECT_EQ(info->GetAccessIp(0)->GetIP(), QStringLiteral("10.0.0.1"));
    Load(*info, Wrap("<DeviceGeneralSetting><AccessIPSetting Enable=\"0\"/></DeviceGeneralSetting>"));
    // Enable="0" is present but has no effect. The quantity is read first, then Enable, then the
    // entries, and the first one missing ends the reading.
    EXPECT_EQ(info->GetAccessIpEnable(), 1);
    // A quantity beyond the list is bounded by it.
    Load(*info, Wrap("<DeviceGeneralSetting><AccessIPSetting Quantity=\"999\" Enable=\"1\"/></DeviceGeneralSetting>"));
    EXPECT_EQ(info->GetAccessIpQuantity(), 10);
    Load(*info, Wrap("<DeviceGeneralSetting><AccessIPSetting Quantity=\"-4\" Enable=\"1\"/></DeviceGeneralSetting>"));
    // A negative quantity becomes 0, like the count from the model file.
    EXPECT_EQ(info->GetAccessIpQuantity(), 0);
}

TEST_F(GeneralInfoTest, AMissingElementReadsNothing)
{
    auto info = Make(kPlainKey);
    info->SetServerName(QStringLiteral("Kept"));
    Load(*info, "<DeviceConfiguration><Slot_0><GlobalGeneralSetting/></Slot_0></DeviceConfiguration>");
    // Here the element itself exists but the Slot_0 level is missing, so its ServerName is not
    // picked up.
    Load(*info, "<DeviceConfiguration><GlobalGeneralSetting><DeviceGeneralSetting ServerName=\"x\"/>"
                "</GlobalGeneralSetting></DeviceConfiguration>");
    EXPECT_EQ(info->GetServerName(), QStringLiteral("Kept"));
    // A null root is allowed and leaves the property unchanged.
    info->LoadXML(nullptr);
    EXPECT_EQ(info->GetServerName(), QStringLiteral("Kept"));
}

TEST_F(GeneralInfoTest, TheAccountPolicyIsReadByName)
{
    auto info = Make(kPlainKey);
    // The idle timeout is stored without a range check, so -2 stays. Text without digits becomes
    // 0, the access log is reduced to 0 or 1, and the absent retry time keeps its default of 5.
    Load(*info, Wrap("<DeviceGeneralSetting AccountIdleTimeout=\"-2\" AccountLockoutTime=\"x\" AccessLog=\"9\" "
                     "LoginFailureMsg=\"\"/>"));
    EXPECT_EQ(info->GetAccountIdleTimeout(), -2);
    EXPECT_EQ(info->GetAccountRetryFailureTime(), 5);
    EXPECT_EQ(info->GetAccountLockoutTime(), 0);
    EXPECT_EQ(info->GetAccessLog(), 1);
}

// ---- Device text ------------------------------------------------------------------------------

TEST_F(GeneralInfoTest, TheDeviceTextGivesNameAndLocationAndHandsBackTheNextSection)
{
    auto info = Make(kPlainKey);
    const QString longName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678");
    // The reader starts after the "[1. Model]" line, because the caller has already consumed the
    // header that chose this property. The dashes and the MOD_TYPE line match neither key and are
    // skipped.
    CDeviceTextReader reader(("----------\r\nMOD_TYPE=K3110 -Remote Ethernet I/O Server\r\nMOD_LOC=Hall 2\r\nMOD_NAME=" +
                              longName + "\r\n\r\n[2. I/O Configurations]\r\nCH=1\r\n")
                                 .toLatin1());
    QString next;
    EXPECT_EQ(info->ImportCfgSection(reader, next), 0);
    // A section's end is recognised by reading the next header, which can then no longer be read
    // from the stream. It is therefore handed back through next, and the reader stands on the
    // first line after it.
    EXPECT_EQ(next, QStringLiteral("[2. I/O Configurations]"));
    EXPECT_EQ(info->GetServerName(), longName);
    EXPECT_EQ(info->GetServerLocation(), QStringLiteral("Hall 2"));
    QString line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, QStringLiteral("CH=1"));
}

TEST_F(GeneralInfoTest, ShortLinesGiveEmptyTextsAndAnyHeaderEndsTheSection)
{
    auto info = Make(kPlainKey);
    info->SetServerName(QStringLiteral("x"));
    // A key without "=" sets an empty text and so clears the earlier name, and spaces before a key
    // are accepted. The last MOD_NAME follows another header and belongs to that section, so it is
    // not read.
    CDeviceTextReader reader("MOD_NAME\r\n  MOD_LOC=far\r\n[4. Network Settings]\r\nMOD_NAME=late\r\n");
    QString next;
    info->ImportCfgSection(reader, next);
    EXPECT_EQ(info->GetServerName(), QString());
    EXPECT_EQ(info->GetServerLocation(), QStringLiteral("far"));
    EXPECT_EQ(next, QStringLiteral("[4. Network Settings]"));

    // A key inside the other key's value is part of that value.
    CDeviceTextReader mixed("MOD_LOC=Hall MOD_NAME=x\r\nMOD_NAME=Real MOD_LOC=y\r\n");
    info->ImportCfgSection(mixed, next);
    EXPECT_EQ(info->GetServerLocation(), QStringLiteral("Hall MOD_NAME=x"));
    EXPECT_EQ(info->GetServerName(), QStringLiteral("Real MOD_LOC=y"));

    CDeviceTextReader ended("MOD_NAME=only\r\n");
    info->ImportCfgSection(ended, next);
    EXPECT_EQ(info->GetServerName(), QStringLiteral("only"));
    // The variable held a header after the first reader above. At the end of the input it has to
    // be empty, or the caller would take the old header for a further section.
    EXPECT_EQ(next, QString());
}

// ---- Inside a configuration -------------------------------------------------------------------

TEST_F(GeneralInfoTest, TheConfigurationNamesItselfAndSavesPrivatelyWithoutTellingSecrets)
{
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    CDeviceConfig* config = group.AddDeviceConfig(kFullKey);
    // This is the property that the configuration created for its own slot, so saving and loading
    // below run through the whole configuration and not through the helpers.
    auto* info = dynamic_cast<CDeviceGeneralInfoProperty*>(config->GetSlot(0)->GetPropertyByType(kPropGeneralInfo));
    ASSERT_NE(info, nullptr);
    EXPECT_NE(dynamic_cast<CDeviceSecuritySettingProperty*>(config->GetSlot(0)->GetPropertyByType(kPropSecurity)), nullptr);
    info->SetServerName(QStringLiteral("Boiler"));
    EXPECT_EQ(config->GetServerName(), QStringLiteral("Boiler"));
    EXPECT_EQ(info->UpdateServerName(), QStringLiteral("Boiler"));
    // A distinctive password that can be searched for in the saved file and in the recorded
    // prompts.
    info->GetAccount(0)->SetPassword(QStringLiteral("TopSecret1"));

    const QString path = m_folders.Path(QStringLiteral("config.cfg"));
    ASSERT_EQ(config->SaveXML(path), S_OK);
    // The mask leaves out the owner's bits; an empty result means that neither the group nor
    // others may read or write the file, which holds logins in a form that is easily decoded.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                               QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // The device reads the password from the Base64 forms only.
    EXPECT_FALSE(CTestFolders::ReadFile(path).contains("TopSecret1"));

    // The copy starts with the factory login, so the password found after loading must have come
    // from the file.
    CDeviceConfig* copy = group.AddDeviceConfig(kFullKey);
    CTestDocument document;
    CXMLNode* root = document.Parse(CTestFolders::ReadFile(path));
    ASSERT_NE(root, nullptr);
    copy->LoadXML(root, 0, 0);
    auto* loaded = dynamic_cast<CDeviceGeneralInfoProperty*>(copy->GetSlot(0)->GetPropertyByType(kPropGeneralInfo));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetAccount(0)->GetPassword(), QStringLiteral("TopSecret1"));
    EXPECT_EQ(copy->GetServerName(), QStringLiteral("Boiler"));
    // Prompts raised while saving or loading are recorded with their texts, and none of them may
    // quote the password.
    for (const PromptRequest& record : m_prompter.Requests())
        EXPECT_FALSE(record.text.contains(QStringLiteral("TopSecret1")));
}

} // namespace
