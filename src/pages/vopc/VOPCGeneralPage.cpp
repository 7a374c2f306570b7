/*
 * Edits the tag-push settings of the unit in slot 0 directly in its property. BuildPage makes the
 * controls and binds them to getters and setters; LoadPage finds the property and shows its
 * values. The handlers all go through m_property and change nothing while it is null. Enabling
 * takes two steps whose order matters: EnableControls switches everything by the enable box, then
 * ApplyModeRule narrows the second server and the retries by the stored mode.
 */
#include "VOPCGeneralPage.h"

#include "PlacedWidgets.h"

#include "FieldBinder.h"
#include "IPAddressCtrl.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "IPv4Text.h"
#include "MessageText.h"
#include "PlainTextSource.h"
#include "Prompter.h"
#include "Validators.h"
#include "properties/DeviceVOPCProperty.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <functional>

namespace {

// The heartbeat has no minimum constant because 0 is accepted.
constexpr uint32_t kHeartbeatMax = 65535;
constexpr uint32_t kPortMin = 1;
constexpr uint32_t kPortMax = 65535;
constexpr uint32_t kRetryMin = 1;
constexpr uint32_t kRetryMax = 10;

const QString kNoteText = QStringLiteral(
    "Note:\n"
    "1. The network failure data buffer can store up to 20,000,000 records. You can enable this function on the "
    "\"Data Logging > Profile\" page.\n"
    "2. The shortest interval for recording tags in the data buffer is 5 seconds. ");

// Whether the text is a whole number within the bounds; otherwise the range message is shown.
bool AcceptUInt(const QString& text, uint32_t min, uint32_t max)
{
    // The shared check reads an empty text as 0, which the heartbeat's bounds would take.
    if (text.isEmpty()) {
        // An empty port, for example, brings the message with 1 and 65535.
        Prompt(kIdsUIntRange, FormatStringId(kIdsUIntRange, "The number should be between %u and %u.", min, max));
        return false;
    }
    const CPlainTextSource source(text);
    return ValidateUIntEdit(&source, min, max) == S_OK;
}

} // namespace

CVOPCGeneralPage::CVOPCGeneralPage(QWidget* parent) : CConfigPage(nullptr, parent) {}

// Left alone, the binders would be deleted by the base destructor, after this class's members have
// ended, while their callbacks still hold this page. The search is recursive, so binders owned by
// the edits are found as well.
CVOPCGeneralPage::~CVOPCGeneralPage()
{
    // The edits lose the focus while the page goes: no commit may reach the page then.
    qDeleteAll(findChildren<CFieldBinder*>());
}

// False without a configuration, with slot 0 empty or with an expansion unit there.
bool CVOPCGeneralPage::IsK3100Head() const
{
    const CDeviceConfigSlot* head = DeviceConfig() ? DeviceConfig()->GetSlot(0) : nullptr;
    return head && !head->IsExpansion() && head->IsK3100Model();
}

bool CVOPCGeneralPage::BuildPage()
{
    // The controls must exist first, since binding takes their pointers.
    BuildControls();
    BindControls();
    return true;
}

