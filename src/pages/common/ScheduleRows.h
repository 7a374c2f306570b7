#pragma once
// The lists in which a page ticks rule schedules (tag push and data logging on Z3100 heads): one
// row per schedule of the rule property with its position and name, the schedule record as the
// row's data. Settings name a schedule by its index, which a tick follows.

#include <cstdint>
#include <vector>

class CListCtrlEx;
class CTFproperty;

// Check boxes, grid lines and the columns: tick, "No.", "Name".
void SetUpScheduleList(CListCtrlEx* list);
// One unticked row per schedule of the rule property, in its order; none without the property.
void FillScheduleRows(CListCtrlEx* list, CTFproperty* rules);
// Every row unticked, then for each index the first row whose schedule has it ticked; an index
// no schedule has ticks nothing.
void TickScheduleRows(CListCtrlEx* list, const std::vector<int32_t>& indexes);
// The indexes of the ticked rows' schedules, in row order.
std::vector<int32_t> TickedScheduleIndexes(const CListCtrlEx* list);
// The schedule index of the row; -1 when the row holds none.
int32_t ScheduleIndexOfRow(const CListCtrlEx* list, int row);
