/*
 * Shows ten holiday entries in a list and edits them in place. A click on a cell opens either the
 * list's drop-down or the time picker over it, and OnListEnded or OnPickerDone writes the result
 * to both the cell and m_entries. The edits leave each entry's enabled flag alone; HasAnyHoliday
 * works it out afterwards, so it has to run before the entries are copied out.
 */
#include "HolidaySettingDlg.h"

#include "InCellListCtrl.h"
#include "ScheduleTimes.h"

#include "Prompter.h"
#include "StringTable.h"
#include "TFScheduleItem.h"

#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QTimeEdit>

namespace {

enum : int {
    kIdsNumber = 5445,
    kIdsMonth = 60079,
    kIdsDay = 60080,
    kIdsFrom = 60081,
    kIdsTo = 60082,
    kIdsNone = 60085,
    kIdsMonthFirst = 60086,
};

const QString kNoTime = QStringLiteral("00:00:00");

QString TimeText(int64_t seconds)
{
    return ScheduleLocal(seconds).time().toString(QLatin1String(kScheduleTimeFormat));
}

// Pads for display, so "4" becomes "04"; text that is not a number gives "00".
QString TwoDigits(const QString& number)
{
    return QStringLiteral("%1").arg(number.toInt(), 2, 10, QLatin1Char('0'));
}

} // namespace

// The picker is a child of the list's viewport, so it can be placed directly over a cell.
CHolidaySettingDlg::CHolidaySettingDlg(QWidget* owner)
    : QWidget(owner), m_list(new CInCellListCtrl(this)), m_picker(new QTimeEdit(m_list->viewport()))
{
    setObjectName(QStringLiteral("HolidayPage"));
    m_list->setObjectName(QStringLiteral("HolidayList"));
    m_list->SetExtendedStyle(CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_GRIDLINES);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int headers[] = {kIdsNumber, kIdsMonth, kIdsDay, kIdsFrom, kIdsTo};
    const int widths[] = {40, 120, 120, 120, 120};
    for (int column = 0; column < 5; ++column)
        m_list->InsertColumn(column, LoadStr(headers[column]), CListCtrl::LVCFMT_LEFT, widths[column]);
    for (int row = 0; row < kRowCount; ++row) {
        // The item data points into m_entries. Loading and clearing assign over the array in
        // place, so these pointers stay valid.
        m_list->AppendItem(QString::number(row), quintptr(&m_entries[size_t(row)]));
        m_list->SetReadOnlyCell(row, kNumberColumn);
        ShowRow(row);
    }
    m_list->SetHotCells([this](int row, int column) { return IsHotCell(row, column); });
    connect(m_list, &CInCellListCtrl::CellClicked, this, &CHolidaySettingDlg::OnCellClicked);
    connect(m_list, &CInCellListCtrl::CellListEnded, this, &CHolidaySettingDlg::OnListEnded);

    m_picker->setObjectName(QStringLiteral("HolidayTimePicker"));
    m_picker->setDisplayFormat(QLatin1String(kScheduleTimeFormat));
    m_picker->setTime(QTime::currentTime());
    m_picker->hide();
    m_picker->installEventFilter(this);
    connect(m_picker, &QTimeEdit::editingFinished, this, &CHolidaySettingDlg::OnPickerDone);
}

