/*
 * Adds row records, cell colours, sorting by column and a header check box that mirrors the rows.
 * A record sits in m_records under a key kept in the row's first item, so it follows the row when
 * SortRows moves the items. A header click reaches OnColumnClick, which switches all check boxes
 * or sorts the rows by comparing their texts as the column's data type asks. Check changes return
 * through OnItemChanged to UpdateHeaderCheck, except while ToggleAll holds m_suppressFollow.
 * Inserted and removed columns shift the sort settings, cell colours and sorted column together.
 */
#include "ListCtrlEx.h"

#include "ControlResources.h"
#include "HeaderCtrlEx.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <string>

namespace {

// Where a row keeps the key of its record, in its first cell.
constexpr int kRecordRole = Qt::UserRole + 0x4C43;

// Paints each cell in the colours its row record (or the list) chooses for it.
class CellColorDelegate : public QStyledItemDelegate
{
public:
    explicit CellColorDelegate(CListCtrlEx* list) : QStyledItemDelegate(list), m_list(list) {}

protected:
    // Qt asks for the option whenever it paints a cell, so the colours are looked up afresh and
    // SetCellColors only has to request a repaint.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        QColor background;
        QColor text;
        if (!m_list->GetCellColors(index.row(), index.column(), &background, &text))
            return;
        if (background.isValid())
            option->backgroundBrush = background;
        if (text.isValid())
            option->palette.setColor(QPalette::Text, text);
    }

private:
    CListCtrlEx* m_list;
};

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// The leading decimal integer of a text, as the C runtime's wide "to long" reads it: blanks, a
// sign, digits; anything else ends it; a value beyond 32 bits stops at the nearest limit.
qint32 LeadingLong(const QString& text)
{
    int i = 0;
    while (i < text.size() && IsBlank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        negative = text.at(i++) == u'-';
    qint64 value = 0;
    // The negative side reaches one further: "99999999999" gives 2147483647, "-99999999999" gives
    // -2147483648.
    const qint64 limit = negative ? qint64(std::numeric_limits<qint32>::max()) + 1 : std::numeric_limits<qint32>::max();
    while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9') {
        // Cutting back to the limit at each digit keeps the 64-bit value from overflowing, however
        // long the digits run.
        value = qMin(value * 10 + (text.at(i).unicode() - u'0'), limit);
        ++i;
    }
    return qint32(negative ? -value : value);
}

// The leading real number of a text (blanks, sign, digits, point, exponent), 0 when there is
// none. Always read with a decimal point, whatever the process locale.
double LeadingDouble(const QString& text)
{
    int i = 0;
    while (i < text.size() && IsBlank(text.at(i)))
        ++i;
    // The accepted characters are gathered as plain ASCII for from_chars, which knows no locale.
    // It refuses a leading plus, so only a minus is copied.
    std::string number;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        if (text.at(i) == u'-')
            number += '-';
        ++i;
    }
    // Appends the digits at the current position and tells whether there were any.
    auto digits = [&] {
        bool any = false;
        while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9') {
            number += char(text.at(i++).unicode());
            any = true;
        }
        return any;
    };
    bool mantissa = digits();
    if (i < text.size() && text.at(i) == u'.') {
        number += '.';
        ++i;
        // digits() has to stand first: after "1" in "1.5" the mantissa is already true, and the
        // other order would skip the call and lose the 5.
        mantissa = digits() || mantissa;
    }
    if (!mantissa)
        return 0.0;
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        // An "e" counts only with digits after it. For "5e+" the number goes back to "5" and is
        // read as 5.
        const int mark = i;
        std::string exponent = "e";
        ++i;
        if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
            exponent += char(text.at(i++).unicode());
        const std::size_t before = number.size();
        number += exponent;
        if (!digits()) {
            number.resize(before);
            i = mark;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return number.front() == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return value;
}

