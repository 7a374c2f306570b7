// "[4. Network Settings]" of the device text: both forms byte for byte, the addresses of
// expansion modules, and the reading of the section back into the property and the watchdog.

#include "NetworkTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceTextReader.h"
#include "DeviceTextWriter.h"

#include <gtest/gtest.h>

namespace {

// The block a unit without its own values writes, up to the idle time-out line.
QByteArray BlockHead(const QByteArray& config, const QByteArray& ip, const QByteArray& mask, const QByteArray& gateway)
{
    // The overwrite flag and the MAC address are fixed. The config argument is the complete value
    // with index and name, such as "0,(Static)". The number of tabs after a key is part of the
    // format, since the tests compare bytes.
    return "[4. Network Settings]\r\n"
           "---------------------\r\n"
           "NET_CONFIG_OVERWRITE=1\r\n"
           "NET_CONFIG\t=" + config + "\r\n"
           "NET_IP\t\t=" + ip + "\r\n"
           "NET_MASK\t=" + mask + "\r\n"
           "NET_GATEWAY\t=" + gateway + "\r\n"
           "NET_MAC\t\t=00-00-00-00-00-00\r\n";
}

// The filter rows have the same values in each export tested here: one switch line and three
// groups of ten, 31 lines in total. The digit is appended to a fixed 0, so the keys run from 00 to
// 09.
QByteArray FilterRows()
{
    QByteArray rows = "IP_FILTER\t=0,(Disabled)\r\n";
    for (int k = 0; k < 10; ++k)
        rows += QByteArray("IP_EN0") + QByteArray::number(k) + "\t\t=0\r\n";
    for (int k = 0; k < 10; ++k)
        rows += QByteArray("IP_ADD0") + QByteArray::number(k) + "\t=0.0.0.0\r\n";
    for (int k = 0; k < 10; ++k)
        rows += QByteArray("IP_MSK0") + QByteArray::number(k) + "\t=255.255.255.0\r\n";
    return rows;
}

class NetworkTextTest : public NetworkTest {
protected:
    void SetUp() override
    {
        const QString lan = QStringLiteral("[LAN]\nIpConfig=Static,DHCP,DHCP/BOOTP,BOOTP\nIpAddress=192.168.125.1\n"
                                           "Mask=255.255.0.0\nGateway=192.168.125.254\nIdleTimeout=45\n"
                                           "ExpansionSlotStartIpddress=192.168.127.254\n");
        // Three models share the LAN section: K is a K3100 main unit, N a main unit without that
        // flag, and X an expansion module. The ExpansionModel=1 of X takes effect because it
        // stands before the ExpansionModel=0 that WriteModel adds, and the first key wins.
        WriteModel(QStringLiteral("K"), QStringLiteral("IsK3100Device=1"), lan);
        WriteModel(QStringLiteral("N"), QString(), lan);
        WriteModel(QStringLiteral("X"), QStringLiteral("ExpansionModel=1"), lan);
    }

    // Slot 0 is the main unit and the expansion modules start at slot 1. The result is null if the
    // property found is not a network property.
    static CDeviceNetworkSettingProperty* NetworkOf(CDeviceConfig* config, int slot)
    {
        return dynamic_cast<CDeviceNetworkSettingProperty*>(config->GetSlot(slot)->GetPropertyByType(kPropNetwork));
    }

    static QByteArray Export(CDeviceNetworkSettingProperty* network, int enable = 1)
    {
        CDeviceTextWriter writer;
        network->ExportCfgSection(writer, enable, 0);
        return writer.Bytes();
    }

    // GoogleTest constructs the fixture anew for each test, so no unit is carried over. The group
    // exists before SetUp writes the models, and units are added to it only in the test bodies,
    // when the models are loaded.
    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
};

TEST_F(NetworkTextTest, AK3100MainUnitWritesItsOwnValues)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("K"));
    CDeviceNetworkSettingProperty* network = NetworkOf(config, 0);
    ASSERT_NE(network, nullptr);
    network->SetIPConfiguration(2);
    // The arguments are the enable flag, the time-out in seconds and the auto-clear flag.
    // Auto-clear is on here, yet no line for it is expected, because this unit has no output
    // channels.
    config->SetConnectionWatchdog(1, 30, 1);
    EXPECT_EQ(Export(network), BlockHead("2,(DHCP/BOOTP)", "192.168.125.1", "255.255.0.0", "192.168.125.254") +
                                   "IDLE_TIMEOUT\t=45,(Sec)\r\n"
                                   "CONNECTION_WATCHDOG=30,(Sec)\r\n" +
                                   FilterRows() + "\r\n");
    // A disabled watchdog is written as 0 whatever its time-out.
    config->SetConnectionWatchdog(0, 30, 1);
    EXPECT_TRUE(Export(network).contains("CONNECTION_WATCHDOG=0,(Sec)\r\n"));
}

