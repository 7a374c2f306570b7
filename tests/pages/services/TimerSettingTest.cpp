// The timer page, and with it the list mechanics every service page shares: rows and form
// following the selection, forms read whole with every error in one box, the name test, the
// model's limit, the id rule, Apply through a scratch record, Delete with its in-use question
// and the row selected afterwards.

#include "TimerSetting.h"

#include "ServicePageFixture.h"
#include "../../tapflow/RuleItems.h"

#include "ListCtrlEx.h"
#include "TFConditionSource.h"
#include "TFGateLogic.h"
#include "TFSettingKind.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Keeps the page apart from the configuration, so a test can put timers into the model between the
// two steps. Form() and Rows() describe a timer in the same way, as in "Pump|30|Start", which lets
// form, rows and expected values be compared as text.
class TimerSettingTest : public ServicePageTest {
protected:
    // For tests that begin with an empty list. Those that need timers at the start call
    // MakeServiceConfig, PutTimer and then OpenPage, in that order, so the page loads what was put
    // in. The first number is the timer limit.
    void Open(const QString& tfSetting = TFSettingSection(5, 5))
    {
        MakeServiceConfig(tfSetting);
        OpenPage();
    }
    void OpenPage()
    {
        // Built without a configuration and given one before it is placed, unlike the SMS pages,
        // which take theirs in the constructor.
        m_page = std::make_unique<CTimerSetting>(nullptr);
        m_page->SetDeviceConfig(m_config);
        Place(*m_page, CTimerSetting::kTemplateId);
    }
    // Adds a timer past the form, so neither the name check nor the id rule applies and a test can
    // choose ids such as 4 and 7. The list owns the timer; the returned pointer is good only until
    // it is removed.
    TFTimerItem* PutTimer(const QString& name, int id, const QString& seconds = QStringLiteral("5"), int enable = 0)
    {
        auto timer = std::make_unique<TFTimerItem>();
        timer->name = name;
        timer->index = id;
        timer->seconds = seconds;
        timer->enable = enable;
        Timers().push_back(std::move(timer));
        return Timers().back().get();
    }
    std::vector<std::unique_ptr<TFTimerItem>>& Timers() { return Rules()->GetTimerList()->list; }
    // Ids in list order, not sorted, so the last one belongs to the timer added last.
    std::vector<int> Ids()
    {
        std::vector<int> ids;
        for (const auto& timer : Timers())
            ids.push_back(timer->index);
        return ids;
    }
    // Only fills the form; the caller still has to call OnAdd or OnApply. State 0 is Stop and 1 is
    // Start.
    void Fill(const QString& name, const QString& seconds, int state = 0)
    {
        m_page->NameEdit()->setText(name);
        m_page->IntervalEdit()->setText(seconds);
        m_page->InitialStateList()->setCurrentIndex(state);
    }
    QString Form() const
    {
        return m_page->NameEdit()->text() + u'|' + m_page->IntervalEdit()->text() + u'|' +
               m_page->InitialStateList()->currentText();
    }
    // Gives -1 when no row or more than one is selected. It asks the selection model because Qt
    // keeps the current row apart from the selection, and clearing one need not clear the other.
    int Selected() const
    {
        const QModelIndexList rows = m_page->List()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -1;
    }

    std::unique_ptr<CTimerSetting> m_page;
};

TEST_F(TimerSettingTest, AnEmptyListOpensWithTheFormsInitialValues)
{
    Open();
    EXPECT_EQ(Rows(*m_page), QStringList());
    EXPECT_EQ(Form(), QStringLiteral("Timer_0|5|Stop"));
    EXPECT_EQ(m_page->NameEdit()->maxLength(), 30);
    EXPECT_EQ(m_page->IntervalEdit()->maxLength(), 5);
    EXPECT_EQ(m_page->List()->horizontalHeaderItem(2)->text(), QStringLiteral("Interval (sec(s))"));
}

