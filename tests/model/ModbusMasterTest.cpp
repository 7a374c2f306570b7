// The Modbus TCP master of a main unit: devices from the model file, their "ModbusTcpMaster"
// XML both ways, the register quantity rule, free internal registers and profile names.

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "IPv4Text.h"
#include "ModbusP2PTestSupport.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/ModbusMasterCodes.h"

namespace {

// Drives the Modbus setting property of a main unit through its device list, its XML in both
// directions and the rules for internal registers. Tests add profiles straight to a device and
// then save, load or ask for free ranges. For the XML, one property usually writes the bytes and
// another reads them, while some inputs are written by hand to reach cases the writer does not
// produce. Free ranges take two steps: the build call leaves its result in the property, and the
// getter returns what the last build left there.
class ModbusMasterTest : public ModbusP2PTest {
protected:
    // Puts a profile into the device without going through a load, so position fields such as
    // IndexInDevice are not set here. The device owns the profile through a unique_ptr, and the
    // returned pointer therefore stays valid when the list grows.
    static CModbusMasterProfile* AddProfile(CModbusMasterDevice* device, const QString& name, uint16_t kind, uint16_t start,
                                            uint16_t quantity)
    {
        auto profile = std::make_unique<CModbusMasterProfile>();
        profile->ProfileName = name;
        profile->RegisterKind = kind;
        profile->RegisterStart = start;
        profile->RegisterQuantity = quantity;
        device->Profiles.push_back(std::move(profile));
        // Taken from the list because the local pointer is empty after the move.
        return device->Profiles.back().get();
    }
};

// Puts the fields of a device into one line, so a single comparison covers them all and a failure
// shows the whole record. Profiles are not part of it and need checks of their own.
QString DeviceText(const CModbusMasterDevice& d)
{
    QString ip;
    d.FormatIp(ip);
    // Each arg call fills the lowest marker still open, so the order of the calls is the order of
    // the fields in the expected texts.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13")
        .arg(d.Index)
        .arg(d.DeviceName)
        .arg(ip)
        .arg(d.Port)
        .arg(d.DelayBetweenPolls)
        .arg(d.ConnectionTimeout)
        .arg(d.ReconnectDelay)
        .arg(d.ReconnectCycles)
        .arg(d.CycleDelay)
        .arg(d.PollingTimeout)
        .arg(d.PollingRetries)
        .arg(d.StatusTagName)
        .arg(d.EnableDataCollection);
}

TEST_F(ModbusMasterTest, DevicesComeFromTheModelFileWithTheRecordDefaults)
{
    CDeviceModbusSettingProperty* modbus = Modbus(MakeConfig(), 0);
    EXPECT_EQ(modbus->GetMasterProfileMaxCount(), 4);
    ASSERT_EQ(modbus->GetMasterDeviceCount(), 3);
    // The first device has its fields set in the model file. In order they are poll delay 250,
    // connection timeout 1500, reconnect delay 2500, 7 reconnect cycles, cycle delay 9, polling
    // timeout 1200 and 1 retry.
    EXPECT_EQ(DeviceText(*modbus->GetMasterDevice(0)), "0|PLC|192.168.1.10|5020|250|1500|2500|7|9|1200|1|PlcStatus|0");
    // An empty IP gives the all-ones address; an empty port reads 0 as the profile functions
    // read a present key; absent keys keep the record's values.
    EXPECT_EQ(DeviceText(*modbus->GetMasterDevice(1)),
              "1||255.255.255.255|0|1000|3000|3000|3|3|3000|3|ModbusTCPMasterDeviceStatus_1|0");
    EXPECT_EQ(DeviceText(*modbus->GetMasterDevice(2)),
              "2||255.255.255.255|502|1000|3000|3000|3|3|3000|3|ModbusTCPMasterDeviceStatus_2|0");
    // One past the last device gives null, not a failure.
    EXPECT_EQ(modbus->GetMasterDevice(3), nullptr);
    const std::vector<CModbusMasterDevice*> list = modbus->GetMasterDeviceList();
    ASSERT_EQ(list.size(), 3u);
    // The list holds the property's own devices, not copies, so a change made through it reaches
    // the property.
    EXPECT_EQ(list[2], modbus->GetMasterDevice(2));
}

TEST_F(ModbusMasterTest, SaveWritesDevicesAndProfilesInOrder)
{
    CDeviceModbusSettingProperty* modbus = Modbus(MakeConfig(), 0);
    CModbusMasterDevice* device = modbus->GetMasterDevice(0);
    // Any value other than 0 means enabled. The 5 is written as 1 below.
    device->EnableDataCollection = 5;
    CModbusMasterProfile* first = AddProfile(device, QStringLiteral("Flow"), 10, 2, 3);
    first->DeviceId = 17;
    first->FunctionTextId = kReadHoldingRegistersId;
    first->StartAddress = 400;
    first->Length = 5;
    first->DataFormat = 1;
    CModbusMasterProfile* second = AddProfile(device, QStringLiteral("Odd"), 11, 0, 1);
    // Neither this function id nor register kind 11 has a code in the file, which the last two
    // checks use.
    second->FunctionTextId = 1234;

    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(SaveXml(*modbus).constData()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* master = doc.RootElement()->FirstChildElement("ModbusTcpMaster");
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(AttributeTexts(master), (QStringList{"ModuleEnable=1", "SetCount=3"}));
    EXPECT_EQ(ChildElementNames(master), (QStringList{"Set00", "Set01", "Set02"}));
    const tinyxml2::XMLElement* set = master->FirstChildElement("Set00");
    // The names in the file are not those of the fields: delayBtwConnMS is the reconnect delay,
    // delayBtwCycleS the cycle delay and reconnPerCycle the number of reconnect cycles. The
    // different test values reveal a mix-up between them.
    EXPECT_EQ(AttributeTexts(set),
              (QStringList{"ip=192.168.1.10", "port=5020", "connTimeoutMS=1500", "delayBtwConnMS=2500", "delayBtwCycleS=9",
                           "reconnPerCycle=7", "pollTimeoutMS=1200", "delayBtwPollsMS=250", "pollRetry=1", "deviceName=PLC",
                           "EnableDataCollection=1", "StatusTagName=PlcStatus", "profileCount=2"}));
    // Profiles share one element name and are told apart by order, unlike the devices, which are
    // numbered.
    EXPECT_EQ(ChildElementNames(set), (QStringList{"profile", "profile"}));
    EXPECT_EQ(AttributeTexts(set->FirstChildElement("profile")),
              (QStringList{"deviceID=17", "pointType=3", "startAddr=400", "pointTypeLength=5", "irType=1", "irStartIdx=2",
                           "irQuantity=3", "dataFormat=1", "profileName=Flow"}));
    // Codes without an XML form are written empty.
    const QStringList odd = AttributeTexts(set->FirstChildElement("profile")->NextSiblingElement("profile"));
    // This looks for a list entry that is exactly "pointType=", so the attribute has to be present
    // and empty.
    EXPECT_TRUE(odd.contains("pointType=")) << odd.join(u' ').toStdString();
    EXPECT_TRUE(odd.contains("irType=")) << odd.join(u' ').toStdString();
}

TEST_F(ModbusMasterTest, AModelWithoutMastersWritesAnEmptyElement)
{
    CDeviceConfig* config = m_group->AddDeviceConfig(QStringLiteral("K-3110"));
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(SaveXml(*Modbus(config, 0)).constData()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* master = doc.RootElement()->FirstChildElement("ModbusTcpMaster");
    // The element and its count are written even when there are no devices.
    EXPECT_EQ(AttributeTexts(master), (QStringList{"ModuleEnable=1", "SetCount=0"}));
    EXPECT_EQ(master->FirstChildElement(), nullptr);
}

TEST_F(ModbusMasterTest, ElevenDevicesEndWithSet010)
{
    // The lambda is called on the spot to build the model. It has to be registered before the
    // configuration below asks for it by name.
    AddModel([] {
        TestModel m = MakeModel(QStringLiteral("M-ELEVEN"), QStringLiteral("M-Eleven"), {"Modbus Setting"});
        m.extra = QStringLiteral("\n[ModbusMasterSetting]\nModbusMasterCount=11\n");
        return m;
    }());
    CDeviceModbusSettingProperty* modbus = Modbus(m_group->AddDeviceConfig(QStringLiteral("M-ELEVEN")), 0);
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(SaveXml(*modbus).constData()), tinyxml2::XML_SUCCESS);
    const QStringList names = ChildElementNames(doc.RootElement()->FirstChildElement("ModbusTcpMaster"));
    ASSERT_EQ(names.size(), 11);
    EXPECT_EQ(names[9], "Set09");
    // The name is "Set0" followed by the index, not a number padded to two digits: 9 gives Set09
    // and 10 gives Set010. Reader and writer have to keep to the same form.
    EXPECT_EQ(names[10], "Set010");

    // And they load back by those names.
    modbus->GetMasterDevice(10)->Port = 1502;
    const QByteArray xml = SaveXml(*modbus);
    // Changed after the save, so that 1502 can come back only from the bytes.
    modbus->GetMasterDevice(10)->Port = 1;
    LoadXml(*modbus, xml);
    EXPECT_EQ(modbus->GetMasterDevice(10)->Port, 1502);
}

TEST_F(ModbusMasterTest, LoadFillsDevicesByPositionWithTheCodeConversions)
{
    CDeviceModbusSettingProperty* source = Modbus(MakeConfig(), 0);
    CModbusMasterDevice* device = source->GetMasterDevice(1);
    device->EnableDataCollection = 1;
    device->IpAddress = IPv4FromText(QStringLiteral("10.0.0.7"));
    device->DeviceName = QStringLiteral("Meter");
    device->StatusTagName = QStringLiteral("MeterStatus");
    for (uint16_t kind : {kRegisterKindWord, kRegisterKindFloat, kRegisterKindBool, kRegisterKindDword}) {
        CModbusMasterProfile* p = AddProfile(device, QStringLiteral("P%1").arg(kind), kind, kind, 2);
        // The remainder is 0 to 3, which picks one of the four ids starting at kReadCoilStatusId.
        // The id needs a code in the file, or it would come back as 0.
        p->FunctionTextId = static_cast<uint16_t>(kReadCoilStatusId + kind % 4);
        // A negative address shows that the sign survives the trip.
        p->StartAddress = -3;
    }
    const QByteArray xml = SaveXml(*source);

    CDeviceModbusSettingProperty* target = Modbus(MakeConfig(), 0);
    LoadXml(*target, xml);
    // Includes the two devices that were not changed, so a value landing in the wrong device would
    // show.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(DeviceText(*target->GetMasterDevice(i)), DeviceText(*source->GetMasterDevice(i))) << i;
    const CModbusMasterDevice* loaded = target->GetMasterDevice(1);
    // Has to hold before the loop indexes the list.
    ASSERT_EQ(loaded->Profiles.size(), 4u);
    EXPECT_EQ(loaded->DeclaredProfileCount, 4);
    for (size_t p = 0; p < 4; ++p) {
        const CModbusMasterProfile& got = *loaded->Profiles[p];
        const CModbusMasterProfile& want = *device->Profiles[p];
        EXPECT_EQ(got.ProfileName, want.ProfileName);
        EXPECT_EQ(got.RegisterKind, want.RegisterKind);
        EXPECT_EQ(got.FunctionTextId, want.FunctionTextId);
        EXPECT_EQ(got.StartAddress, -3);
        // The file has no attribute for either position. The load sets them from where the profile
        // and its device stand.
        EXPECT_EQ(got.IndexInDevice, p);
        EXPECT_EQ(got.DeviceListIndex, 1);
    }
}

TEST_F(ModbusMasterTest, LoadStaysWithinWhatTheFileAndTheModelHold)
{
    CDeviceModbusSettingProperty* modbus = Modbus(MakeConfig(), 0);
    // Kept to show that a device without an element in the file is left as it was.
    const QString before2 = DeviceText(*modbus->GetMasterDevice(2));
    // Set00: a declared count beyond its children, odd codes, a long name, no delayBtwPollsMS;
    // Set01: one profile although the file declares none; Set02 is missing; Set03 has no device.
    const QByteArray xml =
        "<S><ModbusTcpMaster><Set00 port=\"1\" ip=\"bad\" profileCount=\"9\" deviceName=\"N\">"
        "<profile pointType=\"7\" irType=\"4\" profileName=\"" +
        QByteArray(40, 'x') +
        "\" pointTypeLength=\"70000\"/>"
        "<other pointType=\"4\" irType=\"\"/></Set00>"
        "<Set01 profileCount=\"0\"><profile/></Set01><Set03 port=\"9\"/></ModbusTcpMaster></S>";
    LoadXml(*modbus, xml);
    const CModbusMasterDevice* d0 = modbus->GetMasterDevice(0);
    EXPECT_EQ(d0->Port, 1);
    // An address that can't be read becomes all ones, the same as an empty one in the model file.
    EXPECT_EQ(d0->IpAddress, 0xFFFFFFFFu);
    // The model's value stays because the attribute is missing.
    EXPECT_EQ(d0->DelayBetweenPolls, 250);
    EXPECT_EQ(d0->ConnectionTimeout, 1500); // absent attributes leave the field
    // Nine are declared but two elements exist, so two profiles result.
    ASSERT_EQ(d0->Profiles.size(), 2u);
    // Point type 7 and register type 4 are outside the known codes and load as 0.
    EXPECT_EQ(d0->Profiles[0]->FunctionTextId, 0);
    EXPECT_EQ(d0->Profiles[0]->RegisterKind, 0);
    // The 40 characters are cut to 31.
    EXPECT_EQ(d0->Profiles[0]->ProfileName, QString(31, u'x'));
    // The length keeps its low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(d0->Profiles[0]->Length, 70000 & 0xFFFF);
    // The second element is called "other" and is still read as a profile, so the element's name
    // does not matter here.
    EXPECT_EQ(d0->Profiles[1]->FunctionTextId, kReadInputRegistersId);
    EXPECT_EQ(d0->Profiles[1]->RegisterKind, 0);
    // A profile without a name is given one. Its number is not the position, since this is the
    // second profile and is called Profile_0.
    EXPECT_EQ(d0->Profiles[1]->ProfileName, QStringLiteral("Profile_0"));
    EXPECT_EQ(d0->Profiles[1]->IndexInDevice, 1);
    // The declared count is an upper limit: with 0 declared, the element that is there is not
    // read.
    EXPECT_TRUE(modbus->GetMasterDevice(1)->Profiles.empty());
    EXPECT_EQ(DeviceText(*modbus->GetMasterDevice(2)), before2);

    // Without the element nothing changes.
    LoadXml(*modbus, "<S/>");
    EXPECT_EQ(modbus->GetMasterDevice(0)->Port, 1);
    // The profiles from the first load are still there, so a file without the element does not
    // clear the list either.
    EXPECT_EQ(modbus->GetMasterDevice(0)->Profiles.size(), 2u);
}

TEST_F(ModbusMasterTest, RegisterQuantityHalvesOnlyRegisterReadsIntoWideRegisters)
{
    struct Row {
        uint16_t function;
        uint16_t kind;
        uint16_t length;
        uint16_t quantity;
    };
    // Lengths are halved when a holding or input register read goes into FLOAT or DWORD, because
    // two 16-bit registers fill one wide one. An odd length rounds up: 5 gives 3. Coil and input
    // status reads keep their length even into wide kinds. In the last row 65535 + 1 does not fit
    // 16 bits, so the rounding must not be done in that width, or the result would be 0 and not
    // 32768.
    const Row rows[] = {
        {kReadHoldingRegistersId, kRegisterKindFloat, 5, 3}, {kReadHoldingRegistersId, kRegisterKindWord, 5, 5},
        {kReadCoilStatusId, kRegisterKindFloat, 5, 5},       {kReadInputRegistersId, kRegisterKindDword, 4, 2},
        {kReadInputRegistersId, kRegisterKindBool, 4, 4},    {kReadInputStatusId, kRegisterKindDword, 3, 3},
        {kReadInputRegistersId, kRegisterKindFloat, 65535, 32768},
    };
    CDeviceModbusSettingProperty* modbus = Modbus(MakeConfig(), 0);
    for (const Row& row : rows) {
        uint16_t quantity = 0;
        ComputeModbusRegisterQuantity(row.function, row.kind, row.length, quantity);
        EXPECT_EQ(quantity, row.quantity) << row.function << '/' << row.kind << '/' << row.length;
        CModbusMasterProfile profile;
        profile.FunctionTextId = row.function;
        profile.RegisterKind = row.kind;
        profile.Length = row.length;
        // The property's method has to agree with the free function for each row.
        modbus->UpdateRegisterQuantity(profile);
        EXPECT_EQ(profile.RegisterQuantity, row.quantity);
    }
}

TEST_F(ModbusMasterTest, FreeRangesLeaveOutTheEditedProfileAndStayWithinTheCount)
{
    CDeviceModbusSettingProperty* modbus = Modbus(MakeConfig(), 0);
    AddProfile(modbus->GetMasterDevice(0), QStringLiteral("A"), kRegisterKindWord, 0, 4);
    CModbusMasterProfile* edited = AddProfile(modbus->GetMasterDevice(2), QStringLiteral("B"), kRegisterKindWord, 8, 2);
    // Takes all eight FLOAT registers, which leaves that kind without a free range.
    AddProfile(modbus->GetMasterDevice(1), QStringLiteral("F"), kRegisterKindFloat, 0, 8);
    // Build comes before get, since the getter returns the result of the last build. Passing a
    // profile leaves its registers out of the used ones.
    auto ranges = [modbus](uint16_t kind, const CModbusMasterProfile* profile) {
        modbus->BuildFreeRegisterRanges(kind, profile);
        QStringList out;
        for (const CModbusFreeRange& r : modbus->GetFreeRegisterRanges())
            out.append(QStringLiteral("%1-%2:%3").arg(r.Start).arg(r.End).arg(r.Length));
        return out;
    };
    // 16 WORD registers, 8 FLOAT, 0 BOOL and 4 DWORD in the test model.
    EXPECT_EQ(ranges(kRegisterKindWord, nullptr), (QStringList{"4-8:4", "10-16:6"}));
    // With registers 8 and 9 counted as free, the two gaps join into one range of 12.
    EXPECT_EQ(ranges(kRegisterKindWord, edited), QStringList{"4-16:12"});
    EXPECT_EQ(ranges(kRegisterKindFloat, nullptr), QStringList());
    EXPECT_EQ(ranges(kRegisterKindBool, nullptr), QStringList());
    EXPECT_EQ(ranges(kRegisterKindDword, nullptr), QStringList{"0-4:4"});
    // A kind that does not exist gives an empty list.
    EXPECT_EQ(ranges(3, nullptr), QStringList());

    // A profile reaching beyond the registers marks only those there are.
    AddProfile(modbus->GetMasterDevice(0), QStringLiteral("Far"), kRegisterKindDword, 2, 60000);
    // Registers 2 and 3 are marked and the rest of the 60000 ignored, as there are four in all.
    EXPECT_EQ(ranges(kRegisterKindDword, nullptr), QStringList{"0-2:2"});
    AddProfile(modbus->GetMasterDevice(0), QStringLiteral("Past"), kRegisterKindWord, 65535, 65535);
    // This start lies beyond the 16 registers, so nothing is marked and the ranges are the same as
    // before. Start plus quantity is 131070, more than 16 bits can hold.
    EXPECT_EQ(ranges(kRegisterKindWord, nullptr), (QStringList{"4-8:4", "10-16:6"}));
}

TEST_F(ModbusMasterTest, FreeRangesLeaveOutOnlyTheEditedRecordAmongSameNamedProfiles)
{
    CDeviceModbusSettingProperty* modbus = Modbus(MakeConfig(), 0);
    // Names are unique within one device only: both devices hold a "Profile_0".
    CModbusMasterProfile* first = AddProfile(modbus->GetMasterDevice(0), QStringLiteral("Profile_0"), kRegisterKindWord, 0, 4);
    CModbusMasterProfile* second = AddProfile(modbus->GetMasterDevice(1), QStringLiteral("Profile_0"), kRegisterKindWord, 8, 2);
    AddProfile(modbus->GetMasterDevice(2), QString(), kRegisterKindWord, 12, 1);
    auto ranges = [modbus](const CModbusMasterProfile* profile) {
        modbus->BuildFreeRegisterRanges(kRegisterKindWord, profile);
        QStringList out;
        for (const CModbusFreeRange& r : modbus->GetFreeRegisterRanges())
            out.append(QStringLiteral("%1-%2").arg(r.Start).arg(r.End));
        return out;
    };
    // Without the first profile, registers 0 to 3 join the gap up to 8. The second one, though it
    // has the same name, still holds 8 and 9.
    EXPECT_EQ(ranges(first), (QStringList{"0-8", "10-12", "13-16"}));
    EXPECT_EQ(ranges(second), (QStringList{"4-12", "13-16"}));
    // Without an edited record every profile counts, the unnamed one too.
    EXPECT_EQ(ranges(nullptr), (QStringList{"4-8", "10-12", "13-16"}));
    // A record that is no profile of the property frees nothing.
    CModbusMasterProfile stranger = *first;
    // The copy has the same name and registers but another address. The edited profile is
    // recognized by its address, not by its contents.
    EXPECT_EQ(ranges(&stranger), (QStringList{"4-8", "10-12", "13-16"}));
}

TEST_F(ModbusMasterTest, ProfileNamesAreComparedWithinOneDevice)
{
    CDeviceModbusSettingProperty* modbus = Modbus(MakeConfig(), 0);
    AddProfile(modbus->GetMasterDevice(0), QStringLiteral("Flow"), kRegisterKindWord, 0, 1);
    AddProfile(modbus->GetMasterDevice(0), QStringLiteral("Level"), kRegisterKindWord, 1, 1);
    // With 0 as first argument, the profile at the index given last is left out. Index 0 is "Flow"
    // itself, so its own name is not in use.
    EXPECT_EQ(modbus->IsProfileNameUsed(0, QStringLiteral("Flow"), 0, 0), 0);
    // With 1 the same call counts every profile of the device, as for a name about to be added.
    EXPECT_EQ(modbus->IsProfileNameUsed(1, QStringLiteral("Flow"), 0, 0), 1);
    // Index 1 is "Level", and for that profile the name "Flow" is taken.
    EXPECT_EQ(modbus->IsProfileNameUsed(0, QStringLiteral("Flow"), 0, 1), 1);
    // Upper and lower case count as different.
    EXPECT_EQ(modbus->IsProfileNameUsed(1, QStringLiteral("flow"), 0, 0), 0);
    EXPECT_EQ(modbus->IsProfileNameUsed(1, QStringLiteral("Flow"), 1, 0), 0);
    // There is no device 9, and the answer is then "not used".
    EXPECT_EQ(modbus->IsProfileNameUsed(1, QStringLiteral("Flow"), 9, 0), 0);
}

TEST_F(ModbusMasterTest, CodeConversionsAreInverseOnTheirRange)
{
    for (int pointType = 1; pointType <= 4; ++pointType)
        EXPECT_EQ(PointTypeFromFunctionTextId(FunctionTextIdFromPointType(pointType)), pointType);
    // The values just outside 1 to 4 on either side give 0.
    EXPECT_EQ(FunctionTextIdFromPointType(0), 0);
    EXPECT_EQ(FunctionTextIdFromPointType(5), 0);
    EXPECT_EQ(RegisterKindFromIrType(2), kRegisterKindBool);
    EXPECT_EQ(IrTypeFromRegisterKind(kRegisterKindDword), 3);
    EXPECT_EQ(RegisterKindFromIrType(-1), 0);
    // An unknown kind gives -1 in this direction, while an unknown type gives 0 in the other. The
    // writer can tell from it that there is no code.
    EXPECT_EQ(IrTypeFromRegisterKind(11), -1);
    // Surrounding blanks are ignored and the first number becomes the highest byte.
    EXPECT_EQ(ParseMasterAddress(QStringLiteral(" 1.2.3.4 ")), 0x01020304u);
    // Three numbers are not an address, so the result is the all-ones value.
    EXPECT_EQ(ParseMasterAddress(QStringLiteral("1.2.3")), 0xFFFFFFFFu);
}

} // namespace
