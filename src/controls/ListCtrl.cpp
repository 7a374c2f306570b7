/*
 * Gives a QTableWidget row, column and check-box operations that check their indexes and answer
 * false, -1, 0 or something empty when these lie outside the list. Cells may have no item: they
 * read as empty text, and CellItem creates the item at the first write. A change in the model
 * comes back through OnDataChanged, which calls the virtual OnItemChanged and then emits
 * ItemChanged. Work that owners must not hear of runs inside a QuietScope, whose counter stops
 * that path.
 */
#include "ListCtrl.h"

#include <QHeaderView>

CListCtrl::CListCtrl(QWidget* parent) : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(false);
    verticalHeader()->hide();
    // Report lists have uniform rows, a little taller than the text so check boxes fit.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Qt keeps sections at or above the minimum, and a style's own minimum could exceed the row
    // height chosen next.
    verticalHeader()->setMinimumSectionSize(1);
    // A font 13 pixels high gives 17, raised to 18; one of 20 pixels gives 24.
    verticalHeader()->setDefaultSectionSize(qMax(fontMetrics().height() + 4, 18));
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // dataChanged carries the changed roles, by which text and check-box changes are told apart;
    // the table's own cellChanged carries none.
    connect(model(), &QAbstractItemModel::dataChanged, this, &CListCtrl::OnDataChanged);
}

CListCtrl::~CListCtrl() = default;

int CListCtrl::InsertColumn(int column, const QString& heading, int format, int width)
{
    if (column < 0)
        return -1;
    // A position past the end appends: 10 in a list of three columns becomes 3, and 3 is the
    // answer.
    column = qMin(column, columnCount());
    insertColumn(column);
    auto* header = new QTableWidgetItem(heading);
    Qt::Alignment align = Qt::AlignLeft;
    if (format == LVCFMT_RIGHT)
        align = Qt::AlignRight;
    else if (format == LVCFMT_CENTER)
        align = Qt::AlignHCenter;
    // The header item also keeps the alignment for the cells: InsertItem and CellItem copy it to
    // each item they create.
    header->setTextAlignment(align | Qt::AlignVCenter);
    setHorizontalHeaderItem(column, header);
    if (width >= 0)
        setColumnWidth(column, width);
    return column;
}

bool CListCtrl::DeleteColumn(int column)
{
    if (!IsColumn(column))
        return false;
    removeColumn(column);
    return true;
}

int CListCtrl::GetHeaderItemCount() const
{
    return columnCount();
}

bool CListCtrl::SetColumnWidth(int column, int width)
{
    if (!IsColumn(column))
        return false;
    // The autosize value is itself negative (-1), so it is tested before the other negative widths
    // are refused.
    if (width == LVSCW_AUTOSIZE)
        resizeColumnToContents(column);
    else if (width >= 0)
        setColumnWidth(column, width);
    else
        return false;
    return true;
}

int CListCtrl::GetColumnWidth(int column) const
{
    return IsColumn(column) ? columnWidth(column) : 0;
}

// Only column 0 can be described, and without a column there is no cell to hold the row, so both
// cases answer -1. LVIF_PARAM has no effect here; the override in CListCtrlEx stores the row data.
int CListCtrl::InsertItem(const LVITEM& desc)
{
    if (desc.iItem < 0 || desc.iSubItem != 0 || columnCount() == 0)
        return -1;
    const int row = qMin(desc.iItem, rowCount());
    // The row's first cell is complete before the row becomes visible to the model, so inserting
    // reports no item change.
    auto* first = new QTableWidgetItem((desc.mask & LVIF_TEXT) ? desc.text : QString());
    if (auto* header = horizontalHeaderItem(0))
        first->setTextAlignment(Qt::Alignment(header->textAlignment()));
    // The style's unchecked box comes first, so a check state in the description can replace it.
    // Such a state gives the row a box even without the style.
    ApplyCheckBoxStyle(first);
    if ((desc.mask & LVIF_STATE) && (desc.stateMask & LVIS_STATEIMAGEMASK)) {
        // With state 0x2002 and stateMask 0xF000 this leaves 0x2000, a checked box; the selection
        // bit is looked at separately below.
        const unsigned image = desc.state & desc.stateMask & LVIS_STATEIMAGEMASK;
        if (image == LVIS_CHECKED)
            first->setCheckState(Qt::Checked);
        else if (image == LVIS_UNCHECKED)
            first->setCheckState(Qt::Unchecked);
    }
    {
        // setItem raises dataChanged, which would otherwise be told as a text change.
        QuietScope quiet(*this);
        insertRow(row);
        setItem(row, 0, first);
    }
    if ((desc.mask & LVIF_STATE) && (desc.stateMask & LVIS_SELECTED) && (desc.state & LVIS_SELECTED))
        selectRow(row);
    return row;
}

int CListCtrl::AppendItem(const QString& text, quintptr data)
{
    LVITEM desc;
    desc.mask = LVIF_TEXT | LVIF_PARAM;
    desc.iItem = GetItemCount();
    desc.text = text;
    desc.lParam = data;
    // The call is virtual, so in a CListCtrlEx the data ends up in the row's record.
    return InsertItem(desc);
}

