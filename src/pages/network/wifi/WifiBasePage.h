#pragma once
// The "Wi-Fi" item under "Network" on Wi-Fi main units: the tabs "Basic", "Security" and
// "Advanced", each a page of its own, all made when the host opens. A hidden page no longer hears
// its edits lose the focus, so every tab switch makes the pages it hides store what their edits
// hold, with the same checks.

#include "ConfigPage.h"

class CTabHost;
class CWifiTabAwsSetting;
class CWifiTabBwsSetting;
class CWifiTabWssBasePage;
class QTabWidget;

class CWifiBasePage final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5038;
    static constexpr int kTabWidth = 150;
    // The tabs' labels by string id, which is also each tab's item data.
    enum Tab : int { kBasicTab = 1703, kSecurityTab = 1704, kAdvancedTab = 1705 };

    explicit CWifiBasePage(CDeviceConfig* config, QWidget* parent = nullptr);
    ~CWifiBasePage() override;

    QTabWidget* Tabs() const { return m_tabs; }
    // Chooses the tab as a click on it does; false when there is none.
    bool ChooseTab(int tab);
    int CurrentTab() const;

    CWifiTabBwsSetting* BasicPage() const { return m_basic; }
    CWifiTabWssBasePage* SecurityPage() const { return m_security; }
    CWifiTabAwsSetting* AdvancedPage() const { return m_advanced; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    // Stores the pending edits of the pages the chosen tab hides.
    void ShowTab(int tab);
    void CommitAdvanced();
    void CommitSecurity();

    QTabWidget* m_tabs = nullptr;
    CTabHost* m_host = nullptr;
    CWifiTabBwsSetting* m_basic = nullptr;
    CWifiTabWssBasePage* m_security = nullptr;
    CWifiTabAwsSetting* m_advanced = nullptr;
    bool m_built = false;
};
