/*
 * Lets the user reorder expansion modules by exchanging position numbers held in the slots' user
 * data, while the order itself is applied only on acceptance. The constructor numbers the slots by
 * their present index, FillList rebuilds the rows from those numbers, and the move handlers swap
 * two numbers and refill. Accepting asks for confirmation, applies the order, resets the Modbus
 * addresses if ticked, and shows any overlap report.
 */
#include "SortExpansionDlg.h"

#include "DeviceForm.h"

#include <QDialogButtonBox>

#include "DialogButtons.h"
#include "ListCtrlEx.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "Prompter.h"
#include "StringTable.h"
#include "properties/DeviceModbusSettingProperty.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int kNewSlotHeadingId = 3181;
constexpr int kOldSlotHeadingId = 3182;
constexpr int kModelHeadingId = 5483;
const QColor kCellBackground(0xFF, 0xFF, 0xFF);
const QColor kCellText(0x96, 0x96, 0x96);

CDeviceModbusSettingProperty* ModbusOf(const CDeviceConfigSlot* slot)
{
    return slot ? dynamic_cast<CDeviceModbusSettingProperty*>(slot->GetPropertyByType(kPropModbus)) : nullptr;
}

} // namespace

CSortExpansionDlg::CSortExpansionDlg(CDeviceForm* form, QWidget* parent)
    : QDialog(parent)
    , m_form(form)
    , m_config(form ? form->GetSelectedConfig() : nullptr)
    , m_list(new CListCtrlEx(this))
    , m_up(new QPushButton(this))
    , m_down(new QPushButton(this))
    , m_resetModbus(new QCheckBox(QStringLiteral("Reset Modbus address to default settings"), this))
{
    setObjectName(QStringLiteral("CSortExpansionDlg"));
    setWindowTitle(QStringLiteral("Sort Expansion"));
    m_list->setObjectName(QString::number(IDC_LIST));
    m_up->setObjectName(QString::number(IDC_UP));
    m_down->setObjectName(QString::number(IDC_DOWN));
    m_resetModbus->setObjectName(QString::number(IDC_RESET_MODBUS));
    m_up->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    m_down->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));

    if (m_config) {
        // Every slot gets a number before the first FillList, which finds slots by it. This also
        // overwrites whatever the user data held before, so the dialog opens with new position
        // equal to old index.
        for (int p = 0; p < m_config->GetSlotCount(); ++p) {
            CDeviceConfigSlot* slot = m_config->GetSlotAt(p);
            slot->SetUserData(slot->GetSlotIndex());
        }
    }
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | CListCtrl::LVS_EX_DOUBLEBUFFER | CListCtrl::LVS_EX_FLATSB
                             | CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_GRIDLINES);
    m_list->InsertColumn(0, LoadStr(kNewSlotHeadingId), CListCtrl::LVCFMT_LEFT, 80);
    m_list->InsertColumn(1, LoadStr(kOldSlotHeadingId), CListCtrl::LVCFMT_LEFT, 80);
    m_list->InsertColumn(2, LoadStr(kModelHeadingId), CListCtrl::LVCFMT_LEFT, 80);
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Rebuilding the table can change the current cell too; without the m_updating test that
        // would overwrite the selection FillList is about to restore. A negative row means no
        // current cell and keeps the last selection.
        if (!m_updating && row >= 0)
            m_selected = row;
    });
    connect(m_up, &QPushButton::clicked, this, [this] { OnMoveUp(); });
    connect(m_down, &QPushButton::clicked, this, [this] { OnMoveDown(); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0, 3, 1);
    layout->addWidget(m_up, 0, 1);
    layout->addWidget(m_down, 1, 1);
    layout->addWidget(m_resetModbus, 3, 0, 1, 2);
    layout->addWidget(MakeDialogButtons(this, QStringLiteral("OK"), QStringLiteral("Cancel")), 4, 0, 1, 2);
    FillList();
}

void CSortExpansionDlg::FillList()
{
    m_updating = true;
    m_list->DeleteAllItems();
    const int count = m_config ? m_config->GetSlotCount() : 0;
    // Position 0 is left out, so it can't be moved. With no position missing, row r shows position
    // r + 1.
    for (int p = 1; p < count; ++p) {
        CDeviceConfigSlot* slot = m_config->GetSlotByUserData(p);
        if (!slot)
            continue;
        // The slot pointer travels as the row's item data, which is how Swap gets from a row back
        // to its slot.
        const int row = m_list->AppendItem(QString::number(p), reinterpret_cast<quintptr>(slot));
        m_list->SetItemText(row, 1, QString::number(slot->GetSlotIndex()));
        m_list->SetItemText(row, 2, slot->GetModelName());
        for (int column = 0; column < 3; ++column)
            m_list->SetCellColors(row, column, kCellBackground, kCellText);
    }
    if (m_selected >= 0 && m_selected < m_list->GetItemCount()) {
        m_list->setCurrentCell(m_selected, 0);
        m_list->selectRow(m_selected);
    }
    m_list->setFocus();
    m_updating = false;
}

// Exchanges the new positions of two rows and lets the selection follow the moved module. Moving
// row 0 down: its slot goes from position 1 to 2, the other from 2 to 1, and after the refill the
// moved slot stands in row 1, which is now m_selected.
void CSortExpansionDlg::Swap(int row, int otherRow)
{
    auto* slot = reinterpret_cast<CDeviceConfigSlot*>(m_list->GetItemData(row));
    auto* other = reinterpret_cast<CDeviceConfigSlot*>(m_list->GetItemData(otherRow));
    if (!slot || !other)
        return;
    const int position = slot->GetUserData();
    slot->SetUserData(other->GetUserData());
    other->SetUserData(position);
    m_selected = otherRow;
    FillList();
}

void CSortExpansionDlg::OnMoveUp()
{
    if (m_selected > 0)
        Swap(m_selected, m_selected - 1);
}

void CSortExpansionDlg::OnMoveDown()
{
    // The slot count includes the unlisted position 0, so the last row is count - 2. With 4 slots
    // the rows are 0 to 2, and row 2 stops here because 2 < 2 fails.
    if (m_config && m_selected < m_config->GetSlotCount() - 2)
        Swap(m_selected, m_selected + 1);
}

void CSortExpansionDlg::accept()
{
    if (Prompt(0, kOrderQuestion, PromptKind::OkCancel, this) != PromptAnswer::Ok)
        return;
    if (m_config) {
        // The order is applied first, so the Modbus reset and the overlap check below both run
        // after the rearrangement.
        m_config->ApplyExpansionOrder();
        if (m_resetModbus->isChecked()) {
            for (int p = 1; p < m_config->GetSlotCount(); ++p) {
                CDeviceModbusSettingProperty* modbus = ModbusOf(m_config->GetSlotAt(p));
                // A slot without a Modbus property gives null, which ends this loop at once.
                for (int i = 0; modbus && i < modbus->GetAddressItemCount(); ++i)
                    modbus->GetAddressItem(i)->RestoreDefault();
            }
        }
        // The check is asked of slot 0's property alone and only informs: the dialog closes with
        // OK whatever it reports.
        if (CDeviceModbusSettingProperty* head = ModbusOf(m_config->GetSlot(0))) {
            const QString report = head->CheckAddressOverlap();
            if (!report.isEmpty())
                Prompt(0, report, PromptKind::Ok, this);
        }
    }
    QDialog::accept();
}
