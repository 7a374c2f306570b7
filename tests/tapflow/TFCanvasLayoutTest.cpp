// The rule canvas's geometry without painting: the layout record's formulas, every item's boxes,
// marks and connectors, the gates' buses and wire routes, a rule's height, ELSE band, output
// lines and buttons; and the page: stacking of the bands and the scroll ranges and steps.

#include "RuleItems.h"
#include "TFCanvasMetrics.h"
#include "TFproperty.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// TFLine, outside the unnamed one below. With it a failed comparison shows a line as
// (170,85)-(180,85) instead of falling back to a generic dump of the object.
inline void PrintTo(const TFLine& l, std::ostream* os)
{
    *os << '(' << l.x1 << ',' << l.y1 << ")-(" << l.x2 << ',' << l.y2 << ')';
}

namespace {

// Returning a std::vector by value gives both sides of EXPECT_EQ the same type, so a whole route
// is compared in drawing order and printed line by line when it differs.
std::vector<TFLine> Segments(const TFWire& wire)
{
    return wire.segments;
}

// A page of the 990 x 600 canvas, as the form creates it.
class CanvasPageTest : public ::testing::Test {
protected:
    // Width comes first here, while the TFCanvasMetrics constructor takes the height first. The
    // new page already has rule 0 at top 6, holding an unset condition 0, THEN 0 and ELSE 0 and
    // the unused gates 0, 8 and 16, so the tests look those up without adding them.
    CanvasPageTest() { m_page.CreatePage(990, 600); }
    CTFRule* Rule(int index) { return m_page.FindRule(index); }
    CTFproperty m_page{nullptr, nullptr};
};

TEST(TFCanvasMetricsTest, FormulasTruncateTowardZero)
{
    // The values are stored by position, not by name. Two of them traced: in the 393-wide row
    // actionColumnX is 393 - 172 = 221 and its half is 110, not 111; in the 190-wide row the same
    // subtraction leaves 18, and the columns to its left go negative.
    struct Row {
        int w, h;
        std::vector<int> fields; // 1 to 22 in order
    };
    // 990 x 600 is the canvas the form passes; the others have negative intermediates that are
    // not whole: (b - 48) x -0.5 and f x -0.5 on odd values, and divisions of negative numbers.
    const Row rows[] = {
        {990, 600, {600, 990, 818, 172, 409, 892, 198, 298, 476, 654, 748, 80, 748, 345, 814, 345, 760, 327, 44, 32, 7, 42}},
        {393, 564, {564, 393, 221, 172, 110, 295, 49, 74, 103, 132, 151, 76, 151, 323, 217, 323, 163, 305, 44, 32, 8, 42}},
        {190, 20, {20, 190, 18, 172, 9, 92, -1, 0, -21, -42, -52, 16, -52, 27, 14, 27, -40, 9, 44, 32, 12, 42}},
    };
    for (const Row& row : rows) {
        // The row keeps width before height but the constructor wants height before width. Both
        // are ints, so swapping them would still compile and merely give wrong numbers.
        const TFCanvasMetrics m(row.h, row.w);
        // This list has to keep the order of the numbers in the rows, because the vectors are
        // compared element by element. Comparing all 22 at once lets one failure show the complete
        // record for that canvas size.
        const std::vector<int> got = {m.canvasHeight, m.canvasWidth, m.actionColumnX, m.actionColumnWidth,
                                      m.actionColumnHalfX, m.rightMarginX, m.gateColumnWidth, m.gateColumn1X,
                                      m.gateColumn2X, m.layer3OutputX, m.busX, m.thenJoinOffset, m.outputBusX,
                                      m.bandCenterY, m.actionEntryX, m.bandCenterY2, m.switchLeftX, m.bandLabelY,
                                      m.switchWidth, m.switchHeight, m.actionYOffset, m.elseRowOffset};
        EXPECT_EQ(got, row.fields) << row.w << " x " << row.h;
    }
}

// Condition rows are 67 pixels apart and start 62 below the rule's top. Row n therefore stands at
// 6 + 62 + 67n: row 0 at 68, row 3 at 269 and row 7 at 537.
TEST_F(CanvasPageTest, ConditionBoxesMarksAndStubs)
{
    CTFRule* rule = Rule(0);
    // The expected coordinates below are absolute page positions that include this top of 6, so
    // the test stops here if the rule stands elsewhere.
    ASSERT_EQ(rule->GetTop(), 6);
    CTFTrigger* first = rule->FindTrigger(0);
    first->SetConfigured(1);
    rule->CreateTriggerHintText();
    CTFTrigger* last = rule->AddTrigger(7);
    // The rectangles are read after this refresh, which places the condition that was just added
    // along with the older one.
    m_page.RefreshCanvas();

    EXPECT_EQ(first->GetBoxRect(), QRect(50, 68, 120, 35));
    // The wire leaves at x 50 + 120 = 170, one past QRect::right(), which is 169, and at the box's
    // middle, 68 + 35 / 2 = 85 in whole numbers.
    EXPECT_EQ(first->GetOutputPoint(), QPoint(170, 85));
    // The add mark fills the place the next condition would take: 68 + 67 = 135, with the same
    // size as a box.
    EXPECT_EQ(first->GetAddRect(), QRect(50, 135, 120, 35));
    EXPECT_EQ(first->GetAddTextRect(), QRect(75, 147, 80, 13));
    EXPECT_EQ(first->GetStubLines()[0], (TFLine{170, 85, 180, 85}));
    // This line and the next form a small cross around (180, 85), the end of the ten-pixel stub,
    // reaching four pixels in each direction.
    EXPECT_EQ(first->GetStubLines()[1], (TFLine{176, 81, 184, 89}));
    EXPECT_EQ(first->GetStubLines()[2], (TFLine{176, 89, 184, 81}));
    EXPECT_EQ(first->GetBoxPosition(3), QPoint(50, 269));
    // The last row has no add mark.
    EXPECT_EQ(last->GetBoxRect(), QRect(50, 537, 120, 35));
    EXPECT_TRUE(last->GetAddRect().isEmpty());
    EXPECT_TRUE(last->GetAddTextRect().isEmpty());
}

// Actions are stacked 33 pixels apart, and the ELSE part has no fixed place: it starts below the
// THEN rows, so a change to the THEN list moves the ELSE band and its boxes as well.
TEST_F(CanvasPageTest, ActionBoxesMarksAndConnectors)
{
    CTFRule* rule = Rule(0);
    CTFThenEvent* then0 = rule->FindThenEvent(0);
    CTFElseEvent* else0 = rule->FindElseEvent(0);
    then0->SetConfigured(1);
    else0->SetConfigured(1);
    rule->CreateThenHintText();
    CTFElseEvent* else1 = rule->AddElseEvent(1);
    m_page.RefreshCanvas();

    EXPECT_EQ(then0->GetBoxRect(), QRect(845, 41, 130, 22));
    EXPECT_EQ(then0->GetAddRect(), QRect(845, 74, 130, 22));
    EXPECT_EQ(then0->GetAddClickRect(), then0->GetAddRect());
    // A THEN connector runs left from the middle of its box, 41 + 11 = 52, to the bus at x 748.
    // Its second line goes on to y 86, which is the rule's top of 6 plus the join offset of 80.
    EXPECT_EQ(then0->GetConnectors()[0], (TFLine{845, 52, 748, 52}));
    EXPECT_EQ(then0->GetConnectors()[1], (TFLine{748, 52, 748, 86}));
    // The row of the add mark counts as taken: THEN 0 is at 41, its mark at 74, and the band
    // follows one row later at 107. The first ELSE box starts 35 below the band's top.
    EXPECT_EQ(rule->GetElseBandRect(), QRect(824, 107, 172, 30));
    EXPECT_EQ(else0->GetBoxRect(), QRect(845, 142, 130, 22));
    EXPECT_EQ(else0->GetConnectors()[0], (TFLine{845, 153, 814, 153}));
    // ELSE connectors meet at the height of ELSE 0, so for ELSE 0 itself the vertical line has no
    // length. For ELSE 1 it climbs from 175 + 11 = 186 to 153.
    EXPECT_EQ(else0->GetConnectors()[1], (TFLine{814, 153, 814, 153}));
    EXPECT_EQ(else1->GetBoxRect(), QRect(845, 175, 130, 22));
    EXPECT_EQ(else1->GetConnectors()[1], (TFLine{814, 186, 814, 153}));

    // A full THEN list moves the ELSE band up to one row below its last action.
    for (int i = 1; i <= 7; ++i)
        rule->AddThenEvent(i)->SetConfigured(1);
    m_page.RefreshCanvas();
    // With eight actions there is no add mark and no row kept for one. THEN 7 is at 41 + 7 * 33 =
    // 272, the band at 305 and ELSE 0 at 340; counting a mark's row would put them 33 lower.
    EXPECT_TRUE(rule->FindThenEvent(7)->GetAddRect().isEmpty());
    EXPECT_EQ(rule->GetElseBandRect(), QRect(824, 305, 172, 30));
    EXPECT_EQ(else0->GetBoxRect(), QRect(845, 340, 130, 22));
}

// Gate numbers run in blocks of eight: 0 to 7 are layer 1, 8 to 15 layer 2, and 16 is in layer 3.
// The three gates here are the first of their layers, so they share a height and differ in their
// column.
TEST_F(CanvasPageTest, GateBoxesHeadersAddButtonsAndBuses)
{
    CTFRule* rule = Rule(0);
    CTFGate* g0 = rule->FindGateById(0);
    CTFGate* g8 = rule->FindGateById(8);
    CTFGate* g16 = rule->FindGateById(16);
    m_page.RefreshCanvas();

    // Within a column the offsets are the same for the three gates: the header text starts 14 left
    // of the box and 15 above it, the header bitmap 15 left at the box's own height.
    struct {
        CTFGate* gate;
        QRect box;
        QRect headerText;
        QRect headerBitmap;
        int bus;
    } rows[] = {{g0, {304, 70, 48, 30}, {290, 55, 82, 35}, {289, 70, 78, 30}, 195},
                {g8, {482, 70, 48, 30}, {468, 55, 82, 35}, {467, 70, 78, 30}, 373},
                {g16, {660, 70, 48, 30}, {646, 55, 82, 35}, {645, 70, 78, 30}, 595}};
    for (const auto& row : rows) {
        EXPECT_EQ(row.gate->GetBoxRect(), row.box) << row.gate->GetGateID();
        EXPECT_EQ(row.gate->GetHeaderTextRect(), row.headerText) << row.gate->GetGateID();
        EXPECT_EQ(row.gate->GetHeaderBitmapRect(), row.headerBitmap) << row.gate->GetGateID();
        EXPECT_TRUE(row.gate->GetAddClickRect().isEmpty()) << row.gate->GetGateID();
        EXPECT_EQ(row.gate->GetBusX(), row.bus) << row.gate->GetGateID();
        // The label is 16 wide and starts 8 left of the bus, which centres it on the bus line.
        EXPECT_EQ(row.gate->GetBusLabelRect(), QRect(row.bus - 8, 67, 16, 8)) << row.gate->GetGateID();
    }
    EXPECT_EQ(g0->GetOutputPoint(), QPoint(354, 85));
    EXPECT_EQ(g0->GetInputPoint(), QPoint(303, 85));
    // Each of the eight gates in a layer has its own vertical bus, 13 pixels from the next, so
    // wires to different gates don't run on top of each other. The last lane, 195 + 7 * 13 = 286,
    // still ends left of the header bitmap at 289.
    EXPECT_EQ(g0->GetLayer1Buses(), (std::array<int, 8>{195, 208, 221, 234, 247, 260, 273, 286}));
    EXPECT_EQ(g0->GetLayer2Buses(), (std::array<int, 8>{373, 386, 399, 412, 425, 438, 451, 464}));
    // The drop channel lies one lane left of the first bus, 195 - 13 = 182, and is where routes
    // change height before crossing to a later layer. The second one follows the same rule: 373 -
    // 13 = 360.
    EXPECT_EQ(g0->GetDropChannel1(), 182);
    EXPECT_EQ(g0->GetDropChannel2(), 360);
    EXPECT_EQ(g0->GetLayer3Bus(), 595);
    EXPECT_EQ(g0->GetStubLines()[0], (TFLine{354, 85, 364, 85}));

    // A used first gate loses its header and offers the next row; layer 3 never does.
    UseGate(*rule, 0, AND_LOGIC);
    UseGate(*rule, 16, AND_LOGIC);
    m_page.RefreshCanvas();
    EXPECT_TRUE(g0->GetHeaderTextRect().isEmpty());
    // The add button stands one gate row further down, 70 + 67 = 137, and keeps the header's x and
    // width.
    EXPECT_EQ(g0->GetAddClickRect(), QRect(290, 137, 82, 30));
    EXPECT_EQ(g0->GetAddBitmapRect(), QRect(289, 137, 78, 30));
    EXPECT_TRUE(g16->GetAddClickRect().isEmpty());
    // In the simulation nothing offers an add.
    rule->SetSimulationMode(1);
    // The mode alone doesn't alter rectangles that were already worked out; the gate has to lay
    // itself out again before they are read.
    g0->UpdateLayout();
    EXPECT_TRUE(g0->GetAddClickRect().isEmpty());
}

// The route depends on the layers of source and target. Neighbours are joined by one straight
// line, while a wire that skips a layer drops in a channel and crosses between two rows, clear of
// the gate boxes.
TEST_F(CanvasPageTest, EveryWireRouteOfTheTable)
{
    CTFRule* rule = Rule(0);
    // Condition 0 exists from the start and is merely configured; 1 and 2 have to be added first.
    for (int i = 0; i <= 2; ++i)
        rule->FindTrigger(i) ? rule->FindTrigger(i)->SetConfigured(1) : rule->AddTrigger(i)->SetConfigured(1);
    CTFGate* g0 = UseGate(*rule, 0, AND_LOGIC);
    CTFGate* g1 = UseGate(*rule, 1, NOT_LOGIC);
    CTFGate* g8 = UseGate(*rule, 8, OR_LOGIC);
    CTFGate* g9 = UseGate(*rule, 9, NOT_LOGIC);
    CTFGate* g16 = UseGate(*rule, 16, AND_LOGIC);
    Feed(g0, rule->FindTrigger(1)); // layer 1, condition
    Feed(g8, rule->FindTrigger(2)); // layer 2, condition
    Feed(g9, g1);                   // layer 2, layer-1 gate
    Feed(g16, rule->FindTrigger(0)); // layer 3, condition
    Feed(g16, g0);                   // layer 3, layer-1 gate
    Feed(g16, g8);                   // layer 3, layer-2 gate
    m_page.RefreshCanvas();
    // Gate 1 is left out because nothing feeds it: it serves here as a source for gate 9.
    for (CTFGate* g : {g0, g8, g9, g16})
        g->BuildWires();

    ASSERT_EQ(g0->GetWires().size(), 1u);
    // Condition 1 is in the second row, so its wire runs at 85 + 67 = 152 and ends on gate 0's
    // bus.
    EXPECT_EQ(Segments(g0->GetWires()[0]), (std::vector<TFLine>{{170, 152, 195, 152}}));
    EXPECT_EQ(g0->GetWires()[0].junction, QPoint(195, 152));
    ASSERT_EQ(g8->GetWires().size(), 1u);
    // Condition 2 leaves at 219 and drops 42 in the channel to 261 before it crosses layer 1 to
    // gate 8's bus.
    EXPECT_EQ(Segments(g8->GetWires()[0]),
              (std::vector<TFLine>{{170, 219, 182, 219}, {182, 219, 182, 261}, {182, 261, 373, 261}}));
    EXPECT_EQ(g8->GetWires()[0].junction, QPoint(373, 261));
    ASSERT_EQ(g9->GetWires().size(), 1u);
    // Gate 9 is second in its layer and so uses the second lane, 373 + 13 = 386.
    EXPECT_EQ(Segments(g9->GetWires()[0]), (std::vector<TFLine>{{354, 152, 386, 152}}));
    ASSERT_EQ(g16->GetWires().size(), 3u); // conditions first, then up gates in link order
    EXPECT_EQ(Segments(g16->GetWires()[0]),
              (std::vector<TFLine>{{170, 85, 182, 85}, {182, 85, 182, 127}, {182, 127, 595, 127}}));
    // A layer-1 gate drops 32 in the second channel, from 85 to 117, where a condition drops 42 to
    // 127. The different depths keep the two crossings apart in the same gap between rows.
    EXPECT_EQ(Segments(g16->GetWires()[1]),
              (std::vector<TFLine>{{354, 85, 360, 85}, {360, 85, 360, 117}, {360, 117, 595, 117}}));
    EXPECT_EQ(g16->GetWires()[1].junction, QPoint(595, 117));
    EXPECT_EQ(Segments(g16->GetWires()[2]), (std::vector<TFLine>{{532, 85, 595, 85}}));
    // The pair holds the larger y first, that is the lowest junction and then the highest, taken
    // from 127, 117 and 85. The bus line drawn from it runs the other way, from top to bottom.
    EXPECT_EQ(g16->GetBusSpan(), std::make_pair(127, 85));
    EXPECT_EQ(g16->GetBusLine(), (TFLine{595, 85, 595, 127}));
    EXPECT_EQ(g16->GetInputLine(), (TFLine{657, 85, 595, 85}));
    EXPECT_EQ(g16->GetInputJunction(), QPoint(595, 85));

    // Live wires: only TRUE inputs, each carried on to the gate's input.
    rule->FindTrigger(0)->SetLiveState(1);
    // The sources are evaluated before the live wires are built, because gate 16 picks its wires
    // by their results. Gate 8 has condition 2 as its one input, which is FALSE too, so of three
    // wires the one from condition 0 remains.
    g0->EvaluateOutput(); // condition 1 is FALSE: gate 0 is FALSE
    g8->EvaluateOutput();
    g16->BuildLiveWires();
    ASSERT_EQ(g16->GetLiveWires().size(), 1u);
    EXPECT_EQ(Segments(g16->GetLiveWires()[0]),
              (std::vector<TFLine>{{170, 85, 182, 85}, {182, 85, 182, 127}, {182, 127, 595, 127},
                                   {595, 127, 595, 85}, {595, 85, 656, 85}}));
}

// A rule's height is the top of its lowest item, less the rule's top, plus 67 for the item's row
// and another 67 when a further item could follow. A new rule gives 142 - 6 + 134 = 270.
TEST_F(CanvasPageTest, RuleHeightTakesTheLowestItemAndItsAddRow)
{
    struct Row {
        const char* name;
        std::function<void(CTFRule&)> build;
        int height;
    };
    // The inner lambda copies last, since it is stored in the table and runs after this call has
    // returned.
    auto conditions = [](int last) {
        return [last](CTFRule& r) {
            r.FindTrigger(0)->SetConfigured(1);
            for (int i = 1; i <= last; ++i)
                r.AddTrigger(i)->SetConfigured(1);
        };
    };
    const Row rows[] = {
        {"a new rule: ELSE 0 is lowest", [](CTFRule&) {}, 142 - 6 + 134},
        {"condition 6 keeps its add row", conditions(6), 470 - 6 + 134},
        {"condition 7 has none", conditions(7), 537 - 6 + 67},
        {"ELSE 6", [](CTFRule& r) { for (int i = 1; i <= 6; ++i) r.AddElseEvent(i); }, 340 - 6 + 134},
        {"gate 15 has none", [](CTFRule& r) {
             // Gate 15 is in the eighth row, 70 + 7 * 67 = 539, the last of layer 2, so no add row
             // is due.
             for (int d = 0; d <= 7; ++d)
                 UseGate(r, 8 + d, AND_LOGIC);
         }, 539 - 6 + 67},
        {"ELSE 7 below THEN 7 is cut to 600", [](CTFRule& r) {
             // The added actions stay unset and still count towards the height. Eight THEN rows
             // push ELSE 7 down to 340 + 231 = 571, which would give 571 - 6 + 67 = 632 without
             // the limit.
             for (int i = 1; i <= 7; ++i) {
                 r.AddThenEvent(i);
                 r.AddElseEvent(i);
             }
         }, 600},
    };
    for (const Row& row : rows) {
        // A fresh page for each row keeps the items of one case from raising the height of the
        // next.
        CTFproperty page(nullptr, nullptr);
        page.CreatePage(990, 600);
        row.build(*page.FindRule(0));
        page.RefreshCanvas();
        EXPECT_EQ(page.FindRule(0)->GetHeight(), row.height) << row.name;
    }
}

TEST_F(CanvasPageTest, OutputLinesButtonsAndSwitchCorner)
{
    CTFRule* rule = Rule(0);
    m_page.RefreshCanvas();
    rule->SetOutputDrawInf();
    const auto& s = rule->GetOutputSegments();
    // These four lines lead from the ELSE actions back to the gates: from the action entry to the
    // switch, whose 44 pixels from 760 to 804 stay open, then to the bus, up to the first row and
    // left to the third gate column.
    EXPECT_EQ(s[0], (TFLine{804, 153, 814, 153}));
    EXPECT_EQ(s[1], (TFLine{760, 153, 748, 153}));
    EXPECT_EQ(s[2], (TFLine{748, 153, 748, 85}));
    EXPECT_EQ(s[3], (TFLine{748, 85, 654, 85}));
    // Lines A, B and C start at the same bus point and reach back to the outputs of the
    // conditions, layer 1 and layer 2 in turn.
    EXPECT_EQ(rule->GetLineA(), (TFLine{748, 85, 170, 85}));
    EXPECT_EQ(rule->GetLineB(), (TFLine{748, 85, 353, 85}));
    EXPECT_EQ(rule->GetLineC(), (TFLine{748, 85, 531, 85}));

    // Number column first, buttons second: the tests keep this order wherever they read the two
    // buttons, which stand at the foot of that column, delete above add.
    rule->UpdateRuleButtonRect();
    rule->UpdateAddDeleteRect();
    EXPECT_EQ(rule->GetNumberRect(), QRect(6, 6, 25, 270));
    EXPECT_EQ(rule->GetRuleRect(), QRect(6, 6, 990, 270));
    EXPECT_EQ(rule->GetDeleteRect(), QRect(9, 228, 20, 22));
    EXPECT_EQ(rule->GetAddRect(), QRect(9, 253, 20, 21));
    // The image is centred on ELSE 0's line, 153 - 32 / 2 = 137. Its x is one more than the switch
    // column at 760; the narrow canvas below yields no such extra pixel.
    EXPECT_EQ(rule->GetOutputImagePos(), QPoint(761, 137));

    // In the simulation neither button is there.
    rule->SetSimulationMode(1);
    rule->UpdateAddDeleteRect();
    EXPECT_TRUE(rule->GetAddRect().isEmpty());
    EXPECT_TRUE(rule->GetDeleteRect().isEmpty());

    // The switch's x comes out of a single-precision ratio: on a 736-wide canvas it lands on its
    // column, not one pixel right of it.
    CTFproperty narrow(nullptr, nullptr);
    narrow.CreatePage(736, 600);
    EXPECT_EQ(narrow.FindRule(0)->GetOutputImagePos().x(), 736 - 230);
}

TEST_F(CanvasPageTest, AddingAndDeletingRulesRestacksAndRenumbers)
{
    EXPECT_EQ(m_page.GetRuleCount(), 1);
    m_page.AddRule(1);
    m_page.AddRule(2);
    // Three rules return four values: their tops and then the bottom of the last one, 6 + 3 * 270
    // = 816, where a further rule would begin.
    EXPECT_EQ(m_page.UpdateEachRuleOriginPoint(), (std::vector<int>{6, 276, 546, 816}));
    // The pointers are kept so that the checks can tell a rule that moved to another index from a
    // new one created in its place.
    CTFRule* former1 = Rule(1);
    CTFRule* former2 = Rule(2);

    // The add button of rule 0 inserts rule 1 and selects it.
    Rule(0)->UpdateRuleButtonRect();
    Rule(0)->UpdateAddDeleteRect();
    m_page.OnLButtonDown(Rule(0)->GetAddRect().center());
    ASSERT_EQ(m_page.GetRuleCount(), 4);
    EXPECT_EQ(m_page.GetSelectedRule(), 1);
    EXPECT_EQ(Rule(2), former1);
    EXPECT_EQ(Rule(3), former2);
    // Items carry the number of their rule too, so an insertion has to renumber them and not just
    // the rules.
    EXPECT_EQ(former2->FindTrigger(0)->GetRuleID(), 3);
    EXPECT_EQ(Rule(3)->GetTop(), 816);

    // Deleting rule 1 moves the later ones up, renumbered, without a gap.
    EXPECT_EQ(m_page.DeleteRule(1), 0);
    EXPECT_EQ(Rule(1), former1);
    EXPECT_EQ(former1->GetTop(), 276);
    EXPECT_EQ(former2->GetRuleIndex(), 2);
    // With three rules left there is no index 7: the call reports 1 and leaves the page as it was,
    // whereas a deletion that was carried out reports 0.
    EXPECT_EQ(m_page.DeleteRule(7), 1);
    EXPECT_EQ(m_page.GetRuleCount(), 3);

    // The page never holds zero rules.
    while (m_page.GetRuleCount() > 1)
        m_page.DeleteRule(0);
    CTFRule* last = Rule(0);
    last->FindTrigger(0)->SetConfigured(1);
    EXPECT_EQ(m_page.DeleteRule(0), 0);
    ASSERT_EQ(m_page.GetRuleCount(), 1);
    // The rule is looked up again rather than read through last, because deleting the sole rule
    // puts an empty one in its place.
    EXPECT_EQ(Rule(0)->FindTrigger(0)->IsConfigured(), 0);
    EXPECT_EQ(Rule(0)->GetTop(), 6);
}

TEST_F(CanvasPageTest, TheRuleLimitHidesEveryAddButton)
{
    CTFproperty limited(nullptr, nullptr);
    limited.CreatePage(990, 600);
    EXPECT_EQ(limited.IsRuleLimitReached(), 0); // the preset 48
    // Counting starts at 1 because the page was created with rule 0, so the loop ends with exactly
    // GetRulesSum() rules.
    for (int i = 1; i < limited.GetRulesSum(); ++i)
        limited.AddRule(i);
    EXPECT_EQ(limited.IsRuleLimitReached(), 1);
    for (int i = 0; i < limited.GetRuleCount(); ++i) {
        CTFRule* r = limited.FindRule(i);
        r->UpdateRuleButtonRect();
        r->UpdateAddDeleteRect();
        EXPECT_TRUE(r->GetAddRect().isEmpty()) << i;
        // Deleting stays possible at the limit, as it is the way back below it.
        EXPECT_FALSE(r->GetDeleteRect().isEmpty()) << i;
    }
}

TEST_F(CanvasPageTest, ScrollRangesPagesAndSteps)
{
    m_page.AddRule(1);
    // At 800 pixels the window is narrower than the 1010 the page needs, which brings in the
    // horizontal bar.
    m_page.OnSize(QSize(800, 500));
    // Vertical: the last bottom plus the canvas height, a page of half of it.
    EXPECT_EQ(m_page.GetVScroll().max, 546 + 600);
    EXPECT_EQ(m_page.GetVScroll().page, 300);
    EXPECT_EQ(m_page.GetHScroll().max, 260);
    EXPECT_EQ(m_page.GetHScroll().page, 50);
    EXPECT_TRUE(m_page.IsHScrollShown());

    // The steps build on each other, as every one starts from the position the previous one on its
    // bar left. Vertically a line is 30 and a page 120, so 0 goes to 30, 150, 120 and 0.
    // Horizontally both are 10. The last position is max - page + 1, hence 847 and 211, and
    // kEndScroll ignores the position passed with it.
    struct Step {
        bool vertical;
        int code;
        int position;
        int expected;
    } steps[] = {
        {true, CTFproperty::kLineDown, 0, 30},      {true, CTFproperty::kPageDown, 0, 150},
        {true, CTFproperty::kLineUp, 0, 120},       {true, CTFproperty::kPageUp, 0, 0},
        {true, CTFproperty::kLineUp, 0, 0},         {true, CTFproperty::kThumbTrack, 400, 400},
        {true, CTFproperty::kEndScroll, 0, 400},    {true, CTFproperty::kBottom, 5000, 1146 - 300 + 1},
        {true, CTFproperty::kThumbPosition, 7, 7},  {false, CTFproperty::kLineDown, 0, 10},
        {false, CTFproperty::kPageDown, 0, 20},     {false, CTFproperty::kPageUp, 0, 10},
        {false, CTFproperty::kThumbTrack, 999, 211},
    };
    for (const Step& s : steps) {
        if (s.vertical) {
            m_page.OnVScroll(s.code, s.position);
            EXPECT_EQ(m_page.GetVScroll().pos, s.expected) << "v code " << s.code;
        } else {
            m_page.OnHScroll(s.code, s.position);
            EXPECT_EQ(m_page.GetHScroll().pos, s.expected) << "h code " << s.code;
        }
    }
    // One wheel message is one 120-pixel step, whatever its distance.
    m_page.OnMouseWheel(-1);
    // The last vertical step left the bar at 7, so one wheel step down gives 7 + 120 = 127. A
    // negative distance moves down, a positive one up.
    EXPECT_EQ(m_page.GetVScroll().pos, 127);
    m_page.OnMouseWheel(-960);
    EXPECT_EQ(m_page.GetVScroll().pos, 247);
    m_page.OnMouseWheel(240);
    EXPECT_EQ(m_page.GetVScroll().pos, 127);

    // From 1010 pixels on there is no horizontal bar, and nothing stays moved sideways.
    m_page.OnSize(QSize(1010, 500));
    EXPECT_FALSE(m_page.IsHScrollShown());
    // The sideways position was 211 and has to return to 0, since without a bar the user could not
    // scroll back. The vertical position is kept.
    EXPECT_EQ(m_page.GetScrollPosition(), QPoint(0, 127));
}

} // namespace
