/*
 * Builds a tab control around a server page and a client page and gives each tab a callback that
 * passes the host's current configuration to its page. A derived host calls AddPages once with
 * both.
 */
#include "ServiceTabHostPage.h"

#include "ServiceListPage.h"
#include "TabHost.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

CServiceTabHostPage::CServiceTabHostPage(CDeviceConfig* config, QWidget* parent)
    : CConfigPage(config, parent), m_tabs(new QTabWidget(this))
{
    m_tabs->setObjectName(QStringLiteral("ServiceTabs"));
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; height: %2px; }").arg(kTabWidth).arg(kTabHeight));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 0, 5, 5);
    layout->addWidget(m_tabs);
}

bool CServiceTabHostPage::AddPages(CServiceListPage* server, int serverTemplate, CServiceListPage* client, int clientTemplate)
{
    m_server = server;
    m_client = client;
    // The client is not created if the server fails, and the tab host then stays null.
    if (!server->Create(serverTemplate, m_tabs) || !client->Create(clientTemplate, m_tabs))
        return false;
    m_tabHost = new CTabHost(m_tabs, kTabWidth);
    // Tab indexes follow the order of these calls; the tags below rely on server being 0.
    m_tabHost->AddTab(kServerLabelId, server, [this] { m_server->SetDeviceConfig(DeviceConfig()); });
    m_tabHost->AddTab(kClientLabelId, client, [this] { m_client->SetDeviceConfig(DeviceConfig()); });
    // Each tab carries the tag the rule pages know the side by.
    m_tabs->tabBar()->setTabData(0, int(kServerTag));
    m_tabs->tabBar()->setTabData(1, int(kClientTag));
    return true;
}
