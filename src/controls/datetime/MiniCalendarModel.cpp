/*
 * Keeps the first shown month and the selection of a mini calendar, and works out which days each
 * month cell holds. Cells are numbered from the first shown month, so paging only moves that month
 * and DayCells derives the rest on demand. The selection is a start and an end, equal for a single
 * day and both invalid for none. A drag needs BeginSelection first, which sets the anchor that
 * DragTo stretches a range from.
 */
#include "MiniCalendarModel.h"

#include <cmath>

CFPSMiniCalendarModel::CFPSMiniCalendarModel()
{
    const COleDateTime today = COleDateTime::GetCurrentTime();
    m_nMonth = today.GetMonth();
    m_nYear = today.GetYear();
}

bool CFPSMiniCalendarModel::SetRowsAndColumns(int rows, int cols)
{
    // Both are checked before either is stored, so a refused call leaves the old grid whole.
    if (rows < 1 || rows > 99 || cols < 1 || cols > 99)
        return false;
    m_nRows = rows;
    m_nCols = cols;
    return true;
}

void CFPSMiniCalendarModel::SetCurrentMonthAndYear(int month, int year)
{
    if (month >= 1 && month <= 12)
        m_nMonth = month;
    if (year >= 100 && year <= 9999)
        m_nYear = year;
}

void CFPSMiniCalendarModel::MonthOfCell(int cell, int& month, int& year) const
{
    // From November 2024, cell 3 gives index 10 + 3 = 13: month 2 of the next year, February 2025.
    const int index = (m_nMonth - 1) + cell;
    month = index % 12 + 1;
    year = m_nYear + index / 12;
}

std::array<CFPSMiniCalendarModel::DayCell, CFPSMiniCalendarModel::kDayCells>
CFPSMiniCalendarModel::DayCells(int cell) const
{
    int month = 0, year = 0;
    MonthOfCell(cell, month, year);
    std::array<DayCell, kDayCells> days;
    // Cells past December 9999 have no valid first day; their days are returned with shown still
    // false.
    const COleDateTime first(year, month, 1, 0, 0, 0);
    if (!first.IsStatusValid())
        return days;
    // Goes back to the Sunday on or before the 1st. GetDayOfWeek gives 1 for Sunday, so a month
    // that starts on a Wednesday (4) begins 3 days earlier.
    COleDateTime day = first.AddDays(-(first.GetDayOfWeek() - 1));
    const bool firstCell = cell == 0, lastCell = cell == MonthCells() - 1;
    for (DayCell& d : days) {
        d.date = day;
        d.inMonth = day.IsStatusValid() && day.GetMonth() == month;
        // Days before the month appear only in the first cell and days after it only in the last,
        // so neighbouring cells do not show the same day twice.
        d.shown = day.IsStatusValid() && (d.inMonth || (firstCell && day < first) || (lastCell && day > first));
        day = day.AddDays(1);
    }
    return days;
}

void CFPSMiniCalendarModel::StepMonths(int months)
{
    int index = m_nYear * 12 + (m_nMonth - 1) + months;
    // The shown month stays within the years the value can hold.
    index = std::max(100 * 12, std::min(9999 * 12 + 11, index));
    m_nYear = index / 12;
    m_nMonth = index % 12 + 1;
}

void CFPSMiniCalendarModel::ScrollRight(int pages)
{
    // Zero or negative pages do nothing. The limit applies at each step, so paging back after
    // reaching it may not return to the month it started from.
    for (int i = 0; i < pages; ++i)
        StepMonths(MonthCells());
}

void CFPSMiniCalendarModel::ScrollLeft(int pages)
{
    for (int i = 0; i < pages; ++i)
        StepMonths(-MonthCells());
}

void CFPSMiniCalendarModel::SetSelectedDate(const COleDateTime& date, bool none)
{
    if (none) {
        ClearSelection();
        return;
    }
    // An invalid date stays invalid through DatePart, so it clears the selection too.
    m_dtSelStart = m_dtSelEnd = date.DatePart();
}

COleDateTime CFPSMiniCalendarModel::GetSelectedDate() const
{
    return m_bRangeSelect ? COleDateTime(0, COleDateTime::invalid) : m_dtSelStart;
}

void CFPSMiniCalendarModel::SetSelectedRange(const COleDateTime& start, const COleDateTime& end)
{
    if (!start.IsStatusValid() || !end.IsStatusValid()) {
        ClearSelection();
        return;
    }
    // The ends are put in order because IsDateSelected finds nothing between reversed ones.
    if (end < start) {
        m_dtSelStart = end.DatePart();
        m_dtSelEnd = start.DatePart();
    } else {
        m_dtSelStart = start;
        m_dtSelEnd = end.DatePart();
    }
}

void CFPSMiniCalendarModel::GetSelectedRange(COleDateTime& start, COleDateTime& end) const
{
    start = m_dtSelStart;
    end = m_dtSelEnd;
}

void CFPSMiniCalendarModel::ClearSelection()
{
    m_dtSelStart = m_dtSelEnd = COleDateTime(0, COleDateTime::invalid);
}

bool CFPSMiniCalendarModel::IsDateSelected(const COleDateTime& date) const
{
    if (!m_dtSelStart.IsStatusValid() || !m_dtSelEnd.IsStatusValid() || !date.IsStatusValid())
        return false;
    // Both ends are included; the half second absorbs rounding in the fractional day values.
    return date.DaysSince(m_dtSelStart) > -kHalfSecondDays && m_dtSelEnd.DaysSince(date) > -kHalfSecondDays;
}

void CFPSMiniCalendarModel::SelectToday()
{
    const COleDateTime today = COleDateTime::GetCurrentTime();
    m_nMonth = today.GetMonth();
    m_nYear = today.GetYear();
    m_dtSelStart = m_dtSelEnd = today.DatePart();
}

void CFPSMiniCalendarModel::SelectNone()
{
    const COleDateTime today = COleDateTime::GetCurrentTime();
    m_nMonth = today.GetMonth();
    m_nYear = today.GetYear();
    ClearSelection();
}

void CFPSMiniCalendarModel::BeginSelection(const COleDateTime& day)
{
    m_dtAnchor = m_bRangeSelect ? day : COleDateTime(0, COleDateTime::invalid);
    m_dtSelStart = m_dtSelEnd = day;
}

void CFPSMiniCalendarModel::DragTo(const COleDateTime& day)
{
    if (!m_bRangeSelect || !m_dtAnchor.IsStatusValid()) {
        SetSelectedDate(day);
        return;
    }
    // The anchor stays fixed, so the drag may cross it and extend the range to the other side.
    m_dtSelStart = day < m_dtAnchor ? day : m_dtAnchor;
    m_dtSelEnd = day < m_dtAnchor ? m_dtAnchor : day;
    // The limit is the distance between the ends, not the number of days marked. With a limit of
    // 6, a drag from the 10th to the 20th ends on the 16th, which marks seven days.
    if (m_nMaxRangeDays != -1 && std::lround(m_dtSelEnd.DaysSince(m_dtSelStart)) > m_nMaxRangeDays) {
        if (day < m_dtAnchor)
            m_dtSelStart = m_dtAnchor.AddDays(-m_nMaxRangeDays);
        else
            m_dtSelEnd = m_dtAnchor.AddDays(m_nMaxRangeDays);
    }
}
