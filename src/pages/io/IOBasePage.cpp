/*
 * Keeps a grid whose rows carry pointers to channel records and routes the grid's click and editor
 * signals to virtual handlers that derived pages override. Load empties the grid, then LoadSlot
 * filters a slot's channels through Lists and hands the matches to AddRow. A click handler opens
 * an editor through BeginCellEdit or BeginCellCombo, which store the channel, row and column that
 * the later ended handler relies on. The static helpers turn stored codes into labels and
 * drop-down entries, and pass typed text to the shared validators.
 */
#include "IOBasePage.h"

#include "ConfirmDependentChange.h"
#include "DeviceForm.h"
#include "InCellListCtrl.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "IOChannelLabels.h"
#include "PlainTextSource.h"
#include "StringTable.h"
#include "Validators.h"
#include "properties/DeviceIOProperty.h"
#include "properties/ChannelModeLabel.h"
#include "properties/IOChannelSetting.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QResizeEvent>

#include <algorithm>

namespace {

// A null slot and a property of another class both give null, so callers need to test only the
// result.
CDeviceIOProperty* IOOf(const CDeviceConfigSlot* slot)
{
    return slot ? dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
}

} // namespace

CIOBasePage::CIOBasePage(int pageKind, QWidget* parent)
    : CConfigPage(nullptr, parent), m_pageKind(pageKind), m_list(new CInCellListCtrl(this))
{
    // The editors stand over the list's own colours, not the page's white.
    KeepStandardColours(m_list->CellEdit());
    KeepStandardColours(m_list->CellList());
    m_list->setObjectName(QStringLiteral("ChannelList"));
    m_list->SetExtendedStyle(CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_GRIDLINES);
    // The virtual call sits inside a lambda, so it is dispatched when the list makes it and
    // reaches the derived page's override once that page is built.
    m_list->SetHotCells([this](int row, int column) { return IsHotCell(row, column); });
    connect(m_list, &CInCellListCtrl::CellClicked, this, [this](int row, int column) { OnCellClicked(row, column); });
    // The signal's row and column are dropped; the handlers use the cell remembered when the
    // editor was opened.
    connect(m_list, &CInCellListCtrl::CellEditEnded, this,
            [this](int, int, const QString& text) { OnCellEditEnded(text); });
    connect(m_list, &CInCellListCtrl::CellListEnded, this, [this](int, int, int index) { OnCellComboEnded(index); });
}

CIOBasePage::~CIOBasePage() = default;

void CIOBasePage::Load(CDeviceConfig* config, CDeviceConfigSlot* slot)
{
    SetDeviceConfig(config);
    // Old rows go first, even when the configuration is null, so that no row keeps a pointer into
    // the former model.
    m_list->DeleteAllItems();
    if (slot) {
        LoadSlot(*slot);
        return;
    }
    for (int position = 0; config && position < config->GetSlotCount(); ++position) {
        if (CDeviceConfigSlot* each = config->GetSlotAt(position))
            LoadSlot(*each);
    }
}

void CIOBasePage::LoadSlot(CDeviceConfigSlot& slot)
{
    CDeviceIOProperty* io = IOOf(&slot);
    if (!io)
        return;
    const QString slotText = CDeviceForm::SlotLabel(slot);
    for (uint32_t i = 0; i < io->GetChannelCount(); ++i) {
        CIOChannelSetting* channel = io->GetChannel(i);
        // The number shown is the unfiltered index: if Lists rejects channels 0 to 3, the page's
        // first row reads 4.
        if (channel && Lists(channel->GetType()))
            AddRow(*channel, slotText, QString::number(i));
    }
}

bool CIOBasePage::Lists(int channelType) const
{
    // Both ends of the register and system range are excluded, so types 10 and 16 pass while 11
    // and 15 do not.
    if (m_pageKind == kChannelModeKind)
        return channelType < kIoTypeIR || channelType > kIoTypeDWIR;
    return channelType == m_pageKind;
}

CIOChannelSetting* CIOBasePage::ChannelAt(int row) const
{
    // Row -1 and rows past the end are turned away before the item data is cast to a pointer.
    if (row < 0 || row >= m_list->GetItemCount())
        return nullptr;
    return reinterpret_cast<CIOChannelSetting*>(m_list->GetItemData(row));
}

bool CIOBasePage::IsNameInUse(int slotIndex, const QString& name, int channelIndex) const
{
    // This takes a slot index for GetSlot, while GetSlotLimits takes a position for GetSlotAt.
    // Without a configuration or slot the answer is false, so the name counts as free.
    CDeviceConfigSlot* slot = DeviceConfig() ? DeviceConfig()->GetSlot(slotIndex) : nullptr;
    return slot && IsChannelNameInUse(slot, name, channelIndex);
}

