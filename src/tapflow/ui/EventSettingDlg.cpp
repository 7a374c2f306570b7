/*
 * Edits the parameters of one rule action through three dependent lists: the kind of action
 * decides the modules, and kind and module together decide the parameter entries and the controls
 * below them. One constant table drives this, with a row per kind for when it is offered, what its
 * entries are and which buttons and fields it shows. Init fills the lists and has a stored action
 * read back into the controls; on OK the host calls Validate, PrepareSmsCopy and WriteAction in
 * that order. What each numbered word of the record holds depends on the kind, so RestoreAction
 * and WriteAction must agree case by case.
 */
#include "EventSettingDlg.h"

#include "ConditionLists.h"
#include "EventBaseTypeSettingDlg.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "LineEditTextSource.h"
#include "NumericText.h"
#include "Prompter.h"
#include "StringTable.h"
#include "TFActionData.h"
#include "TFEvent.h"
#include "TFSmsItem.h"
#include "TFproperty.h"
#include "Validators.h"
#include "properties/DataLogProfile.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceIOProperty.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>
#include <vector>

namespace {

// Bound for float registers: the typed number is narrowed to a float before it is stored, so a
// larger double would not fit.
constexpr double kFloatMax = std::numeric_limits<float>::max();
// String id of the prompt shown when a value or period field is empty.
constexpr int kValueInvalidId = 60077;
constexpr int kTimeRangeLabelId = 60168;
// The FTP upload's fields as a new upload shows them.
constexpr const char* kDefaultTimeRange = "24";
constexpr const char* kDefaultUploadPeriod = "0";
// Data-store type of a relay channel's current count.
constexpr int kRelayCountDataType = 43;
// The words of a started and a stopped timer, data log or pulse, and the others'.
constexpr int kStartCode = 2;
constexpr int kStopCode = 3;
// Written for the counter and relay count kinds, whose single button leaves no other choice.
constexpr int kResetCode = 4;
constexpr int kTimerRestartCode = 5;
// The analog output's channel-type word.
constexpr int kAnalogOutputType = 7;

// What must hold for a kind to be listed: the event type alone for Message and Always, for the
// others also a cellular main unit or channels of a matching I/O kind. ModuleKindsOf uses the same
// value to choose the slots.
enum class Offer { Message, Cellular, DigitalOut, DigitalIn, Relay, AnalogOut, Always };
// Which set of radio buttons a kind shows; ShowControlsForKind turns it into button texts.
enum class States { None, OnOff, StartStop, Reset, Timer, Ftp };
// The input fields a kind shows under the buttons; at most one of these groups is visible at a
// time.
enum class Row { None, Value, Period, Ftp };
// Where the Parameter list comes from. It also decides what an item's data is: a flat channel
// index, a unique or setting id, or for Sms a pointer to the setting.
enum class Entries { Channels, ChannelsByKind, Timers, Profiles, Settings, Sms };

// One kind of action. A new kind needs its row here and also its cases in RestoreAction, Validate
// and WriteAction, which switch on the kind itself.
struct ActionKindRow {
    int kind;
    int textId;
    Offer offer;
    Entries entries;
    int channel; // channel type, or I/O kind with ChannelsByKind
    const char* suffix;
    States states;
    Row row;
};

// In list order: the message kinds, then the device kinds.
constexpr ActionKindRow kKinds[] = {
    {kTFActionSnmpTrap, 60034, Offer::Message, Entries::Settings, 0, "", States::None, Row::Period},
    {kTFActionTcpUdpMessage, 60037, Offer::Message, Entries::Settings, 0, "", States::None, Row::Period},
    {kTFActionEmail, 60035, Offer::Message, Entries::Settings, 0, "", States::None, Row::Period},
    {kTFActionCgiCommand, 60110, Offer::Message, Entries::Settings, 0, "", States::None, Row::Period},
    {kTFActionSms, 65102, Offer::Cellular, Entries::Sms, 0, "", States::None, Row::None},
    {kTFActionDO, 60021, Offer::DigitalOut, Entries::Channels, kIoTypeDO, "(DO)", States::OnOff, Row::None},
    {kTFActionPulse, 60031, Offer::DigitalOut, Entries::Channels, kIoTypePulse, "(Pulse)", States::StartStop, Row::None},
    {kTFActionCounter, 60078, Offer::DigitalIn, Entries::Channels, kIoTypeCounter, "(Counter)", States::Reset, Row::None},
    {kTFActionRelayPulse, 60032, Offer::Relay, Entries::Channels, kIoTypeRelayPulse, "(RelayPulse)", States::StartStop,
     Row::None},
    {kTFActionRelay, 2059, Offer::Relay, Entries::Channels, kIoTypeRelay, "(Relay)", States::OnOff, Row::None},
    {kTFActionRelayCount, 60026, Offer::Relay, Entries::ChannelsByKind, kIoKindRelay, "", States::Reset, Row::None},
    {kTFActionAnalogOutput, 61300, Offer::AnalogOut, Entries::ChannelsByKind, kIoKindAO, "", States::None, Row::Value},
    {kTFActionWordRegister, 3018, Offer::Always, Entries::Channels, kIoTypeIR, "", States::None, Row::Value},
    {kTFActionFloatRegister, 3019, Offer::Always, Entries::Channels, kIoTypeFIR, "", States::None, Row::Value},
    {kTFActionBoolRegister, 5680, Offer::Always, Entries::Channels, kIoTypeBIR, "", States::None, Row::Value},
    {kTFActionDWordRegister, 5681, Offer::Always, Entries::Channels, kIoTypeDWIR, "", States::None, Row::Value},
    {kTFActionTimer, 60036, Offer::Always, Entries::Timers, 0, "", States::Timer, Row::None},
    {kTFActionDataLog, 60033, Offer::Always, Entries::Profiles, 0, "", States::StartStop, Row::None},
    {kTFActionFtpUpload, 60088, Offer::Always, Entries::Profiles, 0, "", States::Ftp, Row::Ftp},
    {kTFActionRemoteAction, 60089, Offer::Always, Entries::Settings, 0, "", States::None, Row::Period},
};

// Returns null for a kind without a row, kTFActionNone among them when nothing is selected;
// callers test for that.
const ActionKindRow* RowOf(int kind)
{
    for (const ActionKindRow& row : kKinds) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

// The I/O kinds a slot needs for the kinds whose Module list lists the slots that have them.
std::vector<int> ModuleKindsOf(Offer offer)
{
    // A combined DIO slot serves both directions, so it is listed for digital outputs and for
    // digital inputs. The empty list of the default case makes ModuleSlots return the main unit
    // alone.
    switch (offer) {
    case Offer::DigitalOut:
        return {kIoKindDO, kIoKindDIO};
    case Offer::DigitalIn:
        return {kIoKindDI, kIoKindDIO};
    case Offer::Relay:
        return {kIoKindRelay};
    case Offer::AnalogOut:
        return {kIoKindAO};
    default:
        return {};
    }
}

// A number as the C conversion reads it: the longest leading decimal text, 0 without one.
double LeadingDecimal(const QString& text)
{
    // Drops characters from the end until the rest is a decimal number: "12x" fails, "12" passes
    // and gives 12. Text without a leading number shrinks to length 0.
    qsizetype length = text.size();
    while (length > 0 && !IsDecimalText(QStringView(text).left(length)))
        --length;
    return DecimalTextValue(QStringView(text).left(length));
}

QString FloatText(int32_t word)
{
    // The record keeps a float as the bits of an integer word, so the word is turned back into a
    // float, not converted as a number. 1.5 shows as "1.500".
    return QString::asprintf("%0.3f", static_cast<double>(TFActionData::FloatOf(word)));
}

// Maps a stored state to the button index. On/off kinds store the index itself, 0 or 1, while
// start/stop kinds store 2 or 3; so 0 and 2 give the first button, 1 and 3 the second, and any
// other code gives -1, which checks none.
int FirstOrSecond(int code)
{
    if (code == 0 || code == kStartCode)
        return 0;
    if (code == 1 || code == kStopCode)
        return 1;
    return -1;
}

} // namespace

CEventSettingDlg::CEventSettingDlg(CTFEvent& action, CDeviceConfig* config, QWidget* parent)
    : CConfigPage(config, parent), m_action(action), m_config(config), m_rules(action.GetPage())
{
    setObjectName(QStringLiteral("EventSettingDlg"));
    // An action without a page takes the rules from the main unit's property in slot 0. m_rules
    // can still be null after this, so the uses in this class test it or hand it on as it is.
    if (!m_rules && m_config && m_config->GetSlot(0))
        m_rules = dynamic_cast<CTFproperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropTapflow));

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
    // Each label sits above its list: labels take grid rows 0, 2 and 4, lists rows 1, 3 and 5.
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(labels[i]), parameters), 2 * i, 0);
        grid->addWidget(lists[i], 2 * i + 1, 0);
        // Keeps long entries from widening the dialog.
        lists[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }

    auto* actionBox = new QGroupBox(QStringLiteral("Action"), this);
    auto* rows = new QGridLayout(actionBox);
    m_states = new QButtonGroup(this);
    const char* const stateTexts[] = {"ON", "OFF", "Restart"};
    for (int i = 0; i < kStateCount; ++i) {
        auto* button = new QRadioButton(QString::fromLatin1(stateTexts[i]), actionBox);
        button->setObjectName(QStringLiteral("State%1").arg(i));
        m_stateButtons[static_cast<size_t>(i)] = button;
        // The button's id in the group is its index, so checkedId gives the state choice directly,
        // or -1 with none checked.
        m_states->addButton(button, i);
        rows->addWidget(button, i, 0, 1, 3);
    }
    // Makes a field of the Action box; a limit of 0 keeps Qt's own maximum length.
    const auto edit = [actionBox](const char* name, int width, int limit) {
        auto* e = new QLineEdit(actionBox);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedSize(width, 25);
        if (limit > 0)
            e->setMaxLength(limit);
        return e;
    };
    m_valueLabel = new QLabel(LoadStr(60042), actionBox);
    m_value = edit("Value", 100, 0);
    rows->addWidget(m_valueLabel, 3, 0);
    rows->addWidget(m_value, 3, 1);
    m_period = edit("Period", 100, 0);
    // The labels are kept together with the field so that ShowControlsForKind can show or hide the
    // whole row.
    m_periodRow = {new QLabel(QStringLiteral("*Send every"), actionBox), m_period,
                   new QLabel(QStringLiteral("sec(s) (0 = send once)"), actionBox)};
    for (int i = 0; i < 3; ++i)
        rows->addWidget(m_periodRow[static_cast<size_t>(i)], 4, i);
    m_ftpClient = new QComboBox(actionBox);
    m_ftpClient->setObjectName(QStringLiteral("FtpClient"));
    m_timeRangeLabel = new QLabel(QStringLiteral("Data Logging Time Range"), actionBox);
    // Three characters are enough for the upper limit of 720, and five for the 65535 of the upload
    // period.
    m_timeRange = edit("TimeRange", 100, 3);
    m_uploadPeriod = edit("UploadPeriod", 100, 5);
    m_ftpRows = {new QLabel(QStringLiteral("FTP Client"), actionBox),
                 m_ftpClient,
                 m_timeRangeLabel,
                 m_timeRange,
                 new QLabel(QStringLiteral("Hour(s) (1-720)"), actionBox),
                 new QLabel(QStringLiteral("*Send every"), actionBox),
                 m_uploadPeriod,
                 new QLabel(QStringLiteral("Hour(s) (0 = send once)"), actionBox)};
    rows->addWidget(m_ftpRows[0], 5, 0);
    rows->addWidget(m_ftpRows[1], 5, 1, 1, 2);
    // The order in m_ftpRows matters here: entries 2 to 4 form the time range row and entries 5 to
    // 7 the upload period row.
    for (int i = 0; i < 3; ++i) {
        rows->addWidget(m_ftpRows[static_cast<size_t>(2 + i)], 6, i);
        rows->addWidget(m_ftpRows[static_cast<size_t>(5 + i)], 7, i);
    }
    rows->setRowStretch(8, 1);
    rows->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(parameters);
    layout->addWidget(actionBox, 1);

    // activated comes only from a choice by the user, not from setCurrentIndex. Code that changes
    // a list's selection must therefore refill the lists that depend on it.
    connect(m_type, &QComboBox::activated, this, [this] { OnTypeChanged(); });
    connect(m_module, &QComboBox::activated, this, [this] { OnModuleChanged(); });
}

