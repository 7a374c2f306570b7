#pragma once
// The top of the Wi-Fi "Security" tab: the security mode, which decides whether the WEP page, the
// WPA/WPA2 page or neither stands below it.

#include "ConfigPage.h"

class CWifiTabWssBasePage;
class QComboBox;

class CWifiTabWssPageMain final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5044;

    explicit CWifiTabWssPageMain(QWidget* parent = nullptr);

    // The security tab that shows the page of the chosen mode, and the configuration.
    void SetOwner(CWifiTabWssBasePage* owner, CDeviceConfig* config);

    QComboBox* SecurityModeList() const { return m_mode; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    CWifiTabWssBasePage* m_owner = nullptr;
    QComboBox* m_mode = nullptr;
};