TEST_F(TimerSettingTest, RowsAndFormFollowTheSelection)
{
    MakeServiceConfig();
    PutTimer(QStringLiteral("Pump"), 0, QStringLiteral("30"), 1);
    PutTimer(QStringLiteral("Fan"), 1, QStringLiteral("7"));
    OpenPage();
    EXPECT_EQ(Rows(*m_page), (QStringList{"Pump|30|Start", "Fan|7|Stop"}));
    // Column 0 counts rows from 1. The item data is the address of the model's own timer, which
    // ties a row to its record, so the pair holds only as long as that object lives.
    EXPECT_EQ(m_page->List()->GetItemText(1, 0), QStringLiteral("2"));
    EXPECT_EQ(m_page->List()->GetItemData(1), quintptr(Timers()[1].get()));
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Form(), QStringLiteral("Pump|30|Start"));

    m_harness.ClickCell(m_page->List(), 1, 1);
    EXPECT_EQ(Form(), QStringLiteral("Fan|7|Stop"));
    // A click below the rows leaves none selected and blanks the form.
    m_harness.ClickBelowLastRow(m_page->List());
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(Form(), QStringLiteral("||Stop"));
    EXPECT_EQ(TakeBoxes(), QStringList());
}

TEST_F(TimerSettingTest, AFormIsReadWholeAndEveryErrorShownInOneBox)
{
    const QString charset = QStringLiteral("Invalid \"Name\".\n\"Name\" only supports character set a-z, A-Z, 0-9 and "
                                           "under line (_). The first byte should be A-Z or a-z.");
    const QString exists = QStringLiteral("\"Name\" already exists.");
    const QString empty = QStringLiteral("Time Interval is Empty");
    // Each row is tried beside an existing "Pump". "pump" passes, so names are compared with case.
    // Rows with two faults expect the name's line before the interval's, and a bad interval is
    // reported even when the name has already failed.
    const struct {
        const char* name;
        const char* seconds;
        QStringList lines; // empty: the timer is added
    } cases[] = {
        {"Pump", "5", {exists}},
        {"pump", "5", {}},
        {"1Pump", "5", {charset}},
        {"Pump 2", "5", {charset}},
        {"Pump-2", "5", {charset}},
        {"", "5", {QStringLiteral("Invalid \"Name\".\n")}},
        // The edit admits 30 characters, within the check's 35.
        {"A23456789012345678901234567890123456", "5", {}},
        {"Fan", "", {empty}},
        {"Pump", "", {exists, empty}},
        {"Pump 3", "", {charset, empty}},
    };
    MakeServiceConfig(TFSettingSection(10, 10));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" / ") + c.seconds);
        // List and page are made anew for each row, so a timer added by an earlier row cannot
        // cause a duplicate. The limit of 10 is never reached with two timers at most.
        Timers().clear();
        PutTimer(QStringLiteral("Pump"), 0);
        OpenPage();
        Fill(QString::fromUtf8(c.name), QString::fromUtf8(c.seconds));
        EXPECT_EQ(m_page->OnAdd(), c.lines.isEmpty());
        if (c.lines.isEmpty()) {
            EXPECT_EQ(TakeBoxes(), QStringList());
            EXPECT_EQ(Timers().size(), 2u);
            continue;
        }
        // Every line ends in \r\n, the last one too: "Pump" with an empty interval expects the
        // exists line, \r\n, the empty line, \r\n, all in one box.
        QString box;
        for (const QString& line : c.lines)
            box += line + QStringLiteral("\r\n");
        EXPECT_EQ(TakeBoxes(), QStringList{box});
        EXPECT_EQ(Timers().size(), 1u);
    }
}

TEST_F(TimerSettingTest, AddStoresTheFormAndSelectsTheNewLastRow)
{
    Open();
    Fill(QStringLiteral("Pump"), QStringLiteral("120"), 1);
    ASSERT_TRUE(m_page->OnAdd());
    ASSERT_EQ(Timers().size(), 1u);
    EXPECT_EQ(Timers()[0]->name, QStringLiteral("Pump"));
    EXPECT_EQ(Timers()[0]->seconds, QStringLiteral("120"));
    EXPECT_EQ(Timers()[0]->enable, 1);
    Fill(QStringLiteral("Fan"), QStringLiteral("9"));
    ASSERT_TRUE(m_page->OnAdd());
    EXPECT_EQ(Rows(*m_page), (QStringList{"Pump|120|Start", "Fan|9|Stop"}));
    // Selection and current row are checked separately, since moving only one of them would leave
    // a later Apply or keyboard step on another timer.
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(m_page->List()->currentRow(), 1);
}

