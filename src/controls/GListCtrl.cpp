#include "GListCtrl.h"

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
    if (m_renderingImage) {
        CListCtrl::paintEvent(event);
        return;
    }
    QWidget* rows = viewport();
    const qreal ratio = rows->devicePixelRatioF();
    QImage image((QSizeF(rows->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    m_renderingImage = true;
    rows->render(&image, QPoint(), QRegion(rows->rect()), QWidget::RenderFlags());
    m_renderingImage = false;
    // The viewport lies below the header, so the copy never reaches it.
    QPainter painter(rows);
    painter.drawImage(event->rect().topLeft(), image, QRectF(QPointF(event->rect().topLeft()) * ratio,
                                                           QSizeF(event->rect().size()) * ratio));
}
