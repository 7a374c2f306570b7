/*
 * Edits one comparison condition of a trigger: a first operand, an operator, and a constant, a
 * percentage or a second operand to compare with. Each operand is chosen through three dependent
 * lists, where the type decides which modules are listed and type plus module decide the
 * parameters, so they are filled in that order. The CompareKinds table drives both operands and
 * says how a constant is parsed, stored and printed. The constructor fills the lists and then
 * restores a stored comparison over these defaults. Edits stay in the controls until
 * WriteCondition copies them into the TFConditionData of the trigger. After changes to lists or
 * mode, UpdateOK tells the host dialog whether the choice is complete.
 */
#include "TriggerAnalogDlg.h"

#include "ConditionLists.h"
#include "TriggerSettingDlg.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "LineEditTextSource.h"
#include "Prompter.h"
#include "ResultCodes.h"
#include "StringTable.h"
#include "TFConditionData.h"
#include "TFTrigger.h"
#include "Validators.h"
#include "properties/DeviceIOProperty.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cfloat>
#include <vector>

namespace {

// How the 32-bit Value of a condition is read for a kind. FormatValue and WriteCondition must
// agree on it, or a saved constant comes back as a different number.
enum class Format { Float, Unsigned, Signed };

// One comparison kind: its list text, the code stored as its source, the channels it lists (by
// channel type, or by I/O kind) and the I/O kinds a slot needs to be listed; none means the main
// unit alone.
struct CompareKind {
    int kind;
    int textId;
    // Not unique: both relay kinds have 4, and power voltage and serial tags have 16. Look rows up
    // by kind, not by this code.
    int sourceRef;
    int channelType; // -1: no channels
    // When true, channelType holds an I/O kind instead of a channel type, as in the two relay
    // rows.
    bool byIoKind;
    // Added to the channel alias in the parameter list only, so an alias "Pump" shows as
    // "Pump(counter)". It is not saved.
    const char* suffix;
    // One match is enough: a counter is offered when the device has DI or DIO channels.
    std::vector<int> slotKinds;
    Format format;
};

// Row order is the order of the type list. The table is built on the first call and lives until
// the program ends, so pointers to its rows stay valid.
const std::vector<CompareKind>& CompareKinds()
{
    static const std::vector<CompareKind> kinds = {
        {kTFCompareAI, 60024, 6, kIoTypeAI, false, "", {kIoKindAI}, Format::Float},
        {kTFCompareCounter, 60078, 1, kIoTypeCounter, false, "(counter)", {kIoKindDI, kIoKindDIO}, Format::Unsigned},
        {kTFCompareVC, 60029, 10, kIoTypeVC, false, "", {kIoKindVC}, Format::Float},
        {kTFCompareRTD, 2035, 8, kIoTypeRTD, false, "", {kIoKindRTD}, Format::Float},
        {kTFCompareTC, 2036, 9, kIoTypeTC, false, "", {kIoKindTC}, Format::Float},
        {kTFCompareRelayCurrent, 60026, 4, kIoKindRelay, true, "(Current)", {kIoKindRelay}, Format::Unsigned},
        {kTFCompareRelayTotal, 60111, 4, kIoKindRelay, true, "(Total)", {kIoKindRelay}, Format::Unsigned},
        {kTFComparePowerVoltage, 61301, 16, -1, false, "", {}, Format::Float},
        {kTFCompareIR, 3018, 11, kIoTypeIR, false, "", {}, Format::Signed},
        {kTFCompareFIR, 3019, 12, kIoTypeFIR, false, "", {}, Format::Float},
        {kTFCompareDWIR, 5681, 15, kIoTypeDWIR, false, "", {}, Format::Unsigned},
        // The landed reader gives serial tags source 16 too.
        {kTFCompareSerialTag, 60096, 16, -1, false, "", {}, Format::Float},
    };
    return kinds;
}

// Gives null for a kind without a row, which includes the kNoKind of an empty type list, so
// callers test the result.
const CompareKind* CompareKindOf(int kind)
{
    for (const CompareKind& k : CompareKinds()) {
        if (k.kind == kind)
            return &k;
    }
    return nullptr;
}

// Kinds whose source slot is a chosen module rather than the main unit.
bool HasModuleChoice(int kind)
{
    const CompareKind* k = CompareKindOf(kind);
    return k && !k->slotKinds.empty();
}

// Bound for typed float constants. WriteCondition narrows the double to a float, and this limit
// keeps the result finite.
constexpr double kFloatMax = 3.4028234663852886e+38;
// Both relay kinds point at the same relay channel, so these data types, written over the
// channel's own, tell current from total in the data center reference.
constexpr int kRelayCurrentType = 43;
constexpr int kRelayTotalType = 44;
// Power voltage has no channel to ask for its data center reference, so this fixed type and index
// pair is stored instead.
constexpr int kPowerVoltageType = 10;
constexpr int kPowerVoltageIndex = 11;
// Tag types that select the range a constant must fit when the first operand is a serial tag.
constexpr int kWordTag = 3;
constexpr int kDwordTag = 4;
constexpr int kFloatTag = 6;

// Looks at the key code alone, so minus and period pass at any position. Whether the text is a
// number in range is checked when editing finishes.
bool IsNumberKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Minus:
    case Qt::Key_Period:
        return true;
    // Focus moves and lone modifier keys type nothing.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return true;
    default:
        return event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9;
    }
}