// First sets the page up as for a new action and then, if the stored kind is offered under this
// event type, selects that kind and restores its words. The host should be set before, as the
// filling ends in UpdateOK.
void CEventSettingDlg::Init(int eventType)
{
    m_ftpClient->clear();
    m_ftpClient->addItem(LoadStr(61303), 0);
    m_ftpClient->addItem(LoadStr(61304), 1);
    m_ftpClient->setCurrentIndex(0);
    FillTypeList(eventType);
    // FillTypeList tries to keep an earlier selection; a fresh start is wanted here, so the first
    // kind is taken.
    m_type->setCurrentIndex(m_type->count() > 0 ? 0 : -1);
    FillModuleList();
    FillParameterList();
    const TFActionData& data = *m_action.GetActionData();
    // A stored kind the list does not offer opens as a new action would; only OK changes it.
    const int stored = m_type->findData(data.PropertyType);
    if (data.PropertyType == kTFActionNone || stored < 0)
        return;
    // The other two lists were filled for the first kind, so they are built again before
    // RestoreAction looks for its entries in them.
    m_type->setCurrentIndex(stored);
    FillModuleList();
    FillParameterList();
    RestoreAction();
}

QRadioButton* CEventSettingDlg::StateButton(int index) const
{
    return index >= 0 && index < kStateCount ? m_stateButtons[static_cast<size_t>(index)] : nullptr;
}

