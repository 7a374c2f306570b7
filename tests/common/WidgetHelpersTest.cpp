/*
 * Checks the widget helpers by their visible effects: which tree items end up expanded, which
 * points a tab widget's mask contains, and which class a pair of resolutions falls in. The mask
 * tests share a fixture that sets size and selected tab before the clipping runs, since the
 * expected coordinates follow from these and from the header width of 60. Several edges are probed
 * on both sides, so that a shift of one pixel fails.
 */
#include "WidgetHelpers.h"

#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

TEST(ExpandTreeItemRecursive, ExpandsTheWholeSubtreeOnly)
{
    QTreeWidget tree;
    auto* root = new QTreeWidgetItem(&tree);
    auto* a = new QTreeWidgetItem(root);
    auto* a1 = new QTreeWidgetItem(a);
    new QTreeWidgetItem(a1);
    auto* b = new QTreeWidgetItem(root);
    new QTreeWidgetItem(b);
    auto* other = new QTreeWidgetItem(&tree);
    new QTreeWidgetItem(other);

    ExpandTreeItemRecursive(root);
    // Each item checked here has a child of its own; the leaves are left out. The second top-level
    // item shows that a sibling of the start is not touched.
    for (QTreeWidgetItem* item : {root, a, a1, b})
        EXPECT_TRUE(item->isExpanded());
    EXPECT_FALSE(other->isExpanded());
    ExpandTreeItemRecursive(nullptr);
}

struct TabFixture {
    QTabWidget tabs;
    explicit TabFixture(int count, int selected)
    {
        for (int i = 0; i < count; ++i)
            tabs.addTab(new QWidget, QStringLiteral("Tab %1").arg(i));
        tabs.resize(400, 200);
        // An index of -1 goes with a count of 0, where there is no tab to select.
        tabs.setCurrentIndex(selected);
    }
};

TEST(ClipTabCtrlRegion, MaskFollowsTheHeaderStrip)
{
    constexpr int w = 60;
    TabFixture f(3, 1);
    ClipTabCtrlRegion(&f.tabs, w);
    const QRegion mask = f.tabs.mask();
    // Body: (0, 2) - (398, 199), right and bottom edges excluded.
    EXPECT_TRUE(mask.contains(QPoint(10, 100)));
    EXPECT_TRUE(mask.contains(QPoint(397, 198)));
    EXPECT_FALSE(mask.contains(QPoint(398, 100)));
    EXPECT_FALSE(mask.contains(QPoint(100, 199)));
    // Strip right of the three headers (x from 180, y below 27) is gone; below it the body stays.
    EXPECT_FALSE(mask.contains(QPoint(180, 10)));
    EXPECT_FALSE(mask.contains(QPoint(300, 26)));
    EXPECT_TRUE(mask.contains(QPoint(300, 27)));
    EXPECT_TRUE(mask.contains(QPoint(179, 10)));
    // The selected header reaches the top row, from 60 to 123.
    EXPECT_TRUE(mask.contains(QPoint(60, 0)));
    // Tab 1 starts at 1 * 60 = 60 and its header ends at 2 * 60 + 3 = 123, so 124 is the first
    // column outside.
    EXPECT_TRUE(mask.contains(QPoint(123, 0)));
    EXPECT_FALSE(mask.contains(QPoint(124, 0)));
    EXPECT_FALSE(mask.contains(QPoint(59, 1)));
    // Not the first tab: the left two columns of the header rows are cut.
    EXPECT_FALSE(mask.contains(QPoint(0, 10)));
    EXPECT_FALSE(mask.contains(QPoint(1, 26)));
    EXPECT_TRUE(mask.contains(QPoint(2, 10)));
    EXPECT_TRUE(mask.contains(QPoint(0, 27)));
}

TEST(ClipTabCtrlRegion, LastAndFirstTab)
{
    constexpr int w = 60;
    TabFixture last(3, 2);
    ClipTabCtrlRegion(&last.tabs, w);
    // The last tab selected: the strip starts four pixels further right.
    EXPECT_TRUE(last.tabs.mask().contains(QPoint(183, 10)));
    // 3 * 60 + 4 = 184 is the first column cut, against 180 in the other cases.
    EXPECT_FALSE(last.tabs.mask().contains(QPoint(184, 10)));

    TabFixture first(3, 0);
    ClipTabCtrlRegion(&first.tabs, w);
    EXPECT_TRUE(first.tabs.mask().contains(QPoint(0, 10)));
    EXPECT_TRUE(first.tabs.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(first.tabs.mask().contains(QPoint(180, 10)));
}

TEST(ClipTabCtrlRegion, NoTabsKeepsTheBody)
{
    TabFixture none(0, -1);
    ClipTabCtrlRegion(&none.tabs, 60);
    EXPECT_TRUE(none.tabs.mask().contains(QPoint(100, 100)));
    EXPECT_FALSE(none.tabs.mask().contains(QPoint(100, 10)));
    ClipTabCtrlRegion(nullptr, 60);
}

TEST(GetScreenDpi, Classes)
{
    EXPECT_EQ(ScreenDpiClass(96, 96), 0);
    EXPECT_EQ(ScreenDpiClass(120, 120), 1);
    // Unequal pairs share class 2 with equal values such as 144.
    EXPECT_EQ(ScreenDpiClass(120, 96), 2);
    EXPECT_EQ(ScreenDpiClass(96, 120), 2);
    EXPECT_EQ(ScreenDpiClass(144, 144), 2);
    int cls = -1;
    GetScreenDpi(cls);
    EXPECT_GE(cls, 0);
    EXPECT_LE(cls, 2);
}

} // namespace
