// The mini calendar: its date logic (weeks from Sunday, 42 cells, neighbour-month days, paging,
// range clamp, setter limits) and the painted widget's clicks.

#include "DateTestSupport.h"
#include "MiniCalendarCtrl.h"
#include "MiniCalendarListCtrl.h"
#include "MiniCalendarModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Tests the calendar in three layers against a clock fixed at 15 June 2025: the date model, the
// painted widget, and the month list that opens from a title. The clock is set before a test body
// runs, so a model or widget made there starts in June 2025. Model tests call setters and read
// back cells, months and selections. Widget tests ask the calendar for the rectangle of a part,
// send mouse events to it, and then read the same state through the widget and its signals. A
// press on a title opens the list, moves steer it, and the release takes the chosen month.
struct CalendarTest : ::testing::Test {
    void SetUp() override { SetLocalNow(clock, 2025, 6, 15, 10); }
    CFakeClock clock;
};
} // namespace

TEST_F(CalendarTest, GridStartsOnSundayWithFortyTwoCells)
{
    CFPSMiniCalendarModel model;
    EXPECT_EQ(model.Month(), 6);
    EXPECT_EQ(model.Year(), 2025);
    model.SetCurrentMonthAndYear(6, 2025); // 1 June 2025 is a Sunday
    auto days = model.DayCells(0);
    EXPECT_EQ(days.size(), 42u);
    // The month itself starts on a Sunday, so no days of May come before it.
    EXPECT_EQ(Describe(days[0].date), "2025-06-01 00:00:00");
    model.SetCurrentMonthAndYear(5, 2025); // 1 May 2025 is a Thursday
    days = model.DayCells(0);
    // From Thursday back to Sunday is four days, which gives 27 April.
    EXPECT_EQ(Describe(days[0].date), "2025-04-27 00:00:00");
    EXPECT_FALSE(days[0].inMonth);
    EXPECT_TRUE(days[0].shown);
    // Four days of April and 31 of May fill cells 0 to 34, so cells 35 to 41 hold 1 to 7 June.
    EXPECT_EQ(Describe(days[41].date), "2025-06-07 00:00:00");
    // Neighbouring cells must be one day apart, also across the two month borders. The tolerance
    // allows for dates held as floating-point days.
    for (int i = 1; i < 42; ++i)
        EXPECT_NEAR(days[i].date.DaysSince(days[i - 1].date), 1.0, 1e-9);
}

TEST_F(CalendarTest, NeighbourDaysOnlyInTheFirstAndLastMonthCell)
{
    CFPSMiniCalendarModel model;
    model.SetCurrentMonthAndYear(5, 2025);
    ASSERT_TRUE(model.SetRowsAndColumns(2, 2));
    // Counts the visible days of a cell that belong to the month before or after it. The day
    // number tells the two apart: at most 6 days come before the first, so they have high numbers,
    // and at most 14 follow the last, so they stay below 16.
    auto shownOutside = [&](int cell, bool before) {
        int n = 0;
        int month = 0, year = 0;
        model.MonthOfCell(cell, month, year);
        for (const auto& d : model.DayCells(cell))
            if (d.shown && !d.inMonth && ((d.date.GetMonth() != month) && (before == (d.date.GetDay() > 15))))
                ++n;
        return n;
    };
    EXPECT_GT(shownOutside(0, true), 0);   // end of April before May
    EXPECT_EQ(shownOutside(0, false), 0);  // no June days after May
    // The cells hold May, June, July and August. June and July stand between shown months, so
    // their neighbour days would appear twice and are left out.
    EXPECT_EQ(shownOutside(1, true), 0);
    EXPECT_EQ(shownOutside(1, false), 0);
    EXPECT_EQ(shownOutside(2, true), 0);
    EXPECT_GT(shownOutside(3, false), 0);  // September days after August
    int month = 0, year = 0;
    model.MonthOfCell(3, month, year);
    EXPECT_EQ(month, 8);
}

TEST_F(CalendarTest, PagingCarriesTheYear)
{
    CFPSMiniCalendarModel model;
    model.SetCurrentMonthAndYear(12, 2025);
    model.ScrollRight(1);
    EXPECT_EQ(model.Month(), 1);
    EXPECT_EQ(model.Year(), 2026);
    model.ScrollLeft(1);
    EXPECT_EQ(model.Month(), 12);
    EXPECT_EQ(model.Year(), 2025);
    ASSERT_TRUE(model.SetRowsAndColumns(1, 3));
    // A page is now three months wide: December to February is replaced by March to May, and the
    // year moves on with it.
    model.ScrollRight(1);
    EXPECT_EQ(model.Month(), 3);
    EXPECT_EQ(model.Year(), 2026);
    int month = 0, year = 0;
    model.MonthOfCell(2, month, year);
    EXPECT_EQ(month, 5);
}