int Sign(qint64 value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

int CompareText(const QString& first, const QString& second, Qt::CaseSensitivity cs)
{
    // Compares character codes, not the alphabet of the user's language. QString::compare may
    // answer any size of number, which Sign brings to -1, 0 or 1.
    return Sign(QString::compare(first, second, cs));
}

// "9" goes before "10" by number, where plain text order would put "10" first. "9a" is not what 9
// prints as, so against "10" it is compared as text. Zero is also what LeadingLong answers for no
// number, so a zero on either side leads to the text comparison.
int CompareNumberText(const QString& first, const QString& second, Qt::CaseSensitivity cs)
{
    const qint32 a = LeadingLong(first);
    const qint32 b = LeadingLong(second);
    // Only texts that are exactly their number go in number order, so "007" and "7" stay apart.
    if (a != 0 && b != 0 && a != b && QString::number(a) == first && QString::number(b) == second)
        return a < b ? -1 : 1;
    return CompareText(first, second, cs);
}

// A time format with seconds, for texts written with seconds in a locale whose short time has none.
QString WithSeconds(QString timeFormat)
{
    if (timeFormat.contains(u's'))
        return timeFormat;
    // "h:mm AP" becomes "h:mm:ss AP"; a format without "mm" stays as it is.
    const int minutes = timeFormat.indexOf(QStringLiteral("mm"));
    if (minutes >= 0)
        timeFormat.insert(minutes + 2, QStringLiteral(":ss"));
    return timeFormat;
}

// Milliseconds of a date and time read as the user writes them, on a plain (zone-free) time line
// whose day 0 is 30 December 1899; nothing when the text is not a date or time.
std::optional<qint64> ReadDateTime(const QString& rawText, const QLocale& locale)
{
    const QString text = rawText.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString longDate = locale.dateFormat(QLocale::LongFormat);
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    const QString longTime = locale.timeFormat(QLocale::LongFormat);
    const QString secondsTime = WithSeconds(shortTime);
    const QDate dayZero(1899, 12, 30);

    // UTC has no daylight saving change, so the same clock times are equally far apart on any day.
    auto toMsecs = [](const QDate& date, const QTime& time) {
        return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    };
    // Two-digit years as the system's date conversion reads them: 00-29 this century.
    auto windowYear = [](QDate date, const QString& format) {
        // Qt reads a two-digit year into the 1900s: "05" arrives as 1905 and becomes 2005, while
        // "30" stays 1930. Formats with a four-digit year are left alone.
        if (format.contains(QStringLiteral("yy")) && !format.contains(QStringLiteral("yyyy")) && date.year() < 1930)
            date = date.addYears(100);
        return date;
    };

    // The first format that matches the whole text wins. The locale's own formats stand before the
    // fixed ones, so an ambiguous text is read the user's way.
    const QString dateTimeFormats[] = {
        locale.dateTimeFormat(QLocale::ShortFormat), shortDate + u' ' + secondsTime,
        locale.dateTimeFormat(QLocale::LongFormat), longDate + u' ' + secondsTime,
        QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
        QStringLiteral("yyyy/MM/dd HH:mm:ss"),
    };
    for (const QString& format : dateTimeFormats) {
        const QDateTime value = locale.toDateTime(text, format);
        if (value.isValid())
            return toMsecs(windowYear(value.date(), format), value.time());
    }
    // A date alone counts as its midnight, so it goes before later times of the same day.
    const QString dateFormats[] = {shortDate, longDate, QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd")};
    for (const QString& format : dateFormats) {
        const QDate value = locale.toDate(text, format);
        if (value.isValid())
            return toMsecs(windowYear(value, format), QTime(0, 0));
    }
    // A time alone is put on day zero, so times sort among themselves and before the dates after
    // that day.
    const QString timeFormats[] = {secondsTime, shortTime, longTime, QStringLiteral("HH:mm:ss")};
    for (const QString& format : timeFormats) {
        const QTime value = locale.toTime(text, format);
        if (value.isValid())
            return toMsecs(dayZero, value);
    }
    return std::nullopt;
}

int CompareDateTime(const QString& first, const QString& second, const QLocale& locale)
{
    const std::optional<qint64> a = ReadDateTime(first, locale);
    const std::optional<qint64> b = ReadDateTime(second, locale);
    // A text that is no date goes after every date; two such texts are equal, so the order
    // stays consistent whichever way round they are compared.
    if (!a || !b)
        return (a ? 0 : 1) - (b ? 0 : 1);
    const qint64 difference = *a - *b;
    // Values 499 milliseconds apart are equal, values 500 apart are not.
    if (difference > -500 && difference < 500)
        return 0;
    return Sign(difference);
}

// A stable merge sort that stays within its ranges whatever the compare answers, since the
// half-second equality of dates is not transitive.
void MergeSort(std::vector<int>& rows, const std::function<int(int, int)>& compare)
{
    std::vector<int> buffer(rows.size());
    // Sorted runs of 1, 2, 4 and so on are merged in pairs. With five rows the last one has no
    // partner in the first two passes, is copied as it stands, and joins the other four in the
    // third.
    for (std::size_t width = 1; width < rows.size(); width *= 2) {
        for (std::size_t left = 0; left < rows.size(); left += 2 * width) {
            const std::size_t middle = std::min(left + width, rows.size());
            const std::size_t right = std::min(left + 2 * width, rows.size());
            std::size_t i = left, j = middle, out = left;
            // On a tie the left run gives its row first, which keeps equal rows in their present
            // order.
            while (i < middle && j < right)
                buffer[out++] = compare(rows[i], rows[j]) <= 0 ? rows[i++] : rows[j++];
            while (i < middle)
                buffer[out++] = rows[i++];
            while (j < right)
                buffer[out++] = rows[j++];
        }
        // Each pass reads rows and fills buffer; the swap makes the result the input of the next
        // pass, and leaves it in rows at the end.
        rows.swap(buffer);
    }
}

} // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent) : CListCtrl(parent), m_headerBitmap(LoadControlBitmap(IDB_HEADER_CHECK))
{
    m_header = new CHeaderCtrlEx(this);
    setHorizontalHeader(m_header);
    setItemDelegate(new CellColorDelegate(this));
    // GetCellColors answers these two for whatever a cell leaves unset.
    m_defaultBackground = palette().color(QPalette::Base);
    m_defaultText = palette().color(QPalette::Text);
    // SetExtendedStyle replaces the whole style, so the present flags are passed along.
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    viewport()->setCursor(m_cursor);
    // Owners follow the cell under the mouse (cellEntered) to switch the cursor over editable cells.
    setMouseTracking(true);
    connect(m_header, &QHeaderView::sectionClicked, this, &CListCtrlEx::OnColumnClick);
    // Following the model rather than InsertColumn and DeleteColumn also catches columns changed
    // through Qt's own calls.
    connect(model(), &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) { OnColumnsInserted(first, last); });
    connect(model(), &QAbstractItemModel::columnsRemoved, this,
            [this](const QModelIndex&, int first, int last) { OnColumnsRemoved(first, last); });
}

