// The simulator as the program reaches it, on a shipped model: the simulator tab writes the
// configuration file, shows the canvas in simulation mode and the simulator window; leaving the
// tab or closing the window ends it. In the window: the input rows, toggles and edits, server
// requests at the next tick, Run, Pause and Stop, and the log with its CSV ring. Ticks are driven
// through the window's tick; no test waits a second.

#include "RuleFormTest.h"
#include "TFCanvasWnd.h"
#include "TFRulePage.h"
#include "TFSimulatorOperator.h"
#include "TFSimulatorRing.h"

#include "DeviceForm.h"
#include "HostedPages.h"
#include "MainFrame.h"
#include "SettingForm.h"
#include "ShellTestSupport.h"

#include "DataCenter.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "GroupMgr.h"
#include "ModelProfiles.h"
#include "RuleItems.h"
#include "TFCgiServerItem.h"
#include "TFRemoteActionItem.h"
#include "TFSlotLookups.h"
#include "TapflowEngine.h"
#include "TapflowScheduler.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimeEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Each test builds a configuration in memory, opens the simulator tab on it and then works the
// window's own handlers, comparing the row texts, the log and the data store behind them. The
// order is Prepare, Show, then Simulator(): Prepare leaves the configuration in m_config, Show
// selects it, and the window does not exist before that. A click, a tick and a button press are
// direct calls, so a test decides exactly how many engine cycles have passed when it looks at a
// result.
class SimulatorTest : public RuleFormTest {
protected:
    SimulatorTest()
    {
        SetProgramFolder(QString());
        LoadModelProfiles();
        ShowFrame();
    }

    // A configuration of the model with a CGI command server "Door" and a remote-action server,
    // whose rule 0 pushes tags when the condition holds (start-up unless given).
    CTFproperty* Prepare(const QString& model = QStringLiteral("N7600-C8A2"), int conditionKind = kTFEventStartUp)
    {
        m_config = AddConfig(model);
        CTFproperty* rules = RulesOf(m_config);
        rules->CreatePage(990, 600);
        auto cgi = std::make_unique<TFCgiServerItem>();
        // The stored name carries a trailing digit that the window does not show: the row and the
        // log say "Door", while the queue lookup needs "Door5". The remote server below works
        // alike, stored as "Gate3" and listed as "Gate".
        cgi->name = QStringLiteral("Door5");
        cgi->command = QStringLiteral("open");
        cgi->uniqueId = kCgiServerId;
        rules->GetCgiServerList()->list.push_back(std::move(cgi));
        auto remote = std::make_unique<TFRemoteActionItem>();
        remote->name = QStringLiteral("Gate3");
        remote->uniqueId = 1;
        remote->id = 2;
        remote->ip = QStringLiteral("127.0.0.2");
        rules->GetRemoteActionServerList()->list.push_back(std::move(remote));
        CTFRule& rule = *rules->FindRule(0);
        TFConditionData condition;
        condition.TriggerType = kTFTriggerEvent;
        condition.Kind = conditionKind;
        // A CGI condition finds its server through the server's uniqueId, so this must be the same
        // constant as above. The start-up condition refers to no server and keeps the default.
        if (conditionKind == kTFEventCgiServer)
            condition.SourceRef = kCgiServerId;
        PutCondition(rule, 0, condition);
        // This action is what the tests read in log column 3 as "[Action] VOPC Enable  = Start".
        // The rule also needs it to be complete: without an action the simulator tab refuses to
        // start.
        TFActionData push;
        push.EventType = kTFEventDevice;
        push.PropertyType = kTFActionTagPush;
        push.Word3 = 2;
        PutThen(rule, 0, push);
        return rules;
    }
    // Needs m_config, so Prepare must have run; as an argument of Show it does. The result is not
    // checked here, because a refused start is a valid outcome that lands back on the rule editor
    // tab.
    CTFproperty* Show(CTFproperty* rules)
    {
        Select(m_config);
        SelectTab(CSettingForm::kSimulatorTab);
        return rules;
    }
    CTFproperty* StartSimulator() { return Show(Prepare()); }
    // Asks the form again at every call, so it yields null as soon as the window is gone or the
    // form shows no rule page. The tests use that null as the sign that the simulation has ended;
    // a pointer kept from earlier must not be used after that.
    TFSimulatorOperator* Simulator()
    {
        auto* page = dynamic_cast<CTFRulePage*>(Form()->RulePage());
        return page ? page->SimulatorWindow() : nullptr;
    }
    // Matches the start of the caption column and returns the first hit, so "Door" is enough for a
    // longer caption. It searches the rows listed at the moment: call ShowType first, or a row of
    // another type comes back as null. The window must be open.
    QTreeWidgetItem* LineWith(const QString& caption)
    {
        QTreeWidget* list = Simulator()->InputList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(1).startsWith(caption))
                return list->topLevelItem(i);
        }
        return nullptr;
    }
    // The argument is the item data of the combo, not its index. Qt emits activated for a user's
    // choice and not for setCurrentIndex, so the signal is sent by hand to make the window refill
    // its rows.
    void ShowType(int item)
    {
        QComboBox* type = Simulator()->TypeCombo();
        type->setCurrentIndex(type->findData(item));
        emit type->activated(type->currentIndex());
    }
    // Inputs are logged in column 2 and actions in column 3, with the other column left blank.
    // Skipping the blanks lets a test compare one kind of record with an exact list, whatever lies
    // between.
    QStringList LogTexts(int column)
    {
        QStringList texts;
        QTreeWidget* log = Simulator()->LogList();
        for (int i = 0; i < log->topLevelItemCount(); ++i)
            if (!log->topLevelItem(i)->text(column).isEmpty())
                texts.append(log->topLevelItem(i)->text(column));
        return texts;
    }
    // The window is deleted through a deferred delete, which Qt carries out from an event loop. No
    // loop runs inside a test body, so the event is flushed here; without it the old window would
    // still be found.
    static void DeleteLater()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString SimulationFile() const { return UserTempFolder() + QStringLiteral("/OV_CFG.xml"); }

    static constexpr int kCgiServerId = 3;
    CDeviceConfig* m_config = nullptr;
};