int CEventSettingDlg::SelectedKind() const
{
    return m_type->currentIndex() >= 0 ? m_type->currentData().toInt() : kTFActionNone;
}

int CEventSettingDlg::StateChoice() const
{
    return m_states->checkedId();
}

// isHidden tells whether the field itself was hidden. isVisible would also be false while the
// dialog is not yet on screen. The two methods below rely on the same.
bool CEventSettingDlg::IsValueRowShown() const
{
    return !m_value->isHidden();
}

bool CEventSettingDlg::IsPeriodRowShown() const
{
    return !m_period->isHidden();
}

bool CEventSettingDlg::IsFtpRowsShown() const
{
    return !m_ftpClient->isHidden();
}

// Lists the kinds the event type and the hardware allow, in table order. A unit with DIO channels
// but no DO or DI channels gets the digital output and pulse kinds as well as the counter.
void CEventSettingDlg::FillTypeList(int eventType)
{
    // Must be read before clear, which drops the current selection.
    const int remembered = SelectedKind();
    m_type->clear();
    const SlotChannelCounts counts = CountChannelKinds(m_config);
    // Valid only for I/O kinds 0 to 13, the size of the count array.
    const auto any = [&counts](int kind) { return counts.total[static_cast<size_t>(kind)] > 0; };
    // A Wi-Fi mode gives CellularState::Wlan and so does not offer SMS.
    const bool cellular = MainUnitCellular(m_config) == CellularState::Cellular;
    for (const ActionKindRow& row : kKinds) {
        bool offered = false;
        switch (row.offer) {
        case Offer::Message:
            offered = eventType == kTFEventMessage;
            break;
        case Offer::Cellular:
            offered = eventType == kTFEventMessage && cellular;
            break;
        case Offer::DigitalOut:
            offered = eventType == kTFEventDevice && (any(kIoKindDO) || any(kIoKindDIO));
            break;
        case Offer::DigitalIn:
            offered = eventType == kTFEventDevice && (any(kIoKindDI) || any(kIoKindDIO));
            break;
        case Offer::Relay:
            offered = eventType == kTFEventDevice && any(kIoKindRelay);
            break;
        case Offer::AnalogOut:
            offered = eventType == kTFEventDevice && any(kIoKindAO);
            break;
        case Offer::Always:
            offered = eventType == kTFEventDevice;
            break;
        }
        if (offered)
            m_type->addItem(LoadStr(row.textId), row.kind);
    }
    // Keeps the earlier kind where it is still offered, else takes the first one; an empty list
    // gets no selection.
    const int again = m_type->findData(remembered);
    m_type->setCurrentIndex(again >= 0 ? again : (m_type->count() > 0 ? 0 : -1));
}

