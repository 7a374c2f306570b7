// The schedule page: its opening state, the mode switch, the whole form read with its checks in
// their order, ids from 100, the click on the list's empty space, Apply turning a schedule into a
// holiday schedule, and Delete asking the rules, or on a Z3100 unit the tag-push and data-logging
// services, before the schedule goes.

#include "ScheduleBasePage.h"

#include "HolidaySettingDlg.h"
#include "PrPgDateRecurBasic.h"
#include "ServicePageFixture.h"
#include "../../tapflow/RuleItems.h"

#include "InCellListCtrl.h"
#include "MessageText.h"
#include "StringTable.h"
#include "TFConditionSource.h"
#include "TFGateLogic.h"
#include "properties/DataLogProfile.h"
#include "properties/DeviceDataLoggingProperty.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>

#include <functional>

namespace {

// The text for a name with a wrong character or a wrong first one. An empty name gets only its
// first line, as the case table below shows.
const QString kCharset = QStringLiteral("Invalid \"Name\".\n\"Name\" only supports character set a-z, A-Z, 0-9 and "
                                        "under line (_). The first byte should be A-Z or a-z.");

// The page stores a time of day as seconds since the epoch on 2 January 1970, local time. In UTC
// 08:00:00 is 86400 + 28800 = 115200. On 1 January the early hours of a zone ahead of UTC would be
// negative; eight hours ahead, midnight would be -28800.
int64_t LocalTimeOfDay(int h, int m, int s)
{
    return QDateTime(QDate(1970, 1, 2), QTime(h, m, s), Qt::LocalTime).toSecsSinceEpoch();
}

// Works on the page through its handlers and controls and compares the outcome with the schedule
// list in the rules. A test that needs schedules to be there when the page opens calls
// MakeServiceConfig, PutSchedule and OpenPage in that order; the others use Open.
class ScheduleBasePageTest : public ServicePageTest {
protected:
    // The second number given to TFSettingSection is the schedule limit, five unless a test passes
    // its own section.
    void Open(const QString& tfSetting = TFSettingSection(5, 5), bool z3100 = false)
    {
        MakeServiceConfig(tfSetting, z3100);
        OpenPage();
    }
    void OpenPage()
    {
        m_page = std::make_unique<CScheduleBasePage>(m_config);
        Place(*m_page, CScheduleBasePage::kTemplateId);
    }
    // Goes straight into the rules, past the page's name check, limit and choice of id, so it can
    // also make schedules that the page would refuse. The returned pointer stays valid while the
    // list grows, because the list holds owning pointers and not the items.
    TFScheduleItem* PutSchedule(const QString& name, int id, int kind = 0)
    {
        auto schedule = std::make_unique<TFScheduleItem>();
        schedule->name = name;
        schedule->index = id;
        schedule->kind = kind;
        // Index 0 is Sunday, so this is Monday only.
        schedule->dayFlags = {0, 1, 0, 0, 0, 0, 0};
        Schedules().push_back(std::move(schedule));
        return Schedules().back().get();
    }
    std::vector<std::unique_ptr<TFScheduleItem>>& Schedules() { return Rules()->GetScheduleList()->list; }
    CPrPgDateRecurBasic* Recurrence() const { return m_page->RecurrencePage(); }
    CHolidaySettingDlg* Holidays() const { return m_page->HolidayPage(); }
    // A valid periodic form: Monday to Friday, 08:00:00 to 17:00:00, from today with no end.
    void ValidPeriodic(const QString& name)
    {
        m_page->ModeList()->setCurrentIndex(0);
        m_page->NameEdit()->setText(name);
        // Loading from null brings back the defaults: Monday to Friday, every week, no end. It
        // wipes what an earlier case left and has to come before the times and dates are set.
        Recurrence()->LoadFromSchedule(nullptr);
        Recurrence()->StartTime()->setTime(QTime(8, 0, 0));
        Recurrence()->EndTime()->setTime(QTime(17, 0, 0));
        // Start and end are the same day, so a case that ends by date passes as it stands, and 9
        // June is just one day too early.
        Recurrence()->StartDate()->setDate(QDate(2026, 6, 10));
        Recurrence()->EndDate()->setDate(QDate(2026, 6, 10));
    }
    // Row 3 of the holiday page: 12/25 from..to, set through the cells' editors.
    void SetHoliday(int row, int month, int day, QTime from, QTime to)
    {
        CInCellListCtrl* list = Holidays()->List();
        // One list editor serves both columns, so each pick has to follow the click on its own
        // cell. The month or day number is also the index of its entry: 12 picks "12".
        m_harness.ClickCell(list, row, CHolidaySettingDlg::kMonthColumn);
        m_harness.PickListEntry(list->CellList(), month);
        m_harness.ClickCell(list, row, CHolidaySettingDlg::kDayColumn);
        m_harness.PickListEntry(list->CellList(), day);
        for (auto [column, time] : {std::pair{int(CHolidaySettingDlg::kFromColumn), from},
                                    std::pair{int(CHolidaySettingDlg::kToColumn), to}}) {
            m_harness.ClickCell(list, row, column);
            Holidays()->TimePicker()->setTime(time);
            // Ends the editing of this time before the other time cell is clicked, since both use
            // the same picker.
            m_harness.Leave();
        }
    }
    // In list order, so a reused id shows up at the place where the schedule was added.
    std::vector<int> Ids()
    {
        std::vector<int> ids;
        for (const auto& schedule : Schedules())
            ids.push_back(schedule->index);
        return ids;
    }
    // The text of a box that gathers form errors, each line closed by a line break. The limit and
    // the missing selection have plain boxes without that break, so the tests compare those
    // directly.
    static QString Box(const QStringList& lines)
    {
        QString box;
        for (const QString& line : lines)
            box += line + QStringLiteral("\r\n");
        return box;
    }

