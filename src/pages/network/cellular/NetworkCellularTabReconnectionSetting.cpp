/*
 * Builds a settings page whose controls are bound to the network settings of the device
 * configuration. BuildPage places the widgets and gives each input a pair of handlers, one reading
 * the stored value and one checking and storing a new one. LoadPage then fills the reset mode
 * list, writes two fixed values and lets the base class load the page. ApplyEnableRule runs last,
 * and again after a change of the ping box, the restart box or the reset mode, because the enabled
 * state of the controls depends on all three.
 */
#include "NetworkCellularTabReconnectionSetting.h"

#include "FieldBinder.h"
#include "PlacedWidgets.h"

#include "HeadProperties.h"
#include "PlainTextSource.h"
#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using Network = CDeviceNetworkSettingProperty;

// A number edit stored when left, within its range; a refusal shows the stored number again and
// leaves the focus where the user put it.
void BindNumber(QLineEdit* edit, const std::function<Network*()>& network, int (Network::*get)() const,
                int (Network::*set)(int), int min, int max)
{
    // With no network settings the edit shows an empty text, and a new entry is refused.
    BindEditOnLeave(
        edit, [network, get] { return network() ? QString::number((network()->*get)()) : QString(); },
        [network, set, min, max](const QString& text) {
            const CPlainTextSource source(text);
            // The range check has to come before the conversion: toInt gives 0 for text that is no
            // number, and that 0 would be stored.
            if (!network() || ValidateIntEdit(&source, min, max) != S_OK)
                return false;
            (network()->*set)(text.trimmed().toInt());
            return true;
        });
}

// The settings keep the switch as an int: any value but 0 shows as ticked, and a click stores 1 or
// 0.
void BindCheck(QCheckBox* box, const std::function<Network*()>& network, int (Network::*get)() const,
               int (Network::*set)(int), std::function<void()> then = {})
{
    BindButtonOnClick(
        box, [network, get] { return network() && (network()->*get)() != 0; },
        [network, set, then](bool checked) {
            if (!network())
                return false;
            (network()->*set)(checked ? 1 : 0);
            // The follow-up is optional, and calling an empty std::function would throw. It runs
            // after the setter, so it finds the new value stored.
            if (then)
                then();
            return true;
        });
}

} // namespace

CNetworkCellularTabReconnectionSetting::CNetworkCellularTabReconnectionSetting() : CConfigPage(nullptr, nullptr) {}

