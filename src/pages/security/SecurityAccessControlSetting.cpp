/*
 * Shows the addresses allowed to reach Modbus as list rows and writes each edit straight into the
 * entry behind the row. A row number doubles as the index into the access list, and EntryAt looks
 * the entry up again for every edit, so the page keeps no entry pointers. One address field serves
 * both editable columns: OnCellClicked lays it over the cell and notes which cell that is, and
 * OnAddressLeft uses the note when the focus goes, then stores or refuses the text. BuildPage has
 * to run before LoadPage, which fills the widgets it makes.
 */
#include "SecurityAccessControlSetting.h"

#include "IPAddressCtrl.h"
#include "InCellListCtrl.h"

#include "AddressChecks.h"
#include "AddressFieldText.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "HeadProperties.h"
#include "Prompter.h"
#include "StringTable.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPalette>

namespace {

constexpr int kCheckHeadingId = 3022;
const QString kMissingEntry = QStringLiteral("Failed to get accessible IP address information.");
const QString kNetmaskRefused = QStringLiteral("The Netmask is invalid.");

} // namespace

CSecurityAccessControlSetting::CSecurityAccessControlSetting(CDeviceConfig* config, QWidget* parent)
    : CConfigPage(config, parent)
{
}

// m_address is still null if BuildPage never ran, hence the test.
CSecurityAccessControlSetting::~CSecurityAccessControlSetting()
{
    // The address field may lose its focus only as the widgets go, after this page is gone.
    if (m_address)
        disconnect(m_address, nullptr, this, nullptr);
}

bool CSecurityAccessControlSetting::BuildPage()
{
    m_switch = new QCheckBox(QStringLiteral("Only allow below IP address to access Modbus address"), this);
    m_switch->setGeometry(20, 10, 420, 22);
    m_list = new CInCellListCtrl(this);
    m_list->setObjectName(QStringLiteral("AccessIpList"));
    m_list->setGeometry(25, 35, 390, 300);
    m_list->SetExtendedStyle(CListCtrl::LVS_EX_CHECKBOXES | CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_GRIDLINES
                             | CListCtrl::LVS_EX_FLATSB | CListCtrl::LVS_EX_DOUBLEBUFFER);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->InsertColumn(kCheckColumn, LoadStr(kCheckHeadingId), CListCtrl::LVCFMT_LEFT, 25);
    m_list->InsertColumn(kNumberColumn, QStringLiteral("No."), CListCtrl::LVCFMT_LEFT, 45);
    m_list->InsertColumn(kAddressColumn, QStringLiteral("IP Address"), CListCtrl::LVCFMT_LEFT, 150);
    m_list->InsertColumn(kNetmaskColumn, QStringLiteral("Netmask"), CListCtrl::LVCFMT_LEFT, 150);
    // The predicate reads m_address when it runs, not here, so the field can be created a few
    // lines below. While the field is open, no cell counts as hot.
    m_list->SetHotCells([this](int, int column) {
        return (column == kAddressColumn || column == kNetmaskColumn) && !m_address->isVisible();
    });
    m_address = new CIPAddressCtrl(this);
    m_address->setObjectName(QStringLiteral("AccessIpAddress"));
    KeepStandardColours(m_address);
    m_address->hide();

    // QCheckBox sends clicked for the user's own clicks and not for setChecked, so the setChecked
    // in LoadPage writes nothing back.
    connect(m_switch, &QCheckBox::clicked, this, [this](bool checked) {
        if (CDeviceGeneralInfoProperty* info = GeneralInfoOf(DeviceConfig()))
            info->SetAccessIpEnable(checked ? 1 : 0);
        m_list->setEnabled(checked);
    });
    // Filling the rows sets ticks too; m_loading and the column and state tests leave just the
    // user's own tick changes to be stored.
    connect(m_list, &CListCtrl::ItemChanged, this, [this](int row, int column, unsigned changed) {
        if (m_loading || column != kCheckColumn || (changed & CListCtrl::LVIF_STATE) == 0)
            return;
        if (CAccessIpEntry* entry = EntryAt(row))
            entry->SetEnable(m_list->GetCheck(row) ? 1 : 0);
    });
    connect(m_list, &CInCellListCtrl::CellClicked, this, &CSecurityAccessControlSetting::OnCellClicked);
    connect(m_address, &CIPAddressCtrl::FocusLost, this, &CSecurityAccessControlSetting::OnAddressLeft);
    return true;
}

// Without general information the switch shows off and the list is disabled and empty.
void CSecurityAccessControlSetting::LoadPage()
{
    const CDeviceGeneralInfoProperty* info = GeneralInfoOf(DeviceConfig());
    const bool on = info && info->GetAccessIpEnable() != 0;
    m_switch->setChecked(on);
    m_list->setEnabled(on);
    FillRows();
}