// Turns the stored value back into edit text: a float 2.5 gives "2.500", and a stored -1 gives
// "4294967295" for an unsigned kind but "-1" for a signed one.
QString FormatValue(Format format, const TFConditionData& data)
{
    switch (format) {
    case Format::Float:
        return QString::asprintf("%0.3f", static_cast<double>(data.ValueAsFloat()));
    case Format::Unsigned:
        return QString::asprintf("%u", static_cast<uint32_t>(data.Value));
    default:
        return QString::asprintf("%d", data.Value);
    }
}

} // namespace

CTriggerAnalogDlg::CTriggerAnalogDlg(CTFTrigger& condition, CDeviceConfig* config, CTriggerSettingDlg* host,
                                     QWidget* parent)
    : CConfigPage(config, parent), m_condition(condition), m_config(config), m_host(host)
{
    setObjectName(QStringLiteral("TriggerAnalogDlg"));
    const char* const titles[] = {"First Parameter Settings", "Second Parameter Settings"};
    const char* const moduleLabels[] = {"Module", "Slot"};
    std::array<QGroupBox*, 2> boxes{};
    std::array<QGridLayout*, 2> grids{};
    for (int operand = kFirst; operand <= kSecond; ++operand) {
        const auto o = static_cast<size_t>(operand);
        boxes[o] = new QGroupBox(QString::fromLatin1(titles[operand]), this);
        grids[o] = new QGridLayout(boxes[o]);
        m_type[o] = new QComboBox(boxes[o]);
        m_module[o] = new QComboBox(boxes[o]);
        m_parameter[o] = new QComboBox(boxes[o]);
        m_type[o]->setObjectName(QStringLiteral("Type%1").arg(operand));
        m_module[o]->setObjectName(QStringLiteral("Module%1").arg(operand));
        m_parameter[o]->setObjectName(QStringLiteral("Parameter%1").arg(operand));
    }
    const QStringList listLabels = {QStringLiteral("Type"), QString(), QStringLiteral("Parameter")};
    for (int operand = kFirst; operand <= kSecond; ++operand) {
        const auto o = static_cast<size_t>(operand);
        // In the second box rows 0 to 2 hold the mode buttons, so its list labels go to row 3 and
        // the lists to row 4.
        const int top = operand == kSecond ? 3 : 0;
        QWidget* lists[] = {m_type[o], m_module[o], m_parameter[o]};
        for (int i = 0; i < 3; ++i) {
            const QString label = i == 1 ? QString::fromLatin1(moduleLabels[operand]) : listLabels[i];
            grids[o]->addWidget(new QLabel(label, boxes[o]), top, i);
            grids[o]->addWidget(lists[i], top + 1, i);
        }
    }

    auto* operators = new QGroupBox(QStringLiteral("Operator"), this);
    auto* operatorRow = new QHBoxLayout(operators);
    m_operators = new QButtonGroup(this);
    // The position of a sign is its button id, and that id is saved as the Comparison of the
    // condition. Reordering the signs would change the meaning of stored conditions.
    const char* const signs[] = {"<", "<=", "=", ">", ">="};
    for (int op = 0; op < 5; ++op) {
        auto* button = new QRadioButton(QStringLiteral("     ") + QString::fromLatin1(signs[op]), operators);
        button->setObjectName(QStringLiteral("Operator%1").arg(op));
        m_operators->addButton(button, op);
        operatorRow->addWidget(button);
    }

    QGridLayout* second = grids[kSecond];
    m_modes = new QButtonGroup(this);
    // The position is the button id, compared with the kTFCompare mode constants and saved as
    // CompareType, so the labels must keep this order.
    const char* const modeLabels[] = {"Constant", "Percentage", "Other Data"};
    for (int mode = 0; mode < 3; ++mode) {
        auto* button = new QRadioButton(QString::fromLatin1(modeLabels[mode]), boxes[kSecond]);
        button->setObjectName(QStringLiteral("Mode%1").arg(mode));
        m_modes->addButton(button, mode);
        second->addWidget(button, mode, 0);
    }
    m_constant = new QLineEdit(boxes[kSecond]);
    m_constant->setObjectName(QStringLiteral("Constant"));
    m_percentage = new QLineEdit(boxes[kSecond]);
    m_percentage->setObjectName(QStringLiteral("Percentage"));
    m_percentage->setMaxLength(3);
    second->addWidget(m_constant, 0, 1);
    second->addWidget(m_percentage, 1, 1);
    second->addWidget(new QLabel(QStringLiteral("%"), boxes[kSecond]), 1, 2);
    for (QLineEdit* edit : {m_constant, m_percentage})
        edit->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(boxes[kFirst]);
    layout->addWidget(operators);
    layout->addWidget(boxes[kSecond], 1);

    // Defaults come first, because the restore below looks for the stored kind in the filled type
    // list. The second operand's lists stay empty until Other Data is chosen.
    FillTypeList(kFirst);
    FillModuleList(kFirst);
    FillParameterList(SelectedKind(kFirst), kFirst, true);
    CheckOnly(m_operators, 0);
    CheckOnly(m_modes, kTFCompareConstant);
    m_constant->setText(QStringLiteral("0"));
    m_percentage->setText(QStringLiteral("0"));
    m_percentage->setReadOnly(true);
    for (int operand : {kSecond})
        for (QComboBox* list : {TypeList(operand), ModuleList(operand), ParameterList(operand)})
            list->setEnabled(false);
    // A stored kind that this device does not offer, such as RTD without an RTD module, is not
    // restored. The page then starts with the defaults.
    const TFConditionData& data = *m_condition.GetConditionData();
    if (data.TriggerType == kTFTriggerComparison && m_type[kFirst]->findData(data.Kind) >= 0)
        RestoreOperand(kFirst);
    else
        ApplyMode(kTFCompareConstant);

    // activated and idClicked report user actions only, so filling lists and checking buttons from
    // code does not call these handlers.
    for (int operand = kFirst; operand <= kSecond; ++operand) {
        connect(TypeList(operand), &QComboBox::activated, this, [this, operand] { OnTypeChanged(operand); });
        connect(ModuleList(operand), &QComboBox::activated, this, [this, operand] { OnModuleChanged(operand); });
        connect(ParameterList(operand), &QComboBox::activated, this, [this] { UpdateOK(); });
    }
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int mode) { ApplyMode(mode); });
    connect(m_constant, &QLineEdit::editingFinished, this, [this] { ValidateConstant(); });
    connect(m_percentage, &QLineEdit::editingFinished, this, [this] {
        // Outside percentage mode the field is read-only and its text is not saved, so it is not
        // checked.
        if (!m_percentage->isReadOnly())
            ValidatePercentage();
    });
}

