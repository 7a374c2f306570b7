/*
 * Three inner pages are stacked here: the mode page on top, and the WEP and WPA pages sharing one
 * place below it. LoadPage hands a changed configuration down and shows the page for the stored
 * mode; a choice on the mode page calls ShowSecurityPage directly.
 */
#include "WifiTabWssBasePage.h"

#include "WifiTabWssPageMain.h"
#include "WifiTabWssPageWEP.h"
#include "WifiTabWssPageWPA_WPA2.h"

#include "HeadProperties.h"
#include "properties/DeviceNetworkSettingProperty.h"

CWifiTabWssBasePage::CWifiTabWssBasePage(QWidget* parent) : CConfigPage(nullptr, parent) {}

CWifiTabWssBasePage::~CWifiTabWssBasePage() = default;

bool CWifiTabWssBasePage::BuildPage()
{
    m_main = new CWifiTabWssPageMain;
    m_main->SetOwner(this, DeviceConfig());
    if (!m_main->Create(CWifiTabWssPageMain::kTemplateId, this))
        return false;
    m_main->setGeometry(QRect(QPoint(0, 0), QSize(640, m_main->height())));
    m_main->show();
    // Read after Create, because the mode page fixes its height while it is built. With a height
    // of 50 both lower pages start at y = 50.
    const int below = m_main->height();
    m_wep = new CWifiTabWssPageWEP;
    m_wep->SetDeviceConfig(DeviceConfig());
    m_wpa = new CWifiTabWssPageWPA_WPA2;
    m_wpa->SetDeviceConfig(DeviceConfig());
    if (!m_wep->Create(CWifiTabWssPageWEP::kTemplateId, this) || !m_wpa->Create(CWifiTabWssPageWPA_WPA2::kTemplateId, this))
        return false;
    m_wep->setGeometry(0, below, 640, 200);
    m_wpa->setGeometry(0, below, 640, 420);
    return true;
}

void CWifiTabWssBasePage::LoadPage()
{
    // The inner pages were given the configuration as they were made; a later one reaches them
    // too, which reloads them.
    if (m_main->DeviceConfig() != DeviceConfig())
        m_main->SetOwner(this, DeviceConfig());
    if (m_wep->DeviceConfig() != DeviceConfig())
        m_wep->SetDeviceConfig(DeviceConfig());
    if (m_wpa->DeviceConfig() != DeviceConfig())
        m_wpa->SetDeviceConfig(DeviceConfig());
    // Without a network setting the mode counts as 0, which hides both lower pages.
    const CDeviceNetworkSettingProperty* network = NetworkOf(DeviceConfig());
    ShowSecurityPage(network ? network->GetSecurityModeSelect() : 0);
}

// Both pages are set on each call, so they never show together over the same place: mode 1 shows
// WEP, mode 3 shows WPA, 0 hides both.
void CWifiTabWssBasePage::ShowSecurityPage(int mode)
{
    m_wep->setVisible(mode == kWepMode);
    m_wpa->setVisible(mode >= kFirstWpaMode);
}