TEST_F(SimulatorTest, TheSimulatorTabStartsTheSimulationAndLeavingItEndsIt)
{
    // Entering the tab has to set up all of it together: the mode, the file, a separate top-level
    // window and the loaded engine. The window starts in Stop, so nothing runs until the user asks
    // for it.
    CTFproperty* rules = StartSimulator();
    ASSERT_EQ(Form()->GetCurrentTabKind(), CSettingForm::kSimulatorTab);
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(rules->GetSimulationMode(), 1);
    EXPECT_TRUE(QFile::exists(SimulationFile()));
    ASSERT_NE(Simulator(), nullptr);
    EXPECT_TRUE(Simulator()->isVisible());
    EXPECT_TRUE(Simulator()->isWindow());
    EXPECT_EQ(Simulator()->GetMode(), TFSimulatorOperator::kStop);
    EXPECT_TRUE(TF_IsLoaded());

    SelectTab(CSettingForm::kRuleEditorTab);
    DeleteLater();
    EXPECT_EQ(Simulator(), nullptr);
    EXPECT_FALSE(TF_IsLoaded());
    // Unloading the engine is not enough: the store must have given up its slots too, or values of
    // this simulation would still be there for the next one.
    EXPECT_EQ(DataCenter_GetSlotCount(), 0);
    // The file held the devices' logins: it goes with the simulation.
    EXPECT_FALSE(QFile::exists(SimulationFile()));
}

TEST_F(SimulatorTest, ClosingTheWindowGoesBackToTheEditor)
{
    CTFproperty* rules = StartSimulator();
    ASSERT_NE(Simulator(), nullptr);
    // Closing takes the same way out as leaving the tab, but here the form has to change the tab
    // itself. The window is looked up again afterwards, since the old pointer is dead once the
    // deferred delete has run.
    Simulator()->close();
    DeleteLater();
    EXPECT_EQ(Form()->GetCurrentTabKind(), CSettingForm::kRuleEditorTab);
    EXPECT_EQ(Simulator(), nullptr);
    EXPECT_EQ(rules->GetSimulationMode(), 0);
    EXPECT_FALSE(TF_IsLoaded());
}

