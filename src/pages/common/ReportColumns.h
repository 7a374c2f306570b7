#pragma once
// The report look of the setting pages' lists: whole-row selection, grid lines, flat scroll bars,
// and left-aligned columns from a page's table of headers and widths.

#include <span>

class CListCtrl;

struct ReportColumn {
    const char* header;
    int width;
};

void SetUpReportColumns(CListCtrl& list, std::span<const ReportColumn> columns);
