// The settings form: tabs per object kind with their texts, no rebuild within one configuration
// or from device to device, the hint, the refused simulation through a rule-page double, and the
// layout's minimum sizes and logo.

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "HostedPages.h"
#include "MainFrame.h"
#include "SettingForm.h"
#include "ShellTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceMgr.h"
#include "Folders.h"
#include "GroupMgr.h"
#include "TFproperty.h"

#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QTabBar>
#include <QTreeWidget>

namespace {

using Kinds = std::vector<int>;

// A rule page that records what the form asks of it.
class CRulePageDouble final : public IRulePage {
public:
    // Null before CreatePage, and null again once the parent has deleted the window, because the
    // double holds it only through a QPointer.
    QWidget* Window() override { return m_window.data(); }
    void CreatePage(QWidget* parent, int w, int h) override
    {
        // The requested size goes into the log and is not applied to the window. The window
        // belongs to the parent, so the double never deletes it.
        log.append(QStringLiteral("CreatePage(%1x%2)").arg(w).arg(h));
        m_window = new QWidget(parent);
    }
    void SetSimulationMode(int mode) override { log.append(QStringLiteral("Mode(%1)").arg(mode)); }
    void SetDeviceConfig(CDeviceConfig* config) override { this->config = config; }
    int StartSimulation(const QString& path) override
    {
        log.append(QStringLiteral("Start"));
        startPath = path;
        // Sampled during the call: it proves that the file was already written when the page was
        // asked, whatever happens to it afterwards.
        fileExisted = QFileInfo::exists(path);
        return startAnswer;
    }
    void ResetEngine(int flag) override { log.append(QStringLiteral("Reset(%1)").arg(flag)); }

    QPointer<QWidget> m_window;
    CDeviceConfig* config = nullptr;
    QStringList log;
    QString startPath;
    bool fileExisted = false;
    // 1 accepts the simulation and is the default; a test sets 0 to have it refused.
    int startAnswer = 1;
};

class SettingFormTest : public ShellTest {
protected:
    SettingFormTest()
    {
        // The switches decide the tabs. N-ALL has rules and peer-to-peer and gets all four kinds,
        // N-P2P lacks T&FEnable and gets no rule tabs, and X-1 is an expansion model that the
        // tests put into a slot of N-ALL.
        AddModel({QStringLiteral("N-ALL"), {{"T&FEnable", "1"}, {"P2PEnable", "1"}, {"SupportExpansionCount", "2"}},
                  {"GeneralInfo", "IO Setting"}});
        AddModel({QStringLiteral("N-P2P"), {{"P2PEnable", "1"}}, {"GeneralInfo"}});
        AddModel({QStringLiteral("X-1"), {{"BrainModel", "0"}, {"ExpansionModel", "1"}}, {"IO Setting"}});
        SetRulePageProvider([this](CTFproperty*) { return &m_rulePage; });
        m_frame.resize(1200, 900);
        m_frame.InitPanels();
        m_prompter.Clear(); // the first start's word on the previous project
    }

    // Adds a configuration to group 0 and then its rows to the panel by hand, since nothing here
    // goes through the program's own dialogs. The result is used without a null check, so the
    // model must have been added with AddModel first.
    CDeviceConfig* AddConfig(const QString& model)
    {
        CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(model);
        QTreeWidgetItem* item = Panel()->InsertConfigItem(Panel()->ConfigRoot(), config);
        // Starts at 1: slot 0 gets no row of its own below the configuration.
        for (int i = 1; i < config->GetSlotCount(); ++i)
            Panel()->InsertSlotItem(item, config, config->GetSlot(i));
        return config;
    }
    // Looks only at the direct children of the root, so slot rows are not searched. Null when the
    // configuration has no row.
    QTreeWidgetItem* ItemOf(CDeviceConfig* config)
    {
        for (int i = 0; i < Panel()->ConfigRoot()->childCount(); ++i) {
            if (CDeviceForm::ObjectOf(Panel()->ConfigRoot()->child(i)).Config() == config)
                return Panel()->ConfigRoot()->child(i);
        }
        return nullptr;
    }
    // Changes the tab through the tab bar, so that the form reacts as it does to a user's choice.
    // The kind is compared with the tab's data because the position depends on the object: kind 4
    // is at index 3 for N-ALL but at index 1 for N-P2P. A kind without a tab leaves the selection
    // alone.
    void SelectTab(int kind)
    {
        QTabBar* tabs = Form()->TabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabData(i).toInt() == kind)
                tabs->setCurrentIndex(i);
        }
    }
    CDeviceForm* Panel() { return m_frame.GetDeviceForm(); }
    CSettingForm* Form() { return m_frame.GetSettingForm(); }

    // Declared before the frame and therefore destroyed after it: the form may use the double for
    // as long as the frame lives.
    CRulePageDouble m_rulePage;
    // Constructed before the constructor's body runs, that is, before the models and the rule page
    // provider are set; InitPanels comes after both.
    CMainFrame m_frame;
};

