/*
 * Runs the VPN tab: an enable box, a tunnel mode, five address fields and two key pages, one of
 * which is shown at a time. BuildPage binds each control to a getter and a commit that look the
 * network property up on each use, so values go straight between control and property. LoadPage
 * has to fill the mode list before the base class loads, and afterwards applies the enabled state
 * and picks the key page. The chosen mode index decides which key page shows.
 */
#include "NetworkCellularTabVPNSetting.h"

#include "NetmaskCommit.h"
#include "NetworkCellularTabVPNSettingESP.h"
#include "NetworkCellularTabVPNSettingPSK.h"

#include "FieldBinder.h"
#include "IPAddressCtrl.h"

#include "HeadProperties.h"
#include "Prompter.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using Network = CDeviceNetworkSettingProperty;

// Describes one address row by its texts and the property's accessors; netmask selects the checked
// commit instead of the plain one.
struct AddressField {
    const char* label;
    const char* objectName;
    QString (Network::*get)() const;
    int (Network::*set)(const QString&);
    bool netmask;
};

// The position here is also the index into m_labels and m_addresses, the argument of CommitNetmask
// and, plus 2, the grid row.
const std::array<AddressField, CNetworkCellularTabVPNSetting::kAddressCount> kFields = {{
    {"Remote Endpoint IP", "RemoteEndpointIP", &Network::GetVPNRemoteEndpointIP, &Network::SetVPNRemoteEndpointIP,
     false},
    {"Remote Subnet IP", "RemoteSubnetIP", &Network::GetVPNRemoteSubnetIP, &Network::SetVPNRemoteSubnetIP, false},
    {"Remote Subnet Netmask", "RemoteSubnetNetmask", &Network::GetVPNRemoteSubnetNetmask,
     &Network::SetVPNRemoteSubnetNetmask, true},
    {"Local Subnet IP", "LocalSubnetIP", &Network::GetVPNLocalSubnetIP, &Network::SetVPNLocalSubnetIP, false},
    {"Local Subnet Netmask", "LocalSubnetNetmask", &Network::GetVPNLocalSubnetNetmask,
     &Network::SetVPNLocalSubnetNetmask, true},
}};

} // namespace

// Starts with neither configuration nor parent, so the code below asks DeviceConfig() whenever it
// needs one and copes with a missing network property.
CNetworkCellularTabVPNSetting::CNetworkCellularTabVPNSetting() : CConfigPage(nullptr, nullptr) {}

CNetworkCellularTabVPNSetting::~CNetworkCellularTabVPNSetting() = default;

bool CNetworkCellularTabVPNSetting::BuildPage()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(10);
    m_group = new QGroupBox(this);
    outer->addWidget(m_group);
    auto* grid = new QGridLayout(m_group);
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(2, 1);
    m_enable = new QCheckBox(QStringLiteral("Enable VPN"), m_group);
    m_enable->setObjectName(QStringLiteral("EnableVPN"));
    grid->addWidget(m_enable, 0, 0, 1, 2, Qt::AlignLeft);
    m_tunnelModeLabel = new QLabel(QStringLiteral("VPN Tunnel Mode"), m_group);
    m_tunnelMode = new QComboBox(m_group);
    m_tunnelMode->setObjectName(QStringLiteral("VPNTunnelMode"));
    m_tunnelMode->setMinimumWidth(180);
    grid->addWidget(m_tunnelModeLabel, 1, 0);
    grid->addWidget(m_tunnelMode, 1, 1, Qt::AlignLeft);

    // Evaluated at each use, so the bindings follow a configuration set after the page was built.
    auto network = [this] { return NetworkOf(DeviceConfig()); };
    for (int address = 0; address < kAddressCount; ++address) {
        const AddressField& field = kFields[static_cast<size_t>(address)];
        auto* label = new QLabel(QString::fromLatin1(field.label), m_group);
        auto* control = new CIPAddressCtrl(m_group);
        control->setObjectName(QString::fromLatin1(field.objectName));
        control->setFixedWidth(180);
        m_labels[static_cast<size_t>(address)] = label;
        m_addresses[static_cast<size_t>(address)] = control;
        grid->addWidget(label, address + 2, 0);
        grid->addWidget(control, address + 2, 1, Qt::AlignLeft);
        // Captures a copy of the table entry, as the callback outlives this loop. Returns false
        // when there is no property to store into.
        TextCommit commit = [network, field](const QString& text) {
            if (!network())
                return false;
            (network()->*field.set)(text);
            return true;
        };
        // A mask is checked before it is stored, so this commit replaces the plain one.
        if (field.netmask)
            commit = [this, address](const QString& text) { return CommitNetmask(address, text); };
        BindAddressOnLeave(
            control, [network, field] { return network() ? (network()->*field.get)() : QString(); }, commit);
    }
    BindButtonOnClick(
        m_enable, [network] { return network() && network()->GetEnableVPN() != 0; },
        [this, network](bool checked) {
            if (!network())
                return false;
            network()->SetEnableVPN(checked ? 1 : 0);
            ApplyEnable(checked);
            return true;
        });
    // The list index is itself the stored mode, so the options must come in the order of the mode
    // values. -1 stands for no choice and is not stored.
    BindComboOnChoice(
        m_tunnelMode, [network] { return network() ? network()->GetVPNTunnelModeConfig() : -1; },
        [this, network](int index) {
            if (!network() || index < 0)
                return false;
            network()->SetVPNTunnelModeConfig(index);
            ShowKeyPage(index);
            return true;
        });

    m_manualKey = new CNetworkCellularTabVPNSettingESP;
    m_preSharedKey = new CNetworkCellularTabVPNSettingPSK;
    // Handed over before Create, so the key pages have their configuration while they are being
    // created.
    m_manualKey->SetDeviceConfig(DeviceConfig());
    m_preSharedKey->SetDeviceConfig(DeviceConfig());
    if (!m_manualKey->Create(CNetworkCellularTabVPNSettingESP::kTemplateId, this)
        || !m_preSharedKey->Create(CNetworkCellularTabVPNSettingPSK::kTemplateId, this))
        return false;
    // Both stay hidden until ShowKeyPage picks one.
    m_manualKey->hide();
    m_preSharedKey->hide();
    outer->addWidget(m_manualKey);
    outer->addWidget(m_preSharedKey);
    outer->addStretch(1);
    return true;
}

