// The tag push's server connection pages on three main units (another series, a K3100 and a
// Z3100 with rule schedules): the enable box and the server modes, the equal-address refusal,
// the heartbeat, port and retry checks, the Z3100 update schedules and the server list.

#include "VOPCGeneralPage.h"
#include "VOPCGeneralPage_Z3100.h"
#include "VOPCServerPage.h"
#include "VOPCServerSetting.h"

#include "AddressFieldText.h"
#include "IPAddressCtrl.h"
#include "ListCtrlEx.h"
#include "ModelTestSupport.h"
#include "PageHarness.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "ModelProfiles.h"
#include "TFScheduleItem.h"
#include "TFproperty.h"
#include "properties/DeviceVOPCProperty.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// Writes three model profiles; a test then calls Make for a configuration and Open for the page on
// it. Make must come first, because it also sets m_vopc, through which the tests compare what the
// page stored with what it shows.
class VOPCServerSettingTest : public ModelTest {
protected:
    VOPCServerSettingTest()
    {
        for (const auto& [key, k3100, z3100] : {std::tuple{"V-MAIN", 0, 0}, std::tuple{"V-K3100", 1, 0}, std::tuple{"V-Z3100", 0, 1}}) {
            // QString::arg fills the lowest-numbered marker still left, so the order of the calls
            // must follow %1 to %3: key, K3100 flag, Z3100 flag. ServerCount=3 is the row count
            // the server-list test expects.
            const QString text = QStringLiteral("[General]\nModel=%1\nHWID=0x7301\nBrainModel=1\nExpansionModel=0\n"
                                                "ConfigVersion=2.1.0\nIsK3100Device=%2\nIsZ3100Device=%3\nT&FEnable=1\n"
                                                "\n[Setting]\nSettingCount=2\nSetting1=GeneralInfo\nSetting2=VOPC\n"
                                                "\n[VOPC]\nServerCount=3\n")
                                     .arg(QString::fromLatin1(key))
                                     .arg(k3100)
                                     .arg(z3100);
            m_folders.WriteFile(QStringLiteral("program/Model/%1.ini").arg(QString::fromLatin1(key)), text.toUtf8());
        }
        // The profiles have to be on disk before this load, since Make looks its model up by key
        // afterwards.
        LoadModelProfiles();
    }
    // Adds a configuration of the given model and prepares its push property before the page
    // exists, so the page loads known values: servers 0 and 1 have different addresses and the
    // push is enabled. Server 2 keeps its defaults.
    CDeviceConfig* Make(const char* key)
    {
        CDeviceConfig* config = m_group.AddDeviceConfig(QString::fromLatin1(key));
        EXPECT_NE(config, nullptr);
        m_vopc = dynamic_cast<CDeviceVOPCProperty*>(config->GetSlot(0)->GetPropertyByType(kPropVOPC));
        EXPECT_NE(m_vopc, nullptr);
        // Addresses are held with the first number in the highest byte: 0x0A000001 is 10.0.0.1.
        m_vopc->GetServer(0)->IP = 0x0A000001;
        m_vopc->GetServer(1)->IP = 0x0A000002;
        m_vopc->GetModuleSetting()->ModuleEnable = 1;
        return config;
    }
    CVOPCServerSetting& Open(CDeviceConfig* config)
    {
        m_page = std::make_unique<CVOPCServerSetting>(config);
        EXPECT_TRUE(m_page->Create(CVOPCServerSetting::kTemplateId, m_harness.Window()));
        m_page->SetDeviceConfig(config);
        m_harness.Show(m_page.get());
        // Prompts raised while the page was built and loaded are dropped, so a test sees those of
        // its own actions.
        m_prompter.Clear();
        return *m_page;
    }
    CVOPCGeneralPage& General() { return *m_page->GeneralPage(); }
    // Sets an address with the focus in the control, takes the focus away and returns the text of
    // the last prompt. An empty result means that nothing was refused.
    QString EnterAddress(int index, const QString& text)
    {
        m_prompter.Clear();
        CIPAddressCtrl* address = General().ServerAddress(index);
        m_harness.Focus(address->FieldEdit(0));
        SetIPAddressCtrlText(*address, text);
        m_harness.Leave();
        return m_prompter.Count() ? m_prompter.Last().text : QString();
    }
    QString Enter(QLineEdit* edit, const QString& text)
    {
        m_prompter.Clear();
        m_harness.Focus(edit);
        m_harness.Retype(edit, text);
        m_harness.Leave();
        return m_prompter.Count() ? m_prompter.Last().text : QString();
    }
    QString Shown(int index)
    {
        QString text;
        GetIPAddressCtrlText(*General().ServerAddress(index), text);
        return text;
    }