TEST_F(TimerSettingTest, IdsAreTheSmallestFreeFromOneAndZeroOnlyAfterFifty)
{
    Open(TFSettingSection(60, 5));
    // Returns the result of OnAdd without asserting it, because the last call in this test has to
    // fail.
    auto add = [&](const QString& name) {
        Fill(name, QStringLiteral("5"));
        return m_page->OnAdd();
    };
    // An empty list gives its first timer id 0. After that the search starts at 1.
    ASSERT_TRUE(add(QStringLiteral("T0")));
    ASSERT_TRUE(add(QStringLiteral("T1")));
    ASSERT_TRUE(add(QStringLiteral("T2")));
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2}));
    m_harness.ClickCell(m_page->List(), 1, 1);
    ASSERT_TRUE(m_page->OnDelete());
    // Deleting row 1 freed id 1, which is smaller than the next unused 3, so T3 takes it. T3 still
    // goes to the end of the list, giving 0, 2, 1.
    ASSERT_TRUE(add(QStringLiteral("T3")));
    EXPECT_EQ(Ids(), (std::vector<int>{0, 2, 1}));

    // Id 0 goes; it comes back only once 1 to 50 are all held.
    m_harness.ClickCell(m_page->List(), 0, 1);
    ASSERT_TRUE(m_page->OnDelete());
    // After id 0 is deleted, ids 2 and 1 remain. The 48 timers T4 to T51 take 3 to 50, which makes
    // 50 timers, and T52 then gets 0 as the 51st.
    for (int i = 4; i <= 51; ++i)
        ASSERT_TRUE(add(QStringLiteral("T%1").arg(i)));
    EXPECT_EQ(Ids().back(), 50);
    ASSERT_TRUE(add(QStringLiteral("T52")));
    EXPECT_EQ(Ids().back(), 0);
    EXPECT_EQ(Timers().size(), 51u);
    TakeBoxes();
    // Every id of 0 to 50 held: a valid form adds nothing, though the model allows 60.
    EXPECT_FALSE(add(QStringLiteral("T53")));
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Exceeds the limit")});
    EXPECT_EQ(Timers().size(), 51u);
}

// The timer page reads the form first: with two of two timers held, a valid "C" meets the limit,
// but a second "A" gets its name error. The SMS action page does it the other way round.
TEST_F(TimerSettingTest, TheModelLimitIsTestedAfterAValidForm)
{
    Open(TFSettingSection(2, 5));
    for (const char* name : {"A", "B"}) {
        Fill(QString::fromLatin1(name), QStringLiteral("5"));
        ASSERT_TRUE(m_page->OnAdd());
    }
    Fill(QStringLiteral("C"), QStringLiteral("5"));
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Exceeds the limit")});
    Fill(QStringLiteral("A"), QStringLiteral("5"));
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("\"Name\" already exists.\r\n")});
    EXPECT_EQ(Timers().size(), 2u);
}

TEST_F(TimerSettingTest, AMissingLimitKeyAllowsNoTimer)
{
    // The section has only the schedule's key. The missing timer limit reads as 0, and 0 means no
    // timer at all, not an unlimited number.
    Open(QStringLiteral("\n[TFSetting]\nScheduleMaxCount=5\n"));
    EXPECT_EQ(Rules()->GetTimerMaxCount(), 0);
    Fill(QStringLiteral("Pump"), QStringLiteral("5"));
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Exceeds the limit")});
    EXPECT_TRUE(Timers().empty());
}

