// The cellular host and its tabs driven through their controls on cellular model files: the six
// tabs known by their label ids, the SIM logins, the reconnection rules, the port-forwarding
// table with its clash check, DDNS and the data access server, each checked in the network
// property after every action.

#include "NetworkCellularBasePage.h"
#include "NetworkCellularTabDDNSSetting.h"
#include "NetworkCellularTabGatewaySetting.h"
#include "NetworkCellularTabGenaralSetting.h"
#include "NetworkCellularTabPortForwardSetting.h"
#include "NetworkCellularTabReconnectionSetting.h"
#include "NetworkCellularTabVPNSetting.h"

#include "BoxPrompter.h"
#include "NetworkTestSupport.h"
#include "PageHarness.h"
#include "RecordingLog.h"

#include "AddressFieldText.h"
#include "IPAddressCtrl.h"
#include "InCellListCtrl.h"
#include "TabHost.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "HeadProperties.h"
#include "properties/PortForwardingEntry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// One set of sections serves both models, so they differ only in CellularMode. Several tests
// depend on its values: four bands, four port-forwarding entries, two DDNS servers, and the DDNS,
// port forwarding and gateway switches all at 0.
const char kCellular[] = "\n[LAN]\nIpConfig=Static,DHCP\nIpAddress=192.168.1.40\nMask=255.255.255.0\n"
                         "ExpansionSlotStartIpddress=192.168.127.1\n"
                         "[CELLULAR]\nMaxCallerIDCount=5\nBand=Auto,GSM 850/1900,UMTS,LTE\nPPP_Auth=Auto,PAP,CHAP\n"
                         "ResetMode=Disable,Reset Modem,Reboot System\nReconnectionGSMTimeout=90\n"
                         "ReconnectionGPRSRetry=30\nReconnectionByPing=1\nReconnectionRetryInterval=60\n"
                         "ReconnectionSimRedundantCheck=1\nReconnectionSystemReconnect=1\n"
                         "ReconnectionSystemReconnectHour=1\n"
                         "DDNSServerAddress=members.dyndns.org,dynupdate.no-ip.com\nEnableDDNS=0\n"
                         "TunnelMode=Tunnel,Transport\nEnableVPN=0\nESP_EncMode=DES,3DES\nESP_AuthMode=MD5,SHA1\n"
                         "EnablePORTFORWARDING=0\nMaxPortForwardingQuantity=4\n"
                         "EnableGateway=0\nGatewayIP=\nGatewayPort=9401\nGatewayHeartbeat=30\n";

const QString kInvalidAddress = QStringLiteral("Invalid IP Address.");

using Host = CNetworkCellularBasePage;
using Sim = CNetworkCellularTabGenaralSetting;
using PortForwarding = CNetworkCellularTabPortForwardSetting;

// Keeps one group, harness, box recorder and log for a test, with m_config as the mode 3 device
// most steps use. The helpers act through the harness, and the tests then read the network
// property to see what was stored.
class CellularPagesTest : public NetworkTest {
protected:
    CellularPagesTest()
    {
        const QStringList settings = {QStringLiteral("GeneralInfo"), QStringLiteral("NetworkSetting")};
        // Both model files are written before the group is asked for a device. The mode 1 model is
        // only added by the test that needs it.
        WriteModel(QStringLiteral("CL-MODE3"), QStringLiteral("CellularEnable=1\nCellularMode=3"),
                   QString::fromLatin1(kCellular), settings);
        WriteModel(QStringLiteral("CL-MODE1"), QStringLiteral("CellularEnable=1\nCellularMode=1"),
                   QString::fromLatin1(kCellular), settings);
        m_config = m_group.AddDeviceConfig(QStringLiteral("CL-MODE3"));
    }