TEST_F(SettingFormTest, TabsPerObjectKindWithTheirTexts)
{
    CDeviceConfig* all = AddConfig(QStringLiteral("N-ALL"));
    CDeviceConfig* p2p = AddConfig(QStringLiteral("N-P2P"));

    Form()->SetCurrentObject(ShellObject::Of(all), 0, CSettingForm::kSettingsTab);
    EXPECT_EQ(Form()->TabKinds(), (Kinds{1, 2, 3, 4}));
    QStringList texts;
    for (int i = 0; i < Form()->TabBar()->count(); ++i)
        texts.append(Form()->TabBar()->tabText(i));
    // The rule tabs keep their widening spaces on this platform.
    EXPECT_EQ(texts, QStringList({"Settings", "Tapflow Plus          ", "Tapflow Plus Simulator   ", "Peer-to-Peer"}));
    // isHidden reads the widget's own flag, so the answer does not depend on whether the frame
    // itself is on the screen. The other visibility checks on the form rely on this too.
    EXPECT_TRUE(Form()->Hint()->isHidden());

    // Peer-to-peer without rules.
    Form()->SetCurrentObject(ShellObject::Of(p2p), 0, CSettingForm::kSettingsTab);
    EXPECT_EQ(Form()->TabKinds(), (Kinds{1, 4}));

    // The group manager shows the hint and no tab.
    Form()->SetCurrentObject(ShellObject::Of(CGroupMgr::GetInstance()), 0, CSettingForm::kNoTab);
    EXPECT_TRUE(Form()->TabKinds().empty());
    EXPECT_FALSE(Form()->Hint()->isHidden());
    EXPECT_EQ(Form()->Hint()->text(), "Please add configuration to start using Plexaro.");
    EXPECT_TRUE(Form()->ScrollArea()->isHidden());
    EXPECT_EQ(Form()->GetCurrentTabKind(), CSettingForm::kNoTab);

    Form()->SetCurrentObject(ShellObject::Of(CDeviceMgr::GetInstance()), 0, CSettingForm::kDeploymentTab);
    EXPECT_EQ(Form()->TabKinds(), (Kinds{6}));
    // The deployment page takes the place of the settings tree; the two are not shown together.
    EXPECT_FALSE(Form()->DeployPage()->Window()->isHidden());
    EXPECT_TRUE(Form()->SettingTree()->isHidden());
}

// RuleTabText is static and takes the version code as an argument, so both outcomes can be checked
// on one machine and without a frame. Codes 1 and 0 lose the trailing spaces, 6 and 4 keep them.
TEST(SettingFormRuleTabs, TrailingSpacesGoOnlyForXpAndUnknownVersions)
{
    struct {
        int code;
        const char* editor;
        const char* simulator;
    } rows[] = {{1, "Tapflow Plus", "Tapflow Plus Simulator"},
                {0, "Tapflow Plus", "Tapflow Plus Simulator"},
                {6, "Tapflow Plus          ", "Tapflow Plus Simulator   "},
                {4, "Tapflow Plus          ", "Tapflow Plus Simulator   "}};
    for (const auto& row : rows) {
        // 1020 asks for the editor's text, 1022 in the next line for the simulator's. The code is
        // printed on failure to tell which row broke.
        EXPECT_EQ(CSettingForm::RuleTabText(1020, row.code), row.editor) << row.code;
        EXPECT_EQ(CSettingForm::RuleTabText(1022, row.code), row.simulator) << row.code;
    }
}

