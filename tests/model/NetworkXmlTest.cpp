// "NetworkSetting" in the configuration XML: the exact form each model class writes, what each
// class reads back, and the reading rules of the LAN and cellular elements.

#include "NetworkTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks the XML form of a device's network settings by saving, loading and comparing property
// objects built from three small model texts, one wired, one cellular and one Wi-Fi. A test
// obtains an object through Make, changes it with setters or with Load, then compares the bytes of
// Save or the values of getters. The expected literals depend on the model texts as much as on the
// setters, so a changed default here shows up in several of them. Attribute order matters on input
// too: the cellular reader applies attributes as they come, so a count affects the entries after
// it. Scramble supports the last two tests, which save a filled object, load the result into a
// fresh one and save again.
const QString kLan = QStringLiteral("[LAN]\nIpConfig=Static,DHCP\nIpAddress=192.168.125.1\nMask=255.255.255.0\n"
                                    "Gateway=192.168.125.254\nDns1=192.168.125.253\nDns2=\n"
                                    "ExpansionSlotStartIpddress=192.168.127.1\nIdleTimeout=60\n");

class NetworkXmlTest : public NetworkTest {
protected:
    // The model texts have to exist before a test body calls Make, which picks one by its letter.
    // Running this before each test also gives every test the same starting values.
    void SetUp() override
    {
        WriteWiredModel(QStringLiteral("W"), kLan);
        // Both lists are sized at 2, so 0 and 1 are the valid indexes throughout the cellular
        // tests. The two DDNS servers are picked by position, and the single APN value ends up in
        // both PriAPN and SecAPN of a new object.
        WriteCellularModel(QStringLiteral("C"),
                           kLan + QStringLiteral("[CELLULAR]\nMaxCallerIDCount=2\nMaxPortForwardingQuantity=2\n"
                                                 "DDNSServerAddress=dyn.test,ddns.test\nAPN=apn\nGatewayIP=10.0.0.9\n"
                                                 "ReconnectionDestUrl=ping.test\n"));
        WriteWifiModel(QStringLiteral("F"), kLan + WifiSection());
    }
};

