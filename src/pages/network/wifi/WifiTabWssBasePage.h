#pragma once
// The "Security" tab of the Wi-Fi host: the security mode on top and, by the mode, the WEP page
// (mode 1), the WPA/WPA2 page (mode 2 and up) or nothing below it. All three pages are made with
// the tab and live as long as it does.

#include "ConfigPage.h"

class CWifiTabWssPageMain;
class CWifiTabWssPageWEP;
class CWifiTabWssPageWPA_WPA2;

class CWifiTabWssBasePage final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5043;
    static constexpr int kWepMode = 1;
    static constexpr int kFirstWpaMode = 2;

    explicit CWifiTabWssBasePage(QWidget* parent = nullptr);
    ~CWifiTabWssBasePage() override;

    // Shows the page below the mode that the mode index calls for.
    void ShowSecurityPage(int mode);

    CWifiTabWssPageMain* MainPage() const { return m_main; }
    CWifiTabWssPageWEP* WepPage() const { return m_wep; }
    CWifiTabWssPageWPA_WPA2* WpaPage() const { return m_wpa; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    CWifiTabWssPageMain* m_main = nullptr;
    CWifiTabWssPageWEP* m_wep = nullptr;
    CWifiTabWssPageWPA_WPA2* m_wpa = nullptr;
};
