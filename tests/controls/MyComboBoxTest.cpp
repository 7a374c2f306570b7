// The combo box whose list opens as wide as its longest item.

#include "MyComboBox.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks that the list of a CMyComboBox opens wide enough for its longest item while the box
// itself stays narrow. The tests build a text of a chosen pixel width, add it, open the popup and
// compare the popup's window with a width worked out from the box's own font and style. The box
// must be shown before a popup can open, and a popup left open is closed after the test.
class MyComboBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box.setFixedWidth(80);
        box.addItem(QStringLiteral("short"));
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }
    void TearDown() override { box.hidePopup(); }

    // A text at least this many pixels wide in the box's font.
    QString TextOfWidth(int pixels) const
    {
        QString text = QStringLiteral("Select Module");
        while (box.fontMetrics().horizontalAdvance(text) < pixels)
            text += QStringLiteral(" wide");
        return text;
    }

    // The expected width is the text, plus room for a vertical scroll bar, plus one "0" as margin.
    int Needed(const QString& text) const
    {
        return box.fontMetrics().horizontalAdvance(text) + box.style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
               box.fontMetrics().horizontalAdvance(QStringLiteral("0"));
    }

    CMyComboBox box;
};

TEST_F(MyComboBoxTest, ANarrowBoxOpensAListWideEnoughForItsLongestItem)
{
    const QString wide = TextOfWidth(300);
    box.addItem(wide);
    box.showPopup();
    QWidget* popup = box.view()->window();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_GE(popup->width(), Needed(wide));
    EXPECT_GE(box.GetDroppedWidth(), Needed(wide));
    EXPECT_EQ(box.MeasureDroppedWidth(), Needed(wide));
    EXPECT_EQ(box.width(), 80);
}

TEST_F(MyComboBoxTest, ItemsAddedLaterAreMeasuredAtTheNextOpening)
{
    box.showPopup();
    // Only "short" is in the list here, so this is the width to beat.
    const int first = box.view()->window()->width();
    box.hidePopup();
    const QString wide = TextOfWidth(400);
    box.addItem(wide);
    box.showPopup();
    EXPECT_GT(box.view()->window()->width(), first);
    EXPECT_GE(box.view()->window()->width(), Needed(wide));
}

TEST(MyComboBoxEmptyTest, AnEmptyListNeedsOnlyTheMargin)
{
    CMyComboBox box;
    EXPECT_EQ(box.MeasureDroppedWidth(), box.fontMetrics().horizontalAdvance(QStringLiteral("0")));
}

} // namespace