QRadioButton* CTriggerAnalogDlg::OperatorButton(int op) const
{
    return qobject_cast<QRadioButton*>(m_operators->button(op));
}

QRadioButton* CTriggerAnalogDlg::ModeButton(int mode) const
{
    return qobject_cast<QRadioButton*>(m_modes->button(mode));
}

// The item data holds the kind. An empty list has no current row and gives kNoKind.
int CTriggerAnalogDlg::SelectedKind(int operand) const
{
    const QComboBox* list = TypeList(operand);
    return list->currentIndex() >= 0 ? list->currentData().toInt() : kNoKind;
}

int CTriggerAnalogDlg::Mode() const
{
    return m_modes->checkedId();
}

int CTriggerAnalogDlg::Operator() const
{
    return m_operators->checkedId();
}

// An exclusive group does not let its checked button be unchecked, so exclusivity is lifted while
// the states are set. An id that no button has leaves all of them unchecked, and checkedId then
// returns -1.
void CTriggerAnalogDlg::CheckOnly(QButtonGroup* group, int id)
{
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(group->id(button) == id);
    group->setExclusive(true);
}

void CTriggerAnalogDlg::FillTypeList(int operand)
{
    QComboBox* list = TypeList(operand);
    // Read before clear(), which drops the selection. The kind is selected again below if it is
    // still offered, otherwise the first row is.
    const int remembered = SelectedKind(operand);
    list->clear();
    const SlotChannelCounts counts = CountChannelKinds(m_config);
    const bool cellular = MainUnitCellular(m_config) == CellularState::Cellular;
    for (const CompareKind& k : CompareKinds()) {
        // Power voltage needs a cellular main unit. The other kinds without slot kinds (IR, FIR,
        // DWIR, serial tags) are offered on every device, so the list never ends up empty.
        bool offered = k.kind == kTFComparePowerVoltage ? cellular : true;
        if (!k.slotKinds.empty()) {
            offered = false;
            for (int ioKind : k.slotKinds)
                offered = offered || counts.total[static_cast<size_t>(ioKind)] > 0;
        }
        if (offered)
            list->addItem(LoadStr(k.textId), k.kind);
    }
    const int again = list->findData(remembered);
    list->setCurrentIndex(again >= 0 ? again : 0);
}

