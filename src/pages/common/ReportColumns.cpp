/*
 * Applies one shared list style, then inserts the columns in table order, so a column's index
 * equals its position in the span.
 */
#include "ReportColumns.h"

#include "ListCtrl.h"

#include <QString>

void SetUpReportColumns(CListCtrl& list, std::span<const ReportColumn> columns)
{
    list.SetExtendedStyle(CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_GRIDLINES | CListCtrl::LVS_EX_FLATSB
                          | CListCtrl::LVS_EX_DOUBLEBUFFER);
    for (size_t c = 0; c < columns.size(); ++c)
        list.InsertColumn(int(c), QString::fromLatin1(columns[c].header), CListCtrl::LVCFMT_LEFT, columns[c].width);
}
