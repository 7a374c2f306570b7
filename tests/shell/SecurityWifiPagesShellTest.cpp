// The "User Settings", "Access Control", "Service Setting" and "User Account Settings" items under "Security" and
// the "Wi-Fi" item under "Network" of the main window's settings tree open their pages, with the
// program's own registrations, on configurations of the shipped models, in place of the
// placeholder; the Wi-Fi host's tabs show their pages there.

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "MainFrame.h"
#include "PlaceholderPage.h"
#include "SettingForm.h"
#include "ShellTestSupport.h"

#include "SecurityAccessControlSetting.h"
#include "SecurityServiceSetting.h"
#include "SecurityUserAccountSetting.h"
#include "SecurityUserSetting.h"
#include "WifiBasePage.h"
#include "WifiTabAwsSetting.h"
#include "WifiTabBwsSetting.h"
#include "WifiTabWssBasePage.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "Folders.h"
#include "GroupMgr.h"
#include "HeadProperties.h"
#include "InCellListCtrl.h"
#include "ListCtrlEx.h"
#include "ModelProfiles.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Opens settings items on three configurations and checks both sides of each page: the widget
// class that appears, and that edits made through its controls reach the configuration's
// properties. Positions follow the list in the constructor: 0 is N7600-C8A2, 1 is N7600-L8D and 2
// is K3100-D16. The tests edit through the page and read back through GeneralInfoOf or NetworkOf
// on the same configuration. Messages raised on the way are counted by the prompter, which the
// fixture empties after setup.
constexpr int kUserItem = 3041;
constexpr int kAccessControlItem = 3042;
constexpr int kServiceItem = 3038;
constexpr int kUserAccountItem = 3046;
constexpr int kWifiItem = 1702;

class SecurityWifiPagesShellTest : public ShellTest {
protected:
    SecurityWifiPagesShellTest()
    {
        SetProgramFolder(QString());
        LoadModelProfiles();
        m_frame.resize(1200, 900);
        m_frame.InitPanels();
        AddShippedConfigs(m_frame, {"N7600-C8A2", "N7600-L8D", "K3100-D16"});
        // Drops whatever was recorded while the window and configurations were built, so the exact
        // counts in the tests cover just what opening and editing pages raises.
        m_prompter.Clear();
    }

    CDeviceForm* Panel() { return m_frame.GetDeviceForm(); }
    CSettingForm* Form() { return m_frame.GetSettingForm(); }
    CDeviceConfig* ConfigAt(int position)
    {
        return CDeviceForm::ObjectOf(Panel()->ConfigRoot()->child(position)).Config();
    }
    // Hands back a plain QWidget, so a test has to cast it before using page members; a null
    // passes through the cast as null.
    QWidget* OpenItem(int position, int itemId) { return OpenSettingItem(m_frame, position, itemId); }

    CMainFrame m_frame;
};

TEST_F(SecurityWifiPagesShellTest, TheSecurityItemsOpenTheirPagesInPlaceOfThePlaceholder)
{
    for (int position : {0, 1}) {
        QWidget* access = OpenItem(position, kAccessControlItem);
        EXPECT_NE(qobject_cast<CSecurityAccessControlSetting*>(access), nullptr) << position;
        // This check also passes for a null widget, since qobject_cast of null is null; the cast
        // check before it is what catches a page that did not open.
        EXPECT_EQ(qobject_cast<CPlaceholderPage*>(access), nullptr);
        EXPECT_NE(qobject_cast<CSecurityServiceSetting*>(OpenItem(position, kServiceItem)), nullptr) << position;
        EXPECT_NE(qobject_cast<CSecurityUserAccountSetting*>(OpenItem(position, kUserAccountItem)), nullptr)
            << position;
    }
    EXPECT_EQ(OpenItem(2, kServiceItem), nullptr) << "the K3100 model has no security settings";
}

