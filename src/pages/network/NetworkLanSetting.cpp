/*
 * Edits the head's IP configuration choice and its five addresses. BuildPage makes a row for each
 * entry of a field table and binds it to that entry's getter and setter, except that the device
 * address and the netmask are stored through methods that check them first. LoadPage refills the
 * choice list for the current head and then runs ChooseIpConfiguration. A choice by the user runs
 * the same method, so both paths enable the address controls by one rule.
 */
#include "NetworkLanSetting.h"

#include "ExpansionRange.h"
#include "FieldBinder.h"
#include "IPAddressCtrl.h"
#include "NetmaskCommit.h"

#include "AddressChecks.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "HeadProperties.h"
#include "Prompter.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using Network = CDeviceNetworkSettingProperty;

struct AddressField {
    const char* label;
    const char* objectName;
    QString (Network::*get)() const;
    int (Network::*set)(const QString&);
};

// The order must match the Address enum, because BuildPage uses one number for this table, the
// labels and the controls. With Netmask and Gateway swapped here, a typed gateway would go to
// CommitNetmask.
const std::array<AddressField, CNetworkLanSetting::kAddressCount> kFields = {{
    {"IP Address", "IpAddress", &Network::GetIpAddress, &Network::SetIpAddress},
    {"Netmask", "Netmask", &Network::GetNetmask, &Network::SetNetmask},
    {"Gateway", "Gateway", &Network::GetGateway, &Network::SetGateway},
    {"DNS1", "Dns1", &Network::GetDNS_0, &Network::SetDNS_0},
    {"DNS2", "Dns2", &Network::GetDNS_1, &Network::SetDNS_1},
}};

} // namespace

CNetworkLanSetting::CNetworkLanSetting(QWidget* parent) : CConfigPage(nullptr, parent) {}

bool CNetworkLanSetting::BuildPage()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    auto* group = new QGroupBox(QStringLiteral("IP Settings"), this);
    outer->addWidget(group);
    outer->addStretch(1);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(2, 1);
    m_ipConfiguration = new QComboBox(group);
    m_ipConfiguration->setObjectName(QStringLiteral("IpConfiguration"));
    m_ipConfiguration->setMinimumWidth(180);
    grid->addWidget(new QLabel(QStringLiteral("IP Configuration"), group), 0, 0);
    grid->addWidget(m_ipConfiguration, 0, 1, Qt::AlignLeft);

    auto network = [this] { return NetworkOf(DeviceConfig()); };
    for (int address = 0; address < kAddressCount; ++address) {
        const AddressField& field = kFields[static_cast<size_t>(address)];
        auto* label = new QLabel(QString::fromLatin1(field.label), group);
        auto* control = new CIPAddressCtrl(group);
        control->setObjectName(QString::fromLatin1(field.objectName));
        m_labels[static_cast<size_t>(address)] = label;
        m_addresses[static_cast<size_t>(address)] = control;
        // Row 0 holds the IP configuration list, so the addresses start at row 1.
        grid->addWidget(label, address + 1, 0);
        control->setFixedWidth(180);
        grid->addWidget(control, address + 1, 1, Qt::AlignLeft);
        // This plain commit stays in use for the gateway and the two DNS servers. The branches
        // below replace it for the two fields that need a check.
        TextCommit commit = [network, field](const QString& text) {
            if (!network())
                return false;
            (network()->*field.set)(text);
            return true;
        };
        if (address == kIpAddress)
            commit = [this](const QString& text) { return CommitIpAddress(text); };
        else if (address == kNetmask)
            commit = [this](const QString& text) { return CommitNetmask(text); };
        BindAddressOnLeave(
            control, [network, field] { return network() ? (network()->*field.get)() : QString(); }, commit);
    }
    // Without a property the getter gives -1, which selects nothing, and a negative choice is
    // refused.
    BindComboOnChoice(
        m_ipConfiguration, [network] { return network() ? network()->GetIPConfiguration() : -1; },
        [this](int index) {
            if (index < 0)
                return false;
            ChooseIpConfiguration(index);
            return true;
        });
    return true;
}

void CNetworkLanSetting::LoadPage()
{
    const CDeviceConfigSlot* head = DeviceConfig()->GetSlot(0);
    Network* network = NetworkOf(DeviceConfig());
    m_ipConfiguration->clear();
    if (!head || !network)
        return;
    // The options must be in the list before the base class loads the page, or the stored index
    // would have no entry to select.
    m_ipConfiguration->addItems(network->GetIPConfigurationOptions());
    // The Wi-Fi heads take their addresses as typed in; merely opening the page stores that.
    const bool fixed = head->GetCellularEnable() != 0 && head->GetCellularMode() >= kCellularModeFixed;
    // Stored before the base class loads, so that the list shows option 0. With cellular enabled,
    // mode 20 fixes the option and mode 19 leaves it open.
    if (fixed)
        network->SetIPConfiguration(0);
    m_ipConfiguration->setEnabled(!fixed);
    CConfigPage::LoadPage();
    ChooseIpConfiguration(m_ipConfiguration->currentIndex());
}

bool CNetworkLanSetting::IsK3100Head() const
{
    const CDeviceConfigSlot* head = DeviceConfig() ? DeviceConfig()->GetSlot(0) : nullptr;
    return head && head->IsK3100Model();
}

// Stores the choice and enables what it leaves to the user. Index 0 enables all five addresses, or
// the first three on a K3100 head, and any other index, -1 included, disables them all. The DNS
// labels follow the model alone, so they can be enabled above disabled controls.
void CNetworkLanSetting::ChooseIpConfiguration(int index)
{
    // A stored index no option stands for selects nothing and is left as stored.
    if (Network* network = NetworkOf(DeviceConfig()); network && index >= 0)
        network->SetIPConfiguration(index);
    const bool typedIn = index == 0;
    const bool k3100 = IsK3100Head();
    for (int address = 0; address < kAddressCount; ++address) {
        const bool dns = address == kDns1 || address == kDns2;
        // K3100 units take no DNS servers from the configuration.
        m_addresses[static_cast<size_t>(address)]->setEnabled(typedIn && !(dns && k3100));
        if (dns)
            m_labels[static_cast<size_t>(address)]->setEnabled(!k3100);
    }
}

bool CNetworkLanSetting::CommitIpAddress(const QString& text)
{
    Network* network = NetworkOf(DeviceConfig());
    if (!network)
        return false;
    std::array<int, 4> first{};
    // The parse has to come first because it fills the start address that the range test reads. If
    // no valid start is stored, the range test is skipped and the address is accepted.
    if (ParseExpansionStart(network->GetPrivateIpFirstSlotSlaveModule(), first) && IsInExpansionRange(first, text)) {
        Prompt(0, ExpansionRangeMessage());
        AddLog(ExpansionRangeMessage());
        // Nothing is stored, and the control keeps what was typed for the user to correct.
        return true;
    }
    network->SetIpAddress(text);
    return true;
}

// Hands the shared netmask check the typed and the stored mask, with one callback to store a mask
// and one to report a message. The check's result goes back to the binding.
bool CNetworkLanSetting::CommitNetmask(const QString& text)
{
    Network* network = NetworkOf(DeviceConfig());
    if (!network)
        return false;
    return CommitCheckedNetmask(
        text, network->GetNetmask(), [network](const QString& mask) { network->SetNetmask(mask); },
        [this](const QString& message) {
            Prompt(0, message);
            AddLog(message);
        });
}
