#pragma once
// The report list of the windows that edit inside their cells: a click on a cell hands the owner
// the row and column, and the owner opens the single-line edit or the drop-down list over that
// cell, runs its picker for the cell (a file dialog), or does nothing for a cell it does not edit. The edit ends when it loses the focus or on
// Enter, the list when it closes up, and each ends exactly once, after it is hidden, so a message
// the owner shows about the value cannot end it a second time. Read-only cells are grey on
// white; while no editor is open the cell under the mouse that the owner calls hot is drawn light
// grey with the I-beam cursor, and gets its white back when the mouse moves on.

#include "ListCtrlEx.h"

#include <QColor>
#include <QMargins>
#include <QPointer>

#include <functional>

class QComboBox;
class QLineEdit;

class CInCellListCtrl : public CListCtrlEx
{
    Q_OBJECT
public:
    static constexpr int kDefaultTextLimit = 60;
    static inline const QColor kReadOnlyText{150, 150, 150};
    static inline const QColor kHotBackground{232, 232, 232};
    // Where the edit lies over its cell: moved one pixel right, two pixels taller.
    static inline const QMargins kEditPlacement{-1, 0, 1, 2};

    explicit CInCellListCtrl(QWidget* parent = nullptr);
    ~CInCellListCtrl() override;

    // The cells that turn light grey with the I-beam under the mouse; none until set.
    void SetHotCells(std::function<bool(int row, int column)> isHot);

    // Opens the edit over the cell with the cell's text and the character limit; the margins
    // grow the cell's rectangle (negative ones shrink it).
    void BeginCellEdit(int row, int column, int textLimit = kDefaultTextLimit,
                       const QMargins& placement = kEditPlacement);
    // Opens the drop-down list, which the owner has filled and pre-selected, over the cell and
    // drops it down.
    void BeginCellList(int row, int column);
    // Ends an open editor, then runs the picker for the cell at once (a modal file dialog, say)
    // and tells its answer, an empty text when it was cancelled; nothing is told when the rows
    // went while it ran.
    void BeginCellBrowse(int row, int column, const std::function<QString()>& pick);
    // Ends the open editor as its focus loss would (nothing when none is open).
    void EndCellEdit();

    QLineEdit* CellEdit() const { return m_edit; }
    QComboBox* CellList() const;
    bool IsEditing() const;

    // Rows go with any open editor, unended, and the hot cell.
    bool DeleteItem(int row) override;
    bool DeleteAllItems() override;

    // Grey text on white for a cell the owner never edits.
    void SetReadOnlyCell(int row, int column);
    // Gives the hot cell its white back, as an editor of the owner's own opens over the list.
    void ClearHotCell() { SetHot(-1, -1); }
    // The hot cell, (-1, -1) when none.
    int HotRow() const { return m_hotRow; }
    int HotColumn() const { return m_hotColumn; }

signals:
    // A click on a cell of a row (never below the last row).
    void CellClicked(int row, int column);
    // The edit was hidden; its text as it stood.
    void CellEditEnded(int row, int column, const QString& text);
    // The list was hidden; the selected entry, -1 when none.
    void CellListEnded(int row, int column, int index);
    // The picker answered; the path it chose, empty when it was cancelled.
    void CellBrowseEnded(int row, int column, const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CCellComboBox;

    // Ends an open editor and forgets the hot cell before another editor opens on the cell.
    bool PrepareEditor(int row, int column);
    void DropEditors();
    void OnEditFinished();
    void OnListClosed(int index);
    void OnMouseMove(const QPoint& viewportPoint);
    void SetHot(int row, int column);
    void Place(QWidget* editor, int row, int column, const QMargins& placement);

    QLineEdit* m_edit = nullptr;
    CCellComboBox* m_list = nullptr;
    std::function<bool(int, int)> m_isHot;
    bool m_editOpen = false;
    bool m_listOpen = false;
    bool m_browseOpen = false;
    int m_editRow = -1;
    int m_editColumn = -1;
    int m_hotRow = -1;
    int m_hotColumn = -1;
};