// Depends on the selected type, so the type list must be filled first. The items carry plain slot
// pointers that the list does not own; they must not outlive the slots of the configuration.
void CTriggerAnalogDlg::FillModuleList(int operand)
{
    QComboBox* list = ModuleList(operand);
    list->clear();
    const CompareKind* k = CompareKindOf(SelectedKind(operand));
    for (CDeviceConfigSlot* slot : ModuleSlots(m_config, k ? k->slotKinds : std::vector<int>{}))
        list->addItem(ModuleText(slot), QVariant::fromValue(static_cast<void*>(slot)));
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    list->setEnabled(true);
}

CDeviceConfigSlot* CTriggerAnalogDlg::SelectedSlot(int operand) const
{
    const QComboBox* list = ModuleList(operand);
    return list->currentIndex() >= 0 ? static_cast<CDeviceConfigSlot*>(list->currentData().value<void*>()) : nullptr;
}

// Without a match the current row stays, which after FillModuleList is the first module.
void CTriggerAnalogDlg::SelectSlot(int operand, int slotIndex)
{
    QComboBox* list = ModuleList(operand);
    for (int row = 0; row < list->count(); ++row) {
        const auto* slot = static_cast<CDeviceConfigSlot*>(list->itemData(row).value<void*>());
        if (slot && slot->GetSlotIndex() == slotIndex)
            list->setCurrentIndex(row);
    }
}

// Lists the channels or tags of the kind and selects the first. With fromUser false, the slot
// stored in the condition takes precedence over the one in the module list. For the first operand
// it also puts the comparison back to Constant, so a restore must set the stored mode after this
// call.
void CTriggerAnalogDlg::FillParameterList(int kind, int operand, bool fromUser)
{
    if (m_host)
        m_host->EnableOK(true);
    const TFConditionData& data = *m_condition.GetConditionData();
    CDeviceConfigSlot* slot = SelectedSlot(operand);
    if (!fromUser && data.TriggerType != kTFTriggerNotSet) {
        CDeviceConfigSlot* stored = operand == kFirst ? data.SourceSlot : data.CompSlot;
        if (stored)
            slot = stored;
    }
    QComboBox* list = ParameterList(operand);
    list->clear();
    list->setEnabled(true);
    const CompareKind* k = CompareKindOf(kind);
    if (k && k->channelType >= 0) {
        // The item data is the flat channel index, which is saved as SourceChannel or CompChannel
        // and searched for again on restore.
        for (const ChannelEntry& entry : ChannelsOfType(slot, k->channelType, k->byIoKind))
            list->addItem(entry.alias + QString::fromLatin1(k->suffix), entry.flatIndex);
    } else if (kind == kTFCompareSerialTag) {
        for (const SerialTagEntry& entry : SerialTagsOf(m_config, false))
            list->addItem(entry.name, entry.ref);
    } else if (kind == kTFComparePowerVoltage) {
        // Power voltage is a single value with nothing to pick, so the list stays empty and
        // OperandComplete accepts that.
        list->setEnabled(false);
    }
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    UpdateOK();
    if (operand == kFirst) {
        ModeButton(kTFCompareConstant)->setEnabled(true);
        ModeButton(kTFCompareOtherData)->setEnabled(true);
        // A percentage is offered for analog inputs only.
        ModeButton(kTFComparePercentage)->setEnabled(kind == kTFCompareAI);
        CheckOnly(m_modes, kTFCompareConstant);
        ApplyMode(kTFCompareConstant);
    }
}