// Compares the whole document byte for byte, so attribute order, four-space indentation and the
// final line break are all part of what is fixed. A new attribute in the writer needs the same
// addition in each full literal that contains its element.
TEST_F(NetworkXmlTest, AWiredModelWritesTheLanAndServiceElementsOnly)
{
    auto p = Make(QStringLiteral("W"));
    p->SetIPConfiguration(1);
    p->SetEnableHTTPS(1);
    p->SetEnRemoteAction(1); // never written
    p->SetEnP2P(5);          // any non-zero flag is written as 1
    // The empty Dns2 of the model still yields DNS_1="", so an empty text is written and not left
    // out. The 5 given to SetEnP2P appears as EnP2P="1", and the remote action flag has no
    // attribute here.
    EXPECT_EQ(Save(*p), QByteArray(R"(<DeviceConfiguration>
    <Slot_0>
        <NetworkSetting>
            <LANSetting IpAddress="192.168.125.1" IPConfiguration="1" Netmask="255.255.255.0" Gateway="192.168.125.254" DNS_0="192.168.125.253" DNS_1=""/>
            <General EnableWebAccess="1" EnableServerSocketIdleTimeout="1" ValueServerSocketIdleTimeout="60" PrivateIpFirstSlotSlaveModule="192.168.127.1" EnableHTTPS="1" EnCGISvr="0" EnRestAPI="0" EnATSearch="1" EnPlexaro="1" EnP2P="1"/>
        </NetworkSetting>
    </Slot_0>
</DeviceConfiguration>
)"));
}

// The cellular block follows General, inside the same NetworkSetting, and its children have a
// fixed sequence from GeneralSetting to GatewaySetting. Fields no setter touches show the
// defaults, such as 86400 and 28800 for the two lifetimes.
TEST_F(NetworkXmlTest, ACellularModelAddsItsBlockWithEveryChildInOrder)
{
    auto p = Make(QStringLiteral("C"));
    // Index 1 is the last entry of a list of two. CallerID0 stays empty but is still written, so
    // the number of CallerID attributes follows the count and not how many are filled.
    p->SetCallerId(1, QStringLiteral("+4930"));
    // The index is counted from 0 in the model's list "dyn.test,ddns.test", so 1 must give
    // ddns.test. The XML carries both the index and the text looked up from it.
    p->SetDDNSServerAddressConfig(1);
    p->SetVPNISAKMPPSK(QStringLiteral("pre-shared"));
    EXPECT_EQ(Save(*p), QByteArray(R"(<DeviceConfiguration>
    <Slot_0>
        <NetworkSetting>
            <LANSetting IpAddress="192.168.125.1" IPConfiguration="0" Netmask="255.255.255.0" Gateway="192.168.125.254" DNS_0="192.168.125.253" DNS_1=""/>
            <General EnableWebAccess="1" EnableServerSocketIdleTimeout="1" ValueServerSocketIdleTimeout="60" PrivateIpFirstSlotSlaveModule="192.168.127.1" EnableHTTPS="0" EnCGISvr="0" EnRestAPI="0" EnATSearch="1" EnPlexaro="1" EnP2P="0"/>
            <CellularSetting CellularAsPrimary="1" CellularAlwaysOn="1" CellularOnByTaF="1" CellularWakeOnCall="0" MaxCallerIDCount="2" CallerID0="" CallerID1="+4930" DestURL="" ContinuousCheckCount="3" RetryInterval="30">
                <GeneralSetting PriUserName="" PriPassword="" PriSimPin="" PriAPN="apn" PriDialATCmd="" SecUserName="" SecPassword="" SecSimPin="" SecAPN="apn" SecDialATCmd="" PriBandConfig="0" PriPPPAuthConfig="0" SecBandConfig="0" SecPPPAuthConfig="0"/>
                <VPNSetting VPNTunnelModeConfig="0" VPNEnable="0" VPNRemoteEndpointIP="" VPNRemoteSubnetIP="" VPNRemoteSubnetNetmask="255.255.255.0" VPNLocalSubnetIP="" VPNLocalSubnetNetmask="255.255.255.0" VPNESPIncomingEncModeConfig="0" VPNESPIncomingAuthModeConfig="0" VPNESPOutgoingEncModeConfig="0" VPNESPOutgoingAuthModeConfig="0" VPNESPIncomingSPI="" VPNESPIncomingEncKey="" VPNESPIncomingAuthKey="" VPNESPOutgoingSPI="" VPNESPOutgoingEncKey="" VPNESPOutgoingAuthKey="" VPNISAKMPIdentityOptionConfig="0" VPNISAKMPP1OperationModeConfig="0" VPNISAKMPP1EncModeConfig="0" VPNISAKMPP1AuthModeConfig="0" VPNISAKMPP1DHGroupModeConfig="0" VPNISAKMPP2EncModeConfig="0" VPNISAKMPP2AuthModeConfig="0" VPNISAKMPP2DHGroupModeConfig="0" VPNISAKMPPSK="pre-shared" VPNISAKMPIdentityInput="" VPNISAKMPP1SALifeTime="86400" VPNISAKMPP2SALifeTime="28800" VPNISAKMPPFSStatus="0" VPNISAKMPNATStatus="0" VPNISAKMPAntiReplayStatus="0" VPNISAKMPDPDStatus="0"/>
                <ReconnectionSetting ResetModeConfig="1" AutoRetryConfig="2" ReconnectionGsmTimeout="60" ReconnectionGprsRetry="30" ReconnectionRetryInterval="60" ReconnectionHour="1" ReconnectionDestIP="ping.test" ReconnectionPingEnable="1" ReconnectionAutoRetryEnable="1" SimRedundantCheckEnable="1" SystemReconnectionHourEnable="1"/>
                <PortForwardingSetting PortForwardingEnable="0" PortForwardingSupportQuantity="2" PortForwardingEnable0="0" PortForwardingProtocol0="1" PortForwardingPublicPort0="1" PortForwardingInternalPort0="1" PortForwardingInternalIP0="0.0.0.1" PortForwardingEnable1="0" PortForwardingProtocol1="1" PortForwardingPublicPort1="2" PortForwardingInternalPort1="2" PortForwardingInternalIP1="0.0.0.2"/>
                <DDNSSetting DDNSEnable="0" DDNSServerAddressConfig="1" DDNSServerAddress="ddns.test" DDNSHostName="" DDNSUserName="" DDNSPassword=""/>
                <GatewaySetting GatewayEnable="0" GatewayIPAddress="10.0.0.9" GatewayPort="9401" GatewayUniqueID="0" GatewayHeartbeat="30"/>
            </CellularSetting>
        </NetworkSetting>
    </Slot_0>
</DeviceConfiguration>
)"));
}

// Covers both ends of the range: 2 is one past the last of the two servers and -1 lies before the
// first. The index is written as it was set, without clamping, while the lookup gives an empty
// text. The closing quote and space in the searched fragment make sure nothing else is in the
// value.
TEST_F(NetworkXmlTest, ADdnsServerIndexOutsideTheListWritesAnEmptyText)
{
    auto p = Make(QStringLiteral("C"));
    p->SetDDNSServerAddressConfig(2);
    EXPECT_TRUE(Save(*p).contains(R"(DDNSServerAddressConfig="2" DDNSServerAddress="" )"));
    p->SetDDNSServerAddressConfig(-1);
    EXPECT_TRUE(Save(*p).contains(R"(DDNSServerAddressConfig="-1" DDNSServerAddress="" )"));
}

TEST_F(NetworkXmlTest, AWifiModelWritesTheWlanTreeWithItsDates)
{
    // The expected tree has no CellularSetting: the Wi-Fi class leaves that block out when saving,
    // although ClassReadTest below shows that it accepts one when loading.
    auto p = Make(QStringLiteral("F"));
    p->SetSSID(QStringLiteral("plant-7"));
    // The selected WEP key is stored from 0 but written from 1. Index 1 therefore gives
    // MetaData_Index="1" next to Value="2", and the key element is named WEP_Key_2 with item
    // wepKey2. No element is written for the other key numbers.
    p->SetWEPKeyIndexSelect(1);
    p->SetWepKey(0, QStringLiteral("k2"));
    // The path does not get an element of its own. It is written as the Meta_KeyFile_Path
    // attribute beside the private password, whose own value stays empty here.
    p->SetCertificateKeyFilePath(QStringLiteral("/keys/client.pem"));
    // The release date is repeated on WLANSettings and on each of the four settings groups below
    // WLAN. Most choices are written twice, as a text with a number at its end and as a MetaData
    // number, for example RFType-2 with MetaData_RFTypeIndex="2". Element, item and value names
    // are compared letter for letter as spelled here, so a changed spelling in the writer fails
    // this test.
    EXPECT_EQ(Save(*p), QByteArray(R"(<DeviceConfiguration>
    <Slot_0>
        <NetworkSetting>
            <LANSetting IpAddress="192.168.125.1" IPConfiguration="0" Netmask="255.255.255.0" Gateway="192.168.125.254" DNS_0="192.168.125.253" DNS_1=""/>
            <General EnableWebAccess="1" EnableServerSocketIdleTimeout="1" ValueServerSocketIdleTimeout="60" PrivateIpFirstSlotSlaveModule="192.168.127.1" EnableHTTPS="0" EnCGISvr="0" EnRestAPI="0" EnATSearch="1" EnPlexaro="1" EnP2P="0"/>
            <WLANSettings WifiReleaseDate="20260101000000">
                <OperationMode>
                    <enable Section="" Item="" Value="ENABLE"/>
                </OperationMode>
                <WLAN>
                    <Advanced_Wireless_Settings WifiReleaseDate="20260101000000">
                        <Transmission_Rate>
                            <A Section="wlanDevWIFI0" Item="txRateA" Value="AdvTransmissionRateA-0" MetaData_TransmissionRateA="0"/>
                            <B Section="wlanDevWIFI0" Item="txRateB" Value="AdvTransmissionRateB-0" MetaData_TransmissionRateB="0"/>
                            <G Section="wlanDevWIFI0" Item="txRateG" Value="AdvTransmissionRateG-0" MetaData_TransmissionRateG="0"/>
                            <BG Section="wlanDevWIFI0" Item="txRateBG" Value="AdvTransmissionRateBG-0" MetaData_TransmissionRateBG="0"/>
                        </Transmission_Rate>
                        <Transmission_Power Section="wlanDevWIFI0" Item="txPowerdBm" Value="AdvTransmissionPower-7" MetaData_txPowerdBm="7"/>
                        <Fragmentation_Threshold Section="wlanDevWIFI0" Item="fragThresh" Value="2346"/>
                        <RTS_Threshold Section="wlanDevWIFI0" Item="rtsThreshold" Value="2346"/>
                        <WMM Section="wlanDevWIFI0" Item="wmm" Value="AdvWMM-0" MetaData_wmm="0"/>
                        <Turbo_Roaming>
                            <Enable Section="turboRoaming" Item="enable" Value="DISABLE"/>
                            <Scan_Channels>
                                <A_0 Section="turboRoaming" Item="channel_a_0" Value="AdvTurboRoamingScanChannelsA-1" MetaData_channel_a_0="1"/>
                                <A_1 Section="turboRoaming" Item="channel_a_1" Value="AdvTurboRoamingScanChannelsA-1" MetaData_channel_a_1="0"/>
                                <A_2 Section="turboRoaming" Item="channel_a_2" Value="AdvTurboRoamingScanChannelsA-1" MetaData_channel_a_2="0"/>
                                <B_0 Section="turboRoaming" Item="channel_b_0" Value="AdvTurboRoamingScanChannelsB_G_BG-6" MetaData_channel_b_0="6"/>
                                <B_1 Section="turboRoaming" Item="channel_b_1" Value="AdvTurboRoamingScanChannelsB_G_BG-6" MetaData_channel_b_1="0"/>
                                <B_2 Section="turboRoaming" Item="channel_b_2" Value="AdvTurboRoamingScanChannelsB_G_BG-6" MetaData_channel_b_2="0"/>
                                <G_0 Section="turboRoaming" Item="channel_g_0" Value="AdvTurboRoamingScanChannelsB_G_BG-6" MetaData_channel_g_0="6"/>
                                <G_1 Section="turboRoaming" Item="channel_g_1" Value="AdvTurboRoamingScanChannelsB_G_BG-6" MetaData_channel_g_1="0"/>
                                <G_2 Section="turboRoaming" Item="channel_g_2" Value="AdvTurboRoamingScanChannelsB_G_BG-6" MetaData_channel_g_2="0"/>
                                <BG_0 Section="turboRoaming" Item="channel_bg_0" Value="AdvTurboRoamingScanChannelsB_G_BG-6" MetaData_channel_bg_0="6"/>
                                <BG_1 Section="turboRoaming" Item="channel_bg_1" Value="AdvTurboRoamingScanChannelsB_G_BG-6" MetaData_channel_bg_1="0"/>
                                <BG_2 Section="turboRoaming" Item="channel_bg_2" Value="AdvTurboRoamingScanChannelsB_G_BG-6" MetaData_channel_bg_2="0"/>
                            </Scan_Channels>
                            <AP_Alive_Check Section="turboRoaming" Item="apAliveCheck" Value="AdvTurboRoamingAPAliveCheck-1" MetaData_apAliveCheck="1"/>
                            <AP_Candidate_Threshold>
                                <RF_2G Section="turboRoaming" Item="roamingAlive2G" Value="-68"/>
                                <RF_5G Section="turboRoaming" Item="roamingAlive5G" Value="-68"/>
                            </AP_Candidate_Threshold>
                            <Roaming_Threshold>
                                <RF_2G Section="turboRoaming" Item="roamingThreshold2G" Value="-61"/>
                                <RF_5G Section="turboRoaming" Item="roamingThreshold5G" Value="-66"/>
                            </Roaming_Threshold>
                            <Roaming_Difference>
                                <RF_2G Section="turboRoaming" Item="roamingDifference2G" Value="-68"/>
                                <RF_5G Section="turboRoaming" Item="roamingDifference5G" Value="-68"/>
                            </Roaming_Difference>
                            <TR_Type Section="turboRoaming" Item="selectTRtype" Value="50ms"/>
                        </Turbo_Roaming>
                    </Advanced_Wireless_Settings>
                    <WLAN_Security_Settings WifiReleaseDate="20260101000000">
                        <Security_Mode MetaData_Index="0" Section="wlanVap1" Item="authType" Value="SecurityMode-0"/>
                        <WEP>
                            <Authentication_Type MetaData_Index="0" Section="wlanVap1" Item="wepAuth" Value="WEPAuthenticationType-0"/>
                            <Key_Type MetaData_Index="0" Section="wlanVap1" Item="wepType" Value="WEPKeyType-0"/>
                            <Key_Length MetaData_Index="0" Section="wlanVap1" Item="wepLen" Value="WEPKeyLength-0"/>
                            <Key_Index MetaData_Index="1" Section="wlanVap1" Item="wepKeyIndex" Value="2"/>
                            <WEP_Key_2 Section="wlanVap1" Item="wepKey2" Value="k2"/>
                        </WEP>
                        <WPA_WPA2>
                            <WPA_TYPE MetaData_Index="0" Section="wlanVap1" Item="wpaType" Value="WPAType-0"/>
                            <Encryption_Method MetaData_Index="0" Section="wlanVap1" Item="wpaEncrypt" Value="WPAEncryptionMethod-0"/>
                            <EAPOL_Version MetaData_Index="0" Section="wlanVap1" Item="eapolVersion" Value="WPAEAPOLVrsion-0"/>
                            <Passphrase Section="wlanVap1" Item="psk" Value=""/>
                            <EAP_Protocol MetaData_Index="0" Section="wlanVap1" Item="eapProto" Value="WPAEAPProtocol-0"/>
                            <Inner_PEAP_Protocol MetaData_Index="0" Section="wlanVap1" Item="peapInner" Value="WPAPEAPInnerAuthentication-0"/>
                            <Inner_TTLS_Protocol MetaData_Index="0" Section="wlanVap1" Item="ttlsInner" Value="WPATTLSInnerAuthentication-0"/>
                            <Anonymous_Name Section="wlanVap1" Item="eapAnonymous" Value=""/>
                            <User_Name Section="wlanVap1" Item="eapUser" Value=""/>
                            <Password Section="wlanVap1" Item="eapPass" Value=""/>
                        </WPA_WPA2>
                    </WLAN_Security_Settings>
                    <Basic_Wireless_Settings WifiReleaseDate="20260101000000">
                        <RF_type Section="wlanDevWIFI0" Item="rfType" Value="RFType-2" MetaData_RFTypeIndex="2"/>
                        <Channel_Width Section="wlanDevWIFI0" Item="channelWidth" Value="ChannelWidth-0" MetaData_ChannelWidthIndex="0"/>
                        <SSID Section="wlanVap1" Item="ssid" Value="plant-7"/>
                    </Basic_Wireless_Settings>
                    <WLAN_Certificate_Settings WifiReleaseDate="20260101000000">
                        <Pirvate_Password Section="certWlan" Item="privatePass" Value="" Meta_KeyFile_Path="/keys/client.pem"/>
                    </WLAN_Certificate_Settings>
                </WLAN>
            </WLANSettings>
        </NetworkSetting>
    </Slot_0>
</DeviceConfiguration>
)"));
}

// ---- What each class reads --------------------------------------------------------------------

const QByteArray kForeignBlocks =
    R"(<LANSetting IpAddress="10.7.7.7"/><CellularSetting CellularWakeOnCall="1"><GatewaySetting GatewayPort="777"/></CellularSetting>)"
    R"(<WLANSettings><WLAN><Basic_Wireless_Settings><SSID Value="read"/></Basic_Wireless_Settings></WLAN></WLANSettings>)";

// One row per model class. The two flags choose between the value carried by kForeignBlocks and
// the default that must survive when the class ignores the block; the LAN block needs no flag
// because all three classes read it.
struct ReadCase {
    const char* name;
    const char* model;
    bool readsCellular;
    bool readsWifi;
};

class ClassReadTest : public NetworkXmlTest, public ::testing::WithParamInterface<ReadCase> {};

// Each class gets the same input with LAN, cellular and Wi-Fi blocks together. An ignored block
// must neither fail the load nor leak a value: wake on call stays 0, the gateway port stays 9401
// and the SSID stays empty.
TEST_P(ClassReadTest, EachClassReadsItsOwnBlocks)
{
    auto p = Make(QString::fromLatin1(GetParam().model));
    Load(*p, InSlot(kForeignBlocks));
    EXPECT_EQ(p->GetIpAddress(), QStringLiteral("10.7.7.7"));
    EXPECT_EQ(p->GetWakeOnCall(), GetParam().readsCellular ? 1 : 0);
    EXPECT_EQ(p->GetGatewayPort(), GetParam().readsCellular ? 777 : 9401);
    EXPECT_EQ(p->GetSSID(), GetParam().readsWifi ? QStringLiteral("read") : QString());
}

// The last argument turns the row's name into the test name suffix, such as Wired. GoogleTest
// requires these suffixes to be unique within the suite and made of letters, digits and
// underscores, so a new row needs a name that fits.
INSTANTIATE_TEST_SUITE_P(Cases, ClassReadTest,
                         ::testing::Values(ReadCase{"Wired", "W", false, false}, ReadCase{"Cellular", "C", true, false},
                                           // A Wi-Fi unit also takes a cellular block a file carries.
                                           ReadCase{"Wifi", "F", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Goes through the levels at which input can be missing: the slot, the network element, a known
// attribute and finally the whole element pointer. In none of these cases may the reader reset a
// field to a default or an empty text.
TEST_F(NetworkXmlTest, MissingElementsLeaveEverything)
{
    auto p = Make(QStringLiteral("C"));
    // The state is taken as saved bytes before the first load, so a single comparison at the end
    // covers every written cellular and LAN field after all four loads.
    const QByteArray before = Save(*p);
    Load(*p, "<DeviceConfiguration><Slot_1><NetworkSetting><LANSetting IpAddress=\"1.1.1.1\"/></NetworkSetting></Slot_1>"
             "</DeviceConfiguration>");
    Load(*p, "<DeviceConfiguration><Slot_0/></DeviceConfiguration>");
    Load(*p, InSlot("<LANSetting Other=\"1\"/>"));
    p->LoadXML(nullptr);
    EXPECT_EQ(Save(*p), before);
}

// The expected value has to be 0 or 1, because the test also derives its starting value from it.
struct FlagCase {
    const char* name;
    const char* value;
    int expected;
};

class LanFlagTest : public NetworkXmlTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(LanFlagTest, AFlagIsSetWhenItsNumberIsAboveZero)
{
    auto p = Make(QStringLiteral("W"));
    // Starts from the opposite of the expected result. With "0" the flag is first 1 and must fall
    // to 0, with "2" it is first 0 and must rise to 1, so a reader that skipped the attribute
    // would fail in every row.
    p->SetEnableHTTPS(1 - GetParam().expected);
    Load(*p, InSlot(QByteArray("<General EnableHTTPS=\"") + GetParam().value + "\"/>"));
    EXPECT_EQ(p->GetEnableHTTPS(), GetParam().expected);
}

// The text is turned into a number first and then compared with zero. "yes" has no leading digits
// and counts as 0, "7x" counts as 7 and sets the flag, and -3 clears it. This differs from a test
// for non-zero, which would set the flag for -3.
INSTANTIATE_TEST_SUITE_P(Cases, LanFlagTest,
                         ::testing::Values(FlagCase{"Two", "2", 1}, FlagCase{"One", "1", 1}, FlagCase{"Zero", "0", 0},
                                           FlagCase{"Negative", "-3", 0}, FlagCase{"NotANumber", "yes", 0},
                                           FlagCase{"LeadingDigits", "7x", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The value keeps its low 16 bits and is not limited to a valid choice: -1 becomes 65535, and
// 65539 becomes 65539 - 65536 = 3.
TEST_F(NetworkXmlTest, TheConfigurationIndexIsReadAsAnUnsignedWord)
{
    auto p = Make(QStringLiteral("W"));
    Load(*p, InSlot(R"(<LANSetting IPConfiguration="-1"/>)"));
    EXPECT_EQ(p->GetIPConfiguration(), 65535);
    Load(*p, InSlot(R"(<LANSetting IPConfiguration="65539"/>)"));
    EXPECT_EQ(p->GetIPConfiguration(), 3);
}

// The flag goes one way: a file can set it, but saving drops it, so it does not survive a save
// followed by a load into a new object. That is also why the round trip tests cannot cover it.
TEST_F(NetworkXmlTest, RemoteActionIsReadButNotWritten)
{
    auto p = Make(QStringLiteral("W"));
    Load(*p, InSlot(R"(<General EnRemoteAction="1"/>)"));
    EXPECT_EQ(p->GetEnRemoteAction(), 1);
    EXPECT_FALSE(Save(*p).contains("EnRemoteAction"));
}

// ---- Cellular reading rules -------------------------------------------------------------------

TEST_F(NetworkXmlTest, CallerIdsFollowTheCountReadBeforeThem)
{
    auto p = Make(QStringLiteral("C")); // the model sizes the list at 2
    // Attributes are taken in document order against the count in force at that moment. CallerID1
    // arrives while the count is still the model's 2 and is stored, then the count drops to 1, and
    // CallerID0 still fits below it.
    Load(*p, InSlot(R"(<CellularSetting CallerID1="early" MaxCallerIDCount="1" CallerID0="b"/>)"));
    // Lowering the count to 1 leaves the storage at two entries, so the list size and
    // GetMaxCallerIDCount can differ. Code that walks the list must not take its size for the
    // number of entries in use.
    std::vector<QString*> callers = p->GetCallerIdList();
    ASSERT_EQ(callers.size(), 2u);
    EXPECT_EQ(*callers[0], QStringLiteral("b"));
    EXPECT_EQ(*callers[1], QStringLiteral("early")); // below the model's 2 when it came
    // Now the count comes first, so index 1 is no longer below it and "late" is dropped. The
    // earlier text stays in the unused entry instead of being cleared.
    Load(*p, InSlot(R"(<CellularSetting MaxCallerIDCount="1" CallerID1="late"/>)"));
    EXPECT_EQ(*p->GetCallerIdList()[1], QStringLiteral("early"));
    EXPECT_EQ(p->GetMaxCallerIDCount(), 1);
}

// The sizes from the model are an upper limit for the counts in a file: 50 callers and 40
// forwarding entries both come back as 2. Without that limit, a later loop over the count would
// run past the end of the lists.
TEST_F(NetworkXmlTest, AFileNeverGrowsTheListsTheModelSized)
{
    auto p = Make(QStringLiteral("C"));
    Load(*p, InSlot(R"(<CellularSetting MaxCallerIDCount="50" CallerID9="x"><PortForwardingSetting )"
                    R"(PortForwardingSupportQuantity="40" PortForwardingEnable1="1" PortForwardingEnable30="1"/></CellularSetting>)"));
    EXPECT_EQ(p->GetMaxCallerIDCount(), 2);
    EXPECT_EQ(p->GetCallerIdList().size(), 2u);
    EXPECT_EQ(p->GetMaxPortForwardingQuantity(), 2);
    // Entry 1 lies within the limited quantity and is read as usual, while the attributes for
    // caller 9 and forwarding entry 30 are ignored without stopping the load.
    EXPECT_EQ(p->GetPortForwardingEntry(1)->enable, 1);
    EXPECT_EQ(p->GetPortForwardingEntry(2), nullptr);
    const QByteArray saved = Save(*p);
    EXPECT_TRUE(saved.contains(R"(MaxCallerIDCount="2" CallerID0="" CallerID1="" )"));
    // Saving has to follow the limited quantity as well, so no attribute for an entry numbered 2
    // may appear.
    EXPECT_FALSE(saved.contains("PortForwardingEnable2"));
    // A negative count uses no entry at all.
    Load(*p, InSlot(R"(<CellularSetting><PortForwardingSetting PortForwardingSupportQuantity="-1"/></CellularSetting>)"));
    // -1 is raised to 0. Access goes by the quantity in use and not by the storage, so even entry
    // 0 is now reported as null, and callers have to check the pointer before using it.
    EXPECT_EQ(p->GetMaxPortForwardingQuantity(), 0);
    EXPECT_EQ(p->GetPortForwardingEntry(0), nullptr);
}

// Before the quantity attribute is met, numbered forwarding attributes are dropped. This is
// stricter than for caller IDs, where the model's own count already lets early entries in. The
// overall PortForwardingEnable has no number and is read wherever it stands.
TEST_F(NetworkXmlTest, PortForwardingEntriesComeAfterTheQuantity)
{
    auto p = Make(QStringLiteral("C"));
    Load(*p, InSlot(R"(<CellularSetting><PortForwardingSetting PortForwardingEnable0="1" PortForwardingEnable="1" )"
                    R"(PortForwardingSupportQuantity="2" PortForwardingProtocol0="0" PortForwardingPublicPort0="70000" )"
                    R"(PortForwardingInternalPort0="-1" PortForwardingInternalIP0="192.168.100.100.100" )"
                    R"(PortForwardingPublicPort01="9" PortForwardingInternalIP1="10.0.0.2"/></CellularSetting>)"));
    EXPECT_EQ(p->GetPortForwardingEnable(), 1);
    const PortForwardingEntry* e = p->GetPortForwardingEntry(0);
    // Stops the test here if the entry is absent, since the lines below read through the pointer.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->enable, 0); // it came before the quantity
    EXPECT_EQ(e->protocol, 0);
    EXPECT_EQ(e->publicPort, 4464); // 70000 keeps its low 16 bits
    // The same 16-bit reduction turns -1 into 65535. Ports are neither refused nor limited to a
    // range.
    EXPECT_EQ(e->internalPort, 65535);
    // Of the five-part text only the first 15 characters remain, which is the length of the
    // longest dotted IPv4 address.
    EXPECT_EQ(e->InternalIpText(), QStringLiteral("192.168.100.100"));
    // "01" is not a number the writer forms: entry 1 keeps its port.
    EXPECT_EQ(p->GetPortForwardingEntry(1)->publicPort, 2);
    EXPECT_EQ(p->GetPortForwardingEntry(1)->InternalIpText(), QStringLiteral("10.0.0.2"));
}

TEST_F(NetworkXmlTest, VpnFlagsAndTheServerTextThatIsNotRead)
{
    auto p = Make(QStringLiteral("C"));
    Load(*p, InSlot(R"(<CellularSetting><VPNSetting VPNISAKMPNATStatus="5" VPNEnable="0" VPNISAKMPP1SALifeTime="3600" )"
                    R"(VPNESPOutgoingEncKey="0123456789abcdef"/><DDNSSetting DDNSServerAddress="evil.test" )"
                    R"(DDNSServerAddressConfig="0"/></CellularSetting>)"));
    // A 5 in the file is stored as 1, so the getter already returns the reduced flag and not the
    // number from the text.
    EXPECT_EQ(p->GetVPNISAKMPNATStatus(), 1);
    EXPECT_EQ(p->GetEnableVPN(), 0);
    EXPECT_EQ(p->GetISAKMP_P1SALifetime(), 3600);
    EXPECT_EQ(p->GetVPNESPOutgoingEncKey(), QStringLiteral("0123456789abcdef"));
    // The server text in the file is ignored and only its index counts. Index 0 selects dyn.test
    // from the model's list, so a file cannot bring in a server the model does not offer.
    EXPECT_TRUE(Save(*p).contains(R"(DDNSServerAddress="dyn.test")"));
}

// ---- Save then load keeps every field ---------------------------------------------------------

// Gives every stored field a value of its own, so a field the reader drops shows up in the second
// save.
void Scramble(CDeviceNetworkSettingProperty& p)
{
    // One counter feeds the texts and the numbers, so no two generated values are the same and a
    // reader that mixes up two fields is noticed as well. Starting at 3 keeps clear of the small
    // defaults 0, 1 and 2. The sequence begins with ip-3, then 4 for the configuration index, then
    // mask-5.
    int n = 3;
    // Captures the counter by reference, so calls to text and the plain n++ arguments advance the
    // same number. A copy would repeat values.
    auto text = [&n](const char* what) { return QStringLiteral("%1-%2").arg(QLatin1String(what)).arg(n++); };
    p.SetIpAddress(text("ip"));
    p.SetIPConfiguration(n++);
    p.SetNetmask(text("mask"));
    p.SetGateway(text("gw"));
    p.SetDNS_0(text("dns"));
    p.SetDNS_1(text("dns"));
    p.SetPrivateIpFirstSlotSlaveModule(QStringLiteral("192.168.3.4"));
    p.SetValueServerSocketIdleTimeout(text("idle"));
    // Flags have two states and cannot get a value of their own. They are set to the opposite of
    // the default instead: web access and the idle timeout go from 1 to 0, HTTPS from 0 to 1. A
    // new flag has to follow this, or losing it would go unnoticed.
    p.SetEnableServerSocketIdleTimeout(0);
    p.SetEnableWebAccess(0);
    p.SetEnableHTTPS(1);
    p.SetEnCGISvr(1);
    p.SetEnRestAPI(1);
    p.SetEnATSearch(0);
    p.SetEnPlexaro(0);
    p.SetEnP2P(1);

    p.SetCellularAsPrimary(0);
    p.SetCellularAlwaysOn(0);
    p.SetByTapflow(0);
    p.SetWakeOnCall(1);
    // Takes its limit from the object, since the number of callers depends on the model. With the
    // cellular model it uses the numbers 10 and 11.
    for (int k = 0; k < static_cast<int>(p.GetCallerIdList().size()); ++k)
        p.SetCallerId(k, text("caller"));
    p.SetDestURL(text("url"));
    p.SetContinuousCheckCount(n++);
    p.SetRetryInterval(n++);
    p.SetPriUserName(text("u"));
    p.SetPriPassword(text("p"));
    p.SetPriSimPin(text("pin"));
    p.SetPriAPN(text("apn"));
    p.SetPriDialATCmd(text("at"));
    p.SetSecUserName(text("u"));
    p.SetSecPassword(text("p"));
    p.SetSecSimPin(text("pin"));
    p.SetSecAPN(text("apn"));
    p.SetSecDialATCmd(text("at"));
    p.SetPriBandConfig(n++);
    p.SetPriPPPAuthConfig(n++);
    p.SetSecBandConfig(n++);
    p.SetSecPPPAuthConfig(n++);
    p.SetResetModeConfig(n++);
    p.SetAutoRetryConfig(n++);
    p.SetReconnectionGSMTimeout(n++);
    p.SetReconnectionGPRSRetry(n++);
    p.SetReconnectionByPing(0);
    p.SetReconnectionDestIP(text("dest"));
    p.SetReconnectionRetryMode(0);
    p.SetReconnectionRetryInterval(n++);
    p.SetReconnectionSimRedundantCheck(0);
    p.SetReconnectionSystemReconnect(0);
    p.SetReconnectionSystemReconnectHour(n++);
    // A fixed 1 instead of the counter, because the index must point into the model's list of two
    // for a server text to be written. It also differs from the default 0.
    p.SetDDNSServerAddressConfig(1);
    p.SetEnableDDNS(1);
    p.SetDDNSHostName(text("host"));
    p.SetDDNSUserName(text("user"));
    p.SetDDNSPassword(text("pass"));
    p.SetVPNTunnelModeConfig(n++);
    p.SetEnableVPN(1);
    p.SetVPNRemoteEndpointIP(text("ep"));
    p.SetVPNRemoteSubnetIP(text("rs"));
    p.SetVPNRemoteSubnetNetmask(text("rm"));
    p.SetVPNLocalSubnetIP(text("ls"));
    p.SetVPNLocalSubnetNetmask(text("lm"));
    p.SetVPNESPIncomingEncModeConfig(n++);
    p.SetVPNESPIncomingAuthModeConfig(n++);
    p.SetVPNESPOutgoingEncModeConfig(n++);
    p.SetVPNESPOutgoingAuthModeConfig(n++);
    p.SetVPNESPIncomingSPI(text("spi"));
    p.SetVPNESPIncomingEncKey(text("key"));
    p.SetVPNESPIncomingAuthKey(text("key"));
    p.SetVPNESPOutgoingSPI(text("spi"));
    p.SetVPNESPOutgoingEncKey(text("key"));
    p.SetVPNESPOutgoingAuthKey(text("key"));
    p.SetVPNISAKMPIdentityOptionConfig(n++);
    p.SetVPNISAKMPP1OperationModeConfig(n++);
    p.SetVPNISAKMPP1EncModeConfig(n++);
    p.SetVPNISAKMPP1AuthModeConfig(n++);
    p.SetVPNISAKMPP1DHGroupModeConfig(n++);
    p.SetVPNISAKMPP2EncModeConfig(n++);
    p.SetVPNISAKMPP2AuthModeConfig(n++);
    p.SetVPNISAKMPP2DHGroupModeConfig(n++);
    p.SetVPNISAKMPPSK(text("psk"));
    p.SetVPNISAKMPIdentityInput(text("id"));
    p.SetISAKMP_P1SALifetime(n++);
    p.SetISAKMP_P2SALifetime(n++);
    p.SetVPNISAKMPPFSStatus(1);
    p.SetVPNISAKMPNATStatus(1);
    p.SetVPNISAKMPAntiReplayStatus(1);
    p.SetVPNISAKMPDPDStatus(1);
    p.SetPortForwardingEnable(1);
    for (unsigned j = 0; j < static_cast<unsigned>(p.GetMaxPortForwardingQuantity()); ++j) {
        // The public port is the one port not assigned below, so it comes from the number given
        // here. Every entry takes three numbers; with the cellular model, entry 0 is built from
        // 67, gets internal port 68 and the address text 10.0.0.-69.
        PortForwardingEntry e = PortForwardingEntry::Numbered(n++);
        e.enable = 1;
        e.protocol = 0;
        e.internalPort = static_cast<uint16_t>(n++);
        // The text is no valid address but stays under 15 characters, so it comes back whole and
        // the comparison is not disturbed by shortening.
        e.SetInternalIpText(text("10.0.0."));
        // The entry is filled as a local value and then handed over under its index, which must
        // stay below the quantity in use.
        p.SetPortForwardingEntry(j, e);
    }
    p.SetEnableGateway(1);
    p.SetGatewayIPAddress(text("gwip"));
    p.SetGatewayPort(n++);
    p.SetGatewayUniqueID(n++);
    p.SetGatewayHeartbeat(n++);
}

TEST_F(NetworkXmlTest, SaveThenLoadKeepsEveryCellularAndLanField)
{
    auto saved = Make(QStringLiteral("C"));
    Scramble(*saved);
    const QByteArray first = Save(*saved);
    // The second object comes fresh from the same model. A field the reader misses therefore keeps
    // its default, which differs from the scrambled value and makes the second save unequal to the
    // first.
    auto loaded = Make(QStringLiteral("C"));
    Load(*loaded, first);
    EXPECT_EQ(Save(*loaded).toStdString(), first.toStdString());
    // Comparing the two saves cannot reveal a value that was already lost or altered when the
    // first one was written. These getters compare the objects directly for one text and one
    // shortened address.
    EXPECT_EQ(loaded->GetPriSimPin(), saved->GetPriSimPin());
    EXPECT_EQ(loaded->GetPortForwardingEntry(1)->InternalIpText(), saved->GetPortForwardingEntry(1)->InternalIpText());
}

TEST_F(NetworkXmlTest, SaveThenLoadKeepsEveryWiredField)
{
    auto saved = Make(QStringLiteral("W"));
    // Scramble sets the cellular fields on the wired object too, but the wired save leaves that
    // block out, so the comparison covers the LAN and General elements.
    Scramble(*saved);
    const QByteArray first = Save(*saved);
    auto loaded = Make(QStringLiteral("W"));
    Load(*loaded, first);
    EXPECT_EQ(Save(*loaded).toStdString(), first.toStdString());
    // The second DNS server is empty in the model, so equal texts here mean that the value came
    // through the file.
    EXPECT_EQ(loaded->GetDNS_1(), saved->GetDNS_1());
}

} // namespace
