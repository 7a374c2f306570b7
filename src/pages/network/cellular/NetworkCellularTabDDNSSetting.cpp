/*
 * Edits a dynamic DNS registration held in the device's network settings: a switch, a provider
 * list and three texts. BuildPage creates the controls and ties them to readers and writers that
 * look the settings up when they run; LoadPage then refills the provider list and enables the rows
 * to match the switch. LoadPage uses the controls BuildPage made, so it must come second. Without
 * network settings the writers store nothing.
 */
#include "NetworkCellularTabDDNSSetting.h"

#include "FieldBinder.h"
#include "SwitchedFields.h"

#include "HeadProperties.h"
#include "PlainTextSource.h"
#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

using Network = CDeviceNetworkSettingProperty;

struct EditField {
    const char* label;
    const char* objectName;
    int limit;
    QString (Network::*get)() const;
    int (Network::*set)(const QString&);
};

// Rows stand in the order of the Edit enum, because BuildPage uses one index for this table, for
// m_edits and for the kPassword test.
const std::array<EditField, CNetworkCellularTabDDNSSetting::kEditCount> kEdits = {{
    {"Host Name", "HostName", 200, &Network::GetDDNSHostName, &Network::SetDDNSHostName},
    {"Username", "UserName", 30, &Network::GetDDNSUserName, &Network::SetDDNSUserName},
    {"Password", "Password", 30, &Network::GetDDNSPassword, &Network::SetDDNSPassword},
}};

} // namespace

CNetworkCellularTabDDNSSetting::CNetworkCellularTabDDNSSetting() : CConfigPage(nullptr, nullptr) {}

// Defined here, where SwitchedFields.h is included, because unique_ptr needs the complete
// CSwitchedFields to delete it.
CNetworkCellularTabDDNSSetting::~CNetworkCellularTabDDNSSetting() = default;

QCheckBox* CNetworkCellularTabDDNSSetting::EnableBox() const
{
    return m_fields->Switch();
}

bool CNetworkCellularTabDDNSSetting::BuildPage()
{
    m_fields = std::make_unique<CSwitchedFields>(this, QStringLiteral("Enable DDNS"), QStringLiteral("EnableDDNS"));
    QGroupBox* group = m_fields->Group();
    m_provider = new QComboBox(group);
    m_provider->setObjectName(QStringLiteral("ServiceProvider"));
    m_provider->setMinimumWidth(220);
    m_fields->AddRow(QStringLiteral("Service Provider"), m_provider);
    auto network = [this] { return NetworkOf(DeviceConfig()); };
    for (int index = 0; index < kEditCount; ++index) {
        const EditField& field = kEdits[static_cast<size_t>(index)];
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(field.objectName));
        edit->setMaxLength(field.limit);
        edit->setMinimumWidth(220);
        if (index == kPassword)
            edit->setEchoMode(QLineEdit::Password);
        m_edits[static_cast<size_t>(index)] = edit;
        m_fields->AddRow(QString::fromLatin1(field.label), edit);
        // Both lambdas outlive this loop, so they hold their own copy of the table row and ask for
        // the network settings anew on each call.
        BindEditOnLeave(
            edit, [network, field] { return network() ? (network()->*field.get)() : QString(); },
            [network, field](const QString& text) {
                const CPlainTextSource source(text);
                if (!network() || ValidateTextLength(&source, 0, kTextMax) != S_OK)
                    return false;
                (network()->*field.set)(text);
                return true;
            });
    }
    BindButtonOnClick(
        EnableBox(), [network] { return network() && network()->GetEnableDDNS() != 0; },
        [this, network](bool checked) {
            if (!network())
                return false;
            network()->SetEnableDDNS(checked ? 1 : 0);
            m_fields->EnableRows(checked);
            return true;
        });
    // Stored as the selection changes, the keyboard's included.
    connect(m_provider, &QComboBox::currentIndexChanged, this, [this, network](int index) {
        if (network() && index >= 0 && !m_loading)
            network()->SetDDNSServerAddressConfig(index);
    });
    return true;
}

void CNetworkCellularTabDDNSSetting::LoadPage()
{
    Network* network = NetworkOf(DeviceConfig());
    // Clearing the list reports index -1, and adding items to an empty list selects index 0.
    // Without the flag that 0 would be stored before the device's choice is read below, turning a
    // stored 3 into 0.
    m_loading = true;
    m_provider->clear();
    if (network) {
        m_provider->addItems(network->GetDDNSServerAddressConfigOptions());
        m_provider->setCurrentIndex(network->GetDDNSServerAddressConfig());
    }
    m_loading = false;
    CConfigPage::LoadPage();
    EnableBox()->setEnabled(network != nullptr);
    // The switch is read after the base load, so the rows follow the state that load leaves in it.
    m_fields->EnableRows(network && EnableBox()->isChecked());
}