    std::unique_ptr<CScheduleBasePage> m_page;
};

TEST_F(ScheduleBasePageTest, AnEmptyListOpensOnAPeriodicFormFromMondayToFriday)
{
    Open();
    EXPECT_EQ(Rows(*m_page), QStringList());
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Periodic_0"));
    EXPECT_EQ(m_page->NameEdit()->maxLength(), 30);
    EXPECT_EQ(m_page->ModeList()->currentText(), QStringLiteral("Periodic"));
    EXPECT_TRUE(Recurrence()->isVisible());
    EXPECT_FALSE(Holidays()->isVisible());
    QString days;
    // Reads the seven boxes into one string, Sunday first, so that a failure shows the whole week
    // at once.
    for (int day = 0; day < 7; ++day)
        days += Recurrence()->Day(day)->isChecked() ? u'1' : u'0';
    EXPECT_EQ(days, QStringLiteral("0111110"));
    EXPECT_EQ(Recurrence()->RecurEvery()->text(), QStringLiteral("1"));
    // Method 0 is no end, 1 ends after a number of occurrences and 2 ends by a date.
    EXPECT_TRUE(Recurrence()->EndMethod(0)->isChecked());
    EXPECT_EQ(m_page->List()->horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
}

TEST_F(ScheduleBasePageTest, TheModeShowsOneSubPageAndBothKeepTheirContents)
{
    Open();
    m_page->NameEdit()->setText(QStringLiteral("Mixed"));
    // Sunday is off by default, so finding it ticked after two switches proves that the page was
    // not reloaded. The holiday on row 3 does the same for the other page.
    Recurrence()->Day(0)->setChecked(true);
    m_page->ModeList()->setCurrentIndex(1);
    EXPECT_TRUE(Holidays()->isVisible());
    EXPECT_FALSE(Recurrence()->isVisible());
    SetHoliday(3, 12, 25, QTime(8, 0, 0), QTime(17, 0, 0));
    m_page->ModeList()->setCurrentIndex(0);
    EXPECT_TRUE(Recurrence()->isVisible());
    EXPECT_FALSE(Holidays()->isVisible());
    EXPECT_TRUE(Recurrence()->Day(0)->isChecked());
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Mixed"));
    EXPECT_EQ(Holidays()->List()->GetItemText(3, 1), QStringLiteral("12"));
}

TEST_F(ScheduleBasePageTest, AFormIsReadInItsOrderAndAFailedReadChangesNothing)
{
    // A limit of 50 keeps it out of the way: no case has more than three schedules.
    Open(TFSettingSection(5, 50));
    auto* r = Recurrence();
    // One character for each day from Sunday: "0010000" is only Tuesday.
    auto days = [r](const char* flags) {
        for (int day = 0; day < 7; ++day)
            r->Day(day)->setChecked(flags[day] == '1');
    };
    const QString week = CScheduleBasePage::kRecurRangeText;
    const QString occurrences = CScheduleBasePage::kOccurrencesRangeText;
    const QString endDay = QStringLiteral("\"End Day\" cannot be earlier than \"Start Day\"!");
    const QString endTime = QStringLiteral("\"End Time\" cannot be earlier than \"Start Time\"!");
    const QString noHoliday = QStringLiteral("No holiday is configured.");
    // Each setup changes a form that is already valid, so a case fails only for what it changes.
    // Values on both sides of an edge stand together, such as 99 and 100 weeks. A wrong value in a
    // field that the end method does not use is accepted, as with 0 occurrences and no end.
    const struct {
        const char* name;
        std::function<void()> setup;
        QStringList lines; // empty: the schedule is added
    } cases[] = {
        {"valid", [] {}, {}},
        {"only Tuesday", [&] { days("0010000"); }, {}},
        {"no weekday", [&] { days("0000000"); }, {LoadStr(60105)}},
        {"recur 0", [&] { r->RecurEvery()->setText(QStringLiteral("0")); }, {week}},
        {"recur 100", [&] { r->RecurEvery()->setText(QStringLiteral("100")); }, {week}},
        {"recur 99", [&] { r->RecurEvery()->setText(QStringLiteral("99")); }, {}},
        {"recur empty", [&] { r->RecurEvery()->setText(QString()); }, {week}},
        {"after 0", [&] { r->EndMethod(1)->setChecked(true); r->Occurrences()->setText(QStringLiteral("0")); }, {occurrences}},
        {"after 100", [&] { r->EndMethod(1)->setChecked(true); r->Occurrences()->setText(QStringLiteral("100")); }, {occurrences}},
        {"after 1", [&] { r->EndMethod(1)->setChecked(true); r->Occurrences()->setText(QStringLiteral("1")); }, {}},
        {"no end, 0 occurrences", [&] { r->Occurrences()->setText(QStringLiteral("0")); }, {}},
        {"ends by the start day", [&] { r->EndMethod(2)->setChecked(true); }, {}},
        {"ends a day early", [&] { r->EndMethod(2)->setChecked(true); r->EndDate()->setDate(QDate(2026, 6, 9)); }, {endDay}},
        {"no end, end date early", [&] { r->EndDate()->setDate(QDate(2026, 6, 9)); }, {}},
        {"equal times", [&] { r->StartTime()->setTime(QTime(8, 0, 0)); r->EndTime()->setTime(QTime(8, 0, 0)); }, {}},
        {"reversed times", [&] { r->StartTime()->setTime(QTime(8, 0, 1)); r->EndTime()->setTime(QTime(8, 0, 0)); }, {endTime}},
        {"several at once",
         [&] {
             // Four faults at once: no weekday, week 0, an end day before the start day and an end
             // time before the start time. They come in one box, in the form's order, so reading
             // does not stop at the first.
             days("0000000");
             r->RecurEvery()->setText(QStringLiteral("0"));
             r->EndMethod(2)->setChecked(true);
             r->EndDate()->setDate(QDate(2026, 1, 1));
             r->StartTime()->setTime(QTime(9, 0, 0));
             r->EndTime()->setTime(QTime(8, 0, 0));
         },
         {LoadStr(60105), week, endDay, endTime}},
        {"used name", [&] { m_page->NameEdit()->setText(QStringLiteral("Plant")); days("0000000"); },
         {LoadStr(60076), LoadStr(60105)}},
        {"name in another case", [&] { m_page->NameEdit()->setText(QStringLiteral("plant")); }, {}},
        // The name pattern's text comes alone, even when the name is also used.
        {"digit first and used", [&] { m_page->NameEdit()->setText(QStringLiteral("9Bad")); days("0000000"); }, {kCharset}},
        {"space", [&] { m_page->NameEdit()->setText(QStringLiteral("My plan")); }, {kCharset}},
        {"empty name", [&] { m_page->NameEdit()->setText(QString()); }, {QStringLiteral("Invalid \"Name\".\n")}},
        {"holiday without holidays", [&] { m_page->ModeList()->setCurrentIndex(1); Holidays()->ClearList(); }, {noHoliday}},
        {"holiday on row 3",
         [&] {
             m_page->ModeList()->setCurrentIndex(1);
             // The reset before each case reaches only the recurrence page, so holidays of an
             // earlier case have to be cleared here.
             Holidays()->ClearList();
             SetHoliday(3, 12, 25, QTime(8, 0, 0), QTime(17, 0, 0));
         },
         {}},
        {"holiday reversed on rows 3 and 5",
         [&] {
             m_page->ModeList()->setCurrentIndex(1);
             Holidays()->ClearList();
             // Both rows run from 17:00 to 08:00. Every bad row gets its own line, and the number
             // in it is the row index passed here.
             SetHoliday(3, 12, 25, QTime(17, 0, 0), QTime(8, 0, 0));
             SetHoliday(5, 1, 1, QTime(17, 0, 0), QTime(8, 0, 0));
         },
         {FormatStringId(60108, "No.%d - \"From Time\" cannot be earlier than \"To Time\"!", 3),
          FormatStringId(60108, "No.%d - \"From Time\" cannot be earlier than \"To Time\"!", 5)}},
        {"holiday row with a month and a day only",
         [&] {
             m_page->ModeList()->setCurrentIndex(1);
             Holidays()->ClearList();
             // Month and day are picked but no times are set. Such a row does not count as a
             // holiday, so the form is refused as if the list were empty.
             CInCellListCtrl* list = Holidays()->List();
             m_harness.ClickCell(list, 0, CHolidaySettingDlg::kMonthColumn);
             m_harness.PickListEntry(list->CellList(), 6);
             m_harness.ClickCell(list, 0, CHolidaySettingDlg::kDayColumn);
             m_harness.PickListEntry(list->CellList(), 6);
         },
         {noHoliday}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted case adds "Weekdays"; left in the list, it would make that name a used one
        // for the next case.
        Schedules().clear();
        PutSchedule(QStringLiteral("Plant"), 100);
        // The page would not accept this name, so it is put in directly. That lets a case test a
        // name that is both malformed and used.
        PutSchedule(QStringLiteral("9Bad"), 101);
        m_page->List()->clearSelection();
        // Has to run before the case's own setup, because it also switches back to periodic mode
        // after a holiday case.
        ValidPeriodic(QStringLiteral("Weekdays"));
        c.setup();
        TakeBoxes();
        EXPECT_EQ(m_page->OnAdd(), c.lines.isEmpty());
        if (c.lines.isEmpty()) {
            EXPECT_EQ(TakeBoxes(), QStringList());
            ASSERT_EQ(Schedules().size(), 3u);
            // The schedule's kind is the index of the mode: 0 for periodic, 1 for holiday.
            EXPECT_EQ(Schedules()[2]->kind, m_page->ModeList()->currentIndex());
            continue;
        }
        EXPECT_EQ(TakeBoxes(), QStringList{Box(c.lines)});
        // After a refusal just the two prepared schedules remain.
        EXPECT_EQ(Schedules().size(), 2u);
        EXPECT_EQ(Schedules()[0]->name, QStringLiteral("Plant"));
    }
}

TEST_F(ScheduleBasePageTest, APeriodicScheduleIsStoredAsTheFormShowsIt)
{
    Open();
    ValidPeriodic(QStringLiteral("Weekdays"));
    Recurrence()->EndMethod(2)->setChecked(true);
    Recurrence()->EndDate()->setDate(QDate(2026, 12, 31));
    // The schedule ends by date, so this count has no effect on its end, but it is stored with the
    // rest of the form.
    Recurrence()->Occurrences()->setText(QStringLiteral("12"));
    Recurrence()->RecurEvery()->setText(QStringLiteral("2"));
    ASSERT_TRUE(m_page->OnAdd());
    const TFScheduleItem& s = *Schedules()[0];
    EXPECT_EQ(s.kind, 0);
    EXPECT_EQ(s.name, QStringLiteral("Weekdays"));
    EXPECT_EQ(s.index, 100);
    EXPECT_EQ(s.startTime, LocalTimeOfDay(8, 0, 0));
    EXPECT_EQ(s.endTime, LocalTimeOfDay(17, 0, 0));
    // Turned back into a local date before comparing, so the test does not depend on the time of
    // day stored with it.
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(s.startDate, Qt::LocalTime).date(), QDate(2026, 6, 10));
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(s.endDate, Qt::LocalTime).date(), QDate(2026, 12, 31));
    EXPECT_EQ(s.endMethod, 2);
    EXPECT_EQ(s.endAfterCount, QStringLiteral("12"));
    EXPECT_EQ(s.weekPeriod, QStringLiteral("2"));
    // The default week, Monday to Friday, with Sunday at index 0.
    EXPECT_EQ(s.dayFlags, (std::array<int, 7>{0, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(Rows(*m_page), QStringList{"Weekdays"});
    EXPECT_EQ(m_page->List()->currentRow(), 0);
}

TEST_F(ScheduleBasePageTest, IdsAreTheSmallestFreeFrom100)
{
    Open(TFSettingSection(5, 10));
    for (const char* name : {"A", "B", "C"}) {
        ValidPeriodic(QString::fromLatin1(name));
        ASSERT_TRUE(m_page->OnAdd());
    }
    EXPECT_EQ(Ids(), (std::vector<int>{100, 101, 102}));
    // Row 1 is B with id 101. Deleting it leaves 100 and 102, and D then takes 101 although it
    // stands last. Counting on from the number of schedules would give 102, which C still has.
    m_harness.ClickCell(m_page->List(), 1, 1);
    ASSERT_TRUE(m_page->OnDelete());
    ValidPeriodic(QStringLiteral("D"));
    ASSERT_TRUE(m_page->OnAdd());
    EXPECT_EQ(Ids(), (std::vector<int>{100, 102, 101}));
}

TEST_F(ScheduleBasePageTest, TheLimitCountsBothKindsAndAMissingKeyAllowsNone)
{
    // One periodic and one holiday schedule fill the limit of two, so a third of either kind has
    // no room.
    Open(TFSettingSection(5, 2));
    PutSchedule(QStringLiteral("P"), 100, 0);
    PutSchedule(QStringLiteral("H"), 101, 1);
    ValidPeriodic(QStringLiteral("Third"));
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Exceeds the limit")});
    // The list is still full, but now the form is wrong too and only its error appears: the form
    // is read before the limit is tested.
    Recurrence()->RecurEvery()->setText(QStringLiteral("0"));
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{Box({CScheduleBasePage::kRecurRangeText})});
    EXPECT_EQ(Schedules().size(), 2u);
}

TEST_F(ScheduleBasePageTest, AModelWithoutTheKeyAllowsNoSchedule)
{
    Open(QStringLiteral("\n[TFSetting]\nTimerMaxCount=5\n"));
    // A missing key reads as 0, so even the first schedule exceeds the limit.
    EXPECT_EQ(Rules()->GetScheduleMaxCount(), 0);
    ValidPeriodic(QStringLiteral("First"));
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Exceeds the limit")});
    EXPECT_TRUE(Schedules().empty());
}

TEST_F(ScheduleBasePageTest, AClickOnTheEmptyListShowsTheModesDefaults)
{
    MakeServiceConfig();
    TFScheduleItem* periodic = PutSchedule(QStringLiteral("Plant"), 100);
    // Differs from the default of 1, so the checks can tell the stored schedule from a cleared
    // form.
    periodic->weekPeriod = QStringLiteral("3");
    TFScheduleItem* holiday = PutSchedule(QStringLiteral("Xmas"), 101, 1);
    holiday->days[2] = {1, QStringLiteral("12"), QStringLiteral("25"), LocalTimeOfDay(8, 0, 0), LocalTimeOfDay(17, 0, 0)};
    OpenPage();
    // The page opens with the first schedule selected and loaded.
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Plant"));
    EXPECT_EQ(Recurrence()->RecurEvery()->text(), QStringLiteral("3"));
    // The click removes the selection and loads the defaults. The name becomes "Periodic" without
    // a number, where a page opened on an empty list offers "Periodic_0".
    m_harness.ClickBelowLastRow(m_page->List());
    EXPECT_EQ(m_page->List()->selectionModel()->selectedRows().size(), 0);
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Periodic"));
    EXPECT_EQ(Recurrence()->RecurEvery()->text(), QStringLiteral("1"));

    m_harness.ClickCell(m_page->List(), 1, 1);
    EXPECT_EQ(m_page->ModeList()->currentText(), QStringLiteral("Holiday"));
    EXPECT_TRUE(Holidays()->isVisible());
    // Two cells are joined for one comparison: the month "12" and the from time "08:00:00".
    EXPECT_EQ(Holidays()->List()->GetItemText(2, 1) + Holidays()->List()->GetItemText(2, 3), QStringLiteral("1208:00:00"));
    // The mode stays on Holiday. The name and the rows are reset, so row 2 shows N/A again.
    m_harness.ClickBelowLastRow(m_page->List());
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Holiday"));
    EXPECT_EQ(Holidays()->List()->GetItemText(2, 1), QStringLiteral("N/A"));
    EXPECT_TRUE(Holidays()->isVisible());
}

TEST_F(ScheduleBasePageTest, ApplyTurnsAPeriodicScheduleIntoAHolidayScheduleAndKeepsItsId)
{
    MakeServiceConfig();
    // Not the smallest free id: if Apply chose a new one, the schedule would end up with 100 and
    // not 104.
    PutSchedule(QStringLiteral("Plant"), 104);
    OpenPage();
    m_page->ModeList()->setCurrentIndex(1);
    // The holiday page is still empty, so Apply is refused and the stored schedule remains
    // periodic.
    EXPECT_FALSE(m_page->OnApply());
    EXPECT_EQ(TakeBoxes(), QStringList{Box({QStringLiteral("No holiday is configured.")})});
    EXPECT_EQ(Schedules()[0]->kind, 0);

    SetHoliday(3, 12, 25, QTime(8, 0, 0), QTime(17, 0, 0));
    ASSERT_TRUE(m_page->OnApply());
    const TFScheduleItem& s = *Schedules()[0];
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ(s.index, 104);
    EXPECT_EQ(s.name, QStringLiteral("Plant"));
    // The whole day record is compared: enabled, month, day, from and to. Row 0 was not filled and
    // stays disabled.
    EXPECT_EQ(s.days[3], (TFHolidayDay{1, QStringLiteral("12"), QStringLiteral("25"), LocalTimeOfDay(8, 0, 0),
                                      LocalTimeOfDay(17, 0, 0)}));
    EXPECT_EQ(s.days[0].enabled, 0);
    // Apply needs a selected row even when the form itself is valid.
    m_page->List()->clearSelection();
    EXPECT_FALSE(m_page->OnApply());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("No item is selected.")});
}

TEST_F(ScheduleBasePageTest, DeletingTheOnlyScheduleLeavesTheFormAsItWas)
{
    MakeServiceConfig();
    PutSchedule(QStringLiteral("Plant"), 100);
    PutSchedule(QStringLiteral("Yard"), 101);
    OpenPage();
    m_harness.ClickCell(m_page->List(), 1, 1);
    // The last row is deleted, so the selection falls back to the row before it, and the form
    // loads Plant.
    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_EQ(Rows(*m_page), QStringList{"Plant"});
    EXPECT_EQ(m_page->List()->currentRow(), 0);
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Plant"));
    // With no row left there is nothing to load, and the form keeps the deleted schedule's name.
    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_EQ(Rows(*m_page), QStringList());
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Plant"));
    EXPECT_TRUE(Schedules().empty());
}

TEST_F(ScheduleBasePageTest, DeletingAScheduleARuleUsesAsksTheRules)
{
    MakeServiceConfig();
    PutSchedule(QStringLiteral("Plant"), 100);
    TFConditionData condition;
    condition.TriggerType = kTFTriggerEvent;
    condition.Kind = kTFEventSchedule;
    // The condition refers to the schedule by its id, not by its place in the list, which is 0.
    condition.SourceRef = 100;
    CTFRule* rule = RuleAt(*Rules(), 0);
    Feed(UseGate(*rule, 0, OR_LOGIC), PutCondition(*rule, 0, condition));
    OpenPage();
    const QString check = QStringLiteral("[Tapflow Plus] Rule:0 Condition:0 uses this channel");

    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(m_page->OnDelete());
    // Must hold before Last is read: exactly one question was asked.
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().kind, PromptKind::OkCancel);
    EXPECT_EQ(m_prompter.Last().text, check + QStringLiteral("\r\n"));
    EXPECT_EQ(Schedules().size(), 1u);
    EXPECT_TRUE(rule->FindTrigger(0)->IsConfigured());