TEST_F(SettingFormTest, SecondSlotOfTheShownConfigurationKeepsTabAndTree)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-ALL"));
    CDeviceConfigSlot* slot = config->AddDeviceConfigSlot(QStringLiteral("X-1"), 1, false, 1);
    Form()->SetCurrentObject(ShellObject::Of(config), 0, CSettingForm::kSettingsTab);
    // The widget stays the same through a rebuild while its items are replaced, so the tree
    // pointer can be kept but the top item has to be fetched anew for each check.
    QTreeWidget* tree = Form()->SettingTree()->Tree();
    tree->topLevelItem(0)->setText(0, "marked"); // only a rebuild removes the mark

    Form()->SetCurrentObject(ShellObject::Of(slot), 0, CSettingForm::kSettingsTab);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "marked");
    // The second argument forces the rebuild: with 0 the mark survived the step from configuration
    // to slot, with 1 the row gets its real text back.
    Form()->SetCurrentObject(ShellObject::Of(slot), 1, CSettingForm::kSettingsTab);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "System");

    SelectTab(CSettingForm::kP2PTab);
    // The call asks for the Settings tab, yet the peer-to-peer tab stays: the slot shown before
    // belongs to this configuration, so the requested tab is not applied.
    Form()->SetCurrentObject(ShellObject::Of(config), 0, CSettingForm::kSettingsTab);
    EXPECT_EQ(Form()->GetCurrentTabKind(), CSettingForm::kP2PTab);
    EXPECT_EQ(Form()->P2PPage()->Window()->isHidden(), false);
}

TEST_F(SettingFormTest, DeviceToDeviceKeepsTheDeploymentTab)
{
    SearchResultEntry entry;
    CDevice* first = CDeviceMgr::GetInstance()->AddFromSearchEntry(entry);
    CDevice* second = CDeviceMgr::GetInstance()->AddFromSearchEntry(entry);
    Form()->SetCurrentObject(ShellObject::Of(first), 0, CSettingForm::kDeploymentTab);
    // Writing over the tab's text shows whether the bar is filled again. Going to the second
    // device keeps the mark; going to the device manager, an object of another kind, brings
    // "Deployment" back although the tab kind is the same.
    Form()->TabBar()->setTabText(0, "marked");
    Form()->SetCurrentObject(ShellObject::Of(second), 0, CSettingForm::kDeploymentTab);
    EXPECT_EQ(Form()->TabBar()->tabText(0), "marked");
    Form()->SetCurrentObject(ShellObject::Of(CDeviceMgr::GetInstance()), 0, CSettingForm::kDeploymentTab);
    EXPECT_EQ(Form()->TabBar()->tabText(0), "Deployment");
}

TEST_F(SettingFormTest, RefusedSimulationReturnsToTheEditorWithMessage60098)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-ALL"));
    // Selects the row in the panel instead of calling the form, so the test also covers the way
    // from the panel's selection to the form's tabs. The assertion below stops the test if that
    // link is broken.
    Panel()->ConfigTree()->setCurrentItem(ItemOf(config));
    ASSERT_EQ(Form()->TabKinds(), (Kinds{1, 2, 3, 4}));
    // Has to be set before the tab changes, because the form asks for the simulation within that
    // change.
    m_rulePage.startAnswer = 0;
    m_rulePage.log.clear();

    // Everything happens inside this call: the form creates the rule page, sets mode 1, writes the
    // configuration and starts. The answer 0 makes it show the message, go back to the editor tab,
    // set mode 0 and reset the engine.
    SelectTab(CSettingForm::kSimulatorTab);

    EXPECT_EQ(Form()->GetCurrentTabKind(), CSettingForm::kRuleEditorTab);
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, 60098);
    EXPECT_EQ(m_prompter.Last().text,
              "Some Tapflow Plus rules are incomplete. Please configure rules and then return to the simulation.");
    // The configuration went to the private temporary folder before the rule page was asked.
    EXPECT_EQ(m_rulePage.startPath, UserTempFolder() + "/OV_CFG.xml");
    EXPECT_TRUE(m_rulePage.fileExisted);
    EXPECT_EQ(m_rulePage.config, config);
    // The editor is shown in mode 0 and the engine was reset on the way back.
    EXPECT_EQ(m_rulePage.log.join(u' '), "CreatePage(990x600) Mode(1) Start Mode(0) Reset(1)");
    // Editor and simulator share one window, so it stays visible after the refusal.
    EXPECT_FALSE(m_rulePage.Window()->isHidden());
    EXPECT_TRUE(Form()->SettingTree()->isHidden());
}

