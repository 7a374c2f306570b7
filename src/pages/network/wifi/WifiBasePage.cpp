/*
 * Hosts three configuration pages in one tab widget and keeps their edits from being lost when the
 * user moves between them. BuildPage creates the pages and registers a callback for each tab. That
 * callback first hands the chosen page the current configuration and then lets ShowTab commit the
 * other two. The m_built flag holds these commits back until all the tabs are in place.
 */
#include "WifiBasePage.h"

#include "WifiTabAwsSetting.h"
#include "WifiTabBwsSetting.h"
#include "WifiTabWssBasePage.h"
#include "WifiTabWssPageWEP.h"
#include "WifiTabWssPageWPA_WPA2.h"

#include "TabHost.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

CWifiBasePage::CWifiBasePage(CDeviceConfig* config, QWidget* parent) : CConfigPage(config, parent) {}

CWifiBasePage::~CWifiBasePage() = default;

bool CWifiBasePage::BuildPage()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 0, 5, 5);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("WifiTabs"));
    layout->addWidget(m_tabs);

    m_advanced = new CWifiTabAwsSetting;
    m_advanced->SetDeviceConfig(DeviceConfig());
    m_basic = new CWifiTabBwsSetting;
    m_basic->SetDeviceConfig(DeviceConfig());
    m_security = new CWifiTabWssBasePage;
    m_security->SetDeviceConfig(DeviceConfig());
    // The first page that cannot be created ends the build. The tab host does not exist yet then,
    // so ChooseTab answers false and CurrentTab -1.
    if (!m_advanced->Create(CWifiTabAwsSetting::kTemplateId, m_tabs)
        || !m_basic->Create(CWifiTabBwsSetting::kTemplateId, m_tabs)
        || !m_security->Create(CWifiTabWssBasePage::kTemplateId, m_tabs))
        return false;

    m_host = new CTabHost(m_tabs, kTabWidth);
    m_tabs->tabBar()->setExpanding(false);
    m_tabs->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; height: 25px; }").arg(kTabWidth - 4));
    const std::pair<int, CConfigPage*> tabs[] = {{kBasicTab, m_basic}, {kSecurityTab, m_security}, {kAdvancedTab, m_advanced}};
    for (const auto& tab : tabs) {
        const int id = tab.first;
        CConfigPage* page = tab.second;
        m_host->AddTab(id, page, [this, id, page] {
            // The chosen page takes the configuration again (the Advanced tab reloads with it,
            // as the radio type may have changed), then the hidden ones store their edits.
            page->SetDeviceConfig(DeviceConfig());
            ShowTab(id);
        });
    }
    // Set only after the loop, because adding the tabs already triggers a choice.
    m_built = true;
    return true;
}

void CWifiBasePage::LoadPage()
{
    // The tab pages were given the configuration as they were made; a later one reaches them too.
    for (CConfigPage* page : {static_cast<CConfigPage*>(m_basic), static_cast<CConfigPage*>(m_security),
                              static_cast<CConfigPage*>(m_advanced)})
        if (page && page->DeviceConfig() != DeviceConfig())
            page->SetDeviceConfig(DeviceConfig());
}

bool CWifiBasePage::ChooseTab(int tab)
{
    return m_host && m_host->ChooseTab(tab);
}

int CWifiBasePage::CurrentTab() const
{
    return m_host ? m_host->CurrentTabId() : -1;
}

// The results are not looked at: a refused entry falls back to its stored value and the tab switch
// goes ahead.
void CWifiBasePage::CommitAdvanced()
{
    m_advanced->CommitFragmentationThreshold();
    m_advanced->CommitRTSThreshold();
    m_advanced->CommitAPCandidateThreshold();
    m_advanced->CommitRoamingThreshold();
    m_advanced->CommitRoamingDifference();
}

void CWifiBasePage::CommitSecurity()
{
    m_security->WepPage()->CommitWepKey();
    m_security->WpaPage()->CommitWpa();
}

void CWifiBasePage::ShowTab(int tab)
{
    // The first choice comes as the tabs are added, before anything could have been edited.
    if (!m_built)
        return;
    // Both other pages are committed, whichever of them was showing before. Going from Basic to
    // Advanced, for example, stores the WEP and WPA entries as well as the SSID.
    switch (tab) {
    case kBasicTab:
        CommitAdvanced();
        CommitSecurity();
        break;
    case kSecurityTab:
        CommitAdvanced();
        m_basic->CommitSSID();
        break;
    case kAdvancedTab:
        CommitSecurity();
        m_basic->CommitSSID();
        break;
    default:
        break;
    }
}
