// The scroll helper's arithmetic against a recording target, and once against real scroll bars.

#include "ScrollBarAdapter.h"
#include "ScrollHelper.h"

#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window that only records: its bars, and where its content has been moved to.
class CRecordingTarget final : public IScrollTarget {
public:
    bool IsAlive() const override { return alive; }
    ScrollSize ClientSize() const override { return client; }
    ScrollSize WindowSize() const override { return window; }
    int VerticalBarWidth() const override { return 16; }
    int HorizontalBarHeight() const override { return 16; }
    ScrollBarState Bar(ScrollBarKind kind) const override { return kind == ScrollBarKind::Horizontal ? h : v; }
    // The whole state is taken over, position included, so a bar reset by the helper also changes
    // what ExpectConsistent compares.
    void SetBar(ScrollBarKind kind, const ScrollBarState& state) override
    {
        (kind == ScrollBarKind::Horizontal ? h : v) = state;
    }
    // Range and page stay as the last SetBar left them; just the position moves.
    void SetBarPos(ScrollBarKind kind, int pos) override { (kind == ScrollBarKind::Horizontal ? h : v).pos = pos; }
    // The thumb position is kept apart from the bar's own position, so a test can put the thumb
    // anywhere, even at 5000 or -40, and see how the helper limits it.
    int TrackPos(ScrollBarKind kind) const override
    {
        return kind == ScrollBarKind::Horizontal ? hTrack : vTrack;
    }
    // The deltas add up from 0, so the sums give the content's place after any number of steps,
    // and a wrong delta in one step stays visible in later checks. The call count lets a test
    // prove that nothing was moved.
    void ScrollContent(int dx, int dy) override
    {
        contentX += dx;
        contentY += dy;
        ++scrolls;
    }
    int WheelLinesPerNotch() const override { return wheelLines; }

    // Client and window become equal, as when no bar takes up space. The helper isn't told: a test
    // that resizes after attaching has to call OnSize itself.
    void Resize(int width, int height)
    {
        window = {width, height};
        client = window;
    }

    bool alive = true;
    ScrollSize client{400, 200};
    ScrollSize window{400, 200};
    ScrollBarState h, v;
    int hTrack = 0, vTrack = 0;
    int contentX = 0, contentY = 0;
    int scrolls = 0;
    int wheelLines = 3;
};

// A helper attached to a recording window, with a display of 945 by 490. At the default 400 by 200
// the content can scroll 545 across and 290 down. A test passes another size to start with a
// direction that has nothing to scroll.
struct Fixture {
    Fixture(int width = 400, int height = 200)
    {
        target.Resize(width, height);
        // The window gets its size before it is attached, and is attached before the display size
        // is set, because without a live window SetDisplaySize stores the size and sets no bars.
        helper.AttachWnd(&target);
        helper.SetDisplaySize(945, 490);
    }
    // The content always sits at minus the scroll position, and the bars show the position.
    void ExpectConsistent() const
    {
        EXPECT_EQ(target.contentX, -helper.GetScrollPos().x);
        EXPECT_EQ(target.contentY, -helper.GetScrollPos().y);
        EXPECT_EQ(target.h.pos, helper.GetScrollPos().x);
        EXPECT_EQ(target.v.pos, helper.GetScrollPos().y);
    }
    // Declared before the helper, so it is destroyed after it and the pointer given to AttachWnd
    // stays valid for the helper's whole life.
    CRecordingTarget target;
    CScrollHelper helper;
};

} // namespace

// With no window attached the display size is still stored, but a scroll code leaves the position
// at 0 and the wheel reports that it did nothing.
TEST(ScrollHelper, StartsEmptyAndIgnoresEventsWithoutWindow)
{
    CScrollHelper helper;
    EXPECT_EQ(helper.GetDisplaySize().width, 0);
    EXPECT_EQ(helper.GetPageSize().height, 0);
    helper.SetDisplaySize(945, 490);
    helper.OnVScroll(CScrollHelper::LineDown);
    EXPECT_EQ(helper.GetScrollPos().y, 0);
    EXPECT_FALSE(helper.OnMouseWheel(-120));
    EXPECT_EQ(helper.GetDisplaySize().width, 945);
}