// Rebuilds the modules for the selected kind and selects the first. FillParameterList must follow,
// since its entries depend on the slot chosen here.
void CEventSettingDlg::FillModuleList()
{
    m_module->clear();
    if (const ActionKindRow* row = RowOf(SelectedKind())) {
        // The item keeps the slot's pointer as void*, so it must be read back as
        // CDeviceConfigSlot*, the type it was stored from.
        for (CDeviceConfigSlot* slot : ModuleSlots(m_config, ModuleKindsOf(row->offer)))
            m_module->addItem(ModuleText(slot), QVariant::fromValue(static_cast<void*>(slot)));
    }
    m_module->setEnabled(true);
    m_module->setCurrentIndex(m_module->count() > 0 ? 0 : -1);
}

CDeviceConfigSlot* CEventSettingDlg::SelectedSlot() const
{
    return m_module->currentIndex() >= 0 ? static_cast<CDeviceConfigSlot*>(m_module->currentData().value<void*>())
                                         : nullptr;
}

// The kind is tested first because only SMS items carry a TFSmsItem pointer; the data of other
// kinds is a number.
TFSmsItem* CEventSettingDlg::SelectedSms() const
{
    return SelectedKind() == kTFActionSms && m_parameter->currentIndex() >= 0
               ? static_cast<TFSmsItem*>(m_parameter->currentData().value<void*>())
               : nullptr;
}

// Without a selection this gives 0, which can also be a real channel index. The difference does
// not reach the record through the host, as OK is disabled while the list is empty.
int CEventSettingDlg::SelectedEntry() const
{
    return m_parameter->currentIndex() >= 0 ? m_parameter->currentData().toInt() : 0;
}

CDeviceDataLoggingProperty* CEventSettingDlg::DataLogOf(CDeviceConfigSlot* slot) const
{
    return slot ? dynamic_cast<CDeviceDataLoggingProperty*>(slot->GetPropertyByType(kPropDataLogging)) : nullptr;
}