    // With no answer queued the deletion goes on. It clears the rule's condition as well as
    // removing the schedule.
    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_TRUE(Schedules().empty());
    EXPECT_FALSE(rule->FindTrigger(0)->IsConfigured());
    // The line from the question comes first and the deletion after it. Log lines have no line
    // break at the end, unlike the text of the question.
    EXPECT_EQ(m_log.Lines(), (QStringList{check, QStringLiteral("[Tapflow Plus] Rule:0 Condition:0 is deleted!")}));
}

TEST_F(ScheduleBasePageTest, OnAZ3100UnitDeleteAsksTheTagPushAndDataLoggingSchedules)
{
    MakeServiceConfig(TFSettingSection(5, 5), true);
    // Makes a wrong configuration fail here and not later as a missing question.
    ASSERT_TRUE(m_config->GetSlot(0)->IsZ3100Model());
    PutSchedule(QStringLiteral("Plant"), 100);
    // The cast gives null if the slot has no such property or it is of another type, and the
    // assertion then stops the test before it is used.
    auto* dataLog = dynamic_cast<CDeviceDataLoggingProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropDataLogging));
    ASSERT_NE(dataLog, nullptr);
    auto profile = std::make_unique<CDataLogProfile>();
    profile->Name = QStringLiteral("Tank");
    profile->UniqueID = 1;
    profile->LoggingOption = 1;
    // The profile refers to the schedule by id, so deleting Plant has to take 100 out of this
    // list.
    profile->LoggingSchedules = {100};
    // Taken before the move, since the unique_ptr is null afterwards. The property owns the
    // profile from then on, and the test reads the changes through this pointer.
    CDataLogProfile* tank = profile.get();
    dataLog->AddProfile(std::move(profile));
    OpenPage();

    // Refusing has to leave the profile as it was, still holding 100.
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(m_page->OnDelete());
    const QString question = m_prompter.Last().text;
    // The question names the profile by its display name; the general text is checked separately
    // as its last line.
    EXPECT_TRUE(question.contains(QStringLiteral("Data Logging: ") + tank->GetDisplayName())) << question.toStdString();
    EXPECT_TRUE(question.endsWith(LoadStr(3156) + QStringLiteral("\r\n"))) << question.toStdString();
    EXPECT_EQ(tank->LoggingSchedules, std::vector<int32_t>{100});

    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_TRUE(Schedules().empty());
    // The profile itself stays; only its reference to the schedule is removed.
    EXPECT_TRUE(tank->LoggingSchedules.empty());
    // The apply pass ran while the schedule was still there to be named.
    EXPECT_FALSE(m_log.Lines().filter(QStringLiteral("Plant - The schedule is deleted!")).isEmpty())
        << m_log.Lines().join(u'\n').toStdString();
}

} // namespace
