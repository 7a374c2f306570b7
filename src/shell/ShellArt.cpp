/*
 * Paints the shell's icons and pictures in code, so no image files are needed. The public
 * functions pick a size and compose a few shared shapes (page, folder, disk, device, plus), mostly
 * through Drawn, which supplies a transparent canvas and a ready painter. Later shapes cover
 * earlier ones, so the order of the calls matters. Nothing is cached here: each call paints anew,
 * and since QPixmap needs the GUI application object, none may run before that exists.
 */
#include "ShellArt.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// A transparent picture of the size, drawn by the function with antialiasing on.
QPixmap Drawn(int w, int h, const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is returned; a pixmap should not be
        // handed on while a painter is still active on it.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    return pixmap;
}

// The top right corner is cut off by a quarter of the width, on both axes. For the 18 wide page at
// (7, 3) the cut is 4.5, running from (20.5, 3) to (25, 7.5).
void DrawPage(QPainter& p, const QRectF& r, const QColor& fill)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - r.width() / 4, r.top());
    path.lineTo(r.right(), r.top() + r.width() / 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(fill);
    p.drawPath(path);
}

// The lower 80 percent is the body and the tab fills the strip above its left end. In a 26 x 20
// rectangle the tab is 10.4 x 4 and the body 16 high.
void DrawFolder(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(120, 90, 20), 1.5));
    p.setBrush(QColor(240, 196, 80));
    p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.2, r.width(), r.height() * 0.8), 2, 2);
    p.drawRect(QRectF(r.left(), r.top(), r.width() * 0.4, r.height() * 0.2));
}

void DrawDisk(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(20, 40, 90), 1.5));
    p.setBrush(QColor(60, 100, 190));
    p.drawRoundedRect(r, 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top(), r.width() * 0.6, r.height() * 0.35));
}

void DrawDevice(QPainter& p, const QRectF& r, const QColor& body)
{
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(body);
    p.drawRoundedRect(r, 2, 2);
    p.setBrush(QColor(120, 230, 120));
    const qreal d = r.height() / 5;
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QRectF(r.left() + d * (0.6 + 1.5 * i), r.top() + d, d, d));
}

// s is half the length of an arm. With c at (24, 8) and s = 5 the horizontal arm runs from 19 to
// 29, which leaves room for the 3 wide pen within a 32 pixel picture.
void DrawPlus(QPainter& p, const QPointF& c, qreal s)
{
    p.setPen(QPen(QColor(20, 140, 40), 3));
    p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x(), c.y() + s));
}

} // namespace

// The index follows the order of the toolbar buttons, so moving a button means moving its case
// too.
QPixmap ToolbarPicture(int index)
{
    return Drawn(32, 32, [index](QPainter& p) {
        switch (index) {
        case 0: // New
            DrawPage(p, QRectF(7, 3, 18, 26), Qt::white);
            break;
        case 1: // Open
            DrawFolder(p, QRectF(3, 7, 26, 20));
            break;
        case 2: // Save
            DrawDisk(p, QRectF(5, 5, 22, 22));
            break;
        case 3: // Search
            p.setPen(QPen(QColor(40, 40, 40), 3));
            p.setBrush(QColor(200, 230, 255));
            p.drawEllipse(QRectF(5, 5, 16, 16));
            // The lens has its centre at (13, 13) and radius 8, so its rim crosses the diagonal
            // near 18.7; starting the handle at 19 makes the two meet.
            p.drawLine(QPointF(19, 19), QPointF(28, 28));
            break;
        case 4: // Web Console
            p.setPen(QPen(QColor(20, 80, 160), 2));
            p.setBrush(QColor(170, 210, 250));
            p.drawEllipse(QRectF(4, 4, 24, 24));
            p.drawLine(QPointF(4, 16), QPointF(28, 16));
            p.drawEllipse(QRectF(11, 4, 10, 24));
            break;
        case 5: // Add Configuration
            DrawDevice(p, QRectF(3, 10, 22, 14), QColor(210, 210, 210));
            DrawPlus(p, QPointF(24, 8), 5);
            break;
        case 6: // Add from File
            DrawPage(p, QRectF(5, 4, 16, 22), Qt::white);
            DrawPlus(p, QPointF(24, 22), 5);
            break;
        case 7: // Save to File
            DrawPage(p, QRectF(4, 3, 16, 22), Qt::white);
            // Drawn after the page so that the disk covers its lower right corner.
            DrawDisk(p, QRectF(15, 15, 14, 14));
            break;
        case 8: // Delete
            p.setPen(QPen(QColor(200, 30, 30), 4));
            p.drawLine(QPointF(8, 8), QPointF(24, 24));
            p.drawLine(QPointF(24, 8), QPointF(8, 24));
            break;
        default:
            break;
        }
    });
}

// The indexes have gaps, and an unlisted one yields an icon holding a blank 16 x 16 picture rather
// than a null icon.
QIcon TreeStateImage(int index)
{
    return QIcon(Drawn(16, 16, [index](QPainter& p) {
        switch (index) {
        case 4: // a setting item
            p.setPen(QPen(QColor(60, 60, 60), 1));
            p.setBrush(kPanelColor);
            p.drawEllipse(QRectF(4, 4, 8, 8));
            break;
        case 5: // a device that answers
            DrawDevice(p, QRectF(1, 4, 14, 9), QColor(200, 200, 200));
            break;
        case 6: // a configuration
            DrawPage(p, QRectF(3, 1, 10, 14), QColor(255, 250, 220));
            break;
        case 11: // a device that does not answer
            DrawDevice(p, QRectF(1, 4, 14, 9), QColor(120, 120, 120));
            // Set after DrawDevice, which leaves its own dark pen in the painter; the cross would
            // otherwise not be red.
            p.setPen(QPen(QColor(200, 30, 30), 2));
            p.drawLine(QPointF(9, 9), QPointF(15, 15));
            p.drawLine(QPointF(15, 9), QPointF(9, 15));
            break;
        default:
            break;
        }
    }));
}

QPixmap LogoPicture()
{
    QPixmap pixmap(66, 24);
    pixmap.fill(kPanelColor);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Arial"));
    // A size in pixels keeps the text fitted to the 24 pixel height whatever the screen's
    // resolution in dots per inch.
    font.setPixelSize(17);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("Orvak"));
    // Ends painting before the pixmap is returned, as the inner block in Drawn does.
    p.end();
    return pixmap;
}

QIcon ProgramIcon()
{
    return QIcon(Drawn(64, 64, [](QPainter& p) {
        // Leaves the background without an outline. DrawDevice sets a pen of its own, so the
        // device still gets one.
        p.setPen(Qt::NoPen);
        p.setBrush(kPanelColor);
        p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
        DrawDevice(p, QRectF(12, 20, 40, 24), QColor(235, 235, 235));
    }));
}

QIcon DeviceLibraryIcon()
{
    return QIcon(Drawn(32, 32, [](QPainter& p) {
        DrawDevice(p, QRectF(2, 6, 22, 14), QColor(230, 230, 230));
        DrawDevice(p, QRectF(8, 14, 22, 14), QColor(210, 210, 210));
    }));
}

QIcon ConfigLibraryIcon()
{
    return QIcon(Drawn(32, 32, [](QPainter& p) {
        DrawPage(p, QRectF(4, 2, 18, 24), QColor(255, 250, 220));
        DrawPage(p, QRectF(10, 6, 18, 24), Qt::white);
    }));
}
