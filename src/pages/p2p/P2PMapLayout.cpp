/*
 * Computes where the boxes and their parts lie, and the texts they show, from the arguments and
 * fixed numbers alone; no state is kept between calls. A box's rectangle follows from its index,
 * an area's rectangle from the box's corner, and P2PAreaAt tests against those same rectangles.
 * Scrolling enters through the two point conversions, which undo each other.
 */
#include "P2PMapLayout.h"

#include "IOChannelLabels.h"

#include "ModelProfiles.h"
#include "StringTable.h"
#include "properties/P2PRule.h"

#include <algorithm>

namespace {

// Offsets from a box's top-left corner.
constexpr QRect kFromArea(237, 62, 200, 50);
constexpr QRect kToArea(587, 62, 200, 50);
constexpr QRect kDeleteArea(4, 4, 19, 20);
constexpr QRect kInsertArea(4, 127, 19, 20);

constexpr int kHeaderTop = 15;
constexpr int kHeaderHeight = 22;
// Only a display of 120 x 120 dots per inch takes the wider column.
constexpr int kDpiClass120 = 1;

// "%.02d": at least two digits.
QString TwoDigits(int number)
{
    // Zeros fill only up to the width of 2: 7 gives "07", 123 stays "123".
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

QRect P2PCellRect(int index)
{
    // The cell is 200 high and the box 150, so 50 stay blank below each box.
    return QRect(kP2PBoxLeft, kP2PRowPitch * index, kP2PBoxWidth, kP2PRowPitch);
}

QRect P2PBoxRect(int index)
{
    return QRect(kP2PBoxLeft, kP2PRowPitch * index, kP2PBoxWidth, kP2PBoxHeight);
}

QRect P2PAreaRect(int index, EP2PArea area)
{
    QRect offset;
    switch (area) {
    case EP2PArea::From:
        offset = kFromArea;
        break;
    case EP2PArea::To:
        offset = kToArea;
        break;
    case EP2PArea::Insert:
        offset = kInsertArea;
        break;
    case EP2PArea::Delete:
        offset = kDeleteArea;
        break;
    case EP2PArea::None:
        return {};
    }
    // The To area of box 2, whose corner is (5, 400), starts at (592, 462).
    return offset.translated(P2PBoxRect(index).topLeft());
}

EP2PArea P2PAreaAt(int index, QPoint mapPoint)
{
    if (!P2PBoxRect(index).contains(mapPoint))
        return EP2PArea::None;
    // The four areas do not overlap, so the order of the tests does not affect the result.
    for (EP2PArea area : {EP2PArea::To, EP2PArea::Insert, EP2PArea::Delete, EP2PArea::From}) {
        if (P2PAreaRect(index, area).contains(mapPoint))
            return area;
    }
    return EP2PArea::None;
}

QPoint P2PMapToScreen(QPoint mapPoint, int horizontalScroll, int verticalScroll)
{
    // With a vertical scroll of 200, the top of box 1 (map y 200) lands at y 50, just under the
    // header band.
    return {mapPoint.x() - horizontalScroll, kP2PHeaderHeight + mapPoint.y() - verticalScroll};
}

QPoint P2PScreenToMap(QPoint screenPoint, int horizontalScroll, int verticalScroll)
{
    return {screenPoint.x() + horizontalScroll, screenPoint.y() - kP2PHeaderHeight + verticalScroll};
}

bool P2PBoxVisible(int index, int horizontalScroll, int verticalScroll, QSize clientSize)
{
    const QRect cell = P2PCellRect(index);
    const QRect onScreen(P2PMapToScreen(cell.topLeft(), horizontalScroll, verticalScroll), cell.size());
    return onScreen.intersects(QRect(QPoint(0, 0), clientSize));
}

int P2PVerticalRange(int boxCount)
{
    return kP2PRowPitch * std::max(0, boxCount);
}

int P2PHorizontalRange(int clientWidth)
{
    // A width of 1000 gives 60; from 1010 on the result is -1.
    return clientWidth < kP2PFullWidth ? kP2PScrollWidth - clientWidth : -1;
}

int P2PLastScrollPosition(int rangeMaximum, int page)
{
    // Three boxes give a range of 600, and with a page of 200 the last position is 600 - 199 =
    // 401. A negative difference becomes 0.
    return std::max(0, rangeMaximum - std::max(page - 1, 0));
}

QString P2PRuleNumberText(int index)
{
    return TwoDigits(index);
}

QString P2PChannelTypeText(int type)
{
    // The range test comes before the label lookup, so a code outside the known kinds never
    // reaches it.
    if (type < kP2PKindDI || type > kP2PKindAO)
        return {};
    return LoadStr(IoTypeLabelId(type));
}

QString P2PAddressText(uint32_t address)
{
    // 0x01020304 gives the octets 1, 2, 3 and 4; the top one needs no mask, as the value has 32
    // bits.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFFu)
        .arg((address >> 8) & 0xFFu)
        .arg(address & 0xFFu);
}

QString P2PSideText(const QString& address, int slot, const QString& model, int type, int channel)
{
    // One arg call fills all the places together, so a percent sign with a digit inside an address
    // or model name is not taken for a place.
    return QStringLiteral("%1\nSlot%2 Model:%3\n%4 CH-%5")
        .arg(address, TwoDigits(slot), model, P2PChannelTypeText(type), TwoDigits(channel));
}

QString P2PEmptyFromText()
{
    return QStringLiteral("Peer From");
}

QString P2PEmptyToText()
{
    return QStringLiteral("Peer To");
}

QString P2PFromText(const CP2PRule& rule)
{
    const ModelProfile* profile = FindModelProfile(rule.RemoteModule);
    return P2PSideText(P2PAddressText(rule.RemoteIp), rule.RemoteSlot, profile ? profile->Model : QString(),
                       rule.InputType, rule.InputChannel);
}

QString P2PToText(const CP2PRule& rule, const QString& localAddress, const QString& localModel)
{
    // The local side pairs with the rule's output fields, as the remote side does with its input
    // fields.
    return P2PSideText(localAddress, rule.LocalSlot, localModel, rule.OutputType, rule.OutputChannel);
}

std::array<QRect, kP2PHeaderItemCount> P2PHeaderLayout(int dpiClass)
{
    struct Column {
        int x;
        int width;
    };
    // Label and edit alternate in the order of EP2PHeaderItem, and each edit starts where its
    // label ends: 10 + 120 = 130.
    static constexpr Column kStandard[] = {{10, 120}, {130, 90}, {240, 120}, {360, 90}, {470, 40}, {510, 90}};
    static constexpr Column kWide[] = {{10, 150}, {160, 90}, {270, 150}, {420, 90}, {530, 50}, {580, 90}};
    const Column* columns = dpiClass == kDpiClass120 ? kWide : kStandard;
    std::array<QRect, kP2PHeaderItemCount> rects;
    for (int i = 0; i < kP2PHeaderItemCount; ++i)
        rects[i] = QRect(columns[i].x, kHeaderTop, columns[i].width, kHeaderHeight);
    return rects;
}