    // Made as the settings tree makes it: with the configuration, then its window.
    Host* Open(CDeviceConfig* config)
    {
        // Here the configuration goes in through the constructor, before Create, so the tabs can
        // be filled while the host is being made.
        auto* host = new Host(config);
        EXPECT_TRUE(host->Create(Host::kTemplateId, m_harness.Window()));
        m_harness.Show(host);
        // The sink is handed to the tabs one by one after the host is created and shown, so m_log
        // records what they write from then on, not what they might write while opening.
        for (int id : {Host::kGeneralTab, Host::kVPNTab, Host::kReconnectionTab, Host::kPortForwardingTab, Host::kDDNSTab,
                       Host::kDataAccessTab})
            host->TabPage(id)->SetLogSink(&m_log);
        return host;
    }
    // Without an argument this is the property of m_config; a test with a second device passes
    // that one.
    CDeviceNetworkSettingProperty* Net(CDeviceConfig* config = nullptr) { return NetworkOf(config ? config : m_config); }
    void Choose(Host* host, int tabId)
    {
        // A failed ASSERT returns from this helper only, so the calling test would go on and its
        // later checks would fail as well. The same holds for the other helpers that assert.
        ASSERT_TRUE(host->TabHost()->ChooseTab(tabId));
        m_harness.Settle();
    }
    void Pick(QComboBox* list, int index)
    {
        // Focus, popup and choice follow a user's order. The window is then made active again so
        // that a following step finds it able to take the focus.
        m_harness.Focus(list);
        list->showPopup();
        m_harness.PickListEntry(list, index);
        ASSERT_TRUE(m_harness.Activate());
    }
    void Enter(QLineEdit* edit, const QString& text)
    {
        // Retyping alone leaves the text pending; Leave takes the focus away, and that is when the
        // tabs check and store a field.
        m_harness.Retype(edit, text);
        m_harness.Leave();
        m_harness.Activate();
    }
    // Opens the cell's edit, puts the text there and leaves it with Enter.
    void EditCell(CInCellListCtrl* list, int row, int column, const QString& text)
    {
        // The click opens the one edit the list uses for its cells. Its visibility is asserted
        // first, because setting text in a hidden edit would test nothing.
        m_harness.ClickCell(list, row, column);
        ASSERT_TRUE(list->CellEdit()->isVisible());
        list->CellEdit()->setText(text);
        m_harness.PressEnter();
        m_harness.Activate();
    }

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CPageHarness m_harness{QSize(1000, 700)};
    CBoxPrompter m_box{m_harness};
    CRecordingLog m_log;
    CDeviceConfig* m_config = nullptr;
};

TEST_F(CellularPagesTest, TheHostHoldsSixTabsKnownByTheirLabelsAndShowsOnlyTheChosenOne)
{
    Host* host = Open(m_config);
    QTabWidget* tabs = host->Tabs();
    // Asserted rather than expected, because the loop below indexes six positions.
    ASSERT_EQ(tabs->count(), 6);
    // The ids are written as plain numbers, so the test fails if the value kept in a tab's data
    // changes, even when the host's constants change with it.
    const int ids[] = {5133, 5134, 5135, 5136, 5137, 5138};
    const QStringList texts = {"General", "VPN", "Reconnection", "Port Forwarding", "DDNS", "Cellular Data Access"};
    for (int position = 0; position < 6; ++position) {
        EXPECT_EQ(tabs->tabBar()->tabData(position).toInt(), ids[position]);
        EXPECT_EQ(tabs->tabText(position), texts[position]);
    }
    EXPECT_EQ(host->TabPage(Host::kVPNTab), host->VPNTab());
    EXPECT_EQ(host->TabPage(Host::kDataAccessTab), host->DataAccessTab());
    EXPECT_EQ(host->TabHost()->CurrentTabId(), Host::kGeneralTab);
    EXPECT_EQ(tabs->tabBar()->tabRect(0).width(), Host::kTabWidth);

    // Opening stores what the devices expect of the hidden reconnection fields.
    EXPECT_EQ(Net()->GetReconnectionGPRSRetry(), 5);
    // The model file gives 30 retries and a timeout of 90 for these two fields, so 5 and 60 show
    // that opening replaced them.
    EXPECT_EQ(Net()->GetReconnectionGSMTimeout(), 60);

    Choose(host, Host::kPortForwardingTab);
    EXPECT_TRUE(host->PortForwardingTab()->isVisible());
    EXPECT_FALSE(host->GeneralTab()->isVisible());
    EXPECT_FALSE(host->VPNTab()->isVisible());

    // Choosing a tab again hands it the configuration without refilling what it shows.
    QLineEdit* hostName = host->DDNSTab()->EditAt(CNetworkCellularTabDDNSSetting::kHostName);
    // The property is changed without telling the tab. An edit that is still empty after the
    // switch shows that choosing the tab did not load the fields again.
    Net()->SetDDNSHostName(QStringLiteral("changed.behind.its.back"));
    Choose(host, Host::kDDNSTab);
    EXPECT_EQ(hostName->text(), "");
    EXPECT_TRUE(host->DDNSTab()->isVisible());
    EXPECT_FALSE(host->PortForwardingTab()->isVisible());
}

