/*
 * Checks CDevice by building search entries, saving them to Device.cfg, loading the file again and
 * comparing fields. DeviceRecord supplies both directions: RoundTrip saves and then calls Load,
 * which parses a path and hands the root node to CDevice::FromDatabase. Tests of odd input skip
 * the save and feed Load with text made by DeviceXml. Saving and loading are not exact mirrors:
 * some values are normalised, zero slots are dropped and display data is lost, and the tests pin
 * these differences down. The login tests also depend on the key file at LoginKeyPath, which has
 * to be the same for saving and loading.
 */
#include "ConfigLink.h"
#include "Device.h"
#include "DevicesTestSupport.h"
#include "K3100Protocol.h"
#include "K7600Protocol.h"
#include "LoginProtection.h"
#include "XMLNode.h"
#include "XMLParser.h"

#include <QFile>

#include <cstddef>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace {

// The size is odd, so the struct has an alignment of 1 and no padding around its two-byte and
// four-byte fields. Adding, resizing or reordering a field stops the build here instead of
// shifting the record's bytes unnoticed.
static_assert(sizeof(MODULE_LIST) == 337);
// The offsets fix field sizes too: IP runs from 64 to 80 and IP2 from 108 to 124, so each holds 15
// characters and a terminator. ServerName fits in the 60 bytes before FWVersion, which is where
// the limit of 59 characters in later tests comes from.
static_assert(offsetof(MODULE_LIST, FWVersion) == 60 && offsetof(MODULE_LIST, ModHwId) == 62
              && offsetof(MODULE_LIST, IP) == 64 && offsetof(MODULE_LIST, MAC) == 80
              && offsetof(MODULE_LIST, IP2) == 108 && offsetof(MODULE_LIST, MAC2) == 124
              && offsetof(MODULE_LIST, UseSecond) == 130 && offsetof(MODULE_LIST, SlotCount) == 131
              && offsetof(MODULE_LIST, LockMode) == 133 && offsetof(MODULE_LIST, NewHW) == 137
              && offsetof(MODULE_LIST, ExpMode) == 141 && offsetof(MODULE_LIST, Slots) == 145);
// With the record first, the address of an entry is also the address of its record.
static_assert(offsetof(SearchResultEntry, record) == 0);

class DeviceRecord : public DevicesTest {
protected:
    QString Folder() const { return m_folders.Path(QStringLiteral("dev")); }

    // Saves the device and reads the file back as a new device.
    std::unique_ptr<CDevice> RoundTrip(const CDevice& device)
    {
        // The target folder is created before each save, so SaveDatabase is only tried with a
        // folder that exists.
        QDir().mkpath(Folder());
        EXPECT_EQ(device.SaveDatabase(Folder()), 0);
        return Load(Folder() + QStringLiteral("/Device.cfg"));
    }
    // Returns null both when the parser rejects the file and when FromDatabase refuses the root,
    // so a test can't tell the two apart from the result alone. The parser is released before the
    // device is returned, and callers therefore see only what the device itself has kept.
    static std::unique_ptr<CDevice> Load(const QString& path)
    {
        CXMLParser* parser = CXMLParser_New();
        CXMLNode* root = nullptr;
        std::unique_ptr<CDevice> device;
        if (parser->Load(path, &root) == 0)
            device = CDevice::FromDatabase(root);
        CXMLParser_Release(parser);
        return device;
    }
    QString WriteCfg(const QByteArray& xml) { return m_folders.WriteFile(QStringLiteral("cfg/Device.cfg"), xml); }
    QByteArray SavedText() const { return CTestFolders::ReadFile(Folder() + QStringLiteral("/Device.cfg")); }
};

// The length argument decides how much is taken, not the terminator: "abc" with length 2 becomes
// "ab", and 70 characters are cut to 64. Length 0 clears the field whatever the text says.
// HasLogin turns false once the user name is empty, although the password "pw" is still set.
TEST_F(DeviceRecord, LoginSettersKeepAtMost64BytesAndLengthZeroClears)
{
    CDevice device(Entry("A", "10.0.0.1", 1));
    const std::string seventy(70, 'u');
    device.SetUserName(seventy.c_str(), 70);
    device.SetPassword("pw", 2);
    EXPECT_EQ(std::string(device.GetUserName()), std::string(64, 'u'));
    EXPECT_TRUE(device.HasLogin());
    device.SetUserName("ignored", 0);
    EXPECT_STREQ(device.GetUserName(), "");
    EXPECT_FALSE(device.HasLogin());
    device.SetPassword2("abc", 2);
    EXPECT_STREQ(device.GetPassword2(), "ab");
}

