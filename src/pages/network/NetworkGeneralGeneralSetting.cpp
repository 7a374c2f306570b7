/*
 * Shows the web console switch, the idle timeout of server sockets and the private address of the
 * first expansion module, each bound to the network property. BuildPage creates and binds the
 * controls; LoadPage adapts them to the main unit's model before the base class load. The timeout
 * edit is usable only while its check box is ticked, which the click binding and LoadPage both see
 * to. An entered address goes through CommitExpansionAddress, which has two separate grounds for
 * refusing it.
 */
#include "NetworkGeneralGeneralSetting.h"

#include "ExpansionRange.h"
#include "FieldBinder.h"
#include "IPAddressCtrl.h"

#include "AddressChecks.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "HeadProperties.h"
#include "LineEditTextSource.h"
#include "Prompter.h"
#include "StringTable.h"
#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CNetworkGeneralGeneralSetting::CNetworkGeneralGeneralSetting(QWidget* parent) : CConfigPage(nullptr, parent) {}

bool CNetworkGeneralGeneralSetting::BuildPage()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    auto* group = new QGroupBox(QStringLiteral("General Settings"), this);
    outer->addWidget(group);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(12);
    m_webConsole = new QCheckBox(QStringLiteral("Enable Web Console"), group);
    m_webConsole->setObjectName(QStringLiteral("WebConsole"));
    m_idleTimeout = new QCheckBox(QStringLiteral("Enable Server Socket Idle Connection Timeout"), group);
    m_idleTimeout->setObjectName(QStringLiteral("IdleTimeout"));
    m_timeout = new QLineEdit(group);
    m_timeout->setObjectName(QStringLiteral("IdleTimeoutValue"));
    m_timeout->setFixedWidth(70);
    LimitToDigits(m_timeout, kTimeoutDigits);
    m_expansionLabel = new QLabel(QStringLiteral("Private IP of the First Expansion Module"), group);
    m_expansion = new CIPAddressCtrl(group);
    m_expansion->setObjectName(QStringLiteral("ExpansionAddress"));
    m_expansion->setFixedWidth(180);
    grid->addWidget(m_webConsole, 0, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(m_idleTimeout, 1, 0, Qt::AlignLeft);
    auto* timeout = new QHBoxLayout;
    timeout->addWidget(m_timeout);
    timeout->addWidget(new QLabel(QStringLiteral("sec(s)"), group));
    timeout->addStretch(1);
    grid->addLayout(timeout, 1, 1);
    grid->addWidget(m_expansionLabel, 2, 0);
    grid->addWidget(m_expansion, 2, 1, Qt::AlignLeft);

    auto network = [this] { return NetworkOf(DeviceConfig()); };
    // The setter's result counts here: anything but 0 is passed back as false.
    BindButtonOnClick(
        m_webConsole, [network] { return network() && network()->GetEnableWebAccess() != 0; },
        [network](bool checked) { return network() && network()->SetEnableWebAccess(checked ? 1 : 0) == 0; });
    BindButtonOnClick(
        m_idleTimeout, [network] { return network() && network()->GetEnableServerSocketIdleTimeout() != 0; },
        [this, network](bool checked) {
            if (!network())
                return false;
            m_timeout->setEnabled(checked);
            network()->SetEnableServerSocketIdleTimeout(checked ? 1 : 0);
            return true;
        });
    BindEditOnLeave(
        m_timeout, [network] { return network() ? network()->GetValueServerSocketIdleTimeout() : QString(); },
        [this, network](const QString& text) {
            const CLineEditTextSource source(m_timeout);
            // The check reads the edit itself through the source, with 1 and 65535 as its bounds,
            // while the text passed in is what gets stored.
            if (!network() || ValidateIntEdit(&source, 1, 65535) != S_OK)
                return false;
            network()->SetValueServerSocketIdleTimeout(text);
            return true;
        },
        true);
    BindAddressOnLeave(
        m_expansion, [network] { return network() ? network()->GetPrivateIpFirstSlotSlaveModule() : QString(); },
        [this](const QString& text) { return CommitExpansionAddress(text); });
    return true;
}

// On K3100 and Z3100 units the web console box is disabled and the expansion address hidden. The
// configuration must be set by now, as slot 0 is read from it at once; the parent page hands it
// over before Create.
void CNetworkGeneralGeneralSetting::LoadPage()
{
    const CDeviceConfigSlot* head = DeviceConfig()->GetSlot(0);
    const bool ownConsole = head && (head->IsK3100Model() || head->IsZ3100Model());
    m_webConsole->setEnabled(!ownConsole);
    m_expansionLabel->setVisible(!ownConsole);
    m_expansion->setVisible(!ownConsole);
    CConfigPage::LoadPage();
    // Has to follow the base class load, so that it goes by the loaded state of the check box; the
    // binding above covers clicks.
    m_timeout->setEnabled(m_idleTimeout->isChecked());
}

// An address in the expansion range never reaches the setter, and one the setter rejects is
// replaced on the screen by a clamped one. False comes back only without a network property, so
// true does not mean that the address was stored.
bool CNetworkGeneralGeneralSetting::CommitExpansionAddress(const QString& text)
{
    CDeviceNetworkSettingProperty* network = NetworkOf(DeviceConfig());
    if (!network)
        return false;
    std::array<int, 4> first{};
    const IAddressField::Octets fields = m_expansion->Fields();
    // A blank field counts as 0 in the checks: 10, blank, 0, 5 is tested as 10.0.0.5.
    for (size_t k = 0; k < first.size(); ++k)
        first[k] = fields[k] == IAddressField::kBlank ? 0 : fields[k];
    // Nothing is stored on either refusal, and the control keeps what it then shows.
    if (IsInExpansionRange(first, network->GetIpAddress())) {
        Prompt(0, ExpansionRangeMessage());
        AddLog(ExpansionRangeMessage());
        return true;
    }
    if (network->SetPrivateIpFirstSlotSlaveModule(text) != 0) {
        const QString message = LoadStr(kIdsSlotAddressRange);
        Prompt(kIdsSlotAddressRange, message);
        AddLog(message);
        std::array<uint8_t, 4> octets{};
        for (size_t k = 0; k < octets.size(); ++k)
            octets[k] = static_cast<uint8_t>(first[k]);
        ClampSlotIPAddress(octets[0], octets[1], octets[2], octets[3]);
        // Only the control receives the clamped address; the setter is not called again with it.
        m_expansion->SetFields({octets[0], octets[1], octets[2], octets[3]});
    }
    return true;
}
