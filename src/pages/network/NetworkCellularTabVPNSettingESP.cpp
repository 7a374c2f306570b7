/*
 * Builds one group box per traffic direction and ties its edits and lists to the network property
 * through a table of member pointers, so both directions share the same code. BuildPage creates
 * the controls and their bindings; LoadPage fills the lists, sets the key limits and then brings
 * in the stored texts. A mode picked by the user and a mode restored on load both pass through
 * ChooseMode, which stores it, empties the key edit and asks KeyLimit for the new maximum.
 */
#include "NetworkCellularTabVPNSettingESP.h"

#include "FieldBinder.h"

#include "HeadProperties.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

#include <algorithm>

namespace {

using Network = CDeviceNetworkSettingProperty;

// One direction's texts and accessors. The arrays of two are indexed by the Mode enumeration, so
// encryption has to stay at 0 and authentication at 1.
struct DirectionFields {
    const char* title;
    const char* objectPrefix;
    QString (Network::*getSpi)() const;
    int (Network::*setSpi)(const QString&);
    // Encryption, then authentication.
    QStringList (Network::*options[2])() const;
    int (Network::*getMode[2])() const;
    int (Network::*setMode[2])(int);
    QString (Network::*getKey[2])() const;
    int (Network::*setKey[2])(const QString&);
};

// Indexed by the Direction enumeration, incoming first. Swapping the entries would make kIncoming
// edit the outgoing values.
const std::array<DirectionFields, CNetworkCellularTabVPNSettingESP::kDirectionCount> kDirections = {{
    {"Incoming Security Settings",
     "Incoming",
     &Network::GetVPNESPIncomingSPI,
     &Network::SetVPNESPIncomingSPI,
     {&Network::GetVPNESPIncomingEncModeConfigOptions, &Network::GetVPNESPIncomingAuthModeConfigOptions},
     {&Network::GetVPNESPIncomingEncModeConfig, &Network::GetVPNESPIncomingAuthModeConfig},
     {&Network::SetVPNESPIncomingEncModeConfig, &Network::SetVPNESPIncomingAuthModeConfig},
     {&Network::GetVPNESPIncomingEncKey, &Network::GetVPNESPIncomingAuthKey},
     {&Network::SetVPNESPIncomingEncKey, &Network::SetVPNESPIncomingAuthKey}},
    {"Outgoing Security Settings",
     "Outgoing",
     &Network::GetVPNESPOutgoingSPI,
     &Network::SetVPNESPOutgoingSPI,
     {&Network::GetVPNESPOutgoingEncModeConfigOptions, &Network::GetVPNESPOutgoingAuthModeConfigOptions},
     {&Network::GetVPNESPOutgoingEncModeConfig, &Network::GetVPNESPOutgoingAuthModeConfig},
     {&Network::SetVPNESPOutgoingEncModeConfig, &Network::SetVPNESPOutgoingAuthModeConfig},
     {&Network::GetVPNESPOutgoingEncKey, &Network::GetVPNESPOutgoingAuthKey},
     {&Network::SetVPNESPOutgoingEncKey, &Network::SetVPNESPOutgoingAuthKey}},
}};

const char* const kModeLabels[2] = {"Encryption Mode", "Authentication Mode "};
const char* const kKeyLabels[2] = {"Encryption Key", "Authentication Key"};
// Middle part of the object names: for incoming authentication the pieces join to IncomingAuthMode
// and IncomingAuthKey.
const char* const kModeNames[2] = {"Enc", "Auth"};

// The order the modes are set up in at initialisation.
constexpr std::array<std::pair<int, int>, 4> kSetupOrder = {{
    {CNetworkCellularTabVPNSettingESP::kIncoming, CNetworkCellularTabVPNSettingESP::kEncryption},
    {CNetworkCellularTabVPNSettingESP::kIncoming, CNetworkCellularTabVPNSettingESP::kAuthentication},
    {CNetworkCellularTabVPNSettingESP::kOutgoing, CNetworkCellularTabVPNSettingESP::kAuthentication},
    {CNetworkCellularTabVPNSettingESP::kOutgoing, CNetworkCellularTabVPNSettingESP::kEncryption},
}};

} // namespace

CNetworkCellularTabVPNSettingESP::CNetworkCellularTabVPNSettingESP() : CConfigPage(nullptr, nullptr) {}

