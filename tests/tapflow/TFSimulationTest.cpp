// The rule property's simulation on a shipped model and the real engine and store: the start and
// its refusal, one cycle and its mode check, the live states, the log lines of message actions,
// timers and store changes, and the reset.

#include "DataCenter.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "FakeClock.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "RecordingPrompter.h"
#include "RuleItems.h"
#include "TFPageWindow.h"
#include "TFSimulatorWindow.h"
#include "TapflowEngine.h"
#include "TestFolders.h"
#include "properties/DataLogProfile.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/IOChannelSetting.h"

#include <QFile>

#include <ostream>

#include <gtest/gtest.h>

namespace {

// One recorded AddLogLine call. The defaulted comparison lets a test compare the whole log at
// once, so an extra, missing or reordered line fails it. Column 0 takes the action lines and
// column 1 the trigger lines.
struct LogLine {
    int column;
    QString text;
    bool operator==(const LogLine&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so a
// mismatch prints as 0:"[Action] ..." instead of raw bytes. It must stay in the same namespace as
// LogLine.
void PrintTo(const LogLine& line, std::ostream* out)
{
    *out << line.column << ":\"" << line.text.toStdString() << '"';
}

// The simulator window as the property sees it: what it was told, in order.
class CRecordingSimulator final : public ITFSimulatorWindow {
public:
    // Keeps a borrowed pointer and counts the calls, so a second start that binds the same
    // configuration again still shows as binds == 2.
    void SetDeviceConfig(CDeviceConfig* config) override
    {
        bound = config;
        ++binds;
    }
    void AddLogLine(int column, const QString& text) override { lines.push_back({column, text}); }
    void OnDataCenterChange(int, const DataCenterChange& change) override { changes.push_back(change); }
    void Show() override { ++shows; }

    CDeviceConfig* bound = nullptr;
    int binds = 0;
    int shows = 0;
    std::vector<LogLine> lines;
    std::vector<DataCenterChange> changes;
};

// Stands in for the page and owns the simulator window. The counters let a test tell "not asked
// for" from "asked for and reused".
class CRecordingPage final : public ITFPageWindow {
public:
    void Invalidate() override { ++paints; }
    // Creates the window only when there is none, so a restart gets the same object with its
    // recorded lines intact. opens counts the reuses too.
    ITFSimulatorWindow* OpenSimulator() override
    {
        if (!simulator)
            simulator = std::make_unique<CRecordingSimulator>();
        ++opens;
        return simulator.get();
    }
    ITFSimulatorWindow* Simulator() const override { return simulator.get(); }
    // Destroys the recorder with its lines; a reference taken earlier through the fixture's
    // Simulator() dangles after this.
    void CloseSimulator() override { simulator.reset(); }

    int paints = 0;
    int opens = 0;
    std::unique_ptr<CRecordingSimulator> simulator;
};

// Sets up one device whose slot 0 holds the rule property under test. The engine and the data
// store are reached through free functions and so are shared by the tests in this process, which
// is why each test must end with a reset.
class SimulationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramFolder(QString());
        ASSERT_GT(LoadModelProfiles(), 0);
        m_config = m_group.AddDeviceConfig(QStringLiteral("N7600-C8A2"));
        ASSERT_NE(m_config, nullptr);
        m_rules = dynamic_cast<CTFproperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropTapflow));
        ASSERT_NE(m_rules, nullptr);
        m_rules->CreatePage(990, 600);
        auto page = std::make_unique<CRecordingPage>();
        // The raw pointer is taken before the move because the property owns the page afterwards
        // and the local unique_ptr is then empty.
        m_page = page.get();
        m_rules->SetPageWindow(std::move(page));
        // Without this mode OnRunOnce leaves the engine's cycle count unchanged, so tests that run
        // cycles depend on it.
        m_rules->SetSimulationMode(1);
        m_path = m_folders.Path(QStringLiteral("OV_CFG.xml"));
    }
    void TearDown() override
    {
        // The argument 1 ends the simulation completely: besides unloading the engine it closes
        // the simulator window and deletes the configuration file. This happens before the model
        // profiles are freed.
        m_rules->ResetEngine(1);
        FreeModelProfiles();
    }

    // Rule 0: start-up, through nothing, to a THEN action of that kind.
    CTFRule& StartUpRule(const TFActionData& action)
    {
        CTFRule& rule = *m_rules->FindRule(0);
        TFConditionData startUp;
        startUp.TriggerType = kTFTriggerEvent;
        startUp.Kind = kTFEventStartUp;
        PutCondition(rule, 0, startUp);
        PutThen(rule, 0, action);
        return rule;
    }
    // Saves the current configuration and starts from that file, so rule edits made after this
    // call reach the engine only with another Start. The result is 0 for an incomplete rule and 1
    // otherwise, even when the file fails to load.
    int Start()
    {
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(m_config->MakeXML());
        // Closing flushes the buffered XML; StartSimulation opens the same path next and could
        // otherwise read a short file.
        file.close();
        return m_rules->StartSimulation(m_path);
    }
    CRecordingSimulator& Simulator() { return *m_page->simulator; }
    // Returns a copy, and an empty list when no simulator was opened, so it can be called at any
    // time, unlike Simulator(), which needs an open window.
    std::vector<LogLine> Lines() const { return m_page->simulator ? m_page->simulator->lines : std::vector<LogLine>{}; }
    // Turns "the nth channel of this type", counted from 0, into an index in the full channel
    // list. It gives -1 when there are too few such channels or no I/O property.
    int FlatChannel(int type, int nth) const
    {
        auto* io = dynamic_cast<CDeviceIOProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropIO));
        for (uint32_t i = 0; io && i < io->GetChannelCount(); ++i) {
            // nth drops only on a type match, because && skips the right side otherwise. For
            // channels DI, DO, DI and nth = 1, the first DI lowers nth to 0, the DO is passed
            // over, and the last DI returns 2.
            if (io->GetChannel(i)->GetType() == type && nth-- == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    CFakeClock m_clock;
    CTestFolders m_folders;
    CRecordingPrompter m_prompter;
    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    // This pointer and the next two are borrowed: the group owns the configuration, and the rule
    // property and page are reached through it.
    CDeviceConfig* m_config = nullptr;
    CTFproperty* m_rules = nullptr;
    CRecordingPage* m_page = nullptr;
    QString m_path;
};

// Builds a tag push action whose verb goes into Word3. Verb 2 is logged as "Start" when the rule
// fires.
TFActionData TagPush(int verb)
{
    TFActionData d;
    d.EventType = kTFEventDevice;
    d.PropertyType = kTFActionTagPush;
    d.Word3 = verb;
    return d;
}

TEST_F(SimulationTest, AnIncompleteRuleStartsNothing)
{
    // A condition without an action makes the rule incomplete and blocks the start. A page with no
    // rules at all is a different case and does start.
    m_rules->FindRule(0)->FindTrigger(0)->SetConfigured(1); // no action
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(m_page->opens, 0);
    EXPECT_EQ(DataCenter_GetSlotCount(), 0);
    EXPECT_FALSE(TF_IsLoaded());
}

TEST_F(SimulationTest, AStartLoadsTheFileAndShowsTheSimulatorAndASecondOneRebindsIt)
{
    StartUpRule(TagPush(2));
    ASSERT_EQ(Start(), 1);
    EXPECT_TRUE(TF_IsLoaded());
    EXPECT_GT(DataCenter_GetSlotCount(), 0);
    EXPECT_EQ(Simulator().bound, m_config);
    EXPECT_EQ(Simulator().shows, 1);
    EXPECT_TRUE(Lines().empty());
    // The address is kept to prove that the second start reuses the window rather than replacing
    // it.
    CRecordingSimulator* first = &Simulator();
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(&Simulator(), first);
    EXPECT_EQ(Simulator().binds, 2);
    // Starting alone does not turn on the display of live states; that takes a cycle run in
    // simulation mode.
    EXPECT_EQ(m_rules->GetShowSimulationState(), 0);
}

TEST_F(SimulationTest, AFileThatDoesNotLoadSaysSoInTheLog)
{
    StartUpRule(TagPush(2));
    // Calls StartSimulation directly because Start() would write the file first. The start still
    // returns 1: the failure is reported as a log line in the window, not through the result.
    ASSERT_EQ(m_rules->StartSimulation(m_folders.Path(QStringLiteral("missing.xml"))), 1);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].column, 0);
    EXPECT_FALSE(TF_IsLoaded());
    // A cycle without tables evaluates nothing; conditions show FALSE.
    m_rules->FindRule(0)->FindTrigger(0)->SetLiveState(1);
    // The live state was set to 1 beforehand, so the 0 checked next can only come from this call
    // and not from an initial value.
    m_rules->OnRunOnce();
    EXPECT_EQ(m_rules->FindRule(0)->FindTrigger(0)->GetLiveState(), 0);
}