// Rebuilds the entries for the selected kind and module. It also resets the buttons and fields to
// their defaults, so stored values have to be put in afterwards.
void CEventSettingDlg::FillParameterList()
{
    m_parameter->clear();
    const int kind = SelectedKind();
    ShowControlsForKind(kind);
    const ActionKindRow* row = RowOf(kind);
    CDeviceConfigSlot* slot = SelectedSlot();
    // A kind without a row goes to the Settings case, where the test of row leaves the list empty.
    switch (row ? row->entries : Entries::Settings) {
    case Entries::Channels:
    case Entries::ChannelsByKind:
        // The suffix only marks the channel type for the reader; the flat index is what
        // WriteAction stores.
        for (const ChannelEntry& entry : ChannelsOfType(slot, row->channel, row->entries == Entries::ChannelsByKind))
            m_parameter->addItem(entry.alias + QString::fromLatin1(row->suffix), entry.flatIndex);
        break;
    case Entries::Profiles:
        if (const CDeviceDataLoggingProperty* log = DataLogOf(slot)) {
            for (int i = 0; i < log->GetProfileCount(); ++i) {
                // The unique id is kept instead of the position i, and a position without a
                // profile is skipped.
                if (const CDataLogProfile* profile = log->GetProfile(static_cast<uint32_t>(i)))
                    m_parameter->addItem(profile->GetDisplayName(), profile->UniqueID);
            }
        }
        break;
    case Entries::Sms:
        if (m_rules) {
            // A name of ten characters shows its first four; one shorter than six would give a
            // negative length, which is raised to 0.
            for (const auto& sms : m_rules->GetSmsList()->list) {
                // The stored name ends in the setting's id, its copy index and the kind character.
                m_parameter->addItem(sms->name.left(std::max<qsizetype>(0, sms->name.size() - 6)),
                                     QVariant::fromValue(static_cast<void*>(sms.get())));
            }
        }
        break;
    case Entries::Timers:
    case Entries::Settings:
        if (row) {
            for (const SettingEntry& entry : ActionSettingsOfKind(m_rules, kind))
                m_parameter->addItem(entry.text, entry.id);
        }
        break;
    }
    m_parameter->setCurrentIndex(m_parameter->count() > 0 ? 0 : -1);
    UpdateOK();
}

// Sets texts, visibility and default values for one kind. It runs on each refill of the Parameter
// list, so choosing another module also puts the value, period or FTP fields of the kind back to
// their defaults.
void CEventSettingDlg::ShowControlsForKind(int kind)
{
    const ActionKindRow* row = RowOf(kind);
    const States states = row ? row->states : States::None;
    // The buttons' texts by string id; 0 hides the button.
    std::array<int, kStateCount> texts{};
    switch (states) {
    case States::OnOff:
        texts = {60103, 60104, 0};
        break;
    case States::StartStop:
        texts = {2057, 2058, 0};
        break;
    case States::Reset:
        texts = {60091, 0, 0};
        break;
    case States::Timer:
        texts = {2057, 2058, 60039};
        break;
    case States::None:
    case States::Ftp:
        break;
    }
    int shown = 0;
    for (int i = 0; i < kStateCount; ++i) {
        QRadioButton* button = m_stateButtons[static_cast<size_t>(i)];
        const int id = texts[static_cast<size_t>(i)];
        if (id != 0) {
            button->setText(LoadStr(id));
            ++shown;
        }
        button->setVisible(id != 0);
        button->setEnabled(id != 0);
    }
    // Kinds with one or two buttons start with the first one checked, so a reset or an on/off kind
    // has a choice from the outset.
    if (shown == 1 || shown == 2) {
        UncheckStates();
        CheckState(0);
    } else if (states == States::Ftp) {
        // The upload writes no state, but its first button stays the checked one.
        UncheckStates();
        CheckState(0);
        m_stateButtons[0]->setEnabled(true);
    }

    const Row shownRow = row ? row->row : Row::None;
    m_valueLabel->setVisible(shownRow == Row::Value);
    m_value->setVisible(shownRow == Row::Value);
    // Only the fields being shown get their default; the hidden ones keep their text.
    if (shownRow == Row::Value)
        m_value->setText(QStringLiteral("0"));
    for (QWidget* widget : m_periodRow)
        widget->setVisible(shownRow == Row::Period);
    if (shownRow == Row::Period)
        m_period->setText(QStringLiteral("0"));
    for (QWidget* widget : m_ftpRows)
        widget->setVisible(shownRow == Row::Ftp);
    if (shownRow == Row::Ftp) {
        m_ftpClient->setCurrentIndex(0);
        m_timeRange->setText(QString::fromLatin1(kDefaultTimeRange));
        m_uploadPeriod->setText(QString::fromLatin1(kDefaultUploadPeriod));
    }
}

// An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for the
// moment and then put back.
void CEventSettingDlg::UncheckStates()
{
    m_states->setExclusive(false);
    for (QRadioButton* button : m_stateButtons)
        button->setChecked(false);
    m_states->setExclusive(true);
}

// An index outside the three buttons, such as the -1 for an unknown code, changes nothing.
void CEventSettingDlg::CheckState(int index)
{
    if (QRadioButton* button = StateButton(index))
        button->setChecked(true);
}

// Used when the event type changes. Message kinds and device kinds never share a list, so the page
// starts again from the first kind.
void CEventSettingDlg::RefillLists(int eventType)
{
    FillTypeList(eventType);
    m_type->setCurrentIndex(m_type->count() > 0 ? 0 : -1);
    FillModuleList();
    FillParameterList();
}

// An entry in the Parameter list is the condition for OK. Before SetHost there is nobody to tell,
// and the call does nothing.
void CEventSettingDlg::UpdateOK()
{
    if (m_host)
        m_host->EnableOK(m_parameter->count() > 0);
}

void CEventSettingDlg::OnTypeChanged()
{
    FillModuleList();
    FillParameterList();
}

