/*
 * Shows the device's port forwarding entries as rows of a list whose cells are edited in place. A
 * click opens the shared edit or drop-down over the cell; when that ends, the handler changes a
 * copy of the stored entry and StoreChecked compares it with the other entries before Store writes
 * it. ShowStored then puts the stored value back in the cell, which also undoes a refused input.
 * Check boxes take a shorter way, from OnItemChanged straight to Store. The model, not the list,
 * holds the truth: each handler reads the entry afresh.
 */
#include "NetworkCellularTabPortForwardSetting.h"

#include "DigitsOnly.h"
#include "FieldBinder.h"
#include "InCellListCtrl.h"

#include "AddressChecks.h"
#include "HeadProperties.h"
#include "PlainTextSource.h"
#include "Prompter.h"
#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"
#include "properties/PortForwardingEntry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

#include <optional>

namespace {

using Network = CDeviceNetworkSettingProperty;
using Page = CNetworkCellularTabPortForwardSetting;

// The position in kColumns is the column number, so the order must match the Column enum: Internal
// IP stands at 4, the value of kInternalIpColumn.
struct ColumnSpec {
    const char* heading;
    int width;
};
constexpr ColumnSpec kColumns[Page::kColumnCount] = {
    {"Enabled", 60}, {"Index", 60}, {"Protocol", 60}, {"Public Port", 80}, {"Internal IP", 150}, {"Internal Port", 80},
};

constexpr int kMargin = 10;
constexpr int kListTop = 40;
constexpr int kNoteHeight = 22;
// Where the edit lies over its cell: two pixels left and up, as wide as the cell, two taller.
const QMargins kEditPlacement{2, 2, -2, 0};

const QString kUpdateFailed = QStringLiteral("Update data failed.");

// Zero reads as UDP and any other value as TCP.
QString ProtocolText(int protocol)
{
    return protocol ? QStringLiteral("TCP") : QStringLiteral("UDP");
}

// Returns a copy, so a handler can change it freely and a refused change leaves the model as it
// was. Negative rows are stopped before the cast, which would turn -1 into a huge index. The
// result is empty when there are no network settings or no such entry.
std::optional<PortForwardingEntry> EntryAt(Network* network, int row)
{
    const PortForwardingEntry* entry = network && row >= 0 ? network->GetPortForwardingEntry(unsigned(row)) : nullptr;
    return entry ? std::optional(*entry) : std::nullopt;
}

} // namespace

CNetworkCellularTabPortForwardSetting::CNetworkCellularTabPortForwardSetting() : CConfigPage(nullptr, nullptr) {}

CNetworkCellularTabPortForwardSetting::~CNetworkCellularTabPortForwardSetting() = default;

bool CNetworkCellularTabPortForwardSetting::BuildPage()
{
    m_enable = new QCheckBox(QStringLiteral("Enable Port Forwarding"), this);
    m_enable->setObjectName(QStringLiteral("EnablePortForwarding"));
    m_enable->setGeometry(kMargin, kMargin, 300, 22);
    m_list = new CInCellListCtrl(this);
    m_list->setObjectName(QStringLiteral("PortForwardingList"));
    // The editors stand over the list's own colours, not the page's white.
    KeepStandardColours(m_list->CellEdit());
    KeepStandardColours(m_list->CellList());
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->SetExtendedStyle(CListCtrl::LVS_EX_DOUBLEBUFFER | CListCtrl::LVS_EX_FLATSB | CListCtrl::LVS_EX_FULLROWSELECT
                             | CListCtrl::LVS_EX_CHECKBOXES | CListCtrl::LVS_EX_GRIDLINES);
    for (int column = 0; column < kColumnCount; ++column)
        m_list->InsertColumn(column, QString::fromLatin1(kColumns[column].heading), CListCtrl::LVCFMT_LEFT,
                             kColumns[column].width);
    // All cells but those of the Index column react as hot; the row number is not for editing.
    m_list->SetHotCells([](int row, int column) { return row >= 0 && column != kIndexColumn; });
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("PortForwardingNote"));
    connect(m_list, &CListCtrl::ItemChanged, this,
            [this](int row, int column, unsigned changed) { OnItemChanged(row, column, changed); });
    connect(m_list, &CInCellListCtrl::CellClicked, this, [this](int row, int column) { OnCellClicked(row, column); });
    connect(m_list, &CInCellListCtrl::CellEditEnded, this,
            [this](int row, int column, const QString& text) { OnCellEditEnded(row, column, text); });
    connect(m_list, &CInCellListCtrl::CellListEnded, this,
            [this](int row, int column, int index) { OnCellListEnded(row, column, index); });
    auto network = [this] { return NetworkOf(DeviceConfig()); };
    BindButtonOnClick(
        m_enable, [network] { return network() && network()->GetPortForwardingEnable() != 0; },
        [this, network](bool checked) {
            if (!network())
                return false;
            // The list follows the switch at once, so the entries can be edited only while
            // forwarding is on.
            m_list->setEnabled(checked);
            network()->SetPortForwardingEnable(checked ? 1 : 0);
            return true;
        });
    return true;
}