CListCtrlEx::~CListCtrlEx() = default;

// Forgets the sorted column without moving the rows back, and switches the header check box on. A
// repeated call only resets the sort.
void CListCtrlEx::Init()
{
    if (m_sortColumn >= 0)
        m_header->SetSortArrow(m_sortColumn, CHeaderCtrlEx::SortArrow::None);
    m_sortColumn = -1;
    if (m_headerCheckOn)
        return;
    // Images 1 (unchecked) and 2 (checked) are used, so the strip has to give at least three. With
    // fewer the header box stays off, and a click on column 0 goes to sorting.
    const QList<QPixmap> images = CHeaderCtrlEx::ImageListFromStrip(m_headerBitmap, HeaderCheckMaskColor());
    if (images.size() < 3)
        return;
    m_header->SetImageList(images);
    m_header->SetItemImage(0, 1);
    m_headerCheckOn = true;
}

int CListCtrlEx::InsertItem(const LVITEM& item)
{
    LVITEM plain = item;
    // The row data goes into the record here, so the base class is not asked to handle it.
    plain.mask &= ~LVIF_PARAM;
    const int row = CListCtrl::InsertItem(plain);
    if (row < 0)
        return row;
    // The record is made even without LVIF_PARAM, and then holds whatever lParam contains, 0 by
    // default.
    EnsureRecord(row)->callerData = item.lParam;
    // The base class inserts quietly, so no item change would bring the header box up to date.
    UpdateHeaderCheck();
    return row;
}

