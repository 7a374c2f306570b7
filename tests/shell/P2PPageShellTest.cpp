// The "Peer-to-Peer" tab of the main window's settings form shows the peer-to-peer map, with the
// program's own registrations, on configurations of the shipped models, in place of the
// placeholder; closing the project, deleting the configuration or loading it again from a file
// leaves the map holding no property of a configuration that is gone.

#include "ConfigCommands.h"
#include "DeviceForm.h"
#include "HostedPages.h"
#include "MainFrame.h"
#include "PlaceholderPage.h"
#include "SettingForm.h"
#include "ShellTestSupport.h"

#include "P2PPropertyDlg.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "GroupMgr.h"
#include "ModelProfiles.h"
#include "properties/DeviceP2PPropertyEx.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>

namespace {

class P2PPageShellTest : public ShellTest {
protected:
    P2PPageShellTest()
    {
        SetProgramFolder(QString());
        LoadModelProfiles();
        m_frame.resize(1200, 900);
        m_frame.InitPanels();
        AddShippedConfigs(m_frame, {"N7600-C8A2", "N7600-L8D"});
        m_prompter.Clear();
    }

    CDeviceForm* Panel() { return m_frame.GetDeviceForm(); }
    CSettingForm* Form() { return m_frame.GetSettingForm(); }
    CDeviceConfig* ConfigAt(int position)
    {
        return CDeviceForm::ObjectOf(Panel()->ConfigRoot()->child(position)).Config();
    }
    static CDeviceP2PPropertyEx* P2POf(const CDeviceConfig* config)
    {
        CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
        return head ? dynamic_cast<CDeviceP2PPropertyEx*>(head->GetPropertyByType(kPropP2P)) : nullptr;
    }
    // The configuration at the position chosen in the Configuration Library, then its tab.
    CP2PPropertyDlg* OpenMap(int position)
    {
        Panel()->ShowTree(1);
        Panel()->ConfigTree()->setCurrentItem(Panel()->ConfigRoot()->child(position));
        QTabBar* tabs = Form()->TabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabData(i).toInt() == CSettingForm::kP2PTab)
                tabs->setCurrentIndex(i);
        }
        if (Form()->GetCurrentTabKind() != CSettingForm::kP2PTab || !Form()->P2PPage())
            return nullptr;
        return qobject_cast<CP2PPropertyDlg*>(Form()->P2PPage()->Window());
    }
    // Whether the property belongs to a configuration still in the project.
    static bool IsLive(const CDeviceP2PPropertyEx* property)
    {
        CDeviceConfigGroup* group = CGroupMgr::GetInstance()->GetGroup(0);
        for (int i = 0; group && i < group->GetCount(); ++i) {
            if (P2POf(group->GetAt(i)) == property)
                return true;
        }
        return false;
    }

    enum class EGoes { CloseTheProject, DeleteTheConfiguration, LoadItFromAFile };
    void Act(EGoes action)
    {
        switch (action) {
        case EGoes::CloseTheProject:
            m_prompter.QueueAnswer(PromptAnswer::No); // no saving
            m_frame.OnFileNew();
            break;
        case EGoes::DeleteTheConfiguration:
            EXPECT_EQ(Panel()->ConfigCommands().DeleteSelConfig(), 0);
            break;
        case EGoes::LoadItFromAFile:
            m_files.answers = {m_folders.WriteFile("same.xml", ConfigAt(0)->MakeXML())};
            EXPECT_EQ(Panel()->ConfigCommands().ImportSelConfigFromFile(), 0);
            break;
        }
    }

    CMainFrame m_frame;
};

TEST_F(P2PPageShellTest, ThePeerToPeerTabShowsTheMapOfTheChosenConfiguration)
{
    ASSERT_TRUE(HasP2PPageMaker());
    for (int position : {0, 1}) {
        CP2PPropertyDlg* map = OpenMap(position);
        ASSERT_NE(map, nullptr) << position;
        EXPECT_EQ(qobject_cast<CPlaceholderPage*>(Form()->P2PPage()->Window()), nullptr);
        EXPECT_TRUE(map->isVisibleTo(Form())) << position;
        EXPECT_EQ(map->P2PProperty(), P2POf(ConfigAt(position))) << position;
        EXPECT_EQ(map->PortEdit()->text(), "9300") << position;
    }
}

TEST_F(P2PPageShellTest, ForgettingTheObjectsHandsTheMapNull)
{
    CP2PPropertyDlg* map = OpenMap(0);
    ASSERT_NE(map, nullptr);
    Form()->ForgetObjects();
    EXPECT_EQ(map->P2PProperty(), nullptr);
    EXPECT_EQ(map->BoxCount(), 0);
}

TEST_F(P2PPageShellTest, NoMapHoldsTheRulesOfAConfigurationThatIsGone)
{
    struct Row {
        const char* name;
        EGoes action;
    } rows[] = {{"CloseTheProject", EGoes::CloseTheProject},
                {"DeleteTheConfiguration", EGoes::DeleteTheConfiguration},
                {"LoadItFromAFile", EGoes::LoadItFromAFile}};
    for (const Row& row : rows) {
        if (Panel()->ConfigRoot()->childCount() == 0)
            AddShippedConfigs(m_frame, {"N7600-C8A2", "N7600-L8D"});
        CP2PPropertyDlg* map = OpenMap(0);
        ASSERT_NE(map, nullptr) << row.name;
        auto rule = std::make_unique<CP2PRule>();
        ASSERT_EQ(map->P2PProperty()->AddRule(rule), 0) << row.name;
        map->SetP2PProperty(map->P2PProperty()); // boxes for the new rule
        ASSERT_EQ(map->BoxCount(), 1) << row.name;

        Act(row.action);
        const CDeviceP2PPropertyEx* held = map->P2PProperty();
        EXPECT_TRUE(held == nullptr || IsLive(held)) << row.name;
        if (held == nullptr) {
            EXPECT_EQ(map->BoxCount(), 0) << row.name;
        }
        // Painting reaches only what the map holds (the sanitizers watch this).
        EXPECT_FALSE(map->grab().isNull()) << row.name;
    }
}

} // namespace