// Opens the controls of one mode and locks the others. The caller sets the radio button itself.
void CTriggerAnalogDlg::ApplyMode(int mode)
{
    const bool other = mode == kTFCompareOtherData;
    for (QComboBox* list : {TypeList(kSecond), ModuleList(kSecond), ParameterList(kSecond)})
        list->setEnabled(other);
    m_constant->setReadOnly(mode != kTFCompareConstant);
    m_constant->setEnabled(mode == kTFCompareConstant);
    m_percentage->setReadOnly(mode != kTFComparePercentage);
    m_percentage->setEnabled(mode == kTFComparePercentage);
    // Filled only on the first switch to Other Data, so a second operand already chosen survives a
    // change of mode and back.
    if (other && TypeList(kSecond)->count() == 0) {
        FillTypeList(kSecond);
        FillModuleList(kSecond);
        FillParameterList(SelectedKind(kSecond), kSecond, true);
    }
    UpdateOK();
}

bool CTriggerAnalogDlg::OperandComplete(int operand) const
{
    return ParameterList(operand)->count() > 0 || SelectedKind(operand) == kTFComparePowerVoltage;
}

// The second operand counts only in Other Data mode. A page without a host has no OK button to
// update.
void CTriggerAnalogDlg::UpdateOK()
{
    if (!m_host)
        return;
    bool ok = OperandComplete(kFirst);
    if (Mode() == kTFCompareOtherData)
        ok = ok && OperandComplete(kSecond);
    m_host->EnableOK(ok);
}

void CTriggerAnalogDlg::OnTypeChanged(int operand)
{
    // Takes the new kind before the lists that depend on it are rebuilt.
    m_lastKind[static_cast<size_t>(operand)] = SelectedKind(operand);
    FillModuleList(operand);
    FillParameterList(SelectedKind(operand), operand, true);
    // The old text may not fit the new kind: "-1.5" is valid for an analog input but not for a
    // counter.
    if (operand == kFirst)
        m_constant->setText(QStringLiteral("0"));
}

// The module list itself is not refilled, so the module just chosen stays selected, and
// FillTypeList keeps the current type. For the first operand the comparison goes back to Constant.
void CTriggerAnalogDlg::OnModuleChanged(int operand)
{
    FillTypeList(operand);
    FillParameterList(SelectedKind(operand), operand, true);
}