TEST_F(SimulationTest, ACycleRunsOnlyInSimulationModeAndShowsTheResults)
{
    StartUpRule(TagPush(2));
    ASSERT_EQ(Start(), 1);
    m_rules->SetSimulationMode(0);
    // Cycle counts are compared with a reading taken here, so the test does not depend on where
    // the counter stands after the start.
    const uint32_t cycles = TF_GetCycleCount();
    m_rules->OnRunOnce();
    EXPECT_EQ(TF_GetCycleCount(), cycles);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(m_rules->GetShowSimulationState(), 0);

    m_rules->SetSimulationMode(1);
    const int paints = m_page->paints;
    m_rules->OnRunOnce();
    EXPECT_EQ(TF_GetCycleCount(), cycles + 1);
    EXPECT_EQ(m_rules->GetShowSimulationState(), 1);
    EXPECT_EQ(m_rules->GetCycleRunning(), 0);
    EXPECT_GT(m_page->paints, paints);
    EXPECT_EQ(m_rules->FindRule(0)->FindTrigger(0)->GetLiveState(), 1);
    // The start-up condition holds in the first cycle, the tag push with verb 2 fires, and the
    // engine's report becomes one line in column 0. The two spaces before "=" are part of the
    // expected text.
    EXPECT_EQ(Lines(), (std::vector<LogLine>{{0, QStringLiteral("[Action] VOPC Enable  = Start")}}));
}

