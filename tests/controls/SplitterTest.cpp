// The main window's splitters and the log pane's list.

#include "CboSplitterWnd.h"
#include "GListCtrl.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QRubberBand>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the splitter window and the report list as real, shown widgets and judges them by pane
// sizes and by grabbed pixels. The splitter tests first have three panes built through callbacks:
// two views side by side in a nested splitter, and one view below them. Sizes and pixels are read
// only after the window is exposed, because layout happens then. This colour is handed to the
// splitter and looked for again in its border and bars.
const QColor kBar(24, 131, 126);

class CboSplitterWndTest : public ::testing::Test
{
protected:
    // The callbacks run in the order left, right, bottom, which is also the order of the pane
    // indices 0, 1 and 2. Each one counts itself in made, so a test can tell whether a call got as
    // far as building anything.
    int CreatePanes()
    {
        return splitter.CreatePanes(nullptr,
            [this](QWidget* parent) { ++made; return left = new QWidget(parent); },
            [this](QWidget* parent) { ++made; return right = new QWidget(parent); },
            [this](QWidget* parent) { ++made; return bottom = new QWidget(parent); });
    }

    CCboSplitterWnd splitter{kBar};
    QWidget* left = nullptr;
    QWidget* right = nullptr;
    QWidget* bottom = nullptr;
    int made = 0;
};

TEST_F(CboSplitterWndTest, TopRowStartsAtFiveSeventhsOfTheDesktop)
{
    // The division rounds down: 1080 * 5 / 7 is 771.4 and gives 771, 600 * 5 / 7 is 428.6 and
    // gives 428.
    EXPECT_EQ(CCboSplitterWnd::TopRowHeight(1080), 771);
    EXPECT_EQ(CCboSplitterWnd::TopRowHeight(600), 428);
    EXPECT_EQ(CCboSplitterWnd::TopRowHeight(6), 4);
}

TEST_F(CboSplitterWndTest, CreatePanesBuildsTheThreeViews)
{
    EXPECT_EQ(splitter.GetPaneByIndex(0), nullptr);
    ASSERT_EQ(CreatePanes(), 0);
    EXPECT_EQ(splitter.GetPaneByIndex(0), left);
    EXPECT_EQ(splitter.GetPaneByIndex(1), right);
    EXPECT_EQ(splitter.GetPaneByIndex(2), bottom);
    EXPECT_EQ(splitter.GetPaneByIndex(3), nullptr);
    EXPECT_EQ(splitter.GetPaneByIndex(-1), nullptr);
    EXPECT_EQ(splitter.orientation(), Qt::Vertical);
    ASSERT_NE(splitter.GetNestedSplitter(), nullptr);
    EXPECT_EQ(splitter.GetNestedSplitter()->orientation(), Qt::Horizontal);
    EXPECT_EQ(splitter.count(), 2);
    EXPECT_EQ(splitter.GetNestedSplitter()->count(), 2);
    EXPECT_EQ(left->minimumWidth(), 100);
    EXPECT_EQ(splitter.GetNestedSplitter()->minimumHeight(), 50);
}

TEST_F(CboSplitterWndTest, SecondCreatePanesFailsAndLeavesThePanes)
{
    ASSERT_EQ(CreatePanes(), 0);
    QWidget* first = left;
    EXPECT_EQ(CreatePanes(), CCboSplitterWnd::E_FAIL);
    // Still three: the second call is refused before any callback runs, so left still points at
    // the first pane.
    EXPECT_EQ(made, 3);
    EXPECT_EQ(splitter.GetPaneByIndex(0), first);
    EXPECT_EQ(splitter.count(), 2);
}

TEST_F(CboSplitterWndTest, FirstSizesAndFlatBars)
{
    ASSERT_EQ(CreatePanes(), 0);
    splitter.resize(1000, 800);
    splitter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    const int desktop = QGuiApplication::primaryScreen()->geometry().height();
    // The height comes from the screen, not from the window's 800 pixels. This is an ASSERT
    // because the pixel positions below are computed from it.
    ASSERT_EQ(splitter.sizes().value(0), CCboSplitterWnd::TopRowHeight(desktop));
    EXPECT_EQ(splitter.GetNestedSplitter()->sizes().value(0), 240);
    EXPECT_EQ(splitter.handleWidth(), 5);

    const QImage shot = splitter.grab().toImage();
    const int top = splitter.sizes().value(0);
    EXPECT_EQ(QColor(shot.pixel(0, 0)), kBar);                      // border
    EXPECT_EQ(QColor(shot.pixel(500, 1 + top + 2)), kBar);          // bar between the rows
    // Skip the border of 1 and the left view of 240, then go 2 into the bar: column 243 is the
    // middle of the 5 columns 241 to 245.
    EXPECT_EQ(QColor(shot.pixel(1 + 240 + 2, top / 2)), kBar);      // bar between the views

    // Growing the window grows the last panes; the first keep their sizes.
    splitter.resize(1200, 900);
    // Lets the pending resize and layout events run before the sizes are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter.GetNestedSplitter()->sizes().value(0), 240);
    EXPECT_EQ(splitter.sizes().value(0), top);
}