void CEventSettingDlg::OnModuleChanged()
{
    m_module->setEnabled(true);
    FillParameterList();
}

// Data that is not in the list leaves the current selection as it is.
void CEventSettingDlg::SelectEntry(QComboBox* list, const QVariant& data)
{
    const int row = list->findData(data);
    if (row >= 0)
        list->setCurrentIndex(row);
}

// Selects the module by slot index, as the record stores it. Without a match the selection stays
// as it was.
void CEventSettingDlg::SelectModuleOfSlot(int slotIndex)
{
    for (int row = 0; row < m_module->count(); ++row) {
        const auto* slot = static_cast<CDeviceConfigSlot*>(m_module->itemData(row).value<void*>());
        if (slot && slot->GetSlotIndex() == slotIndex) {
            // The entries already belong to the current row, so they are rebuilt only when the row
            // changes.
            if (row != m_module->currentIndex()) {
                m_module->setCurrentIndex(row);
                FillParameterList();
            }
            return;
        }
    }
}

// Puts the stored words into the controls; the reverse of WriteAction. It needs the lists filled
// for the stored kind, which Init sees to.
void CEventSettingDlg::RestoreAction()
{
    const TFActionData& data = *m_action.GetActionData();
    const int kind = SelectedKind();
    switch (kind) {
    case kTFActionDO:
    case kTFActionCounter:
    case kTFActionPulse:
    case kTFActionRelayCount:
    case kTFActionRelayPulse:
    case kTFActionRelay:
        // The module comes first: selecting another one rebuilds the parameter entries and resets
        // the buttons, which would undo the two steps after it.
        SelectModuleOfSlot(data.Word4);
        SelectEntry(m_parameter, data.Word5);
        UncheckStates();
        // The reset code 4 has no place in FirstOrSecond, so it is matched to the only button of
        // the reset kinds here.
        if (data.Word2 == kResetCode) {
            CheckState(0);
            m_stateButtons[1]->setEnabled(false);
        } else {
            CheckState(FirstOrSecond(data.Word2));
        }
        break;
    case kTFActionTimer:
        SelectEntry(m_parameter, data.Word1);
        UncheckStates();
        // Codes 2, 3 and 5 select start, stop and restart; any other code leaves all three
        // unchecked.
        CheckState(data.Word2 == kStartCode ? 0 : data.Word2 == kStopCode ? 1 : data.Word2 == kTimerRestartCode ? 2 : -1);
        break;
    case kTFActionWordRegister:
    case kTFActionBoolRegister:
        SelectEntry(m_parameter, data.Word2);
        m_value->setText(QString::asprintf("%d", data.Word3));
        break;
    case kTFActionDWordRegister:
        SelectEntry(m_parameter, data.Word2);
        // The word is signed but the register is not: a stored -1 shows as 4294967295.
        m_value->setText(QString::asprintf("%u", static_cast<uint32_t>(data.Word3)));
        break;
    case kTFActionFloatRegister:
        SelectEntry(m_parameter, data.Word2);
        m_value->setText(FloatText(data.Word3));
        break;
    case kTFActionDataLog:
        // Data logs keep their state in Word3, where the channel kinds and the timer use Word2.
        SelectEntry(m_parameter, data.Word1);
        UncheckStates();
        CheckState(FirstOrSecond(data.Word3));
        break;
    case kTFActionFtpUpload:
        // The upload's words are the client in Word1, the time range in Word2, the period in Word3
        // and the profile in Word4.
        SelectEntry(m_parameter, data.Word4);
        SelectEntry(m_ftpClient, data.Word1);
        m_timeRange->setText(QString::asprintf("%d", data.Word2));
        m_uploadPeriod->setText(QString::asprintf("%d", data.Word3));
        break;
    case kTFActionRemoteAction:
    case kTFActionSnmpTrap:
    case kTFActionTcpUdpMessage:
    case kTFActionEmail:
    case kTFActionCgiCommand:
        SelectEntry(m_parameter, data.Word1);
        m_period->setText(QString::asprintf("%d", data.Word2));
        break;
    case kTFActionAnalogOutput:
        // Slot and channel are the other way round than for the other outputs: slot in Word5,
        // channel in Word4.
        SelectModuleOfSlot(data.Word5);
        SelectEntry(m_parameter, data.Word4);
        UncheckStates();
        // The buttons are hidden for this kind, but WriteAction stores their choice in Word2, so
        // it is restored with the rest.
        CheckState(data.Word2);
        m_value->setText(FloatText(data.Word6));
        break;
    case kTFActionSms:
        // The items hold pointers while the record holds the setting's unique id, so SelectEntry
        // cannot find the row.
        for (int row = 0; row < m_parameter->count(); ++row) {
            const auto* sms = static_cast<const TFSmsItem*>(m_parameter->itemData(row).value<void*>());
            if (sms && sms->uniqueId == data.Word1)
                m_parameter->setCurrentIndex(row);
        }
        break;
    default:
        break;
    }
}

