#include "IOBasePage.h"

#include "DeviceForm.h"
#include "InCellListCtrl.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "StringTable.h"
#include "properties/DeviceIOProperty.h"
#include "properties/IOChannelSetting.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QResizeEvent>

#include <algorithm>

namespace {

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
    m_list->SetHotCells([this](int row, int column) { return IsHotCell(row, column); });
    connect(m_list, &CInCellListCtrl::CellClicked, this, [this](int row, int column) { OnCellClicked(row, column); });
    connect(m_list, &CInCellListCtrl::CellEditEnded, this,
            [this](int, int, const QString& text) { OnCellEditEnded(text); });
    connect(m_list, &CInCellListCtrl::CellListEnded, this, [this](int, int, int index) { OnCellComboEnded(index); });
}

CIOBasePage::~CIOBasePage() = default;

void CIOBasePage::Load(CDeviceConfig* config, CDeviceConfigSlot* slot)
{
    SetDeviceConfig(config);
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
        if (channel && Lists(channel->GetType()))
            AddRow(*channel, slotText, QString::number(i));
    }
}

bool CIOBasePage::Lists(int channelType) const
{
    if (m_pageKind == kChannelModeKind)
        return channelType < kIoTypeIR || channelType > kIoTypeDWIR;
    return channelType == m_pageKind;
}

CIOChannelSetting* CIOBasePage::ChannelAt(int row) const
{
    if (row < 0 || row >= m_list->GetItemCount())
        return nullptr;
    return reinterpret_cast<CIOChannelSetting*>(m_list->GetItemData(row));
}

bool CIOBasePage::IsNameInUse(int slotIndex, const QString& name, int channelIndex) const
{
    CDeviceConfigSlot* slot = DeviceConfig() ? DeviceConfig()->GetSlot(slotIndex) : nullptr;
    return slot && IsChannelNameInUse(slot, name, channelIndex);
}

const IOLimits& CIOBasePage::GetSlotLimits(int slotPosition) const
{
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

int CIOBasePage::InsertChannelRow(const QString& text, CIOChannelSetting* channel)
{
    return m_list->AppendItem(text, reinterpret_cast<quintptr>(channel));
}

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

void CIOBasePage::CopyToOtherRows(const std::function<void(int sourceRow, int row)>& copy)
{
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int source = std::min_element(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) {
                           return a.row() < b.row();
                       })->row();
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        if (row != source)
            copy(source, row);
    }
}

void CIOBasePage::resizeEvent(QResizeEvent* event)
{
    CConfigPage::resizeEvent(event);
    m_list->setGeometry(rect());
}
