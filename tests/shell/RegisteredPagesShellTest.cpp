// Every page the program registers is reachable: after the program's one registration call each
// registered page class opens, from its own item of the settings tree of the main window, on a
// configuration of a shipped model that offers the item (the Z3100 variants on a Z3100 unit),
// and each installed tab page shows under its own tab. A class that opens nothing or a
// placeholder, or that names no item at all, is reported.

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "HostedPages.h"
#include "MainFrame.h"
#include "PlaceholderPage.h"
#include "SettingForm.h"
#include "SettingPageFactory.h"
#include "ShellTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "GroupMgr.h"
#include "ModelProfiles.h"

#include <QTabBar>
#include <QTreeWidget>

namespace {

class RegisteredPagesShellTest : public ShellTest {
protected:
    RegisteredPagesShellTest()
    {
        // The program's own folder, where the build put the shipped model files.
        SetProgramFolder(QString());
        LoadModelProfiles();
        m_frame.resize(1200, 900);
        m_frame.InitPanels();
        for (int i = 0; i < GetModelProfileCount(); ++i) {
            const ModelProfile* profile = GetModelProfile(i);
            if (!profile->BrainModel)
                continue;
            CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(profile->Name);
            if (config)
                Panel()->InsertConfigItem(Panel()->ConfigRoot(), config);
        }
        m_prompter.Clear();
    }

    CDeviceForm* Panel() { return m_frame.GetDeviceForm(); }
    CSettingForm* Form() { return m_frame.GetSettingForm(); }

    // Shows the configuration's Settings tab as a click on its item in the panel does.
    void SelectConfig(int position)
    {
        Panel()->ShowTree(1);
        Panel()->ConfigTree()->setCurrentItem(Panel()->ConfigRoot()->child(position));
    }
    CDeviceConfig* ConfigAt(int position)
    {
        return CDeviceForm::ObjectOf(Panel()->ConfigRoot()->child(position)).Config();
    }
    QTreeWidgetItem* SettingItem(int itemId)
    {
        QTreeWidget* tree = Form()->SettingTree()->Tree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->data(0, CDeviceSettingDlg::kItemIdRole).toInt() == itemId)
                return *it;
        }
        return nullptr;
    }
    bool SelectTab(int kind)
    {
        QTabBar* tabs = Form()->TabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabData(i).toInt() == kind) {
                tabs->setCurrentIndex(i);
                return true;
            }
        }
        return false;
    }

    // Opens the row's item on the first configuration offering it; what went wrong, or empty.
    QString OpenRow(const SettingPageEntry& row)
    {
        const QString name = QString::fromLatin1(row.className);
        for (int position = 0; position < Panel()->ConfigRoot()->childCount(); ++position) {
            const CDeviceConfigSlot* head = ConfigAt(position)->GetSlot(0);
            const bool z3100 = head && head->IsZ3100Model();
            if (FindSettingPageEntry(row.itemId, z3100) != &row)
                continue;
            SelectConfig(position);
            QTreeWidgetItem* item = SettingItem(row.itemId);
            if (!item)
                continue;
            Form()->SettingTree()->Tree()->setCurrentItem(item);
            CSettingPage* page = Form()->SettingTree()->CurrentPage();
            if (!page)
                return QStringLiteral("%1 on item %2 opens no page").arg(name).arg(row.itemId);
            if (qobject_cast<CPlaceholderPage*>(page))
                return QStringLiteral("%1 on item %2 opens a placeholder").arg(name).arg(row.itemId);
            return {};
        }
        return QStringLiteral("no configuration offers item %1 of %2").arg(row.itemId).arg(name);
    }

    // Every registered class that does not open from each of its items.
    QStringList UnreachablePages()
    {
        QStringList problems;
        for (const QString& name : RegisteredSettingPageClasses()) {
            int rows = 0;
            for (const SettingPageEntry& row : SettingPageTable()) {
                if (name != QLatin1String(row.className))
                    continue;
                ++rows;
                const QString problem = OpenRow(row);
                if (!problem.isEmpty())
                    problems.append(problem);
            }
            if (rows == 0)
                problems.append(name + QStringLiteral(" names no item of the settings tree"));
        }
        return problems;
    }

    // The page under the tab of that kind on the first configuration that has the tab.
    QWidget* OpenTab(int kind)
    {
        for (int position = 0; position < Panel()->ConfigRoot()->childCount(); ++position) {
            SelectConfig(position);
            if (!SelectTab(kind))
                continue;
            if (kind == CSettingForm::kP2PTab)
                return Form()->P2PPage() ? Form()->P2PPage()->Window() : nullptr;
            return Form()->RulePage() ? Form()->RulePage()->Window() : nullptr;
        }
        return nullptr;
    }

    CMainFrame m_frame;
};

TEST_F(RegisteredPagesShellTest, EveryRegisteredClassOpensFromItsItems)
{
    EXPECT_EQ(UnreachablePages(), QStringList());
}

TEST_F(RegisteredPagesShellTest, EveryInstalledTabPageShowsUnderItsTab)
{
    std::vector<int> installed;
    if (HasRulePageProvider())
        installed = {CSettingForm::kRuleEditorTab, CSettingForm::kSimulatorTab};
    if (HasP2PPageMaker())
        installed.push_back(CSettingForm::kP2PTab);
    for (int kind : installed) {
        QWidget* page = OpenTab(kind);
        ASSERT_NE(page, nullptr) << "no configuration shows tab " << kind;
        EXPECT_EQ(qobject_cast<CPlaceholderPage*>(page), nullptr) << "tab " << kind;
        EXPECT_TRUE(page->isVisibleTo(Form())) << "tab " << kind;
    }
    if (HasDeployPageMaker()) {
        Panel()->ShowTree(0);
        Panel()->DeviceTree()->setCurrentItem(Panel()->DeviceRoot());
        ASSERT_EQ(Form()->GetCurrentTabKind(), CSettingForm::kDeploymentTab);
        QWidget* page = Form()->DeployPage() ? Form()->DeployPage()->Window() : nullptr;
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(qobject_cast<CPlaceholderPage*>(page), nullptr);
        EXPECT_TRUE(page->isVisibleTo(Form()));
    }
}

// A page with only a default constructor, which cannot take the configuration by constructor.
class CDefaultOnlyPage : public CSettingPage {
public:
    CDefaultOnlyPage() = default;
};

// A class whose maker cannot take its item's hand-over yields no page; one registered under a
// name no item opens is never shown. The check reports both.
TEST_F(RegisteredPagesShellTest, AClassThatCannotOpenOrNamesNoItemIsReported)
{
    const SettingPageEntry& row = SettingPageTable().front();
    ASSERT_EQ(row.handoff, ConfigHandoff::Constructor);
    RegisterSettingPageClass(QString::fromLatin1(row.className), MakeSettingPageMaker<CDefaultOnlyPage>());
    RegisterSettingPageClass(QStringLiteral("CNoSuchPage"), MakeSettingPageMaker<CDefaultOnlyPage>());
    const QStringList problems = UnreachablePages();
    EXPECT_TRUE(problems.contains(QStringLiteral("%1 on item %2 opens no page").arg(row.className).arg(row.itemId)))
        << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems.contains(QStringLiteral("CNoSuchPage names no item of the settings tree")));
}

} // namespace