TEST_F(SimulationTest, MessageActionLinesByIdentifierKind)
{
    auto trap = std::make_unique<TFSnmpTrapItem>();
    // Percent signs in a name must reach the log unchanged, which shows that names are not used as
    // format strings. The last character, here 0, marks the kind and is cut from the displayed
    // name.
    trap->name = QStringLiteral("Pump %s trap0");
    m_rules->GetSnmpTrapList()->list.push_back(std::move(trap));
    auto mail = std::make_unique<TFEmailItem>();
    mail->name = QStringLiteral("Mail%n2");
    m_rules->GetEmailList()->list.push_back(std::move(mail));
    auto sms = std::make_unique<TFSmsItem>();
    sms->name = QStringLiteral("Alarm000009"); // the name, then unique ID, copy index and kind
    m_rules->GetSmsList()->list.push_back(std::move(sms));
    auto* dataLog = dynamic_cast<CDeviceDataLoggingProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropDataLogging));
    ASSERT_NE(dataLog, nullptr);
    // The FTP action names its profile by number, not by its place in the list.
    for (const auto& [name, number] : {std::pair{"Other6", 0}, std::pair{"Plant6", 17}}) {
        auto profile = std::make_unique<CDataLogProfile>();
        profile->Name = QString::fromLatin1(name);
        profile->UniqueID = number;
        dataLog->AddProfile(std::move(profile));
    }
    TFActionData ftp;
    ftp.PropertyType = kTFActionFtpUpload;
    ftp.Word4 = 17;
    CTFRule& rule = StartUpRule(TagPush(2));
    // The tag push as THEN action makes the rule complete; the upload sits in the ELSE branch so
    // that it is saved with the rule and gets its cargo id.
    PutElse(rule, 0, ftp);
    ASSERT_EQ(Start(), 1);
    // The save named the upload by its cargo id, which the engine reports.
    const QString cargo = rule.FindElseEvent(0)->GetActionData()->Text;
    ASSERT_TRUE(cargo.endsWith(u'7')) << qPrintable(cargo);

    // Rows run in order and share the send counts, so the second trap row expects "2 Times". The
    // last digit of an identifier picks the kind: 0 trap, 2 mail, 6 data log, 7 FTP, 9 SMS.
    // "Alarm000019" differs from the stored name only in its copy index and still finds "Alarm".
    // An identifier that matches nothing gives the bare prefix.
    struct Row {
        const char* name;
        QString identifier;
        int code;
        QString line;
    } rows[] = {
        {"the tag push", QStringLiteral("Q"), 3, QStringLiteral("[Action] VOPC Enable  = Stop")},
        {"a first trap", QStringLiteral("Pump %s trap0"), 9, QStringLiteral("[Action] Send SNMP Trap:\"Pump %s trap\" 1 Time")},
        {"the trap again", QStringLiteral("Pump %s trap0"), 9, QStringLiteral("[Action] Send SNMP Trap:\"Pump %s trap\" 2 Times")},
        {"a mail", QStringLiteral("Mail%n2"), 9, QStringLiteral("[Action] Send Email:\"Mail%n\" 1 Time")},
        {"an SMS copy", QStringLiteral("Alarm000019"), 9, QStringLiteral("[Action] Send SMS:\"Alarm\" 1 Time")},
        {"data-log start", QStringLiteral("Plant6"), 2, QStringLiteral("[Action] Data Log:Plant  = Start")},
        {"data-log stop", QStringLiteral("Plant6"), 3, QStringLiteral("[Action] Data Log:Plant  = Stop")},
        {"an FTP upload", cargo, 9, QStringLiteral("[Action] FTP Upload:\"Plant\" Start")},
        {"an FTP upload no action sends", QStringLiteral("FTP_0990007"), 9, QStringLiteral("[Action] ")},
        {"no such setting", QStringLiteral("Nobody0"), 9, QStringLiteral("[Action] ")},
        {"no kind", QStringLiteral("Plain"), 9, QStringLiteral("[Action] ")},
    };
    for (const Row& row : rows) {
        // Clears only the recorder; the property keeps its send counts from row to row.
        Simulator().lines.clear();
        m_rules->OnEngineEvent(row.identifier, row.code);
        EXPECT_EQ(Lines(), (std::vector<LogLine>{{0, row.line}})) << row.name;
    }
    // Counts start again after "Clear".
    m_rules->OnClear();
    Simulator().lines.clear();
    m_rules->OnEngineEvent(QStringLiteral("Pump %s trap0"), 9);
    EXPECT_EQ(Lines().back().text, QStringLiteral("[Action] Send SNMP Trap:\"Pump %s trap\" 1 Time"));
}

