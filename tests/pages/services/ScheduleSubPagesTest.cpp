// The two sub-pages of the schedule page: the recurrence page's load and save of every field, its
// "Ends by" picker, its number edits' key filter and empty-field repairs, and "Ends after"
// following only the engineer's edits; the holiday page's ten rows, its in-cell month and day
// lists by month length, the day put back when a shorter month is chosen, the time picker laid
// over a cell, the used flags, and the hot cells.

#include "HolidaySettingDlg.h"
#include "PrPgDateRecurBasic.h"

#include "PageHarness.h"
#include "RecordingPrompter.h"

#include "InCellListCtrl.h"
#include "TFScheduleItem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

// Reads the date and time in the machine's own zone, so expected values hold wherever the tests
// run. Times of day are put on 2 January 1970, because at UTC+8 local midnight of 1 January is
// -28800, while a day later it is 57600.
int64_t LocalSeconds(QDate date, QTime time)
{
    return QDateTime(date, time, Qt::LocalTime).toSecsSinceEpoch();
}

// The page is built on the harness's window, so m_harness must be declared before m_page. Members
// are destroyed in reverse order, so the window also outlives the page, and the prompter outlives
// both.
class RecurrencePageTest : public ::testing::Test {
protected:
    RecurrencePageTest() : m_page(m_harness.Window()) { m_harness.Show(&m_page); }

    TFScheduleItem Sample() const
    {
        TFScheduleItem s;
        s.kind = 0;
        s.startTime = LocalSeconds(QDate(1970, 1, 2), QTime(6, 30, 15));
        s.endTime = LocalSeconds(QDate(1970, 1, 2), QTime(18, 45, 0));
        s.weekPeriod = QStringLiteral("3");
        s.dayFlags = {1, 0, 1, 0, 1, 0, 1};
        s.endMethod = 2;
        // The count is filled although endMethod 2 ends by date, so the round trip shows that a
        // value is kept even when its option is not the chosen one.
        s.endAfterCount = QStringLiteral("7");
        s.startDate = LocalSeconds(QDate(2026, 3, 1), QTime(0, 0));
        s.endDate = LocalSeconds(QDate(2026, 9, 30), QTime(0, 0));
        return s;
    }

    CRecordingPrompter m_prompter;
    CPageHarness m_harness;
    CPrPgDateRecurBasic m_page;
};

TEST_F(RecurrencePageTest, EveryFieldIsLoadedAndSavedAgain)
{
    const TFScheduleItem sample = Sample();
    m_page.LoadFromSchedule(&sample);
    EXPECT_EQ(m_page.StartTime()->time(), QTime(6, 30, 15));
    // Compared as text, which pins the display format as well as the time.
    EXPECT_EQ(m_page.EndTime()->text(), QStringLiteral("18:45:00"));
    EXPECT_EQ(m_page.StartDate()->date(), QDate(2026, 3, 1));
    EXPECT_EQ(m_page.EndDate()->date(), QDate(2026, 9, 30));
    EXPECT_TRUE(m_page.EndMethod(2)->isChecked());
    EXPECT_EQ(m_page.Occurrences()->text(), QStringLiteral("7"));
    EXPECT_EQ(m_page.RecurEvery()->text(), QStringLiteral("3"));
    // Saving into a fresh item means each compared value has to come out of the page's controls,
    // not out of the sample.
    TFScheduleItem saved;
    m_page.SaveToSchedule(saved);
    EXPECT_EQ(saved.startTime, sample.startTime);
    EXPECT_EQ(saved.endTime, sample.endTime);
    EXPECT_EQ(saved.startDate, sample.startDate);
    EXPECT_EQ(saved.endDate, sample.endDate);
    EXPECT_EQ(saved.endMethod, 2);
    EXPECT_EQ(saved.endAfterCount, QStringLiteral("7"));
    EXPECT_EQ(saved.weekPeriod, QStringLiteral("3"));
    EXPECT_EQ(saved.dayFlags, sample.dayFlags);
    // Sample() never sets recurrence, so this 1 is written by the page.
    EXPECT_EQ(saved.recurrence, 1);
}