quintptr CListCtrlEx::GetItemData(int row) const
{
    const ItemData* record = RecordOf(row);
    // A stored 0 and a row without a record give the same answer.
    return record ? record->callerData : 0;
}

bool CListCtrlEx::SetItemData(int row, quintptr data)
{
    ItemData* record = row >= 0 && row < GetItemCount() ? EnsureRecord(row) : nullptr;
    if (!record)
        return false;
    record->callerData = data;
    return true;
}

bool CListCtrlEx::DeleteItem(int row)
{
    if (IsRow(row) && columnCount() > 0) {
        // The key is kept in the row's first item, which goes with the row, so the record has to
        // be erased before the row is removed.
        if (const QTableWidgetItem* first = item(row, 0))
            m_records.erase(first->data(kRecordRole).toULongLong());
    }
    const bool deleted = CListCtrl::DeleteItem(row);
    UpdateHeaderCheck();
    return deleted;
}

bool CListCtrlEx::DeleteAllItems()
{
    m_records.clear();
    const bool deleted = CListCtrl::DeleteAllItems();
    UpdateHeaderCheck();
    return deleted;
}

bool CListCtrlEx::SetCellColors(int row, int column, const QColor& background, const QColor& text)
{
    if (!IsRow(row) || !IsColumn(column))
        return false;
    // The first colour given to a row also creates its record, with one entry for each coloured
    // column; colouring the same cell again overwrites its entry.
    ItemData* record = EnsureRecord(row);
    auto cell = std::find_if(record->cells.begin(), record->cells.end(),
                             [column](const CellInfo& info) { return info.column == column; });
    if (cell == record->cells.end())
        cell = record->cells.insert(record->cells.end(), CellInfo{{}, {}, column});
    cell->background = background;
    cell->text = text;
    // Repaints this row's strip only, across the whole width of the viewport.
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
    return true;
}

bool CListCtrlEx::GetCellColors(int row, int column, QColor* background, QColor* text) const
{
    // Background and text fall back separately: a cell with only a background of its own gets the
    // default text colour.
    QColor back = m_defaultBackground;
    QColor fore = m_defaultText;
    if (const ItemData* record = RecordOf(row)) {
        for (const CellInfo& cell : record->cells) {
            if (cell.column != column)
                continue;
            if (cell.background.isValid())
                back = cell.background;
            if (cell.text.isValid())
                fore = cell.text;
        }
    }
    if (background)
        *background = back;
    if (text)
        *text = fore;
    return back.isValid() || fore.isValid();
}

bool CListCtrlEx::SetColumnSort(int column, int flags, int dataType)
{
    if (!IsColumn(column) || !(flags & (SORT_ASCENDING | SORT_DESCENDING | SORT_TOGGLE)))
        return false;
    // The records follow every column change, so this only guards against a missed one.
    while (m_sortInfos.size() < std::size_t(columnCount()))
        m_sortInfos.push_back(ColumnSortInfo{int(m_sortInfos.size()), 0, SORT_NONE, true});
    // This only records how the column sorts; the rows move when its heading is clicked.
    m_sortInfos[column].flags = flags;
    m_sortInfos[column].dataType = dataType;
    return true;
}