TEST_F(SimulationTest, ATimerActionGivesItsLineTwice)
{
    auto timer = std::make_unique<TFTimerItem>();
    // Timers are found by this index, not by their place in the list, so an action for 4 gives
    // "Blink" and one for 9 finds nothing.
    timer->index = 4;
    timer->name = QStringLiteral("Blink");
    m_rules->GetTimerList()->list.push_back(std::move(timer));
    StartUpRule(TagPush(2));
    ASSERT_EQ(Start(), 1);
    // Action codes 4 and 5 both read as a restart.
    const struct {
        int action;
        const char* state;
    } rows[] = {{2, " = Start"}, {3, " = Stop"}, {4, " = Restart"}, {5, " = Restart"}};
    for (const auto& row : rows) {
        Simulator().lines.clear();
        m_rules->OnTimerAction(4, row.action);
        const QString text = QStringLiteral("Blink") + QString::fromLatin1(row.state);
        EXPECT_EQ(Lines(), (std::vector<LogLine>{{0, text}, {0, QStringLiteral("[Action] ") + text}})) << row.action;
    }
    Simulator().lines.clear();
    // An unknown timer drops the plain line and leaves only the bare prefix, so one line is
    // expected instead of two.
    m_rules->OnTimerAction(9, 2);
    EXPECT_EQ(Lines(), (std::vector<LogLine>{{0, QStringLiteral("[Action] ")}}));
}