const IOLimits& CIOBasePage::GetSlotLimits(int slotPosition) const
{
    // A function-local static, so the returned reference stays valid for a slot without I/O.
    static const IOLimits defaults = DefaultIOLimits();
    const CDeviceIOProperty* io = IOOf(DeviceConfig() ? DeviceConfig()->GetSlotAt(slotPosition) : nullptr);
    return io ? io->GetLimits() : defaults;
}

void CIOBasePage::OnCellClicked(int, int) {}

void CIOBasePage::OnCellEditEnded(const QString&) {}

void CIOBasePage::OnCellComboEnded(int) {}

bool CIOBasePage::IsHotCell(int, int) const
{
    return false;
}

void CIOBasePage::InitColumns(std::span<const Column> columns)
{
    for (const Column& column : columns)
        m_list->InsertColumn(column.index, LoadStr(column.headerId), CListCtrl::LVCFMT_LEFT, column.width);
}

// The row stores the bare address and does not own the record, which must outlive the row.
// ChannelAt makes the reverse cast.
int CIOBasePage::InsertChannelRow(const QString& text, CIOChannelSetting* channel)
{
    return m_list->AppendItem(text, reinterpret_cast<quintptr>(channel));
}

// Fills columns 0 and 1 and returns the row index, so the derived page continues from column 2.
int CIOBasePage::BeginRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber)
{
    const int row = InsertChannelRow(slotText, &channel);
    m_list->SetItemText(row, 1, channelNumber);
    SetReadOnlyCell(row, 0);
    SetReadOnlyCell(row, 1);
    return row;
}

void CIOBasePage::SetReadOnlyCell(int row, int column)
{
    m_list->SetReadOnlyCell(row, column);
}

void CIOBasePage::BeginCellEdit(int row, int column, CIOChannelSetting* channel, int textLimit)
{
    // The cell is stored before the editor opens, so a handler that runs from then on already
    // finds the right channel and position.
    m_editChannel = channel;
    m_editRow = row;
    m_editColumn = column;
    m_list->BeginCellEdit(row, column, textLimit);
}

void CIOBasePage::BeginCellCombo(int row, int column, CIOChannelSetting* channel)
{
    m_editChannel = channel;
    m_editRow = row;
    m_editColumn = column;
    m_list->BeginCellList(row, column);
}

std::vector<CIOBasePage::Choice> CIOBasePage::ChoicesOf(std::span<const CodeLabel> table)
{
    std::vector<Choice> choices;
    for (const CodeLabel& row : table)
        choices.push_back({LoadStr(row.stringId), row.code});
    return choices;
}

void CIOBasePage::BeginChoiceList(int row, int column, CIOChannelSetting* channel, const std::vector<Choice>& choices,
                                  int currentCode)
{
    QComboBox* list = m_list->CellList();
    list->clear();
    int current = 0;
    for (const Choice& choice : choices) {
        // The count before the insertion is the index this entry will get: with codes -1, 0 and 1
        // and a current code of 1, two entries exist at the match, so entry 2 is selected.
        if (choice.code == currentCode)
            current = list->count();
        list->addItem(choice.label, choice.code);
    }
    list->setCurrentIndex(list->count() > 0 ? current : -1);
    BeginCellCombo(row, column, channel);
}

std::vector<CIOBasePage::Choice> CIOBasePage::AnalogModeChoices(const CIOChannelSetting& channel)
{
    std::vector<Choice> choices = {{LoadStr(kDisabledLabelId), kDisabledCode}};
    std::vector<Choice> more;
    switch (channel.GetKind()) {
    case kIoKindAI: {
        std::vector<int> ranges;
        // Without an owner, or when the call returns anything but 0, the list holds only
        // "Disabled". A range code without a label row still gets an entry, with empty text.
        if (channel.GetOwner() && channel.GetOwner()->LoadAiInputRanges(ranges) == 0) {
            for (int code : ranges)
                more.push_back({LabelOf(AiRangeLabels(), code), code});
        }
        break;
    }
    case kIoKindAO:
        more = ChoicesOf(AoRangeLabels());
        break;
    case kIoKindRTD:
        more = ChoicesOf(RtdSensorLabels());
        break;
    case kIoKindTC:
        more = ChoicesOf(TcSensorLabels());
        break;
    default:
        break;
    }
    choices.insert(choices.end(), more.begin(), more.end());
    return choices;
}

bool CIOBasePage::IsAnalogEnabled(const CIOChannelSetting& channel)
{
    // RTD and TC channels keep these values in the sensor record, the others in the analog record.
    // StoredModeCode makes the same split, and the two must stay in step.
    const int kind = channel.GetKind();
    return (kind == kIoKindRTD || kind == kIoKindTC) ? channel.Sensor().enable != 0 : channel.Analog().enable != 0;
}

int CIOBasePage::StoredModeCode(const CIOChannelSetting& channel)
{
    const int kind = channel.GetKind();
    return (kind == kIoKindRTD || kind == kIoKindTC) ? channel.Sensor().sensorCode : channel.Analog().rangeCode;
}