TEST_F(CalendarTest, SettersKeepTheirLimits)
{
    CFPSMiniCalendarModel model;
    // Month and year are checked separately: 3 is taken, while 99 is below the allowed years and
    // leaves 2025 in place.
    model.SetCurrentMonthAndYear(3, 99);
    EXPECT_EQ(model.Month(), 3);
    EXPECT_EQ(model.Year(), 2025);
    model.SetCurrentMonthAndYear(13, 10000);
    EXPECT_EQ(model.Month(), 3);
    EXPECT_EQ(model.Year(), 2025);
    // A refused size changes neither value, even when the other one is acceptable, so the grid
    // stays at one by one.
    EXPECT_FALSE(model.SetRowsAndColumns(0, 2));
    EXPECT_FALSE(model.SetRowsAndColumns(2, 100));
    EXPECT_EQ(model.Rows(), 1);
    EXPECT_EQ(model.Cols(), 1);
}

TEST_F(CalendarTest, SelectionAndRanges)
{
    CFPSMiniCalendarModel model;
    model.SetSelectedDate(Date(2025, 6, 3, 15, 0, 0));
    EXPECT_EQ(Describe(model.GetSelectedDate()), "2025-06-03 00:00:00");
    EXPECT_TRUE(model.IsDateSelected(Date(2025, 6, 3)));
    model.SelectNone();
    EXPECT_FALSE(model.GetSelectedDate().IsStatusValid());
    // The ends may come in either order. They are sorted, and their times of day are dropped.
    model.SetSelectedRange(Date(2025, 6, 10, 8, 0, 0), Date(2025, 6, 4, 9, 0, 0));
    COleDateTime start, end;
    model.GetSelectedRange(start, end);
    EXPECT_EQ(Describe(start), "2025-06-04 00:00:00");
    EXPECT_EQ(Describe(end), "2025-06-10 00:00:00");
    model.SetRangeSelect(true);
    // Once range selection is switched on, there is no single selected date to report.
    EXPECT_FALSE(model.GetSelectedDate().IsStatusValid());

    // With at most 6 days, a drag 10 days back from the anchor keeps the anchor and 6 days before.
    model.SetMaxRangeDays(6);
    model.BeginSelection(Date(2025, 6, 20));
    model.DragTo(Date(2025, 6, 10));
    model.GetSelectedRange(start, end);
    // 20 June less 6 days is 14 June. The limit counts the days between the ends, so the range
    // covers seven dates.
    EXPECT_EQ(Describe(start), "2025-06-14 00:00:00");
    EXPECT_EQ(Describe(end), "2025-06-20 00:00:00");
    // The drag now goes to the other side of the anchor. The 20th stays fixed and becomes the
    // start, and nothing is left of the earlier range.
    model.DragTo(Date(2025, 6, 22));
    model.GetSelectedRange(start, end);
    EXPECT_EQ(Describe(start), "2025-06-20 00:00:00");
    EXPECT_EQ(Describe(end), "2025-06-22 00:00:00");
    model.SelectToday();
    model.GetSelectedRange(start, end);
    EXPECT_EQ(Describe(start), "2025-06-15 00:00:00");
}

TEST_F(CalendarTest, WidgetClicksSelectAndNotify)
{
    CFPSMiniCalendarCtrl calendar(CFPSMiniCalendarCtrl::kTodayButton | CFPSMiniCalendarCtrl::kNoneButton);
    calendar.SetCurrentMonthAndYear(3, 2025);
    // The parts are laid out at the size the widget needs before their rectangles are asked for
    // and clicked.
    calendar.SizeToContent();
    calendar.show();
    QSignalSpy clicks(&calendar, &CFPSMiniCalendarCtrl::clicked);
    QSignalSpy months(&calendar, &CFPSMiniCalendarCtrl::monthsChanged);

    const QRect day = calendar.DayRect(Date(2025, 3, 12));
    // A null rectangle stands for a date that is not on view; a click at its centre would hit some
    // other place.
    ASSERT_FALSE(day.isNull());
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, day.center());
    EXPECT_EQ(Describe(calendar.GetSelectedDate()), "2025-03-12 00:00:00");
    EXPECT_EQ(clicks.count(), 1);

    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.RightArrowRect().center());
    EXPECT_EQ(calendar.Model().Month(), 4);
    EXPECT_GE(months.count(), 1);
    // April's grid starts on 30 March, so 12 March has no cell any more.
    EXPECT_TRUE(calendar.DayRect(Date(2025, 3, 12)).isNull());

    // A release of "Today" outside the button does nothing.
    QTest::mousePress(&calendar, Qt::LeftButton, {}, calendar.TodayButtonRect().center());
    QTest::mouseRelease(&calendar, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(Describe(calendar.GetSelectedDate()), "2025-03-12 00:00:00");
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.TodayButtonRect().center());
    EXPECT_EQ(Describe(calendar.GetSelectedDate()), "2025-06-15 00:00:00");
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.NoneButtonRect().center());
    EXPECT_FALSE(calendar.GetSelectedDate().IsStatusValid());
    // The three are the day, "Today" and "None". The arrow and the press released elsewhere do not
    // count as clicks.
    EXPECT_EQ(clicks.count(), 3);
    calendar.repaint(); // painting with every part in place
}

