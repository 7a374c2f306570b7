// The peer-to-peer map's geometry and texts without a widget: boxes and their active areas,
// the mapping between map and page with both scroll positions, the bars' ranges, the box texts
// and numbers and the header layout per display class.

#include "P2PMapLayout.h"
#include "P2PRuleBox.h"

#include "ModelProfiles.h"
#include "TestFolders.h"
#include "WidgetHelpers.h"
#include "properties/P2PRule.h"

#include <gtest/gtest.h>

namespace {

// Box n starts at y = 200 * n and is 150 high, which leaves a 50 pixel gap in its cell. The cells
// are built from two QPoints, and QRect counts both corners in: 5..1004 is 1000 wide and 0..199 is
// 200 high.
TEST(P2PMapLayout, BoxesAndCellsStackEveryTwoHundredPixels)
{
    struct Row {
        int index;
        QRect cell;
        QRect box;
    } rows[] = {
        {0, QRect(QPoint(5, 0), QPoint(1004, 199)), QRect(5, 0, 1000, 150)},
        {1, QRect(QPoint(5, 200), QPoint(1004, 399)), QRect(5, 200, 1000, 150)},
        {15, QRect(QPoint(5, 3000), QPoint(1004, 3199)), QRect(5, 3000, 1000, 150)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(P2PCellRect(row.index), row.cell) << row.index;
        EXPECT_EQ(P2PBoxRect(row.index), row.box) << row.index;
    }
}

// Only y depends on the index: To sits 62 below the box top, so for box 2 it starts at 400 + 62 =
// 462. None has no place and must give a null rectangle.
TEST(P2PMapLayout, ActiveAreasLieAtTheirOffsetsFromTheBox)
{
    struct Row {
        int index;
        EP2PArea area;
        QRect rect;
    } rows[] = {
        {0, EP2PArea::From, QRect(242, 62, 200, 50)},   {0, EP2PArea::To, QRect(592, 62, 200, 50)},
        {0, EP2PArea::Delete, QRect(9, 4, 19, 20)},     {0, EP2PArea::Insert, QRect(9, 127, 19, 20)},
        {2, EP2PArea::To, QRect(592, 462, 200, 50)},    {2, EP2PArea::Insert, QRect(9, 527, 19, 20)},
        {0, EP2PArea::None, QRect()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(P2PAreaRect(row.index, row.area), row.rect) << row.index << ' ' << static_cast<int>(row.area);
}

// To of box 0 starts at x 592 and is 200 wide, so 791 is the last pixel inside and 792 is out. The
// index counts as much as the point: (600, 280) lies in To of box 1, which spans y 262..311, and
// meets nothing when asked of box 0.
TEST(P2PMapLayout, APointMeetsTheAreaThatHoldsItsLeftAndTopEdgeOnly)
{
    struct Row {
        const char* name;
        int index;
        QPoint point;
        EP2PArea area;
    } rows[] = {
        {"ToTopLeft", 0, {592, 62}, EP2PArea::To},
        {"ToBottomRightInside", 0, {791, 111}, EP2PArea::To},
        {"ToRightEdgeOutside", 0, {792, 80}, EP2PArea::None},
        {"ToBottomEdgeOutside", 0, {700, 112}, EP2PArea::None},
        {"FromMiddle", 0, {340, 87}, EP2PArea::From},
        {"Connector", 0, {500, 87}, EP2PArea::None},
        {"DeleteIcon", 0, {10, 5}, EP2PArea::Delete},
        {"InsertIcon", 0, {27, 146}, EP2PArea::Insert},
        {"InsertIconBelow", 0, {27, 147}, EP2PArea::None},
        {"GapBelowBox", 0, {600, 170}, EP2PArea::None},
        {"SecondBoxToFromFirstBoxIndex", 0, {600, 280}, EP2PArea::None},
        {"SecondBoxTo", 1, {600, 280}, EP2PArea::To},
        {"LeftOfTheBox", 0, {4, 10}, EP2PArea::None},
    };
    for (const Row& row : rows)
        EXPECT_EQ(P2PAreaAt(row.index, row.point), row.area) << row.name;
}

// A page position is the map position minus the scroll, with 50 added to y for the header: (600,
// 280) scrolled by 40 and 220 lands at 600 - 40 = 560 and 280 - 220 + 50 = 110. Each row runs both
// ways, so the two functions must stay exact inverses or clicks would miss what is painted.
TEST(P2PMapLayout, MapAndPageMeetUnderTheHeaderWithBothScrollPositions)
{
    struct Row {
        QPoint map;
        int horizontal;
        int vertical;
        QPoint page;
    } rows[] = {
        {{0, 0}, 0, 0, {0, 50}},
        {{600, 280}, 0, 0, {600, 330}},
        {{600, 280}, 0, 200, {600, 130}},
        {{600, 280}, 40, 0, {560, 330}},
        {{600, 280}, 40, 220, {560, 110}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(P2PMapToScreen(row.map, row.horizontal, row.vertical), row.page);
        EXPECT_EQ(P2PScreenToMap(row.page, row.horizontal, row.vertical), row.map);
    }
}

// At vertical 250 the cell of box 0, 0..199, falls on page rows -200..-1 and is gone, while the
// cell of box 1, 200..399, falls on 0..199 and still counts.
TEST(P2PMapLayout, OnlyBoxesWhoseCellMeetsTheClientAreaAreVisible)
{
    const QSize client(900, 600);
    struct Row {
        const char* name;
        int index;
        int vertical;
        bool visible;
    } rows[] = {
        {"FirstAtTop", 0, 0, true},
        {"ThirdPartlyShown", 2, 0, true},  // cell 400..599, on the page from 450
        {"FourthBelow", 3, 0, false},      // cell from 600, on the page from 650
        {"FirstScrolledAway", 0, 250, false},
        {"SecondCellTailShown", 1, 250, true},
        {"FourthScrolledIn", 3, 200, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(P2PBoxVisible(row.index, 0, row.vertical, client), row.visible) << row.name;
    EXPECT_FALSE(P2PBoxVisible(0, 1010, 0, client)) << "scrolled sideways past the box";
}

// Each box adds 200 to the vertical range. The horizontal range is 1060 minus the width, 51 at
// 1009, but turns to -1 from a width of 1010 on, where the page hides the bar.
TEST(P2PMapLayout, BarRangesFollowTheBoxesAndTheWidth)
{
    EXPECT_EQ(P2PVerticalRange(0), 0);
    EXPECT_EQ(P2PVerticalRange(3), 600);
    struct Row {
        int width;
        int range;
    } rows[] = {{1009, 51}, {800, 260}, {1010, -1}, {1400, -1}};
    for (const Row& row : rows)
        EXPECT_EQ(P2PHorizontalRange(row.width), row.range) << row.width;
    // The last position is range - page + 1 and does not go below zero: 600 - 200 + 1 = 401, but 5
    // - 10 + 1 = -4 becomes 0.
    struct Last {
        int range;
        int page;
        int last;
    } lasts[] = {{600, 200, 401}, {200, 200, 1}, {0, 200, 0}, {260, 10, 251}, {5, 10, 0}};
    for (const Last& row : lasts)
        EXPECT_EQ(P2PLastScrollPosition(row.range, row.page), row.last) << row.range << '/' << row.page;
}

TEST(P2PMapLayout, NumbersAndSideTextsUseTwoDigits)
{
    EXPECT_EQ(P2PRuleNumberText(0), "00");
    EXPECT_EQ(P2PRuleNumberText(7), "07");
    EXPECT_EQ(P2PRuleNumberText(15), "15");
    EXPECT_EQ(P2PRuleNumberText(123), "123");
    // The address is read from its highest byte down: 0xC0A80114 is C0, A8, 01, 14, that is
    // 192.168.1.20.
    struct Row {
        uint32_t address;
        const char* text;
    } addresses[] = {{0xC0A80114u, "192.168.1.20"}, {0, "0.0.0.0"}, {0xFFFFFFFFu, "255.255.255.255"},
                     {0x0A000001u, "10.0.0.1"}};
    for (const Row& row : addresses)
        EXPECT_EQ(P2PAddressText(row.address), row.text);
    EXPECT_EQ(P2PSideText("10.0.0.1", 2, "X-D16", kP2PKindDI, 3), "10.0.0.1\nSlot02 Model:X-D16\nDI CH-03");
    EXPECT_EQ(P2PEmptyFromText(), "Peer From");
    EXPECT_EQ(P2PEmptyToText(), "Peer To");
}

TEST(P2PMapLayout, ChannelKindsShowTheirLabels)
{
    // The array position is the kind code, so the order here must match the codes. A code outside
    // 0..5 gives an empty text.
    const char* labels[] = {"DI", "DO", "Relay", "DIO", "AI", "AO"};
    for (int type = 0; type < 6; ++type)
        EXPECT_EQ(P2PChannelTypeText(type), labels[type]) << type;
    EXPECT_EQ(P2PChannelTypeText(6), "");
    EXPECT_EQ(P2PChannelTypeText(-1), "");
}

TEST(P2PMapLayout, RuleSidesNameTheRemoteModuleByItsDisplayName)
{
    CTestFolders folders;
    folders.WriteFile("program/Model/R-AI.ini", "[General]\nModel=Remote AI8\nBrainModel=1\n");
    // The model file has to exist before this call, because the display name is looked up among
    // the loaded profiles.
    LoadModelProfiles();
    CP2PRule rule;
    rule.RemoteIp = 0xC0A8010Au;
    rule.RemoteSlot = 1;
    rule.RemoteModule = "R-AI";
    rule.InputType = kP2PKindAI;
    rule.InputChannel = 4;
    rule.LocalSlot = 2;
    rule.OutputType = kP2PKindAO;
    rule.OutputChannel = 11;
    EXPECT_EQ(P2PFromText(rule), "192.168.1.10\nSlot01 Model:Remote AI8\nAI CH-04");
    // The rule supplies slot, kind and channel of the local side; address and model name come from
    // the caller.
    EXPECT_EQ(P2PToText(rule, "10.1.2.3", "X-A4T4"), "10.1.2.3\nSlot02 Model:X-A4T4\nAO CH-11");
    rule.RemoteModule = "Unknown";
    EXPECT_EQ(P2PFromText(rule), "192.168.1.10\nSlot01 Model:\nAI CH-04") << "no profile has the key";
    FreeModelProfiles();
}

// One axis at 120, or a higher value such as 144 on both, keeps the standard columns. In the wide
// layout the first, third and fifth items grow from 120, 120 and 40 to 150, 150 and 50, and what
// stands to their right shifts along.
TEST(P2PMapLayout, HeaderTakesTheWiderColumnOnlyAt120Dpi)
{
    const QRect standard[] = {QRect(10, 15, 120, 22),  QRect(130, 15, 90, 22), QRect(240, 15, 120, 22),
                              QRect(360, 15, 90, 22),  QRect(470, 15, 40, 22), QRect(510, 15, 90, 22)};
    const QRect wide[] = {QRect(10, 15, 150, 22),  QRect(160, 15, 90, 22), QRect(270, 15, 150, 22),
                          QRect(420, 15, 90, 22),  QRect(530, 15, 50, 22), QRect(580, 15, 90, 22)};
    struct Row {
        int dpiX;
        int dpiY;
        const QRect* expected;
    } rows[] = {{96, 96, standard}, {120, 120, wide}, {120, 96, standard}, {144, 144, standard}};
    for (const Row& row : rows) {
        const auto layout = P2PHeaderLayout(ScreenDpiClass(row.dpiX, row.dpiY));
        for (int i = 0; i < kP2PHeaderItemCount; ++i)
            EXPECT_EQ(layout[i], row.expected[i]) << row.dpiX << 'x' << row.dpiY << " item " << i;
    }
}

// One box takes the rows in turn, so each row also checks that the flag set by the row before is
// gone. The points are map coordinates: (600, 80) would be To of box 0 and clears both flags of
// box 1.
TEST(P2PRuleBox, HoverFlagsFollowTheMouseAndClearOutsideTheBox)
{
    CP2PRuleBox box(nullptr, 1);
    struct Row {
        const char* name;
        QPoint point;
        bool from;
        bool to;
    } rows[] = {
        {"OverTo", {600, 280}, false, true},
        {"OverFrom", {300, 280}, true, false},
        {"PlainPartOfTheBox", {500, 220}, false, false},
        {"OverToAgain", {700, 300}, false, true},
        {"OutsideTheBox", {600, 80}, false, false},
    };
    for (const Row& row : rows) {
        box.TrackMouse(row.point);
        EXPECT_EQ(box.IsOverFrom(), row.from) << row.name;
        EXPECT_EQ(box.IsOverTo(), row.to) << row.name;
    }
}

// The selection carries over from row to row. Box 0 ends at y 149, so (900, 140) selects it
// without naming an area, while (900, 180) is in the gap below and drops the selection.
TEST(P2PRuleBox, AClickSelectsInsideAndGivesTheAreaUnselectsOutside)
{
    CP2PRule rule;
    CP2PRuleBox box(&rule, 0);
    EXPECT_FALSE(box.IsSelected());
    EXPECT_FALSE(box.IsEmptyBox());
    struct Row {
        const char* name;
        QPoint point;
        bool selected;
        EP2PArea area;
    } rows[] = {
        {"To", {600, 80}, true, EP2PArea::To},
        {"Elsewhere", {900, 140}, true, EP2PArea::None},
        {"Outside", {900, 180}, false, EP2PArea::None},
        {"Delete", {10, 10}, true, EP2PArea::Delete},
        {"Insert", {10, 130}, true, EP2PArea::Insert},
        {"From", {300, 80}, true, EP2PArea::From},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(box.Click(row.point), row.area) << row.name;
        EXPECT_EQ(box.IsSelected(), row.selected) << row.name;
    }
    EXPECT_TRUE(CP2PRuleBox(nullptr, 0).IsEmptyBox());
}

} // namespace
