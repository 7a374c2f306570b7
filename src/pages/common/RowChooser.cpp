#include "RowChooser.h"

#include "ListCtrl.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

CRowChooser::CRowChooser(CListCtrl* list) : QObject(list), m_list(list)
{
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->viewport()->installEventFilter(this);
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
    // Qt keeps a single selection when the click hits no row; a report list drops it.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress
        && m_list->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y()) < 0) {
        Choose(-1);
        return true;
    }
    return false;
}