TEST_F(CellularPagesTest, TheSimTabStoresItsFieldsWhenLeftAndChecksOnlySim1sDialCommand)
{
    Host* host = Open(m_config);
    Sim* sim = host->GeneralTab();
    // One row names a SIM, one of its edits and the getter of the property field behind it. The
    // getter is a pointer to a member, called as (Net()->*c.get)(), so one loop can check fields
    // of both SIMs.
    struct Case {
        int sim;
        int edit;
        QString (CDeviceNetworkSettingProperty::*get)() const;
        bool masked;
    };
    // SIM 1's dial command is left out because it has its own check below. SIM 2's is included
    // with the text AT, which is the very text SIM 1's field refuses.
    const Case cases[] = {
        {Sim::kSim1, Sim::kUserName, &CDeviceNetworkSettingProperty::GetPriUserName, false},
        {Sim::kSim1, Sim::kPassword, &CDeviceNetworkSettingProperty::GetPriPassword, true},
        {Sim::kSim1, Sim::kSimPin, &CDeviceNetworkSettingProperty::GetPriSimPin, true},
        {Sim::kSim2, Sim::kAPN, &CDeviceNetworkSettingProperty::GetSecAPN, false},
        {Sim::kSim2, Sim::kPassword, &CDeviceNetworkSettingProperty::GetSecPassword, true},
        {Sim::kSim2, Sim::kDialCommand, &CDeviceNetworkSettingProperty::GetSecDialATCmd, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sim->EditAt(c.sim, c.edit)->objectName().toStdString());
        QLineEdit* edit = sim->EditAt(c.sim, c.edit);
        EXPECT_EQ(edit->maxLength(), 30);
        EXPECT_EQ(edit->echoMode() == QLineEdit::Password, c.masked);
        m_harness.Retype(edit, QStringLiteral("AT"));
        // The edit still has the focus, so the property must be unchanged; the same getter returns
        // AT only after Leave.
        EXPECT_EQ((Net()->*c.get)(), "") << "stored only when left";
        m_harness.Leave();
        EXPECT_EQ((Net()->*c.get)(), "AT");
    }
    // Counts the boxes of all six cases, and also gives the dial command check below a known start
    // of zero.
    EXPECT_EQ(m_box.Count(), 0u);

    // The command is stored after the page was opened, so the text expected back in the edit has
    // to be read from the property at the time of the refusal.
    Net()->SetPriDialATCmd(QStringLiteral("ATD*99#"));
    QLineEdit* dial = sim->EditAt(Sim::kSim1, Sim::kDialCommand);
    Enter(dial, QStringLiteral("AT"));
    EXPECT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(Net()->GetPriDialATCmd(), "ATD*99#");
    EXPECT_EQ(dial->text(), "ATD*99#") << "the stored command again";
    // ATD is accepted and AT is not, so the bare dial prefix with nothing after it is enough.
    Enter(dial, QStringLiteral("ATD"));
    EXPECT_EQ(Net()->GetPriDialATCmd(), "ATD");
    // The search is for AT, which is also part of ATD and ATD*99#, so this covers refused and
    // accepted commands alike.
    EXPECT_FALSE(m_log.Contains(QStringLiteral("AT"))) << "nothing typed reaches the log";
}

