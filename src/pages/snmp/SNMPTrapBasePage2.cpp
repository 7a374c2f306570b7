/*
 * Shows trap records as rows of a check list and writes the user's changes straight back into
 * them. Load goes through one slot or all of them, and LoadSlot passes each matching record to the
 * derived page's AddChannelRow, which can build on InsertRecordRow. A row carries its record's
 * address as item data, and RecordAt is the way back from row to record. Ticks reach the record
 * through OnItemChanged; a cell edit starts in OnCellClicked and is stored in OnCellEditEnded.
 */
#include "SNMPTrapBasePage2.h"

#include "ApplyToAll.h"
#include "SNMPProperties.h"
#include "DeviceForm.h"
#include "InCellListCtrl.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "PlainTextSource.h"
#include "StringTable.h"
#include "Validators.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSNMPServerV1V2CSettingProperty.h"
#include "properties/IOChannelSetting.h"
#include "properties/SNMPTrapRecord.h"

#include <QComboBox>
#include <QLineEdit>
#include <QResizeEvent>

#include <limits>

namespace {

constexpr int kCheckWidth = 25;
constexpr int kSlotWidth = 150;
constexpr int kColumnWidth = 100;

// The largest finite 32-bit float, the range of a trap's value and hysteresis.
constexpr double kFloatMax = std::numeric_limits<float>::max();

} // namespace

