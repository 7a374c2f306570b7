/*
 * Runs the Type, Module and Parameter lists and the state buttons of one event condition. The
 * lists depend on one another in that order: the type decides which slots are listed, type and
 * slot decide the channel entries, and the type also picks the button texts. The constructor fills
 * them as for a new condition and then replays a stored event on top, while user changes arrive
 * through OnTypeChanged and OnModuleChanged. List entries carry slot pointers, channel indexes or
 * setting ids as item data, and WriteCondition copies these into the record. OK is switched
 * through the host dialog whenever the parameter list is refilled.
 */
#include "TriggerDigitalDlg.h"

#include "ConditionLists.h"
#include "TriggerSettingDlg.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "StringTable.h"
#include "TFConditionData.h"
#include "TFTrigger.h"
#include "TFproperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/SerialPortSetting.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kStateCount = 5;
// A button's index is its position in these tables and, for channel kinds, the number stored as
// Comparison, so reordering the texts changes what stored conditions mean. Index 2 reads "Change
// from ON to OFF" for a DI and "Change from 1 to 0" for a BIR.
constexpr std::array<const char*, 5> kOnOffStates{"ON", "OFF", "Change from ON to OFF", "Change from OFF to ON", "Change"};
constexpr std::array<const char*, 5> kBitStates{"1", "0", "Change from 1 to 0", "Change from 0 to 1", "Change"};
constexpr std::array<const char*, 5> kTrueStates{"TRUE", "FALSE", "", "", ""};
constexpr std::array<const char*, 5> kTimeoutStates{"Timeout", "", "", "", ""};

// The channel type each channel kind of the list watches, and the text behind its alias.
struct ChannelEvent {
    int kind;
    int channelType;
    const char* suffix;
};
// Being in this table makes a kind a channel kind for filling and restoring. WriteCondition names
// the same four kinds in its own case labels, so a new row needs a case there too.
constexpr ChannelEvent kChannelEvents[] = {
    {kTFEventDI, kIoTypeDI, "(DI)"},
    {kTFEventDO, kIoTypeDO, "(DO)"},
    {kTFEventRelay, kIoTypeRelay, "(Relay)"},
    {kTFEventBIR, kIoTypeBIR, "(BIR)"},
};

// Null means the kind is not watched through a channel; callers use the result both as that test
// and for the row's data.
const ChannelEvent* ChannelEventOf(int kind)
{
    for (const ChannelEvent& e : kChannelEvents) {
        if (e.kind == kind)
            return &e;
    }
    return nullptr;
}

// The I/O kinds a slot needs to be offered for the kinds whose Module list lists every slot.
std::vector<int> ModuleKindsOf(int kind)
{
    // DIO goes with DI as well as DO, matching FillTypeList, which offers both types when the
    // device has DIO channels. BIR takes the default along with the non-channel kinds.
    switch (kind) {
    case kTFEventDI:
        return {kIoKindDI, kIoKindDIO};
    case kTFEventDO:
        return {kIoKindDO, kIoKindDIO};
    case kTFEventRelay:
        return {kIoKindRelay};
    default:
        return {};
    }
}

} // namespace

// Anything but the three system events counts as taking a parameter, kNoKind included, so an empty
// parameter list with no type chosen also keeps OK off.
bool EventKindTakesParameter(int kind)
{
    return kind != kTFEventStartUp && kind != kTFEventModbusHostFail && kind != kTFEventLinkUp;
}