TEST_F(SimulationTest, StoreChangesOutsideACycleGoToTheTriggerColumn)
{
    StartUpRule(TagPush(2));
    ASSERT_EQ(Start(), 1);
    const int di = FlatChannel(kIoTypeDI, 1);
    ASSERT_GE(di, 0);
    auto* io = dynamic_cast<CDeviceIOProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropIO));
    const QString alias = io->GetChannel(static_cast<uint32_t>(di))->GetAlias();
    DataCenterValue on{};
    // The value is read before it is changed so that its other fields hold what the store expects
    // when it is written back.
    ASSERT_EQ(DataCenter_GetValues(0, 0, 1, 1, &on), 0);
    on.value.u8 = 1;
    ASSERT_EQ(DataCenter_SetValues(0, 0, 1, 1, &on), 0);
    EXPECT_EQ(Lines(), (std::vector<LogLine>{{1, QStringLiteral("[Slot 00 Model: N7600-C8A2] ") + alias + QStringLiteral("(DI)  = ON")}}));
    // The change also reaches the window in raw form, next to the formatted log line.
    ASSERT_EQ(Simulator().changes.size(), 1u);
    EXPECT_EQ(Simulator().changes[0].type, 0);

    // Status values always go to the Trigger column, with their own texts.
    Simulator().lines.clear();
    DataCenterValue status{};
    ASSERT_EQ(DataCenter_GetValues(0, 10, 13, 1, &status), 0);
    status.value.u8 = 1;
    ASSERT_EQ(DataCenter_SetValues(0, 10, 13, 1, &status), 0);
    EXPECT_EQ(Lines(), (std::vector<LogLine>{{1, QStringLiteral("Modbus host connection failure status SET TO TRUE")}}));
}

TEST_F(SimulationTest, TheResetStopsEngineAndStoreAndTheEndRemovesTheFile)
{
    auto trap = std::make_unique<TFSnmpTrapItem>();
    trap->name = QStringLiteral("T0");
    m_rules->GetSnmpTrapList()->list.push_back(std::move(trap));
    StartUpRule(TagPush(2));
    ASSERT_EQ(Start(), 1);
    m_rules->OnEngineEvent(QStringLiteral("T0"), 9);
    // The argument 0 stops the engine and store and zeroes the send counts, but keeps the window
    // and the file. That is what allows the reload below to succeed.
    m_rules->ResetEngine(0);
    EXPECT_FALSE(TF_IsLoaded());
    EXPECT_EQ(DataCenter_GetSlotCount(), 0);
    EXPECT_EQ(m_rules->GetSnmpTrapList()->list[0]->sendCount, 0u);
    EXPECT_NE(m_page->simulator, nullptr);
    EXPECT_TRUE(QFile::exists(m_path));
    m_rules->ReloadEngine();
    EXPECT_TRUE(TF_IsLoaded());

    m_rules->ResetEngine(1);
    EXPECT_EQ(m_page->simulator, nullptr);
    EXPECT_FALSE(QFile::exists(m_path));
    // Without the file a reload leaves the engine reset.
    m_rules->ReloadEngine();
    EXPECT_FALSE(TF_IsLoaded());
}