bool CNetworkCellularTabReconnectionSetting::BuildPage()
{
    m_failover = new QCheckBox(QStringLiteral("Dual SIM Failover Mode"), this);
    m_failover->setGeometry(15, 15, 300, 22);
    m_failoverNote = MakePlacedLabel(
        QStringLiteral("(Note: if disabled, only SIM1 is activated when two SIMs are installed.)"), this,
        QRect(35, 40, 560, 22));
    m_ping = new QCheckBox(QStringLiteral("Reconnect cellular network after address"), this);
    m_ping->setGeometry(15, 75, 290, 22);
    m_pingAddress = new QLineEdit(this);
    m_pingAddress->setObjectName(QStringLiteral("PingAddress"));
    m_pingAddress->setGeometry(310, 75, 180, 22);
    // The edit takes more characters than the check on leaving allows: 40 plain characters can be
    // typed, but they exceed the limit of 30 and are refused.
    m_pingAddress->setMaxLength(kPingAddressLimit);
    m_pingAfter = MakePlacedLabel(QStringLiteral("ping failure for 3 times"), this, QRect(500, 75, 200, 22));
    m_intervalLabel = MakePlacedLabel(QStringLiteral("Ping Interval"), this, QRect(35, 105, 120, 22));
    m_interval = MakePlacedNumberEdit(this, QRect(160, 105, 60, 22));
    m_interval->setObjectName(QStringLiteral("PingInterval"));
    m_interval->setMaxLength(3);
    m_intervalUnit = MakePlacedLabel(QStringLiteral("sec(s) (10 to 600, default: 60)"), this, QRect(230, 105, 260, 22));
    m_restart = new QCheckBox(QStringLiteral("Restart device after reconnection failure for"), this);
    m_restart->setGeometry(15, 145, 320, 22);
    m_hours = MakePlacedNumberEdit(this, QRect(340, 145, 40, 22));
    m_hours->setObjectName(QStringLiteral("RestartHours"));
    m_hours->setMaxLength(2);
    m_hoursUnit = MakePlacedLabel(QStringLiteral("hour(s) (1 to 24, default: 1)"), this, QRect(390, 145, 260, 22));

    m_resetMode = new QComboBox(this);
    m_resetMode->setObjectName(QStringLiteral("ResetMode"));
    m_timeout = new QLineEdit(this);
    m_timeout->setMaxLength(5);
    m_retries = new QLineEdit(this);
    m_retries->setMaxLength(5);
    // These three stay real bound controls although they are never shown, and ApplyEnableRule
    // reads the reset mode from its list.
    for (QWidget* hidden : {static_cast<QWidget*>(m_resetMode), static_cast<QWidget*>(m_timeout),
                            static_cast<QWidget*>(m_retries)})
        hidden->hide();

    // The settings are looked up at every call instead of being kept as a pointer, so the handlers
    // follow the page when it is given another configuration.
    auto network = [this] { return NetworkOf(DeviceConfig()); };
    BindCheck(m_failover, network, &Network::GetReconnectionSimRedundantCheck, &Network::SetReconnectionSimRedundantCheck);
    BindCheck(m_ping, network, &Network::GetReconnectionByPing, &Network::SetReconnectionByPing,
              [this] { ApplyEnableRule(); });
    BindCheck(m_restart, network, &Network::GetReconnectionSystemReconnect, &Network::SetReconnectionSystemReconnect,
              [this] { ApplyEnableRule(); });
    BindEditOnLeave(
        m_pingAddress, [network] { return network() ? network()->GetReconnectionDestIP() : QString(); },
        [network](const QString& text) {
            const CPlainTextSource source(text);
            // The minimum length of 0 lets the user clear the address.
            if (!network() || ValidateTextLength(&source, 0, kPingAddressMax) != S_OK)
                return false;
            network()->SetReconnectionDestIP(text);
            return true;
        });
    BindNumber(m_interval, network, &Network::GetReconnectionRetryInterval, &Network::SetReconnectionRetryInterval,
               kIntervalMin, kIntervalMax);
    BindNumber(m_hours, network, &Network::GetReconnectionSystemReconnectHour,
               &Network::SetReconnectionSystemReconnectHour, kHoursMin, kHoursMax);
    // Index -1 leaves a combo box without a selection, which is what it shows when there are no
    // network settings.
    BindComboOnChoice(
        m_resetMode, [network] { return network() ? network()->GetResetModeConfig() : -1; },
        [this, network](int index) {
            if (!network() || index < 0)
                return false;
            network()->SetResetModeConfig(index);
            ApplyEnableRule();
            return true;
        });
    BindNumber(m_timeout, network, &Network::GetReconnectionGSMTimeout, &Network::SetReconnectionGSMTimeout, 30, 65535);
    BindNumber(m_retries, network, &Network::GetReconnectionGPRSRetry, &Network::SetReconnectionGPRSRetry, 3, 65535);
    return true;
}

void CNetworkCellularTabReconnectionSetting::LoadPage()
{
    Network* network = NetworkOf(DeviceConfig());
    m_resetMode->clear();
    if (network) {
        // The entries must be in place before the base class loads the page, since a combo box
        // cannot select an index it has no entry for.
        m_resetMode->addItems(network->GetResetModeConfigOptions());
        // What the devices expect; every opening stores it again.
        network->SetReconnectionGPRSRetry(kGprsRetry);
        network->SetReconnectionGSMTimeout(kGsmTimeout);
    }
    // The two fixed values are stored by now, so the hidden edits show 5 and 60, not what was
    // there before.
    CConfigPage::LoadPage();
    ApplyEnableRule();
}

void CNetworkCellularTabReconnectionSetting::ApplyEnableRule()
{
    // Entry 0 of the reset mode turns the whole tab off, as does a missing network configuration.
    const bool inUse = NetworkOf(DeviceConfig()) && m_resetMode->currentIndex() != 0;
    // This first pass sets every direct child alike, and the steps below narrow it. Run after
    // them, it would enable the fields of an unticked box again.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->setEnabled(inUse);
    const bool ping = inUse && m_ping->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(m_pingAddress), static_cast<QWidget*>(m_pingAfter),
                             static_cast<QWidget*>(m_intervalLabel), static_cast<QWidget*>(m_interval),
                             static_cast<QWidget*>(m_intervalUnit), static_cast<QWidget*>(m_failoverNote)})
        control->setEnabled(ping);
    // With reset mode 1, the ping box clear and the restart box ticked, the hours can be edited
    // while the ping address and interval cannot.
    m_hours->setEnabled(inUse && m_restart->isChecked());
}
