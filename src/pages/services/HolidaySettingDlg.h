#pragma once
// The holidays of a holiday schedule, as a sub-page of the schedule page: ten rows, each a day of
// the year (month and day, no year) with a time window, edited in their cells: a drop-down list
// over the month and day, a time picker over the two times. The page keeps its own copy of the
// ten entries; the schedule page copies a schedule's entries in when it shows the schedule and
// out into a record when it reads the form.

#include "TFHolidayDay.h"

#include <QWidget>

#include <array>

class CInCellListCtrl;
class QTimeEdit;
struct TFScheduleItem;

class CHolidaySettingDlg final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60522;
    static constexpr int kRowCount = 10;
    enum Column : int { kNumberColumn = 0, kMonthColumn = 1, kDayColumn = 2, kFromColumn = 3, kToColumn = 4 };
    using Entries = std::array<TFHolidayDay, kRowCount>;

    explicit CHolidaySettingDlg(QWidget* owner);

    // Copies the record's ten entries in and shows them.
    void LoadFromSchedule(const TFScheduleItem& schedule);
    // Every entry back to its defaults, every row "N/A", "N/A", "00:00:00", "00:00:00".
    void ClearList();
    // Marks each entry used when it has a month, a day and both times; whether any is.
    bool HasAnyHoliday();
    const Entries& GetEntries() const { return m_entries; }

    CInCellListCtrl* List() const { return m_list; }
    QTimeEdit* TimePicker() const { return m_picker; }
    // The number of days the month offers (1 to 12); February always 29.
    static int DaysInMonth(int month);

private:
    void ShowRow(int row);
    void OnCellClicked(int row, int column);
    void OnListEnded(int row, int column, int index);
    void OnPickerDone();
    bool IsHotCell(int row, int column) const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    Entries m_entries{};
    CInCellListCtrl* m_list = nullptr;
    QTimeEdit* m_picker = nullptr;
    int m_editRow = -1;
    int m_editColumn = -1;
};