// Selects the stored type, module and parameter in the order in which the lists depend on each
// other. For the first operand it goes on to the operator and the mode, and calls itself once for
// the second operand when the mode is Other Data.
void CTriggerAnalogDlg::RestoreOperand(int operand)
{
    const TFConditionData& data = *m_condition.GetConditionData();
    const bool first = operand == kFirst;
    if (TypeList(operand)->count() == 0)
        FillTypeList(operand);
    // In Other Data mode Value does not hold a number to compare with but the kind of the second
    // operand, as WriteCondition stores it.
    const int kind = first ? data.Kind : data.Value;
    const int row = TypeList(operand)->findData(kind);
    if (row < 0)
        return;
    TypeList(operand)->setCurrentIndex(row);
    m_lastKind[static_cast<size_t>(operand)] = kind;
    FillModuleList(operand);
    // Kinds of the main unit alone list only slot 0; a serial-tag comparand is always there.
    const int slotIndex = first ? data.slot : (kind == kTFCompareSerialTag ? 0 : data.slotComp);
    SelectSlot(operand, slotIndex);
    FillParameterList(kind, operand, false);
    // Serial tags are found by their port and tag pair, other kinds by their channel index. If the
    // entry is gone, the first one stays selected.
    const QVariant parameter = kind == kTFCompareSerialTag
                                   ? QVariant(first ? SerialTagRef(data.SerialPort, data.SerialTag)
                                                    : SerialTagRef(data.CompSerialPort, data.CompSerialTag))
                                   : QVariant(first ? data.SourceChannel : data.CompChannel);
    const int entry = ParameterList(operand)->findData(parameter);
    if (entry >= 0)
        ParameterList(operand)->setCurrentIndex(entry);
    if (!first) {
        UpdateOK();
        return;
    }
    // Must follow FillParameterList, which has just set the mode to Constant for the first
    // operand.
    CheckOnly(m_operators, data.Comparison);
    CheckOnly(m_modes, data.CompareType);
    // For Other Data this fills the second operand's lists with defaults, which
    // RestoreOperand(kSecond) below then replaces by the stored choice.
    ApplyMode(data.CompareType);
    const CompareKind* k = CompareKindOf(kind);
    if (data.CompareType == kTFCompareConstant && k)
        m_constant->setText(FormatValue(k->format, data));
    else if (data.CompareType == kTFComparePercentage && kind != kTFCompareDWIR)
        m_percentage->setText(QString::number(data.Value));
    else if (data.CompareType == kTFCompareOtherData)
        RestoreOperand(kSecond);
}

// The permitted range follows the kind of the first operand. Text that fails is replaced by "0"
// and m_error is set; m_error is cleared at the start of each check.
void CTriggerAnalogDlg::ValidateConstant()
{
    m_error = false;
    const CLineEditTextSource text(m_constant);
    int result = S_OK;
    switch (SelectedKind(kFirst)) {
    case kTFCompareAI:
    case kTFCompareFIR:
    case kTFCompareVC:
    case kTFComparePowerVoltage:
    case kTFCompareRTD:
    case kTFCompareTC:
        result = ValidateDoubleEdit(&text, -kFloatMax, kFloatMax);
        break;
    case kTFCompareIR:
        result = ValidateUIntEdit(&text, 0, 65535);
        break;
    case kTFCompareRelayCurrent:
    case kTFCompareCounter:
    case kTFCompareRelayTotal:
    case kTFCompareDWIR:
        result = ValidateUIntEdit(&text, 0, 4294967295u);
        break;
    case kTFCompareSerialTag: {
        // The list item holds just the port and tag pair, so the tag type is looked up again. For
        // a type other than word, dword or float no range is checked.
        const QPoint ref = ParameterList(kFirst)->currentData().toPoint();
        int tagType = 0;
        for (const SerialTagEntry& entry : SerialTagsOf(m_config, false))
            if (entry.ref == ref)
                tagType = entry.tagType;
        if (tagType == kWordTag)
            result = ValidateUIntEdit(&text, 0, 65535);
        else if (tagType == kDwordTag)
            result = ValidateUIntEdit(&text, 0, 4294967295u);
        else if (tagType == kFloatTag)
            result = ValidateDoubleEdit(&text, -kFloatMax, kFloatMax);
        break;
    }
    default:
        break;
    }
    if (result != S_OK) {
        m_constant->setText(QStringLiteral("0"));
        m_error = true;
    }
}

// Accepts whole numbers from 0 to 100. Otherwise the percentage mode is checked again, the text
// becomes "0" and the focus returns to the field.
void CTriggerAnalogDlg::ValidatePercentage()
{
    const CLineEditTextSource text(m_percentage);
    if (ValidateUIntEdit(&text, 0, 100) == S_OK)
        return;
    CheckOnly(m_modes, kTFComparePercentage);
    m_percentage->setText(QStringLiteral("0"));
    m_error = true;
    m_percentage->setFocus();
}

