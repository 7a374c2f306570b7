/*
 * Draws the rule canvas's pictures, texts, lines and dots with plain QPainter calls. DrawTFPicture
 * picks a helper by picture id, and the helper places its shape inside the target rectangle. The
 * helpers leave pen and brush changed, so the save and restore in DrawTFPicture keep the caller's
 * painter as it was; the other drawing functions bracket their own changes the same way. Nothing
 * is kept between calls.
 */
#include "TFCanvasArt.h"

#include "StringTable.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kFontFaceId = 1028;
const QColor kOutline(70, 170, 197);
const QColor kHoverFill(155, 194, 230);
const QColor kHoverOutline(46, 117, 182);
const QColor kBandFill(221, 235, 247);
const QColor kSymbol(31, 73, 125);
const QColor kButtonFill(242, 242, 242);
const QColor kButtonOutline(166, 166, 166);

// An outline of the given width inside the rectangle.
void Outline(QPainter& p, const QRect& r, const QColor& color, int width)
{
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    // drawRect with a 1-pixel pen covers one pixel more than the rectangle's width and height,
    // hence the extra -1. The loop ends early when a small rectangle has no room for another ring.
    for (int i = 0; i < width && r.width() > 2 * i && r.height() > 2 * i; ++i)
        p.drawRect(r.adjusted(i, i, -i - 1, -i - 1));
}

void Box(QPainter& p, const QRect& r, int picture)
{
    switch (picture) {
    case kTFPicConditionEmpty:
    case kTFPicActionEmpty:
        p.fillRect(r, Qt::white);
        Outline(p, r, kOutline, 1);
        break;
    case kTFPicConditionSet:
    case kTFPicActionSet:
        p.fillRect(r, Qt::white);
        Outline(p, r, kOutline, 2);
        break;
    default:
        p.fillRect(r, kHoverFill);
        Outline(p, r, kHoverOutline, 2);
        break;
    }
}

void Plus(QPainter& p, const QPoint& c, int arm, int thickness, const QColor& color)
{
    // The length 2 * arm + 1 keeps the centre pixel in the middle. Thickness should be odd for the
    // same reason: 3 covers the centre and one pixel to each side.
    p.fillRect(QRect(c.x() - arm, c.y() - thickness / 2, 2 * arm + 1, thickness), color);
    p.fillRect(QRect(c.x() - thickness / 2, c.y() - arm, thickness, 2 * arm + 1), color);
}

void LayerButton(QPainter& p, const QRect& r)
{
    p.fillRect(r, kButtonFill);
    Outline(p, r, kButtonOutline, 1);
    Plus(p, QPoint(r.right() - 8, r.center().y()), 3, 1, QColor(0, 150, 70));
}

void RuleButton(QPainter& p, const QRect& r, bool add)
{
    p.fillRect(r, Qt::white);
    Outline(p, r, kButtonOutline, 1);
    const QPoint c = r.center();
    // Keeps the sign about 4 pixels off the nearer edges: a 20 x 20 button gives 10 - 4 = 6, a bar
    // of 13 pixels. Sides under 12 pixels get the minimum of 2.
    const int arm = std::max(2, std::min(r.width(), r.height()) / 2 - 4);
    if (add) {
        Plus(p, c, arm, 3, QColor(0, 176, 80));
    } else {
        p.fillRect(QRect(c.x() - arm, c.y() - 1, 2 * arm + 1, 3), QColor(192, 0, 0));
    }
}

void Switch(QPainter& p, const QRect& r)
{
    p.fillRect(r, Qt::white);
    // For a 44 x 32 rectangle at 0, 0 the contacts lie at x 11 and 32, y 16, and the blade climbs
    // from the left one to y 6, so the switch shows open.
    const int mid = r.top() + r.height() / 2;
    const int left = r.left() + r.width() / 4;
    const int right = r.right() - r.width() / 4;
    p.setPen(QPen(kSymbol, 2));
    p.drawLine(r.left(), mid, left, mid);
    p.drawLine(left, mid, right, r.top() + r.height() / 5);
    p.drawLine(right, mid, r.right(), mid);
    p.setBrush(kSymbol);
    p.drawEllipse(QPoint(left, mid), 2, 2);
    p.drawEllipse(QPoint(right, mid), 2, 2);
}