TEST_F(SimulationTest, APageWithoutRulesStartsAndItsCyclesEvaluateNothing)
{
    ASSERT_TRUE(m_rules->IsRuleListBlank());
    ASSERT_EQ(Start(), 1);
    EXPECT_TRUE(TF_IsLoaded());
    EXPECT_TRUE(Lines().empty());
    // Cycles are still counted when there are no rules, so the count rises by two while the log
    // stays empty.
    const uint32_t cycles = TF_GetCycleCount();
    m_rules->OnRunOnce();
    m_rules->OnRunOnce();
    EXPECT_EQ(TF_GetCycleCount(), cycles + 2);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(SimulationTest, AChangeInsideACycleIsLoggedOncePerCycle)
{
    // While the Modbus host is lost, two register actions write the same value each cycle.
    CTFRule& rule = *m_rules->FindRule(0);
    // This condition follows a status value and stays true while that value is 1, so the actions
    // run in each cycle, unlike a start-up event.
    TFConditionData hostLost;
    hostLost.TriggerType = kTFTriggerEvent;
    hostLost.Kind = kTFEventModbusHostFail;
    PutCondition(rule, 0, hostLost);
    const int ir = FlatChannel(kIoTypeIR, 0);
    ASSERT_GE(ir, 0);
    for (int own = 0; own < 2; ++own) {
        TFActionData set;
        set.EventType = kTFEventDevice;
        set.PropertyType = kTFActionWordRegister;
        set.TargetSlot = m_config->GetSlot(0);
        set.Word2 = ir;
        set.Word3 = 42;
        PutThen(rule, own, set);
    }
    // The status can be set only after the start, because loading the file is what fills the store
    // with slots.
    ASSERT_EQ(Start(), 1);
    DataCenterValue status{};
    ASSERT_EQ(DataCenter_GetValues(0, 10, 13, 1, &status), 0);
    status.value.u8 = 1;
    ASSERT_EQ(DataCenter_SetValues(0, 10, 13, 1, &status), 0);
    // Setting the status has itself logged a trigger line, which must go before the action lines
    // are compared.
    Simulator().lines.clear();

    auto* io = dynamic_cast<CDeviceIOProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropIO));
    const QString line = QStringLiteral("[Action] ") + io->GetChannel(static_cast<uint32_t>(ir))->GetAlias()
                         + QStringLiteral(" SET TO 42");
    m_rules->OnRunOnce();
    // Both actions wrote 42 to the same register, yet only one line appears: the repeat within the
    // cycle is dropped.
    EXPECT_EQ(Lines(), (std::vector<LogLine>{{0, line}}));
    m_rules->OnRunOnce();
    // The recorder was not cleared, so the second line comes from this cycle. Repeats are
    // forgotten between cycles, even though the register already held 42.
    EXPECT_EQ(Lines(), (std::vector<LogLine>{{0, line}, {0, line}}));
}

TEST_F(SimulationTest, AConditionWhoseGroupTheEngineLacksShowsFalse)
{
    StartUpRule(TagPush(2));
    ASSERT_EQ(Start(), 1);
    CTFTrigger* condition = m_rules->FindRule(0)->FindTrigger(0);
    // Group indexes start at 0, so the count itself is the first index past the end; with one
    // group loaded, that is index 1.
    condition->SetGroupIndex(static_cast<int>(TF_GetRuleList()->triggerGroupCount));
    // Starts from TRUE so that the refresh has to write FALSE for the check to pass.
    condition->SetLiveState(1);
    m_rules->RefreshConditionStates();
    EXPECT_EQ(condition->GetLiveState(), 0);
}

} // namespace