    // Members are destroyed in reverse order, so the page goes before the harness window it was
    // created in and before the group its configuration was added to.
    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CDeviceVOPCProperty* m_vopc = nullptr;
    CPageHarness m_harness{QSize(900, 700)};
    std::unique_ptr<CVOPCServerSetting> m_page;
};

TEST_F(VOPCServerSettingTest, TheFirstServerMayShareTheSecondsAddressOnlyInSingleServerMode)
{
    Open(Make("V-MAIN"));
    EXPECT_TRUE(General().ModeButton(0)->isChecked());
    EXPECT_FALSE(General().ServerAddress(1)->isEnabled());
    EXPECT_EQ(EnterAddress(0, QStringLiteral("10.0.0.2")), QString());
    EXPECT_EQ(m_vopc->GetServer(0)->IP, 0x0A000002u);

    m_harness.Click(General().ModeButton(1));
    EXPECT_EQ(m_vopc->GetModuleSetting()->OPMode, 1);
    // Equal stored addresses only warn when the mode is chosen.
    EXPECT_EQ(m_prompter.Last().text, CVOPCGeneralPage::kSameAddressText);
    EXPECT_TRUE(General().ServerAddress(1)->isEnabled());
    EXPECT_FALSE(General().RetryTimesEdit()->isEnabled());
    EXPECT_EQ(EnterAddress(0, QStringLiteral("10.0.0.3")), QString());
    EXPECT_EQ(EnterAddress(0, QStringLiteral("10.0.0.2")), CVOPCGeneralPage::kSameAddressText);
    EXPECT_EQ(m_vopc->GetServer(0)->IP, 0x0A000003u);
    EXPECT_EQ(Shown(0), QStringLiteral("10.0.0.3"));
    // The check works from the second box too, this time against the first server's 10.0.0.3.
    EXPECT_EQ(EnterAddress(1, QStringLiteral("10.0.0.3")), CVOPCGeneralPage::kSameAddressText);
    EXPECT_EQ(Shown(1), QStringLiteral("10.0.0.2"));

    m_harness.Click(General().ModeButton(2));
    EXPECT_EQ(m_vopc->GetModuleSetting()->OPMode, 2);
    EXPECT_TRUE(General().RetryTimesEdit()->isEnabled());
}

TEST_F(VOPCServerSettingTest, ThePortGoesToEveryServerAndTheNumbersAreChecked)
{
    Open(Make("V-MAIN"));
    EXPECT_EQ(General().PortEdit()->text(), QStringLiteral("9900"));
    Enter(General().PortEdit(), QStringLiteral("9911"));
    for (uint32_t i = 0; i < m_vopc->GetServerCount(); ++i)
        EXPECT_EQ(m_vopc->GetServer(i)->Port, 9911);
    // Checked on every change: an emptied edit is refused at once.
    m_prompter.Clear();
    // Select-all and one Backspace empty the edit in a single change. One prompt is expected, so
    // putting 30 back must not raise a second.
    m_harness.Focus(General().HeartbeatEdit());
    General().HeartbeatEdit()->selectAll();
    QTest::keyClick(General().HeartbeatEdit(), Qt::Key_Backspace);
    EXPECT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(General().HeartbeatEdit()->text(), QStringLiteral("30"));
    Enter(General().HeartbeatEdit(), QStringLiteral("45"));
    EXPECT_EQ(m_vopc->GetModuleSetting()->Heartbeat, 45);

    // Mode 2 enables the retry edits, so it has to be chosen before they can be typed into.
    m_harness.Click(General().ModeButton(2));
    // The upper bound for retry times is 10: 11 is refused and the edit returns to 3, while 10 is
    // stored. An interval of 0 is refused and the stored 3 is kept.
    EXPECT_FALSE(Enter(General().RetryTimesEdit(), QStringLiteral("11")).isEmpty());
    EXPECT_EQ(General().RetryTimesEdit()->text(), QStringLiteral("3"));
    EXPECT_EQ(Enter(General().RetryTimesEdit(), QStringLiteral("10")), QString());
    EXPECT_EQ(m_vopc->GetModuleSetting()->FailOverRetryTimes, 10);
    EXPECT_FALSE(Enter(General().RetryIntervalEdit(), QStringLiteral("0")).isEmpty());
    EXPECT_EQ(m_vopc->GetModuleSetting()->FailOverRetryInterval, 3);
}

TEST_F(VOPCServerSettingTest, TheEnableBoxSwitchesTheControlsAndRestoresTheModesEnables)
{
    Open(Make("V-MAIN"));
    m_harness.Click(General().EnableBox());
    EXPECT_EQ(m_vopc->GetModuleSetting()->ModuleEnable, 0);
    for (QWidget* control : std::initializer_list<QWidget*>{General().ModeButton(0), General().ModeButton(1),
                                                            General().ServerAddress(0), General().HeartbeatEdit(),
                                                            General().PortEdit(), General().Note()})
        EXPECT_FALSE(control->isEnabled());
    // Ticking the box again must not enable everything: mode 0 is still chosen, so the second
    // address and the retry interval stay disabled.
    m_harness.Click(General().EnableBox());
    EXPECT_TRUE(General().ServerAddress(0)->isEnabled());
    EXPECT_FALSE(General().ServerAddress(1)->isEnabled());
    EXPECT_FALSE(General().RetryIntervalEdit()->isEnabled());
}