TEST_F(DeviceRecord, GatewayAddressKeeps15CharactersAndLengthZeroClearsIt)
{
    CDevice device(Entry("A", "10.0.0.1", 1));
    EXPECT_STREQ(device.GetGatewayIP(), "0.0.0.0");
    device.SetGatewayIP("123.123.123.123.99", 18);
    EXPECT_STREQ(device.GetGatewayIP(), "123.123.123.123");
    device.SetGatewayIP("1.2.3.4", 0);
    EXPECT_STREQ(device.GetGatewayIP(), "");
}

// One row of the address table: the device's settings and the exact text GetWebAddress must
// produce. The name becomes the test's suffix, so it has to be unique and made of letters and
// digits.
struct WebCase {
    const char* name;
    bool gateway;
    uint16_t webPort;
    uint8_t useSecond;
    const char* expected;
};

class DeviceWebAddress : public DeviceRecord, public ::testing::WithParamInterface<WebCase> {};

TEST_P(DeviceWebAddress, Forms)
{
    SearchResultEntry entry = Entry("A", "192.168.1.5", 1);
    // Both interfaces get different addresses, and the gateway gets a third, so the result shows
    // which source was chosen.
    std::strcpy(entry.record.IP2, "10.9.9.9");
    entry.record.UseSecond = GetParam().useSecond;
    entry.webPort = GetParam().webPort;
    CDevice device(entry);
    device.SetFromGateway(GetParam().gateway);
    device.SetGatewayIP("10.1.2.3", 8);
    QString address;
    device.GetWebAddress(address);
    EXPECT_EQ(address, QString::fromLatin1(GetParam().expected));
}

// A gateway device yields a URL with the gateway's address, with the port left out when it is 80,
// and UseSecond has no effect on it. A direct device yields the bare address without scheme or
// port, even for port 8080, and UseSecond picks IP2 over IP.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceWebAddress,
    ::testing::Values(WebCase{"GatewayPort80", true, 80, 0, "http://10.1.2.3"},
                      WebCase{"GatewayPort8080", true, 8080, 1, "http://10.1.2.3:8080"},
                      WebCase{"DirectFirst", false, 8080, 0, "192.168.1.5"},
                      WebCase{"DirectSecond", false, 80, 1, "10.9.9.9"}),
    [](const ::testing::TestParamInfo<WebCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceRecord, ProtocolTagFollowsTheModelSeries)
{
    // The temporary device lives until the end of the full expression, so the protocol reference
    // is valid while it is cast. An id without a model file, as in the third check, gets the K7600
    // protocol.
    EXPECT_NE(dynamic_cast<const CK3100Protocol*>(&CDevice(Entry("K", "1.1.1.1", 1, kK3100Id)).GetProtocol()), nullptr);
    EXPECT_NE(dynamic_cast<const CK7600Protocol*>(&CDevice(Entry("N", "1.1.1.1", 1, kN7600Id)).GetProtocol()), nullptr);
    EXPECT_NE(dynamic_cast<const CK7600Protocol*>(&CDevice(Entry("U", "1.1.1.1", 1, kUnknownId)).GetProtocol()), nullptr);
}

