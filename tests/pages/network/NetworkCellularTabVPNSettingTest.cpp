// The cellular VPN tab and its two key pages driven through their controls: "Enable VPN" and
// the tunnel mode with the key page it shows, the tunnel addresses and the netmask check, the
// manual keys limited by their modes, and the ISAKMP/PSK settings with their lifetime checks.

#include "NetworkCellularTabVPNSetting.h"
#include "NetworkCellularTabVPNSettingESP.h"
#include "NetworkCellularTabVPNSettingPSK.h"

#include "NetworkPagesTestSupport.h"

#include "AddressFieldText.h"
#include "IPAddressCtrl.h"

#include "DeviceConfig.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using Tab = CNetworkCellularTabVPNSetting;
using ESP = CNetworkCellularTabVPNSettingESP;
using PSK = CNetworkCellularTabVPNSettingPSK;

// Compared with both the box and the log line, so the page has to use exactly this text for the
// two of them.
const QString kNetmaskMessage = QStringLiteral("The Netmask is invalid.");

// The shipped cellular head's VPN options, with a sixth encryption mode beyond the key tables.
const char kVpnCellular[] = "\n[CELLULAR]\nMaxCallerIDCount=5\nTunnelMode=Tunnel,Transport\nEnableVPN=0\n"
                            "ESP_EncMode=DES,3DES,AES-128,AES-192,AES-256,Other\nESP_AuthMode=MD5,SHA1\n"
                            "ISAKMP_IdentityOption=IP Address,FQDN,User FQDN\nISAKMP_OperationMode=Main,Aggressive\n"
                            "ISAKMP_EncMode=DES,3DES,AES-128,AES-192,AES-256\nISAKMP_AuthMode=MD5,SHA1\n"
                            "ISAKMP_DHGroup=Group 1,Group 2,Group 5\nISAKMP_P1SALifetime=86400\n"
                            "ISAKMP_P2SALifetime=28800\nISAKMP_PFS=0\nISAKMP_NST_T=0\nISAKMP_AntiReplay=0\n"
                            "ISAKMP_DPD=0\n";

// Each test gets its own fixture object and with it a freshly added head, so what one test stores
// in the configuration does not reach the next.
class NetworkCellularTabVPNSettingTest : public NetworkPagesTest {
protected:
    // The model is described in full and registered before Add asks for it by name. Its options
    // text sets where the tests begin: the tunnel is off, and mode 0 is "Tunnel" and 1
    // "Transport".
    NetworkCellularTabVPNSettingTest()
    {
        TestModel model = MakeModel(QStringLiteral("NW-VPN"), QStringLiteral("NW-VPN"),
                                    {QStringLiteral("GeneralInfo"), QStringLiteral("NetworkSetting")});
        model.hwid = QStringLiteral("0x7108");
        model.general = QStringLiteral("CellularEnable=1\nCellularMode=3\n");
        model.extra = QString::fromLatin1(kVpnCellular);
        AddModel(model);
        m_config = Add("NW-VPN");
    }