void CNetworkCellularTabPortForwardSetting::LoadPage()
{
    Network* network = NetworkOf(DeviceConfig());
    CConfigPage::LoadPage();
    m_enable->setEnabled(network != nullptr);
    m_list->setEnabled(network && m_enable->isChecked());
    m_note->setText(QStringLiteral("The Internal IP cannot be in the same subnet as the IO expansion module (currently %1).")
                        .arg(network ? network->GetPrivateIpFirstSlotSlaveModule() : QString()));
    // Filling the rows sets check boxes, and their change signals would otherwise reach
    // OnItemChanged as if the user had clicked them.
    m_loading = true;
    m_list->DeleteAllItems();
    for (int index = 0; network && index < network->GetMaxPortForwardingQuantity(); ++index) {
        const std::optional<PortForwardingEntry> entry = EntryAt(network, index);
        if (!entry)
            continue;
        // The first column carries only its check box, so its text stays empty.
        const int row = m_list->AppendItem(QString(), 0);
        m_list->SetCheck(row, entry->enable != 0);
        m_list->SetItemText(row, kIndexColumn, QString::number(index));
        m_list->SetReadOnlyCell(row, kIndexColumn);
        for (int column : {kProtocolColumn, kPublicPortColumn, kInternalIpColumn, kInternalPortColumn})
            ShowStored(row, column);
    }
    m_loading = false;
}

// Formats one cell from the stored entry. Handlers call it after a failed or refused store as
// well, which makes the typed value give way to the one in force. The Enabled and Index columns
// have no text to restore and are left untouched.
void CNetworkCellularTabPortForwardSetting::ShowStored(int row, int column)
{
    const std::optional<PortForwardingEntry> entry = EntryAt(NetworkOf(DeviceConfig()), row);
    if (!entry)
        return;
    QString text;
    switch (column) {
    case kProtocolColumn: text = ProtocolText(entry->protocol); break;
    case kPublicPortColumn: text = QString::number(entry->publicPort); break;
    case kInternalIpColumn: text = entry->InternalIpText(); break;
    case kInternalPortColumn: text = QString::number(entry->internalPort); break;
    default: return;
    }
    m_list->SetItemText(row, column, text);
}

void CNetworkCellularTabPortForwardSetting::OnItemChanged(int row, int column, unsigned changed)
{
    // Reacts only to a state change in the first column; text changes, such as those ShowStored
    // makes, end here.
    if (m_loading || column != kEnabledColumn || (changed & CListCtrl::LVIF_STATE) == 0)
        return;
    std::optional<PortForwardingEntry> entry = EntryAt(NetworkOf(DeviceConfig()), row);
    if (!entry)
        return;
    const int32_t enable = m_list->GetCheck(row) ? 1 : 0;
    // A state change need not be a change of the check mark, so an equal value is not written
    // again.
    if (entry->enable == enable)
        return;
    entry->enable = enable;
    // The clash check is not needed here: StoreChecked does not look at the enable flag, so
    // ticking a box could not change its verdict.
    Store(row, *entry);
}

void CNetworkCellularTabPortForwardSetting::OnCellClicked(int row, int column)
{
    const std::optional<PortForwardingEntry> entry = EntryAt(NetworkOf(DeviceConfig()), row);
    if (!entry)
        return;
    if (column == kProtocolColumn) {
        QComboBox* list = m_list->CellList();
        list->clear();
        // The position in the list doubles as the protocol value, 0 for UDP and 1 for TCP, and
        // OnCellListEnded stores the index as it is. The order of the two texts must therefore
        // stay.
        list->addItems({ProtocolText(0), ProtocolText(1)});
        list->setCurrentIndex(entry->protocol ? 1 : 0);
        m_list->BeginCellList(row, column);
        return;
    }
    if (column != kPublicPortColumn && column != kInternalIpColumn && column != kInternalPortColumn)
        return;
    const bool address = column == kInternalIpColumn;
    SetDigitsOnly(m_list->CellEdit(), !address);
    m_list->BeginCellEdit(row, column, address ? kAddressLimit : kPortLimit, kEditPlacement);
}

