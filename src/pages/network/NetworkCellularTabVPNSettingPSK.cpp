/*
 * Creates the fields from four tables of member pointers, binds each to the network property, and
 * only then sorts them into five group boxes. The tables and the control arrays share the header's
 * enumerations as indexes, so a field's label, accessors and control meet at one number. Lists,
 * check boxes and texts go straight to their setters, while a lifetime must first pass a range
 * check. LoadPage refills the lists before the base class load and disables the page when there is
 * no network property.
 */
#include "NetworkCellularTabVPNSettingPSK.h"

#include "FieldBinder.h"

#include "HeadProperties.h"
#include "PlainTextSource.h"
#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

using Network = CDeviceNetworkSettingProperty;
using Page = CNetworkCellularTabVPNSettingPSK;

// A combo box whose stored value is the index of the chosen option. The option texts also come
// from the property and are read in LoadPage, not when the page is built.
struct ListField {
    const char* label;
    const char* objectName;
    QStringList (Network::*options)() const;
    int (Network::*get)() const;
    int (Network::*set)(int);
};

// In the order of the List enumeration.
const std::array<ListField, Page::kListCount> kLists = {{
    {"Identity Option", "IdentityOption", &Network::GetVPNISAKMPIdentityOptionConfigOptions,
     &Network::GetVPNISAKMPIdentityOptionConfig, &Network::SetVPNISAKMPIdentityOptionConfig},
    {"Operation Mode", "P1OperationMode", &Network::GetVPNISAKMPP1OperationModeConfigOptions,
     &Network::GetVPNISAKMPP1OperationModeConfig, &Network::SetVPNISAKMPP1OperationModeConfig},
    {"Encryption Mode", "P1EncMode", &Network::GetVPNISAKMPP1EncModeConfigOptions, &Network::GetVPNISAKMPP1EncModeConfig,
     &Network::SetVPNISAKMPP1EncModeConfig},
    {"Authentication Mode ", "P1AuthMode", &Network::GetVPNISAKMPP1AuthModeConfigOptions,
     &Network::GetVPNISAKMPP1AuthModeConfig, &Network::SetVPNISAKMPP1AuthModeConfig},
    {"Diffie-Hellman Group", "P1DHGroup", &Network::GetVPNISAKMPP1DHGroupModeConfigOptions,
     &Network::GetVPNISAKMPP1DHGroupModeConfig, &Network::SetVPNISAKMPP1DHGroupModeConfig},
    {"Encryption Mode", "P2EncMode", &Network::GetVPNISAKMPP2EncModeConfigOptions, &Network::GetVPNISAKMPP2EncModeConfig,
     &Network::SetVPNISAKMPP2EncModeConfig},
    {"Authentication Mode ", "P2AuthMode", &Network::GetVPNISAKMPP2AuthModeConfigOptions,
     &Network::GetVPNISAKMPP2AuthModeConfig, &Network::SetVPNISAKMPP2AuthModeConfig},
    {"Diffie-Hellman Group", "P2DHGroup", &Network::GetVPNISAKMPP2DHGroupModeConfigOptions,
     &Network::GetVPNISAKMPP2DHGroupModeConfig, &Network::SetVPNISAKMPP2DHGroupModeConfig},
}};

// A flag kept as an int: any value other than 0 shows as ticked, and a click stores 1 or 0. The
// label is the check box's own text, so the forms add it without a separate label.
struct CheckField {
    const char* label;
    int (Network::*get)() const;
    int (Network::*set)(int);
};

// In the order of the Check enumeration, not of the screen: the four boxes end up in three
// different groups.
const std::array<CheckField, Page::kCheckCount> kChecks = {{
    {"Perfect Forward Secrecy (PFS)", &Network::GetVPNISAKMPPFSStatus, &Network::SetVPNISAKMPPFSStatus},
    {"NAT Traversal (NAT-T)", &Network::GetVPNISAKMPNATStatus, &Network::SetVPNISAKMPNATStatus},
    {"Anti-Replay", &Network::GetVPNISAKMPAntiReplayStatus, &Network::SetVPNISAKMPAntiReplayStatus},
    {"Dead Peer Detection (DPD)", &Network::GetVPNISAKMPDPDStatus, &Network::SetVPNISAKMPDPDStatus},
}};

// masked only hides the characters on the screen; the accessors still read and write the plain
// text.
struct TextField {
    const char* label;
    const char* objectName;
    QString (Network::*get)() const;
    int (Network::*set)(const QString&);
    bool masked;
};

