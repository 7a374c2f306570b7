#include "NetworkCellularTabDDNSSetting.h"

#include "FieldBinder.h"

#include "HeadProperties.h"
#include "PlainTextSource.h"
#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using Network = CDeviceNetworkSettingProperty;

struct EditField {
    const char* label;
    const char* objectName;
    int limit;
    QString (Network::*get)() const;
    int (Network::*set)(const QString&);
};

const std::array<EditField, CNetworkCellularTabDDNSSetting::kEditCount> kEdits = {{
    {"Host Name", "HostName", 200, &Network::GetDDNSHostName, &Network::SetDDNSHostName},
    {"Username", "UserName", 30, &Network::GetDDNSUserName, &Network::SetDDNSUserName},
    {"Password", "Password", 30, &Network::GetDDNSPassword, &Network::SetDDNSPassword},
}};

} // namespace

CNetworkCellularTabDDNSSetting::CNetworkCellularTabDDNSSetting() : CConfigPage(nullptr, nullptr) {}

bool CNetworkCellularTabDDNSSetting::BuildPage()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    auto* group = new QGroupBox(this);
    outer->addWidget(group);
    outer->addStretch(1);
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(2, 1);
    m_enable = new QCheckBox(QStringLiteral("Enable DDNS"), group);
    m_enable->setObjectName(QStringLiteral("EnableDDNS"));
    grid->addWidget(m_enable, 0, 0, 1, 2, Qt::AlignLeft);
    m_labels[0] = new QLabel(QStringLiteral("Service Provider"), group);
    m_provider = new QComboBox(group);
    m_provider->setObjectName(QStringLiteral("ServiceProvider"));
    m_provider->setMinimumWidth(220);
    grid->addWidget(m_labels[0], 1, 0);
    grid->addWidget(m_provider, 1, 1, Qt::AlignLeft);
    auto network = [this] { return NetworkOf(DeviceConfig()); };
    for (int index = 0; index < kEditCount; ++index) {
        const EditField& field = kEdits[static_cast<size_t>(index)];
        auto* label = new QLabel(QString::fromLatin1(field.label), group);
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(field.objectName));
        edit->setMaxLength(field.limit);
        edit->setMinimumWidth(220);
        if (index == kPassword)
            edit->setEchoMode(QLineEdit::Password);
        m_labels[static_cast<size_t>(index + 1)] = label;
        m_edits[static_cast<size_t>(index)] = edit;
        grid->addWidget(label, index + 2, 0);
        grid->addWidget(edit, index + 2, 1, Qt::AlignLeft);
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
        m_enable, [network] { return network() && network()->GetEnableDDNS() != 0; },
        [this, network](bool checked) {
            if (!network())
                return false;
            network()->SetEnableDDNS(checked ? 1 : 0);
            EnableFields(checked);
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
    m_loading = true;
    m_provider->clear();
    if (network) {
        m_provider->addItems(network->GetDDNSServerAddressConfigOptions());
        m_provider->setCurrentIndex(network->GetDDNSServerAddressConfig());
    }
    m_loading = false;
    CConfigPage::LoadPage();
    m_enable->setEnabled(network != nullptr);
    EnableFields(network && m_enable->isChecked());
}

void CNetworkCellularTabDDNSSetting::EnableFields(bool enabled)
{
    m_provider->setEnabled(enabled);
    for (QLabel* label : m_labels)
        label->setEnabled(enabled);
    for (QLineEdit* edit : m_edits)
        edit->setEnabled(enabled);
}
