#pragma once
// The "Cellular" item under "Network": a tab control with the cellular settings of the main
// unit, each tab a page of its own that stores every accepted change at once. The tabs are made
// once with the host; choosing one hands it the configuration again (it then looks its property
// up again but keeps what its controls show) and shows it alone.

#include "ConfigPage.h"

class CNetworkCellularTabDDNSSetting;
class CNetworkCellularTabGatewaySetting;
class CNetworkCellularTabGenaralSetting;
class CNetworkCellularTabPortForwardSetting;
class CNetworkCellularTabReconnectionSetting;
class CNetworkCellularTabVPNSetting;
class CTabHost;
class QTabWidget;

class CNetworkCellularBasePage : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5008;
    static constexpr int kTabWidth = 110;
    static constexpr int kTabHeight = 25;
    // The tabs' labels, in tab order; each tab is known by its label's id.
    enum TabId { kGeneralTab = 5133, kVPNTab = 5134, kReconnectionTab = 5135, kPortForwardingTab = 5136,
                 kDDNSTab = 5137, kDataAccessTab = 5138 };

    explicit CNetworkCellularBasePage(CDeviceConfig* config, QWidget* parent = nullptr);
    ~CNetworkCellularBasePage() override;

    QTabWidget* Tabs() const { return m_tabs; }
    CTabHost* TabHost() const { return m_host; }
    // The page of the tab with that label id; null for an id no tab has.
    CConfigPage* TabPage(int tabId) const;
    CNetworkCellularTabGenaralSetting* GeneralTab() const { return m_general; }
    CNetworkCellularTabVPNSetting* VPNTab() const { return m_vpn; }
    CNetworkCellularTabReconnectionSetting* ReconnectionTab() const { return m_reconnection; }
    CNetworkCellularTabPortForwardSetting* PortForwardingTab() const { return m_portForwarding; }
    CNetworkCellularTabDDNSSetting* DDNSTab() const { return m_ddns; }
    CNetworkCellularTabGatewaySetting* DataAccessTab() const { return m_dataAccess; }

protected:
    bool BuildPage() override;
    void LoadPage() override {}
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabWidget* m_tabs = nullptr;
    CTabHost* m_host = nullptr;
    CNetworkCellularTabGenaralSetting* m_general = nullptr;
    CNetworkCellularTabVPNSetting* m_vpn = nullptr;
    CNetworkCellularTabReconnectionSetting* m_reconnection = nullptr;
    CNetworkCellularTabPortForwardSetting* m_portForwarding = nullptr;
    CNetworkCellularTabDDNSSetting* m_ddns = nullptr;
    CNetworkCellularTabGatewaySetting* m_dataAccess = nullptr;
};