CTriggerDigitalDlg::CTriggerDigitalDlg(CTFTrigger& condition, CDeviceConfig* config, CTriggerSettingDlg* host,
                                       QWidget* parent)
    : CConfigPage(config, parent), m_condition(condition), m_config(config), m_host(host), m_rules(condition.GetPage())
{
    setObjectName(QStringLiteral("TriggerDigitalDlg"));
    auto* parameters = new QGroupBox(QStringLiteral("Parameter Settings"), this);
    auto* grid = new QGridLayout(parameters);
    const char* const labels[] = {"Type", "Module", "Parameter"};
    m_type = new QComboBox(parameters);
    m_module = new QComboBox(parameters);
    m_parameter = new QComboBox(parameters);
    m_type->setObjectName(QStringLiteral("Type"));
    m_module->setObjectName(QStringLiteral("Module"));
    m_parameter->setObjectName(QStringLiteral("Parameter"));
    QComboBox* lists[] = {m_type, m_module, m_parameter};
    for (int i = 0; i < 3; ++i) {
        // Labels take the even rows and lists the odd ones: for i = 1 the Module label is in row 2
        // and its list in row 3.
        grid->addWidget(new QLabel(QString::fromLatin1(labels[i]), parameters), 2 * i, 0);
        grid->addWidget(lists[i], 2 * i + 1, 0);
    }
    auto* action = new QGroupBox(QStringLiteral("Action"), this);
    auto* states = new QVBoxLayout(action);
    m_states = new QButtonGroup(this);
    for (int i = 0; i < kStateCount; ++i) {
        auto* button = new QRadioButton(QString::fromLatin1(kOnOffStates[static_cast<size_t>(i)]), action);
        button->setObjectName(QStringLiteral("State%1").arg(i));
        m_stateButtons[static_cast<size_t>(i)] = button;
        // The button id equals the table index, which lets StateChoice return checkedId directly
        // as the state.
        m_states->addButton(button, i);
        states->addWidget(button);
    }
    states->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(parameters);
    layout->addWidget(action, 1);

    // The order matters: the module list reads the selected type, and the channel entries read the
    // selected slot.
    FillTypeList();
    FillModuleList();
    FillParameterList(SelectedKind(), true);
    CheckState(0);
    const TFConditionData& data = *m_condition.GetConditionData();
    // A stored kind the list no longer offers (or never offers) opens as a new condition would.
    const int stored = m_type->findData(data.Kind);
    if (data.TriggerType == kTFTriggerEvent && stored >= 0) {
        // Drops the default state checked above, so that a stored state that cannot be shown
        // leaves no button checked.
        UncheckStates();
        m_type->setCurrentIndex(stored);
        m_lastKind = data.Kind;
        // Passing false takes channel entries from the stored slot when there is one, not from the
        // module list, which still belongs to the default type here. The refill that follows must
        // come before SelectStoredModule, which searches its rows.
        FillParameterList(data.Kind, false);
        FillModuleList();
        SelectStoredModule();
        SelectStoredParameter();
    }
    // QComboBox emits activated for user choices and not for setCurrentIndex, so the filling and
    // restoring code does not trigger these handlers.
    connect(m_type, &QComboBox::activated, this, [this] { OnTypeChanged(); });
    connect(m_module, &QComboBox::activated, this, [this] { OnModuleChanged(); });
}

QRadioButton* CTriggerDigitalDlg::StateButton(int index) const
{
    return index >= 0 && index < kStateCount ? m_stateButtons[static_cast<size_t>(index)] : nullptr;
}

int CTriggerDigitalDlg::SelectedKind() const
{
    return m_type->currentIndex() >= 0 ? m_type->currentData().toInt() : kNoKind;
}

int CTriggerDigitalDlg::StateChoice() const
{
    return m_states->checkedId();
}