TEST_F(SecurityWifiPagesShellTest, TheSecurityPagesEditTheOpenedConfiguration)
{
    auto* access = qobject_cast<CSecurityAccessControlSetting*>(OpenItem(0, kAccessControlItem));
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->List()->GetItemCount(), 10);
    access->List()->SetCheck(3, true);
    // No save or page change stands between the tick and this read, so the list must write through
    // at once. The row index doubles as the index of the access entry: row 3 sets entry 3.
    EXPECT_EQ(GeneralInfoOf(ConfigAt(0))->GetAccessIp(3)->GetEnable(), 1);

    auto* services = qobject_cast<CSecurityServiceSetting*>(OpenItem(0, kServiceItem));
    ASSERT_NE(services, nullptr);
    ASSERT_GT(services->List()->GetItemCount(), 0);
    // The toggles below act on row 0 and expect the web access flag to follow, so this pins which
    // service comes first in the list.
    EXPECT_EQ(GeneralInfoOf(ConfigAt(0))->GetServiceList().front()->GetId(), "U00");
    // Unticked first and ticked again after, so the flag has to move to 0 and back to 1; a
    // starting value that happened to match could not satisfy both checks.
    services->List()->SetCheck(0, false);
    EXPECT_EQ(NetworkOf(ConfigAt(0))->GetEnableWebAccess(), 0);
    services->List()->SetCheck(0, true);
    EXPECT_EQ(NetworkOf(ConfigAt(0))->GetEnableWebAccess(), 1);

    auto* policy = qobject_cast<CSecurityUserAccountSetting*>(OpenItem(1, kUserAccountItem));
    ASSERT_NE(policy, nullptr);
    // The expected text is taken from the stored value rather than written out, so the test holds
    // whatever timeout the model starts with.
    EXPECT_EQ(policy->IdleTimeoutEdit()->text(), QString::number(GeneralInfoOf(ConfigAt(1))->GetAccountIdleTimeout()));
}

TEST_F(SecurityWifiPagesShellTest, UserSettingsOpensTheAccountsOfTheOpenedConfiguration)
{
    QWidget* opened = OpenItem(0, kUserItem);
    EXPECT_EQ(qobject_cast<CPlaceholderPage*>(opened), nullptr);
    auto* accounts = qobject_cast<CSecurityUserSetting*>(opened);
    ASSERT_NE(accounts, nullptr);
    EXPECT_EQ(accounts->DeviceConfig(), ConfigAt(0));
    ASSERT_EQ(accounts->List()->GetItemCount(), 3);
    EXPECT_EQ(accounts->List()->GetItemText(0, CSecurityUserSetting::kUsernameColumn), "admin");
    // Opening the page raises exactly one message. This must be asserted before Last is read,
    // which needs a recorded message.
    ASSERT_EQ(m_prompter.Count(), 1u) << "the new configuration keeps the factory password";
    EXPECT_EQ(m_prompter.Last().kind, PromptKind::TopmostWarning);
    // Emptied again so that the final count of 0 speaks for the click alone.
    m_prompter.Clear();
    // The enable box is a single control for the page and acts on the current row, so row 2 has to
    // be chosen before the click.
    accounts->List()->setCurrentCell(2, 0);
    accounts->EnableBox()->click();
    // A click toggles the box, so a stored 1 also means that account 2 started out disabled.
    EXPECT_EQ(GeneralInfoOf(ConfigAt(0))->GetAccount(2)->GetEnabled(), 1);
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(SecurityWifiPagesShellTest, WifiOpensTheHostOnTheWifiHeadOnly)
{
    QWidget* opened = OpenItem(1, kWifiItem);
    auto* wifi = qobject_cast<CWifiBasePage*>(opened);
    ASSERT_NE(wifi, nullptr);
    EXPECT_EQ(qobject_cast<CPlaceholderPage*>(opened), nullptr);
    EXPECT_EQ(OpenItem(0, kWifiItem), nullptr) << "N7600-C8A2 is cellular below the Wi-Fi modes";
    EXPECT_EQ(OpenItem(2, kWifiItem), nullptr);
}

TEST_F(SecurityWifiPagesShellTest, TheWifiTabsShowTheirPagesAndASwitchStoresTheBasicEdits)
{
    auto* wifi = qobject_cast<CWifiBasePage*>(OpenItem(1, kWifiItem));
    ASSERT_NE(wifi, nullptr);
    QTabWidget* tabs = wifi->Tabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->currentWidget(), wifi->BasicPage());
    EXPECT_EQ(wifi->BasicPage()->SSIDEdit()->text(), NetworkOf(ConfigAt(1))->GetSSID());
    wifi->BasicPage()->SSIDEdit()->setText(QStringLiteral("Boiler-House"));
    // Goes through the tab bar, whose change of index makes the QTabWidget switch pages. It jumps
    // from tab 0 to tab 2, so leaving the basic page is what is tried here, not a step to the
    // neighbouring tab.
    tabs->tabBar()->setCurrentIndex(2);
    EXPECT_EQ(tabs->currentWidget(), wifi->AdvancedPage());
    // The name typed above is read back only after the switch, by which time it must have been
    // stored without any explicit save.
    EXPECT_EQ(NetworkOf(ConfigAt(1))->GetSSID(), "Boiler-House");
    EXPECT_GT(wifi->AdvancedPage()->RateList()->count(), 0);
    tabs->tabBar()->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentWidget(), wifi->SecurityPage());
    // Nothing has cleared the prompter since the constructor, so this covers opening the page, the
    // edit and both tab switches.
    EXPECT_EQ(m_prompter.Count(), 0u) << "the shipped Wi-Fi model's values pass every check";
}

} // namespace