struct ConfigNameCase {
    const char* name;
    int index;
    const char* text;
};

class ConfigNameTest : public NetworkTextTest, public ::testing::WithParamInterface<ConfigNameCase> {};

// The index is written as it stands and only the name is chosen from it. An index outside 0 to 3
// falls back to the name Static, so 4 gives "4,(Static)" and -1 gives "-1,(Static)".
TEST_P(ConfigNameTest, TheIndexChoosesTheName)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("K"));
    NetworkOf(config, 0)->SetIPConfiguration(GetParam().index);
    EXPECT_TRUE(Export(NetworkOf(config, 0)).contains(QByteArray("NET_CONFIG\t=") + GetParam().text + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigNameTest,
                         ::testing::Values(ConfigNameCase{"Static", 0, "0,(Static)"}, ConfigNameCase{"Dhcp", 1, "1,(DHCP)"},
                                           ConfigNameCase{"Bootp", 3, "3,(BOOTP)"},
                                           ConfigNameCase{"Outside", 4, "4,(Static)"},
                                           ConfigNameCase{"Negative", -1, "-1,(Static)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A main unit without the K3100 flag keeps just its address. The DHCP selection, the model's mask,
// gateway and 45 seconds, and the enabled watchdog are replaced by fixed values in the text.
TEST_F(NetworkTextTest, OtherUnitsWriteTheFixedValues)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("N"));
    config->SetConnectionWatchdog(1, 30, 1);
    NetworkOf(config, 0)->SetIPConfiguration(1);
    EXPECT_EQ(Export(NetworkOf(config, 0)), BlockHead("0,(Static)", "192.168.125.1", "255.255.255.0", "0.0.0.0") +
                                                "IDLE_TIMEOUT\t=60,(Sec)\r\n"
                                                "CONNECTION_WATCHDOG=0,(Sec)\r\n" +
                                                FilterRows() + "\r\n");
}

// A module's address is the main unit's first-slot address with the slot number less one added to
// the last octet. From 254, slot 1 gets 254, slot 2 gets 255 and slot 3 gets 256, which wraps to 0
// without carrying into the third octet.
TEST_F(NetworkTextTest, ModulesCountUpFromTheMainUnitsFirstSlotAddress)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("K"));
    for (int i = 1; i <= 3; ++i)
        config->AddDeviceConfigSlot(QStringLiteral("X"), i, false, 1);
    // The module's own address is never used.
    NetworkOf(config, 3)->SetIpAddress(QStringLiteral("10.0.0.1"));
    EXPECT_TRUE(Export(NetworkOf(config, 1)).contains("NET_IP\t\t=192.168.127.254\r\n"));
    EXPECT_TRUE(Export(NetworkOf(config, 2)).contains("NET_IP\t\t=192.168.127.255\r\n"));
    // 254 + 2 wraps in the last octet only.
    const QByteArray third = Export(NetworkOf(config, 3));
    EXPECT_TRUE(third.startsWith(BlockHead("0,(Static)", "192.168.127.0", "255.255.255.0", "0.0.0.0")));
    // The address is worked out at export time, so a change at the main unit reaches modules that
    // already exist: 10 + 3 - 1 = 12 for slot 3.
    NetworkOf(config, 0)->SetPrivateIpFirstSlotSlaveModule(QStringLiteral("192.168.5.10"));
    EXPECT_TRUE(Export(NetworkOf(config, 3)).contains("NET_IP\t\t=192.168.5.12\r\n"));
}

struct FormCase {
    const char* name;
    // One character stands for one channel, so "04" is a unit with two channels, of kinds 0 and 4.
    QString channels; // [IOSetting] kinds
    bool second;
};

