/*
 * Shows the Modbus address blocks of the slots in one table, where the point type and the start
 * address are changed in place. Each row carries a pointer to its block, so an edit goes from the
 * cell to the block, then through StoreItem to the slot's Modbus property, which is asked for
 * overlaps at once. The service switch works on slot 0's Modbus property, while the host
 * connection timeout belongs to the device configuration. BuildPage has to run before LoadPage,
 * which fills the controls it creates.
 */
#include "ModbusDynamicAddressSetting.h"

#include "DeviceForm.h"
#include "FieldBinder.h"
#include "InCellListCtrl.h"
#include "ReportColumns.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "LineEditTextSource.h"
#include "Prompter.h"
#include "Validators.h"
#include "properties/DeviceModbusSettingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>

#include <algorithm>
#include <array>

namespace {

struct CodeTexts {
    const char* pointType;
    const char* readWrite;
};
// Ordered by function code, with code 1 at index 0, so code 3 reads entry 2, "03: HOLDING
// REGISTER". Both text functions check for 1 to 4 before they index.
const std::array<CodeTexts, 4> kCodeTexts = {{
    {"01: COIL STATUS", "Read/Write"},
    {"02: INPUT STATUS", "Read Only"},
    {"03: HOLDING REGISTER", "Read/Write"},
    {"04: INPUT REGISTER", "Read Only"},
}};

const std::array<ReportColumn, CModbusDynamicAddressSetting::kColumnCount> kColumns = {{
    {"No.", 50},
    {"Slot No.", 80},
    {"Description", 200},
    {"Point Type", 120},
    {"Read/Write", 100},
    {"Start Address (DEC)", 120},
    {"Reference Address (DEC)", 150},
    {"Total Channels", 100},
    {"Data Type", 80},
}};

QString ReadWriteText(int code)
{
    return code >= 1 && code <= 4 ? QString::fromLatin1(kCodeTexts[size_t(code - 1)].readWrite) : QString();
}

// Coils and inputs are single bits whatever their DataSize. For registers, DataSize 1 gives "1
// WORD" and 2 or more gives "2 WORDS"; another code gives an empty text.
QString DataTypeText(const CModbusAddressItem& item)
{
    if (item.FuncCode == 1 || item.FuncCode == 2)
        return QStringLiteral("1 BIT");
    if (item.FuncCode == 3 || item.FuncCode == 4)
        return item.DataSize > 1 ? QStringLiteral("2 WORDS") : QStringLiteral("1 WORD");
    return {};
}

// Digits only, an empty text counting as 0, at most the highest start address.
bool ReadStartAddress(const QString& text, uint32_t& value)
{
    value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + uint32_t(c.unicode() - u'0');
        // Tested after each digit, not at the end, so a long row of digits is refused before the
        // number can overflow. "105" builds up as 1, 10, 105. After a refusal the value is only
        // partly read and must not be used.
        if (value > CModbusDynamicAddressSetting::kMaxStartAddress)
            return false;
    }
    return true;
}

// Gives null for a missing slot as well as for one without a Modbus property, so callers need a
// single test.
CDeviceModbusSettingProperty* ModbusOf(const CDeviceConfigSlot* slot)
{
    return slot ? dynamic_cast<CDeviceModbusSettingProperty*>(slot->GetPropertyByType(kPropModbus)) : nullptr;
}

} // namespace

CModbusDynamicAddressSetting::CModbusDynamicAddressSetting(QWidget* parent) : CConfigPage(nullptr, parent) {}

CModbusDynamicAddressSetting::~CModbusDynamicAddressSetting() = default;

QString CModbusDynamicAddressSetting::PointTypeText(int funcCode)
{
    return funcCode >= 1 && funcCode <= 4 ? QString::fromLatin1(kCodeTexts[size_t(funcCode - 1)].pointType) : QString();
}

