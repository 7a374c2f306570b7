/*
 * Decides which page stands behind each hosted tab: the one an installed subsystem makes, or a
 * titled placeholder. The three global functions hold that choice and are consulted at the moment
 * a page is asked for, so a P2P or Deployment maker installed later does not change pages already
 * made. Placeholder rule pages are kept here per property, while the other two kinds are handed to
 * the caller, who owns them.
 */
#include "HostedPages.h"

#include "PlaceholderPage.h"
#include "PlaceholderRulePage.h"
#include "PlaceholderTabPage.h"
#include "StringTable.h"

#include <map>

namespace {

constexpr int kRuleEditorTextId = 1020;
constexpr int kSimulatorTextId = 1022;
constexpr int kP2PTextId = 1023;
constexpr int kDeploymentTextId = 1044;

RulePageProvider g_ruleProvider;
P2PPageMaker g_p2pMaker;
DeployPageMaker g_deployMaker;

// Owns the pages but not the properties, which serve only as keys. An entry outliving its property
// could be handed to a new property at the same address, hence ReleasePlaceholderRulePages.
std::map<CTFproperty*, std::unique_ptr<CPlaceholderRulePage>>& PlaceholderRulePages()
{
    static std::map<CTFproperty*, std::unique_ptr<CPlaceholderRulePage>> pages;
    return pages;
}

} // namespace

void SetRulePageProvider(RulePageProvider provider)
{
    g_ruleProvider = std::move(provider);
}

IRulePage* RulePageOf(CTFproperty* property)
{
    if (!property)
        return nullptr;
    if (g_ruleProvider)
        return g_ruleProvider(property);
    // The lookup inserts an empty entry for a new property, filled just below; later calls return
    // the same page.
    auto& page = PlaceholderRulePages()[property];
    if (!page)
        page = std::make_unique<CPlaceholderRulePage>();
    return page.get();
}

void ReleasePlaceholderRulePages()
{
    PlaceholderRulePages().clear();
}

void SetP2PPageMaker(P2PPageMaker maker)
{
    g_p2pMaker = std::move(maker);
}

void SetDeployPageMaker(DeployPageMaker maker)
{
    g_deployMaker = std::move(maker);
}

std::unique_ptr<IP2PPage> MakeP2PPage(QWidget* parent)
{
    if (g_p2pMaker)
        return g_p2pMaker(parent);
    return std::make_unique<CPlaceholderTabPage>(LoadStr(kP2PTextId), parent);
}

std::unique_ptr<IDeployPage> MakeDeployPage(QWidget* parent)
{
    if (g_deployMaker)
        return g_deployMaker(parent);
    return std::make_unique<CPlaceholderTabPage>(LoadStr(kDeploymentTextId), parent);
}

bool HasRulePageProvider()
{
    return static_cast<bool>(g_ruleProvider);
}

bool HasP2PPageMaker()
{
    return static_cast<bool>(g_p2pMaker);
}

bool HasDeployPageMaker()
{
    return static_cast<bool>(g_deployMaker);
}

CPlaceholderTabPage::CPlaceholderTabPage(const QString& title, QWidget* parent)
    : m_page(new CPlaceholderPage(title, parent))
{
    m_page->hide();
}

CPlaceholderTabPage::~CPlaceholderTabPage()
{
    delete m_page;
}

CPlaceholderRulePage::~CPlaceholderRulePage()
{
    delete m_page.data();
}

QWidget* CPlaceholderRulePage::Window()
{
    return m_page.data();
}

// May be called again: the earlier window is deleted first. The title follows the current mode, so
// SetSimulationMode works before or after this call.
void CPlaceholderRulePage::CreatePage(QWidget* parent, int canvasWidth, int canvasHeight)
{
    delete m_page.data();
    m_page = new CPlaceholderPage(LoadStr(m_mode == 1 ? kSimulatorTextId : kRuleEditorTextId), parent);
    m_page->Create(135, parent);
    m_page->resize(canvasWidth, canvasHeight);
    m_page->hide();
}

void CPlaceholderRulePage::SetSimulationMode(int mode)
{
    m_mode = mode;
    if (m_page)
        m_page->SetTitle(LoadStr(m_mode == 1 ? kSimulatorTextId : kRuleEditorTextId));
}

// Reports a start without reading the path, as a placeholder has no rules that could be
// incomplete; ResetEngine accordingly has nothing to stop.
int CPlaceholderRulePage::StartSimulation(const QString&)
{
    return 1;
}

void CPlaceholderRulePage::ResetEngine(int)
{
}