    // Made as the cellular host makes its tabs: the configuration first, then the window.
    Tab* Open()
    {
        // Returns a value, so the check on Create has to be an EXPECT: the ASSERT macros return
        // without a value and compile only in void functions.
        auto* tab = new Tab;
        tab->SetDeviceConfig(m_config);
        tab->SetLogSink(&m_log);
        EXPECT_TRUE(tab->Create(Tab::kTemplateId, m_harness.Window()));
        m_harness.Show(tab);
        return tab;
    }
    CDeviceNetworkSettingProperty* Net() { return Network(m_config); }
    // Picks an entry through the opened popup, as a user would, so the page's own handler does the
    // storing. A failed ASSERT here ends only this helper; the calling test carries on with its
    // next line.
    void Pick(QComboBox* list, int index)
    {
        m_harness.Focus(list);
        list->showPopup();
        m_harness.PickListEntry(list, index);
        ASSERT_TRUE(m_harness.Activate());
    }
    // Typing alone is not enough for edits that store or check their text when the focus goes, so
    // the helper always leaves the edit afterwards. Expectations on the stored value may follow
    // directly.
    void Enter(QLineEdit* edit, const QString& text)
    {
        m_harness.Retype(edit, text);
        m_harness.Leave();
    }
    // Gives the address as the control shows it, which may differ from the stored one. A blank
    // control gives an empty text.
    static QString Shown(CIPAddressCtrl* address)
    {
        QString text;
        GetIPAddressCtrlText(*address, text);
        return text;
    }
    // Every control of the page is enabled as told (and none is disabled when told enabled).
    static bool AllEnabled(QWidget* page, bool enabled)
    {
        // The search goes through nested children too. isEnabledTo leaves the page's own state
        // out, so the result tells whether the controls themselves were switched, not merely the
        // page around them. A page without controls would pass with either value.
        for (QWidget* control : page->findChildren<QWidget*>()) {
            if (control->isEnabledTo(page) != enabled)
                return false;
        }
        return true;
    }

    // Set once in the constructor and used by Open and Net, so a test can prepare stored values
    // through Net before the tab exists.
    CDeviceConfig* m_config = nullptr;
};

TEST_F(NetworkCellularTabVPNSettingTest, EnableVPNEnablesTheTabAndBothKeyPagesAndTheModePicksTheKeyPage)
{
    // Has to come before Open, as the tab takes its first state from the configuration. Mode 1
    // also differs from the first list entry, so a tab that ignored the stored mode would fail.
    Net()->SetVPNTunnelModeConfig(1);
    Tab* tab = Open();
    ASSERT_EQ(tab->TunnelModeList()->count(), 2);
    EXPECT_EQ(tab->TunnelModeList()->currentIndex(), 1);
    EXPECT_FALSE(tab->EnableBox()->isChecked());
    EXPECT_TRUE(tab->EnableBox()->isEnabled());
    EXPECT_FALSE(tab->TunnelModeList()->isEnabled());
    for (int address = 0; address < Tab::kAddressCount; ++address)
        EXPECT_FALSE(tab->AddressControl(address)->isEnabled()) << address;
    // isVisibleTo asks about the page relative to the tab, so the answer depends on the mode
    // switch alone and not on the state of the window.
    EXPECT_TRUE(tab->PreSharedKeyPage()->isVisibleTo(tab)) << "the mode decides while the tunnel is off";
    EXPECT_FALSE(tab->ManualKeyPage()->isVisibleTo(tab));
    // Both pages are checked, the hidden one included: enabling follows "Enable VPN", showing
    // follows the mode, and neither depends on the other.
    EXPECT_TRUE(AllEnabled(tab->PreSharedKeyPage(), false));
    EXPECT_TRUE(AllEnabled(tab->ManualKeyPage(), false));

    m_harness.Click(tab->EnableBox());
    EXPECT_EQ(Net()->GetEnableVPN(), 1);
    EXPECT_TRUE(tab->TunnelModeList()->isEnabled());
    EXPECT_TRUE(tab->AddressControl(Tab::kLocalNetmask)->isEnabled());
    EXPECT_TRUE(AllEnabled(tab->PreSharedKeyPage(), true));
    EXPECT_TRUE(AllEnabled(tab->ManualKeyPage(), true));

    // What is typed on either key page stays through switching the mode back and forth.
    Enter(tab->PreSharedKeyPage()->TextAt(PSK::kIdentity), QStringLiteral("vpn.example.net"));
    // The identity had to be typed before this, while mode 1 still showed its page. Mode 0 brings
    // up the manual page for the SPI.
    Pick(tab->TunnelModeList(), 0);
    EXPECT_EQ(Net()->GetVPNTunnelModeConfig(), 0);
    EXPECT_TRUE(tab->ManualKeyPage()->isVisibleTo(tab));
    EXPECT_FALSE(tab->PreSharedKeyPage()->isVisibleTo(tab));
    Enter(tab->ManualKeyPage()->SpiEdit(ESP::kIncoming), QStringLiteral("4096"));
    // After this round trip each page has been hidden at least once since its text was typed, so
    // the four checks below cover the stored values as well as the edits.
    Pick(tab->TunnelModeList(), 1);
    Pick(tab->TunnelModeList(), 0);
    EXPECT_EQ(Net()->GetVPNISAKMPIdentityInput(), "vpn.example.net");
    EXPECT_EQ(Net()->GetVPNESPIncomingSPI(), "4096");
    EXPECT_EQ(tab->ManualKeyPage()->SpiEdit(ESP::kIncoming)->text(), "4096");
    EXPECT_EQ(tab->PreSharedKeyPage()->TextAt(PSK::kIdentity)->text(), "vpn.example.net");

    m_harness.Click(tab->EnableBox());
    EXPECT_EQ(Net()->GetEnableVPN(), 0);
    EXPECT_TRUE(AllEnabled(tab->ManualKeyPage(), false));
    // Switching the tunnel off disables the controls but leaves mode 0 in force, so the same key
    // page stays in view.
    EXPECT_TRUE(tab->ManualKeyPage()->isVisibleTo(tab));
}