bool CModbusDynamicAddressSetting::BuildPage()
{
    m_service = new QCheckBox(QStringLiteral("Enable Modbus Service"), this);
    m_service->setObjectName(QStringLiteral("ModbusService"));
    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("PointTypeFilter"));
    m_hostTimeout = new QCheckBox(QStringLiteral("Enable host connection timeout"), this);
    m_hostTimeout->setObjectName(QStringLiteral("HostTimeout"));
    m_hostSeconds = new QLineEdit(this);
    m_hostSeconds->setObjectName(QStringLiteral("HostTimeoutSeconds"));
    // Limits typing to ten digits and lets the box be empty for a while; the range itself is
    // tested in CommitHostSeconds.
    m_hostSeconds->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), m_hostSeconds));
    m_hostLabel = new QLabel(QStringLiteral("sec(s) (1 to 65535)"), this);
    m_restore = new QPushButton(QStringLiteral("Restore Default"), this);
    m_restore->setObjectName(QStringLiteral("RestoreDefault"));

    m_list = new CInCellListCtrl(this);
    m_list->setObjectName(QStringLiteral("AddressList"));
    KeepStandardColours(m_list->CellEdit());
    KeepStandardColours(m_list->CellList());
    SetUpReportColumns(*m_list, kColumns);
    // These are the two columns OnCellClicked opens an editor for; the rest are marked read-only
    // in AppendRow. A new editable column needs a change in all three places.
    m_list->SetHotCells([](int, int column) { return column == kColPointType || column == kColStartAddress; });
    connect(m_list, &CInCellListCtrl::CellClicked, this, &CModbusDynamicAddressSetting::OnCellClicked);
    connect(m_list, &CInCellListCtrl::CellEditEnded, this,
            [this](int row, int, const QString& text) { OnStartAddressEnded(row, text); });
    connect(m_list, &CInCellListCtrl::CellListEnded, this, [this](int row, int, int index) { OnPointTypeEnded(row, index); });

    // The clicked signal comes from the user only, so the setChecked in LoadPage does not write
    // back to the property.
    connect(m_service, &QCheckBox::clicked, this, [this](bool checked) {
        if (CDeviceModbusSettingProperty* modbus = HeadModbus())
            modbus->SetModuleEnable(checked ? 1 : 0);
    });
    // Uses activated for the same reason: LoadPage can refill the filter without loading the table
    // again for every added entry.
    connect(m_filter, &QComboBox::activated, this, [this](int index) { LoadList(m_filter->itemData(index).toInt()); });
    connect(m_hostTimeout, &QCheckBox::clicked, this, [this] { OnHostTimeoutClicked(); });
    BindEditOnLeave(
        m_hostSeconds,
        [this] {
            // Both stay 0 when there is no configuration, and the box then shows "0".
            int enabled = 0;
            int seconds = 0;
            if (DeviceConfig())
                DeviceConfig()->GetHostConnectionTimeout(enabled, seconds);
            return QString::number(seconds);
        },
        [this](const QString& text) { return CommitHostSeconds(text); });
    connect(m_restore, &QPushButton::clicked, this, [this] { OnRestoreDefault(); });
    return true;
}

// Takes everything from the configuration anew and starts with all point types listed, so the
// filter goes back to "All" with it.
void CModbusDynamicAddressSetting::LoadPage()
{
    CDeviceConfig* config = DeviceConfig();
    LoadList(0);
    m_filter->clear();
    m_filter->addItem(QStringLiteral("All"), 0);
    for (int code = 1; code <= 4; ++code)
        m_filter->addItem(PointTypeText(code), code);
    m_filter->setCurrentIndex(0);

    CDeviceModbusSettingProperty* modbus = HeadModbus();
    // Without a Modbus property in slot 0 there is nothing to switch, so the box is disabled and
    // unticked.
    m_service->setEnabled(modbus != nullptr);
    m_service->setChecked(modbus && modbus->GetModuleEnable() != 0);

    int enabled = 0;
    int seconds = 0;
    config->GetHostConnectionTimeout(enabled, seconds);
    m_hostTimeout->setChecked(enabled != 0);
    m_hostSeconds->setText(QString::number(seconds));
    // Called for its effect on the seconds box and its label, which follow the tick. It also
    // stores the flag and the seconds just read, which leaves the setting as it was.
    OnHostTimeoutClicked();

    // Comes last, so that the table and the controls are already filled when the message appears.
    if (modbus)
        ShowOverlapReport(modbus->CheckAddressOverlap());
}

CDeviceModbusSettingProperty* CModbusDynamicAddressSetting::HeadModbus() const
{
    return DeviceConfig() ? ModbusOf(DeviceConfig()->GetSlot(0)) : nullptr;
}

// Turns a row back into the block whose address AppendRow stored with it. The pointer is not owned
// here and holds only while the property keeps that block in place.
CModbusAddressItem* CModbusDynamicAddressSetting::ItemAt(int row) const
{
    if (row < 0 || row >= m_list->GetItemCount())
        return nullptr;
    return reinterpret_cast<CModbusAddressItem*>(m_list->GetItemData(row));
}

