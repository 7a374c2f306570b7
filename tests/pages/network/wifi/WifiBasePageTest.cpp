// The Wi-Fi host and its Basic tab, driven offscreen: the three tabs with their ids, every page
// made and loaded as the host opens, the Basic lists stored on every choice (also by the arrow
// keys on a closed list) and the SSID stored unchecked, and each tab switch storing the pending
// edits of the pages it hides, with their checks, in the host's order.

#include "WifiBasePage.h"
#include "WifiTabAwsSetting.h"
#include "WifiTabBwsSetting.h"
#include "WifiTabWssBasePage.h"
#include "WifiTabWssPageMain.h"
#include "WifiTabWssPageWEP.h"
#include "WifiTabWssPageWPA_WPA2.h"

#include "WifiPagesTestSupport.h"

#include "StringTable.h"
#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

namespace {

using Host = CWifiBasePage;

// Adds nothing to the Wi-Fi fixture; it only gives these tests a suite name of their own.
class WifiBasePageTest : public WifiPagesTest {};

TEST_F(WifiBasePageTest, OpensOnBasicWithEveryTabMadeAndLoaded)
{
    // The number given to AddWifi comes back in the loaded values checked below: Mode 2, RF 2 and
    // the SSID Plant-2.
    CDeviceConfig* config = AddWifi(2);
    Host* host = OpenHost(config);
    QTabWidget* tabs = host->Tabs();
    ASSERT_EQ(tabs->count(), 3);
    const int ids[] = {Host::kBasicTab, Host::kSecurityTab, Host::kAdvancedTab};
    const char* texts[] = {"Basic", "Security", "Advanced"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->tabBar()->tabData(i).toInt(), ids[i]);
        EXPECT_EQ(tabs->tabText(i), texts[i]);
        // A tab's id is also the string table id of its label, so changing one means changing the
        // other.
        EXPECT_EQ(LoadStr(ids[i]), texts[i]);
    }
    EXPECT_EQ(host->CurrentTab(), Host::kBasicTab);
    EXPECT_TRUE(host->BasicPage()->isVisible());
    EXPECT_FALSE(host->AdvancedPage()->isVisible());
    EXPECT_FALSE(host->SecurityPage()->isVisible());
    // The hidden tabs are loaded already.
    EXPECT_EQ(host->AdvancedPage()->NumberEdit(CWifiTabAwsSetting::kFragmentation)->text(),
              QString::number(Network(config)->GetAdvFragmentationThreshold()));
    // The security tab is a host of further pages, so its mode list is reached through its main
    // page.
    EXPECT_EQ(host->SecurityPage()->MainPage()->SecurityModeList()->currentText(), "Mode 2");
    EXPECT_EQ(host->BasicPage()->RFTypeList()->currentText(), "RF 2");
    EXPECT_EQ(host->BasicPage()->SSIDEdit()->text(), "Plant-2");
    EXPECT_EQ(m_box.Count(), 0u) << "opening asks nothing, whatever the edits hold";
}

TEST_F(WifiBasePageTest, TheBasicListsStoreEveryChoiceAtOnceByMouseOrArrowKey)
{
    CDeviceConfig* config = AddWifi(1);
    Host* host = OpenHost(config);
    CWifiTabBwsSetting* basic = host->BasicPage();
    Pick(basic->RFTypeList(), 3);
    EXPECT_EQ(Network(config)->GetRFTypeSelect(), 3);
    // The same entry chosen again is stored again.
    Network(config)->SetRFTypeSelect(0);
    // The list already stands on entry 3 while the property was set to 0. A handler that reacts
    // only to a changed index would miss this choice and leave the 0.
    Pick(basic->RFTypeList(), 3);
    EXPECT_EQ(Network(config)->GetRFTypeSelect(), 3);
    Pick(basic->ChannelWidthList(), 1);
    EXPECT_EQ(Network(config)->GetChannelWidthSelect(), 1);

    // The list stays closed, so the key moves it from entry 1 to 2 without a popup, and the
    // property has to follow without a focus change.
    ArrowDown(basic->ChannelWidthList());
    EXPECT_EQ(basic->ChannelWidthList()->currentIndex(), 2);
    EXPECT_EQ(Network(config)->GetChannelWidthSelect(), 2) << "a key choice on a closed list is stored at once";
    ArrowDown(basic->RFTypeList()); // already on the last entry
    EXPECT_EQ(Network(config)->GetRFTypeSelect(), 3);
}