TEST_F(DeviceRecord, FileHoldsTheAttributesInOrderThenTheSlots)
{
    SearchResultEntry entry = Entry("Line 3", "192.168.1.20", 0x5F);
    const uint8_t mac[6] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    std::memcpy(entry.record.MAC, mac, 6);
    // Slot 1 stays zero between two used slots, which shows how a gap is saved and what happens to
    // it on loading.
    entry.record.SlotCount = 3;
    entry.record.Slots[0].ModHwId = 0x31a0;
    entry.record.Slots[2].ModHwId = 0x31b0;
    // Flags are normalised on saving: the LockMode of 2 is written as "1", and so is the gateway
    // flag of 5 set below.
    entry.record.LockMode = 2;
    CDevice device(entry);
    device.SetFromGateway(5);
    device.SetUserName("admin", 5);
    device.SetPassword("secret", 6);
    QDir().mkpath(Folder());
    ASSERT_EQ(device.SaveDatabase(Folder()), 0);

    const QByteArray text = SavedText();
    const char* order[] = {"UserName=", "Password=", "GatewayName=", "GatewayIP=", "FindFromGateway=\"1\"",
                           "GatewayPort=\"9400\"", "GatewayUniqueID=\"0\"", "ConfigGUID=\"\"", "WebPort=\"80\"",
                           "ModbusPort=\"502\"", "ServerName=\"Line 3\"", "FWVersion=\"0x203\"", "ModHwId=\"0x7601\"",
                           "IP=\"192.168.1.20\"", "MAC=\"0a1b2c3d4e5f\"", "IP2=\"\"", "MAC2=\"000000000000\"",
                           "SlotCount=\"3\"", "LockMode=\"1\"", "ExpMode=\"0\"", "NewHW=\"0\"",
                           "<Slot ModHwId=\"0x31a0\"", "<Slot ModHwId=\"0x31b0\""};
    // Each search starts one character past the previous hit, so a piece that is present but too
    // early in the file fails like a missing one. The two Slot pieces at the end also prove that
    // the elements follow the attributes.
    qsizetype at = 0;
    for (const char* piece : order) {
        const qsizetype found = text.indexOf(piece, at);
        ASSERT_GE(found, 0) << piece << " after " << at << " in " << text.constData();
        at = found + 1;
    }
    EXPECT_EQ(text.count("<Slot"), 2);
    EXPECT_FALSE(text.contains("secret"));

    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(Folder() + QStringLiteral("/Device.cfg")).constData(), &info), 0);
    // The file holds login data, so only its owner may read or write it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    std::unique_ptr<CDevice> back = Load(Folder() + QStringLiteral("/Device.cfg"));
    ASSERT_TRUE(back);
    EXPECT_EQ(std::memcmp(back->GetRecord().MAC, mac, 6), 0);
    EXPECT_STREQ(back->GetUserName(), "admin");
    EXPECT_STREQ(back->GetPassword(), "secret");
    EXPECT_TRUE(back->IsFromGateway());
    EXPECT_EQ(int(back->GetRecord().LockMode), 1);
    // The zero slot was not written, so the later module moves up.
    EXPECT_EQ(int(back->GetRecord().Slots[0].ModHwId), 0x31a0);
    // SlotCount keeps the saved 3 even though only two Slot elements were written, so it must not
    // be taken as the number of filled slots.
    EXPECT_EQ(int(back->GetRecord().Slots[1].ModHwId), 0x31b0);
    EXPECT_EQ(int(back->GetRecord().SlotCount), 3);
    // The title and tree link belong to the running program's display and come back empty and
    // zero.
    EXPECT_TRUE(back->GetEntry().title.isEmpty());
    EXPECT_EQ(back->GetEntry().treeLink, 0u);
}

TEST_F(DeviceRecord, ReloadedDeviceIsAddressedByItsFirstInterface)
{
    SearchResultEntry entry = Entry("A", "192.168.1.5", 1);
    std::strcpy(entry.record.IP2, "10.9.9.9");
    entry.record.UseSecond = 1;
    entry.title = QStringLiteral("shown");
    entry.treeLink = 7;
    std::unique_ptr<CDevice> back = RoundTrip(CDevice(entry));
    ASSERT_TRUE(back);
    QString address;
    back->GetWebAddress(address);
    EXPECT_EQ(address, QStringLiteral("192.168.1.5"));
    EXPECT_STREQ(back->GetRecord().IP2, "10.9.9.9");
}

// The markers %1 to %6 fill attribute values, %7 takes whole extra attributes inside the start
// tag, and %8 takes child elements. The login values are in the plain Base64 form, for "admin" and
// "secret".
const char kBaseDevice[] =
    "<Device UserName=\"YWRtaW4=\" Password=\"%1\" ConfigGUID=\"%2\" ServerName=\"%3\" IP=\"%4\" "
    "FWVersion=\"0x102\" ModHwId=\"0x3100\" MAC=\"0060e9000001\" SlotCount=\"%5\" LockMode=\"%6\" %7>%8</Device>";

QByteArray DeviceXml(const QString& password = QStringLiteral("c2VjcmV0"), const QString& guid = QString(),
                     const QString& name = QStringLiteral("Dev"), const QString& ip = QStringLiteral("10.0.0.9"),
                     const QString& slotText = QStringLiteral("0"), const QString& lock = QStringLiteral("1"),
                     const QString& extra = QString(), const QString& children = QString())
{
    // The call with several arguments replaces all markers in one pass, so a percent sign inside a
    // value is not taken for another marker.
    return QString::fromLatin1(kBaseDevice).arg(password, guid, name, ip, slotText, lock, extra, children).toUtf8();
}