void CNetworkCellularTabPortForwardSetting::OnCellListEnded(int row, int column, int index)
{
    std::optional<PortForwardingEntry> entry = EntryAt(NetworkOf(DeviceConfig()), row);
    // A negative index means that nothing was chosen, and the stored protocol then stays.
    if (!entry || column != kProtocolColumn || index < 0)
        return;
    entry->protocol = index;
    StoreChecked(row, *entry);
    // Runs whether or not the store succeeded, so after a clash the cell shows the old protocol
    // again.
    ShowStored(row, column);
}

void CNetworkCellularTabPortForwardSetting::OnCellEditEnded(int row, int column, const QString& typed)
{
    std::optional<PortForwardingEntry> entry = EntryAt(NetworkOf(DeviceConfig()), row);
    if (!entry)
        return;
    // Trimmed first, so that blanks around an address or a port are neither judged nor stored.
    const QString text = typed.trimmed();
    if (column == kInternalIpColumn) {
        if (!IsValidIPAddress(text)) {
            Prompt(0, QStringLiteral("Invalid IP Address."));
        } else {
            entry->SetInternalIpText(text);
            if (StoreChecked(row, *entry)) {
                // The cell shows what was typed; the entry holds its narrow form.
                m_list->SetItemText(row, column, text);
                return;
            }
        }
        // Reached by an invalid address and by a refused store alike; both bring the stored
        // address back.
        ShowStored(row, column);
        return;
    }
    if (column != kPublicPortColumn && column != kInternalPortColumn)
        return;
    const CPlainTextSource source(text);
    // The range check must precede the cast: five digits admit 70000, which uint16_t would wrap to
    // 4464.
    if (ValidateIntEdit(&source, 1, 65535) == S_OK) {
        const uint16_t port = static_cast<uint16_t>(text.toInt());
        (column == kPublicPortColumn ? entry->publicPort : entry->internalPort) = port;
        StoreChecked(row, *entry);
    }
    ShowStored(row, column);
}

// Compares the changed entry with all the others and stops at the first clash. Nothing is written
// unless the whole table has been passed.
bool CNetworkCellularTabPortForwardSetting::StoreChecked(int row, const PortForwardingEntry& changed)
{
    Network* network = NetworkOf(DeviceConfig());
    if (!network)
        return false;
    for (int index = 0; index < network->GetMaxPortForwardingQuantity(); ++index) {
        // The row's own entry is skipped, or an unchanged port would clash with itself.
        const std::optional<PortForwardingEntry> other = index == row ? std::nullopt : EntryAt(network, index);
        if (!other)
            continue;
        // Port 0 counts as unset, so several entries may share it. If entry 5 holds TCP 8080,
        // giving row 2 TCP 8080 is refused, while UDP 8080 passes this test.
        if (changed.protocol == other->protocol && changed.publicPort == other->publicPort && changed.publicPort != 0) {
            Prompt(0,
                   QStringLiteral("Invalid settings! Index %1 and %2 have the same protocol and public port.").arg(row).arg(index),
                   PromptKind::Error);
            return false;
        }
        // The protocol plays no part here: two entries leading to the same internal address and
        // port clash even if one is TCP and the other UDP.
        if (changed.InternalIpText() == other->InternalIpText() && changed.internalPort == other->internalPort
            && changed.internalPort != 0) {
            Prompt(0,
                   QStringLiteral("Invalid settings! Index %1 and %2 have the same internal IP and internal port.")
                       .arg(row)
                       .arg(index),
                   PromptKind::Error);
            return false;
        }
    }
    return Store(row, changed);
}

bool CNetworkCellularTabPortForwardSetting::Store(int row, const PortForwardingEntry& entry)
{
    Network* network = NetworkOf(DeviceConfig());
    // The model reports success with 0; any other result counts as a failure and is told to the
    // user. The handlers come here only after EntryAt found the row, so it is not negative when
    // cast.
    if (!network || network->SetPortForwardingEntry(unsigned(row), entry) != 0) {
        Prompt(0, kUpdateFailed);
        return false;
    }
    return true;
}

void CNetworkCellularTabPortForwardSetting::resizeEvent(QResizeEvent* event)
{
    CConfigPage::resizeEvent(event);
    // Works upwards from the bottom edge: at a height of 400 the list ends at 400 - 10 - 22 - 6 =
    // 362 and the note starts at 368, leaving the margin of 10 below it.
    const int listBottom = height() - kMargin - kNoteHeight - 6;
    // QRect counts both corner points as inside, hence the extra -1: at a width of 600 the list
    // spans 10 to 589, the same 580 pixels as the note.
    m_list->setGeometry(QRect(QPoint(kMargin, kListTop), QPoint(width() - kMargin - 1, listBottom)));
    m_note->setGeometry(kMargin, listBottom + 6, width() - 2 * kMargin, kNoteHeight);
}