int CListCtrl::InsertItem(int row, const QString& text)
{
    LVITEM desc;
    desc.mask = LVIF_TEXT;
    desc.iItem = row;
    desc.text = text;
    return InsertItem(desc);
}

bool CListCtrl::DeleteItem(int row)
{
    if (!IsRow(row))
        return false;
    removeRow(row);
    return true;
}

bool CListCtrl::DeleteAllItems()
{
    setRowCount(0);
    return true;
}

int CListCtrl::GetItemCount() const
{
    return rowCount();
}

bool CListCtrl::SetItemText(int row, int column, const QString& text)
{
    if (!IsRow(row) || !IsColumn(column))
        return false;
    // A missing item is created quietly first, so owners hear of the new text only.
    CellItem(row, column)->setText(text);
    return true;
}

QString CListCtrl::GetItemText(int row, int column) const
{
    const QTableWidgetItem* cell = (IsRow(row) && IsColumn(column)) ? item(row, column) : nullptr;
    return cell ? cell->text() : QString();
}

bool CListCtrl::EnsureVisible(int row)
{
    if (!IsRow(row))
        return false;
    scrollTo(model()->index(row, 0));
    return true;
}

bool CListCtrl::SetCheck(int row, bool checked)
{
    if (!IsRow(row) || columnCount() == 0)
        return false;
    CellItem(row, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return true;
}

bool CListCtrl::GetCheck(int row) const
{
    return GetCheckStateImage(row) == LVIS_CHECKED;
}

// A row without a check state answers 0, which is different from unchecked. A partly checked state
// counts as unchecked.
unsigned CListCtrl::GetCheckStateImage(int row) const
{
    const QTableWidgetItem* first = (IsRow(row) && columnCount() > 0) ? item(row, 0) : nullptr;
    if (!first)
        return 0;
    const QVariant state = first->data(Qt::CheckStateRole);
    if (!state.isValid())
        return 0;
    return state.toInt() == Qt::Checked ? LVIS_CHECKED : LVIS_UNCHECKED;
}

void CListCtrl::SetExtendedStyle(unsigned style)
{
    // The new style replaces the old one whole, so a caller who adds a flag must pass the present
    // flags too. Rows that already have a check state keep it.
    m_extendedStyle = style;
    setShowGrid((style & LVS_EX_GRIDLINES) != 0);
    if (style & LVS_EX_CHECKBOXES) {
        QuietScope quiet(*this);
        for (int row = 0; row < rowCount() && columnCount() > 0; ++row)
            ApplyCheckBoxStyle(CellItem(row, 0));
    }
}

QRect CListCtrl::GetSubItemRect(int row, int column) const
{
    if (!IsRow(row) || !IsColumn(column))
        return {};
    // The rectangle follows scrolling and column widths, so it holds only until either changes.
    return visualRect(model()->index(row, column));
}

bool CListCtrl::SubItemHitTest(const QPoint& viewportPoint, int* row, int* column) const
{
    const QModelIndex index = indexAt(viewportPoint);
    if (row)
        *row = index.isValid() ? index.row() : -1;
    if (column)
        *column = index.isValid() ? index.column() : -1;
    return index.isValid();
}

void CListCtrl::OnItemChanged(int, int, unsigned)
{
}

// Callers check both indexes first. The item gets its alignment and check box before it joins the
// table, while its changes raise no signal.
QTableWidgetItem* CListCtrl::CellItem(int row, int column)
{
    if (QTableWidgetItem* existing = item(row, column))
        return existing;
    auto* cell = new QTableWidgetItem;
    if (auto* header = horizontalHeaderItem(column))
        cell->setTextAlignment(Qt::Alignment(header->textAlignment()));
    if (column == 0)
        ApplyCheckBoxStyle(cell);
    QuietScope quiet(*this);
    setItem(row, column, cell);
    return cell;
}

void CListCtrl::ApplyCheckBoxStyle(QTableWidgetItem* cell) const
{
    // An existing check state is left alone, so applying the style again cannot clear a checked
    // row.
    if ((m_extendedStyle & LVS_EX_CHECKBOXES) && !cell->data(Qt::CheckStateRole).isValid())
        cell->setCheckState(Qt::Unchecked);
}

void CListCtrl::OnDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (m_quiet > 0 || !topLeft.isValid() || !bottomRight.isValid())
        return;
    const bool state = roles.contains(Qt::CheckStateRole);
    // An empty role list means that anything may have changed; it is told as a text change, not as
    // a check-box change.
    const bool text = roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole);
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        // Check boxes count in column 0 only, so a range that starts further right tells none.
        if (state && topLeft.column() == 0) {
            OnItemChanged(row, 0, LVIF_STATE);
            emit ItemChanged(row, 0, LVIF_STATE);
        }
        if (text) {
            // Text is told cell by cell: two rows by two columns make four notifications.
            for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
                OnItemChanged(row, column, LVIF_TEXT);
                emit ItemChanged(row, column, LVIF_TEXT);
            }
        }
    }
}