TEST_F(CellularPagesTest, SimListsAreStoredWhenLeftOrWhenAnotherTabIsClickedAndLowModesChooseNoBand)
{
    Host* host = Open(m_config);
    Sim* sim = host->GeneralTab();
    QComboBox* band = sim->ListAt(Sim::kSim1, Sim::kBand);
    ASSERT_EQ(band->count(), 4);
    EXPECT_EQ(sim->ListAt(Sim::kSim2, Sim::kBand)->count(), 4) << "one band list for both SIMs";
    EXPECT_TRUE(band->isEnabled());
    QComboBox* auth = sim->ListAt(Sim::kSim2, Sim::kPPPAuthentication);
    m_harness.Focus(auth);
    // Setting the index changes the shown entry while the focus stays in the list. This separates
    // changing a list from leaving it, and only leaving may store.
    auth->setCurrentIndex(2);
    EXPECT_EQ(Net()->GetSecPPPAuthConfig(), 0) << "not stored while the list has the focus";
    m_harness.Leave();
    EXPECT_EQ(Net()->GetSecPPPAuthConfig(), 2);

    m_harness.Focus(band);
    // Index 3 is the fourth band of the model file. It is left pending with the focus still in the
    // list, so that the click on another tab is what has to store it.
    band->setCurrentIndex(3);
    QTabBar* bar = host->Tabs()->tabBar();
    // A real click on the tab bar is used instead of Choose, since the point is what happens to a
    // focused list when the user goes straight to another tab. Position 3 is Port Forwarding.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    m_harness.Settle();
    EXPECT_EQ(host->TabHost()->CurrentTabId(), Host::kPortForwardingTab);
    EXPECT_EQ(Net()->GetPriBandConfig(), 3);

    CDeviceConfig* low = m_group.AddDeviceConfig(QStringLiteral("CL-MODE1"));
    // Stored before the page opens, so the disabled list has a value to show. A low mode locks the
    // choice but does not reset it: index 2 is still shown.
    Net(low)->SetSecBandConfig(2);
    Host* lowHost = Open(low);
    EXPECT_FALSE(lowHost->GeneralTab()->ListAt(Sim::kSim1, Sim::kBand)->isEnabled());
    EXPECT_FALSE(lowHost->GeneralTab()->ListAt(Sim::kSim2, Sim::kBand)->isEnabled());
    EXPECT_EQ(lowHost->GeneralTab()->ListAt(Sim::kSim2, Sim::kBand)->currentIndex(), 2);
}