void Gate(QPainter& p, const QRect& r, int picture)
{
    p.fillRect(r, Qt::white);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF f(r);
    const qreal mid = f.top() + f.height() / 2;
    // The leads stop at x0 and start again at x1, so each gate body has to reach x1 at mid height
    // for the output lead to touch it.
    const qreal x0 = f.left() + f.width() * 0.2;
    const qreal x1 = f.left() + f.width() * 0.75;
    const qreal top = f.top() + f.height() * 0.15;
    const qreal bottom = f.bottom() - f.height() * 0.15;
    p.setPen(QPen(kSymbol, 1.5));
    p.drawLine(QPointF(f.left(), mid), QPointF(x0, mid));
    p.drawLine(QPointF(x1, mid), QPointF(f.right(), mid));
    QPainterPath path;
    switch (picture) {
    case kTFPicGateAnd:
        path.moveTo(x0, top);
        path.lineTo((x0 + x1) / 2, top);
        // The ellipse spans x0 to x1, so its top point is where the previous line ended. Sweeping
        // -180 degrees from 90 runs clockwise through the right side to the bottom.
        path.arcTo(QRectF(x0 + (x1 - x0) / 2 - (x1 - x0) / 2, top, x1 - x0, bottom - top), 90, -180);
        path.lineTo(x0, bottom);
        path.closeSubpath();
        break;
    case kTFPicGateOr:
        path.moveTo(x0, top);
        path.quadTo(x1 - (x1 - x0) * 0.2, top, x1, mid);
        path.quadTo(x1 - (x1 - x0) * 0.2, bottom, x0, bottom);
        path.quadTo(x0 + (x1 - x0) * 0.3, mid, x0, top);
        break;
    default: { // NOT: a triangle and its bubble
        // The triangle's tip stops one bubble diameter short of x1, so the circle fills the gap
        // and ends at x1.
        const qreal bubble = f.height() * 0.12;
        path.moveTo(x0, top);
        path.lineTo(x1 - 2 * bubble, mid);
        path.lineTo(x0, bottom);
        path.closeSubpath();
        path.addEllipse(QPointF(x1 - bubble, mid), bubble, bubble);
        break;
    }
    }
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.restore();
}

} // namespace

void DrawTFPicture(QPainter& painter, int picture, const QRect& target)
{
    if (target.isEmpty())
        return;
    painter.save();
    switch (picture) {
    case kTFPicConditionEmpty:
    case kTFPicConditionSet:
    case kTFPicConditionHover:
    case kTFPicActionEmpty:
    case kTFPicActionSet:
    case kTFPicActionHover:
        Box(painter, target, picture);
        break;
    case kTFPicSwitch:
        Switch(painter, target);
        break;
    case kTFPicElseSelected:
    case kTFPicHeaderSelected:
        painter.fillRect(target, kBandFill);
        break;
    case kTFPicLayer1:
    case kTFPicLayer2:
    case kTFPicLayer3:
        LayerButton(painter, target);
        break;
    case kTFPicAddRule:
    case kTFPicDeleteRule:
        RuleButton(painter, target, picture == kTFPicAddRule);
        break;
    case kTFPicGateAnd:
    case kTFPicGateOr:
    case kTFPicGateNot:
        Gate(painter, target, picture);
        break;
    default:
        break;
    }
    painter.restore();
}

void DrawTFText(QPainter& painter, const QRectF& box, int flags, const QString& text, qreal points, bool bold,
                QRgb color)
{
    if (text.isEmpty())
        return;
    QFont font(LoadStr(kFontFaceId));
    font.setPointSizeF(points);
    font.setBold(bold);
    painter.save();
    painter.setFont(font);
    // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb ignores.
    painter.setPen(QColor::fromRgba(color));
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    painter.drawText(box, flags, shown);
    painter.restore();
}

void TFStubLines(int x, int y, TFLine (&lines)[3])
{
    // From 100, 50 the line runs to 110, 50, and the cross reaches 4 pixels each way around that
    // end.
    lines[0] = {x, y, x + 10, y};
    lines[1] = {x + 6, y - 4, x + 14, y + 4};
    lines[2] = {x + 6, y + 4, x + 14, y - 4};
}

void DrawTFLines(QPainter& painter, const TFLine* lines, int count, QRgb color, int width)
{
    painter.save();
    painter.setPen(QPen(QColor::fromRgba(color), width));
    for (int i = 0; i < count; ++i)
        painter.drawLine(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
    painter.restore();
}

void DrawTFDot(QPainter& painter, int cx, int cy, int diameter, QRgb color)
{
    painter.save();
    // Without a pen the ellipse keeps to the given diameter. An odd diameter centres on the pixel
    // cx, cy; an even one lies half a pixel up and left.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(color));
    painter.drawEllipse(QRect(cx - diameter / 2, cy - diameter / 2, diameter, diameter));
    painter.restore();
}