TEST_F(TimerSettingTest, ApplyStoresIntoTheSelectedTimerWhichKeepsItsId)
{
    MakeServiceConfig();
    // Ids 4 and 7 are not what the id rule would hand out for two timers, so finding 7 again after
    // Apply shows that it was kept and not assigned anew.
    PutTimer(QStringLiteral("Pump"), 4);
    PutTimer(QStringLiteral("Fan"), 7);
    OpenPage();
    // Opening the page selects the first row, so the selection has to be cleared to reach the
    // message.
    m_page->List()->clearSelection();
    EXPECT_FALSE(m_page->OnApply());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("No item is selected.")});

    m_harness.ClickCell(m_page->List(), 1, 1);
    // Its own name passes; another timer's does not, and nothing changes.
    Fill(QStringLiteral("Fan"), QStringLiteral("60"), 1);
    ASSERT_TRUE(m_page->OnApply());
    EXPECT_EQ(Rows(*m_page), (QStringList{"Pump|5|Stop", "Fan|60|Start"}));
    EXPECT_EQ(Timers()[1]->index, 7);
    EXPECT_EQ(Selected(), 1);
    // Another timer's name and an empty interval fail together. Neither may reach the selected
    // timer, which keeps "Fan" and 60 from the Apply before.
    Fill(QStringLiteral("Pump"), QStringLiteral(""));
    EXPECT_FALSE(m_page->OnApply());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("\"Name\" already exists.\r\nTime Interval is Empty\r\n")});
    EXPECT_EQ(Timers()[1]->name, QStringLiteral("Fan"));
    EXPECT_EQ(Timers()[1]->seconds, QStringLiteral("60"));
}

TEST_F(TimerSettingTest, DeleteSelectsTheRowAtItsPlaceOrTheNewLastRow)
{
    MakeServiceConfig();
    for (int i = 0; i < 3; ++i)
        PutTimer(QStringLiteral("T%1").arg(i), i);
    OpenPage();
    m_page->List()->clearSelection();
    EXPECT_FALSE(m_page->OnDelete());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("No item is selected.")});

    m_harness.ClickCell(m_page->List(), 1, 1);
    // No row is clicked between the three deletes: each acts on the row the one before left
    // selected. Without row 1, T2 moves up to its place; without T2, row 0 is the new last row;
    // after that the list is empty.
    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_EQ(Rows(*m_page), (QStringList{"T0|5|Stop", "T2|5|Stop"}));
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(Form(), QStringLiteral("T2|5|Stop"));
    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_EQ(Selected(), 0);
    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_EQ(Rows(*m_page), QStringList());
    EXPECT_TRUE(Timers().empty());
    // No rule uses these timers, so Delete neither asks nor logs.
    EXPECT_EQ(TakeBoxes(), QStringList());
    EXPECT_TRUE(m_log.Lines().isEmpty());
}

TEST_F(TimerSettingTest, DeletingATimerARuleUsesAsksFirst)
{
    MakeServiceConfig();
    PutTimer(QStringLiteral("Pump"), 0);
    PutTimer(QStringLiteral("Fan"), 3);
    TFConditionData condition;
    condition.TriggerType = kTFTriggerEvent;
    condition.Kind = kTFEventTimer;
    // The condition refers to the timer by id. Fan has id 3 but stands in row 1, so a search by
    // row number would not find it.
    condition.SourceRef = 3;
    CTFRule* rule = RuleAt(*Rules(), 0);
    Feed(UseGate(*rule, 0, OR_LOGIC), PutCondition(*rule, 0, condition));
    OpenPage();
    const QString check = QStringLiteral("[Tapflow Plus] Rule:0 Condition:0 uses this channel");
    const QString applied = QStringLiteral("[Tapflow Plus] Rule:0 Condition:0 is deleted!");

    m_harness.ClickCell(m_page->List(), 1, 1);
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(m_page->OnDelete());
    const std::vector<PromptRequest> asked = m_prompter.Requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, PromptKind::OkCancel);
    // The question shows the in-use line followed by \r\n, while the log later holds the same line
    // without it. Cancel leaves timer, condition and log as they were.
    EXPECT_EQ(asked[0].text, check + QStringLiteral("\r\n"));
    EXPECT_EQ(Timers().size(), 2u);
    EXPECT_TRUE(rule->FindTrigger(0)->IsConfigured());
    EXPECT_TRUE(m_log.Lines().isEmpty());

    // Clears the first question, so that the count of one below belongs to the second Delete. With
    // no answer queued, that one is taken as OK.
    TakeBoxes();
    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_EQ(Rows(*m_page), QStringList{"Pump|5|Stop"});
    // The rule's only condition is emptied, as the rule editor's Delete does.
    EXPECT_FALSE(rule->FindTrigger(0)->IsConfigured());
    EXPECT_EQ(m_log.Lines(), (QStringList{check, applied}));
}

} // namespace
