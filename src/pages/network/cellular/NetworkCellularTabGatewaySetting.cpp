/*
 * Edits the data access server kept in the device's network settings: a switch over an address and
 * three numbers. BuildPage makes the controls and binds each to a reader and a writer; a writer
 * returns false when it refuses a value and true once it has handed the value to the settings.
 * LoadPage runs on the built controls and sets which of them can be used. The rows follow the
 * switch both on a click and on a load.
 */
#include "NetworkCellularTabGatewaySetting.h"

#include "FieldBinder.h"
#include "SwitchedFields.h"
#include "IPAddressCtrl.h"

#include "AddressChecks.h"
#include "HeadProperties.h"
#include "PlainTextSource.h"
#include "Prompter.h"
#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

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

// Row order is that of the Number enum, whose value also indexes m_numbers. Port starts at 1,
// while the other two accept 0.
const std::array<NumberField, CNetworkCellularTabGatewaySetting::kNumberCount> kNumbers = {{
    {"Port", "Port", 1, 65535, &Network::GetGatewayPort, &Network::SetGatewayPort},
    {"Unique ID", "UniqueID", 0, 65535, &Network::GetGatewayUniqueID, &Network::SetGatewayUniqueID},
    {"Heartbeat (sec(s))", "Heartbeat", 0, 65535, &Network::GetGatewayHeartbeat, &Network::SetGatewayHeartbeat},
}};

// Five digits are enough for 65535 but still let 65536 to 99999 be typed, so the range is checked
// again when the edit is left.
constexpr int kNumberLimit = 5;

} // namespace

CNetworkCellularTabGatewaySetting::CNetworkCellularTabGatewaySetting() : CConfigPage(nullptr, nullptr) {}

// The unique_ptr member needs CSwitchedFields complete at this point; the header only declares it.
CNetworkCellularTabGatewaySetting::~CNetworkCellularTabGatewaySetting() = default;

QCheckBox* CNetworkCellularTabGatewaySetting::EnableBox() const
{
    return m_fields->Switch();
}

bool CNetworkCellularTabGatewaySetting::BuildPage()
{
    m_fields = std::make_unique<CSwitchedFields>(this, QStringLiteral("Enable Cellular Data Access"),
                                                 QStringLiteral("EnableGateway"));
    QGroupBox* group = m_fields->Group();
    m_address = new CIPAddressCtrl(group);
    m_address->setObjectName(QStringLiteral("GatewayIPAddress"));
    m_address->setFixedWidth(180);
    m_fields->AddRow(QStringLiteral("IP Address"), m_address);
    auto network = [this] { return NetworkOf(DeviceConfig()); };
    for (int index = 0; index < kNumberCount; ++index) {
        const NumberField& field = kNumbers[static_cast<size_t>(index)];
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(field.objectName));
        edit->setFixedWidth(80);
        LimitToDigits(edit, kNumberLimit);
        m_numbers[static_cast<size_t>(index)] = edit;
        m_fields->AddRow(QString::fromLatin1(field.label), edit);
        BindEditOnLeave(
            edit, [network, field] { return network() ? QString::number((network()->*field.get)()) : QString(); },
            [network, field](const QString& text) {
                const CPlainTextSource source(text);
                // The check must come before the conversion: toInt gives 0 for text that is no
                // number, and 0 is a legal Unique ID and Heartbeat, so it would be stored as if
                // typed.
                if (!network() || ValidateIntEdit(&source, field.min, field.max) != S_OK)
                    return false;
                (network()->*field.set)(text.trimmed().toInt());
                return true;
            });
    }
    BindAddressOnLeave(
        m_address, [network] { return network() ? network()->GetGatewayIPAddress() : QString(); },
        [network](const QString& text) {
            // Tested before the address, so that no message appears when there is nowhere to store
            // it.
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
        EnableBox(), [network] { return network() && network()->GetEnableGateway() != 0; },
        [this, network](bool checked) {
            if (!network())
                return false;
            network()->SetEnableGateway(checked ? 1 : 0);
            m_fields->EnableRows(checked);
            return true;
        });
    return true;
}

void CNetworkCellularTabGatewaySetting::LoadPage()
{
    Network* network = NetworkOf(DeviceConfig());
    CConfigPage::LoadPage();
    // With no network settings the switch itself is disabled too, so the rows cannot be opened by
    // a click.
    EnableBox()->setEnabled(network != nullptr);
    m_fields->EnableRows(network && EnableBox()->isChecked());
}