// Checks the fields of the selected kind before anything is written; false keeps the dialog open.
// Emptiness is tested first, with its own prompt, and the ranges after it.
bool CEventSettingDlg::Validate()
{
    const int kind = SelectedKind();
    const auto refuseEmpty = [this](const QLineEdit* edit) {
        if (!edit->text().isEmpty())
            return false;
        PromptId(kValueInvalidId, PromptKind::Ok, this);
        return true;
    };
    // A refused number is replaced by 0, so the field holds a usable value for the next try.
    const auto rangeChecked = [](QLineEdit* edit, int result) {
        if (result == S_OK)
            return true;
        edit->setText(QStringLiteral("0"));
        return false;
    };
    const CLineEditTextSource value(m_value);
    switch (kind) {
    case kTFActionWordRegister:
    case kTFActionBoolRegister:
    case kTFActionDWordRegister:
    case kTFActionFloatRegister:
    case kTFActionAnalogOutput:
        if (refuseEmpty(m_value))
            return false;
        break;
    case kTFActionRemoteAction:
    case kTFActionSnmpTrap:
    case kTFActionTcpUdpMessage:
    case kTFActionEmail:
    case kTFActionCgiCommand:
        if (refuseEmpty(m_period))
            return false;
        break;
    default:
        break;
    }
    switch (kind) {
    case kTFActionWordRegister:
        return rangeChecked(m_value, ValidateUIntEdit(&value, 0, 65535));
    case kTFActionBoolRegister:
        return rangeChecked(m_value, ValidateUIntEdit(&value, 0, 1));
    case kTFActionDWordRegister:
        return rangeChecked(m_value, ValidateUIntEdit(&value, 0, 4294967295u));
    case kTFActionFloatRegister:
        return rangeChecked(m_value, ValidateDoubleEdit(&value, -kFloatMax, kFloatMax));
    case kTFActionAnalogOutput:
        return true;
    // Collects the faults of all three FTP settings and shows them in one prompt; the fields keep
    // their text.
    case kTFActionFtpUpload: {
        QString messages;
        const int client = m_ftpClient->currentIndex() >= 0 ? m_ftpClient->currentData().toInt() : 0;
        const CDeviceDataLoggingProperty* log = DataLogOf(m_config ? m_config->GetSlot(0) : nullptr);
        // A main unit without a data logging property counts as an incomplete client.
        if (!log || !log->IsFtpServerComplete(client))
            messages += QStringLiteral("FTP Client %1 not complete, please check FTP Client again!\n").arg(client);
        QString message;
        const CLineEditTextSource timeRange(m_timeRange);
        if (FormatRangeMessage(&timeRange, 1, 720, message, m_timeRangeLabel->text()) != S_OK)
            messages += message + u'\n';
        const CLineEditTextSource uploadPeriod(m_uploadPeriod);
        if (FormatRangeMessage(&uploadPeriod, 0, 65535, message, QStringLiteral("Upload frequency")) != S_OK)
            messages += message + u'\n';
        if (messages.isEmpty())
            return true;
        Prompt(0, messages, PromptKind::Ok, this);
        return false;
    }
    default: {
        const CLineEditTextSource period(m_period);
        // The sending period runs from 0, which means send once, to 99999 seconds.
        return rangeChecked(m_period, ValidateUIntEdit(&period, 0, 99999));
    }
    }
}

// Makes the record's Text name the SMS copy that belongs to this action, or empties it for other
// kinds. It changes the rules and the record at once, so it runs after Validate and before
// WriteAction.
bool CEventSettingDlg::PrepareSmsCopy()
{
    TFActionData& data = *m_action.GetActionData();
    if (SelectedKind() != kTFActionSms) {
        // The action no longer sends an SMS, so the copy it held is given up.
        if (!data.Text.isEmpty() && m_rules)
            m_rules->RemoveSmsCopy(data.Text);
        data.Text.clear();
        return true;
    }
    TFSmsItem* sms = SelectedSms();
    if (!sms)
        return false;
    // The copy already comes from the selected setting and is kept; making another would use up
    // one more.
    if (!data.Text.isEmpty() && m_rules && m_rules->SmsCopyHasUniqueID(data.Text, sms->uniqueId))
        return true;
    // The new copy is made before the old one is removed, so a refusal here leaves the action with
    // the copy it had.
    const QString copy = sms->MakeEscalationCopy(m_action.GetRuleID(), m_action.GetThenElseType(), m_action.GetOwnID());
    if (copy.isEmpty()) {
        PromptId(60097, PromptKind::Ok, this);
        return false;
    }
    if (!data.Text.isEmpty() && m_rules)
        m_rules->RemoveSmsCopy(data.Text);
    data.Text = copy;
    return true;
}

