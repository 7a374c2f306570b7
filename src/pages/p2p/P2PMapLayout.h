#pragma once
// The geometry and texts of the peer-to-peer rule map, apart from any widget: where each box and
// its active areas lie in map coordinates, how the map scrolls under the header band, what the
// boxes say and where the header's labels and edits go.
//
// Map coordinates: x from the page's left edge, y from the top of the map area, which starts
// below the header band. Rectangles hold their left and top edge, not their right and bottom one.

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

class CP2PRule;

inline constexpr int kP2PHeaderHeight = 50;
inline constexpr int kP2PBoxLeft = 5;
inline constexpr int kP2PBoxWidth = 1000;
inline constexpr int kP2PBoxHeight = 150;
// The cell height, and the vertical bar's page and the wheel's step.
inline constexpr int kP2PRowPitch = 200;
inline constexpr int kP2PTitleHeight = 25;
// Below this client width the map scrolls sideways.
inline constexpr int kP2PFullWidth = 1010;
inline constexpr int kP2PScrollWidth = 1060;
inline constexpr int kP2PHorizontalPage = 10;
inline constexpr int kP2PVerticalLine = 20;
inline constexpr int kP2PHorizontalLine = 10;

// The parts of a box a click or the mouse can meet.
enum class EP2PArea { None, From, To, Insert, Delete };

// Box i's cell: (5, 200 i) to (1005, 200 (i + 1)); the empty box has box 0's.
QRect P2PCellRect(int index);
// Box i's 1000 x 150 rectangle at the top of its cell.
QRect P2PBoxRect(int index);
// The rectangle of one active area of box i; empty for None.
QRect P2PAreaRect(int index, EP2PArea area);
// The active area of box i under the map point: None outside the box and on its plain parts.
EP2PArea P2PAreaAt(int index, QPoint mapPoint);

// A map point on screen and back, with the two scroll positions.
QPoint P2PMapToScreen(QPoint mapPoint, int horizontalScroll, int verticalScroll);
QPoint P2PScreenToMap(QPoint screenPoint, int horizontalScroll, int verticalScroll);
// Whether box i's cell, moved by the scroll positions, meets the page's client area.
bool P2PBoxVisible(int index, int horizontalScroll, int verticalScroll, QSize clientSize);

// The vertical bar's range maximum for that many rule boxes (200 a box).
int P2PVerticalRange(int boxCount);
// The horizontal bar's range maximum at that client width; -1 when the page is wide enough to
// need no horizontal bar.
int P2PHorizontalRange(int clientWidth);
// The largest position a bar takes with that range maximum and page: the page's last unit may
// stand on the range's last unit, never beyond.
int P2PLastScrollPosition(int rangeMaximum, int page);

// The box's number: two digits at least ("00" for the empty box).
QString P2PRuleNumberText(int index);
// A channel kind's label ("DI", "DO", "Relay", "DIO", "AI", "AO"); empty for another code.
QString P2PChannelTypeText(int type);
// The remote address in dotted decimal, the first octet from the high byte.
QString P2PAddressText(uint32_t address);
// One side of a rule box: address, then slot and module, then kind and channel, on three lines.
QString P2PSideText(const QString& address, int slot, const QString& model, int type, int channel);
// The empty box's two texts.
QString P2PEmptyFromText();
QString P2PEmptyToText();
// The rule's remote side: its module's display name from the model profile table (empty when
// no profile has that key).
QString P2PFromText(const CP2PRule& rule);
// The rule's local side on a configuration with that address and that local slot's model name.
QString P2PToText(const CP2PRule& rule, const QString& localAddress, const QString& localModel);

// The header band's six items, in order: heartbeat label and edit, tolerance label and edit,
// port label and edit, for a display class of ScreenDpiClass (the wider column at 120 dpi only).
enum EP2PHeaderItem {
    kP2PHeartbeatLabel,
    kP2PHeartbeatEdit,
    kP2PToleranceLabel,
    kP2PToleranceEdit,
    kP2PPortLabel,
    kP2PPortEdit,
    kP2PHeaderItemCount
};
std::array<QRect, kP2PHeaderItemCount> P2PHeaderLayout(int dpiClass);