TEST_F(RecurrencePageTest, TheEndsByPickerShowsTheStartDateUnlessTheScheduleEndsByADate)
{
    // Method 2 has to come last. The load with nullptr below keeps what the pickers show, and only
    // this pass leaves 30 September in the end picker; finishing with 0 or 1 would leave 1 March.
    for (int method : {0, 1, 2}) {
        TFScheduleItem sample = Sample();
        sample.endMethod = method;
        m_page.LoadFromSchedule(&sample);
        EXPECT_TRUE(m_page.EndMethod(method)->isChecked());
        EXPECT_EQ(m_page.EndDate()->date(), method == 2 ? QDate(2026, 9, 30) : QDate(2026, 3, 1)) << method;
    }
    // The defaults keep the pickers and the occurrences as they stand.
    m_page.LoadFromSchedule(nullptr);
    EXPECT_TRUE(m_page.EndMethod(0)->isChecked());
    EXPECT_EQ(m_page.EndDate()->date(), QDate(2026, 9, 30));
    EXPECT_EQ(m_page.Occurrences()->text(), QStringLiteral("7"));
    // Unlike the occurrences, the week period is reset: the loop left "3" here and the defaults
    // make it "1".
    EXPECT_EQ(m_page.RecurEvery()->text(), QStringLiteral("1"));
    // The pickers offer only what a schedule's 32-bit seconds hold.
    EXPECT_EQ(m_page.StartDate()->minimumDate(), QDate(1970, 1, 2));
    // Signed 32-bit seconds run out on 19 January 2038, so 2037 is the last full year. The lower
    // limit of 2 January 1970 keeps local midnight from going negative in zones east of UTC.
    EXPECT_EQ(m_page.EndDate()->maximumDate(), QDate(2037, 12, 31));
}

TEST_F(RecurrencePageTest, TheNumberEditsTakeOnlyDigitsBackspaceAndTab)
{
    for (QLineEdit* edit : {m_page.RecurEvery(), m_page.Occurrences()}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        edit->setText(QStringLiteral("12"));
        m_harness.Focus(edit);
        edit->setCursorPosition(2);
        // From "12" with the cursor at the end, only the 3 gets in, giving "123"; the keypad 5
        // below must pass despite its modifier, giving "1235".
        QTest::keyClicks(edit, QStringLiteral("3a-."));
        QTest::keyClick(edit, Qt::Key_5, Qt::KeypadModifier);
        // If these keys got through, Home followed by Delete would take the leading 1 and leave
        // "235".
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Home, Qt::Key_Delete, Qt::Key_End})
            QTest::keyClick(edit, key);
        EXPECT_EQ(edit->text(), QStringLiteral("1235"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text(), QStringLiteral("123"));
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_FALSE(edit->hasFocus());
    }
}