void CNetworkCellularTabVPNSetting::LoadPage()
{
    Network* network = NetworkOf(DeviceConfig());
    // The options go in before the base class loads, since a stored index can only be selected
    // once its entry exists. Clearing first keeps repeated loads from doubling the entries.
    m_tunnelMode->clear();
    if (network)
        m_tunnelMode->addItems(network->GetVPNTunnelModeConfigOptions());
    CConfigPage::LoadPage();
    // The configuration may differ from the one BuildPage passed on.
    m_manualKey->SetDeviceConfig(DeviceConfig());
    m_preSharedKey->SetDeviceConfig(DeviceConfig());
    m_enable->setEnabled(network != nullptr);
    // Reads the box after the base class has loaded it; without a network property everything is
    // disabled.
    ApplyEnable(network && m_enable->isChecked());
    // The stored mode is stored again, as choosing it would, and picks the key page.
    if (network && m_tunnelMode->currentIndex() >= 0)
        network->SetVPNTunnelModeConfig(m_tunnelMode->currentIndex());
    // With an empty list the index is -1, which shows m_preSharedKey.
    ShowKeyPage(m_tunnelMode->currentIndex());
}

// Leaves m_enable alone, so the user can tick it again. Both key pages must already exist.
void CNetworkCellularTabVPNSetting::ApplyEnable(bool enabled)
{
    m_tunnelModeLabel->setEnabled(enabled);
    m_tunnelMode->setEnabled(enabled);
    for (int address = 0; address < kAddressCount; ++address) {
        m_labels[static_cast<size_t>(address)]->setEnabled(enabled);
        m_addresses[static_cast<size_t>(address)]->setEnabled(enabled);
    }
    m_manualKey->EnableControls(enabled);
    m_preSharedKey->EnableControls(enabled);
}

void CNetworkCellularTabVPNSetting::ShowKeyPage(int mode)
{
    // Only mode 0 shows m_manualKey; any other value, -1 included, shows m_preSharedKey. The casts
    // below give both branches of the choice one pointer type.
    const bool manual = mode == 0;
    // Hidden first, so the two pages never stand over each other.
    (manual ? static_cast<QWidget*>(m_preSharedKey) : m_manualKey)->hide();
    (manual ? static_cast<QWidget*>(m_manualKey) : m_preSharedKey)->show();
}

// A refused mask is shown and logged. The result is false when a mask is stored, and true when
// none is, so the typed text stays without being stored.
bool CNetworkCellularTabVPNSetting::CommitNetmask(int address, const QString& text)
{
    Network* network = NetworkOf(DeviceConfig());
    if (!network)
        return false;
    const AddressField& field = kFields[static_cast<size_t>(address)];
    return CommitCheckedNetmask(
        text, (network->*field.get)(), [network, field](const QString& mask) { (network->*field.set)(mask); },
        [this](const QString& message) {
            Prompt(0, message);
            AddLog(message);
        });
}