void CTriggerDigitalDlg::FillTypeList()
{
    // Read before the clear, since the selection is lost with the items. On the first call this is
    // kNoKind, and a type not found again falls back to row 0, which exists because several types
    // are added unconditionally.
    const int remembered = SelectedKind();
    m_type->clear();
    const SlotChannelCounts counts = CountChannelKinds(m_config);
    const auto any = [&counts](int kind) { return counts.total[static_cast<size_t>(kind)] > 0; };
    const CellularState cellular = MainUnitCellular(m_config);
    const auto add = [this](int id, int kind) { m_type->addItem(LoadStr(id), kind); };
    if (any(kIoKindDI) || any(kIoKindDIO))
        add(60020, kTFEventDI);
    if (any(kIoKindDO) || any(kIoKindDIO))
        add(60021, kTFEventDO);
    if (any(kIoKindRelay))
        add(60025, kTFEventRelay);
    if (any(kIoKindBIR))
        add(5680, kTFEventBIR);
    if (cellular == CellularState::Cellular)
        add(65101, kTFEventSmsServer);
    add(60022, kTFEventStartUp);
    // Both branches add the same kind and differ in the text alone, so a stored link-up event
    // reopens under whichever text fits the main unit.
    if (cellular == CellularState::Cellular)
        add(65130, kTFEventLinkUp);
    else if (cellular == CellularState::Wlan)
        add(65127, kTFEventLinkUp);
    add(60099, kTFEventModbusHostFail);
    add(60036, kTFEventTimer);
    add(60023, kTFEventSchedule);
    add(60092, kTFEventRemoteAction);
    add(60109, kTFEventCgiServer);
    add(60096, kTFEventSerialTag);
    const int again = m_type->findData(remembered);
    m_type->setCurrentIndex(again >= 0 ? again : 0);
}

void CTriggerDigitalDlg::FillModuleList()
{
    m_module->clear();
    // The rows hold plain slot pointers without owning them, so the slots must outlive the page.
    // They travel as void*, and the casts when reading back must name the same class.
    for (CDeviceConfigSlot* slot : ModuleSlots(m_config, ModuleKindsOf(SelectedKind())))
        m_module->addItem(ModuleText(slot), QVariant::fromValue(static_cast<void*>(slot)));
    m_module->setCurrentIndex(m_module->count() > 0 ? 0 : -1);
}

CDeviceConfigSlot* CTriggerDigitalDlg::SelectedSlot() const
{
    return m_module->currentIndex() >= 0 ? static_cast<CDeviceConfigSlot*>(m_module->currentData().value<void*>())
                                         : nullptr;
}

bool CTriggerDigitalDlg::EnableOk(bool enable)
{
    if (m_host)
        m_host->EnableOK(enable);
    return enable;
}

// Buttons from index shown onwards are hidden and disabled but keep their checked state, so
// callers that narrow the choice to one button uncheck first.
void CTriggerDigitalDlg::ShowStates(const std::array<const char*, 5>& texts, int shown)
{
    for (int i = 0; i < kStateCount; ++i) {
        QRadioButton* button = m_stateButtons[static_cast<size_t>(i)];
        button->setText(QString::fromLatin1(texts[static_cast<size_t>(i)]));
        button->setVisible(i < shown);
        button->setEnabled(i < shown);
    }
}

void CTriggerDigitalDlg::UncheckStates()
{
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for the
    // loop and restored afterwards.
    m_states->setExclusive(false);
    for (QRadioButton* button : m_stateButtons)
        button->setChecked(false);
    m_states->setExclusive(true);
}

void CTriggerDigitalDlg::CheckState(int index)
{
    // An index outside 0 to 4 finds no button and changes nothing, which lets callers pass a
    // stored value without checking it.
    if (QRadioButton* button = StateButton(index))
        button->setChecked(true);
}