TEST_F(NetworkCellularTabVPNSettingTest, AddressesAreStoredAsTypedAndOnlyNetmasksTheDeviceCanUse)
{
    Net()->SetEnableVPN(1);
    // One mask is stored and the other left empty, because a refused entry ends differently in the
    // two cases: the first has something to return to, the second has not.
    Net()->SetVPNRemoteSubnetNetmask(QStringLiteral("255.255.0.0"));
    Net()->SetVPNLocalSubnetNetmask(QString());
    Tab* tab = Open();
    EXPECT_EQ(Shown(tab->AddressControl(Tab::kRemoteNetmask)), "255.255.0.0");
    EXPECT_EQ(Shown(tab->AddressControl(Tab::kRemoteEndpoint)), "");

    EnterAddress(tab->AddressControl(Tab::kRemoteEndpoint), QStringLiteral("203.0.113.9"));
    EXPECT_EQ(Net()->GetVPNRemoteEndpointIP(), "203.0.113.9");
    EnterAddress(tab->AddressControl(Tab::kRemoteEndpoint), QString());
    EXPECT_EQ(Net()->GetVPNRemoteEndpointIP(), "") << "a blank field stores an empty text";
    EnterAddress(tab->AddressControl(Tab::kLocalSubnet), QStringLiteral("10.1.0.0"));
    EXPECT_EQ(Net()->GetVPNLocalSubnetIP(), "10.1.0.0");
    // Endpoint and subnet addresses go in without a message, so the counts further down start from
    // zero.
    EXPECT_EQ(m_box.Count(), 0u);

    CIPAddressCtrl* remoteMask = tab->AddressControl(Tab::kRemoteNetmask);
    // In binary this mask has ones, then eight zeros, then ones again. A netmask must not have a
    // one after a zero, so it is refused.
    EnterAddress(remoteMask, QStringLiteral("255.255.0.255"));
    ASSERT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(m_box.Recorder().Last().text, kNetmaskMessage);
    EXPECT_EQ(m_log.Lines(), QStringList{kNetmaskMessage});
    EXPECT_EQ(Net()->GetVPNRemoteSubnetNetmask(), "255.255.0.0");
    EXPECT_EQ(Shown(remoteMask), "255.255.0.0") << "the stored mask is shown again";
    EnterAddress(remoteMask, QStringLiteral("255.255.255.0"));
    EXPECT_EQ(Net()->GetVPNRemoteSubnetNetmask(), "255.255.255.0");

    CIPAddressCtrl* localMask = tab->AddressControl(Tab::kLocalNetmask);
    // The other way to break the rule: the mask starts with zeros and the ones follow. The box
    // count is not cleared in between, so 2 below means this refusal plus the earlier one, and
    // none for 255.255.255.0.
    EnterAddress(localMask, QStringLiteral("0.255.255.0"));
    EXPECT_EQ(m_box.Count(), 2u);
    EXPECT_EQ(Net()->GetVPNLocalSubnetNetmask(), "");
    EXPECT_EQ(Shown(localMask), "0.255.255.0") << "with no mask stored there is none to show again";
}