TEST_F(WifiBasePageTest, TheSsidIsStoredUncheckedUpTo31Characters)
{
    CDeviceConfig* config = AddWifi(0);
    Host* host = OpenHost(config);
    QLineEdit* ssid = host->BasicPage()->SSIDEdit();
    const QString longest(31, u's');
    m_harness.Focus(ssid);
    ssid->selectAll();
    // 32 characters are typed over the selected text. The edit's own length limit drops the last
    // one, so no message is needed.
    m_harness.Type(longest + u'x');
    EXPECT_EQ(ssid->text(), longest) << "the edit takes no 32nd character";
    m_harness.Leave();
    EXPECT_EQ(Network(config)->GetSSID(), longest);
    Enter(ssid, QString());
    EXPECT_EQ(Network(config)->GetSSID(), "") << "an empty SSID is stored too";
    EXPECT_EQ(m_box.Count(), 0u);
}

// Pending texts in the edits of the pages a tab hides, put in without any focus loss.
struct Pending {
    // These defaults are all valid entries, so a switch that stores them must not open a box.
    const char* ssid = "Pending-SSID";
    const char* fragmentation = "300";
    const char* wepKey = "abcde";
    const char* anonymous = "anon";
};

// Writes straight into the edits, so no focus event stores anything on the way. A value found in
// the property afterwards was put there by the tab switch.
void PutPending(Host* host, const Pending& pending)
{
    host->BasicPage()->SSIDEdit()->setText(QString::fromLatin1(pending.ssid));
    host->AdvancedPage()->NumberEdit(CWifiTabAwsSetting::kFragmentation)->setText(QString::fromLatin1(pending.fragmentation));
    host->SecurityPage()->WepPage()->KeyEdit()->setText(QString::fromLatin1(pending.wepKey));
    host->SecurityPage()->WpaPage()->TextEdit(CWifiTabWssPageWPA_WPA2::kAnonymousName)
        ->setText(QString::fromLatin1(pending.anonymous));
}

TEST_F(WifiBasePageTest, EachTabSwitchStoresTheHiddenPagesEditsByTheHostsTable)
{
    // The three flags tell which pages' edits must be stored when the tab is chosen. A false one
    // is the chosen tab's own page, whose edits stay pending.
    struct Case {
        int chosen;
        bool ssid;
        bool advanced;
        bool security;
    };
    const Case cases[] = {
        {Host::kSecurityTab, true, true, false},
        {Host::kAdvancedTab, true, false, true},
        {Host::kBasicTab, false, true, true},
    };
    for (const Case& c : cases) {
        // WEP mode, so the WEP key commit runs; the WPA page's texts are stored in any mode but 0.
        CDeviceConfig* config = AddWifi(1);
        // A fresh device and host per case keep the values stored by one switch out of the next.
        Host* host = OpenHost(config);
        // The host opens on Basic, so choosing Basic would be no switch. The move to Security
        // comes before the pending texts are put in and therefore cannot store them.
        if (c.chosen == Host::kBasicTab)
            host->ChooseTab(Host::kSecurityTab);
        PutPending(host, Pending{});
        ASSERT_TRUE(host->ChooseTab(c.chosen));
        EXPECT_EQ(host->CurrentTab(), c.chosen);
        CDeviceNetworkSettingProperty* network = Network(config);
        // Both sides are compared as truth values, so a text stored too early fails just as one
        // that was not stored.
        EXPECT_EQ(network->GetSSID() == "Pending-SSID", c.ssid) << c.chosen;
        EXPECT_EQ(network->GetAdvFragmentationThreshold() == 300, c.advanced) << c.chosen;
        EXPECT_EQ(network->GetWepKey(0) == "abcde", c.security) << c.chosen;
        // The anonymous name is on the WPA page, which is not the page of the WEP mode in use, so
        // the commit has to reach it as well.
        EXPECT_EQ(network->GetAnonymous_Name() == "anon", c.security) << c.chosen;
        EXPECT_EQ(m_box.Count(), 0u) << c.chosen;
        delete host;
    }
}

TEST_F(WifiBasePageTest, AnInvalidEntryLeftByASwitchIsRefusedByTheCommit)
{
    CDeviceConfig* config = AddWifi(0);
    Network(config)->SetAdvTurboRoamingSelect(1);
    Host* host = OpenHost(config);
    ASSERT_TRUE(host->ChooseTab(Host::kAdvancedTab));
    QLineEdit* difference = host->AdvancedPage()->NumberEdit(CWifiTabAwsSetting::kRoamingDifference);
    // Read before typing, because both the property and the edit must return to this number.
    const int stored = Network(config)->GetAdvTurboRoamingRoamingDifference();
    m_harness.Focus(difference);
    m_harness.Retype(difference, QStringLiteral("21"));
    m_box.Recorder().Clear();
    // The edit has the focus and a pending 21 when the tab changes. Losing the focus and the
    // commit of the hidden page may both meet the bad entry, yet exactly one box is expected.
    ASSERT_TRUE(host->ChooseTab(Host::kSecurityTab));
    m_harness.Activate();
    ASSERT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(m_box.Recorder().Last().stringId, kIdsUIntRange);
    EXPECT_EQ(Network(config)->GetAdvTurboRoamingRoamingDifference(), stored);
    EXPECT_EQ(difference->text(), QString::number(stored));
}