void CTriggerDigitalDlg::FillParameterList(int kind, bool fromUser)
{
    // Starts by allowing OK and withdraws it at the end if the list stays empty; without this
    // line, leaving a kind with no entries would keep OK off for the next one.
    EnableOk(true);
    m_module->setEnabled(true);
    m_parameter->setEnabled(true);
    m_parameter->clear();
    if (m_module->count() == 0)
        FillModuleList();
    const TFConditionData& data = *m_condition.GetConditionData();
    if (const ChannelEvent* channels = ChannelEventOf(kind)) {
        // A user change, a condition with no trigger yet or a missing stored slot uses the slot
        // picked in the Module list; otherwise the stored slot supplies the channels.
        CDeviceConfigSlot* slot = fromUser || data.TriggerType == kTFTriggerNotSet || !data.SourceSlot
                                      ? SelectedSlot()
                                      : data.SourceSlot;
        for (const ChannelEntry& entry : ChannelsOfType(slot, channels->channelType))
            m_parameter->addItem(entry.alias + QString::fromLatin1(channels->suffix), entry.flatIndex);
        // No button is unchecked here, so the chosen state survives a switch between channel
        // kinds: index 3 chosen for a DI remains index 3 for a relay.
        ShowStates(kind == kTFEventBIR ? kBitStates : kOnOffStates, kStateCount);
    } else if (kind == kTFEventSchedule || kind == kTFEventTimer || kind == kTFEventRemoteAction
               || kind == kTFEventCgiServer || kind == kTFEventSmsServer) {
        for (const SettingEntry& entry : SettingsOfKind(m_rules, kind))
            m_parameter->addItem(entry.text, entry.id);
        m_module->setCurrentIndex(m_module->count() > 0 ? 0 : -1);
        // A previously checked button may be about to be hidden, so the checks are cleared and the
        // single remaining state is selected for the user.
        UncheckStates();
        ShowStates(kind == kTFEventTimer ? kTimeoutStates : kTrueStates, 1);
        CheckState(0);
    } else if (kind == kTFEventSerialTag) {
        for (const SerialTagEntry& entry : SerialTagsOf(m_config, true))
            m_parameter->addItem(entry.name, entry.ref);
        ShowStates(kTrueStates, 2);
    } else if (kind == kTFEventStartUp || kind == kTFEventModbusHostFail || kind == kTFEventLinkUp) {
        m_parameter->setEnabled(false);
        UncheckStates();
        ShowStates(kTrueStates, 1);
        CheckState(0);
    }
    m_parameter->setCurrentIndex(m_parameter->count() > 0 ? 0 : -1);
    if (m_parameter->count() == 0 && EventKindTakesParameter(kind))
        EnableOk(false);
}

void CTriggerDigitalDlg::SelectStoredModule()
{
    const TFConditionData& data = *m_condition.GetConditionData();
    // Non-channel kinds look for slot index 0. With no match, the row chosen by FillModuleList
    // stays selected.
    const int wanted = ChannelEventOf(data.Kind) ? data.slot : 0;
    for (int row = 0; row < m_module->count(); ++row) {
        const auto* slot = static_cast<CDeviceConfigSlot*>(m_module->itemData(row).value<void*>());
        if (slot && slot->GetSlotIndex() == wanted) {
            m_module->setCurrentIndex(row);
            return;
        }
    }
}

void CTriggerDigitalDlg::SelectStoredParameter()
{
    const TFConditionData& data = *m_condition.GetConditionData();
    // A stored value that is not in the list leaves the current row, normally the first, selected.
    const auto select = [this](const QVariant& value) {
        const int row = m_parameter->findData(value);
        if (row >= 0)
            m_parameter->setCurrentIndex(row);
    };
    if (ChannelEventOf(data.Kind)) {
        select(data.SourceChannel);
        UncheckStates();
        if (data.Comparison >= 0 && data.Comparison < kStateCount) {
            CheckState(data.Comparison);
        } else {
            // A stored Comparison outside the five states leaves the buttons unchecked and
            // disabled. The next refill enables them again through ShowStates, and OnTypeChanged
            // then checks the first.
            for (QRadioButton* button : m_stateButtons)
                button->setEnabled(false);
        }
    } else if (data.Kind == kTFEventSerialTag) {
        select(SerialTagRef(data.SerialPort, data.SerialTag));
        UncheckStates();
        // Reverses the offset WriteCondition adds: kTFSerialTagTrue gives button 0 (TRUE) and
        // kTFSerialTagTrue + 1 gives button 1 (FALSE).
        CheckState(data.Comparison - kTFSerialTagTrue);
    } else if (data.Kind == kTFEventStartUp || data.Kind == kTFEventModbusHostFail || data.Kind == kTFEventLinkUp) {
        m_parameter->clear();
        CheckState(0);
    } else {
        select(data.SourceRef);
        CheckState(0);
    }
}