TEST(ScrollHelper, DisplayLargerThanWindowSetsBars)
{
    Fixture f;
    EXPECT_EQ(f.helper.GetPageSize().width, 400);
    EXPECT_EQ(f.helper.GetPageSize().height, 200);
    // The bar's maximum is the last content pixel, not the last position: 945 - 1 = 944. With a
    // page of 400 the furthest position is 944 - 400 + 1 = 545.
    EXPECT_EQ(f.target.h.max, 944);
    EXPECT_EQ(f.target.h.page, 400);
    EXPECT_EQ(f.target.v.max, 489);
    EXPECT_EQ(f.target.v.page, 200);
    EXPECT_EQ(f.target.scrolls, 0);
}

TEST(ScrollHelper, DisplaySmallerThanWindowCollapsesBarsAndScrollsHome)
{
    Fixture f;
    // Both directions are moved away from 0 first, one by ThumbTrack and one by ThumbPosition;
    // otherwise the scroll home below would have nothing to undo.
    f.target.vTrack = 150;
    f.helper.OnVScroll(CScrollHelper::ThumbTrack);
    f.target.hTrack = 90;
    f.helper.OnHScroll(CScrollHelper::ThumbPosition);
    ASSERT_EQ(f.helper.GetScrollPos().y, 150);
    ASSERT_EQ(f.helper.GetScrollPos().x, 90);

    f.helper.SetDisplaySize(300, 100);
    EXPECT_EQ(f.target.h.max, 0);
    EXPECT_EQ(f.target.h.page, 0);
    EXPECT_EQ(f.target.v.max, 0);
    EXPECT_EQ(f.target.v.page, 0);
    // A direction that fits reports page 0, not the window's 400 by 200.
    EXPECT_EQ(f.helper.GetPageSize().width, 0);
    EXPECT_EQ(f.helper.GetPageSize().height, 0);
    f.ExpectConsistent();
    EXPECT_EQ(f.target.contentX, 0);
    EXPECT_EQ(f.target.contentY, 0);
}