namespace {
void SendMouse(QWidget* w, QEvent::Type type, const QPoint& local)
{
    // This is the state after the event, as Qt defines it: the left button is still down for a
    // press or a move and up for a release. A move names no button as its cause, but without the
    // held button it would not count as a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(w->mapToGlobal(local)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}
} // namespace

TEST_F(CalendarTest, MonthListScrollsAndChoosesTheShownMonth)
{
    CFPSMiniCalendarCtrl calendar;
    calendar.SetCurrentMonthAndYear(3, 2025);
    calendar.SizeToContent();
    calendar.show();
    QSignalSpy months(&calendar, &CFPSMiniCalendarCtrl::monthsChanged);
    // The button stays down from here to the release below, so opening, scrolling and choosing are
    // one gesture. The events go to the calendar, not to the list.
    SendMouse(&calendar, QEvent::MouseButtonPress, calendar.TitleRect(0).center());
    CFPSMiniCalendarListCtrl* list = calendar.MonthList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->MiddleMonth(), 3);
    EXPECT_EQ(list->ItemCount(), 7);

    // Far above the list: each position asks for two months, and every tenth step moves it.
    const QPoint above = calendar.mapFromGlobal(QPoint(list->geometry().center().x(), list->geometry().top() - 40));
    for (int i = 0; i < 4; ++i)
        SendMouse(&calendar, QEvent::MouseMove, above);
    EXPECT_EQ(list->MiddleMonth(), 3);
    SendMouse(&calendar, QEvent::MouseMove, above);
    // The fifth move shifts the list by two months, from March to January.
    EXPECT_EQ(list->MiddleMonth(), 1);
    // With seven rows the first lies three months before the middle: January 2025 less three is
    // October 2024, so the year changes too.
    EXPECT_EQ(list->ChosenMonth(), 10); // the first row
    EXPECT_EQ(list->ChosenYear(), 2024);

    SendMouse(&calendar, QEvent::MouseButtonRelease, above);
    // The release closes the list, so the pointer taken above must not be used from here on.
    EXPECT_EQ(calendar.MonthList(), nullptr);
    EXPECT_EQ(calendar.Model().Month(), 10);
    EXPECT_EQ(calendar.Model().Year(), 2024);
    EXPECT_EQ(months.count(), 1);
}

TEST_F(CalendarTest, MonthListOfALaterCellMovesTheFirstMonthBack)
{
    CFPSMiniCalendarCtrl calendar;
    calendar.SetCurrentMonthAndYear(3, 2025);
    calendar.SetRowsAndColumns(1, 2);
    calendar.SizeToContent();
    calendar.show();
    SendMouse(&calendar, QEvent::MouseButtonPress, calendar.TitleRect(1).center()); // April
    CFPSMiniCalendarListCtrl* list = calendar.MonthList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->MiddleMonth(), 4);
    // The last row, June, chosen from inside the list.
    const QRect area = list->geometry();
    // One pixel and six full rows down from the top, plus half a row, is the middle of the seventh
    // row.
    const QPoint lastRow(area.center().x(), area.top() + 1 + 6 * list->RowHeight() + list->RowHeight() / 2);
    SendMouse(&calendar, QEvent::MouseMove, calendar.mapFromGlobal(lastRow));
    // The middle is April, and three rows below it is July.
    EXPECT_EQ(list->ChosenMonth(), 7);
    SendMouse(&calendar, QEvent::MouseButtonRelease, calendar.mapFromGlobal(lastRow));
    // The choice applies to the cell whose title was pressed. July in the second cell puts June in
    // the first.
    EXPECT_EQ(calendar.Model().Month(), 6);
}

TEST_F(CalendarTest, MonthListStopsAtTheYear100)
{
    CFPSMiniCalendarListCtrl list(nullptr);
    // An even count has no middle row, and a single row is refused as well.
    EXPECT_FALSE(list.SetItemCount(4));
    EXPECT_FALSE(list.SetItemCount(1));
    EXPECT_TRUE(list.SetItemCount(5));
    list.SetMiddle(2, 100);
    // The list needs its place first, because the positions tracked below are taken from its
    // geometry.
    list.PlaceAround(QPoint(200, 200));
    // Far more steps than the few months left to the limit, so the middle month is pressed against
    // it.
    for (int i = 0; i < 100; ++i)
        list.Track(QPoint(200, list.geometry().top() - 50));
    EXPECT_EQ(list.MiddleYear(), 100);
    EXPECT_GE(list.MiddleMonth(), 1);
    // The same at the upper end: the middle starts two months before the last one allowed and must
    // not leave 9999.
    list.SetMiddle(11, 9999);
    for (int i = 0; i < 100; ++i)
        list.Track(QPoint(200, list.geometry().bottom() + 50));
    EXPECT_EQ(list.MiddleYear(), 9999);
}