void CVOPCGeneralPage::BuildControls()
{
    m_enable = new QCheckBox(QStringLiteral("Enable connection to VOPC Server with heartbeat interval "), this);
    m_enable->setGeometry(10, 10, 380, 22);
    m_heartbeat = MakePlacedNumberEdit(this, {395, 10, 70, 22});
    m_heartbeat->setObjectName(QStringLiteral("Heartbeat"));
    m_heartbeatUnit = MakePlacedLabel(QStringLiteral("sec(s)"), this, {470, 10, 60, 22});

    auto* modeGroup = new QGroupBox(QStringLiteral("Server Mode"), this);
    modeGroup->setGeometry(10, 40, 520, 52);
    const char* const modeNames[] = {"Single Server", "Dual Servers", "Failover"};
    auto* modes = new QButtonGroup(this);
    // The loop index is at once the button's place, its id in the group and the value stored as
    // OPMode. The names must therefore stay in the order of the server mode constants.
    for (int mode = 0; mode < 3; ++mode) {
        m_modes[mode] = new QRadioButton(QString::fromLatin1(modeNames[mode]), modeGroup);
        // As wide as its text: a click beside the text is no click on the button.
        m_modes[mode]->move(10 + mode * 170, 22);
        m_modes[mode]->adjustSize();
        modes->addButton(m_modes[mode], mode);
        // Qt emits clicked for a user's click but not for setChecked, so LoadPage can check a
        // button without writing to the property. The K3100 display relies on this to leave the
        // stored mode alone.
        connect(m_modes[mode], &QRadioButton::clicked, this, [this, mode] { OnModeClicked(mode); });
    }

    const char* const addressNames[] = {"1st VOPC Server ", "2nd VOPC Server"};
    for (int i = 0; i < 2; ++i) {
        m_addressLabel[i] = MakePlacedLabel(QString::fromLatin1(addressNames[i]), this, {10, 102 + i * 30, 140, 22});
        m_address[i] = new CIPAddressCtrl(this);
        m_address[i]->setGeometry(155, 102 + i * 30, 180, 22);
    }
    m_portLabel = MakePlacedLabel(QStringLiteral("Port"), this, {10, 162, 140, 22});
    m_port = MakePlacedNumberEdit(this, {155, 162, 80, 22});
    m_port->setObjectName(QStringLiteral("Port"));
    m_retryTimesLabel = MakePlacedLabel(QStringLiteral("Retry Times"), this, {10, 192, 140, 22});
    m_retryTimes = MakePlacedNumberEdit(this, {155, 192, 80, 22});
    m_retryIntervalLabel = MakePlacedLabel(QStringLiteral("Retry Interval"), this, {10, 222, 140, 22});
    m_retryInterval = MakePlacedNumberEdit(this, {155, 222, 80, 22});
    m_retryUnit = MakePlacedLabel(QStringLiteral("sec(s)"), this, {240, 222, 60, 22});
    m_note = new QPlainTextEdit(kNoteText, this);
    m_note->setReadOnly(true);
    m_note->setGeometry(10, 256, 620, 70);
    // The last row ends at 222 + 22 = 244, and this leaves 8 pixels below it. The note is not
    // counted, so a derived page that hides it can use its place.
    m_controlsBottom = 252;

    connect(m_enable, &QCheckBox::clicked, this, [this](bool checked) {
        if (!m_property)
            return;
        m_property->GetModuleSetting()->ModuleEnable = checked ? 1 : 0;
        EnableControls(checked);
        // Skipped when the box goes off: in dual mode the rule would switch the second server's
        // field on again.
        if (checked)
            ApplyModeRule();
    });
}

void CVOPCGeneralPage::BindControls()
{
    // Looks the settings up at each call, because the bindings are made before LoadPage has found
    // the property. The bindings keep copies of this helper, as a reference to it would dangle
    // once BindControls returns.
    auto module = [this] { return m_property ? m_property->GetModuleSetting() : nullptr; };
    BindEditOnEveryEdit(
        m_heartbeat, [module] { return module() ? QString::number(module()->Heartbeat) : QString(); },
        [module](const QString& text) {
            if (!module() || !AcceptUInt(text, 0, kHeartbeatMax))
                return false;
            module()->Heartbeat = static_cast<int32_t>(text.toUInt());
            return true;
        });
    // Shows the first server's port but writes to all of them, so if the stored ports differ, the
    // first accepted edit makes them equal.
    BindEditOnEveryEdit(
        m_port,
        [this] {
            const CVOPCServerEntry* first = m_property ? m_property->GetServer(0) : nullptr;
            return first ? QString::number(first->Port) : QString();
        },
        [this](const QString& text) {
            if (!m_property || !AcceptUInt(text, kPortMin, kPortMax))
                return false;
            // One port for every server.
            for (uint32_t i = 0; i < m_property->GetServerCount(); ++i)
                m_property->GetServer(i)->Port = static_cast<int32_t>(text.toUInt());
            return true;
        });
    // The pointer to member lets both retry fields share one binding and the same bounds of 1 to
    // 10.
    auto bindRetry = [module](QLineEdit* edit, int32_t CVOPCModuleSetting::*field) {
        BindEditOnLeave(
            edit, [module, field] { return module() ? QString::number(module()->*field) : QString(); },
            [module, field](const QString& text) {
                if (!module() || !AcceptUInt(text, kRetryMin, kRetryMax))
                    return false;
                module()->*field = static_cast<int32_t>(text.toUInt());
                return true;
            });
    };
    bindRetry(m_retryTimes, &CVOPCModuleSetting::FailOverRetryTimes);
    bindRetry(m_retryInterval, &CVOPCModuleSetting::FailOverRetryInterval);
    for (int i = 0; i < 2; ++i) {
        BindAddressOnLeave(
            m_address[i],
            [this, i] {
                const CVOPCServerEntry* server = m_property ? m_property->GetServer(static_cast<uint32_t>(i)) : nullptr;
                return server ? IPv4ToCString(server->IP) : QString();
            },
            [this, i](const QString& text) { return CommitAddress(i, text); });
    }
}