TEST_F(WifiBasePageTest, AShortPersonalPassphraseShowsTheLengthMessageOnEverySwitchAwayFromSecurity)
{
    CDeviceConfig* config = AddWifi(2); // mode 2, WPA type index 0: personal
    Network(config)->SetWPATypeSelect(0);
    // An empty passphrase is stored before opening, so the pages load an entry that is too short
    // without anything being typed.
    Network(config)->SetPassphrase(QString());
    Host* host = OpenHost(config);
    // The walk goes from Basic to Advanced, to Basic and to Security. The first two choices each
    // give a box, even the first, where Security was not in front; the last gives none, because
    // choosing Security does not commit its own pages.
    for (int tab : {Host::kAdvancedTab, Host::kBasicTab, Host::kSecurityTab}) {
        m_box.Recorder().Clear();
        ASSERT_TRUE(host->ChooseTab(tab));
        m_harness.Activate();
        EXPECT_EQ(m_box.Count(), tab == Host::kSecurityTab ? 0u : 1u) << tab;
        if (tab != Host::kSecurityTab) {
            EXPECT_EQ(m_box.Recorder().Last().stringId, kIdsTextLengthRange);
        }
    }
    EXPECT_EQ(Network(config)->GetPassphrase(), "");
}

TEST_F(WifiBasePageTest, AdvancedFollowsTheRadioTypeChosenOnBasic)
{
    CDeviceConfig* config = AddWifi(2);
    // The two thresholds differ, so the number in the edit tells which radio type the page is
    // showing.
    Network(config)->SetAdvTurboRoamingRoamingThresholdA(-70);
    Network(config)->SetAdvTurboRoamingRoamingThresholdBG(-80);
    Host* host = OpenHost(config);
    CWifiTabAwsSetting* advanced = host->AdvancedPage();
    ASSERT_TRUE(host->ChooseTab(Host::kAdvancedTab));
    EXPECT_EQ(advanced->RateList()->itemText(0), "RateBG 0");
    EXPECT_EQ(advanced->ScanChannelList(0)->itemText(1), "ScanBG 1");
    EXPECT_EQ(advanced->NumberEdit(CWifiTabAwsSetting::kRoamingThreshold)->text(), "-80");

    ASSERT_TRUE(host->ChooseTab(Host::kBasicTab));
    // Entry 3 is the type that uses the A lists; the device started on type 2, which uses the B/G
    // ones.
    Pick(host->BasicPage()->RFTypeList(), 3);
    ASSERT_TRUE(host->ChooseTab(Host::kAdvancedTab));
    EXPECT_EQ(advanced->RateList()->itemText(0), "RateA 0");
    EXPECT_EQ(advanced->ScanChannelList(2)->itemText(1), "ScanA 1");
    // The page now shows the other threshold. The two checks below make sure the switches did not
    // write the old -80 over the A value.
    EXPECT_EQ(advanced->NumberEdit(CWifiTabAwsSetting::kRoamingThreshold)->text(), "-70");
    EXPECT_EQ(Network(config)->GetAdvTurboRoamingRoamingThresholdBG(), -80);
    EXPECT_EQ(Network(config)->GetAdvTurboRoamingRoamingThresholdA(), -70);
}

TEST_F(WifiBasePageTest, AThresholdLeftPendingIsStoredForTheRadioTypeItWasShownFor)
{
    CDeviceConfig* config = AddWifi(2);
    Network(config)->SetAdvTurboRoamingRoamingThresholdA(-70);
    Network(config)->SetAdvTurboRoamingRoamingThresholdBG(-80);
    Host* host = OpenHost(config);
    // The Basic tab changes the radio type while Advanced still shows the B/G threshold.
    Pick(host->BasicPage()->RFTypeList(), 3);
    // Choosing Security commits the Advanced page, whose edit still holds -80 from the old radio
    // type. If the commit went by the type now in the property, -80 would replace the A threshold
    // of -70.
    ASSERT_TRUE(host->ChooseTab(Host::kSecurityTab));
    EXPECT_EQ(Network(config)->GetAdvTurboRoamingRoamingThresholdA(), -70);
    EXPECT_EQ(Network(config)->GetAdvTurboRoamingRoamingThresholdBG(), -80);
}

} // namespace
