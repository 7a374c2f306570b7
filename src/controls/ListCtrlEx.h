#pragma once
// The report list of nearly every list window: each row keeps the caller's row data and its own
// cell colours, a header click sorts by the column's data type and shows the arrow, a check box in
// column 0's header checks or unchecks every row and follows the rows' check boxes, Ctrl with the
// keypad plus sizes the columns to their contents, and the owner chooses the cursor. The owner
// gets every row's item change (ItemChanged) but never the column click.

#include "ListCtrl.h"

#include <QCursor>
#include <QLocale>
#include <QPixmap>

#include <memory>
#include <unordered_map>
#include <vector>

class CHeaderCtrlEx;

class CListCtrlEx : public CListCtrl
{
    Q_OBJECT
public:
    // Sort flags of a column; none of the three: the column does not sort.
    enum : int { SORT_ASCENDING = 0x1, SORT_DESCENDING = 0x2, SORT_TOGGLE = 0x4 };
    // Data types the cell texts of a sort column are compared as.
    enum : int {
        SORT_NONE = 0,          // always equal
        SORT_INTEGER = 1,       // leading integer, smaller first
        SORT_REAL = 2,          // leading real number, smaller first
        SORT_TEXT = 3,          // text, case-sensitive (also any unknown type)
        SORT_NUMBER_TEXT = 4,   // numbers in number order, other texts case-sensitive
        SORT_TEXT_NOCASE = 5,   // text, case-insensitive
        SORT_NUMBER_TEXT_NOCASE = 6,
        SORT_DATETIME = 7       // date and time in the user's formats
    };

    // Colours of one cell; an invalid colour keeps the list's own.
    struct CellInfo {
        QColor background;
        QColor text;
        int column = 0;
    };
    // The record behind a row: its coloured cells and the caller's row data.
    class ItemData
    {
    public:
        virtual ~ItemData() = default;
        std::vector<CellInfo> cells;
        quintptr callerData = 0;
    };
    struct ColumnSortInfo {
        int column = 0;
        int flags = 0;
        int dataType = SORT_NONE;
        bool listed = true;
    };

    explicit CListCtrlEx(QWidget* parent = nullptr);
    ~CListCtrlEx() override;

    // Forgets the sort column and, the first time, turns on the header check box of column 0.
    void Init();

    // Inserts the row and keeps the description's lParam as the row's data, whether or not
    // LVIF_PARAM is in its mask.
    int InsertItem(const LVITEM& item) override;
    using CListCtrl::InsertItem;
    // The row's data; 0 for a row without a record.
    quintptr GetItemData(int row) const;
    // Replaces the row's data; false outside the rows.
    bool SetItemData(int row, quintptr data);
    bool DeleteItem(int row) override;
    bool DeleteAllItems() override;

    // Colours one cell (invalid colour: the list's own); false and nothing changed outside the
    // rows or columns.
    bool SetCellColors(int row, int column, const QColor& background, const QColor& text);
    // The colours the cell is drawn with: its own, else the list's defaults. False when neither
    // gives a colour and the list draws the cell as it always does.
    bool GetCellColors(int row, int column, QColor* background, QColor* text) const;

    // Makes a column sortable; false and nothing changed for a column that does not exist or
    // flags without a direction or toggle bit.
    bool SetColumnSort(int column, int flags, int dataType);
    // The column's sort record; null for a column the list does not have.
    const ColumnSortInfo* GetColumnSort(int column) const;
    int GetSortColumn() const { return m_sortColumn; }

    void SetHotCursor(const QCursor& cursor);
    QCursor GetHotCursor() const { return m_cursor; }

    // The strip of header images that Init loads (the program's own by default).
    void SetHeaderBitmap(const QPixmap& strip) { m_headerBitmap = strip; }
    bool IsHeaderCheckBoxOn() const { return m_headerCheckOn; }
    // The header image of column 0: 1 the empty box, 2 the checked box, -1 when the box is off.
    int GetHeaderCheckImage() const;
    CHeaderCtrlEx* GetHeaderCtrl() const { return m_header; }

    // How many row records the list holds.
    int GetRecordCount() const { return int(m_records.size()); }

    // Compares two cell texts as the data type does: negative, zero or positive when the first
    // is smaller, equal or greater. Dates are read in the formats of the given locale.
    static int CompareCellTexts(const QString& first, const QString& second, int dataType,
                                const QLocale& locale = QLocale());

protected:
    void OnItemChanged(int row, int column, unsigned changed) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnColumnClick(int column);
    void ToggleAll();
    void UpdateHeaderCheck();
    void SortRows();
    int CompareRows(int firstRow, int secondRow) const;
    ItemData* RecordOf(int row) const;
    ItemData* EnsureRecord(int row);
    void OnColumnsInserted(int first, int last);
    void OnColumnsRemoved(int first, int last);
    void ShowSortArrow();

    std::unordered_map<quint64, std::unique_ptr<ItemData>> m_records;
    quint64 m_nextRecordKey = 1;
    std::vector<ColumnSortInfo> m_sortInfos; // one per column, in column order
    QColor m_defaultBackground;
    QColor m_defaultText;
    int m_sortColumn = -1;
    QCursor m_cursor{Qt::ArrowCursor};
    bool m_headerCheckOn = false;
    bool m_suppressFollow = false;
    QPixmap m_headerBitmap;
    CHeaderCtrlEx* m_header = nullptr;
};