TEST_F(RecurrencePageTest, EmptiedCountsAreRepairedWithTheirMessages)
{
    const struct {
        QLineEdit* edit;
        QString message;
        QString repaired;
    } cases[] = {{m_page.RecurEvery(), CPrPgDateRecurBasic::kRecurEmptyText, QStringLiteral("1")},
                 {m_page.Occurrences(), CPrPgDateRecurBasic::kOccurrencesEmptyText, QStringLiteral("10")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The prompter collects boxes across both cases, so without this the second case would
        // count two.
        m_prompter.Clear();
        // "4" differs from both repaired values, so finding "1" or "10" afterwards proves that the
        // repair wrote it.
        c.edit->setText(QStringLiteral("4"));
        m_harness.Focus(c.edit);
        c.edit->setCursorPosition(1);
        QTest::keyClick(c.edit, Qt::Key_Backspace);
        // The box and the repaired text are checked once focus has left the emptied edit.
        m_harness.Leave();
        ASSERT_EQ(m_prompter.Count(), 1u);
        EXPECT_EQ(m_prompter.Last().text, c.message);
        EXPECT_EQ(c.edit->text(), c.repaired);
    }
}

TEST_F(RecurrencePageTest, OnlyTheEngineersEditsOfTheOccurrencesSelectEndsAfter)
{
    TFScheduleItem sample = Sample();
    sample.endMethod = 0;
    sample.endAfterCount = QStringLiteral("25");
    // Loading puts "25" into the occurrences edit, which changes its text just as typing does. The
    // end method must still be 0 afterwards; only the typed "3" may move it to 1.
    m_page.LoadFromSchedule(&sample);
    EXPECT_TRUE(m_page.EndMethod(0)->isChecked());
    m_harness.Focus(m_page.Occurrences());
    m_harness.Type(QStringLiteral("3"));
    EXPECT_TRUE(m_page.EndMethod(1)->isChecked());
}

class HolidayPageTest : public ::testing::Test {
protected:
    HolidayPageTest() : m_page(m_harness.Window()) { m_harness.Show(&m_page); }

    CInCellListCtrl* List() { return m_page.List(); }
    // Joins all five columns, number, month, day, from and to, so that one comparison covers a
    // whole row.
    QString Row(int row) const
    {
        QStringList cells;
        for (int column = 0; column < 5; ++column)
            cells.append(m_page.List()->GetItemText(row, column));
        return cells.join(u'|');
    }
    // Reads whatever the shared cell list holds at the moment, so the cell in question must have
    // been opened first.
    QStringList Offered()
    {
        QStringList texts;
        for (int i = 0; i < List()->CellList()->count(); ++i)
            texts.append(List()->CellList()->itemText(i));
        return texts;
    }
    // Entry 0 of both lists is "N/A", so the index equals the month or day number: index 4 in the
    // month column picks April.
    void Pick(int row, int column, int index)
    {
        m_harness.ClickCell(List(), row, column);
        m_harness.PickListEntry(List()->CellList(), index);
    }
    void SetTime(int row, int column, QTime time)
    {
        m_harness.ClickCell(List(), row, column);
        m_page.TimePicker()->setTime(time);
        m_harness.Leave();
    }

    CRecordingPrompter m_prompter;
    CPageHarness m_harness;
    CHolidaySettingDlg m_page;
};

TEST_F(HolidayPageTest, TenRowsOpenWithNoHoliday)
{
    ASSERT_EQ(List()->GetItemCount(), 10);
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(Row(row), QStringLiteral("%1|N/A|N/A|00:00:00|00:00:00").arg(row));
    EXPECT_EQ(List()->horizontalHeaderItem(3)->text(), QStringLiteral("From"));
    EXPECT_FALSE(m_page.HasAnyHoliday());
}

TEST_F(HolidayPageTest, TheDayListFollowsTheMonthsLength)
{
    const struct {
        int month;
        // February has 29 days here because a row holds no year, so the leap day has to stay
        // available.
        int days;
    } months[] = {{1, 31}, {2, 29}, {4, 30}, {6, 30}, {9, 30}, {11, 30}, {12, 31}};
    for (const auto& m : months) {
        SCOPED_TRACE(m.month);
        Pick(0, CHolidaySettingDlg::kMonthColumn, m.month);
        // Entries store the plain number, "2", while the month list and the cells pad it to "02".
        EXPECT_EQ(m_page.GetEntries()[0].month, QString::number(m.month));
        m_harness.ClickCell(List(), 0, CHolidaySettingDlg::kDayColumn);
        const QStringList days = Offered();
        // One more than the month's days, for "N/A": February offers 30 entries.
        ASSERT_EQ(days.size(), m.days + 1);
        EXPECT_EQ(days.front(), QStringLiteral("N/A"));
        EXPECT_EQ(days.back(), QString::number(m.days));
        // Closes the list without a pick, so the row has no day that the next month could affect.
        m_harness.PressEscape();
    }
    m_harness.ClickCell(List(), 0, CHolidaySettingDlg::kMonthColumn);
    EXPECT_EQ(Offered().size(), 13);
    EXPECT_EQ(Offered()[1], QStringLiteral("01"));
    m_harness.PressEscape();
}

TEST_F(HolidayPageTest, ADayBeforeItsMonthOffersOnlyNone)
{
    // Row 4 has no month yet. The click brings up the message and still opens the list, reduced to
    // "N/A".
    m_harness.ClickCell(List(), 4, CHolidaySettingDlg::kDayColumn);
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().text, QStringLiteral("Please select Month first."));
    EXPECT_EQ(Offered(), QStringList{QStringLiteral("N/A")});
    EXPECT_TRUE(List()->CellList()->isVisible());
    m_harness.PressEscape();
}

TEST_F(HolidayPageTest, AShorterMonthPutsBackADayItDoesNotHave)
{
    Pick(0, CHolidaySettingDlg::kMonthColumn, 1);
    Pick(0, CHolidaySettingDlg::kDayColumn, 31);
    // Row 1 is the counterpart: its day 15 exists in February too, so it must survive the change
    // that row 0's 31 does not.
    Pick(1, CHolidaySettingDlg::kMonthColumn, 1);
    Pick(1, CHolidaySettingDlg::kDayColumn, 15);
    EXPECT_EQ(List()->GetItemText(0, 2), QStringLiteral("31"));
    // April ends at 30, so 31 is dropped. The entry then stores "0", which the cell shows as
    // "N/A".
    Pick(0, CHolidaySettingDlg::kMonthColumn, 4);
    Pick(1, CHolidaySettingDlg::kMonthColumn, 2);
    EXPECT_EQ(m_page.GetEntries()[0].day, QStringLiteral("0"));
    EXPECT_EQ(List()->GetItemText(0, 2), QStringLiteral("N/A"));
    EXPECT_EQ(m_page.GetEntries()[1].day, QStringLiteral("15"));
    EXPECT_EQ(List()->GetItemText(1, 2), QStringLiteral("15"));
    // "N/A" as the month keeps the day and stores "0".
    Pick(1, CHolidaySettingDlg::kMonthColumn, 0);
    EXPECT_EQ(m_page.GetEntries()[1].month, QStringLiteral("0"));
    EXPECT_EQ(m_page.GetEntries()[1].day, QStringLiteral("15"));
}