TEST_F(CellularPagesTest, TheReconnectionTabFollowsTheResetModeAndItsBoxesAndChecksItsFields)
{
    using Tab = CNetworkCellularTabReconnectionSetting;
    // The mode is set before the host is opened, because the tab's state is checked as it is after
    // loading.
    Net()->SetResetModeConfig(0);
    Host* host = Open(m_config);
    Tab* tab = host->ReconnectionTab();
    // Another tab is in front, so isVisible would be false for any control here. isVisibleTo asks
    // whether the list would show if its tab did, which tells a list hidden on its own account
    // from one merely on a hidden tab.
    EXPECT_FALSE(tab->ResetModeList()->isVisibleTo(tab));
    // The casts give the braced list one element type, as the boxes and edits are different
    // classes.
    for (QWidget* control : {static_cast<QWidget*>(tab->FailoverBox()), static_cast<QWidget*>(tab->PingBox()),
                             static_cast<QWidget*>(tab->RestartBox()), static_cast<QWidget*>(tab->PingIntervalEdit())})
        EXPECT_FALSE(control->isEnabled()) << "reset mode 0 disables the whole tab";
    // The host takes its tabs with it, so the tab pointer must not be used again until it is set
    // from the new host below.
    delete host;

    Net()->SetResetModeConfig(1);
    host = Open(m_config);
    tab = host->ReconnectionTab();
    // The tab has to be in front before its boxes can be clicked.
    Choose(host, Host::kReconnectionTab);
    EXPECT_TRUE(tab->PingAddressEdit()->isEnabled());
    // The model starts with the ping check on, so this first click clears it. Only the two ping
    // edits may follow; the failover and restart controls stay enabled.
    m_harness.Click(tab->PingBox());
    EXPECT_EQ(Net()->GetReconnectionByPing(), 0);
    EXPECT_FALSE(tab->PingAddressEdit()->isEnabled());
    EXPECT_FALSE(tab->PingIntervalEdit()->isEnabled());
    EXPECT_TRUE(tab->FailoverBox()->isEnabled());
    EXPECT_TRUE(tab->RestartBox()->isEnabled());
    EXPECT_TRUE(tab->RestartHoursEdit()->isEnabled());
    // Ping is switched on again here, and restart after its own check below, because the cases
    // further down type into edits that these boxes enable.
    m_harness.Click(tab->PingBox());
    m_harness.Click(tab->RestartBox());
    EXPECT_EQ(Net()->GetReconnectionSystemReconnect(), 0);
    EXPECT_FALSE(tab->RestartHoursEdit()->isEnabled());
    m_harness.Click(tab->RestartBox());
    m_harness.Click(tab->FailoverBox());
    EXPECT_EQ(Net()->GetReconnectionSimRedundantCheck(), 0);

    struct Case {
        QLineEdit* edit;
        const char* text;
        bool stored;
    };
    // The cases pin the limits from both sides: an interval of 10 to 600, with 9 and 601 refused,
    // and at most 24 restart hours, with 0 and 25 refused. An empty ping address is accepted. The
    // last accepted text of each edit is the one checked in the property after the loop.
    const Case cases[] = {
        {tab->PingAddressEdit(), "", true},
        {tab->PingAddressEdit(), "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {tab->PingAddressEdit(), "8.8.8.8", true},
        {tab->PingIntervalEdit(), "9", false},
        {tab->PingIntervalEdit(), "601", false},
        {tab->PingIntervalEdit(), "10", true},
        {tab->PingIntervalEdit(), "600", true},
        {tab->RestartHoursEdit(), "0", false},
        {tab->RestartHoursEdit(), "25", false},
        {tab->RestartHoursEdit(), "24", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_box.Recorder().Clear();
        // Read anew for each case, since an accepted case changes what a later refusal must
        // restore.
        const QString before = c.edit->text();
        Enter(c.edit, QString::fromLatin1(c.text));
        EXPECT_EQ(m_box.Count(), c.stored ? 0u : 1u);
        EXPECT_EQ(c.edit->text(), c.stored ? QString::fromLatin1(c.text) : before);
    }
    EXPECT_EQ(Net()->GetReconnectionDestIP(), "8.8.8.8");
    EXPECT_EQ(Net()->GetReconnectionRetryInterval(), 600);
    EXPECT_EQ(Net()->GetReconnectionSystemReconnectHour(), 24);
}

TEST_F(CellularPagesTest, PortForwardingEntriesAreEditedInTheirCellsAndClashesAreRefused)
{
    Host* host = Open(m_config);
    Choose(host, Host::kPortForwardingTab);
    PortForwarding* tab = host->PortForwardingTab();
    CInCellListCtrl* list = tab->List();
    // The row count comes from MaxPortForwardingQuantity=4, and the rows are numbered from 0, so
    // row 2 shows the text 2.
    ASSERT_EQ(list->GetItemCount(), 4);
    EXPECT_FALSE(list->isEnabled()) << "off at opening";
    // The note names the first expansion slot address of the model's LAN section.
    EXPECT_TRUE(tab->Note()->text().contains("192.168.127.1"));
    EXPECT_EQ(list->GetItemText(2, PortForwarding::kIndexColumn), "2");
    EXPECT_EQ(list->GetItemText(0, PortForwarding::kInternalIpColumn), Net()->GetPortForwardingEntry(0)->InternalIpText());
    // Forwarding is off in the model, so this click switches it on. The cell edits below need the
    // list to be enabled.
    m_harness.Click(tab->EnableBox());
    EXPECT_EQ(Net()->GetPortForwardingEnable(), 1);
    EXPECT_TRUE(list->isEnabled());

    // The entry is enabled by setting the list's check mark from code, and that also has to reach
    // the property.
    list->SetCheck(1, true);
    EXPECT_EQ(Net()->GetPortForwardingEntry(1)->enable, 1);

    // Entry 0 gets public port 80 over TCP; entry 2 (disabled) the same port over UDP is no clash.
    EditCell(list, 0, PortForwarding::kPublicPortColumn, QStringLiteral("80"));
    EXPECT_EQ(Net()->GetPortForwardingEntry(0)->publicPort, 80);
    // The protocol is changed before the port. With TCP still set, giving entry 2 port 80 would
    // clash with entry 0 and be refused.
    m_harness.ClickCell(list, 2, PortForwarding::kProtocolColumn);
    ASSERT_TRUE(list->CellList()->isVisible());
    m_harness.PickListEntry(list->CellList(), 0);
    m_harness.Activate();
    // UDP is entry 0 of the cell's list and is stored as 0, so the index chosen and the value
    // stored agree.
    EXPECT_EQ(Net()->GetPortForwardingEntry(2)->protocol, 0);
    EXPECT_EQ(list->GetItemText(2, PortForwarding::kProtocolColumn), "UDP");
    EditCell(list, 2, PortForwarding::kPublicPortColumn, QStringLiteral("80"));
    EXPECT_EQ(Net()->GetPortForwardingEntry(2)->publicPort, 80);
    EXPECT_EQ(m_box.Count(), 0u);

    // Entry 3 on TCP port 80 clashes with entry 0, disabled or not.
    EditCell(list, 3, PortForwarding::kPublicPortColumn, QStringLiteral("80"));
    ASSERT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(m_box.Recorder().Last().text, "Invalid settings! Index 3 and 0 have the same protocol and public port.");
    EXPECT_EQ(m_box.Recorder().Last().kind, PromptKind::Error);
    // Port 4 is what entry 3 held before the edit. A refused cell has to leave both the property
    // and the shown text at the old value.
    EXPECT_EQ(Net()->GetPortForwardingEntry(3)->publicPort, 4);
    EXPECT_EQ(list->GetItemText(3, PortForwarding::kPublicPortColumn), "4");

    // The same internal address and port as entry 1.
    const QString address = Net()->GetPortForwardingEntry(1)->InternalIpText();
    EditCell(list, 3, PortForwarding::kInternalPortColumn, QString::number(Net()->GetPortForwardingEntry(1)->internalPort));
    EditCell(list, 3, PortForwarding::kInternalIpColumn, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(Net()->GetPortForwardingEntry(3)->InternalIpText(), "10.0.0.7");
    // The public port clash already counted one box, so the recorder is emptied before the next
    // refusal is counted.
    m_box.Recorder().Clear();
    EditCell(list, 3, PortForwarding::kInternalIpColumn, address);
    ASSERT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(m_box.Recorder().Last().text, "Invalid settings! Index 3 and 1 have the same internal IP and internal port.");
    EXPECT_EQ(list->GetItemText(3, PortForwarding::kInternalIpColumn), "10.0.0.7");

    // A null message means that only the box itself is checked for that row, not its wording.
    struct Refused {
        int column;
        const char* text;
        const char* message;
    };
    // Ports 0 and 65536 lie just outside what 16 bits can hold as a usable port. The last address
    // is refused for its form: its final part is written with leading zeros.
    for (const Refused& r : {Refused{PortForwarding::kPublicPortColumn, "0", nullptr},
                             Refused{PortForwarding::kInternalPortColumn, "65536", nullptr},
                             Refused{PortForwarding::kInternalIpColumn, "0.0.0.0", "Invalid IP Address."},
                             Refused{PortForwarding::kInternalIpColumn, "10.0.0.001", "Invalid IP Address."}}) {
        SCOPED_TRACE(r.text);
        m_box.Recorder().Clear();
        // Taken from the same column before the edit, as the cases use different cells of row 3.
        const QString before = list->GetItemText(3, r.column);
        EditCell(list, 3, r.column, QString::fromLatin1(r.text));
        ASSERT_EQ(m_box.Count(), 1u);
        if (r.message) {
            EXPECT_EQ(m_box.Recorder().Last().text, r.message);
        }
        EXPECT_EQ(list->GetItemText(3, r.column), before);
    }
}

TEST_F(CellularPagesTest, DDNSAndDataAccessFollowTheirSwitchesAndCheckTheirFields)
{
    Host* host = Open(m_config);
    Choose(host, Host::kDDNSTab);
    CNetworkCellularTabDDNSSetting* ddns = host->DDNSTab();
    // The model has EnableDDNS=0, so the fields start disabled and the click on the box below is
    // what opens them.
    EXPECT_FALSE(ddns->ProviderList()->isEnabled());
    EXPECT_FALSE(ddns->EditAt(CNetworkCellularTabDDNSSetting::kPassword)->isEnabled());
    m_harness.Click(ddns->EnableBox());
    EXPECT_EQ(Net()->GetEnableDDNS(), 1);
    EXPECT_TRUE(ddns->EditAt(CNetworkCellularTabDDNSSetting::kHostName)->isEnabled());
    // Index 1 is the second of the two servers in the model file.
    Pick(ddns->ProviderList(), 1);
    EXPECT_EQ(Net()->GetDDNSServerAddressConfig(), 1);
    QLineEdit* hostName = ddns->EditAt(CNetworkCellularTabDDNSSetting::kHostName);
    EXPECT_EQ(hostName->maxLength(), 200);
    // The edit itself takes up to 200 characters, so 61 can be typed and the refusal comes from
    // the check on leaving. The limit is 60: one more is refused and the stored empty name
    // returns, while exactly 60 is stored.
    Enter(hostName, QString(61, u'h'));
    EXPECT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(hostName->text(), "");
    Enter(hostName, QString(60, u'h'));
    EXPECT_EQ(Net()->GetDDNSHostName(), QString(60, u'h'));
    QLineEdit* password = ddns->EditAt(CNetworkCellularTabDDNSSetting::kPassword);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    Enter(password, QStringLiteral("s3cret"));
    EXPECT_EQ(Net()->GetDDNSPassword(), "s3cret");

    Choose(host, Host::kDataAccessTab);
    CNetworkCellularTabGatewaySetting* gateway = host->DataAccessTab();
    CIPAddressCtrl* address = gateway->AddressControl();
    EXPECT_FALSE(address->isEnabled());
    m_harness.Click(gateway->EnableBox());
    EXPECT_EQ(Net()->GetEnableGateway(), 1);
    // Asserted, because the steps below need an address control that can take the focus.
    ASSERT_TRUE(address->isEnabled());
    m_box.Recorder().Clear();
    // Nothing is typed: entering and leaving the control is enough to run the check on its blank
    // address.
    m_harness.Focus(address->FieldEdit(0));
    m_harness.Leave();
    ASSERT_EQ(m_box.Count(), 1u) << "a blank address is refused";
    EXPECT_EQ(m_box.Recorder().Last().text, kInvalidAddress);
    EXPECT_TRUE(address->IsBlank()) << "with none stored it stays blank";
    // The window is made active again after the refusal, before the address is typed.
    m_harness.Activate();
    m_harness.Focus(address->FieldEdit(0));
    m_harness.Type(QStringLiteral("10.2.3.4"));
    m_harness.Leave();
    EXPECT_EQ(Net()->GetGatewayIPAddress(), "10.2.3.4");

    using G = CNetworkCellularTabGatewaySetting;
    // number selects one of the tab's numeric edits, and stored tells whether the text must be
    // kept or give way to the earlier one.
    struct Case {
        int number;
        const char* text;
        bool stored;
    };
    // Zero is refused for the port but accepted for the unique id and the heartbeat. The upper
    // limit is 65535: the port takes it, and the heartbeat refuses 65536.
    for (const Case& c : {Case{G::kPort, "0", false}, Case{G::kPort, "65535", true}, Case{G::kUniqueId, "0", true},
                          Case{G::kHeartbeat, "0", true}, Case{G::kHeartbeat, "65536", false}}) {
        SCOPED_TRACE(c.text);
        m_box.Recorder().Clear();
        QLineEdit* edit = gateway->NumberEdit(c.number);
        const QString before = edit->text();
        Enter(edit, QString::fromLatin1(c.text));
        EXPECT_EQ(m_box.Count(), c.stored ? 0u : 1u);
        EXPECT_EQ(edit->text(), c.stored ? QString::fromLatin1(c.text) : before);
    }
    EXPECT_EQ(Net()->GetGatewayPort(), 65535);
    EXPECT_EQ(Net()->GetGatewayUniqueID(), 0);
    // The refused 65536 came after the accepted 0, so the heartbeat must still be 0.
    EXPECT_EQ(Net()->GetGatewayHeartbeat(), 0);
    // Passwords were typed and several entries refused by now, yet these tabs wrote nothing to the
    // log; on them a refusal is told by its box alone.
    EXPECT_TRUE(m_log.Lines().isEmpty());
}

} // namespace
