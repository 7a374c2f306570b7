#include "RowChooser.h"

#include "ListCtrl.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

CRowChooser::CRowChooser(CListCtrl* list) : QObject(list), m_list(list), m_viewport(list->viewport())
{
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_viewport->installEventFilter(this);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] { emit RowChosen(ChosenRow()); });
}

int CRowChooser::ChosenRow() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void CRowChooser::Choose(int row)
{
    if (row < 0 || row >= m_list->GetItemCount()) {
        m_list->clearSelection();
        m_list->setCurrentIndex(QModelIndex());
        return;
    }
    m_list->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool CRowChooser::eventFilter(QObject* watched, QEvent* event)
{
    // Qt keeps a single selection when the click hits no row; a report list drops it. The viewport
    // goes before this chooser when the list is destroyed and still sends its last events here,
    // with the list half gone: compare the stored pointer and ask the list nothing until a click.
    if (event->type() == QEvent::MouseButtonPress && watched == m_viewport
        && m_list->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y()) < 0) {
        Choose(-1);
        return true;
    }
    return false;
}