CSNMPTrapBasePage2::CSNMPTrapBasePage2(QWidget* parent) : CConfigPage(nullptr, parent), m_list(new CInCellListCtrl(this))
{
    // The editor stands over the list's own colours, not the page's white.
    KeepStandardColours(m_list->CellEdit());
    KeepStandardColours(m_list->CellList());
    m_list->setObjectName(QStringLiteral("TrapList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->SetExtendedStyle(CListCtrl::LVS_EX_DOUBLEBUFFER | CListCtrl::LVS_EX_FLATSB | CListCtrl::LVS_EX_FULLROWSELECT
                             | CListCtrl::LVS_EX_CHECKBOXES | CListCtrl::LVS_EX_GRIDLINES);
    connect(m_list, &CListCtrl::ItemChanged, this,
            [this](int row, int column, unsigned changed) { OnItemChanged(row, column, changed); });
    connect(m_list, &CInCellListCtrl::CellClicked, this, [this](int row, int column) { OnCellClicked(row, column); });
    connect(m_list, &CInCellListCtrl::CellEditEnded, this,
            [this](int, int, const QString& text) { OnCellEditEnded(text); });
}

CSNMPTrapBasePage2::~CSNMPTrapBasePage2() = default;

// The widths go by position: 25 for the check column, 150 for the slot and 100 for the others. Ids
// must therefore come in the order of the Column enumeration.
void CSNMPTrapBasePage2::InitColumns(std::initializer_list<int> headerIds)
{
    int column = 0;
    for (int id : headerIds) {
        const int width = column == kCheckColumn ? kCheckWidth : column == kSlotColumn ? kSlotWidth : kColumnWidth;
        m_list->InsertColumn(column++, LoadStr(id), CListCtrl::LVCFMT_LEFT, width);
    }
}

CSNMPTrapRecord* CSNMPTrapBasePage2::RecordAt(int row) const
{
    if (row < 0 || row >= m_list->GetItemCount())
        return nullptr;
    // The address is only borrowed from the model. Once a record has been deleted its row must not
    // be used, so the list has to be loaded again when the model's traps are replaced.
    return reinterpret_cast<CSNMPTrapRecord*>(m_list->GetItemData(row));
}

void CSNMPTrapBasePage2::Load(CDeviceConfig* config, CDeviceConfigSlot* slot, int typeFilter)
{
    // Set before any row is built, because InsertRecordRow finds the slot through m_config.
    m_config = config;
    m_typeFilter = typeFilter;
    m_list->DeleteAllItems();
    if (slot) {
        LoadSlot(*slot);
        return;
    }
    // Reached only without a given slot; if the configuration is null too, the list simply stays
    // empty.
    for (int position = 0; config && position < config->GetSlotCount(); ++position) {
        if (CDeviceConfigSlot* each = config->GetSlotAt(position))
            LoadSlot(*each);
    }
}

void CSNMPTrapBasePage2::LoadSlot(CDeviceConfigSlot& slot)
{
    const CDeviceSNMPServerV1V2CSettingProperty* traps = SNMPV1V2COf(&slot);
    for (int i = 0; traps && i < traps->GetTrapCount(); ++i) {
        CSNMPTrapRecord* record = traps->GetTrap(i);
        if (!record)
            continue;
        const CIOChannelSetting* channel = TrapChannelOf(slot, *record);
        // The number is the position among all the slot's traps, not among the rows shown. If only
        // traps 4 and 5 match the filter, the rows read 4 and 5. A record whose channel cannot be
        // found is listed only under kEveryType.
        if (m_typeFilter == kEveryType || (channel && channel->GetType() == m_typeFilter))
            AddChannelRow(*record, slot.GetSlotIndex(), QString::number(i));
    }
}

int CSNMPTrapBasePage2::InsertRecordRow(CSNMPTrapRecord& record, int slotIndex, const QString& numberText)
{
    const CDeviceConfigSlot* slot = m_config ? m_config->GetSlot(slotIndex) : nullptr;
    const CIOChannelSetting* channel = slot ? TrapChannelOf(*slot, record) : nullptr;
    // Keeps OnItemChanged from taking the box set below for a tick by the user and writing it back
    // to the record.
    m_loading = true;
    const int row = m_list->AppendItem(QString(), reinterpret_cast<quintptr>(&record));
    m_list->SetCheck(row, record.GetEnable() != 0);
    m_list->SetItemText(row, kSlotColumn, slot ? CDeviceForm::SlotLabel(*slot) : QString());
    m_list->SetItemText(row, kChannelColumn, numberText);
    m_list->SetItemText(row, kNameColumn, channel ? channel->GetAlias() : QString());
    for (int column : {kSlotColumn, kChannelColumn, kNameColumn, kKindColumn})
        m_list->SetReadOnlyCell(row, column);
    m_loading = false;
    return row;
}

void CSNMPTrapBasePage2::OnItemChanged(int row, int column, unsigned changed)
{
    // Only a state change in the check column counts as a tick; text changes and the page's own
    // updates are passed over.
    if (m_loading || column != kCheckColumn || (changed & CListCtrl::LVIF_STATE) == 0)
        return;
    if (CSNMPTrapRecord* record = RecordAt(row))
        record->SetEnable(m_list->GetCheck(row) ? 1 : 0);
}

void CSNMPTrapBasePage2::OnCellClicked(int row, int column)
{
    CSNMPTrapRecord* record = RecordAt(row);
    if (!record || !IsEditedColumn(column))
        return;
    // The place and the record are kept here because the end of the edit reports only its text to
    // this page. They are set before the edit opens, so they are ready whenever it ends.
    m_editRow = row;
    m_editColumn = column;
    m_editRecord = record;
    m_list->BeginCellEdit(row, column);
}

void CSNMPTrapBasePage2::OnCellEditEnded(const QString& text)
{
    // The rows may have been rebuilt while the edit was open.
    if (!m_editRecord || RecordAt(m_editRow) != m_editRecord)
        return;
    const CPlainTextSource source(text);
    if (m_editColumn == kTrapIdColumn) {
        // Refused text changes neither cell nor record: 0 or 65536 leaves the old ID standing.
        if (ValidateUIntEdit(&source, kTrapIdMin, kTrapIdMax) != S_OK)
            return;
        m_list->SetItemText(m_editRow, m_editColumn, text);
        m_editRecord->SetSID(text.trimmed().toInt());
        return;
    }
    if (m_editColumn != kValueColumn && m_editColumn != kHysteresisColumn)
        return;
    // The bounds are those of a float because the value is narrowed below; 1e39 fits a double but
    // not a float, and converting it would be undefined.
    if (ValidateDoubleEdit(&source, -kFloatMax, kFloatMax) != S_OK)
        return;
    m_list->SetItemText(m_editRow, m_editColumn, text);
    const float value = static_cast<float>(text.trimmed().toDouble());
    if (m_editColumn == kValueColumn)
        m_editRecord->SetValue(value);
    else
        m_editRecord->SetHysteresis(value);
}

void CSNMPTrapBasePage2::SelectAll()
{
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        m_list->SetCheck(row, true);
        // The record is written directly, so it ends up enabled even if its box was already ticked
        // and reports no change.
        if (CSNMPTrapRecord* record = RecordAt(row))
            record->SetEnable(1);
    }
}

void CSNMPTrapBasePage2::UnselectAll()
{
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        m_list->SetCheck(row, false);
        if (CSNMPTrapRecord* record = RecordAt(row))
            record->SetEnable(0);
    }
}

// The helper picks the rows and copies the cells of the columns IsEditableColumn allows; the
// second function does the same for the records behind them. It returns false if either row has no
// record.
void CSNMPTrapBasePage2::ApplyToAll()
{
    ApplyHighlightedRowToChecked(
        *m_list, [this](int column) { return IsEditableColumn(column); },
        [this](int source, int target) {
            const CSNMPTrapRecord* from = RecordAt(source);
            CSNMPTrapRecord* to = RecordAt(target);
            if (!from || !to)
                return false;
            to->CopySettings(*from);
            // The box shows the enable the record took; setting it is no user's tick.
            m_loading = true;
            m_list->SetCheck(target, to->GetEnable() != 0);
            m_loading = false;
            return true;
        });
}

void CSNMPTrapBasePage2::resizeEvent(QResizeEvent* event)
{
    CConfigPage::resizeEvent(event);
    // The list is in no layout, so it has to be fitted to the page by hand at every resize.
    m_list->setGeometry(rect());
}