TEST_F(SimulatorTest, RunPauseAndStopFollowTheModeTable)
{
    CTFproperty* rules = StartSimulator();
    TFSimulatorOperator* sim = Simulator();
    ASSERT_NE(sim, nullptr);
    // Date and time must be set before Run, which locks the pickers. They become the engine's
    // clock, so the log line further down carries 2026/07/01 and not today's date.
    sim->DatePicker()->setDate(QDate(2026, 7, 1));
    sim->TimePicker()->setTime(QTime(12, 30, 0));
    sim->RunButton()->click();
    EXPECT_EQ(sim->GetMode(), TFSimulatorOperator::kRun);
    EXPECT_TRUE(sim->Timer()->isActive());
    EXPECT_FALSE(sim->DatePicker()->isEnabled());
    // One button serves Run and Pause, and its caption names what the next click will do: "Pause"
    // while running, "Run" while paused.
    EXPECT_EQ(sim->RunButton()->text(), "Pause");
    EXPECT_TRUE(sim->windowTitle().endsWith("(Run mode)"));
    EXPECT_EQ(rules->GetShowSimulationState(), 1);
    // The picked time is the engine's, whatever the daylight rule of the day.
    struct tm now{};
    TF_GetTime(&now);
    EXPECT_EQ(now.tm_hour, 12);
    EXPECT_EQ(now.tm_min, 30);

    // The count is read first because the check is relative: one tick in Run mode is one engine
    // cycle. The timer is active, but no event loop runs here, so the direct call is what advances
    // the engine.
    const uint32_t cycles = TF_GetCycleCount();
    sim->OnTick();
    EXPECT_EQ(TF_GetCycleCount(), cycles + 1);
    // The start-up condition holds in the first cycle, so one tick is enough to log the action.
    // The two spaces before the equals sign belong to the text.
    EXPECT_EQ(LogTexts(3), QStringList{"[Action] VOPC Enable  = Start"});
    EXPECT_EQ(sim->LogList()->topLevelItem(0)->text(0), "2026/07/01");
    EXPECT_EQ(rules->FindRule(0)->FindTrigger(0)->GetLiveState(), 1);

    sim->RunButton()->click();
    EXPECT_EQ(sim->GetMode(), TFSimulatorOperator::kPause);
    EXPECT_FALSE(sim->Timer()->isActive());
    EXPECT_EQ(sim->RunButton()->text(), "Run");
    // Pause keeps the pickers locked, as the engine's clock is still in use. They open again at
    // Stop.
    EXPECT_FALSE(sim->DatePicker()->isEnabled());
    EXPECT_TRUE(sim->windowTitle().endsWith("(Pause mode)"));

    sim->StopButton()->click();
    EXPECT_EQ(sim->GetMode(), TFSimulatorOperator::kStop);
    EXPECT_TRUE(sim->DatePicker()->isEnabled());
    EXPECT_EQ(rules->GetShowSimulationState(), 0);
    EXPECT_TRUE(sim->windowTitle().endsWith("(Stop mode)"));
    // Stop reloads engine and store from the file; the window and its log stay.
    EXPECT_TRUE(TF_IsLoaded());
    EXPECT_GT(DataCenter_GetSlotCount(), 0);
    EXPECT_EQ(Simulator(), sim);
    EXPECT_EQ(LogTexts(3).size(), 1);
}

TEST_F(SimulatorTest, DigitalRowsToggleAndWriteAtOnce)
{
    StartSimulator();
    TFSimulatorOperator* sim = Simulator();
    ShowType(1); // DI
    QTreeWidgetItem* line = sim->InputList()->topLevelItemCount() ? sim->InputList()->topLevelItem(0) : nullptr;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(2), "OFF");
    EXPECT_TRUE(line->text(1).startsWith("DI-00 ("));
    // Column 2 holds the value and reacts to a click. A digital input is written straight to the
    // store, with no tick and while the window is still in Stop mode.
    sim->OnInputClick(line, 2);
    EXPECT_EQ(line->text(2), "ON");
    DataCenterValue v{};
    // A result of 0 means the read succeeded. The type combo and the store number their types
    // differently: DI is item 1 in the combo and type 0 in the store.
    ASSERT_EQ(DataCenter_GetValues(0, 0, 0, 1, &v), 0);
    EXPECT_EQ(v.value.u8, 1);
    ASSERT_EQ(LogTexts(2).size(), 1);
    EXPECT_TRUE(LogTexts(2)[0].endsWith("(DI)  = ON"));
    sim->OnInputClick(line, 1); // the caption column does nothing
    EXPECT_EQ(line->text(2), "ON");
}

