/*
 * A single list holds the security mode, and a choice in it both switches the page below, through
 * the owner, and stores the index. SetOwner is meant to come before Create, as the owner does it;
 * without an owner the mode is still stored.
 */
#include "WifiTabWssPageMain.h"

#include "WifiTabWssBasePage.h"

#include "FieldBinder.h"
#include "PlacedWidgets.h"

#include "HeadProperties.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QComboBox>

CWifiTabWssPageMain::CWifiTabWssPageMain(QWidget* parent) : CConfigPage(nullptr, parent) {}

void CWifiTabWssPageMain::SetOwner(CWifiTabWssBasePage* owner, CDeviceConfig* config)
{
    m_owner = owner;
    SetDeviceConfig(config);
}

bool CWifiTabWssPageMain::BuildPage()
{
    setFixedHeight(50);
    MakePlacedLabel(QStringLiteral("Security Mode"), this, QRect(20, 15, 150, 22));
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("SecurityMode"));
    m_mode->setGeometry(180, 15, 200, 24);
    BindComboOnChoice(
        m_mode,
        [this] {
            const CDeviceNetworkSettingProperty* network = NetworkOf(DeviceConfig());
            // An index of -1 selects no entry in a combo box.
            return network ? network->GetSecurityModeSelect() : -1;
        },
        [this](int index) {
            CDeviceNetworkSettingProperty* network = NetworkOf(DeviceConfig());
            if (!network || index < 0)
                return false;
            // The pages switch before the new mode is stored, so code that reads the setting
            // during the switch still sees the old mode.
            if (m_owner)
                m_owner->ShowSecurityPage(index);
            network->SetSecurityModeSelect(index);
            return true;
        });
    return true;
}

void CWifiTabWssPageMain::LoadPage()
{
    // The entries come from the setting, so they are refilled before the base call selects the
    // stored one.
    m_mode->clear();
    if (const CDeviceNetworkSettingProperty* network = NetworkOf(DeviceConfig()))
        m_mode->addItems(network->GetSecurityModeOptions());
    CConfigPage::LoadPage();
}