TEST_F(CboSplitterWndTest, ASmallWindowKeepsTheBottomRowAtItsMinimum)
{
    ASSERT_EQ(CreatePanes(), 0);
    splitter.resize(1000, 800);
    splitter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    // Smaller than the top row's first height: the top row gives way, not the log below it.
    splitter.resize(1000, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(bottom->minimumHeight(), CCboSplitterWnd::kBottomMinimum);
    EXPECT_GE(bottom->height(), CCboSplitterWnd::kBottomMinimum);
    EXPECT_GE(splitter.sizes().value(0), CCboSplitterWnd::kTopMinimum);
}

TEST_F(CboSplitterWndTest, PanesResizeOnlyWhenTheBarIsReleased)
{
    ASSERT_EQ(CreatePanes(), 0);
    splitter.resize(1000, 800);
    splitter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    const QList<int> before = splitter.sizes();
    QSplitterHandle* bar = splitter.handle(1);
    // Mouse positions are relative to the bar. As the bar stays put during the drag, the same
    // offset of 100 serves for both the move and the release.
    const QPoint grip(bar->width() / 2, 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip - QPoint(0, 100));
    EXPECT_EQ(splitter.sizes(), before);
    EXPECT_TRUE(splitter.findChildren<QRubberBand*>().isEmpty()); // no tracking line
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip - QPoint(0, 100));
    // The row shrinks by exactly the distance dragged; where the bar was gripped does not count.
    EXPECT_EQ(splitter.sizes().value(0), before.value(0) - 100);
}

TEST(CGListCtrlTest, PaintsOnWhiteBelowItsHeaderWhileScrolling)
{
    CGListCtrl log;
    QPalette palette = log.palette();
    // A loud base colour proves that the white found below is painted by the list and does not
    // come from the palette.
    palette.setColor(QPalette::Base, QColor(255, 255, 0));
    log.setPalette(palette);
    log.resize(300, 200);
    log.InsertColumn(0, QStringLiteral("Time"), CListCtrl::LVCFMT_LEFT, 80);
    log.InsertColumn(1, QStringLiteral("Event"), CListCtrl::LVCFMT_LEFT, 200);
    // A thousand rows cannot fit into 200 pixels, so showing the last one must scroll.
    for (int i = 0; i < 1000; ++i) {
        const int row = log.InsertItem(log.GetItemCount(), QString::number(i));
        log.SetItemText(row, 1, QStringLiteral("line %1").arg(i));
    }
    log.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
    log.EnsureVisible(999);
    EXPECT_GT(log.verticalScrollBar()->value(), 0);

    const QImage rows = log.viewport()->grab().toImage();
    // The image's white ground, not the yellow of the palette, is under the rows' text.
    const QRect lastCell = log.GetSubItemRect(999, 1);
    // The sample lies 2 pixels inside the right edge of a column 200 wide, well clear of the short
    // text. The check comes first because reading a pixel outside the image gives no usable
    // colour.
    ASSERT_TRUE(rows.rect().contains(QPoint(lastCell.right() - 2, lastCell.center().y())));
    EXPECT_EQ(QColor(rows.pixel(lastCell.right() - 2, lastCell.center().y())), QColor(Qt::white));

    // The header keeps its own pixels: what the list shows there is the header itself.
    const QImage whole = log.grab().toImage();
    QHeaderView* header = log.horizontalHeader();
    const QImage own = header->grab().toImage();
    const QRect at(header->mapTo(&log, QPoint(0, 0)), header->size());
    // QImage comparison also compares formats, so both sides are brought to the same one, without
    // alpha.
    EXPECT_EQ(whole.copy(at).convertToFormat(QImage::Format_RGB32), own.convertToFormat(QImage::Format_RGB32));
}

} // namespace