bool CIOBasePage::AnalogChoiceChangesNothing(const CIOChannelSetting& channel, int code)
{
    const bool enabled = IsAnalogEnabled(channel);
    // With code 3 stored and the channel enabled, choosing 3 changes nothing, while 2 or
    // "Disabled" does. With the channel disabled, choosing 3 is a change, because it would enable
    // it.
    return (code == kDisabledCode && !enabled) || (enabled && code == StoredModeCode(channel));
}

QString CIOBasePage::ModeLabel(const CIOChannelSetting& channel)
{
    const int type = channel.GetType();
    std::span<const CodeLabel> table;
    switch (type) {
    case kIoTypeAI:
        table = AiRangeLabels();
        break;
    case kIoTypeAO:
        table = AoRangeLabels();
        break;
    case kIoTypeRTD:
        table = RtdSensorLabels();
        break;
    case kIoTypeTC:
        table = TcSensorLabels();
        break;
    case kIoTypeVC:
        return LoadStr(channel.Virtual().enable ? kEnabledLabelId : kDisabledLabelId);
    default: {
        const int id = ChannelModeLabelId(type);
        return id < 0 ? QString() : LoadStr(id);
    }
    }
    // Only the four analog types get here, as the virtual channel and the default case return
    // inside the switch.
    if (!IsAnalogEnabled(channel))
        return LoadStr(kDisabledLabelId);
    return LabelOf(table, StoredModeCode(channel));
}

// Without a configuration the dependent settings cannot be checked, so the change is refused.
bool CIOBasePage::ConfirmModeChange(const CIOChannelSetting& channel, int newType)
{
    return DeviceConfig()
           && ConfirmChannelTypeChange(*DeviceConfig(), channel.GetSlotIndex(), channel.GetFlatIndex(), newType, m_log);
}

int CIOBasePage::ChosenCode(int index) const
{
    // For index -1 Qt returns an invalid QVariant, which converts to 0. That is also a real code
    // in the range tables, so test the index before calling.
    return m_list->CellList()->itemData(index).toInt();
}

QString CIOBasePage::ChosenLabel(int index) const
{
    return m_list->CellList()->itemText(index);
}

// Relies on the row and column of the last opened editor, so call it before another one is opened.
void CIOBasePage::SetEditedCellText(const QString& text)
{
    m_list->SetItemText(m_editRow, m_editColumn, text);
}

const IOLimits& CIOBasePage::LimitsOf(const CIOChannelSetting& channel) const
{
    static const IOLimits defaults = DefaultIOLimits();
    // Goes through the channel's owner rather than a slot position, so it needs no configuration.
    return channel.GetOwner() ? channel.GetOwner()->GetLimits() : defaults;
}

bool CIOBasePage::AcceptUInt(const QString& text, uint32_t minimum, uint32_t maximum)
{
    const CPlainTextSource source(text);
    // The validators read from a text source, so the plain string is wrapped in one; any result
    // but S_OK counts as refused.
    return ValidateUIntEdit(&source, minimum, maximum) == S_OK;
}

bool CIOBasePage::AcceptDouble(const QString& text, double minimum, double maximum)
{
    const CPlainTextSource source(text);
    return ValidateDoubleEdit(&source, minimum, maximum) == S_OK;
}

bool CIOBasePage::AcceptLength(const QString& text, const IOLimit& length)
{
    const CPlainTextSource source(text);
    return ValidateTextLength(&source, length.intMinimum, length.intMaximum) == S_OK;
}

int CIOBasePage::DIFilterBase(const CIOChannelSetting& channel)
{
    return channel.GetOwner() ? channel.GetOwner()->GetDIFilter() : 0;
}

QString CIOBasePage::FloatText(double value)
{
    // Gives six decimals: 2.5 becomes 2.500000.
    return QString::asprintf("%f", value);
}

void CIOBasePage::CopyToOtherRows(const std::function<void(int sourceRow, int row)>& copy)
{
    const int source = SourceRow();
    if (source < 0)
        return;
    // With four rows and row 1 selected, the calls are copy(1, 0), copy(1, 2) and copy(1, 3). The
    // source is skipped so that it is not copied onto itself.
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        if (row != source)
            copy(source, row);
    }
}

int CIOBasePage::SourceRow() const
{
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return -1;
    // Qt does not promise sorted rows here, so the topmost is searched for: rows 5 and 2 selected
    // give 2.
    return std::min_element(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) {
               return a.row() < b.row();
           })->row();
}

void CIOBasePage::resizeEvent(QResizeEvent* event)
{
    CConfigPage::resizeEvent(event);
    // The list fills the whole page and has no layout to size it, so each resize must set its
    // geometry.
    m_list->setGeometry(rect());
}
