// The network property's model defaults, its LAN and cellular settings and their XML form.

#include "NetworkTestSupport.h"

#include "OptionList.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "ProgramSettings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The name becomes the suffix of the generated test name, so it must be unique within the table
// and hold only letters, digits and underscores, as GoogleTest demands.
struct SplitCase {
    const char* name;
    QString text;
    QStringList expected;
};

class SplitCommaListTest : public ::testing::TestWithParam<SplitCase> {};

// A text yields one piece more than it has commas, so ",," gives three empty pieces and an empty
// text gives a list of one empty piece, not an empty list. Blanks are part of a piece: " a,, b "
// keeps them on both sides. QString compares a null text equal to an empty one, so these cases do
// not tell the two apart.
TEST_P(SplitCommaListTest, KeepsEveryPieceAsItStands)
{
    EXPECT_EQ(SplitCommaList(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommaListTest,
    ::testing::Values(SplitCase{"Empty", QString(), {QString()}}, SplitCase{"One", QStringLiteral("Static"), {"Static"}},
                      SplitCase{"TrailingComma", QStringLiteral("a,"), {"a", ""}},
                      SplitCase{"InnerEmptyAndBlanks", QStringLiteral(" a,, b "), {" a", "", " b "}},
                      SplitCase{"OnlyCommas", QStringLiteral(",,"), {"", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OptionListTest, AnIndexOutsideTheTextsSelectsAnEmptyText)
{
    OptionList list{{QStringLiteral("a"), QStringLiteral("b")}, 1};
    EXPECT_EQ(list.SelectedText(), QStringLiteral("b"));
    // With two texts the valid indexes are 0 and 1. The loop takes the first index past the end, a
    // negative one and a very large one, written straight into the public field so that the check
    // has to happen when the text is read.
    for (int index : {2, -1, 1 << 30}) {
        list.index = index;
        EXPECT_EQ(list.SelectedText(), QString()) << index;
    }
}

// ---- Model file -------------------------------------------------------------------------------

TEST_F(NetworkTest, EveryModelReadsItsLanSection)
{
    // The comma list in IpConfig supplies the option texts, and the selection starts at index 0.
    // The last octet 254 of the slot address is above the 220 that
    // SetPrivateIpFirstSlotSlaveModule accepts, so the value can only arrive here by a path that
    // skips that check.
    WriteWiredModel(QStringLiteral("W"), QStringLiteral("[LAN]\nIpConfig=Static,DHCP,DHCP/BOOTP,BOOTP\nIpAddress=10.1.2.3\n"
                                                        "Mask=255.255.0.0\nGateway=10.1.0.1\nDns1=10.1.0.2\nDns2=10.1.0.3\n"
                                                        "ExpansionSlotStartIpddress=192.168.127.254\nIdleTimeout=120\n"));
    auto p = Make(QStringLiteral("W"));
    EXPECT_EQ(p->GetModelName(), QStringLiteral("W"));
    EXPECT_EQ(p->GetIPConfigurationOptions(), (QStringList{"Static", "DHCP", "DHCP/BOOTP", "BOOTP"}));
    EXPECT_EQ(p->GetIPConfiguration(), 0);
    EXPECT_EQ(p->GetIpAddress(), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(p->GetNetmask(), QStringLiteral("255.255.0.0"));
    EXPECT_EQ(p->GetGateway(), QStringLiteral("10.1.0.1"));
    EXPECT_EQ(p->GetDNS_0(), QStringLiteral("10.1.0.2"));
    EXPECT_EQ(p->GetDNS_1(), QStringLiteral("10.1.0.3"));
    // The model's own value is taken as it stands; only the page's edits are checked.
    EXPECT_EQ(p->GetPrivateIpFirstSlotSlaveModule(), QStringLiteral("192.168.127.254"));
    EXPECT_EQ(p->GetValueServerSocketIdleTimeout(), QStringLiteral("120"));
    // A wired model has no CellularEnable line, which leaves both the wireless flag and the mode
    // at 0.
    EXPECT_EQ(p->IsWireless(), 0);
    EXPECT_EQ(p->GetCellularMode(), 0);
}

TEST_F(NetworkTest, MissingLanKeysGiveEmptyTextsAndTheSixtySecondTimeout)
{
    // IpConfig and IdleTimeout are present but empty while IpAddress is absent altogether, so both
    // ways of having no value are read. An empty IpConfig still gives one option with an empty
    // text, the same result SplitCommaList gives for an empty text.
    WriteWiredModel(QStringLiteral("W"), QStringLiteral("[LAN]\nIpConfig=\nIdleTimeout=\n"));
    auto p = Make(QStringLiteral("W"));
    EXPECT_EQ(p->GetIPConfigurationOptions(), QStringList{QString()});
    EXPECT_EQ(p->GetIpAddress(), QString());
    EXPECT_EQ(p->GetValueServerSocketIdleTimeout(), QStringLiteral("60"));
    // A model the table does not know gives the same defaults.
    auto unknown = Make(QStringLiteral("NoSuchModel"));
    EXPECT_EQ(unknown->GetIpAddress(), QString());
    EXPECT_EQ(unknown->GetValueServerSocketIdleTimeout(), QStringLiteral("60"));
    EXPECT_EQ(unknown->IsWireless(), 0);
}

// The general lines go into the model's [General] section. The three numbers are expected flags of
// 0 or 1: wireless is compared as a number, the other two are turned into bool first.
struct ClassCase {
    const char* name;
    QString general;
    int wireless;
    int cellular;
    int wifi;
};

// The fixture already brings a testing::Test base through NetworkTest, so the parameter comes from
// WithParamInterface; TestWithParam would add a second testing::Test base.
class ModelClassTest : public NetworkTest, public ::testing::WithParamInterface<ClassCase> {};

// CellularEnable decides first: when it is absent or 0 the mode is not considered and the three
// flags stay 0. When it is 1, modes 0, 3 and 19 are cellular and mode 20 is Wi-Fi, so the boundary
// between the two blocks lies between 19 and 20.
TEST_P(ModelClassTest, CellularEnableAndModeChooseTheBlock)
{
    WriteModel(QStringLiteral("M"), GetParam().general);
    auto p = Make(QStringLiteral("M"));
    EXPECT_EQ(p->IsWireless(), GetParam().wireless);
    EXPECT_EQ(p->IsCellularModel(), GetParam().cellular != 0);
    EXPECT_EQ(p->IsWifiModel(), GetParam().wifi != 0);
    // Only the cellular block makes the caller list; only the Wi-Fi block reads its selections.
    EXPECT_EQ(p->GetCallerIdList().size(), GetParam().cellular ? 5u : 0u);
    // These model files have no Wi-Fi section, so the Wi-Fi block reads its missing selection as
    // 0. A property that skips the block keeps the value 1 it was constructed with, which shows
    // from outside whether the block ran.
    EXPECT_EQ(p->GetWPAEncryptionMethodSelect(), GetParam().wifi ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelClassTest,
    ::testing::Values(ClassCase{"NoCellularEnable", QStringLiteral("CellularMode=21"), 0, 0, 0},
                      ClassCase{"CellularEnableZero", QStringLiteral("CellularEnable=0\nCellularMode=3"), 0, 0, 0},
                      ClassCase{"ModeZero", QStringLiteral("CellularEnable=1"), 1, 1, 0},
                      ClassCase{"Mode19", QStringLiteral("CellularEnable=1\nCellularMode=19"), 1, 1, 0},
                      ClassCase{"Mode20", QStringLiteral("CellularEnable=1\nCellularMode=20"), 1, 0, 1},
                      // Only the low 16 bits count: 65539 is mode 3.
                      ClassCase{"ModeWraps", QStringLiteral("CellularEnable=1\nCellularMode=65539"), 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The model enables the cellular block but leaves out its section, so the values checked here are
// what the property falls back on. A maintainer who changes a default in the property has to
// change it here too.
TEST_F(NetworkTest, CellularDefaultsWhenTheModelGivesNoKeys)
{
    // The model names no ReconnectionDestUrl, so the host set in Profile.ini is the one expected
    // as the reconnection destination further down.
    m_folders.WriteFile(QStringLiteral("data/Orvak/Plexaro/Profile.ini"),
                        "[Cellular]\nReconnectionDestHost=probe.test\n");
    WriteCellularModel(QStringLiteral("C"));
    auto p = Make(QStringLiteral("C"));
    EXPECT_EQ(p->GetCellularAsPrimary(), 1);
    EXPECT_EQ(p->GetCellularAlwaysOn(), 1);
    EXPECT_EQ(p->GetByTapflow(), 1);
    EXPECT_EQ(p->GetWakeOnCall(), 0);
    EXPECT_EQ(p->GetContinuousCheckCount(), 3);
    EXPECT_EQ(p->GetRetryInterval(), 30);
    EXPECT_EQ(p->GetMaxCallerIDCount(), 5);
    EXPECT_EQ(p->GetCallerIdList().size(), 5u);
    EXPECT_EQ(p->GetResetModeConfig(), 1);
    EXPECT_EQ(p->GetAutoRetryConfig(), 2);
    // A missing option list reads as one empty option, not as an empty list, just as it does for
    // the LAN settings.
    EXPECT_EQ(p->GetResetModeConfigOptions(), QStringList{QString()});
    EXPECT_EQ(p->GetReconnectionGSMTimeout(), 60);
    EXPECT_EQ(p->GetReconnectionGPRSRetry(), 30);
    EXPECT_EQ(p->GetReconnectionByPing(), 1);
    EXPECT_EQ(p->GetReconnectionDestIP(), QStringLiteral("probe.test"));
    EXPECT_EQ(p->GetReconnectionRetryMode(), 1);
    EXPECT_EQ(p->GetReconnectionRetryInterval(), 60);
    EXPECT_EQ(p->GetReconnectionSystemReconnectHour(), 1);
    EXPECT_EQ(p->GetVPNRemoteSubnetNetmask(), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(p->GetVPNLocalSubnetNetmask(), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(p->GetISAKMP_P1SALifetime(), 86400);
    EXPECT_EQ(p->GetISAKMP_P2SALifetime(), 28800);
    EXPECT_EQ(p->GetVPNESPIncomingEncKey(), QString());
    EXPECT_EQ(p->GetMaxPortForwardingQuantity(), 10);
    EXPECT_EQ(p->GetGatewayPort(), 9401);
    EXPECT_EQ(p->GetGatewayHeartbeat(), 30);
    // The model's missing gateway address replaces the initial one.
    EXPECT_EQ(p->GetGatewayIPAddress(), QString());
    for (unsigned j = 0; j < 10; ++j) {
        const PortForwardingEntry* e = p->GetPortForwardingEntry(j);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->enable, 0);
        EXPECT_EQ(e->protocol, 1);
        EXPECT_EQ(e->publicPort, j + 1);
        EXPECT_EQ(e->internalPort, j + 1);
        EXPECT_EQ(e->InternalIpText(), QStringLiteral("0.0.0.%1").arg(j + 1));
    }
}

// One model key serves several settings. APN, AT_Cmd and Band are checked on the primary and the
// secondary side; for the PPP, ESP and ISAKMP lists a single getter is checked.
TEST_F(NetworkTest, CellularKeysFillBothSimCardsAndBothDirections)
{
    WriteCellularModel(QStringLiteral("C"), QStringLiteral("[CELLULAR]\nAPN=internet\nAT_Cmd=ATD*99#\nBand=Auto,GSM\n"
                                                           "PPP_Auth=Auto,PAP,CHAP\nESP_EncMode=DES,3DES\nESP_AuthMode=MD5,SHA1\n"
                                                           "ISAKMP_EncMode=E1,E2\nISAKMP_AuthMode=A1\nISAKMP_DHGroup=G1,G2\n"
                                                           "ReconnectionDestUrl=ping.test\nGatewayIP=10.9.9.9\n"
                                                           "MaxCallerIDCount=2\nMaxPortForwardingQuantity=3\n"));
    auto p = Make(QStringLiteral("C"));
    EXPECT_EQ(p->GetPriAPN(), QStringLiteral("internet"));
    EXPECT_EQ(p->GetSecAPN(), QStringLiteral("internet"));
    EXPECT_EQ(p->GetPriDialATCmd(), QStringLiteral("ATD*99#"));
    EXPECT_EQ(p->GetSecDialATCmd(), QStringLiteral("ATD*99#"));
    EXPECT_EQ(p->GetPriBandConfigOptions(), (QStringList{"Auto", "GSM"}));
    EXPECT_EQ(p->GetSecBandConfigOptions(), (QStringList{"Auto", "GSM"}));
    EXPECT_EQ(p->GetSecPPPAuthConfigOptions(), (QStringList{"Auto", "PAP", "CHAP"}));
    EXPECT_EQ(p->GetVPNESPOutgoingEncModeConfigOptions(), (QStringList{"DES", "3DES"}));
    EXPECT_EQ(p->GetVPNESPIncomingAuthModeConfigOptions(), (QStringList{"MD5", "SHA1"}));
    EXPECT_EQ(p->GetVPNISAKMPP2EncModeConfigOptions(), (QStringList{"E1", "E2"}));
    EXPECT_EQ(p->GetVPNISAKMPP2DHGroupModeConfigOptions(), (QStringList{"G1", "G2"}));
    EXPECT_EQ(p->GetReconnectionDestIP(), QStringLiteral("ping.test"));
    EXPECT_EQ(p->GetGatewayIPAddress(), QStringLiteral("10.9.9.9"));
    EXPECT_EQ(p->GetCallerIdList().size(), 2u);
    EXPECT_EQ(p->GetMaxPortForwardingQuantity(), 3);
    // A quantity of 3 gives the indexes 0 to 2, so index 3 is the first one without an entry.
    EXPECT_EQ(p->GetPortForwardingEntry(3), nullptr);
}

// ReconnectionDestUrl is treated differently from the gateway address: a missing GatewayIP blanks
// its field, but an empty destination leaves the host taken from the program's settings in place.
TEST_F(NetworkTest, AnEmptyDestinationKeepsTheProgramDefault)
{
    // No Profile.ini setting: the host shipped beside the program.
    m_folders.WriteFile(QStringLiteral("program/Defaults.ini"), "[Cellular]\nReconnectionDestHost=shipped.test\n");
    WriteCellularModel(QStringLiteral("C"), QStringLiteral("[CELLULAR]\nReconnectionDestUrl=\n"));
    EXPECT_EQ(Make(QStringLiteral("C"))->GetReconnectionDestIP(), QStringLiteral("shipped.test"));
}

// The counts in a model file decide how many entries get created, so they are brought into range
// first. 100000000 callers are cut to kMaxCallerIds, and the list really has that size; -4
// forwarding entries become 0.
TEST_F(NetworkTest, ModelSizesAreBounded)
{
    WriteCellularModel(QStringLiteral("C"),
                       QStringLiteral("[CELLULAR]\nMaxCallerIDCount=100000000\nMaxPortForwardingQuantity=-4\n"));
    auto p = Make(QStringLiteral("C"));
    EXPECT_EQ(p->GetMaxCallerIDCount(), CDeviceNetworkSettingProperty::kMaxCallerIds);
    EXPECT_EQ(p->GetCallerIdList().size(), static_cast<size_t>(CDeviceNetworkSettingProperty::kMaxCallerIds));
    EXPECT_EQ(p->GetMaxPortForwardingQuantity(), 0);
    EXPECT_EQ(p->GetPortForwardingEntry(0), nullptr);
    // With a quantity of 0 even index 0 is outside, and the setter reports that by returning 1.
    EXPECT_EQ(p->SetPortForwardingEntry(0, PortForwardingEntry{}), 1);
}

// ---- Accessors --------------------------------------------------------------------------------

struct SlotAddressCase {
    const char* name;
    QString text;
    // The setter's return value: 0 when the address is stored, 1 when it is refused.
    int result;
};

class SlotAddressTest : public NetworkTest, public ::testing::WithParamInterface<SlotAddressCase> {};

// An address is accepted when it starts with 192.168 and its last octet is 1 to 220 without a
// leading zero. A refused text must leave the earlier value untouched, so the test checks the
// stored address as well as the return value.
TEST_P(SlotAddressTest, AcceptsOnlyExpansionStartAddresses)
{
    // The accessors need neither a configuration nor a model, so the property is built with null
    // pointers and InitFromModelIni is not called.
    CDeviceNetworkSettingProperty p(nullptr, nullptr);
    // This address is valid and appears in none of the cases, so finding it again afterwards
    // proves that a refused text changed nothing. It is an ASSERT because the last check depends
    // on it.
    ASSERT_EQ(p.SetPrivateIpFirstSlotSlaveModule(QStringLiteral("192.168.9.9")), 0);
    EXPECT_EQ(p.SetPrivateIpFirstSlotSlaveModule(GetParam().text), GetParam().result);
    EXPECT_EQ(p.GetPrivateIpFirstSlotSlaveModule(), GetParam().result == 0 ? GetParam().text : QStringLiteral("192.168.9.9"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SlotAddressTest,
                         ::testing::Values(SlotAddressCase{"Lowest", QStringLiteral("192.168.0.1"), 0},
                                           SlotAddressCase{"Highest", QStringLiteral("192.168.255.220"), 0},
                                           SlotAddressCase{"BlanksAround", QStringLiteral(" 192.168.1.5 "), 0},
                                           SlotAddressCase{"Above220", QStringLiteral("192.168.1.221"), 1},
                                           SlotAddressCase{"Zero", QStringLiteral("192.168.1.0"), 1},
                                           SlotAddressCase{"LeadingZero", QStringLiteral("192.168.1.01"), 1},
                                           SlotAddressCase{"OtherNetwork", QStringLiteral("10.0.0.1"), 1},
                                           SlotAddressCase{"Empty", QString(), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both kinds of entry use indexes from 0 to the count less one. Outside that range the setters
// return 1 and GetPortForwardingEntry returns null, so callers must check before they dereference.
TEST_F(NetworkTest, EntryAccessorsCheckTheirIndex)
{
    WriteCellularModel(QStringLiteral("C"), QStringLiteral("[CELLULAR]\nMaxCallerIDCount=2\nMaxPortForwardingQuantity=2\n"));
    auto p = Make(QStringLiteral("C"));
    EXPECT_EQ(p->SetCallerId(1, QStringLiteral("+4912")), 0);
    EXPECT_EQ(p->SetCallerId(2, QStringLiteral("x")), 1);
    EXPECT_EQ(p->SetCallerId(-1, QStringLiteral("x")), 1);
    std::vector<QString*> callers = p->GetCallerIdList();
    ASSERT_EQ(callers.size(), 2u);
    EXPECT_EQ(*callers[1], QStringLiteral("+4912"));
    *callers[0] = QStringLiteral("+1"); // the list hands out the live texts
    EXPECT_EQ(*p->GetCallerIdList()[0], QStringLiteral("+1"));
    // AddCallerIdSlots appends to what is there, 2 + 2 = 4, and is not held to the
    // MaxCallerIDCount of 2 from the model. The list is fetched again after this call because the
    // local vector still has its two old pointers.
    p->AddCallerIdSlots(2);
    EXPECT_EQ(p->GetCallerIdList().size(), 4u);
    p->ClearCallerIds();
    EXPECT_TRUE(p->GetCallerIdList().empty());

    // The number given to Numbered fills the ports and is independent of the place in the table:
    // entry number 7 goes to index 1 here.
    PortForwardingEntry entry = PortForwardingEntry::Numbered(7);
    entry.enable = 1;
    EXPECT_EQ(p->SetPortForwardingEntry(1, entry), 0);
    EXPECT_EQ(p->GetPortForwardingEntry(1)->publicPort, 7);
    EXPECT_EQ(p->GetPortForwardingEntry(1)->enable, 1);
    EXPECT_EQ(p->GetPortForwardingEntry(2), nullptr);
    EXPECT_EQ(p->SetPortForwardingEntry(2, entry), 1);
}

// The lengths are looked up by mode index: five encryption modes and two authentication modes. An
// index outside its table gives 0, and 5 and 2 are the first ones past the two ends.
TEST(NetworkKeyLengthTest, TablesAndOutsideThem)
{
    CDeviceNetworkSettingProperty p(nullptr, nullptr);
    const int enc[] = {8, 24, 16, 24, 32};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.GetVPNEncKeyLength(i), enc[i]) << i;
    EXPECT_EQ(p.GetVPNAuthKeyLength(0), 16);
    EXPECT_EQ(p.GetVPNAuthKeyLength(1), 20);
    for (int i : {-1, 5, 100})
        EXPECT_EQ(p.GetVPNEncKeyLength(i), 0) << i;
    for (int i : {-1, 2})
        EXPECT_EQ(p.GetVPNAuthKeyLength(i), 0) << i;
}

TEST(PortForwardingEntryTest, TheInternalAddressFitsItsField)
{
    PortForwardingEntry e;
    e.SetInternalIpText(QStringLiteral("192.168.100.100-extra"));
    EXPECT_EQ(e.InternalIpText(), QStringLiteral("192.168.100.100"));
    EXPECT_EQ(e.internalIp[15], 0);
    e.SetInternalIpText(QStringLiteral("1.2.3.4"));
    EXPECT_EQ(e.InternalIpText(), QStringLiteral("1.2.3.4"));
    EXPECT_EQ(std::strlen(e.internalIp), 7u);
}

TEST_F(NetworkTest, RefreshIpAddressTakesTheGroupsDefault)
{
    WriteWiredModel(QStringLiteral("W"), QStringLiteral("[LAN]\nIpAddress=10.0.0.5\n"));
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    CDeviceConfig* config = group.AddDeviceConfig(QStringLiteral("W"));
    auto* main = dynamic_cast<CDeviceNetworkSettingProperty*>(config->GetSlot(0)->GetPropertyByType(kPropNetwork));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->RefreshIpAddress(), QStringLiteral("10.0.0.5"));
    // A property of the same configuration that is not the main unit's takes the main unit's.
    CDeviceNetworkSettingProperty other(config, config->GetSlot(0));
    // The address set here differs from the main unit's, so the two checks below show that the
    // refresh replaced it and did not merely return another one.
    other.SetIpAddress(QStringLiteral("1.1.1.1"));
    EXPECT_EQ(other.RefreshIpAddress(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(other.GetIpAddress(), QStringLiteral("10.0.0.5"));
}

// The property is built without a configuration or a slot and gets null pointers in two of the
// calls, so these operations must not depend on them, and none of them may add a message.
TEST_F(NetworkTest, DependencyOperationsReportNothing)
{
    CDeviceNetworkSettingProperty p(nullptr, nullptr);
    QStringList messages;
    p.OnChannelTypeChanged(1, nullptr, 0, 0, 2, messages);
    p.OnSerialTagRemoved(1, 0, 0, messages);
    p.OnSlotRemoved(1, nullptr, 1, messages);
    p.OnScheduleDeleted(1, 3, messages);
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