// Each row starts at startY, sends one code and compares the position. A line is worth 60 and a
// page is the window height of 200, so a page down from 200 would reach 400 and is cut to 290.
TEST(ScrollHelper, ScrollCodesStepAndClamp)
{
    struct Case {
        const char* name;
        int code;
        int startY;
        int track;
        int expectedY;
    };
    // Display 490 high in a 200-high window: positions 0 to 290.
    const Case cases[] = {
        {"line down", CScrollHelper::LineDown, 0, 0, 60},
        {"line up", CScrollHelper::LineUp, 100, 0, 40},
        {"line up stops at zero", CScrollHelper::LineUp, 30, 0, 0},
        {"line down stops at the end", CScrollHelper::LineDown, 260, 0, 290},
        {"page down", CScrollHelper::PageDown, 0, 0, 200},
        {"page down clamped", CScrollHelper::PageDown, 200, 0, 290},
        {"page up clamped", CScrollHelper::PageUp, 150, 0, 0},
        {"thumb track", CScrollHelper::ThumbTrack, 0, 123, 123},
        {"thumb past the end", CScrollHelper::ThumbTrack, 0, 5000, 290},
        {"thumb before the start", CScrollHelper::ThumbPosition, 100, -40, 0},
        {"end-scroll code ignored", 8, 100, 0, 100},
        {"negative code ignored", -1, 100, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // A new fixture already stands at 0, so a drag is needed just for the other starting
        // positions.
        if (c.startY > 0) {
            f.target.vTrack = c.startY;
            f.helper.OnVScroll(CScrollHelper::ThumbTrack);
        }
        ASSERT_EQ(f.helper.GetScrollPos().y, c.startY);
        // Replaces the thumb position used for the start. The rows with ignored codes have 0 here
        // and start at 100, so a code wrongly taken for a thumb move would show up as a jump to 0.
        f.target.vTrack = c.track;
        f.helper.OnVScroll(c.code);
        EXPECT_EQ(f.helper.GetScrollPos().y, c.expectedY);
        f.ExpectConsistent();
    }
}

TEST(ScrollHelper, HorizontalClampUsesDisplayWidth)
{
    Fixture f;
    f.target.hTrack = 2000;
    f.helper.OnHScroll(CScrollHelper::ThumbTrack);
    EXPECT_EQ(f.helper.GetScrollPos().x, 945 - 400);
    EXPECT_EQ(f.helper.GetScrollPos().y, 0);
    f.ExpectConsistent();
}

// Three lines per notch make one step of 60, so the distance is lines / 3 times 60 for each whole
// notch of 120: nine lines give 180, and two notches of three lines give 120. Part of a notch
// gives no step. In page mode the size of the delta doesn't count: a delta of 30 moves a full page
// up, from 250 to 50.
TEST(ScrollHelper, WheelStepsFromLinesPerNotch)
{
    struct Case {
        const char* name;
        int linesPerNotch;
        int delta;
        int startY;
        int expectedY;
    };
    const Case cases[] = {
        {"three lines per notch: one line step down", 3, -120, 0, 60},
        {"three lines per notch: one line step up", 3, 120, 120, 60},
        {"two notches of three lines still below six", 3, -240, 0, 120},
        {"six lines: a third of them", 6, -120, 0, 120},
        {"nine lines: three steps", 9, -120, 0, 180},
        {"high-resolution fraction of a notch: no step", 3, -60, 0, 0},
        {"fraction upwards: no step", 3, 119, 100, 100},
        {"zero delta counts as down but does not step", 3, 0, 0, 0},
        {"page per notch, down", IScrollTarget::kWheelScrollsPage, -120, 0, 200},
        {"page per notch, up", IScrollTarget::kWheelScrollsPage, 30, 250, 50},
        {"many lines clamp at the end", 30, -120, 0, 290},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.target.wheelLines = c.linesPerNotch;
        f.target.vTrack = c.startY;
        f.helper.OnVScroll(CScrollHelper::ThumbTrack);
        // The wheel counts as handled even when the position stays put, as with a delta of -60 or
        // 0; it is refused when there is no vertical range.
        EXPECT_TRUE(f.helper.OnMouseWheel(c.delta));
        EXPECT_EQ(f.helper.GetScrollPos().y, c.expectedY);
        f.ExpectConsistent();
    }
}

TEST(ScrollHelper, WheelRefusedWhenNothingToScrollVertically)
{
    // 600 is higher than the 490-high display, so the vertical range is empty. The width still has
    // 545 to scroll, which shows that the wheel doesn't fall back to the horizontal direction.
    Fixture f(400, 600);
    EXPECT_EQ(f.target.v.max, 0);
    EXPECT_FALSE(f.helper.OnMouseWheel(-120));
    EXPECT_EQ(f.helper.GetScrollPos().y, 0);
}

// The position grows or shrinks with the window height: 100 * 250 / 200 = 125. From 280 a height
// of 300 would give 420, beyond the new maximum of 490 - 300 = 190, and the result is then one
// less than that maximum, 189.
TEST(ScrollHelper, ResizeRescalesPositionWithinNewMaximum)
{
    struct Case {
        const char* name;
        int startY;
        int newHeight;
        int expectedY;
    };
    // Starts with a 200-high window on the 490-high display.
    const Case cases[] = {
        {"grow proportionally", 100, 250, 125},
        {"shrink proportionally", 200, 100, 100},
        {"grow capped below the new maximum", 280, 300, 189},
        {"at the origin stays there", 0, 300, 0},
        {"grow past the display scrolls home", 150, 600, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.target.vTrack = c.startY;
        f.helper.OnVScroll(CScrollHelper::ThumbTrack);
        f.target.Resize(400, c.newHeight);
        f.helper.OnSize();
        EXPECT_EQ(f.helper.GetScrollPos().y, c.expectedY);
        // The limit is held at 0 for a window higher than the display, where 490 - 600 would be
        // negative.
        EXPECT_LE(f.helper.GetScrollPos().y, std::max(0, 490 - c.newHeight));
        f.ExpectConsistent();
    }
}

TEST(ScrollHelper, ShownBarDoesNotShrinkUsableWidth)
{
    Fixture f;
    // The window is 16 pixels wider than its client: a vertical bar is shown.
    f.target.window = {416, 200};
    // The missing 16 pixels are the bar's width. The page must still come out as 416, or showing a
    // bar would itself change the range.
    f.target.client = {400, 200};
    f.helper.OnSize();
    EXPECT_EQ(f.helper.GetPageSize().width, 416);
    EXPECT_EQ(f.helper.GetPageSize().height, 200);
}

// The first argument stands for the horizontal direction, the second for the vertical; a direction
// passed as false keeps its position.
TEST(ScrollHelper, ScrollToOriginPerDirection)
{
    Fixture f;
    f.target.hTrack = 100;
    f.helper.OnHScroll(CScrollHelper::ThumbTrack);
    f.target.vTrack = 80;
    f.helper.OnVScroll(CScrollHelper::ThumbTrack);

    f.helper.ScrollToOrigin(false, true);
    EXPECT_EQ(f.helper.GetScrollPos().x, 100);
    EXPECT_EQ(f.helper.GetScrollPos().y, 0);
    f.ExpectConsistent();
    f.helper.ScrollToOrigin(true, false);
    EXPECT_EQ(f.helper.GetScrollPos().x, 0);
    f.ExpectConsistent();
    // Both directions are at 0 by now, so another call must not move the content again, not even
    // by a zero distance.
    const int scrolls = f.target.scrolls;
    f.helper.ScrollToOrigin(true, true);
    EXPECT_EQ(f.target.scrolls, scrolls);
}

TEST(ScrollHelper, DisplaySizeOnDeadWindowOnlyStores)
{
    Fixture f;
    f.target.alive = false;
    // 100 by 100 would fit the window and collapse the bars, so the old maximum of 489 proves that
    // they weren't touched.
    f.helper.SetDisplaySize(100, 100);
    EXPECT_EQ(f.helper.GetDisplaySize().width, 100);
    EXPECT_EQ(f.target.v.max, 489);
}

// Runs the same arithmetic through the adapter, checking after the vertical steps that the
// helper's position, the bar's value and the content's offset agree.
TEST(ScrollHelperWidgets, DrivesRealScrollBars)
{
    QWidget view;
    view.resize(300, 200);
    auto* content = new QWidget(&view);
    content->setGeometry(0, 0, 945, 490);
    auto* hbar = new QScrollBar(Qt::Horizontal, &view);
    auto* vbar = new QScrollBar(Qt::Vertical, &view);
    CScrollBarAdapter adapter(&view, content, hbar, vbar);
    // Fixed at 3 so that one notch is one step of 60 here.
    adapter.SetWheelLinesPerNotch(3);
    CScrollHelper helper;
    // The link is made both ways: the helper drives the bars through the adapter, and the adapter
    // passes the bars' actions back to the helper.
    helper.AttachWnd(&adapter);
    adapter.ForwardTo(&helper);
    view.show();

    helper.SetDisplaySize(945, 490);
    EXPECT_TRUE(vbar->isVisibleTo(&view));
    EXPECT_TRUE(hbar->isVisibleTo(&view));
    // A QScrollBar's maximum is the last position it can reach, so it is 290 here and not the 489
    // the recording target sees. The view's full height counts although the horizontal bar is
    // shown too.
    EXPECT_EQ(vbar->maximum(), 490 - 200);
    EXPECT_EQ(vbar->pageStep(), 200);

    vbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(helper.GetScrollPos().y, 60);
    EXPECT_EQ(vbar->value(), 60);
    EXPECT_EQ(content->y(), -60);

    vbar->setSliderPosition(5000); // a drag past the end
    EXPECT_EQ(helper.GetScrollPos().y, 290);
    EXPECT_EQ(vbar->value(), 290);
    EXPECT_EQ(content->y(), -290);

    EXPECT_TRUE(helper.OnMouseWheel(120));
    EXPECT_EQ(helper.GetScrollPos().y, 230);
    EXPECT_EQ(vbar->value(), 230);
    EXPECT_EQ(content->y(), -230);

    // A page across is the view's width, 300, well within the limit of 945 - 300 = 645.
    hbar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(helper.GetScrollPos().x, 300);
    EXPECT_EQ(content->x(), -300);

    // Larger than the display both ways, so both bars go and the content returns from (-300, -230)
    // to the corner.
    view.resize(1000, 600);
    helper.OnSize();
    EXPECT_FALSE(vbar->isVisibleTo(&view));
    EXPECT_FALSE(hbar->isVisibleTo(&view));
    EXPECT_EQ(content->pos(), QPoint(0, 0));
    helper.DetachWnd();
}
