#pragma once
// The rule canvas's pictures, pens and texts. The pictures (item boxes, gate symbols, the output
// switch, the rule buttons and the selected rule's bands) are drawn in code straight into their
// rectangles, so every size stays sharp and a pixel means the same on every screen.

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;
class QPoint;

// Picture ids, as the canvas names them.
enum TFPicture : int {
    kTFPicGateAnd = 138,
    kTFPicGateNot = 140,
    kTFPicGateOr = 142,
    kTFPicConditionEmpty = 60600,
    kTFPicConditionSet = 60602,
    kTFPicActionEmpty = 60603,
    kTFPicActionSet = 60604,
    kTFPicSwitch = 60606,
    kTFPicElseSelected = 60607,
    kTFPicLayer1 = 60610,
    kTFPicLayer2 = 60611,
    kTFPicLayer3 = 60612,
    kTFPicAddRule = 60617,
    kTFPicDeleteRule = 60618,
    kTFPicConditionHover = 60619,
    kTFPicActionHover = 60620,
    kTFPicHeaderSelected = 60621,
};

// ARGB colours of the canvas.
inline constexpr QRgb kTFFrameColor = 0xFF46AAC5;      // rule frame, complete gate frame
inline constexpr QRgb kTFSeparatorColor = 0xFFB7DEE8;  // IF/THEN separator
inline constexpr QRgb kTFConnectorColor = 0xFFA4BEDD;  // connectors, buses, wires
inline constexpr QRgb kTFLiveColor = 0xFFFF8000;       // live wires, executed actions
inline constexpr QRgb kTFLabelColor = 0xFFE63704;      // "T"/"F", gate labels
inline constexpr QRgb kTFSelectedColor = 0xFF4A7EBB;   // the selected gate's wires
inline constexpr QRgb kTFMarkerColor = 0xFFFF0000;     // open stubs, incomplete gate frames
inline constexpr QRgb kTFTextColor = 0xFF000000;

void DrawTFPicture(QPainter& painter, int picture, const QRect& target);

// Text in the canvas font (string 1028) at that point size, in a rectangle with Qt alignment
// flags; CR LF line ends break lines.
void DrawTFText(QPainter& painter, const QRectF& box, int flags, const QString& text, qreal points, bool bold,
                QRgb color);

// The open-end marker of an item's output: a short line ending in a cross.
struct TFLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool operator==(const TFLine&) const = default;
};
void TFStubLines(int x, int y, TFLine (&lines)[3]);
void DrawTFLines(QPainter& painter, const TFLine* lines, int count, QRgb color, int width);
void DrawTFDot(QPainter& painter, int cx, int cy, int diameter, QRgb color);