// In the order of the Text enumeration, the key before the identity.
const std::array<TextField, Page::kTextCount> kTexts = {{
    {"Pre-Share Key (PSK)", "PSK", &Network::GetVPNISAKMPPSK, &Network::SetVPNISAKMPPSK, true},
    {"IP/FQDN/User-FQDN", "IdentityInput", &Network::GetVPNISAKMPIdentityInput, &Network::SetVPNISAKMPIdentityInput,
     false},
}};

// A lifetime is an int in the property but text in its edit, so its binding converts both ways.
struct LifetimeField {
    int (Network::*get)() const;
    int (Network::*set)(int);
};

// Indexed by the Phase enumeration, so entry 0 belongs to phase 1 and entry 1 to phase 2.
const std::array<LifetimeField, Page::kPhaseCount> kLifetimes = {{
    {&Network::GetISAKMP_P1SALifetime, &Network::SetISAKMP_P1SALifetime},
    {&Network::GetISAKMP_P2SALifetime, &Network::SetISAKMP_P2SALifetime},
}};

} // namespace

CNetworkCellularTabVPNSettingPSK::CNetworkCellularTabVPNSettingPSK() : CConfigPage(nullptr, nullptr) {}

// The controls start as children of the page and move into the group boxes later, because adding a
// widget to a box's layout makes that box its parent. The arrays keep pointing at the same
// objects. Creation has to come first: ListAt, CheckAt, TextAt and LifetimeEdit, which the layout
// part uses, return null until the loops have run.
bool CNetworkCellularTabVPNSettingPSK::BuildPage()
{
    // Looks the property up at each use, so the bindings follow a configuration that is set after
    // the build.
    auto network = [this] { return NetworkOf(DeviceConfig()); };
    for (int index = 0; index < kListCount; ++index) {
        const ListField& field = kLists[static_cast<size_t>(index)];
        auto* list = new QComboBox(this);
        list->setObjectName(QString::fromLatin1(field.objectName));
        m_lists[static_cast<size_t>(index)] = list;
        // Each lambda holds a copy of the table entry. Without a network property the getter gives
        // -1, which selects nothing, and the store returns false, as it does for a negative
        // choice.
        BindComboOnChoice(
            list, [network, field] { return network() ? (network()->*field.get)() : -1; },
            [network, field](int chosen) {
                if (!network() || chosen < 0)
                    return false;
                (network()->*field.set)(chosen);
                return true;
            });
    }
    for (int index = 0; index < kCheckCount; ++index) {
        const CheckField& field = kChecks[static_cast<size_t>(index)];
        auto* check = new QCheckBox(QString::fromLatin1(field.label), this);
        // As wide as its text, so only a click on the box or the text ticks it.
        check->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_checks[static_cast<size_t>(index)] = check;
        BindButtonOnClick(
            check, [network, field] { return network() && (network()->*field.get)() != 0; },
            [network, field](bool checked) {
                if (!network())
                    return false;
                (network()->*field.set)(checked ? 1 : 0);
                return true;
            });
    }
    for (int index = 0; index < kTextCount; ++index) {
        const TextField& field = kTexts[static_cast<size_t>(index)];
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(field.objectName));
        // Both texts share the limit of 32 characters, which the edit enforces during typing; the
        // store lambda does not check it.
        edit->setMaxLength(kTextLimit);
        if (field.masked)
            edit->setEchoMode(QLineEdit::Password);
        m_texts[static_cast<size_t>(index)] = edit;
        BindEditOnLeave(
            edit, [network, field] { return network() ? (network()->*field.get)() : QString(); },
            [network, field](const QString& text) {
                if (!network())
                    return false;
                (network()->*field.set)(text);
                return true;
            });
    }
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        const LifetimeField& field = kLifetimes[static_cast<size_t>(phase)];
        auto* edit = new QLineEdit(this);
        // Phases count from 0 in the code but from 1 in the name: phase 0 gives P1SALifetime.
        edit->setObjectName(QStringLiteral("P%1SALifetime").arg(phase + 1));
        // Five characters are enough for 86400 but also let in 99999 or letters, so the store
        // lambda checks the range as well.
        edit->setMaxLength(kLifetimeLimit);
        m_lifetimes[static_cast<size_t>(phase)] = edit;
        BindEditOnLeave(
            edit, [network, field] { return network() ? QString::number((network()->*field.get)()) : QString(); },
            [network, field](const QString& text) {
                const CPlainTextSource source(text);
                // Validation has to come before the conversion: toInt gives 0 for text that is not
                // a number, and that 0 must not reach the setter.
                if (!network() || ValidateIntEdit(&source, kLifetimeMin, kLifetimeMax) != S_OK)
                    return false;
                (network()->*field.set)(text.trimmed().toInt());
                return true;
            });
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QGroupBox(QStringLiteral("ISAKMP/PSK"), this);
    outer->addWidget(frame);
    outer->addStretch(1);
    auto* grid = new QGridLayout(frame);
    // Returns the box together with its form, because the form takes the rows now and the box goes
    // into the grid at the end.
    auto group = [frame](const char* title) {
        auto* box = new QGroupBox(QString::fromLatin1(title), frame);
        return std::pair{box, new QFormLayout(box)};
    };
    auto lifetimeRow = [this](QFormLayout* form, int phase) {
        auto* row = new QHBoxLayout;
        row->addWidget(LifetimeEdit(phase));
        // The hint repeats kLifetimeMin and kLifetimeMax as fixed text, so it has to change
        // together with them.
        row->addWidget(new QLabel(QStringLiteral("(600 to 86400 sec(s))"), this));
        form->addRow(QStringLiteral("SA Lifetime"), row);
    };
    auto [keys, keysForm] = group("ISAKMP (Key Management)");
    keysForm->addRow(QString::fromLatin1(kTexts[kPSK].label), TextAt(kPSK));
    keysForm->addRow(CheckAt(kPFS));
    auto [identity, identityForm] = group("Local Identify");
    identityForm->addRow(QString::fromLatin1(kLists[kIdentityOption].label), ListAt(kIdentityOption));
    identityForm->addRow(QString::fromLatin1(kTexts[kIdentity].label), TextAt(kIdentity));
    auto [phase1, phase1Form] = group("ISAKMP Phase 1");
    phase1Form->addRow(QString::fromLatin1(kLists[kP1OperationMode].label), ListAt(kP1OperationMode));
    phase1Form->addRow(CheckAt(kNATTraversal));
    // Names the lists one by one, since the operation mode already has its row above with NAT
    // traversal after it.
    for (int list : {kP1Encryption, kP1Authentication, kP1DHGroup})
        phase1Form->addRow(QString::fromLatin1(kLists[static_cast<size_t>(list)].label), ListAt(list));
    lifetimeRow(phase1Form, kPhase1);
    auto [phase2, phase2Form] = group("ISAKMP Phase 2");
    for (int list : {kP2Encryption, kP2Authentication, kP2DHGroup})
        phase2Form->addRow(QString::fromLatin1(kLists[static_cast<size_t>(list)].label), ListAt(list));
    lifetimeRow(phase2Form, kPhase2);
    auto [advanced, advancedForm] = group("Advanced Settings");
    advancedForm->addRow(CheckAt(kAntiReplay));
    advancedForm->addRow(CheckAt(kDPD));
    // Related boxes sit side by side: key and identity, then phase 1 and phase 2. The advanced box
    // has the third row to itself, in the left column.
    grid->addWidget(keys, 0, 0);
    grid->addWidget(identity, 0, 1);
    grid->addWidget(phase1, 1, 0);
    grid->addWidget(phase2, 1, 1);
    grid->addWidget(advanced, 2, 0);
    return true;
}

// The options go in before the base class load, because a combo box can only select an index it
// has an item for.
void CNetworkCellularTabVPNSettingPSK::LoadPage()
{
    Network* network = NetworkOf(DeviceConfig());
    for (int index = 0; index < kListCount; ++index) {
        QComboBox* list = m_lists[static_cast<size_t>(index)];
        // Without this a repeated load would append the options a second time. It also leaves the
        // lists empty when the network property is gone.
        list->clear();
        if (network)
            list->addItems((network->*kLists[static_cast<size_t>(index)].options)());
    }
    CConfigPage::LoadPage();
    if (!network)
        EnableControls(false);
}

// Reaches the group boxes, their labels and the fields alike, since the search is recursive.
// LoadPage only ever calls it to disable; enabling is up to the caller.
void CNetworkCellularTabVPNSettingPSK::EnableControls(bool enabled)
{
    for (QWidget* control : findChildren<QWidget*>())
        control->setEnabled(enabled);
}