TEST_F(HolidayPageTest, TheTimePickerLiesOverItsCellAndStoresItsTime)
{
    Pick(3, CHolidaySettingDlg::kMonthColumn, 12);
    Pick(3, CHolidaySettingDlg::kDayColumn, 25);
    // A month and a day are not enough while both times are still 00:00:00.
    EXPECT_FALSE(m_page.HasAnyHoliday());
    m_harness.ClickCell(List(), 3, CHolidaySettingDlg::kFromColumn);
    QTimeEdit* picker = m_page.TimePicker();
    ASSERT_TRUE(picker->isVisible());
    const QRect cell = List()->GetSubItemRect(3, CHolidaySettingDlg::kFromColumn);
    // The picker sits 2 pixels to the right and is 5 taller: a cell at 100,40 sized 80 by 20 gives
    // a picker at 102,40 sized 80 by 25.
    EXPECT_EQ(picker->geometry(), QRect(cell.x() + 2, cell.y(), cell.width(), cell.height() + 5));
    EXPECT_EQ(picker->displayFormat(), QStringLiteral("HH:mm:ss"));
    picker->setTime(QTime(8, 0, 0));
    m_harness.Leave();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(List()->GetItemText(3, 3), QStringLiteral("08:00:00"));
    // From is now 08:00:00 but To is still 00:00:00, so the row does not count yet. Setting To to
    // 17:00:00 below turns its enabled flag to 1.
    EXPECT_FALSE(m_page.HasAnyHoliday());
    // Enter closes the picker too; a set time is put back into it when it opens again.
    m_harness.ClickCell(List(), 3, CHolidaySettingDlg::kToColumn);
    picker->setTime(QTime(17, 0, 0));
    m_harness.PressEnter();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(m_page.HasAnyHoliday());
    EXPECT_EQ(m_page.GetEntries()[3].enabled, 1);
    EXPECT_EQ(m_page.GetEntries()[3].endTime, LocalSeconds(QDate(1970, 1, 2), QTime(17, 0, 0)));
    m_harness.ClickCell(List(), 3, CHolidaySettingDlg::kFromColumn);
    // One picker serves both columns and last held 17:00:00, so it has to be loaded from the cell
    // being opened.
    EXPECT_EQ(picker->time(), QTime(8, 0, 0));
    m_harness.Leave();
}

TEST_F(HolidayPageTest, EntriesAreCopiedInFromAScheduleAndCleared)
{
    TFScheduleItem schedule;
    schedule.days[2] = {1, QStringLiteral("7"), QStringLiteral("4"), LocalSeconds(QDate(1970, 1, 2), QTime(9, 5, 0)),
                        LocalSeconds(QDate(1970, 1, 2), QTime(12, 0, 30))};
    // The used flag is 0 although a month and day are given. The row shows "N/A" for both, yet
    // GetEntries() must still return "3" and "1", so hiding them must not erase them.
    schedule.days[6] = {0, QStringLiteral("3"), QStringLiteral("1"), 0, 0};
    m_page.LoadFromSchedule(schedule);
    EXPECT_EQ(Row(2), QStringLiteral("2|07|04|09:05:00|12:00:30"));
    EXPECT_EQ(Row(6), QStringLiteral("6|N/A|N/A|00:00:00|00:00:00"));
    EXPECT_EQ(m_page.GetEntries(), schedule.days);
    m_page.ClearList();
    EXPECT_EQ(Row(2), QStringLiteral("2|N/A|N/A|00:00:00|00:00:00"));
    EXPECT_EQ(m_page.GetEntries(), CHolidaySettingDlg::Entries{});
}

TEST_F(HolidayPageTest, TheEditableCellsAreHotWhileNoEditorIsOpen)
{
    m_harness.HoverCell(List(), 2, CHolidaySettingDlg::kMonthColumn);
    EXPECT_EQ(List()->HotRow(), 2);
    EXPECT_EQ(List()->HotColumn(), 1);
    m_harness.HoverCell(List(), 2, CHolidaySettingDlg::kNumberColumn);
    // -1 means that no cell is hot; the number column cannot be edited.
    EXPECT_EQ(List()->HotRow(), -1);
    m_harness.HoverCell(List(), 2, CHolidaySettingDlg::kToColumn);
    EXPECT_EQ(List()->HotColumn(), 4);
    // Opening the time picker drops the hot cell at once, and hovering over another editable cell
    // must not bring one back while it is open.
    m_harness.ClickCell(List(), 2, CHolidaySettingDlg::kToColumn);
    EXPECT_EQ(List()->HotRow(), -1);
    m_harness.HoverCell(List(), 3, CHolidaySettingDlg::kDayColumn);
    EXPECT_EQ(List()->HotRow(), -1);
    m_harness.Leave();
}

} // namespace
