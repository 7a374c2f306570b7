/*
 * Copies one highlighted list row onto the ticked rows, leaving the record part to the page's
 * callback and doing the cell texts itself.
 */
#include "ApplyToAll.h"

#include "ListCtrl.h"

#include <QItemSelectionModel>

#include <algorithm>

int ApplyHighlightedRowToChecked(CListCtrl& list, const std::function<bool(int column)>& copiedColumn,
                                 const std::function<bool(int source, int target)>& copyRecord)
{
    const QModelIndexList selected = list.selectionModel()->selectedRows();
    if (selected.isEmpty())
        return -1;
    // The selection model promises no row order, so the topmost row is searched for: with rows 5
    // and 2 highlighted, the source is 2.
    const int source = std::min_element(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) {
                           return a.row() < b.row();
                       })->row();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        // The order of the tests matters: copyRecord changes data, so it must run last, for ticked
        // rows other than the source.
        if (row == source || !list.GetCheck(row) || !copyRecord(source, row))
            continue;
        // Column 0 is never offered to copiedColumn, so a target keeps its own text there.
        for (int column = 1; column < list.GetHeaderItemCount(); ++column) {
            if (copiedColumn(column))
                list.SetItemText(row, column, list.GetItemText(source, column));
        }
    }
    return source;
}
