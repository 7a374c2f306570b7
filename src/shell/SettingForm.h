#pragma once
// The settings pane on the right of the main window: a row of tabs for the object selected in
// the device panel and the page of the selected tab under it (the settings tree, the rule editor
// and simulator, the peer-to-peer map or the deployment page); for an object without tabs, a
// hint to add a configuration.

#include "DeployPageLink.h"
#include "ShellObject.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CDeviceSettingDlg;
class CMainFrame;
class CTFproperty;
class IDeployPage;
class IP2PPage;
class IRulePage;
class QLabel;
class QScrollArea;
class QTabBar;

class CSettingForm : public QWidget, public IDeployPageHost {
    Q_OBJECT
public:
    enum TabKind : int {
        kNoTab = 0,
        kSettingsTab = 1,
        kRuleEditorTab = 2,
        kSimulatorTab = 3,
        kP2PTab = 4,
        kDeploymentTab = 6,
    };
    static constexpr int kTabWidth = 150;
    static constexpr int kTabHeight = 25;
    static constexpr int kRuleCanvasWidth = 990;
    static constexpr int kRuleCanvasHeight = 600;
    static inline const QString kHint = QStringLiteral("Please add configuration to start using Plexaro.");
    static inline const QString kSimulationFileName = QStringLiteral("OV_CFG.xml");

    explicit CSettingForm(QWidget* parent = nullptr);
    ~CSettingForm() override;

    // Creates the hosted pages; called once by the main window while it builds its panes. 0.
    int Initialize(CMainFrame* frame);
    // Shows the object's tabs and selects the wanted kind; force rebuilds the settings tree even
    // for the configuration it shows. 0.
    int SetCurrentObject(const ShellObject& object, int force, int tabKind);
    int GetCurrentTabKind() const;
    // The parent of every hosted page.
    QWidget* GetTabCtrl() const;
    // Forgets the rule page, before configurations are deleted or reloaded. 0.
    int ForgetRulePage();
    // Lets go of the shown objects, the rule page, the settings tree's configuration and the
    // peer-to-peer map's property, before the trees' objects are deleted.
    void ForgetObjects();
    IMassDeployPage* GetMassDeployPage() override;
    // Acts on the selected tab.
    void OnTabSelChange();
    // Places the visible pages in the form's client area.
    void LayoutPages();

    // The tab text of a rule tab: without its trailing spaces on Windows XP (1) and on a version
    // the check does not know (0).
    static QString RuleTabText(int stringId, int windowsVersionCode);

    ShellObject CurrentObject() const { return m_current; }
    CDeviceSettingDlg* SettingTree() const { return m_settingTree; }
    IDeployPage* DeployPage() const { return m_deployPage.get(); }
    IP2PPage* P2PPage() const { return m_p2pPage.get(); }
    IRulePage* RulePage() const { return m_rulePage; }
    QTabBar* TabBar() const { return m_tabBar; }
    QLabel* Hint() const { return m_hint; }
    QLabel* Logo() const { return m_logo; }
    QScrollArea* ScrollArea() const { return m_scroll; }
    // The kind of each tab, in tab order.
    std::vector<int> TabKinds() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void RebuildTabs(const ShellObject& object, int wantedKind);
    void AddTab(int kind, const QString& text);
    // The rule page of the head's rule property, remembered in place of any other, its window
    // created when missing; null when the head has no rule property.
    IRulePage* TakeRulePage();
    void HideRulePage();
    void ShowOverSettingTree(QWidget* page);
    CDeviceConfigSlot* Head() const;
    CTFproperty* HeadRuleProperty() const;
    void SetVisible(QWidget* widget, bool visible);

    ShellObject m_previous;
    ShellObject m_current;
    CMainFrame* m_frame = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_tabHost = nullptr; // the tab control: the tab row and, below it, the pages
    QTabBar* m_tabBar = nullptr;
    CDeviceSettingDlg* m_settingTree = nullptr;
    std::unique_ptr<IDeployPage> m_deployPage;
    std::unique_ptr<IP2PPage> m_p2pPage;
    IRulePage* m_rulePage = nullptr; // owned on the rule property's side
    QLabel* m_hint = nullptr;
    QLabel* m_logo = nullptr;
    int m_force = 0;
};
