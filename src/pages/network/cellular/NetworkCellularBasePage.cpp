/*
 * Hosts the six cellular settings pages in one tab control. BuildPage gives each page the
 * configuration, creates it, and adds it to the tab host with a callback that passes on a changed
 * configuration. The page has no settings of its own to load. It also has the general tab store
 * its pending list choices whenever a tab is clicked.
 */
#include "NetworkCellularBasePage.h"

#include "NetworkCellularTabDDNSSetting.h"
#include "NetworkCellularTabGatewaySetting.h"
#include "NetworkCellularTabGenaralSetting.h"
#include "NetworkCellularTabPortForwardSetting.h"
#include "NetworkCellularTabReconnectionSetting.h"
#include "NetworkCellularTabVPNSetting.h"

#include "TabHost.h"

#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>

CNetworkCellularBasePage::CNetworkCellularBasePage(CDeviceConfig* config, QWidget* parent) : CConfigPage(config, parent)
{
}

CNetworkCellularBasePage::~CNetworkCellularBasePage() = default;

bool CNetworkCellularBasePage::BuildPage()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("CellularTabs"));
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; height: %2px; }").arg(kTabWidth).arg(kTabHeight));
    m_host = new CTabHost(m_tabs, kTabWidth);
    m_general = new CNetworkCellularTabGenaralSetting;
    m_vpn = new CNetworkCellularTabVPNSetting;
    m_reconnection = new CNetworkCellularTabReconnectionSetting;
    m_portForwarding = new CNetworkCellularTabPortForwardSetting;
    m_ddns = new CNetworkCellularTabDDNSSetting;
    m_dataAccess = new CNetworkCellularTabGatewaySetting;
    const std::pair<int, CConfigPage*> tabs[] = {
        {kGeneralTab, m_general},
        {kVPNTab, m_vpn},
        {kReconnectionTab, m_reconnection},
        {kPortForwardingTab, m_portForwarding},
        {kDDNSTab, m_ddns},
        {kDataAccessTab, m_dataAccess},
    };
    // Matched to tabs by position, so a new tab needs its entry at the same place in both arrays.
    const int templates[] = {CNetworkCellularTabGenaralSetting::kTemplateId, CNetworkCellularTabVPNSetting::kTemplateId,
                             CNetworkCellularTabReconnectionSetting::kTemplateId,
                             CNetworkCellularTabPortForwardSetting::kTemplateId,
                             CNetworkCellularTabDDNSSetting::kTemplateId, CNetworkCellularTabGatewaySetting::kTemplateId};
    for (size_t i = 0; i < std::size(tabs); ++i) {
        CConfigPage* page = tabs[i].second;
        page->SetDeviceConfig(DeviceConfig());
        // One tab that cannot be created makes the whole page fail, before any tab is added to the
        // host.
        if (!page->Create(templates[i], m_tabs))
            return false;
    }
    for (const auto& [id, page] : tabs) {
        // The configuration again: the tab keeps what its controls show, and looks its property
        // up on every change anyway.
        m_host->AddTab(id, page, [this, page] {
            // Compares addresses, so a tab that already has this configuration object is left
            // alone.
            if (page->DeviceConfig() != DeviceConfig())
                page->SetDeviceConfig(DeviceConfig());
        });
    }
    // A click on another tab takes the focus from no list, so the SIM lists' choices are stored
    // before the tab goes.
    connect(m_tabs->tabBar(), &QTabBar::tabBarClicked, this, [this] { m_general->StoreListChoices(); });
    return true;
}

// Asks the host for the tab's position. Before BuildPage, or for an unknown id, the position is -1
// and the result null.
CConfigPage* CNetworkCellularBasePage::TabPage(int tabId) const
{
    const int position = m_host ? m_host->Selection().PositionOf(tabId) : -1;
    return position >= 0 ? qobject_cast<CConfigPage*>(m_tabs->widget(position)) : nullptr;
}

// May run before BuildPage has made the tabs, hence the test. A page of 600 by 400 gives the tab
// control 590 by 395, leaving 5 pixels free at the left, right and bottom.
void CNetworkCellularBasePage::resizeEvent(QResizeEvent* event)
{
    CConfigPage::resizeEvent(event);
    if (m_tabs)
        m_tabs->setGeometry(5, 0, width() - 10, height() - 5);
}
