#pragma once
// The date logic of the mini calendar, apart from its drawing: the shown months, the 42 day
// cells of each month (weeks from Sunday), the selection of a day or a range, paging, and the
// limits of the setters.

#include "OleDateTime.h"

#include <array>

class CFPSMiniCalendarModel {
public:
    struct DayCell {
        COleDateTime date;
        bool inMonth = false; // a day of the cell's own month
        bool shown = false;   // drawn at all: neighbour-month days only in the first and last cell
    };
    static constexpr int kDayCells = 42;

    // Today's month, one month, nothing selected.
    CFPSMiniCalendarModel();

    int Month() const { return m_nMonth; }
    int Year() const { return m_nYear; }
    int Rows() const { return m_nRows; }
    int Cols() const { return m_nCols; }
    int MonthCells() const { return m_nRows * m_nCols; }

    // Both in 1 to 99, else ignored (false).
    bool SetRowsAndColumns(int rows, int cols);
    // Month kept when 1 to 12, year when 100 to 9999, each on its own.
    void SetCurrentMonthAndYear(int month, int year);
    // Month and year of a month cell (0 is the first, row by row).
    void MonthOfCell(int cell, int& month, int& year) const;
    std::array<DayCell, kDayCells> DayCells(int cell) const;

    // Each page moves the first shown month by rows × columns months.
    void ScrollRight(int pages);
    void ScrollLeft(int pages);

    void SetRangeSelect(bool on) { m_bRangeSelect = on; }
    bool RangeSelect() const { return m_bRangeSelect; }
    // -1: no limit.
    void SetMaxRangeDays(int days) { m_nMaxRangeDays = days; }

    void SetSelectedDate(const COleDateTime& date, bool none = false);
    // Invalid in range selection, else the selection start.
    COleDateTime GetSelectedDate() const;
    void SetSelectedRange(const COleDateTime& start, const COleDateTime& end);
    void GetSelectedRange(COleDateTime& start, COleDateTime& end) const;
    void ClearSelection();
    bool IsDateSelected(const COleDateTime& date) const;
    // The shown month becomes today's; today, or nothing, is selected.
    void SelectToday();
    void SelectNone();

    // A drag over the days: it starts on one day and moves over others.
    void BeginSelection(const COleDateTime& day);
    void DragTo(const COleDateTime& day);

private:
    void StepMonths(int months);

    int m_nMonth = 1;
    int m_nYear = 2000;
    int m_nRows = 1;
    int m_nCols = 1;
    bool m_bRangeSelect = false;
    int m_nMaxRangeDays = -1;
    COleDateTime m_dtSelStart{0, COleDateTime::invalid};
    COleDateTime m_dtSelEnd{0, COleDateTime::invalid};
    COleDateTime m_dtAnchor{0, COleDateTime::invalid};
};
