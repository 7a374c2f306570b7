/*
 * Shows the pages of the selected object under one tab bar. SetCurrentObject stores the selection,
 * RebuildTabs picks the tabs for its kind, and OnTabSelChange shows the current tab's page and has
 * LayoutPages size it. Initialize makes the settings tree, the deployment page and the
 * peer-to-peer page once and must run before a selection is set. The rule page is borrowed through
 * the rule property of the configuration's first slot, so another configuration can bring another
 * page. Tabs are told apart by the kind stored as their tab data, not by position.
 */
#include "SettingForm.h"

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "HostedPages.h"
#include "MainFrame.h"
#include "ShellArt.h"

#include "AppResources.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "Prompter.h"
#include "StringTable.h"
#include "TFproperty.h"
#include "properties/DeviceP2PPropertyEx.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>

namespace {

constexpr int kSettingsTextId = 1019;
constexpr int kRuleEditorTextId = 1020;
constexpr int kSimulatorTextId = 1022;
constexpr int kP2PTextId = 1023;
constexpr int kDeploymentTextId = 1044;
constexpr int kIncompleteRulesId = 60098;
constexpr int kStripHeight = 29;
constexpr int kLogoId = 0xFFFF;

// This platform has no Windows release to tell; it stands for a current system, on which the
// rule tabs keep the spaces that widen them.
constexpr int kCurrentSystemVersionCode = 6;

// The tab control's area: white, with the panel-coloured strip behind the tab row.
class CTabHost final : public QWidget {
public:
    // Qt does not erase behind an opaque widget, so paintEvent has to fill the whole rectangle
    // itself.
    explicit CTabHost(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(QRect(0, 0, width(), kStripHeight), kPanelColor);
    }
};

} // namespace

