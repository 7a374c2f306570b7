/*
 * Paints small pixmaps in memory and hands them out by resource id. LoadControlIcon picks one of
 * two line drawings, while LoadControlBitmap returns a strip on a mask colour that whoever uses
 * the strip must turn transparent. Nothing is cached, so each call for a known id draws the image
 * again.
 */
#include "ControlResources.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kHeaderImageSide = 16;

void DrawBox(QPainter& painter, int left, bool checked)
{
    const QRect box(left + 2, 2, 12, 12);
    painter.fillRect(box, Qt::white);
    painter.setPen(QColor(51, 51, 51));
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // so shrinking by one keeps the outline inside the 12 by 12 fill.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (!checked)
        return;
    QPen tick(QColor(0, 0, 0));
    tick.setWidth(2);
    painter.setPen(tick);
    painter.drawPolyline(QPolygon({QPoint(left + 4, 8), QPoint(left + 7, 11), QPoint(left + 12, 5)}));
}

QIcon DrawLibraryIcon(bool devices)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    if (devices) {
        // A rack unit with its status lights.
        painter.setBrush(QColor(220, 224, 228));
        painter.drawRoundedRect(QRectF(3, 8, 26, 16), 2, 2);
        painter.setBrush(QColor(24, 131, 126));
        for (int i = 0; i < 3; ++i)
            painter.drawEllipse(QRectF(7 + i * 6, 14, 4, 4));
    } else {
        // A sheet of settings.
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(7, 3, 18, 26));
        for (int i = 0; i < 4; ++i)
            painter.drawLine(QPointF(10, 9 + i * 5), QPointF(22, 9 + i * 5));
    }
    return QIcon(pixmap);
}

} // namespace

QColor PanelColor()
{
    return QColor(24, 131, 126);
}

QColor HeaderCheckMaskColor()
{
    return QColor(255, 0, 255);
}

QPixmap HeaderCheckBitmap()
{
    QPixmap strip(3 * kHeaderImageSide, kHeaderImageSide);
    // The first 16 pixels keep this fill and serve as the image without a box; the boxes start at
    // x = 16 and x = 32.
    strip.fill(HeaderCheckMaskColor());
    QPainter painter(&strip);
    DrawBox(painter, kHeaderImageSide, false);
    DrawBox(painter, 2 * kHeaderImageSide, true);
    return strip;
}

QPixmap LoadControlBitmap(int id)
{
    return id == IDB_HEADER_CHECK ? HeaderCheckBitmap() : QPixmap();
}

QIcon LoadControlIcon(int id)
{
    if (id == IDI_DEVICE_LIBRARY)
        return DrawLibraryIcon(true);
    if (id == IDI_CONFIG_LIBRARY)
        return DrawLibraryIcon(false);
    return {};
}
