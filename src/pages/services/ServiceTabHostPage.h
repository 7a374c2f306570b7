#pragma once
// The host of a rule service with two sides, CGI commands and remote actions: tab 0 "As Server"
// and tab 1 "As Client", each a service list page. Choosing a tab hands the configuration to its
// page again, which refills its list and shows its first entry.

#include "ConfigPage.h"

class CServiceListPage;
class CTabHost;
class QTabWidget;

class CServiceTabHostPage : public CConfigPage {
    Q_OBJECT
public:
    enum : int { kServerLabelId = 60095, kClientLabelId = 60094, kServerTag = 60092, kClientTag = 60089 };
    static constexpr int kTabWidth = 100;
    static constexpr int kTabHeight = 25;

    QTabWidget* Tabs() const { return m_tabs; }
    CTabHost* TabHost() const { return m_tabHost; }
    CServiceListPage* ServerPage() const { return m_server; }
    CServiceListPage* ClientPage() const { return m_client; }

protected:
    CServiceTabHostPage(CDeviceConfig* config, QWidget* parent);

    // Creates both pages from their templates in the tab control, server first; false when
    // either cannot be built. The host owns them.
    bool AddPages(CServiceListPage* server, int serverTemplate, CServiceListPage* client, int clientTemplate);

private:
    QTabWidget* m_tabs = nullptr;
    CTabHost* m_tabHost = nullptr;
    CServiceListPage* m_server = nullptr;
    CServiceListPage* m_client = nullptr;
};