CSettingForm::CSettingForm(QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_tabHost(new CTabHost(nullptr))
    , m_hint(new QLabel(kHint, this))
{
    setObjectName(QStringLiteral("SettingForm"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // LayoutPages sets the host's size. A resizable scroll area would fit the host to the viewport
    // itself and undo that.
    m_scroll->setWidgetResizable(false);
    // The scroll area takes ownership here, which is why the host was made without a parent.
    m_scroll->setWidget(m_tabHost);
    m_tabHost->setObjectName(QStringLiteral("SettingTabs1002"));
    m_tabBar = new QTabBar(m_tabHost);
    m_tabBar->setExpanding(false);
    m_tabBar->setElideMode(Qt::ElideNone);
    m_tabBar->setUsesScrollButtons(false);
    m_tabBar->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: %1px; height: %2px; }").arg(kTabWidth - 4).arg(kTabHeight - 4));
    // Qt also sends currentChanged when tabs are added or removed, so code that changes the bar
    // itself blocks its signals.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this] { OnTabSelChange(); });
    m_hint->setObjectName(QStringLiteral("Hint1189"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->hide();
}

CSettingForm::~CSettingForm()
{
    // Withdraws only if this form is still the registered host; one registered later stays.
    if (DeployPageHost() == this)
        SetDeployPageHost(nullptr);
}

int CSettingForm::Initialize(CMainFrame* frame)
{
    m_frame = frame;
    m_scroll->hide();

    m_settingTree = new CDeviceSettingDlg(m_tabHost);
    m_settingTree->show();
    m_deployPage = MakeDeployPage(m_tabHost);
    if (m_deployPage && m_deployPage->Window())
        m_deployPage->Window()->hide();
    m_p2pPage = MakeP2PPage(m_tabHost);
    if (m_p2pPage && m_p2pPage->Window())
        m_p2pPage->Window()->hide();
    m_hint->setFont(GetLargeFont());
    m_tabBar->setFont(GetSmallFont());
    // Registered once the deployment page has been made, so that GetMassDeployPage can hand it
    // out.
    SetDeployPageHost(this);
    return 0;
}

int CSettingForm::SetCurrentObject(const ShellObject& object, int force, int tabKind)
{
    m_previous = m_current;
    m_current = object;
    m_force = force;
    // A null object is only stored: the tabs and the page on screen stay as they are.
    if (object.IsNull())
        return 0;
    RebuildTabs(object, tabKind);
    OnTabSelChange();
    // Force holds for this one selection; later tab clicks load the tree without it.
    m_force = 0;
    return 0;
}

int CSettingForm::GetCurrentTabKind() const
{
    const int index = m_tabBar->currentIndex();
    return index < 0 ? kNoTab : m_tabBar->tabData(index).toInt();
}

QWidget* CSettingForm::GetTabCtrl() const
{
    return m_tabHost;
}

// Drops the pointer before the placeholder pages are released, so that it does not outlive them.
// The page is neither hidden nor reset here; a caller that needs that calls HideRulePage first.
int CSettingForm::ForgetRulePage()
{
    m_rulePage = nullptr;
    ReleasePlaceholderRulePages();
    return 0;
}

void CSettingForm::ForgetObjects()
{
    // This calls into the rule page, so it must come before ForgetRulePage drops the pointer.
    HideRulePage();
    ForgetRulePage();
    if (m_settingTree)
        m_settingTree->Clear();
    // The map points at a main unit's rules; it lets go of them before the configurations go.
    if (m_p2pPage)
        m_p2pPage->SetP2PProperty(nullptr);
    // With both cleared, RebuildTabs has no old configuration pointer to compare. A new
    // configuration at the same address would otherwise pass for the old one and keep its tabs.
    m_previous = {};
    m_current = {};
}

IMassDeployPage* CSettingForm::GetMassDeployPage()
{
    return m_deployPage.get();
}

std::vector<int> CSettingForm::TabKinds() const
{
    std::vector<int> kinds;
    for (int i = 0; i < m_tabBar->count(); ++i)
        kinds.push_back(m_tabBar->tabData(i).toInt());
    return kinds;
}

// Trailing spaces are cut for version codes 0 and 1 only: "Rules  " becomes "Rules" with code 1
// and stays as it is with 6, the code this form passes.
QString CSettingForm::RuleTabText(int stringId, int windowsVersionCode)
{
    QString text = LoadStr(stringId);
    if (windowsVersionCode == 1 || windowsVersionCode == 0) {
        while (text.endsWith(u' '))
            text.chop(1);
    }
    return text;
}

void CSettingForm::AddTab(int kind, const QString& text)
{
    const int index = m_tabBar->addTab(text);
    m_tabBar->setTabData(index, kind);
}

void CSettingForm::RebuildTabs(const ShellObject& object, int wantedKind)
{
    const CDeviceConfig* before = m_previous.Config();
    const CDeviceConfig* now = object.Config();
    // Moving within one configuration, say to one of its slots, keeps the bar and its current tab;
    // the wanted kind is then ignored. The same goes for moving from device to device below.
    if (before && now && before == now)
        return;
    if (m_previous.kind == ShellObject::kDevice && object.kind == ShellObject::kDevice)
        return;

    // Each removal or addition can change the current tab and would show pages for a half-built
    // bar. SetCurrentObject calls OnTabSelChange once the bar is complete.
    const QSignalBlocker blocker(m_tabBar);
    while (m_tabBar->count() > 0)
        m_tabBar->removeTab(0);

    switch (object.kind) {
    case ShellObject::kConfig:
    case ShellObject::kSlot: {
        AddTab(kSettingsTab, LoadStr(kSettingsTextId));
        // Slot 0 decides for the whole configuration, even when another slot is selected. Without
        // it only the Settings tab appears.
        const CDeviceConfigSlot* head = now ? now->GetSlot(0) : nullptr;
        if (head && head->IsTapflowEnabled() == 1) {
            AddTab(kRuleEditorTab, RuleTabText(kRuleEditorTextId, kCurrentSystemVersionCode));
            AddTab(kSimulatorTab, RuleTabText(kSimulatorTextId, kCurrentSystemVersionCode));
        }
        if (head && head->IsP2PEnabled() != 0)
            AddTab(kP2PTab, LoadStr(kP2PTextId));
        break;
    }
    case ShellObject::kDeviceLibrary:
    case ShellObject::kDevice:
    case ShellObject::kDeviceSlot:
        AddTab(kDeploymentTab, LoadStr(kDeploymentTextId));
        break;
    default:
        break;
    }

    if (m_tabBar->count() > 0) {
        // The first tab added is current by itself, so a wanted kind that is not on the bar leaves
        // the first tab chosen.
        for (int i = 0; i < m_tabBar->count(); ++i) {
            if (m_tabBar->tabData(i).toInt() == wantedKind) {
                m_tabBar->setCurrentIndex(i);
                break;
            }
        }
        m_scroll->show();
        m_hint->hide();
    } else {
        m_hint->show();
        m_scroll->hide();
    }
}

CDeviceConfigSlot* CSettingForm::Head() const
{
    CDeviceConfig* config = m_current.Config();
    return config ? config->GetSlot(0) : nullptr;
}

// Null when there is no configuration, no slot 0 or no property of this class; callers need not
// tell these apart.
CTFproperty* CSettingForm::HeadRuleProperty() const
{
    CDeviceConfigSlot* head = Head();
    return head ? dynamic_cast<CTFproperty*>(head->GetPropertyByType(kPropTapflow)) : nullptr;
}

void CSettingForm::SetVisible(QWidget* widget, bool visible)
{
    if (widget)
        widget->setVisible(visible);
}

// The pointer is kept after hiding, so the same page can be shown again; ForgetRulePage is what
// drops it.
void CSettingForm::HideRulePage()
{
    if (!m_rulePage)
        return;
    SetVisible(m_rulePage->Window(), false);
    // Leaving the rule page always ends a simulation and closes the simulator.
    m_rulePage->ResetEngine(1);
}

// Makes the current configuration's rule page the form's own. A page left from another
// configuration is hidden and its engine reset first, or it would stay on screen with its
// simulation running. The window is created on first use, inside the tab host. When there is no
// page the result is null and m_rulePage stays unchanged.
IRulePage* CSettingForm::TakeRulePage()
{
    IRulePage* page = RulePageOf(HeadRuleProperty());
    if (!page)
        return nullptr;
    if (m_rulePage && m_rulePage != page)
        HideRulePage();
    m_rulePage = page;
    if (!page->Window())
        page->CreatePage(m_tabHost, kRuleCanvasWidth, kRuleCanvasHeight);
    return page;
}

void CSettingForm::ShowOverSettingTree(QWidget* page)
{
    if (!page)
        return;
    // A starting size only; LayoutPages sets the final one when the tab change is complete.
    page->setGeometry(m_settingTree->geometry());
    page->show();
    page->raise();
    page->update();
}

// Runs on a tab click, from SetCurrentObject, and from itself when a simulation is refused.
// Visibility has to be settled before LayoutPages at the end, since that sizes only pages that are
// not hidden.
void CSettingForm::OnTabSelChange()
{
    const int kind = GetCurrentTabKind();
    QWidget* deploy = m_deployPage ? m_deployPage->Window() : nullptr;
    QWidget* p2p = m_p2pPage ? m_p2pPage->Window() : nullptr;
    CDeviceForm* deviceForm = m_frame ? m_frame->GetDeviceForm() : nullptr;

    switch (kind) {
    case kNoTab:
        SetVisible(m_settingTree, false);
        HideRulePage();
        SetVisible(deploy, false);
        SetVisible(p2p, false);
        break;
    case kSettingsTab: {
        const CDeviceConfigSlot* head = Head();
        if (head && head->IsZ3100Model() && HeadRuleProperty()) {
            // A Z3100 unit's Schedule page works on the rule page, which must exist meanwhile.
            if (IRulePage* page = TakeRulePage()) {
                page->SetSimulationMode(0);
                SetVisible(page->Window(), false);
            }
        }
        m_settingTree->LoadConfigTree(m_current, m_force);
        m_settingTree->show();
        m_settingTree->setFocus();
        // Comes after the tree is loaded, since loading may need the rule page taken above. The
        // page is hidden and reset but m_rulePage keeps it.
        HideRulePage();
        SetVisible(deploy, false);
        SetVisible(p2p, false);
        break;
    }
    case kRuleEditorTab: {
        IRulePage* page = TakeRulePage();
        if (page) {
            page->SetSimulationMode(0);
            page->SetDeviceConfig(m_current.Config());
            ShowOverSettingTree(page->Window());
            m_settingTree->hide();
            if (page->Window())
                page->Window()->setFocus();
        }
        SetVisible(deploy, false);
        SetVisible(p2p, false);
        // Coming from the simulator, TakeRulePage finds the same page and does not reset it, so
        // the running simulation is ended here.
        if (page)
            page->ResetEngine(1);
        break;
    }
    case kSimulatorTab: {
        m_settingTree->hide();
        IRulePage* page = TakeRulePage();
        if (page) {
            page->SetDeviceConfig(m_current.Config());
            ShowOverSettingTree(page->Window());
            page->SetSimulationMode(1);

            QString path = UserTempFolder();
            if (!path.isEmpty()) {
                path += u'/' + kSimulationFileName;
                // The old file goes first, so that a save that writes nothing cannot leave an
                // earlier configuration to be simulated.
                QFile::remove(path);
                if (deviceForm)
                    deviceForm->SaveSelectedConfigXml(path);
            }
            // A result of 0 means the simulation did not start, and the form goes back to the rule
            // editor. The signals are blocked because the call below makes the switch, once.
            if (page->StartSimulation(path) == 0) {
                for (int i = 0; i < m_tabBar->count(); ++i) {
                    if (m_tabBar->tabData(i).toInt() == kRuleEditorTab) {
                        const QSignalBlocker blocker(m_tabBar);
                        m_tabBar->setCurrentIndex(i);
                        break;
                    }
                }
                // Relies on the bar now standing on the rule editor, or this case would be entered
                // again without end; RebuildTabs adds the two rule tabs together. The inner call
                // also does the layout, so the message appears over the editor and the return
                // skips a second pass.
                OnTabSelChange();
                PromptId(kIncompleteRulesId, PromptKind::Ok, this);
                return;
            }
        }
        SetVisible(deploy, false);
        SetVisible(p2p, false);
        break;
    }
    case kP2PTab: {
        if (m_p2pPage) {
            CDeviceConfigSlot* head = Head();
            // Handed over at each visit and before the page is shown, so that it works on the
            // present configuration; null clears it.
            m_p2pPage->SetP2PProperty(head ? dynamic_cast<CDeviceP2PPropertyEx*>(head->GetPropertyByType(kPropP2P))
                                           : nullptr);
        }
        SetVisible(p2p, true);
        m_settingTree->hide();
        HideRulePage();
        SetVisible(deploy, false);
        if (p2p)
            p2p->setFocus();
        break;
    }
    case kDeploymentTab:
        // With a device's slot selected, the panel is asked to select the library instead, and
        // this call leaves the pages alone.
        if (m_current.kind != ShellObject::kDeviceLibrary && m_current.kind != ShellObject::kDevice) {
            if (deviceForm)
                deviceForm->SelectDeviceLibrary();
            return;
        }
        m_settingTree->hide();
        HideRulePage();
        SetVisible(deploy, true);
        SetVisible(p2p, false);
        break;
    default:
        break;
    }
    LayoutPages();
}

void CSettingForm::LayoutPages()
{
    if (!m_tabHost)
        return;
    const int w = width();
    const int h = height();
    m_scroll->setGeometry(0, 0, w, h);
    m_hint->setGeometry(20, 60, std::max(0, w - 40), 80);

    // Never makes the page's host smaller than the given minimum; the scroll area covers the rest.
    // A form of 700 by 800 with a minimum of 900 by 730 gives a host of 900 by 800 and a page of
    // 895 by 765.
    auto scrolled = [this](QWidget* page, int minW, int minH) {
        const int sw = std::max(width(), minW);
        const int sh = std::max(height(), minH);
        m_tabHost->resize(sw, sh);
        // Each layout scrolls back to the top left, where the tab row is.
        m_scroll->horizontalScrollBar()->setValue(0);
        m_scroll->verticalScrollBar()->setValue(0);
        m_tabBar->setGeometry(0, 0, std::max(kTabWidth, m_tabBar->sizeHint().width()), kTabHeight + 2);
        page->setGeometry(2, 30, sw - 5, sh - 35);
    };
    // Without a minimum the host is as large as the form, so the page shrinks with it instead of
    // scrolling.
    auto fitted = [this, w, h](QWidget* page) {
        m_tabHost->resize(w, h);
        m_tabBar->setGeometry(0, 0, std::max(kTabWidth, m_tabBar->sizeHint().width()), kTabHeight + 2);
        page->setGeometry(2, 30, w - 5, h - 35);
    };

    QWidget* deploy = m_deployPage ? m_deployPage->Window() : nullptr;
    QWidget* p2p = m_p2pPage ? m_p2pPage->Window() : nullptr;
    QWidget* rule = m_rulePage ? m_rulePage->Window() : nullptr;
    // isHidden asks about the page's own state. isVisible would also be false while a parent is
    // not shown, and the page would miss its layout.
    if (m_settingTree && !m_settingTree->isHidden())
        scrolled(m_settingTree, 900, 730);
    if (deploy && !deploy->isHidden())
        scrolled(deploy, 600, 480);
    if (rule && !rule->isHidden())
        fitted(rule);
    if (p2p && !p2p->isHidden())
        fitted(p2p);

    if (!m_logo) {
        m_logo = new QLabel(this);
        m_logo->setObjectName(QStringLiteral("Logo%1").arg(kLogoId));
        m_logo->setAccessibleName(QStringLiteral("Orvak"));
        m_logo->setPixmap(LogoPicture());
        m_logo->setAlignment(Qt::AlignCenter);
    }
    // Ends 3 pixels from the form's right edge. The scroll area is a sibling covering the whole
    // form, so the logo has to be raised above it.
    m_logo->setGeometry(w - 69, 2, 66, 24);
    m_logo->show();
    m_logo->raise();
    m_logo->update();
}

// LayoutPages tests each page pointer, so a resize may come before Initialize has made the pages.
void CSettingForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutPages();
}

void CSettingForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The same white and strip as the tab host paints; they show when the scroll area is hidden
    // and the hint stands in its place.
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 0, width(), kStripHeight), kPanelColor);
}
