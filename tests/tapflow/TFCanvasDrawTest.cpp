// The painted canvas, by pixel probes where the geometry fixes a colour (no antialiasing, no
// glyphs): the frame, the boxes by state, the open-output stubs and their exemptions, gate frames
// by input count, wire and selection colours, the rule buttons, and in the simulator tab the
// hidden buttons and unused gates, the live wires and the THEN or ELSE highlight.

#include "RuleItems.h"
#include "TFCanvasArt.h"
#include "TFproperty.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBoxOutline = 0xFF46AAC5;
constexpr QRgb kHoverFill = 0xFF9BC2E6;
constexpr QRgb kBandFill = 0xFFDDEBF7;
constexpr QRgb kHeaderFill = 0xFFF2F2F2;
constexpr QRgb kDeleteBar = 0xFFC00000;

class CanvasDrawTest : public ::testing::Test {
protected:
    CanvasDrawTest()
    {
        m_page.CreatePage(990, 600);
        m_page.SetSimulationMode(0);
        m_page.OnSize(kClient);
    }
    CTFRule& Rule() { return *m_page.FindRule(0); }
    CTFTrigger* Condition(int ownId)
    {
        CTFTrigger* t = Rule().FindTrigger(ownId) ? Rule().FindTrigger(ownId) : Rule().AddTrigger(ownId);
        t->SetConfigured(1);
        Rule().CreateTriggerHintText();
        return t;
    }
    QRgb At(int x, int y)
    {
        if (m_image.isNull())
            m_image = m_page.RenderCanvas(kClient);
        return m_image.pixel(x, y);
    }
    void Repaint() { m_image = QImage(); }

    static constexpr QSize kClient{1010, 700};
    CTFproperty m_page{nullptr, nullptr};
    QImage m_image;
};

TEST_F(CanvasDrawTest, TheCanvasIsAWhite96DpiImageOfTheClientSize)
{
    const QImage image = m_page.RenderCanvas(kClient);
    EXPECT_EQ(image.size(), kClient);
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(image.logicalDpiX(), 96);
    EXPECT_EQ(image.logicalDpiY(), 96);
    EXPECT_EQ(image.pixel(500, 650), kWhite); // below the only band
    EXPECT_TRUE(m_page.RenderCanvas(QSize()).isNull());
}

TEST_F(CanvasDrawTest, FrameSeparatorAndTheSelectedRulesBands)
{
    m_page.AddRule(1);
    EXPECT_EQ(At(500, 6), kTFFrameColor);         // top edge
    EXPECT_EQ(At(500, 36), kTFFrameColor);        // header line
    EXPECT_EQ(At(31, 150), kTFFrameColor);        // number column
    EXPECT_EQ(At(824, 200), kTFSeparatorColor);   // IF/THEN separator
    EXPECT_EQ(At(900, 107), kTFFrameColor);       // ELSE band
    EXPECT_EQ(At(100, 20), kBandFill);            // rule 0 is selected
    EXPECT_EQ(At(830, 125), kBandFill);
    EXPECT_EQ(At(100, 276 + 14), kWhite);         // rule 1 is not
    EXPECT_EQ(At(19, 239), kDeleteBar);           // the delete-rule button

    // Scrolled down by 30, the header line stands at the top of the window.
    m_page.OnVScroll(CTFproperty::kThumbTrack, 30);
    Repaint();
    EXPECT_EQ(At(500, 6), kTFFrameColor);
}

TEST_F(CanvasDrawTest, BoxesByState)
{
    // Unset: a thin outline; set: a thicker one; under the mouse: filled.
    EXPECT_EQ(At(50, 80), kBoxOutline);
    EXPECT_EQ(At(51, 80), kWhite);
    EXPECT_EQ(At(53, 71), kWhite);
    Condition(0);
    Repaint();
    EXPECT_EQ(At(51, 80), kBoxOutline);
    EXPECT_EQ(At(53, 71), kWhite);
    m_page.OnMouseMove(QPoint(60, 75));
    Repaint();
    EXPECT_EQ(At(53, 71), kHoverFill);
    // Its add mark is a thin box of its own.
    EXPECT_EQ(At(50, 150), kBoxOutline);
    EXPECT_EQ(At(51, 150), kWhite);
    // Actions the same way.
    EXPECT_EQ(At(846, 50), kWhite);
    Rule().FindThenEvent(0)->SetConfigured(1);
    Repaint();
    EXPECT_EQ(At(846, 50), kBoxOutline);
}