// Copies the controls into the condition. Value has three uses, told apart by CompareType: the
// constant, the percentage, or the kind of the second operand.
void CTriggerAnalogDlg::WriteCondition()
{
    TFConditionData& data = *m_condition.GetConditionData();
    const int kind = SelectedKind(kFirst);
    const CompareKind* k = CompareKindOf(kind);
    data.TriggerType = kTFTriggerComparison;
    data.Kind = kind;
    // Runs before the source, operator and comparand fields are written, so that these end up with
    // the choices made on the page.
    if (HasModuleChoice(kind))
        data.ResetComparison();
    data.SourceRef = k ? k->sourceRef : data.SourceRef;
    data.Comparison = Operator();
    CDeviceConfigSlot* slot = SelectedSlot(kFirst);
    data.SourceSlot = slot;
    // Slot 0, the main unit, is stored when no module is selected.
    data.slot = slot ? slot->GetSlotIndex() : 0;
    data.CompareType = Mode();
    if (kind == kTFCompareSerialTag) {
        const QPoint ref = ParameterList(kFirst)->currentData().toPoint();
        data.SerialPort = ref.x();
        data.SerialTag = ref.y();
        SerialTagDataCenter(m_config, ref, data.dataType, data.dataID);
    } else if (kind == kTFComparePowerVoltage) {
        data.SourceChannel = 0;
        data.dataType = kPowerVoltageType;
        data.dataID = kPowerVoltageIndex;
    } else {
        data.SourceChannel = ParameterList(kFirst)->currentData().toInt();
        // GetChannel works from the condition itself, so slot and channel are stored before the
        // call. Without a channel the previous data type and ID remain.
        if (const CIOChannelSetting* channel = data.GetChannel())
            channel->GetDataCenterParameter(data.dataType, data.dataID);
        // Must come after GetDataCenterParameter, which sets the type first. The data ID from the
        // channel is kept.
        if (kind == kTFCompareRelayCurrent)
            data.dataType = kRelayCurrentType;
        else if (kind == kTFCompareRelayTotal)
            data.dataType = kRelayTotalType;
    }
    if (data.CompareType == kTFCompareConstant) {
        const QString text = m_constant->text();
        const Format format = k ? k->format : Format::Float;
        // Value is a signed 32-bit field, so large unsigned constants are stored by bit pattern.
        // For a counter, "4294967295" is parsed as 64-bit, cut to 32 bits and stored as -1, which
        // FormatValue prints as 4294967295 again. Parsing it with toInt would overflow and give 0.
        if (format == Format::Float)
            data.SetValueFloat(static_cast<float>(text.toDouble()));
        else if (kind == kTFCompareDWIR)
            data.Value = static_cast<int32_t>(text.toUInt());
        else if (format == Format::Unsigned)
            data.Value = static_cast<int32_t>(static_cast<uint32_t>(text.toLongLong()));
        else
            data.Value = text.toInt();
    } else if (data.CompareType == kTFComparePercentage) {
        data.Value = m_percentage->text().toInt();
    } else if (data.CompareType == kTFCompareOtherData) {
        const int other = SelectedKind(kSecond);
        // RestoreOperand reads this kind back to select the type of the second operand.
        data.Value = other;
        CDeviceConfigSlot* compSlot = SelectedSlot(kSecond);
        data.CompSlot = compSlot;
        if (other == kTFCompareSerialTag) {
            data.slotComp = compSlot ? compSlot->GetSlotIndex() : 0;
            const QPoint ref = ParameterList(kSecond)->currentData().toPoint();
            data.CompSerialPort = ref.x();
            data.CompSerialTag = ref.y();
            SerialTagDataCenter(m_config, ref, data.dataTypeComp, data.dataIDComp);
        } else if (other == kTFComparePowerVoltage) {
            // Power voltage belongs to the main unit and has no channel, so slot and channel are
            // fixed at 0.
            data.slotComp = 0;
            data.CompChannel = 0;
            data.dataTypeComp = kPowerVoltageType;
            data.dataIDComp = kPowerVoltageIndex;
        } else {
            data.slotComp = compSlot ? compSlot->GetSlotIndex() : 0;
            data.CompChannel = ParameterList(kSecond)->currentData().toInt();
            // As for the first operand, slot and channel must already be stored, because the
            // lookup takes them from the condition.
            if (const CIOChannelSetting* channel = data.GetComparandChannel())
                channel->GetDataCenterParameter(data.dataTypeComp, data.dataIDComp);
        }
    }
}

// Sees the keys of the two value fields before the fields do. Returning true after the prompt
// swallows the key, so the character is not entered.
bool CTriggerAnalogDlg::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_constant || watched == m_percentage) && event->type() == QEvent::KeyPress
        && !IsNumberKey(static_cast<QKeyEvent*>(event))) {
        Prompt(0, QStringLiteral("Please enter number"), PromptKind::Ok, this);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