// Rebuilds the table from the slots in their order. Filter 0 lets every block through; 1 to 4 keep
// the blocks with that current function code.
void CModbusDynamicAddressSetting::LoadList(int filter)
{
    m_list->DeleteAllItems();
    CDeviceConfig* config = DeviceConfig();
    int number = 0;
    for (int position = 0; config && position < config->GetSlotCount(); ++position) {
        CDeviceModbusSettingProperty* modbus = ModbusOf(config->GetSlotAt(position));
        for (int i = 0; modbus && i < modbus->GetAddressItemCount(); ++i) {
            CModbusAddressItem* item = modbus->GetAddressItem(i);
            if (!item || (filter != 0 && filter != item->FuncCode))
                continue;
            // The number counts listed rows, not blocks: with filter 3 and blocks of codes 1, 3
            // and 3, the rows are numbered 0 and 1.
            AppendRow(*item, number++);
        }
    }
}

void CModbusDynamicAddressSetting::AppendRow(CModbusAddressItem& item, int number)
{
    const int row = m_list->AppendItem(QString::number(number), reinterpret_cast<quintptr>(&item));
    // A block without a slot pointer is looked up by its slot index; StoreItem finds the slot in
    // the same way.
    const CDeviceConfigSlot* slot = item.Slot ? item.Slot : DeviceConfig()->GetSlot(item.SlotIndex);
    m_list->SetItemText(row, kColSlot, slot ? CDeviceForm::SlotLabel(*slot) : QString());
    FillRow(row, item);
    for (int column : {kColNo, kColSlot, kColDescription, kColReadWrite, kColReference, kColTotalChannels, kColDataType})
        m_list->SetReadOnlyCell(row, column);
}

// Writes all the cells that depend on the block's values. It serves new rows and also a changed
// point type, which alters several columns at once. The slot cell is left to AppendRow because no
// edit here moves a block to another slot.
void CModbusDynamicAddressSetting::FillRow(int row, const CModbusAddressItem& item)
{
    QString reference;
    FormatModbusAddress(item, reference);
    m_list->SetItemText(row, kColDescription, item.Description);
    m_list->SetItemText(row, kColPointType, PointTypeText(item.FuncCode));
    m_list->SetItemText(row, kColReadWrite, ReadWriteText(item.FuncCode));
    m_list->SetItemText(row, kColStartAddress, QString::number(item.StartAddress));
    m_list->SetItemText(row, kColReference, reference);
    m_list->SetItemText(row, kColTotalChannels, QString::number(item.TotalChannel));
    m_list->SetItemText(row, kColDataType, DataTypeText(item));
}

void CModbusDynamicAddressSetting::OnCellClicked(int row, int column)
{
    CModbusAddressItem* item = ItemAt(row);
    if (!item)
        return;
    if (column == kColPointType) {
        QComboBox* list = m_list->CellList();
        // One list serves all rows, so it is emptied and filled for the clicked block each time.
        list->clear();
        // A register block stays a register block; a bit block may also be read as registers.
        const int first = item->OrgFuncCode == 3 || item->OrgFuncCode == 4 ? 3 : 1;
        // The original code decides, not the current one, so a block can always go back to its
        // first type. An original code of 4 offers 03 and 04, while 2 offers all four.
        for (int code = first; code <= 4; ++code)
            list->addItem(PointTypeText(code), code);
        // If the block's code is not among those offered, findData gives -1 and the list opens
        // with nothing chosen.
        list->setCurrentIndex(list->findData(int(item->FuncCode)));
        m_editItem = item;
        m_list->BeginCellList(row, column);
    } else if (column == kColStartAddress) {
        m_editItem = item;
        m_list->BeginCellEdit(row, column);
    }
}

void CModbusDynamicAddressSetting::OnStartAddressEnded(int row, const QString& text)
{
    CModbusAddressItem* item = ItemAt(row);
    update();
    if (!item)
        return;
    uint32_t value = 0;
    // Tested before anything is stored, so a refused text leaves the block unchanged.
    if (!ReadStartAddress(text, value)) {
        Prompt(0, kBadFormatText);
        return;
    }
    m_list->SetItemText(row, kColStartAddress, text);
    // The value is at most kMaxStartAddress, which has to fit 16 bits for this cast to lose
    // nothing. The block is set before StoreItem, which passes on what the block holds.
    item->StartAddress = static_cast<uint16_t>(value);
    StoreItem(*item);
    QString reference;
    FormatModbusAddress(*item, reference);
    // Of the other columns only the reference address depends on the start address, so the row
    // need not be filled again.
    m_list->SetItemText(row, kColReference, reference);
}

void CModbusDynamicAddressSetting::OnPointTypeEnded(int row, int index)
{
    CModbusAddressItem* item = ItemAt(row);
    update();
    // An index below 0 means that no entry was chosen, and the block keeps its code.
    if (!item || index < 0)
        return;
    // Reads the code from the entry's data, as the list may begin at 03: index 0 then means code
    // 3, not 1.
    item->FuncCode = static_cast<uint16_t>(m_list->CellList()->itemData(index).toInt());
    StoreItem(*item);
    FillRow(row, *item);
}