bool CVOPCGeneralPage::CommitAddress(int index, const QString& text)
{
    CVOPCServerEntry* server = m_property ? m_property->GetServer(static_cast<uint32_t>(index)) : nullptr;
    // With no server entry there is nothing to store, and the text counts as accepted, so no
    // message appears.
    if (!server)
        return true;
    // The second address is compared in every mode, the first only in the two-server modes. In
    // single mode the first may thus be set to the second's address, but not the other way round.
    const CVOPCServerEntry* other = m_property->GetServer(index == 0 ? 1 : 0);
    const uint32_t address = IPv4FromText(text);
    // The first server may share the second's address only while the second is not used.
    const bool checked = index == 1 || m_property->GetModuleSetting()->OPMode != kVOPCSingleServer;
    if (checked && other && other->IP == address) {
        Prompt(0, kSameAddressText);
        return false;
    }
    server->IP = address;
    return true;
}

void CVOPCGeneralPage::Load(CDeviceConfig* config)
{
    SetDeviceConfig(config);
}

void CVOPCGeneralPage::LoadPage()
{
    CDeviceConfigSlot* head = DeviceConfig()->GetSlot(0);
    // Null when the slot has no such property or it is of another class; the controls then keep
    // what they showed. It is assigned before the base class loads, so that a getter called from
    // there reads the new property.
    m_property = head ? dynamic_cast<CDeviceVOPCProperty*>(head->GetPropertyByType(kPropVOPC)) : nullptr;
    if (!m_property)
        return;
    CConfigPage::LoadPage();
    const CVOPCModuleSetting* module = m_property->GetModuleSetting();
    m_enable->setChecked(module->ModuleEnable != 0);
    if (IsK3100Head()) {
        // The K3100 always pushes to two servers; the stored mode stays as it is.
        m_modes[kVOPCDualServers]->setChecked(true);
    } else if (module->OPMode >= kVOPCSingleServer && module->OPMode <= kVOPCFailover) {
        // The range test keeps a stored mode outside the three from indexing past m_modes. In that
        // case the checked button stays as it was.
        m_modes[module->OPMode]->setChecked(true);
    }
    EnableControls(module->ModuleEnable != 0);
    if (module->ModuleEnable != 0)
        ApplyModeRule();
}

// Sets the second server and the retries along with the rest, without regard to the mode; callers
// follow up with ApplyModeRule when the connection is on. On a K3100 the two other mode buttons
// stay off.
void CVOPCGeneralPage::EnableControls(bool on)
{
    const bool k3100 = IsK3100Head();
    m_modes[kVOPCSingleServer]->setEnabled(on && !k3100);
    m_modes[kVOPCFailover]->setEnabled(on && !k3100);
    m_modes[kVOPCDualServers]->setEnabled(on);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_addressLabel[0], m_address[0], m_heartbeat, m_heartbeatUnit,
                                                           m_portLabel, m_port, m_note})
        widget->setEnabled(on);
    SetSecondServerEnabled(on);
    SetRetryEnabled(on);
}

void CVOPCGeneralPage::SetSecondServerEnabled(bool on)
{
    m_addressLabel[1]->setEnabled(on);
    m_address[1]->setEnabled(on);
}

void CVOPCGeneralPage::SetRetryEnabled(bool on)
{
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_retryTimesLabel, m_retryTimes, m_retryIntervalLabel, m_retryInterval, m_retryUnit})
        widget->setEnabled(on);
}

// Needs a property, and is meant for an enabled connection only: it switches fields on without
// looking at ModuleEnable. An unknown mode leaves the fields as EnableControls set them.
void CVOPCGeneralPage::ApplyModeRule()
{
    switch (m_property->GetModuleSetting()->OPMode) {
    case kVOPCSingleServer:
        SetSecondServerEnabled(false);
        SetRetryEnabled(false);
        break;
    case kVOPCDualServers:
        SetSecondServerEnabled(true);
        SetRetryEnabled(false);
        break;
    case kVOPCFailover:
        SetSecondServerEnabled(true);
        SetRetryEnabled(true);
        break;
    default:
        break;
    }
}

void CVOPCGeneralPage::OnModeClicked(int mode)
{
    if (!m_property)
        return;
    m_property->GetModuleSetting()->OPMode = mode;
    ApplyModeRule();
    // Equal addresses can already be stored here, since single mode lets the first server take the
    // second's. Changing to dual or failover is the moment they start to clash.
    const CVOPCServerEntry* first = m_property->GetServer(0);
    const CVOPCServerEntry* second = m_property->GetServer(1);
    // Only a warning: the mode stays.
    if (mode != kVOPCSingleServer && first && second && first->IP == second->IP)
        Prompt(0, kSameAddressText);
}
