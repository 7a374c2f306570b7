#include "NetworkCellularTabGatewaySetting.h"

#include "FieldBinder.h"
#include "IPAddressCtrl.h"

#include "AddressChecks.h"
#include "HeadProperties.h"
#include "PlainTextSource.h"
#include "Prompter.h"
#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using Network = CDeviceNetworkSettingProperty;

struct NumberField {
    const char* label;
    const char* objectName;
    int min;
    int max;
    int (Network::*get)() const;
    int (Network::*set)(int);
};

const std::array<NumberField, CNetworkCellularTabGatewaySetting::kNumberCount> kNumbers = {{
    {"Port", "Port", 1, 65535, &Network::GetGatewayPort, &Network::SetGatewayPort},
    {"Unique ID", "UniqueID", 0, 65535, &Network::GetGatewayUniqueID, &Network::SetGatewayUniqueID},
    {"Heartbeat (sec(s))", "Heartbeat", 0, 65535, &Network::GetGatewayHeartbeat, &Network::SetGatewayHeartbeat},
}};

constexpr int kNumberLimit = 5;

} // namespace

CNetworkCellularTabGatewaySetting::CNetworkCellularTabGatewaySetting() : CConfigPage(nullptr, nullptr) {}

bool CNetworkCellularTabGatewaySetting::BuildPage()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    auto* group = new QGroupBox(this);
    outer->addWidget(group);
    outer->addStretch(1);
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(2, 1);
    m_enable = new QCheckBox(QStringLiteral("Enable Cellular Data Access"), group);
    m_enable->setObjectName(QStringLiteral("EnableGateway"));
    grid->addWidget(m_enable, 0, 0, 1, 2, Qt::AlignLeft);
    m_labels[0] = new QLabel(QStringLiteral("IP Address"), group);
    m_address = new CIPAddressCtrl(group);
    m_address->setObjectName(QStringLiteral("GatewayIPAddress"));
    m_address->setFixedWidth(180);
    grid->addWidget(m_labels[0], 1, 0);
    grid->addWidget(m_address, 1, 1, Qt::AlignLeft);
    auto network = [this] { return NetworkOf(DeviceConfig()); };
    for (int index = 0; index < kNumberCount; ++index) {
        const NumberField& field = kNumbers[static_cast<size_t>(index)];
        auto* label = new QLabel(QString::fromLatin1(field.label), group);
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(field.objectName));
        edit->setFixedWidth(80);
        LimitToDigits(edit, kNumberLimit);
        m_labels[static_cast<size_t>(index + 1)] = label;
        m_numbers[static_cast<size_t>(index)] = edit;
        grid->addWidget(label, index + 2, 0);
        grid->addWidget(edit, index + 2, 1, Qt::AlignLeft);
        BindEditOnLeave(
            edit, [network, field] { return network() ? QString::number((network()->*field.get)()) : QString(); },
            [network, field](const QString& text) {
                const CPlainTextSource source(text);
                if (!network() || ValidateIntEdit(&source, field.min, field.max) != S_OK)
                    return false;
                (network()->*field.set)(text.trimmed().toInt());
                return true;
            });
    }
    BindAddressOnLeave(
        m_address, [network] { return network() ? network()->GetGatewayIPAddress() : QString(); },
        [network](const QString& text) {
            if (!network())
                return false;
            if (!IsValidIPAddress(text)) {
                Prompt(0, QStringLiteral("Invalid IP Address."));
                return false;
            }
            network()->SetGatewayIPAddress(text);
            return true;
        });
    BindButtonOnClick(
        m_enable, [network] { return network() && network()->GetEnableGateway() != 0; },
        [this, network](bool checked) {
            if (!network())
                return false;
            network()->SetEnableGateway(checked ? 1 : 0);
            EnableFields(checked);
            return true;
        });
    return true;
}

void CNetworkCellularTabGatewaySetting::LoadPage()
{
    Network* network = NetworkOf(DeviceConfig());
    CConfigPage::LoadPage();
    m_enable->setEnabled(network != nullptr);
    EnableFields(network && m_enable->isChecked());
}

void CNetworkCellularTabGatewaySetting::EnableFields(bool enabled)
{
    m_address->setEnabled(enabled);
    for (QLabel* label : m_labels)
        label->setEnabled(enabled);
    for (QLineEdit* edit : m_numbers)
        edit->setEnabled(enabled);
}