TEST_F(CanvasDrawTest, OpenOutputsAreRedExceptWhereTheyFeedTheOutput)
{
    // Condition 0 alone, no gate used: it feeds the output directly, along line A.
    Condition(0);
    EXPECT_EQ(At(175, 85), kTFConnectorColor);
    // Condition 1 feeding nothing is open.
    Condition(1);
    Repaint();
    EXPECT_EQ(At(175, 152), kTFMarkerColor);

    // Gate 0 as the output (level 0) has no stub; once gate 8 is used, gate 0 must feed it.
    CTFGate* g0 = UseGate(Rule(), 0, AND_LOGIC);
    Feed(g0, Rule().FindTrigger(0));
    Feed(g0, Rule().FindTrigger(1));
    Repaint();
    EXPECT_NE(At(358, 85), kTFMarkerColor);
    EXPECT_NE(At(175, 152), kTFMarkerColor);
    CTFGate* g8 = UseGate(Rule(), 8, NOT_LOGIC);
    Repaint();
    EXPECT_EQ(At(358, 85), kTFMarkerColor);
    // Gate 8 is the output now (level 1): no stub of its own.
    EXPECT_NE(At(536, 85), kTFMarkerColor);
    Feed(g8, g0);
    Repaint();
    EXPECT_NE(At(358, 85), kTFMarkerColor);
}

TEST_F(CanvasDrawTest, GateFramesSolidOrDashedByInputCount)
{
    Condition(0);
    Condition(1);
    CTFGate* g0 = UseGate(Rule(), 0, AND_LOGIC);
    Feed(g0, Rule().FindTrigger(0));
    auto edge = [this]() {
        int red = 0;
        int frame = 0;
        for (int x = 310; x < 345; ++x) {
            const QRgb c = At(x, 68);
            red += c == kTFMarkerColor ? 1 : 0;
            frame += c == kTFFrameColor ? 1 : 0;
        }
        return std::make_pair(red, frame);
    };
    // One input to an AND gate: dashed red.
    auto [red, frame] = edge();
    EXPECT_GT(red, 5);
    EXPECT_LT(red, 35);
    EXPECT_EQ(frame, 0);
    // Two: solid.
    Feed(g0, Rule().FindTrigger(1));
    Repaint();
    std::tie(red, frame) = edge();
    EXPECT_EQ(red, 0);
    EXPECT_EQ(frame, 35);
    // A NOT gate takes exactly one.
    g0->SetLogicType(NOT_LOGIC);
    Repaint();
    std::tie(red, frame) = edge();
    EXPECT_GT(red, 5);
}

TEST_F(CanvasDrawTest, WiresAndTheSelectedGatesWires)
{
    Condition(0);
    Condition(1);
    CTFGate* g0 = UseGate(Rule(), 0, OR_LOGIC);
    Feed(g0, Rule().FindTrigger(0));
    Feed(g0, Rule().FindTrigger(1));
    EXPECT_EQ(At(185, 152), kTFConnectorColor);
    m_page.OnLButtonDown(QPoint(320, 90)); // the gate's box: selected
    Repaint();
    EXPECT_EQ(At(185, 152), kTFSelectedColor);
    m_page.OnLButtonDown(QPoint(600, 400)); // anywhere: the selection ends
    Repaint();
    EXPECT_EQ(At(185, 152), kTFConnectorColor);
}

TEST_F(CanvasDrawTest, TheSimulatorTabHidesButtonsAndUnusedGatesAndShowsLiveStates)
{
    CTFTrigger* c0 = Condition(0);
    Condition(1);
    CTFGate* g0 = UseGate(Rule(), 0, OR_LOGIC);
    Feed(g0, c0);
    Feed(g0, Rule().FindTrigger(1));
    Rule().FindThenEvent(0)->SetConfigured(1);
    Rule().FindElseEvent(0)->SetConfigured(1);
    EXPECT_EQ(At(19, 239), kDeleteBar);
    EXPECT_EQ(At(470, 82), kHeaderFill); // gate 8's header button

    m_page.SetSimulationMode(1);
    Repaint();
    EXPECT_EQ(At(19, 239), kWhite);
    EXPECT_EQ(At(470, 82), kWhite);
    // The plain view until the simulation runs: nothing live.
    c0->SetLiveState(1);
    EXPECT_EQ(At(800, 52), kTFConnectorColor); // THEN 0's connector
    EXPECT_EQ(At(185, 85), kTFConnectorColor); // condition 0's wire

    // Running: TRUE drives the THEN side and the live wire.
    m_page.SetShowSimulationState(1);
    Repaint();
    EXPECT_EQ(At(800, 52), kTFLiveColor);
    EXPECT_EQ(At(830, 153), kTFConnectorColor); // ELSE 0's connector
    EXPECT_EQ(At(754, 153), kTFLiveColor);      // output segment 1
    EXPECT_EQ(At(809, 153), kTFConnectorColor); // segment 0, into the ELSE side
    EXPECT_EQ(At(185, 85), kTFLiveColor);
    EXPECT_EQ(At(185, 152), kTFConnectorColor); // condition 1 is FALSE

    // FALSE drives the ELSE side.
    c0->SetLiveState(0);
    Repaint();
    EXPECT_EQ(At(800, 52), kTFConnectorColor);
    EXPECT_EQ(At(830, 153), kTFLiveColor);
    EXPECT_EQ(At(809, 153), kTFLiveColor);
    EXPECT_EQ(At(754, 153), kTFConnectorColor);

    // Stopped: the plain view again, no action highlighted.
    m_page.SetShowSimulationState(0);
    Repaint();
    EXPECT_EQ(At(830, 153), kTFConnectorColor);
    EXPECT_EQ(Rule().FindElseEvent(0)->GetExecuted(), 0);
}

} // namespace