TEST_F(SettingFormTest, AcceptedSimulationShowsTheRulePageInSimulationMode)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-ALL"));
    Panel()->ConfigTree()->setCurrentItem(ItemOf(config));
    SelectTab(CSettingForm::kSimulatorTab);
    EXPECT_EQ(Form()->GetCurrentTabKind(), CSettingForm::kSimulatorTab);
    EXPECT_EQ(m_prompter.Count(), 0u);
    // Start must be the last entry: a later Mode(0) or Reset would mean that the form had left the
    // simulation again.
    EXPECT_TRUE(m_rulePage.log.endsWith("Start"));
    EXPECT_TRUE(m_rulePage.log.contains("Mode(1)"));

    // Leaving the simulator for the Settings tab ends the simulation.
    m_rulePage.log.clear();
    SelectTab(CSettingForm::kSettingsTab);
    EXPECT_TRUE(m_rulePage.log.contains("Reset(1)"));
    EXPECT_TRUE(m_rulePage.Window()->isHidden());
    EXPECT_FALSE(Form()->SettingTree()->isHidden());
}

TEST_F(SettingFormTest, LayoutKeepsMinimumSizesAndTheLogo)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-ALL"));
    Form()->SetCurrentObject(ShellObject::Of(config), 0, CSettingForm::kSettingsTab);
    Form()->resize(500, 400);
    // Qt holds back the resize event of a widget that is not shown yet, so the layout is run
    // directly.
    Form()->LayoutPages();
    // 500x400 lies below the minimum for a configuration, so the tab control gets 900x730. The
    // page starts at (2, 30) and is 5 narrower and 35 lower than the control: 895x695.
    EXPECT_EQ(Form()->GetTabCtrl()->size(), QSize(900, 730));
    EXPECT_EQ(Form()->SettingTree()->geometry(), QRect(2, 30, 895, 695));
    ASSERT_NE(Form()->Logo(), nullptr);
    // The logo follows the form's real width, not the enlarged tab control: 500 - 69 puts it at x
    // = 431.
    EXPECT_EQ(Form()->Logo()->geometry(), QRect(500 - 69, 2, 66, 24));

    Form()->SetCurrentObject(ShellObject::Of(CDeviceMgr::GetInstance()), 0, CSettingForm::kDeploymentTab);
    // The device manager has a smaller minimum, 600x480, and it applies on the change of object
    // without another call of LayoutPages.
    EXPECT_EQ(Form()->GetTabCtrl()->size(), QSize(600, 480));

    Form()->resize(1000, 800);
    Form()->SetCurrentObject(ShellObject::Of(config), 0, CSettingForm::kSettingsTab);
    SelectTab(CSettingForm::kP2PTab);
    // 1000x800 exceeds both minimums, so the form's own size is used, and the same margins leave
    // 995x765 for the page.
    EXPECT_EQ(Form()->GetTabCtrl()->size(), QSize(1000, 800));
    EXPECT_EQ(Form()->P2PPage()->Window()->geometry(), QRect(2, 30, 995, 765));
    EXPECT_EQ(Form()->Logo()->geometry(), QRect(1000 - 69, 2, 66, 24));
}

TEST_F(SettingFormTest, TheDeploymentPageIsWhatTheDeviceListRefreshes)
{
    ASSERT_NE(DeployPageHost(), nullptr);
    EXPECT_EQ(DeployPageHost()->GetMassDeployPage(), Form()->GetMassDeployPage());
    // The cast compares both sides as interface pointers; the page object's own address may differ
    // from that of its interface part.
    EXPECT_EQ(Form()->GetMassDeployPage(), static_cast<IMassDeployPage*>(Form()->DeployPage()));
}

} // namespace