void CTriggerDigitalDlg::OnTypeChanged()
{
    m_lastKind = SelectedKind();
    // Slots are refilled first because the channel entries are read from the slot this selects.
    FillModuleList();
    FillParameterList(m_lastKind, true);
    if (StateChoice() < 0)
        CheckState(0);
}

void CTriggerDigitalDlg::OnModuleChanged()
{
    FillParameterList(SelectedKind(), true);
}

void CTriggerDigitalDlg::OnShown()
{
    // The host enables OK just before calling this, so an empty list has to withdraw it again.
    if (m_parameter->count() == 0 && EventKindTakesParameter(SelectedKind()))
        EnableOk(false);
}

void CTriggerDigitalDlg::WriteCondition()
{
    TFConditionData& data = *m_condition.GetConditionData();
    const int kind = SelectedKind();
    data.TriggerType = kTFTriggerEvent;
    data.Kind = kind;
    CDeviceConfigSlot* slot = SelectedSlot();
    // Holds a channel index or a setting id depending on the kind, and -1 when nothing is
    // selected. Serial tags read their entry as a point instead.
    const int choice = m_parameter->currentIndex() >= 0 ? m_parameter->currentData().toInt() : -1;
    switch (kind) {
    case kTFEventDI:
    case kTFEventDO:
    case kTFEventRelay:
    case kTFEventBIR: {
        // The reset for the kind comes before the assignments, so it cannot undo the fields set
        // below.
        if (kind == kTFEventDI)
            data.ResetDi();
        else if (kind == kTFEventDO)
            data.ResetDo();
        else if (kind == kTFEventRelay)
            data.ResetRelay();
        else
            data.ResetBir();
        data.SourceSlot = slot;
        data.slot = slot ? slot->GetSlotIndex() : 0;
        data.SourceChannel = choice;
        data.Comparison = StateChoice();
        // Asked for after slot and channel are stored. If no channel is found, dataType and dataID
        // are not filled here.
        if (const CIOChannelSetting* channel = data.GetChannel())
            channel->GetDataCenterParameter(data.dataType, data.dataID);
        break;
    }
    case kTFEventStartUp:
        // The system events have no list entry to store, so each writes a fixed SourceRef;
        // reopening goes by Kind and does not read it.
        data.SourceRef = 7;
        break;
    case kTFEventModbusHostFail:
        data.SourceRef = 9;
        break;
    case kTFEventLinkUp:
        data.SourceRef = 14;
        break;
    case kTFEventSchedule:
    case kTFEventTimer:
    case kTFEventSmsServer:
        data.SourceRef = choice;
        break;
    case kTFEventRemoteAction:
        data.SourceRef = choice;
        // Comparison carries an id looked up from the chosen entry here, not a state index, and
        // reopening simply checks the single button.
        data.Comparison = RemoteActionServerActionId(m_rules, choice);
        break;
    case kTFEventCgiServer:
        data.SourceRef = choice;
        data.Comparison = CgiServerQueueId(m_rules, choice);
        break;
    case kTFEventSerialTag: {
        data.ResetSerialTag();
        data.SourceSlot = slot;
        data.slot = slot ? slot->GetSlotIndex() : 0;
        data.Comparison = kTFSerialTagTrue + StateChoice();
        // The entry's point packs the port in x and the tag in y, the pair SelectStoredParameter
        // rebuilds with SerialTagRef to find the row.
        const QPoint ref = m_parameter->currentData().toPoint();
        data.SerialPort = ref.x();
        data.SerialTag = ref.y();
        SerialTagDataCenter(m_config, ref, data.dataType, data.dataID);
        break;
    }
    default:
        break;
    }
}