// Stores the kind, the event type and the words the kind uses. It does no checking of its own and
// relies on Validate and PrepareSmsCopy having passed.
void CEventSettingDlg::WriteAction(int eventType)
{
    TFActionData& data = *m_action.GetActionData();
    const int kind = SelectedKind();
    data.EventType = eventType;
    data.PropertyType = kind;
    const int state = StateChoice();
    CDeviceConfigSlot* slot = SelectedSlot();
    const int slotIndex = slot ? slot->GetSlotIndex() : 0;
    const int entry = SelectedEntry();
    int dataType = 0;
    int dataIndex = 0;
    const auto io = [slot]() {
        return slot ? dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
    };
    // For timers, profiles and settings the entry is an id, not a channel, but their cases below
    // do not use the result. Without an I/O property or such a channel both values stay 0.
    if (const CDeviceIOProperty* ioProperty = io()) {
        if (const CIOChannelSetting* channel = ioProperty->GetChannel(static_cast<uint32_t>(entry)))
            channel->GetDataCenterParameter(dataType, dataIndex);
    }
    // The words of a channel of the target slot; the slot itself goes into TargetSlot.
    const auto output = [&](int32_t channelType, int32_t mode) {
        data.Word1 = channelType;
        data.Word2 = mode;
        data.Word3 = 0;
        data.TargetSlot = slot;
        data.Word4 = slotIndex;
        data.Word5 = entry;
        data.Word6 = dataType;
        data.Word7 = dataIndex;
    };
    // Registers have no mode: the entry is in Word2 and the value in Word3, so the data-store type
    // and index move to Word4 and Word5.
    const auto reg = [&](int32_t value) {
        data.Word1 = 0;
        data.TargetSlot = slot;
        data.Word2 = entry;
        data.Word3 = value;
        data.Word4 = dataType;
        data.Word5 = dataIndex;
    };
    const QString value = m_value->text();
    switch (kind) {
    case kTFActionDO:
        output(kIoTypeDO, state);
        break;
    case kTFActionRelay:
        output(kIoTypeRelay, state);
        break;
    case kTFActionCounter:
        output(kIoTypeCounter, kResetCode);
        break;
    case kTFActionRelayCount:
        output(kIoTypeRelay, kResetCode);
        // Must follow output, which has just put the channel's own data-store type into Word6. The
        // index in Word7 stays.
        data.Word6 = kRelayCountDataType;
        break;
    case kTFActionPulse:
        // The first button gives 2 for start, the second 3 for stop.
        output(kIoTypePulse, kStartCode + state);
        break;
    case kTFActionRelayPulse:
        output(kIoTypeRelayPulse, kStartCode + state);
        break;
    case kTFActionTimer:
        data.Word1 = entry;
        // Restart cannot be had by adding the button index: 2 + 2 would be 4, the reset code.
        data.Word2 = state == 0 ? kStartCode : state == 1 ? kStopCode : kTimerRestartCode;
        break;
    case kTFActionWordRegister:
    case kTFActionBoolRegister:
        reg(LeadingInt(value));
        break;
    case kTFActionDWordRegister:
        // Read with 64 bits because the upper half of the range does not fit a signed 32-bit
        // number; 4294967295 is kept as the same bits, -1.
        reg(static_cast<int32_t>(static_cast<uint32_t>(LeadingInt64(value))));
        break;
    case kTFActionFloatRegister:
        reg(TFActionData::WordOf(static_cast<float>(LeadingDecimal(value))));
        break;
    case kTFActionAnalogOutput:
        data.Word1 = kAnalogOutputType;
        data.Word2 = state;
        data.Word3 = 0;
        data.TargetSlot = slot;
        data.Word4 = entry;
        data.Word5 = slotIndex;
        data.Word6 = TFActionData::WordOf(static_cast<float>(LeadingDecimal(value)));
        data.Word7 = dataType;
        data.Word8 = dataIndex;
        break;
    case kTFActionDataLog:
        data.Word1 = entry;
        data.Word2 = 0;
        data.Word3 = kStartCode + state;
        data.Word4 = 0;
        break;
    case kTFActionFtpUpload:
        data.Word1 = m_ftpClient->currentIndex() >= 0 ? m_ftpClient->currentData().toInt() : 0;
        data.Word2 = LeadingInt(m_timeRange->text());
        data.Word3 = LeadingInt(m_uploadPeriod->text());
        data.Word4 = entry;
        break;
    case kTFActionRemoteAction:
    case kTFActionSnmpTrap:
    case kTFActionTcpUdpMessage:
    case kTFActionEmail:
    case kTFActionCgiCommand:
        data.Word1 = entry;
        data.Word2 = LeadingInt(m_period->text());
        // These kinds offer no state buttons, so the start code is fixed.
        data.Word3 = kStartCode;
        data.Word4 = 0;
        break;
    case kTFActionSms:
        // Word1 names the original setting by its unique id; the copy made for this action is in
        // Text, set by PrepareSmsCopy.
        data.Word1 = SelectedSms() ? SelectedSms()->uniqueId : 0;
        data.Word2 = 0;
        data.Word3 = kStartCode;
        data.Word4 = 0;
        break;
    default:
        break;
    }
}