class ExportFormTest : public NetworkTextTest, public ::testing::WithParamInterface<FormCase> {};

// One channel of kind 1, 3 or 5 is enough for the second form, also when it is mixed with others
// as in "45". Kinds 0, 2 and 4 and a unit without channels keep the first form.
TEST_P(ExportFormTest, OutputsChooseTheSecondForm)
{
    QString io = QStringLiteral("[IOSetting]\nChannelCount=%1\n").arg(GetParam().channels.size());
    for (int k = 0; k < GetParam().channels.size(); ++k)
        io += QStringLiteral("Channel%1=%2\n").arg(k + 1).arg(GetParam().channels[k]);
    // The LAN section holds nothing but the idle time-out, which is why address, mask and gateway
    // are expected to be empty below. The unit needs the IO kind besides the network kind to have
    // channels.
    WriteModel(QStringLiteral("KIO"), QStringLiteral("IsK3100Device=1"), QStringLiteral("[LAN]\nIdleTimeout=45\n") + io,
               {QStringLiteral("IO Setting"), QStringLiteral("NetworkSetting")});
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("KIO"));
    config->SetConnectionWatchdog(1, 30, 1);
    const QByteArray text = Export(NetworkOf(config, 0));
    // The forms differ in two places: the second writes the unit of the idle time-out as "(sec)"
    // in lower case, and it adds an AUTOCLEAR_SAFEMODE line before the closing blank line. The
    // watchdog line keeps "(Sec)" in both.
    const QByteArray idle = GetParam().second ? "IDLE_TIMEOUT\t=45,(sec)\r\n" : "IDLE_TIMEOUT\t=45,(Sec)\r\n";
    const QByteArray tail = GetParam().second ? "AUTOCLEAR_SAFEMODE=1\r\n\r\n" : "\r\n";
    EXPECT_EQ(text, BlockHead("0,(Static)", "", "", "") + idle + "CONNECTION_WATCHDOG=30,(Sec)\r\n" + FilterRows() + tail);
    // Without the watchdog the auto-clear flag is not sent.
    config->SetConnectionWatchdog(0, 30, 1);
    // The stored auto-clear flag is still 1, but the second form writes 0 once the watchdog is
    // off. In the first form the line is absent, so the search has to fail.
    EXPECT_EQ(Export(NetworkOf(config, 0)).contains("AUTOCLEAR_SAFEMODE=0\r\n"), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportFormTest,
                         ::testing::Values(FormCase{"InputsOnly", QStringLiteral("04"), false},
                                           FormCase{"RelaysOnly", QStringLiteral("22"), false},
                                           FormCase{"DigitalOutput", QStringLiteral("01"), true},
                                           FormCase{"DigitalInOut", QStringLiteral("3"), true},
                                           FormCase{"AnalogOutput", QStringLiteral("45"), true},
                                           FormCase{"NoChannels", QString(), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The module's own channels choose the form, while its values stay the fixed ones of a module. The
// watchdog line reads 0 although the configuration's watchdog is on, yet the auto-clear line still
// follows the configuration and reads 1.
TEST_F(NetworkTextTest, AModuleWithOutputsUsesTheSecondFormWithItsFixedValues)
{
    WriteModel(QStringLiteral("XAO"), QStringLiteral("ExpansionModel=1"),
               QStringLiteral("[IOSetting]\nChannelCount=1\nChannel1=5\n"),
               {QStringLiteral("IO Setting"), QStringLiteral("NetworkSetting")});
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("K"));
    config->AddDeviceConfigSlot(QStringLiteral("XAO"), 1, false, 1);
    config->SetConnectionWatchdog(1, 30, 1);
    EXPECT_EQ(Export(NetworkOf(config, 1)), BlockHead("0,(Static)", "192.168.127.254", "255.255.255.0", "0.0.0.0") +
                                                "IDLE_TIMEOUT\t=60,(sec)\r\n"
                                                "CONNECTION_WATCHDOG=0,(Sec)\r\n" +
                                                FilterRows() + "AUTOCLEAR_SAFEMODE=1\r\n\r\n");
}

// With the enable argument at 0 not even the section header is written.
TEST_F(NetworkTextTest, NothingIsWrittenWhenTheSectionIsOff)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("K"));
    EXPECT_TRUE(Export(NetworkOf(config, 0), 0).isEmpty());
}

