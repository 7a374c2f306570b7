/*
 * Paints the list's visible cells into an image and then puts that image on the viewport in one
 * step. The paint event finds the rows and columns touched by the dirty area, builds a style
 * option for each visible cell and lets the cell's delegate draw it. Only the dirty area is
 * buffered, so the image and the painter are offset from the viewport.
 */
#include "GListCtrl.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

CGListCtrl::CGListCtrl(QWidget* parent) : CListCtrl(parent)
{
    // The image covers every pixel of the rows' area, so nothing is erased first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
}

CGListCtrl::~CGListCtrl() = default;

void CGListCtrl::paintEvent(QPaintEvent* event)
{
    QWidget* rows = viewport();
    const QRect area = event->rect();
    const qreal ratio = rows->devicePixelRatioF();
    // The image is sized in device pixels: an area of 200 by 100 at a ratio of 1.5 needs 300 by
    // 150.
    QImage image((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Cells can now be drawn at their viewport coordinates, though the image begins at the
        // area's corner.
        painter.translate(-area.topLeft());
        const int firstRow = qMax(rowAt(area.top()), 0);
        // rowAt gives -1 below the last row, which then means the last row. An empty list gives 0
        // to -1, so the loop does not run.
        const int lastRow = rowAt(area.bottom()) < 0 ? rowCount() - 1 : rowAt(area.bottom());
        const int firstColumn = qMax(columnAt(area.left()), 0);
        const int lastColumn = columnAt(area.right()) < 0 ? columnCount() - 1 : columnAt(area.right());
        const QModelIndex current = currentIndex();
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                if (isColumnHidden(column))
                    continue;
                const QModelIndex index = model()->index(row, column);
                QStyleOptionViewItem option;
                initViewItemOption(&option);
                option.rect = visualRect(index);
                if (!option.rect.intersects(area))
                    continue;
                if (selectionModel()->isSelected(index))
                    option.state |= QStyle::State_Selected;
                if (index == current && hasFocus())
                    option.state |= QStyle::State_HasFocus;
                if (!(model()->flags(index) & Qt::ItemIsEnabled))
                    option.state &= ~QStyle::State_Enabled;
                itemDelegateForIndex(index)->paint(&painter, option, index);
            }
        }
    }
    // The viewport lies below the header, so the copy never reaches it.
    QPainter screen(rows);
    screen.drawImage(area.topLeft(), image);
}