bool CNetworkCellularTabVPNSettingESP::BuildPage()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* manual = new QGroupBox(QStringLiteral("Manual Key"), this);
    outer->addWidget(manual);
    outer->addStretch(1);
    auto* row = new QHBoxLayout(manual);
    // Captures the page, not the property, so a configuration set after the build is the one read
    // and written. The result can be null, and each binding tests for that.
    auto network = [this] { return NetworkOf(DeviceConfig()); };
    for (int direction = 0; direction < kDirectionCount; ++direction) {
        const DirectionFields& fields = kDirections[static_cast<size_t>(direction)];
        auto* group = new QGroupBox(QString::fromLatin1(fields.title), manual);
        row->addWidget(group);
        auto* form = new QFormLayout(group);
        const QString prefix = QString::fromLatin1(fields.objectPrefix);
        auto* spi = new QLineEdit(group);
        spi->setObjectName(prefix + QStringLiteral("SPI"));
        LimitToDigits(spi, kSpiLimit);
        m_spi[static_cast<size_t>(direction)] = spi;
        form->addRow(QStringLiteral("SPI"), spi);
        // The lambdas copy the table entry, though fields is a reference here, so each keeps its
        // own member pointers after the loop has moved on. Without a network property the edit
        // shows empty text and a store returns false.
        BindEditOnLeave(
            spi, [network, fields] { return network() ? (network()->*fields.getSpi)() : QString(); },
            [network, fields](const QString& text) {
                if (!network())
                    return false;
                (network()->*fields.setSpi)(text);
                return true;
            });
        // The modes and the keys have a loop each, so that the rows run SPI, both modes, both
        // keys.
        for (int mode = 0; mode < kModeCount; ++mode) {
            auto* list = new QComboBox(group);
            list->setObjectName(prefix + QString::fromLatin1(kModeNames[mode]) + QStringLiteral("Mode"));
            m_modes[Slot(direction, mode)] = list;
            form->addRow(QString::fromLatin1(kModeLabels[mode]), list);
            BindComboOnChoice(
                list, [network, fields, mode] { return network() ? (network()->*fields.getMode[mode])() : -1; },
                [this, direction, mode](int index) {
                    if (index < 0 || !NetworkOf(DeviceConfig()))
                        return false;
                    // The list does not call the setter itself, because a new mode must also empty
                    // the key edit and change its limit.
                    ChooseMode(direction, mode, index);
                    return true;
                });
        }
        for (int mode = 0; mode < kModeCount; ++mode) {
            auto* key = new QLineEdit(group);
            key->setObjectName(prefix + QString::fromLatin1(kModeNames[mode]) + QStringLiteral("Key"));
            key->setEchoMode(QLineEdit::Password);
            m_keys[Slot(direction, mode)] = key;
            form->addRow(QString::fromLatin1(kKeyLabels[mode]), key);
            const auto getKey = fields.getKey[mode];
            const auto setKey = fields.setKey[mode];
            BindEditOnLeave(
                key, [network, getKey] { return network() ? (network()->*getKey)() : QString(); },
                [network, setKey](const QString& text) {
                    if (!network())
                        return false;
                    (network()->*setKey)(text);
                    return true;
                });
        }
    }
    return true;
}

// Works in passes that depend on each other: the modes with their limits, then room for the stored
// keys, then the bound values. Without a network property the lists stay empty and the controls
// are disabled. With one, nothing is enabled here; that is left to the callers of EnableControls.
void CNetworkCellularTabVPNSettingESP::LoadPage()
{
    Network* network = NetworkOf(DeviceConfig());
    for (const auto& [direction, mode] : kSetupOrder) {
        const DirectionFields& fields = kDirections[static_cast<size_t>(direction)];
        QComboBox* list = ModeList(direction, mode);
        list->clear();
        if (!network)
            continue;
        list->addItems((network->*fields.options[mode])());
        // A stored mode with no entry in the list leaves the current index at -1. ChooseMode is
        // then skipped, so the stored mode is not overwritten and the key edit keeps its earlier
        // limit.
        list->setCurrentIndex((network->*fields.getMode[mode])());
        if (list->currentIndex() >= 0)
            ChooseMode(direction, mode, list->currentIndex());
    }
    // The stored texts go in after the modes emptied the key edits. A stored key longer than its
    // mode allows is shown whole, so leaving the edit does not cut it.
    for (int direction = 0; direction < kDirectionCount; ++direction) {
        const DirectionFields& fields = kDirections[static_cast<size_t>(direction)];
        for (int mode = 0; mode < kModeCount && network; ++mode) {
            QLineEdit* key = KeyEdit(direction, mode);
            const QString stored = (network->*fields.getKey[mode])();
            // The limit can only grow here: with a mode limit of 16, a stored key of 20 characters
            // makes it 20, and one of 12 leaves it at 16. This has to precede the reload, since
            // QLineEdit cuts text set beyond its maximum length.
            key->setMaxLength(std::max<int>(key->maxLength(), int(stored.size())));
        }
    }
    ReloadBoundFields(this);
    if (!network)
        EnableControls(false);
}

// If the options report lengths of 16, 48 and 32, an index that reports 0 gets 48. The result is 0
// without a network property or when no option reports a length, and ChooseMode then leaves the
// edit's limit alone.
int CNetworkCellularTabVPNSettingESP::KeyLimit(int direction, int mode, int index) const
{
    const Network* network = NetworkOf(DeviceConfig());
    if (!network)
        return 0;
    auto length = [network, mode](int option) {
        return mode == kEncryption ? network->GetVPNEncKeyLength(option) : network->GetVPNAuthKeyLength(option);
    };
    if (const int limit = length(index); limit > 0)
        return limit;
    int longest = 0;
    // The direction matters just for this count; the lengths themselves depend on the mode and the
    // option.
    const int options = static_cast<int>((network->*kDirections[static_cast<size_t>(direction)].options[mode])().size());
    for (int option = 0; option < options; ++option)
        longest = std::max(longest, length(option));
    return longest;
}

// Empties the key edit even when index is the mode already stored, so a caller that wants the
// stored key on the screen must put it back afterwards, as LoadPage does.
void CNetworkCellularTabVPNSettingESP::ChooseMode(int direction, int mode, int index)
{
    Network* network = NetworkOf(DeviceConfig());
    if (!network)
        return;
    (network->*kDirections[static_cast<size_t>(direction)].setMode[mode])(index);
    // The key of the new mode is typed afresh; the stored one stays until the edit is left.
    QLineEdit* key = KeyEdit(direction, mode);
    key->clear();
    // A known limit also takes back the extra room LoadPage may have given a longer stored key.
    if (const int limit = KeyLimit(direction, mode, index); limit > 0)
        key->setMaxLength(limit);
}

// The search is recursive, so the group boxes and the labels in them change too. Before BuildPage
// has run there are no controls to find.
void CNetworkCellularTabVPNSettingESP::EnableControls(bool enabled)
{
    for (QWidget* control : findChildren<QWidget*>())
        control->setEnabled(enabled);
}