TEST_F(SimulatorTest, AServerRequestIsQueuedOnceAtTheNextTick)
{
    StartSimulator();
    TFSimulatorOperator* sim = Simulator();
    ShowType(TFSimulatorOperator::kTypeCgi);
    QTreeWidgetItem* line = LineWith(QStringLiteral("Door"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(2), "FALSE");
    // A second click before the tick does not switch the request off again: the row stays TRUE and
    // the log gets one line. The queue is still empty at this point, where 0xFF means that the
    // name was not found.
    sim->OnInputClick(line, 2);
    sim->OnInputClick(line, 2);
    EXPECT_EQ(line->text(2), "TRUE");
    EXPECT_EQ(LogTexts(2), QStringList{"CGI Server:Door  SET TO \"TRUE\""});
    EXPECT_EQ(DataCenter_QueueFind(0, "Door5"), 0xFF);
    sim->OnTick();
    // The stored name waits in the queue, as the server condition names it.
    EXPECT_NE(DataCenter_QueueFind(0, "Door5"), 0xFF);
    // The tick after the one that queued the request puts the row back to FALSE, so it can be
    // clicked again. Both ticks work in Stop mode, since Run was never pressed.
    sim->OnTick();
    EXPECT_EQ(line->text(2), "FALSE");
}

TEST_F(SimulatorTest, AnEditOutOfRangeChangesNothing)
{
    StartSimulator();
    TFSimulatorOperator* sim = Simulator();
    // The first unsigned 32-bit value the list shows (a counter).
    QTreeWidgetItem* line = nullptr;
    // Rows() also holds rows that the list does not show, and LineOf gives null for those. The
    // assignment inside the condition therefore ends the loop just at a row that can be clicked,
    // and leaves null if there is none.
    for (const auto& row : sim->Rows()) {
        if (row->rowKind == TFSimulatorInputRow::kStoreObject && row->editKind == TFSimulatorInputRow::kNumeric &&
            row->value.dataType == DATACENTER_DT_UINT32 && (line = sim->LineOf(row.get())))
            break;
    }
    ASSERT_NE(line, nullptr);
    const QString before = line->text(2);
    sim->OnInputClick(line, 2);
    ASSERT_TRUE(sim->ValueEdit()->isVisible());
    // This is 2 to the power of 32, one more than the largest unsigned 32-bit value, 4294967295.
    // The refused text must bring a message, close the edit and leave the row as it was.
    sim->ValueEdit()->setText(QStringLiteral("4294967296"));
    sim->ApplyValueEdit();
    EXPECT_EQ(line->text(2), before);
    EXPECT_FALSE(sim->ValueEdit()->isVisible());
    EXPECT_GE(m_prompter.Count(), 1u);

    // Editing the same row again shows that a refused value does not block it and that a value in
    // range is taken.
    sim->OnInputClick(line, 2);
    sim->ValueEdit()->setText(QStringLiteral("42"));
    sim->ApplyValueEdit();
    EXPECT_EQ(line->text(2), "42");
}

TEST_F(SimulatorTest, ARefusedStoreWriteShowsWhatTheStoreHolds)
{
    CTFproperty* rules = StartSimulator();
    TFSimulatorOperator* sim = Simulator();
    ShowType(12); // IR
    ASSERT_GT(sim->InputList()->topLevelItemCount(), 0);
    QTreeWidgetItem* reg = sim->InputList()->topLevelItem(0);
    // With the store down every write is refused.
    rules->ResetEngine(0);
    sim->OnInputClick(reg, 2);
    ASSERT_TRUE(sim->ValueEdit()->isVisible());
    // 42 is in range, so the number check passes and the refusal can come from the store alone.
    // The row must then show the held 0 and not the typed number; the DI row likewise stays OFF.
    sim->ValueEdit()->setText(QStringLiteral("42"));
    sim->ApplyValueEdit();
    EXPECT_EQ(reg->text(2), "0");
    ShowType(1); // DI
    QTreeWidgetItem* di = sim->InputList()->topLevelItem(0);
    sim->OnInputClick(di, 2);
    EXPECT_EQ(di->text(2), "OFF");
}

TEST_F(SimulatorTest, TheLogKeepsAThousandLinesAndEveryRecordInTheRing)
{
    StartSimulator();
    TFSimulatorOperator* sim = Simulator();
    for (int i = 0; i < 1001; ++i)
        sim->AddLogLine(i % 2, QStringLiteral("line %1").arg(i));
    ASSERT_EQ(sim->LogList()->topLevelItemCount(), 1000);
    EXPECT_EQ(sim->LogList()->topLevelItem(0)->text(2), "line 1");
    EXPECT_EQ(sim->LogList()->topLevelItem(999)->text(3), "line 1000");
    QFile csv(sim->CsvPath());
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The file keeps the record that the list has dropped: 1001 records of 1024 bytes each make
    // 1025024 bytes. The stored position is the same number, just behind the last record.
    EXPECT_EQ(csv.size(), 1001 * 1024);
    EXPECT_EQ(CTFSimulatorRing(sim->CsvPath(), sim->IniPath()).StoredPosition(), 1001 * 1024);
    const QByteArray first = csv.read(1024);
    EXPECT_TRUE(first.endsWith("\r\r\n"));
    EXPECT_TRUE(first.contains(", , line 0,"));
    // Clearing empties the list on the screen and leaves the file at its full length.
    sim->ClearLog();
    EXPECT_EQ(sim->LogList()->topLevelItemCount(), 0);
    EXPECT_EQ(csv.size(), 1001 * 1024);
}

TEST_F(SimulatorTest, IncompleteRulesGoBackToTheEditorWithOneMessage)
{
    CTFproperty* rules = Prepare();
    // The condition stays and the action goes, which leaves the rule incomplete. The prompter is
    // cleared next, so the single message counted below comes from the attempt to start.
    rules->FindRule(0)->FindThenEvent(0)->SetConfigured(0);
    rules->FindRule(0)->RemoveThenEvent(0);
    m_prompter.Clear();
    Show(rules);
    EXPECT_EQ(Form()->GetCurrentTabKind(), CSettingForm::kRuleEditorTab);
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, 60098);
    EXPECT_EQ(Simulator(), nullptr);
    EXPECT_FALSE(TF_IsLoaded());
    EXPECT_EQ(DataCenter_GetSlotCount(), 0);
    // The file written for the refused start, with the devices' logins, is gone too.
    EXPECT_FALSE(QFile::exists(SimulationFile()));
}