// Loading accepts the unprotected form, and the next save replaces it: the password gains the
// "p1:" mark and neither Base64 text remains in the file.
TEST_F(DeviceRecord, PlainBase64LoginIsReadAndSavedAgainProtected)
{
    std::unique_ptr<CDevice> device = Load(WriteCfg(DeviceXml()));
    ASSERT_TRUE(device);
    EXPECT_STREQ(device->GetUserName(), "admin");
    EXPECT_STREQ(device->GetPassword(), "secret");
    QDir().mkpath(Folder());
    ASSERT_EQ(device->SaveDatabase(Folder()), 0);
    const QByteArray text = SavedText();
    EXPECT_TRUE(text.contains("Password=\"p1:"));
    EXPECT_FALSE(text.contains("c2VjcmV0"));
    EXPECT_FALSE(text.contains("YWRtaW4="));
}

TEST_F(DeviceRecord, ALoginUnderAnotherUsersKeyIsEmpty)
{
    CDevice device(Entry("A", "10.0.0.1", 1));
    device.SetUserName("admin", 5);
    device.SetPassword("secret", 6);
    QDir().mkpath(Folder());
    ASSERT_EQ(device.SaveDatabase(Folder()), 0);
    // With the old key gone, the next ProtectLogin call has to create a different one. The load
    // below then meets a wrong key instead of a missing key, and still gives a device, only
    // without its login.
    ASSERT_TRUE(QFile::remove(LoginKeyPath()));
    ProtectLogin("another user's key"); // makes a new key
    std::unique_ptr<CDevice> back = Load(Folder() + QStringLiteral("/Device.cfg"));
    ASSERT_TRUE(back);
    EXPECT_STREQ(back->GetPassword(), "");
    EXPECT_FALSE(back->HasLogin());
}

// Texts too long for their fields are shortened and do not make the load fail. ServerName keeps 59
// of 80 characters, the three addresses keep 15, and a SlotCount of 99 is lowered to 32.
TEST_F(DeviceRecord, OverlongTextsAreCutToTheirFields)
{
    const QString longName(80, u'n');
    std::unique_ptr<CDevice> device =
        Load(WriteCfg(DeviceXml(QStringLiteral("c2VjcmV0"), QString(), longName, QStringLiteral("123.123.123.123.1234"),
                                QStringLiteral("99"), QStringLiteral("1"),
                                QStringLiteral("GatewayIP=\"200.200.200.200.200\" IP2=\"%1\"").arg(QString(40, u'9')))));
    ASSERT_TRUE(device);
    EXPECT_EQ(std::string(device->GetRecord().ServerName), std::string(59, 'n'));
    EXPECT_STREQ(device->GetRecord().IP, "123.123.123.123");
    EXPECT_EQ(std::string(device->GetRecord().IP2), std::string(15, '9'));
    EXPECT_STREQ(device->GetGatewayIP(), "200.200.200.200");
    EXPECT_EQ(int(device->GetRecord().SlotCount), 32);
}

TEST_F(DeviceRecord, FlagsAreOneOnlyForTheText1AndChildrenOfAnyNameFillSlots)
{
    QString children;
    // Forty children alternate between the names Other and Slot, with ids 1 to 40 in hexadecimal.
    // Slots 0 to 31 take ids 1 to 32 and the last eight children are ignored. The SlotCount text
    // of "2" does not limit the filling.
    for (int i = 0; i < 40; ++i)
        children += QStringLiteral("<%1 ModHwId=\"0x%2\"/>").arg(i % 2 ? QStringLiteral("Slot") : QStringLiteral("Other")).arg(i + 1, 0, 16);
    std::unique_ptr<CDevice> device =
        Load(WriteCfg(DeviceXml(QStringLiteral("c2VjcmV0"), QString(), QStringLiteral("D"), QStringLiteral("1.2.3.4"),
                                QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("ExpMode=\"1\" NewHW=\" 1\""), children)));
    ASSERT_TRUE(device);
    // Reading a flag is stricter than writing one: the text "2" gives 0, and so does " 1" with its
    // leading space.
    EXPECT_EQ(int(device->GetRecord().LockMode), 0);
    EXPECT_EQ(int(device->GetRecord().ExpMode), 1);
    EXPECT_EQ(int(device->GetRecord().NewHW), 0);
    EXPECT_EQ(int(device->GetRecord().Slots[0].ModHwId), 1);
    EXPECT_EQ(int(device->GetRecord().Slots[31].ModHwId), 32);
}