// Hands a changed block to the Modbus property of its slot and reports overlaps. An overlap is
// only reported; nothing here takes the change back.
void CModbusDynamicAddressSetting::StoreItem(CModbusAddressItem& item)
{
    const CDeviceConfigSlot* slot = item.Slot ? item.Slot : DeviceConfig()->GetSlot(item.SlotIndex);
    CDeviceModbusSettingProperty* modbus = ModbusOf(slot);
    if (!modbus)
        return;
    // The block comes from the property's own list, so a separate copy is passed to keep the
    // source apart from the entry being updated.
    const CModbusAddressItem copy = item;
    modbus->UpdateAddressItem(item.VectorIndex, copy);
    ShowOverlapReport(modbus->CheckAddressOverlap());
}

void CModbusDynamicAddressSetting::OnHostTimeoutClicked()
{
    CDeviceConfig* config = DeviceConfig();
    if (!config)
        return;
    int enabled = 0;
    int seconds = 0;
    config->GetHostConnectionTimeout(enabled, seconds);
    const bool ticked = m_hostTimeout->isChecked();
    // The two values are stored together, so the seconds are read first and passed back. Unticking
    // with 60 seconds stores 0 and 60, and ticking again brings the 60 back.
    config->SetHostConnectionTimeout(ticked ? 1 : 0, seconds);
    m_hostSeconds->setEnabled(ticked);
    m_hostLabel->setEnabled(ticked);
}

// Stores the typed seconds and returns true, or returns false with the setting untouched when
// there is no configuration or the number is out of range.
bool CModbusDynamicAddressSetting::CommitHostSeconds(const QString& text)
{
    CDeviceConfig* config = DeviceConfig();
    if (!config)
        return false;
    const CLineEditTextSource source(m_hostSeconds);
    // The box accepts ten digits, more than an int can always hold. This range test has to come
    // before toInt, which gives 0 for a number that does not fit.
    if (ValidateUIntEdit(&source, 1, 65535) != S_OK)
        return false;
    int enabled = 0;
    int seconds = 0;
    config->GetHostConnectionTimeout(enabled, seconds);
    // The flag just read goes back unchanged; only OnHostTimeoutClicked changes it.
    config->SetHostConnectionTimeout(enabled, text.toInt());
    return true;
}

void CModbusDynamicAddressSetting::OnRestoreDefault()
{
    CDeviceConfig* config = DeviceConfig();
    if (!config || Prompt(0, kRestoreQuestion, PromptKind::YesNo, this) != PromptAnswer::Yes)
        return;
    // Any slot's Modbus property restores and reports over every slot of the configuration.
    CDeviceModbusSettingProperty* modbus = nullptr;
    // Stops at the first slot that has a Modbus property. If none has one, the report stays empty
    // and nothing is restored.
    for (int position = 0; !modbus && position < config->GetSlotCount(); ++position)
        modbus = ModbusOf(config->GetSlotAt(position));
    const QString report = modbus ? modbus->RestoreDefaultAddresses() : QString();
    // The restored blocks must be read anew, since the rows still show the old values and hold the
    // old pointers. The report follows, so it appears over the new table.
    LoadList(0);
    ShowOverlapReport(report);
}

// An empty report means there is nothing to tell, so callers can pass on the result without
// testing it.
void CModbusDynamicAddressSetting::ShowOverlapReport(const QString& report)
{
    if (!report.isEmpty())
        Prompt(0, report, PromptKind::Error);
}

void CModbusDynamicAddressSetting::resizeEvent(QResizeEvent* event)
{
    CConfigPage::resizeEvent(event);
    // A resize can arrive before BuildPage has run. The table is created after all the other
    // controls, so once it exists they can be placed too.
    if (!m_list)
        return;
    int x = 10;
    // Places the controls in one row from left to right, each 6 pixels after the one before. If
    // the service box is 150 wide, it stands at 10, the filter at 166 and the timeout box at 302.
    auto place = [&x](QWidget* widget, int width) {
        widget->setGeometry(x, 10, width, 20);
        x += width + 6;
    };
    place(m_service, m_service->sizeHint().width());
    place(m_filter, 130);
    place(m_hostTimeout, m_hostTimeout->sizeHint().width());
    place(m_hostSeconds, 50);
    place(m_hostLabel, m_hostLabel->sizeHint().width());
    place(m_restore, m_restore->sizeHint().width());
    // The table takes the space below the row of controls; the lower bound of 0 keeps a very small
    // page from giving it a negative size.
    m_list->setGeometry(10, 40, std::max(0, width() - 20), std::max(0, height() - 40));
}