TEST_F(SimulatorTest, AServerRequestFiresItsConditionInExactlyOneCycle)
{
    Show(Prepare(QStringLiteral("N7600-C8A2"), kTFEventCgiServer));
    TFSimulatorOperator* sim = Simulator();
    ASSERT_NE(sim, nullptr);
    // Run comes first because ticks outside Run mode queue requests without showing what a rule
    // makes of them. The request then passes through: tick 1 queues it after its cycle, tick 2
    // fires the condition, ticks 3 and 4 add nothing, which leaves one action in the log.
    sim->RunButton()->click();
    ShowType(TFSimulatorOperator::kTypeCgi);
    sim->OnInputClick(LineWith(QStringLiteral("Door")), 2);
    sim->OnTick(); // the request is queued after this tick's cycle
    EXPECT_TRUE(LogTexts(3).isEmpty());
    sim->OnTick(); // this cycle sees it
    EXPECT_EQ(LogTexts(3), QStringList{"[Action] VOPC Enable  = Start"});
    sim->OnTick();
    sim->OnTick();
    EXPECT_EQ(LogTexts(3).size(), 1);
}

TEST_F(SimulatorTest, ARemoteActionServerRowWritesItsObjectAtTheNextTick)
{
    CTFproperty* rules = StartSimulator();
    TFSimulatorOperator* sim = Simulator();
    int actionId = -1;
    int objectType = -1;
    // The server is looked up by its uniqueId 1, set in Prepare. The call fills in the object's id
    // and type, which are needed to find the object in the store.
    ASSERT_TRUE(rules->FindRemoteActionServerTarget(1, actionId, objectType));
    ShowType(TFSimulatorOperator::kTypeRemoteAction);
    QTreeWidgetItem* line = LineWith(QStringLiteral("Gate"));
    ASSERT_NE(line, nullptr);
    sim->OnInputClick(line, 2);
    EXPECT_EQ(LogTexts(2), QStringList{"Remote Action Server:Gate  SET TO \"TRUE\""});
    DataCenterValue before{};
    // Read after the click and before the tick, so the difference belongs to the tick alone. The
    // object counts up by one instead of taking a fixed value; the sum is an int, so the
    // comparison expects a count below 255.
    ASSERT_EQ(DataCenter_GetValues(0, 11 + objectType, static_cast<uint16_t>(actionId), 1, &before), 0);
    sim->OnTick();
    DataCenterValue after{};
    ASSERT_EQ(DataCenter_GetValues(0, 11 + objectType, static_cast<uint16_t>(actionId), 1, &after), 0);
    EXPECT_EQ(after.value.u8, before.value.u8 + 1);
}