TEST_F(DeviceRecord, AMissingRequiredAttributeCreatesNoDevice)
{
    for (const char* attribute : {"UserName", "Password", "ConfigGUID", "ServerName", "IP", "FWVersion", "ModHwId",
                                  "MAC", "SlotCount"}) {
        QByteArray xml = DeviceXml();
        // The leading space makes the search match a whole attribute name, so "IP" can't be found
        // at the end of a longer name. The removal runs from that space through the closing quote,
        // which also works for the empty ConfigGUID value.
        const int start = xml.indexOf(QByteArray(" ") + attribute + "=\"");
        ASSERT_GE(start, 0) << attribute;
        const int end = xml.indexOf('"', xml.indexOf('"', start) + 1);
        xml.remove(start, end - start + 1);
        EXPECT_FALSE(Load(WriteCfg(xml))) << attribute;
    }
    EXPECT_FALSE(CDevice::FromDatabase(nullptr));
    // The complete text must load, otherwise the failures above would prove nothing about the
    // removed attributes.
    EXPECT_TRUE(Load(WriteCfg(DeviceXml())));
}

// Stands in for the open project with a single known GUID. The pointer it returns is its own
// address under another type, so it may be compared but must not be dereferenced.
class CTwoConfigs : public IConfigDirectory {
public:
    GuidBytes known{};
    CDeviceConfig* FindByGUID(const GuidBytes& guid) override
    {
        return guid == known ? reinterpret_cast<CDeviceConfig*>(this) : nullptr;
    }
    GuidBytes GetGUID(const CDeviceConfig*) override { return known; }
};

TEST_F(DeviceRecord, ConfigGuidLinksTheConfigurationWithThatGuid)
{
    CTwoConfigs directory;
    GuidFromText(QStringLiteral("12345678-9abc-def0-0123-456789abcdef"), directory.known);
    SetConfigDirectory(&directory);
    // The three texts cover a match, a GUID differing in its first digit and a text that is no
    // GUID. All three devices load, so a failed link is no load error, and an empty password is
    // accepted as long as the attribute is there.
    std::unique_ptr<CDevice> linked = Load(WriteCfg(DeviceXml(QStringLiteral(""), QStringLiteral("12345678-9abc-def0-0123-456789abcdef"))));
    std::unique_ptr<CDevice> other = Load(WriteCfg(DeviceXml(QStringLiteral(""), QStringLiteral("02345678-9abc-def0-0123-456789abcdef"))));
    std::unique_ptr<CDevice> none = Load(WriteCfg(DeviceXml(QStringLiteral(""), QStringLiteral("not a guid"))));
    ASSERT_TRUE(linked && other && none);
    EXPECT_EQ(linked->GetConfig(), reinterpret_cast<CDeviceConfig*>(&directory));
    EXPECT_EQ(other->GetConfig(), nullptr);
    EXPECT_EQ(none->GetConfig(), nullptr);

    std::unique_ptr<CDevice> again = RoundTrip(*linked);
    // The directory is a local object, so the global pointer to it is cleared before the test
    // ends. The GUID read below therefore comes from the device alone.
    SetConfigDirectory(nullptr);
    ASSERT_TRUE(again);
    EXPECT_TRUE(SavedText().contains("ConfigGUID=\"12345678-9abc-def0-0123-456789abcdef\""));
    uint8_t guid[16];
    again->GetConfigGUID(guid);
    EXPECT_EQ(std::memcmp(guid, directory.known.data(), 16), 0);
}

TEST_F(DeviceRecord, ConfigGuidWordsAreStoredInThePlatformLayout)
{
    CDevice device(Entry("A", "10.0.0.1", 1));
    // The words are little-endian: the low half of 0xdef09abc is the second group, 9abc, and its
    // high half the third, def0. The bytes of 0x67452301 lie in memory as 01 23 45 67, giving 0123
    // and then 4567.
    device.SetConfigGUID(0x12345678, 0xdef09abc, 0x67452301, 0xefcdab89);
    uint8_t guid[16];
    device.GetConfigGUID(guid);
    GuidBytes bytes;
    std::memcpy(bytes.data(), guid, 16);
    EXPECT_EQ(GuidToText(bytes), QStringLiteral("12345678-9abc-def0-0123-456789abcdef"));
}

// The update replaces values the device was built with, including the display data that a saved
// file doesn't carry.
TEST_F(DeviceRecord, UpdateFromSearchEntryReplacesRecordTitleLinkAndPorts)
{
    CDevice device(Entry("Old", "10.0.0.1", 1));
    SearchResultEntry fresh = Entry("New", "10.0.0.2", 1);
    fresh.title = QStringLiteral("t");
    fresh.treeLink = 9;
    fresh.webPort = 81;
    device.UpdateFromSearchEntry(fresh);
    EXPECT_STREQ(device.GetRecord().ServerName, "New");
    EXPECT_EQ(device.GetEntry().title, QStringLiteral("t"));
    EXPECT_EQ(device.GetEntry().treeLink, 9u);
    EXPECT_EQ(device.GetEntry().webPort, 81);
}

} // namespace