const CListCtrlEx::ColumnSortInfo* CListCtrlEx::GetColumnSort(int column) const
{
    if (!IsColumn(column) || std::size_t(column) >= m_sortInfos.size())
        return nullptr;
    // The pointer leads into m_sortInfos, so it must not be kept across a change of the columns.
    return &m_sortInfos[column];
}

void CListCtrlEx::SetHotCursor(const QCursor& cursor)
{
    m_cursor = cursor;
    viewport()->setCursor(cursor);
}

int CListCtrlEx::GetHeaderCheckImage() const
{
    return m_headerCheckOn ? m_header->GetItemImage(0) : -1;
}

int CListCtrlEx::CompareCellTexts(const QString& first, const QString& second, int dataType, const QLocale& locale)
{
    switch (dataType) {
    case SORT_NONE:
        // All rows count as equal, and the stable sort then leaves them where they are.
        return 0;
    case SORT_INTEGER: {
        // A text without a leading number counts as 0 and sorts among the zeros.
        const qint32 a = LeadingLong(first);
        const qint32 b = LeadingLong(second);
        // Compared rather than subtracted, since 2147483647 minus -1 does not fit in 32 bits.
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    case SORT_REAL: {
        const double a = LeadingDouble(first);
        const double b = LeadingDouble(second);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    case SORT_NUMBER_TEXT:
        return CompareNumberText(first, second, Qt::CaseSensitive);
    case SORT_TEXT_NOCASE:
        return CompareText(first, second, Qt::CaseInsensitive);
    case SORT_NUMBER_TEXT_NOCASE:
        return CompareNumberText(first, second, Qt::CaseInsensitive);
    case SORT_DATETIME:
        return CompareDateTime(first, second, locale);
    // SORT_TEXT has no case of its own here, and a value not listed above is likewise compared as
    // case-sensitive text.
    default:
        return CompareText(first, second, Qt::CaseSensitive);
    }
}

void CListCtrlEx::OnItemChanged(int, int, unsigned changed)
{
    // Text changes cannot alter the header box. ToggleAll sets the box itself and holds the flag
    // meanwhile.
    if (changed == LVIF_STATE && !m_suppressFollow)
        UpdateHeaderCheck();
}

void CListCtrlEx::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Ctrl with the plus of the numeric keypad fits every column to its contents, as in the
    // Windows list view. The plus of the main keys goes on to the base class.
    if (event->key() == Qt::Key_Plus && (mods & Qt::ControlModifier) && (mods & Qt::KeypadModifier)) {
        for (int column = 0; column < columnCount(); ++column)
            resizeColumnToContents(column);
        event->accept();
        return;
    }
    CListCtrl::keyPressEvent(event);
}

void CListCtrlEx::OnColumnClick(int column)
{
    // While the header box is on, a click on column 0 switches the rows and does not sort.
    if (m_headerCheckOn && column == 0) {
        ToggleAll();
        return;
    }
    const ColumnSortInfo* info = GetColumnSort(column);
    if (!info || !(info->flags & (SORT_ASCENDING | SORT_DESCENDING | SORT_TOGGLE)))
        return;
    ColumnSortInfo& sort = m_sortInfos[column];
    if (sort.flags & SORT_TOGGLE) {
        // The direction turns before the sort, so a column set to toggle and ascending sorts
        // descending at the first click, and one set to toggle alone starts ascending.
        const int direction = (sort.flags & SORT_ASCENDING) ? SORT_DESCENDING : SORT_ASCENDING;
        sort.flags = (sort.flags & ~(SORT_ASCENDING | SORT_DESCENDING)) | direction;
    }
    // The old arrow has to go while m_sortColumn still names its column.
    if (m_sortColumn >= 0)
        m_header->SetSortArrow(m_sortColumn, CHeaderCtrlEx::SortArrow::None);
    m_sortColumn = column;
    SortRows();
    ShowSortArrow();
}

void CListCtrlEx::ShowSortArrow()
{
    // With no sorted column (-1) there is no setting to find, so callers need not check first.
    const ColumnSortInfo* info = GetColumnSort(m_sortColumn);
    if (!info)
        return;
    m_header->SetSortArrow(m_sortColumn, (info->flags & SORT_ASCENDING) ? CHeaderCtrlEx::SortArrow::Up
                                                                        : CHeaderCtrlEx::SortArrow::Down);
}

void CListCtrlEx::ToggleAll()
{
    const int image = m_header->GetItemImage(0);
    if (image != 1 && image != 2)
        return;
    // Image 1 means that some row is unchecked, so a click checks all rows; image 2 means that a
    // click unchecks them.
    const bool check = image == 1;
    // Without the flag the first row checked would make UpdateHeaderCheck find the others still
    // unchecked and set the header back, and each changed row would cost another scan. Owners
    // still receive ItemChanged for the rows that change.
    m_suppressFollow = true;
    m_header->SetItemImage(0, check ? 2 : 1);
    for (int row = 0; row < rowCount(); ++row)
        SetCheck(row, check);
    m_suppressFollow = false;
}

void CListCtrlEx::UpdateHeaderCheck()
{
    if (!m_headerCheckOn || m_suppressFollow)
        return;
    // One unchecked row is enough for image 1, and the scan stops there. Rows without a box do not
    // count, and a list without rows shows image 2.
    bool anyUnchecked = false;
    for (int row = 0; row < rowCount() && !anyUnchecked; ++row)
        anyUnchecked = GetCheckStateImage(row) == LVIS_UNCHECKED;
    m_header->SetItemImage(0, anyUnchecked ? 1 : 2);
}

int CListCtrlEx::CompareRows(int firstRow, int secondRow) const
{
    const ColumnSortInfo* info = GetColumnSort(m_sortColumn);
    if (!info || !(info->flags & (SORT_ASCENDING | SORT_DESCENDING | SORT_TOGGLE)))
        return 0;
    // The sign turns the whole order, so in a descending date column the texts that are no date
    // come first. Ties stay 0 and keep their present order either way.
    const int direction = (info->flags & SORT_ASCENDING) ? 1 : -1;
    return direction * CompareCellTexts(GetItemText(firstRow, m_sortColumn), GetItemText(secondRow, m_sortColumn),
                                        info->dataType);
}

void CListCtrlEx::SortRows()
{
    const int rows = rowCount();
    const int columns = columnCount();
    std::vector<int> order(rows);
    std::iota(order.begin(), order.end(), 0);
    MergeSort(order, [this](int a, int b) { return CompareRows(a, b); });

    // order tells which old row stands at each new place, newRowOf the reverse. With order {2, 0,
    // 1} old row 2 moves to the top and newRowOf is {1, 2, 0}.
    std::vector<int> newRowOf(rows);
    for (int row = 0; row < rows; ++row)
        newRowOf[order[row]] = row;
    // The rows move, and the selection and current cell move with them; owners see no change.
    const QSignalBlocker blocker(this);
    // The selection and current cell are noted with their old row numbers before the items move,
    // and newRowOf translates them afterwards.
    const QModelIndexList selected = selectionModel()->selectedRows();
    const QModelIndex current = currentIndex();
    {
        QuietScope quiet(*this);
        // All items are taken out before the first is put back, because setItem deletes an item it
        // replaces. Until then this vector alone holds them. A cell without an item gives a null
        // pointer, and its new place stays empty.
        std::vector<QTableWidgetItem*> cells(std::size_t(rows) * columns);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                cells[std::size_t(row) * columns + column] = takeItem(row, column);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                setItem(row, column, cells[std::size_t(order[row]) * columns + column]);
    }
    selectionModel()->clearSelection();
    for (const QModelIndex& index : selected)
        selectionModel()->select(model()->index(newRowOf[index.row()], 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current cell without disturbing the selection just restored.
    if (current.isValid())
        selectionModel()->setCurrentIndex(model()->index(newRowOf[current.row()], current.column()),
                                          QItemSelectionModel::NoUpdate);
    viewport()->update();
}

CListCtrlEx::ItemData* CListCtrlEx::RecordOf(int row) const
{
    // A missing first item, an item without a key and a key without a record all answer null, so a
    // row that was given no data or colour is an ordinary case.
    const QTableWidgetItem* first = (IsRow(row) && columnCount() > 0) ? item(row, 0) : nullptr;
    if (!first)
        return nullptr;
    const QVariant key = first->data(kRecordRole);
    if (!key.isValid())
        return nullptr;
    const auto found = m_records.find(key.toULongLong());
    return found == m_records.end() ? nullptr : found->second.get();
}

// Expects a row the caller has checked. CellItem creates the first item if the row has none, so
// that the key has a place.
CListCtrlEx::ItemData* CListCtrlEx::EnsureRecord(int row)
{
    if (ItemData* record = RecordOf(row))
        return record;
    // The counter only goes up, so a new row cannot pick up the key of a deleted one.
    const quint64 key = m_nextRecordKey++;
    auto& record = m_records[key];
    record = std::make_unique<ItemData>();
    QuietScope quiet(*this);
    CellItem(row, 0)->setData(kRecordRole, QVariant::fromValue<qulonglong>(key));
    return record.get();
}

void CListCtrlEx::OnColumnsInserted(int first, int last)
{
    const int count = last - first + 1;
    if (first < 0 || count <= 0)
        return;
    // The sort settings may be shorter than the column count, so the place to insert is held to
    // their end.
    const std::size_t at = std::min<std::size_t>(std::size_t(first), m_sortInfos.size());
    m_sortInfos.insert(m_sortInfos.begin() + at, std::size_t(count), ColumnSortInfo{});
    for (std::size_t i = 0; i < m_sortInfos.size(); ++i)
        m_sortInfos[i].column = int(i);
    // With one column inserted at 1, colours of columns 1 and 2 move to 2 and 3, and those of
    // column 0 stay.
    for (auto& [key, record] : m_records)
        for (CellInfo& cell : record->cells)
            if (cell.column >= first)
                cell.column += count;
    if (m_sortColumn >= first) {
        // The arrow is cleared under the old column number and shown again under the new one.
        m_header->SetSortArrow(m_sortColumn, CHeaderCtrlEx::SortArrow::None);
        m_sortColumn += count;
        ShowSortArrow();
    }
}

void CListCtrlEx::OnColumnsRemoved(int first, int last)
{
    const int count = last - first + 1;
    if (first < 0 || count <= 0)
        return;
    if (std::size_t(first) < m_sortInfos.size())
        m_sortInfos.erase(m_sortInfos.begin() + first,
                          m_sortInfos.begin() + std::min<std::size_t>(std::size_t(last) + 1, m_sortInfos.size()));
    for (std::size_t i = 0; i < m_sortInfos.size(); ++i)
        m_sortInfos[i].column = int(i);
    // With columns 1 and 2 removed out of five, their colours are dropped and those of columns 3
    // and 4 move to 1 and 2.
    for (auto& [key, record] : m_records) {
        auto& cells = record->cells;
        cells.erase(std::remove_if(cells.begin(), cells.end(),
                                   [&](const CellInfo& cell) { return cell.column >= first && cell.column <= last; }),
                    cells.end());
        for (CellInfo& cell : cells)
            if (cell.column > last)
                cell.column -= count;
    }
    if (m_sortColumn >= first) {
        m_header->SetSortArrow(m_sortColumn, CHeaderCtrlEx::SortArrow::None);
        // A sorted column 4 becomes 2 when columns 1 and 2 go. If the sorted column itself is
        // removed the list has none, ShowSortArrow does nothing, and the rows keep their order.
        m_sortColumn = m_sortColumn > last ? m_sortColumn - count : -1;
        ShowSortArrow();
    }
}