TEST_F(SimulatorTest, AStatusRowClickedWhilePausedActsAtTheFirstTickAfterRun)
{
    StartSimulator();
    TFSimulatorOperator* sim = Simulator();
    // Two clicks on the same button: the first runs, the second pauses.
    sim->RunButton()->click();
    sim->RunButton()->click();
    ASSERT_EQ(sim->GetMode(), TFSimulatorOperator::kPause);
    ShowType(TFSimulatorOperator::kTypeSystem);
    QTreeWidgetItem* line = LineWith(QStringLiteral("Modbus host"));
    ASSERT_NE(line, nullptr);
    sim->OnInputClick(line, 2);
    EXPECT_EQ(line->text(2), "TRUE");
    DataCenterValue status{};
    ASSERT_EQ(DataCenter_GetValues(0, 10, 13, 1, &status), 0);
    // The row already says TRUE while the store still holds 0. Unlike a digital input, a status
    // row waits for the tick, and its log line is checked after that tick.
    EXPECT_EQ(status.value.u8, 0);
    sim->RunButton()->click();
    sim->OnTick();
    ASSERT_EQ(DataCenter_GetValues(0, 10, 13, 1, &status), 0);
    EXPECT_EQ(status.value.u8, 1);
    EXPECT_TRUE(LogTexts(2).contains("Modbus host connection failure status SET TO TRUE"));
    // A status row keeps its value; a Stop shows it FALSE again.
    EXPECT_EQ(line->text(2), "TRUE");
    sim->StopButton()->click();
    EXPECT_EQ(LineWith(QStringLiteral("Modbus host"))->text(2), "FALSE");
}

TEST_F(SimulatorTest, StopShowsEveryValueAsZero)
{
    StartSimulator();
    TFSimulatorOperator* sim = Simulator();
    ShowType(1); // DI
    // A changed input, a server request and one cycle give Stop something to undo in the rows and
    // in the store.
    sim->OnInputClick(sim->InputList()->topLevelItem(0), 2);
    ShowType(TFSimulatorOperator::kTypeCgi);
    sim->OnInputClick(LineWith(QStringLiteral("Door")), 2);
    sim->RunButton()->click();
    sim->OnTick();
    sim->StopButton()->click();
    ShowType(TFSimulatorOperator::kTypeAll);
    // These are the zero texts of the row kinds: switches, requests and states, whole numbers, and
    // floats. Listing all types makes the loop cover every line at once.
    const QStringList zero = {"OFF", "FALSE", "0", "0.000000"};
    for (int i = 0; i < sim->InputList()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* line = sim->InputList()->topLevelItem(i);
        EXPECT_TRUE(zero.contains(line->text(2))) << qPrintable(line->text(1)) << " " << qPrintable(line->text(2));
    }
    DataCenterValue di{};
    ASSERT_EQ(DataCenter_GetValues(0, 0, 0, 1, &di), 0);
    EXPECT_EQ(di.value.u8, 0);
}