TEST_F(NetworkTextTest, LineBreaksInValuesNeverReachTheText)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("K"));
    NetworkOf(config, 0)->SetGateway(QStringLiteral("1.2.3.4\r\nNET_IP=6.6.6.6"));
    const QByteArray text = Export(NetworkOf(config, 0));
    // Only the line break characters are dropped. The rest of the text stays on the gateway line,
    // so the value cannot start a NET_IP line of its own.
    EXPECT_TRUE(text.contains("NET_GATEWAY\t=1.2.3.4NET_IP=6.6.6.6\r\n"));
    // The count is 8 head lines, 2 time-out lines, 31 filter rows and the closing blank line. A
    // line break that slipped through from the gateway would make it 43.
    EXPECT_EQ(text.count("\r\n"), 42);
}

// ---- Import -----------------------------------------------------------------------------------

class NetworkImportTest : public NetworkTextTest {
protected:
    // Reads the lines as the section reader gets them, after the header.
    QString Import(const QByteArray& lines, const QString& nextBefore = QStringLiteral("unchanged"))
    {
        // Each call adds a new K unit, so a second import in the same test starts from the model's
        // values again and the two pointers move to the newer unit.
        m_config = m_group.AddDeviceConfig(QStringLiteral("K"));
        m_network = NetworkOf(m_config, 0);
        CDeviceTextReader reader(lines);
        // The caller's text goes in first, so a test can see whether the import replaced it or
        // left it alone.
        QString next = nextBefore;
        m_network->ImportCfgSection(reader, next);
        return next;
    }
    // Both pointers are null until Import has run, so a test must call it before using them.
    CDeviceConfig* m_config = nullptr;
    CDeviceNetworkSettingProperty* m_network = nullptr;
};

TEST_F(NetworkImportTest, AnExportedSectionReadsBack)
{
    CDeviceConfig* source = m_group.AddDeviceConfig(QStringLiteral("K"));
    NetworkOf(source, 0)->SetIPConfiguration(3);
    NetworkOf(source, 0)->SetIpAddress(QStringLiteral("10.1.1.1"));
    NetworkOf(source, 0)->SetNetmask(QStringLiteral("255.0.0.0"));
    NetworkOf(source, 0)->SetGateway(QStringLiteral("10.0.0.254"));
    NetworkOf(source, 0)->SetValueServerSocketIdleTimeout(QStringLiteral("90"));
    source->SetConnectionWatchdog(1, 15, 0);
    QByteArray text = Export(NetworkOf(source, 0));
    // Only the first line is removed. The dashed line below it stays in the text, and the import
    // has to pass over it.
    text.remove(0, text.indexOf('\n') + 1); // the reader starts after the header
    // The alias header ends the section, and the import hands that line back in next, so the
    // caller knows which section follows.
    const QString next = Import(text + "[5. Alias Settings]\r\nALIAS=1\r\n");
    EXPECT_EQ(next, QStringLiteral("[5. Alias Settings]"));
    EXPECT_EQ(m_network->GetIPConfiguration(), 3);
    EXPECT_EQ(m_network->GetIpAddress(), QStringLiteral("10.1.1.1"));
    EXPECT_EQ(m_network->GetNetmask(), QStringLiteral("255.0.0.0"));
    EXPECT_EQ(m_network->GetGateway(), QStringLiteral("10.0.0.254"));
    EXPECT_EQ(m_network->GetValueServerSocketIdleTimeout(), QStringLiteral("90"));
    // A time-out other than 0 also switches the idle time-out on; the text has no separate line
    // for the switch.
    EXPECT_EQ(m_network->GetEnableServerSocketIdleTimeout(), 1);
    int enabled = 0, seconds = 0, autoClear = 0;
    m_config->GetConnectionWatchdog(enabled, seconds, autoClear);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(seconds, 15);
}

// Reaching the end of the text is a normal end and leaves next untouched. The blank line in the
// middle does not stop the reading, and the last line counts even without a line break.
TEST_F(NetworkImportTest, TheSectionMayEndWithTheText)
{
    EXPECT_EQ(Import("NET_IP=10.2.2.2\r\n\r\nNET_MASK=255.255.0.0"), QStringLiteral("unchanged"));
    EXPECT_EQ(m_network->GetIpAddress(), QStringLiteral("10.2.2.2"));
    EXPECT_EQ(m_network->GetNetmask(), QStringLiteral("255.255.0.0"));
}