TEST_F(NetworkCellularTabVPNSettingTest, ManualKeysFollowTheirModesAndAreStoredWhenLeft)
{
    Net()->SetEnableVPN(1);
    // Eight characters, exactly the DES limit, so the stored key fits the edit without being cut.
    Net()->SetVPNESPIncomingEncKey(QStringLiteral("oldkey12"));
    // Only the outgoing side is set to SHA1, so the limits 20 and 16 below also show that each
    // direction follows its own mode.
    Net()->SetVPNESPOutgoingAuthModeConfig(1);
    Tab* tab = Open();
    ESP* page = tab->ManualKeyPage();
    QLineEdit* encKey = page->KeyEdit(ESP::kIncoming, ESP::kEncryption);
    EXPECT_EQ(encKey->text(), "oldkey12");
    EXPECT_EQ(encKey->maxLength(), 8) << "DES";
    EXPECT_EQ(encKey->echoMode(), QLineEdit::Password);
    EXPECT_EQ(page->KeyEdit(ESP::kOutgoing, ESP::kAuthentication)->maxLength(), 20);
    EXPECT_EQ(page->KeyEdit(ESP::kIncoming, ESP::kAuthentication)->maxLength(), 16);
    EXPECT_EQ(page->KeyEdit(ESP::kOutgoing, ESP::kAuthentication)->echoMode(), QLineEdit::Password);

    // Entry 4 is AES-256: 32 characters of 8 bits make 256. The old key no longer belongs to the
    // mode, so the edit is emptied, yet the configuration changes only when the edit is left.
    Pick(page->ModeList(ESP::kIncoming, ESP::kEncryption), 4);
    EXPECT_EQ(Net()->GetVPNESPIncomingEncModeConfig(), 4);
    EXPECT_EQ(encKey->text(), "") << "emptied on the screen";
    EXPECT_EQ(encKey->maxLength(), 32);
    EXPECT_EQ(Net()->GetVPNESPIncomingEncKey(), "oldkey12") << "kept until the edit is left";
    Pick(page->ModeList(ESP::kIncoming, ESP::kEncryption), 5);
    EXPECT_EQ(encKey->maxLength(), 32) << "a mode beyond the tables takes the longest key";
    Pick(page->ModeList(ESP::kOutgoing, ESP::kAuthentication), 0);
    EXPECT_EQ(page->KeyEdit(ESP::kOutgoing, ESP::kAuthentication)->maxLength(), 16);

    // Of the 40 characters typed the edit takes 32, and those are stored when it is left.
    Enter(encKey, QString(40, u'k'));
    EXPECT_EQ(Net()->GetVPNESPIncomingEncKey(), QString(32, u'k'));
    Enter(page->KeyEdit(ESP::kOutgoing, ESP::kAuthentication), QStringLiteral("short"));
    EXPECT_EQ(Net()->GetVPNESPOutgoingAuthKey(), "short") << "a shorter key as typed";

    QLineEdit* spi = page->SpiEdit(ESP::kOutgoing);
    EXPECT_EQ(spi->maxLength(), 10);
    // The letters are dropped before the limit counts: eleven digits remain and the last "1" no
    // longer fits. If the letters used up places, only "12345678" would be stored.
    Enter(spi, QStringLiteral("12ab345678901"));
    EXPECT_EQ(Net()->GetVPNESPOutgoingSPI(), "1234567890") << "digits only, ten of them";
}

