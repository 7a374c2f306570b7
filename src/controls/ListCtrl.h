#pragma once
// The report-style list that every list window of the program is built on: rows of cells under a
// header, with check boxes in the first column when asked for, and the handful of row and column
// operations the windows use under their familiar names. It edits nothing itself; windows place
// their own editors over a cell (GetSubItemRect).

#include <QTableWidget>

class CListCtrl : public QTableWidget
{
    Q_OBJECT
public:
    // What an item description carries, and what an ItemChanged notification reports as changed.
    enum : unsigned { LVIF_TEXT = 0x0001, LVIF_PARAM = 0x0004, LVIF_STATE = 0x0008 };
    // Row states of an item description: the check-box state images, and the selection.
    enum : unsigned {
        LVIS_SELECTED = 0x0002,
        LVIS_UNCHECKED = 0x1000,
        LVIS_CHECKED = 0x2000,
        LVIS_STATEIMAGEMASK = 0xF000
    };
    // Extended styles.
    enum : unsigned {
        LVS_EX_GRIDLINES = 0x0001,
        LVS_EX_CHECKBOXES = 0x0004,
        LVS_EX_FULLROWSELECT = 0x0020,
        LVS_EX_FLATSB = 0x0100,
        LVS_EX_DOUBLEBUFFER = 0x00010000
    };
    // Column formats.
    enum : int { LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2 };
    // Width value that sizes a column to its contents.
    static constexpr int LVSCW_AUTOSIZE = -1;

    // One row to insert: its text in column 0 (LVIF_TEXT), the caller's row data (LVIF_PARAM)
    // and its check and selection state (LVIF_STATE, the bits of stateMask taken from state).
    struct LVITEM {
        unsigned mask = 0;
        int iItem = 0;
        int iSubItem = 0;
        QString text;
        unsigned state = 0;
        unsigned stateMask = 0;
        quintptr lParam = 0;
    };

    explicit CListCtrl(QWidget* parent = nullptr);
    ~CListCtrl() override;

    // Columns.
    int InsertColumn(int column, const QString& heading, int format = LVCFMT_LEFT, int width = -1);
    bool DeleteColumn(int column);
    int GetHeaderItemCount() const;
    bool SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;

    // Rows. InsertItem returns the new row's index, -1 on failure.
    virtual int InsertItem(const LVITEM& item);
    int InsertItem(int row, const QString& text);
    // A row after the last, with its first cell's text and its item data.
    int AppendItem(const QString& text, quintptr data);
    virtual bool DeleteItem(int row);
    virtual bool DeleteAllItems();
    int GetItemCount() const;
    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    bool EnsureVisible(int row);

    // Check boxes of column 0 (rows show one once they have a check state).
    bool SetCheck(int row, bool checked);
    bool GetCheck(int row) const;
    // The row's check box: 0 none, LVIS_UNCHECKED or LVIS_CHECKED.
    unsigned GetCheckStateImage(int row) const;

    void SetExtendedStyle(unsigned style);
    unsigned GetExtendedStyle() const { return m_extendedStyle; }

    // The cell's rectangle in viewport coordinates (empty when outside the list), and the cell
    // under a viewport point (false when there is none).
    QRect GetSubItemRect(int row, int column) const;
    bool SubItemHitTest(const QPoint& viewportPoint, int* row, int* column) const;

signals:
    // A row's text (LVIF_TEXT, with the column) or its check box (LVIF_STATE, column 0) changed;
    // one notification per row and change. Selection changes come from Qt's selection signals.
    void ItemChanged(int row, int column, unsigned changed);

protected:
    // Runs before the owner's notification, so a list can keep its own state in step first.
    virtual void OnItemChanged(int row, int column, unsigned changed);
    // Work on the table that must not reach owners as item changes (moving or creating items).
    class QuietScope
    {
    public:
        explicit QuietScope(CListCtrl& list) : m_list(list) { ++m_list.m_quiet; }
        ~QuietScope() { --m_list.m_quiet; }
        QuietScope(const QuietScope&) = delete;
        QuietScope& operator=(const QuietScope&) = delete;

    private:
        CListCtrl& m_list;
    };
    // The cell's item, created (quietly, with the column's alignment) when missing.
    QTableWidgetItem* CellItem(int row, int column);
    bool IsRow(int row) const { return row >= 0 && row < rowCount(); }
    bool IsColumn(int column) const { return column >= 0 && column < columnCount(); }

private:
    void OnDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void ApplyCheckBoxStyle(QTableWidgetItem* item) const;

    unsigned m_extendedStyle = 0;
    int m_quiet = 0;
};
