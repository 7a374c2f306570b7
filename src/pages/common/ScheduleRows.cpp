/*
 * Shows the rule property's schedules as checkable rows and translates between ticks and stored
 * schedule indexes. FillScheduleRows puts each record's address into its row's item data, and the
 * other functions read the index back from that record. The records stay with the rule property,
 * so the rows must be refilled after its schedules change. Ticks are set after filling, because
 * filling starts every row unticked.
 */
#include "ScheduleRows.h"

#include "ListCtrlEx.h"

#include "StringTable.h"
#include "TFScheduleItem.h"
#include "TFproperty.h"

#include <QApplication>
#include <QPalette>

namespace {

constexpr int kCheckHeadingId = 3022;
constexpr int kNumberHeadingId = 6078;
constexpr int kNameHeadingId = 6079;
const QColor kScheduleBackground{232, 232, 232};

const TFScheduleItem* ScheduleOfRow(const CListCtrlEx* list, int row)
{
    return reinterpret_cast<const TFScheduleItem*>(list->GetItemData(row));
}

} // namespace

void SetUpScheduleList(CListCtrlEx* list)
{
    list->SetExtendedStyle(CListCtrl::LVS_EX_DOUBLEBUFFER | CListCtrl::LVS_EX_FLATSB | CListCtrl::LVS_EX_FULLROWSELECT
                           | CListCtrl::LVS_EX_CHECKBOXES | CListCtrl::LVS_EX_GRIDLINES);
    list->InsertColumn(0, LoadStr(kCheckHeadingId), CListCtrl::LVCFMT_LEFT, 25);
    list->InsertColumn(1, LoadStr(kNumberHeadingId), CListCtrl::LVCFMT_LEFT, 40);
    list->InsertColumn(2, LoadStr(kNameHeadingId), CListCtrl::LVCFMT_LEFT, 200);
}

void FillScheduleRows(CListCtrlEx* list, CTFproperty* rules)
{
    list->DeleteAllItems();
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    TFScheduleItem* head = rules ? rules->GetScheduleList() : nullptr;
    // A null head stops the loop before its first pass and leaves the list empty.
    for (size_t i = 0; head && i < head->list.size(); ++i) {
        TFScheduleItem* schedule = head->list[i].get();
        const int row = list->AppendItem(QString(), reinterpret_cast<quintptr>(schedule));
        // The number shown is the position in the list, which may differ from the schedule's own
        // index that ticks go by.
        list->SetItemText(row, 1, QString::number(i));
        list->SetItemText(row, 2, schedule->name);
        list->SetCellColors(row, 1, kScheduleBackground, text);
        list->SetCellColors(row, 2, kScheduleBackground, text);
        list->SetCheck(row, false);
    }
}

void TickScheduleRows(CListCtrlEx* list, const std::vector<int32_t>& indexes)
{
    for (int row = 0; row < list->GetItemCount(); ++row)
        list->SetCheck(row, false);
    for (int32_t index : indexes) {
        for (int row = 0; row < list->GetItemCount(); ++row) {
            const TFScheduleItem* schedule = ScheduleOfRow(list, row);
            // Rows are matched by stored index: 7 ticks the row whose schedule has index 7, even
            // if that is row 2.
            if (schedule && schedule->index == index) {
                list->SetCheck(row, true);
                break;
            }
        }
    }
}

std::vector<int32_t> TickedScheduleIndexes(const CListCtrlEx* list)
{
    std::vector<int32_t> indexes;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        const TFScheduleItem* schedule = ScheduleOfRow(list, row);
        if (schedule && list->GetCheck(row))
            indexes.push_back(schedule->index);
    }
    return indexes;
}

int32_t ScheduleIndexOfRow(const CListCtrlEx* list, int row)
{
    // The row is range-checked before its item data is read, so -1 for no row comes back as -1.
    const TFScheduleItem* schedule = row >= 0 && row < list->GetItemCount() ? ScheduleOfRow(list, row) : nullptr;
    return schedule ? schedule->index : -1;
}