// The second NET_IP line belongs to the next section. Were it read too, the address would be
// 10.9.9.9.
TEST_F(NetworkImportTest, ReadingStopsAtTheAliasHeader)
{
    Import("NET_IP=10.2.2.2\r\n[5. Alias Settings]\r\nNET_IP=10.9.9.9\r\n");
    EXPECT_EQ(m_network->GetIpAddress(), QStringLiteral("10.2.2.2"));
}

// The stored value stays at the 45 seconds of the K model, so switching the time-out on again
// brings back a usable number.
TEST_F(NetworkImportTest, AZeroIdleTimeoutSwitchesItOffAndKeepsTheValue)
{
    Import("IDLE_TIMEOUT\t=0,(Sec)\r\n");
    EXPECT_EQ(m_network->GetEnableServerSocketIdleTimeout(), 0);
    EXPECT_EQ(m_network->GetValueServerSocketIdleTimeout(), QStringLiteral("45"));
}

// The 1 of the overwrite line must not be taken for the configuration index, although its key
// begins with NET_CONFIG. The index comes from the number before the comma on the NET_CONFIG line,
// so "2,(DHCP/BOOTP)" gives 2.
TEST_F(NetworkImportTest, TheOverwriteLineAloneReadsZero)
{
    Import("NET_CONFIG_OVERWRITE=1\r\n");
    EXPECT_EQ(m_network->GetIPConfiguration(), 0);
    Import("NET_CONFIG_OVERWRITE=1\r\nNET_CONFIG\t=2,(DHCP/BOOTP)\r\n");
    EXPECT_EQ(m_network->GetIPConfiguration(), 2);
}

// The order of the two lines matters: the auto-clear line has to follow the watchdog line, as it
// does in an export, or its value would be lost.
TEST_F(NetworkImportTest, WatchdogThenAutoClear)
{
    Import("CONNECTION_WATCHDOG=20,(Sec)\r\nAUTOCLEAR_SAFEMODE=1\r\n");
    int enabled = 0, seconds = 0, autoClear = 0;
    m_config->GetConnectionWatchdog(enabled, seconds, autoClear);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(seconds, 20);
    EXPECT_EQ(autoClear, 1);
    // A watchdog line clears auto-clear; a zero time-out disables it.
    CDeviceTextReader reader(QByteArray("CONNECTION_WATCHDOG=0,(Sec)\r\n"));
    QString next;
    // This reads into the same unit directly. Import would add a new one, and the test could not
    // show that the earlier 20 seconds and the auto-clear flag are reset.
    m_network->ImportCfgSection(reader, next);
    m_config->GetConnectionWatchdog(enabled, seconds, autoClear);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(seconds, 0);
    EXPECT_EQ(autoClear, 0);
}

// The import passes over the MAC address and the filter rows. Address and gateway must still be
// those of the K model afterwards, even though the rows contain addresses.
TEST_F(NetworkImportTest, OtherLinesAreIgnored)
{
    Import("NET_MAC\t\t=00-11-22-33-44-55\r\nIP_FILTER\t=1,(Enabled)\r\nIP_ADD00\t=1.1.1.1\r\nIP_EN00\t\t=1\r\n");
    EXPECT_EQ(m_network->GetIpAddress(), QStringLiteral("192.168.125.1"));
    EXPECT_EQ(m_network->GetGateway(), QStringLiteral("192.168.125.254"));
}

TEST_F(NetworkImportTest, TheWholeTextGoesThroughTheConfiguration)
{
    CDeviceConfig* source = m_group.AddDeviceConfig(QStringLiteral("K"));
    NetworkOf(source, 0)->SetIpAddress(QStringLiteral("10.4.4.4"));
    const QString path = m_folders.Path(QStringLiteral("k.txt"));
    ASSERT_EQ(source->GetSlot(0)->SaveTextExport(path), 0);
    CDeviceConfig* target = m_group.AddDeviceConfig(QStringLiteral("K"));
    ASSERT_EQ(target->LoadTextExport(path), 0);
    EXPECT_EQ(NetworkOf(target, 0)->GetIpAddress(), QStringLiteral("10.4.4.4"));
}

} // namespace
