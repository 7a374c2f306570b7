#pragma once
// "Apply to All" of the list pages with check boxes: the highlighted row (the first one when
// several are) is the source, and every other ticked row takes the text of the source's copied
// columns and whatever the page copies of the source's record.

#include <functional>

class CListCtrl;

// copyRecord(source, target) copies the record behind the source row into the target row's and
// answers false for a row without a record, which then keeps its texts too. Nothing without a
// highlighted row; the source row, -1 when none.
int ApplyHighlightedRowToChecked(CListCtrl& list, const std::function<bool(int column)>& copiedColumn,
                                 const std::function<bool(int source, int target)>& copyRecord);
