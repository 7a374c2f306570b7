/*
 * Two lists and a name edit are placed at fixed positions and tied to the network setting of the
 * page's configuration. The bindings look that setting up again at each use, so a replaced
 * configuration needs no new binding. A load refills the lists from the setting before the base
 * class runs, and leaving the name edit stores its text through CommitSSID.
 */
#include "WifiTabBwsSetting.h"

#include "WifiIndexList.h"

#include "FieldBinder.h"
#include "PlacedWidgets.h"

#include "HeadProperties.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QComboBox>
#include <QLineEdit>

CWifiTabBwsSetting::CWifiTabBwsSetting(QWidget* parent) : CConfigPage(nullptr, parent) {}

bool CWifiTabBwsSetting::BuildPage()
{
    MakePlacedLabel(QStringLiteral("RF Type"), this, QRect(20, 20, 150, 22));
    m_rfType = new QComboBox(this);
    m_rfType->setObjectName(QStringLiteral("RFType"));
    m_rfType->setGeometry(180, 20, 200, 24);
    MakePlacedLabel(QStringLiteral("Channel Width"), this, QRect(20, 56, 150, 22));
    m_channelWidth = new QComboBox(this);
    m_channelWidth->setObjectName(QStringLiteral("ChannelWidth"));
    m_channelWidth->setGeometry(180, 56, 200, 24);
    MakePlacedLabel(QStringLiteral("SSID"), this, QRect(20, 92, 150, 22));
    m_ssid = new QLineEdit(this);
    m_ssid->setObjectName(QStringLiteral("SSID"));
    m_ssid->setGeometry(180, 92, 200, 24);
    m_ssid->setMaxLength(kSsidLimit);

    auto network = [this] { return NetworkOf(DeviceConfig()); };
    // The lists store their index on every choice, the same entry again included.
    BindWifiIndexList(m_rfType, network, &CDeviceNetworkSettingProperty::GetRFTypeSelect,
                      &CDeviceNetworkSettingProperty::SetRFTypeSelect);
    BindWifiIndexList(m_channelWidth, network, &CDeviceNetworkSettingProperty::GetChannelWidthSelect,
                      &CDeviceNetworkSettingProperty::SetChannelWidthSelect);
    // The handler ignores the text it is given: CommitSSID reads the edit itself. It returns true
    // even without a network setting, so no name is refused here.
    BindEditOnLeave(
        m_ssid, [network] { return network() ? network()->GetSSID() : QString(); },
        [this](const QString&) {
            CommitSSID();
            return true;
        });
    return true;
}

// Clearing first keeps a second load from doubling the entries and leaves both lists empty without
// a network setting. The entries must be in before the base call, which selects the stored index
// among them.
void CWifiTabBwsSetting::LoadPage()
{
    const CDeviceNetworkSettingProperty* network = NetworkOf(DeviceConfig());
    m_rfType->clear();
    m_channelWidth->clear();
    if (network) {
        m_rfType->addItems(network->GetRFTypeOptions());
        m_channelWidth->addItems(network->GetChannelWidthOptions());
    }
    CConfigPage::LoadPage();
}

void CWifiTabBwsSetting::CommitSSID()
{
    if (CDeviceNetworkSettingProperty* network = NetworkOf(DeviceConfig()))
        network->SetSSID(m_ssid->text());
}