// Gives null for a row outside the list: with three entries, rows 0 to 2 find one, while -1 and 3
// do not. The -1 matters because m_editRow holds it when no cell is being edited.
CAccessIpEntry* CSecurityAccessControlSetting::EntryAt(int row) const
{
    const CDeviceGeneralInfoProperty* info = GeneralInfoOf(DeviceConfig());
    if (!info || row < 0)
        return nullptr;
    const std::vector<CAccessIpEntry*> entries = info->GetAccessIpList();
    return row < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(row)] : nullptr;
}

void CSecurityAccessControlSetting::FillRows()
{
    m_loading = true;
    m_list->DeleteAllItems();
    const CDeviceConfigSlot* head = DeviceConfig() ? DeviceConfig()->GetSlot(0) : nullptr;
    const CDeviceGeneralInfoProperty* info = GeneralInfoOf(DeviceConfig());
    // For a K3100 head, or with no head or general information, the list stays empty.
    if (head && info && !head->IsK3100Model()) {
        const QColor white(Qt::white);
        const std::vector<CAccessIpEntry*> entries = info->GetAccessIpList();
        for (size_t i = 0; i < entries.size(); ++i) {
            // The list was just emptied and rows go in by entry order, which keeps row and entry
            // index equal, as EntryAt needs. The numbers shown therefore start at 0.
            const int row = m_list->AppendItem(QString(), quintptr(i));
            m_list->SetCheck(row, entries[i]->GetEnable() != 0);
            m_list->SetItemText(row, kNumberColumn, QString::asprintf("%d", row));
            m_list->SetItemText(row, kAddressColumn, entries[i]->GetIP());
            m_list->SetItemText(row, kNetmaskColumn, entries[i]->GetMask());
            m_list->SetCellColors(row, kNumberColumn, white, CInCellListCtrl::kReadOnlyText);
        }
        if (m_list->GetItemCount() > 0)
            m_list->selectRow(0);
    }
    m_loading = false;
}

void CSecurityAccessControlSetting::OnCellClicked(int row, int column)
{
    if (column != kAddressColumn && column != kNetmaskColumn)
        return;
    m_list->ClearHotCell();
    SetIPAddressCtrlText(*m_address, m_list->GetItemText(row, column));
    const QRect cell = m_list->GetSubItemRect(row, column);
    // The field is a child of the page, not of the list's viewport, so the cell's corner is mapped
    // first. A 150 by 20 cell at (60, 80) on the page gets the field at (58, 78), sized 150 by 22.
    const QPoint topLeft = m_list->viewport()->mapTo(this, cell.topLeft());
    m_address->setGeometry(topLeft.x() - 2, topLeft.y() - 2, cell.width(), cell.height() + 2);
    // Noted before the field shows and takes the focus, since OnAddressLeft has no other way to
    // know which cell to store.
    m_editRow = row;
    m_editColumn = column;
    m_address->show();
    m_address->raise();
    m_address->FieldEdit(0)->setFocus(Qt::MouseFocusReason);
}

void CSecurityAccessControlSetting::OnAddressLeft()
{
    // A focus loss while the field is hidden ends no edit.
    if (!m_address->isVisible())
        return;
    m_address->hide();
    update();
    // The noted cell is copied and reset before anything is stored or prompted, so one edit is
    // handled once.
    const int row = m_editRow;
    const int column = m_editColumn;
    m_editRow = m_editColumn = -1;
    CAccessIpEntry* entry = EntryAt(row);
    if (!entry) {
        AddLog(kMissingEntry);
        Prompt(0, kMissingEntry, PromptKind::Error, this);
        return;
    }
    QString text;
    GetIPAddressCtrlText(*m_address, text);
    // A blank field reads as the address control of the device's own tool does.
    if (text.isEmpty())
        text = QStringLiteral("0.0.0.0");
    // The cell is refilled from the entry, so it shows what is stored rather than what was typed.
    if (column == kAddressColumn) {
        entry->SetIP(text);
        m_list->SetItemText(row, column, entry->GetIP());
        return;
    }
    // The list decides who reaches the Modbus interface, so a mask the device cannot use is not
    // taken: the entry and its cell keep the stored one.
    if (!IsValidNetmask(text)) {
        Prompt(0, kNetmaskRefused, PromptKind::Ok, this);
        m_list->SetItemText(row, column, entry->GetMask());
        return;
    }
    entry->SetMask(text);
    m_list->SetItemText(row, column, entry->GetMask());
}