TEST_F(SimulatorTest, TheTypeAndModuleCombosChooseTheRows)
{
    StartSimulator();
    TFSimulatorOperator* sim = Simulator();
    QComboBox* type = sim->TypeCombo();
    EXPECT_EQ(type->itemData(0).toInt(), TFSimulatorOperator::kTypeAll);
    // A cellular unit offers its SMS server rows, last.
    EXPECT_EQ(type->itemData(type->count() - 1).toInt(), TFSimulatorOperator::kTypeSmsServer);
    // The text up to and including "] -" is 29 characters long: 16 before the model, 10 for the
    // model and 3 after it. What follows is left out of the check.
    EXPECT_EQ(sim->ModuleCombo()->itemText(0).left(29), "[Slot 00 Model: N7600-C8A2] -");
    ShowType(TFSimulatorOperator::kTypeSystem);
    EXPECT_EQ(sim->InputList()->headerItem()->text(1), "Content");
    QStringList captions;
    for (int i = 0; i < sim->InputList()->topLevelItemCount(); ++i)
        captions.append(sim->InputList()->topLevelItem(i)->text(1));
    EXPECT_EQ(captions, (QStringList{"Modbus host connection timeout", "Cellular link up"}));
    ShowType(12); // IR
    EXPECT_EQ(sim->InputList()->headerItem()->text(1), "Variable");
    ASSERT_GT(sim->InputList()->topLevelItemCount(), 0);
    for (int i = 0; i < sim->InputList()->topLevelItemCount(); ++i)
        EXPECT_TRUE(sim->InputList()->topLevelItem(i)->text(1).startsWith("WIR-")) << i;
    // Pulse outputs have no row.
    for (const auto& row : sim->Rows())
        EXPECT_FALSE(row->rowKind == TFSimulatorInputRow::kStoreObject && TFIsPulseOutput(row->type, row->value.subtype));
}

TEST_F(SimulatorTest, AUnitWithoutCellularOffersNoLinkOrSmsRows)
{
    Show(Prepare(QStringLiteral("N7600-E16")));
    TFSimulatorOperator* sim = Simulator();
    ASSERT_NE(sim, nullptr);
    QComboBox* type = sim->TypeCombo();
    EXPECT_EQ(type->findData(TFSimulatorOperator::kTypeSmsServer), -1);
    EXPECT_EQ(type->itemData(type->count() - 1).toInt(), TFSimulatorOperator::kTypeRemoteAction);
    // Goes through the rows the window holds and not the lines shown, so an unwanted row cannot
    // hide behind the type chosen in the combo.
    for (const auto& row : sim->Rows()) {
        EXPECT_NE(row->rowKind, TFSimulatorInputRow::kSmsServer);
        EXPECT_NE(row->statusIndex, 22);
    }
}

TEST_F(SimulatorTest, AWlanUnitShowsItsLinkRow)
{
    Show(Prepare(QStringLiteral("N7600-L8D")));
    TFSimulatorOperator* sim = Simulator();
    ASSERT_NE(sim, nullptr);
    EXPECT_EQ(sim->TypeCombo()->findData(TFSimulatorOperator::kTypeSmsServer), -1);
    ShowType(TFSimulatorOperator::kTypeSystem);
    // The link row depends on the kind of network the unit has: this model gets a WLAN row and, as
    // checked above, no SMS type.
    EXPECT_NE(LineWith(QStringLiteral("WLAN link up")), nullptr);
}

TEST_F(SimulatorTest, EnterAndEscapeLeaveTheWindowOpen)
{
    StartSimulator();
    TFSimulatorOperator* sim = Simulator();
    // A Qt dialog closes on Escape by default and lets Return press its default button. Here a
    // close would end the simulation and go back to the editor, so both keys must leave the window
    // as it is.
    QTest::keyClick(sim, Qt::Key_Escape);
    QTest::keyClick(sim, Qt::Key_Return);
    EXPECT_TRUE(sim->isVisible());
    EXPECT_EQ(Simulator(), sim);
}

} // namespace