TEST_F(VOPCServerSettingTest, AK3100PushesToTwoServers)
{
    CDeviceConfig* config = Make("V-K3100");
    // Read before the page opens, so a load that wrote the displayed mode back into the property
    // would be noticed.
    const int stored = m_vopc->GetModuleSetting()->OPMode;
    Open(config);
    EXPECT_TRUE(General().ModeButton(1)->isChecked());
    EXPECT_FALSE(General().ModeButton(0)->isEnabled());
    EXPECT_FALSE(General().ModeButton(2)->isEnabled());
    EXPECT_EQ(m_vopc->GetModuleSetting()->OPMode, stored);
    // Switching off and on again sets the controls' enables anew, which must not bring back the
    // two modes this model does not offer.
    m_harness.Click(General().EnableBox());
    m_harness.Click(General().EnableBox());
    EXPECT_TRUE(General().ModeButton(1)->isChecked());
    EXPECT_FALSE(General().ModeButton(0)->isEnabled());
    EXPECT_FALSE(General().ModeButton(2)->isEnabled());
}

TEST_F(VOPCServerSettingTest, AZ3100PushesAlwaysOrDuringTheTickedSchedules)
{
    CDeviceConfig* config = Make("V-Z3100");
    auto* rules = dynamic_cast<CTFproperty*>(config->GetSlot(0)->GetPropertyByType(kPropTapflow));
    ASSERT_NE(rules, nullptr);
    // The rules know schedules 100 and 101, while the push list below names 101 and 999. So 101
    // has a ticked row, 100 an unticked one, and 999 has no schedule and no row.
    for (int index : {100, 101}) {
        auto schedule = std::make_unique<TFScheduleItem>();
        schedule->name = QStringLiteral("S%1").arg(index);
        schedule->index = index;
        rules->GetScheduleList()->list.push_back(std::move(schedule));
    }
    *m_vopc->GetScheduleList() = {101, 999};
    m_vopc->SetUploadOption(1);
    CVOPCServerSetting& page = Open(config);
    auto* z3100 = qobject_cast<CVOPCGeneralPage_Z3100*>(page.GeneralPage());
    ASSERT_NE(z3100, nullptr);
    EXPECT_FALSE(z3100->Note()->isVisible());
    CListCtrlEx* list = z3100->ScheduleList();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetHeaderItemCount(), 3);
    EXPECT_TRUE(z3100->ByScheduleButton()->isChecked());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_FALSE(list->GetCheck(0));
    EXPECT_TRUE(list->GetCheck(1));
    // A tick appends the index at the end and an untick removes that index alone: {101, 999}
    // becomes {101, 999, 100} and then {999, 100}. The unknown 999 is kept both times.
    list->SetCheck(0, true);
    EXPECT_EQ(*m_vopc->GetScheduleList(), (std::vector<int32_t>{101, 999, 100}));
    list->SetCheck(1, false);
    EXPECT_EQ(*m_vopc->GetScheduleList(), (std::vector<int32_t>{999, 100}));
    m_harness.Click(z3100->AlwaysButton());
    EXPECT_EQ(m_vopc->GetUploadOption(), 0);
    EXPECT_FALSE(list->isEnabled());

    // Loading again rebuilds the rows, changes no list and keeps three columns.
    page.ChooseTab(CVOPCServerSetting::kGeneralTab);
    EXPECT_EQ(list->GetHeaderItemCount(), 3);
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(*m_vopc->GetScheduleList(), (std::vector<int32_t>{999, 100}));
}

TEST_F(VOPCServerSettingTest, TheServerPageListsEveryRecord)
{
    CVOPCServerSetting& page = Open(Make("V-MAIN"));
    page.ChooseTab(CVOPCServerSetting::kServerTab);
    EXPECT_TRUE(page.ServerPage()->isVisible());
    EXPECT_FALSE(page.GeneralPage()->isVisible());
    CListCtrlEx* list = page.ServerPage()->List();
    ASSERT_EQ(list->GetItemCount(), 3);
    // Numbers start at 0, so row 1 shows 1 and holds the address Make gave the second server.
    EXPECT_EQ(list->GetItemText(1, 0), QStringLiteral("1"));
    EXPECT_EQ(list->GetItemText(1, 1), QStringLiteral("10.0.0.2"));
    EXPECT_EQ(list->GetItemText(2, 2), QStringLiteral("9900"));
}

} // namespace
