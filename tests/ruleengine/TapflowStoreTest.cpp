#include "TapflowTestSupport.h"

#include "DataCenter.h"
#include "TapflowScheduler.h"

#include <algorithm>

namespace {

std::string FixturePath(const char* name)
{
    return std::string(TAPFLOW_TEST_DATA_DIR) + "/" + name;
}

bool Raised(const std::vector<RecordedEvent>& events, const RecordedEvent& event)
{
    return std::find(events.begin(), events.end(), event) != events.end();
}

// The model's fixture on the store as the model registers it: load, cycles, reset and shutdown
// print nothing but the parse line and leave nothing behind.
TEST_F(TapflowTest, TheModelsFixtureRunsCleanOnTheRegisteredStore)
{
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    std::string output;
    ASSERT_EQ(LoadFile(FixturePath("AllKinds.xml"), &output), 0);
    ASSERT_EQ(output, "[Tapflow]all tapflow config parsed OK!!!\r\n");
    struct tm start{};
    start.tm_year = 126;
    start.tm_mon = 11;
    start.tm_mday = 25;
    start.tm_hour = 9;
    start.tm_isdst = -1;
    TF_SetTime(&start);

    // Cycle 1: the start-up condition makes rule 0 choose ELSE.
    EXPECT_EQ(Cycle(), "");
    EXPECT_TRUE(Raised(events, {"Profile16", 2}));
    EXPECT_TRUE(Raised(events, {"Q", 2}));
    EXPECT_EQ(GetOne(0, 8, 4).value.u8, 1);        // BIR set
    EXPECT_EQ(GetOne(0, 8, 6).value.u32, 70000u);  // DWIR set
    EXPECT_EQ(GetOne(0, 0, 2).value.u32, 7u);      // counter reset to its reset value
    EXPECT_EQ(GetOne(1, 45, 1).value.u8, 1);       // rule 3's ELSE started the DIO counter
    EXPECT_EQ(TF_FindTimeUnit(101)->state, 1);     // the holiday list holds 25 December

    // Cycle 2 onwards: NOT start-up holds, so rule 0 runs THEN every cycle.
    DataCenterValue command = TextValue("OpenDoor", 0);
    ASSERT_EQ(DataCenter_QueuePush(0, &command), 0);
    for (int cycle = 0; cycle < 12; ++cycle) {
        events.clear();
        EXPECT_EQ(Cycle(), "") << cycle;
        clock->Advance(1000);
    }
    EXPECT_EQ(GetOne(0, 1, 0).value.u8, 1);        // DO on
    EXPECT_EQ(GetOne(0, 3, 0).value.u8, 0);        // relay off
    EXPECT_EQ(GetOne(0, 8, 0).value.u16, 1234);    // WIR set
    EXPECT_FLOAT_EQ(GetOne(0, 8, 2).value.f32, 12.5f);
    EXPECT_FLOAT_EQ(GetOne(0, 5, 0).value.f32, 10.0f);
    EXPECT_EQ(GetOne(0, 38, 1).value.u8, 0);       // the DI at index 1 is no counter
    EXPECT_TRUE(std::find(timerActions.begin(), timerActions.end(), RecordedTimerAction{0, 5}) != timerActions.end());
    EXPECT_TRUE(std::find(timerActions.begin(), timerActions.end(), RecordedTimerAction{1, 3}) != timerActions.end());

    TF_Reset();
    EXPECT_EQ(TF_GetRuleList()->ruleCount, 0u);
    EXPECT_EQ(Cycle(), "");
    DataCenter_Deinit();
}

TEST_F(TapflowTest, TheMaximalRuleSetLoadsAndRunsACycleWithoutADiagnostic)
{
    RegisterStore(LargeStoreLayout(3));
    RecordCallbacks();
    std::string output;
    ASSERT_EQ(Load(MaximalConfigXml(), &output), 0);
    ASSERT_EQ(output, "[Tapflow]all tapflow config parsed OK!!!\r\n");
    const TFRuleTables* t = TF_GetRuleList();
    EXPECT_EQ(t->ruleCount, 48u);
    EXPECT_EQ(t->triggerGroupCount, 384u);
    EXPECT_EQ(t->eventGroupCount, 768u);
    EXPECT_EQ(TF_GetTimeUnitCount(), 96u);
    // Every rule's THEN starts its timer each cycle; the messages go out on the first cycle.
    for (int cycle = 0; cycle < 3; ++cycle) {
        events.clear();
        timerActions.clear();
        EXPECT_EQ(Cycle(), "");
        EXPECT_EQ(timerActions.size(), 48u);
        EXPECT_EQ(events.size(), cycle == 0 ? 96u : 0u);
        clock->Advance(1000);
    }
}

} // namespace