// February gives 29 because the entries hold no year. Values outside 1 to 12 fall to the default
// and give 31.
int CHolidaySettingDlg::DaysInMonth(int month)
{
    switch (month) {
    case 2:
        return 29;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

// Goes by the enabled flag alone, so an entry not marked used shows the empty texts even when some
// of its fields are set.
void CHolidaySettingDlg::ShowRow(int row)
{
    const TFHolidayDay& entry = m_entries[size_t(row)];
    const bool used = entry.enabled != 0;
    m_list->SetItemText(row, kMonthColumn, used ? TwoDigits(entry.month) : LoadStr(kIdsNone));
    m_list->SetItemText(row, kDayColumn, used ? TwoDigits(entry.day) : LoadStr(kIdsNone));
    m_list->SetItemText(row, kFromColumn, used ? TimeText(entry.startTime) : kNoTime);
    m_list->SetItemText(row, kToColumn, used ? TimeText(entry.endTime) : kNoTime);
}

void CHolidaySettingDlg::LoadFromSchedule(const TFScheduleItem& schedule)
{
    m_entries = schedule.days;
    for (int row = 0; row < kRowCount; ++row)
        ShowRow(row);
}

void CHolidaySettingDlg::ClearList()
{
    m_entries = Entries{};
    for (int row = 0; row < kRowCount; ++row)
        ShowRow(row);
}

// The loop does not stop at the first used entry, because every entry's flag has to be renewed. A
// single missing part, such as an end time of 0, leaves the entry unused.
bool CHolidaySettingDlg::HasAnyHoliday()
{
    bool any = false;
    for (TFHolidayDay& entry : m_entries) {
        const bool used = entry.month != QLatin1String("0") && entry.day != QLatin1String("0") && entry.startTime != 0 &&
                          entry.endTime != 0;
        entry.enabled = used ? 1 : 0;
        any = any || used;
    }
    return any;
}

// Remembers the cell for OnPickerDone, then opens the editor that suits the column. One drop-down
// serves both month and day, so it is refilled on each click, with the plain number as item data
// and 0 for no choice.
void CHolidaySettingDlg::OnCellClicked(int row, int column)
{
    if (row < 0 || row >= kRowCount || column == kNumberColumn)
        return;
    TFHolidayDay& entry = m_entries[size_t(row)];
    m_editRow = row;
    m_editColumn = column;
    if (column == kMonthColumn || column == kDayColumn) {
        QComboBox* list = m_list->CellList();
        list->clear();
        list->addItem(LoadStr(kIdsNone), 0);
        const QString& stored = column == kMonthColumn ? entry.month : entry.day;
        const int last = column == kMonthColumn ? 12 : DaysInMonth(entry.month.toInt());
        // Without a month the day list holds only the "none" entry, and the user is told to choose
        // the month first. With month 4 it offers 01 to 30.
        if (column == kDayColumn && entry.month == QLatin1String("0"))
            PromptId(kIdsMonthFirst, PromptKind::Ok, this);
        else
            for (int value = 1; value <= last; ++value)
                list->addItem(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')), value);
        // A stored day beyond the month's length leaves no entry selected.
        list->setCurrentIndex(stored == QLatin1String("0") ? 0 : list->findData(stored.toInt()));
        m_list->BeginCellList(row, column);
        return;
    }
    // Closes an open cell edit and drops the hot cell before the picker covers the list.
    m_list->EndCellEdit();
    m_list->ClearHotCell();
    const int64_t time = column == kFromColumn ? entry.startTime : entry.endTime;
    // A time of 0 counts as not set, so the picker then keeps the time it last held.
    if (time != 0)
        m_picker->setTime(ScheduleLocal(time).time());
    const QRect cell = m_list->GetSubItemRect(row, column);
    m_picker->setGeometry(cell.x() + 2, cell.y(), cell.width(), cell.height() + 5);
    m_picker->show();
    m_picker->raise();
    m_picker->setFocus(Qt::MouseFocusReason);
}

// The cell shows the padded text, such as "04", while the entry stores the plain number "4".
void CHolidaySettingDlg::OnListEnded(int row, int column, int index)
{
    if (row < 0 || row >= kRowCount || index < 0)
        return;
    TFHolidayDay& entry = m_entries[size_t(row)];
    const QComboBox* list = m_list->CellList();
    const QString value = QString::number(list->itemData(index).toInt());
    m_list->SetItemText(row, column, list->itemText(index));
    if (column == kDayColumn) {
        entry.day = value;
        return;
    }
    entry.month = value;
    // A day the newly chosen month does not have would be an impossible date on the device.
    if (entry.month != QLatin1String("0") && entry.day.toInt() > DaysInMonth(entry.month.toInt())) {
        // With day 31 stored, changing the month from 3 to 4 ends here, since 31 is more than 30:
        // the day returns to "0" and its cell to the "none" text.
        entry.day = QStringLiteral("0");
        m_list->SetItemText(row, kDayColumn, LoadStr(kIdsNone));
    }
}

// Reached from Enter and from editingFinished, which also comes when the picker loses focus. The
// visibility test makes a call that finds the picker already hidden do nothing.
void CHolidaySettingDlg::OnPickerDone()
{
    if (!m_picker->isVisible() || m_editRow < 0)
        return;
    m_picker->hide();
    const QTime time = m_picker->time();
    m_list->SetItemText(m_editRow, m_editColumn, time.toString(QLatin1String(kScheduleTimeFormat)));
    TFHolidayDay& entry = m_entries[size_t(m_editRow)];
    (m_editColumn == kFromColumn ? entry.startTime : entry.endTime) = TimeOfDaySeconds(time);
}

// No cell is hot while the picker is open, nor is the number column at any time.
bool CHolidaySettingDlg::IsHotCell(int, int column) const
{
    return column >= kMonthColumn && column <= kToColumn && !m_picker->isVisible();
}

bool CHolidaySettingDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Enter closes the picker, which stores its time.
    if (watched == m_picker && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnPickerDone();
            // Consumes the key, so the picker does not handle Enter a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CHolidaySettingDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_list->setGeometry(rect());
}