TEST_F(NetworkCellularTabVPNSettingTest, ThePreSharedKeyPageStoresAtOnceAndChecksTheLifetimes)
{
    Net()->SetEnableVPN(1);
    // Mode 1 is what shows the pre-shared key page; its controls could not be driven while hidden.
    Net()->SetVPNTunnelModeConfig(1);
    Tab* tab = Open();
    PSK* page = tab->PreSharedKeyPage();
    EXPECT_EQ(page->LifetimeEdit(PSK::kPhase1)->text(), "86400");
    EXPECT_EQ(page->LifetimeEdit(PSK::kPhase2)->text(), "28800");
    EXPECT_EQ(page->ListAt(PSK::kP1DHGroup)->count(), 3);

    // Pairs a list with the getter of its stored index, so one loop can pick in each list and
    // check the matching property.
    struct ListCase {
        int list;
        int index;
        int (CDeviceNetworkSettingProperty::*get)() const;
    };
    for (const ListCase& c : {ListCase{PSK::kIdentityOption, 2, &CDeviceNetworkSettingProperty::GetVPNISAKMPIdentityOptionConfig},
                              ListCase{PSK::kP1OperationMode, 1, &CDeviceNetworkSettingProperty::GetVPNISAKMPP1OperationModeConfig},
                              ListCase{PSK::kP1Encryption, 4, &CDeviceNetworkSettingProperty::GetVPNISAKMPP1EncModeConfig},
                              ListCase{PSK::kP2DHGroup, 2, &CDeviceNetworkSettingProperty::GetVPNISAKMPP2DHGroupModeConfig}}) {
        Pick(page->ListAt(c.list), c.index);
        // The inner parentheses are needed, because a call binds tighter than the member pointer
        // operator.
        EXPECT_EQ((Net()->*c.get)(), c.index) << c.list;
    }
    // The options text starts these settings at 0, so a single click on each box has to bring them
    // to 1.
    for (int check = 0; check < PSK::kCheckCount; ++check) {
        m_harness.Click(page->CheckAt(check));
    }
    EXPECT_EQ(Net()->GetVPNISAKMPPFSStatus(), 1);
    EXPECT_EQ(Net()->GetVPNISAKMPNATStatus(), 1);
    EXPECT_EQ(Net()->GetVPNISAKMPAntiReplayStatus(), 1);
    EXPECT_EQ(Net()->GetVPNISAKMPDPDStatus(), 1);

    QLineEdit* psk = page->TextAt(PSK::kPSK);
    EXPECT_EQ(psk->echoMode(), QLineEdit::Password);
    Enter(psk, QString(40, u's'));
    EXPECT_EQ(Net()->GetVPNISAKMPPSK(), QString(32, u's'));
    // Three letters are enough to find a piece of the key in the log, not just the whole of it.
    EXPECT_FALSE(m_log.Contains(QStringLiteral("sss"))) << "the key reaches no log";

    QLineEdit* lifetime = page->LifetimeEdit(PSK::kPhase2);
    // One below the lowest accepted lifetime, which the 600 for phase 1 shows further down.
    Enter(lifetime, QStringLiteral("599"));
    EXPECT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(lifetime->text(), "28800") << "the stored lifetime again";
    EXPECT_EQ(Net()->GetISAKMP_P2SALifetime(), 28800);
    m_harness.Activate();
    Enter(lifetime, QStringLiteral("86400"));
    EXPECT_EQ(Net()->GetISAKMP_P2SALifetime(), 86400);
    Enter(page->LifetimeEdit(PSK::kPhase1), QStringLiteral("600"));
    EXPECT_EQ(Net()->GetISAKMP_P1SALifetime(), 600);
    // Still the one box from 599, so 86400 and 600 were both taken without a message.
    EXPECT_EQ(m_box.Count(), 1u);
}

} // namespace
