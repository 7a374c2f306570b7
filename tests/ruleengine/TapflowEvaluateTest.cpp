/*
 * Loads small XML configurations into the rule engine, runs cycles and checks what conditions,
 * comparisons, actions and their errors do. The helpers below join trigger groups, event groups
 * and rules into one configuration, and Cycle() returns the text that a cycle printed. Inputs go
 * into the store before a cycle; afterwards the tests look at the group results in the rule
 * tables, at the recorded events and timer actions, or at the store. Staged writes reach plain
 * reads only with the commit at the end of the cycle, so the point at which a value is read
 * matters.
 */
#include "TapflowTestSupport.h"

#include "DataCenter.h"
#include "TapflowScheduler.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The three lines of a group that stopped.
std::string GroupError(int type, int index, int code)
{
    // Type 0 stands for trigger groups and type 1 for event groups, as in the GroupSection calls.
    // Tests compare the whole output, so spacing and line ends have to match exactly.
    return "[Tapflow] type " + std::to_string(type) + " group :" + std::to_string(index) + " parsing error\r\n" +
           "[Tapflow]error code = " + std::to_string(code) + "\r\n[Tapflow] Stop Tapflow engine\r\n";
}

std::string Message(const char* text)
{
    // The last argument comes back as the kind of the recorded event, hence the {"T", 1} the tests
    // expect.
    return ActionObject(4, 0, text, 0, 1);
}

// One rule: IF the condition, THEN message "T", ELSE message "E".
std::string OneConditionConfig(const std::string& condition, const std::string& scheduler = Scheduler())
{
    // Event group 0 sends "T" and event group 1 sends "E"; the last two arguments of the rule name
    // them as its THEN and ELSE lists.
    return ConfigXml(GroupSection("Trigger_Group", 0, {condition}),
                     GroupSection("Event_Group", 1, {Message("T"), Message("E")}),
                     RuleList({RuleElement(0, "0", {"0"}, "0", "1")}), scheduler);
}

// Rules over the start-up condition (group 0) whose THEN parts run the given event groups.
std::string StartUpConfig(const std::vector<std::string>& actions, const std::vector<std::string>& thenLists,
                          const std::string& scheduler = Scheduler())
{
    // The path is left empty, and a path without terms holds in every cycle. So the THEN parts run
    // each cycle, although the start-up condition itself is true only in the first; tests that run
    // several cycles depend on that.
    std::vector<std::string> rules;
    for (size_t r = 0; r < thenLists.size(); ++r)
        rules.push_back(RuleElement(static_cast<int>(r), "0", {""}, thenLists[r], ""));
    return ConfigXml(GroupSection("Trigger_Group", 0, {ConditionObject(0, "0", 6000, 7)}),
                     GroupSection("Event_Group", 1, actions), RuleList(rules), scheduler);
}

void SetU32(uint8_t slot, int type, uint16_t index, uint32_t value)
{
    // Reading the record first keeps its data type, flags and subtype, so only the payload
    // changes. For remote-action objects the read would use up a trigger, which is why
    // TriggerInput does not use this helper.
    DataCenterValue current = GetOne(slot, type, index);
    current.value.u32 = value;
    ASSERT_EQ(DataCenter_SetValues(slot, type, index, 1, &current), 0);
}

void SetFloat(uint8_t slot, int type, uint16_t index, float value)
{
    DataCenterValue current = GetOne(slot, type, index);
    current.value.f32 = value;
    ASSERT_EQ(DataCenter_SetValues(slot, type, index, 1, &current), 0);
}

// Queue 0 holds the CGI commands and queue 1 the SMS commands, as CgiInput and SmsInput use them.
void PushCommand(int queue, const char* text)
{
    DataCenterValue record = TextValue(text, 0);
    ASSERT_EQ(DataCenter_QueuePush(queue, &record), 0);
}

// ---- Conditions over sequences of cycles --------------------------------------------------

struct ConditionCase {
    const char* name;
    std::string condition;
    std::function<void(int value)> input; // runs before each cycle with that cycle's input
    std::vector<int> inputs;
    std::vector<int> results;
};

class TapflowConditions : public TapflowTest, public testing::WithParamInterface<ConditionCase> {};

// Loads one condition with "T" as THEN and "E" as ELSE and feeds it one input per cycle. The group
// result and the event that was sent must agree in each cycle, and a cycle without errors prints
// nothing.
TEST_P(TapflowConditions, GiveTheirResultsCycleByCycleAndRunThenOrElse)
{
    const ConditionCase& c = GetParam();
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    std::string output;
    ASSERT_EQ(Load(OneConditionConfig(c.condition), &output), 0) << output;
    ASSERT_EQ(c.inputs.size(), c.results.size());
    for (size_t i = 0; i < c.inputs.size(); ++i) {
        SCOPED_TRACE(i);
        // The start-up case has no input function; calling an empty one would throw.
        if (c.input)
            c.input(c.inputs[i]);
        events.clear();
        EXPECT_EQ(Cycle(), "");
        EXPECT_EQ(TF_GetRuleList()->triggerGroups[0].result, c.results[i]);
        // Level behaviour: the selected part runs in every cycle.
        EXPECT_EQ(events, (std::vector<RecordedEvent>{{c.results[i] ? "T" : "E", 1}}));
    }
}

auto DiInput = [](int value) { SetU32(0, 0, 0, static_cast<uint32_t>(value)); };
// Object 13 of the system table is the state that the condition types 9 to 11 look at.
auto SystemInput = [](int value) { SetU32(0, 10, 13, static_cast<uint32_t>(value)); };
// Every write of a remote-action trigger object adds one pending trigger.
// (a read would consume one, so the value is written without reading it first).
auto TriggerInput = [](int count) {
    DataCenterValue trigger = U8Value(1);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(DataCenter_SetValues(0, 12, 0, 1, &trigger), 0);
};
// 0 pushes nothing, 1 pushes the command the condition waits for and 2 pushes a different one. The
// inputs 0, 1, 0, 2, 1 therefore give 0, 1, 0, 0, 1: the other command does not match, and it does
// not block the next one.
auto CgiInput = [](int push) {
    if (push == 1)
        PushCommand(0, "OpenDoor");
    if (push == 2)
        PushCommand(0, "CloseDoor");
};
auto SmsInput = [](int push) {
    if (push)
        PushCommand(1, "Status");
};

// Edge conditions compare with the previous cycle, so "Change" over 0, 1, 1, 0, 1 gives 0, 1, 0,
// 1, 1. Two remote triggers written at once make type 8 true in two cycles, since each cycle
// consumes one. Type 14 is true only at the start of a run: with 2, 0, 0, 1, 1 it fires in cycle
// 0, stays false while the second trigger is consumed, and fires again in cycle 3 after an idle
// cycle.
INSTANTIATE_TEST_SUITE_P(
    Types, TapflowConditions,
    testing::Values(
        ConditionCase{"StateOn", ConditionObject(0, "0", 0, 0), DiInput, {0, 1, 1, 0}, {0, 1, 1, 0}},
        ConditionCase{"StateOff", ConditionObject(0, "0", 0, 1), DiInput, {0, 1, 1, 0}, {1, 0, 0, 1}},
        ConditionCase{"OnToOff", ConditionObject(0, "0", 0, 2), DiInput, {0, 1, 1, 0, 1}, {0, 0, 0, 1, 0}},
        ConditionCase{"OffToOn", ConditionObject(0, "0", 0, 3), DiInput, {0, 1, 1, 0, 1}, {0, 1, 0, 0, 1}},
        ConditionCase{"Change", ConditionObject(0, "0", 0, 4), DiInput, {0, 1, 1, 0, 1}, {0, 1, 0, 1, 1}},
        ConditionCase{"ModbusHostFailure", ConditionObject(0, "13", 10, 9), SystemInput, {0, 1, 0}, {0, 1, 0}},
        ConditionCase{"Type10IsSet", ConditionObject(0, "13", 10, 10), SystemInput, {1, 0}, {1, 0}},
        ConditionCase{"Type11IsClear", ConditionObject(0, "13", 10, 11), SystemInput, {1, 0}, {0, 1}},
        ConditionCase{"StartUpLatch", ConditionObject(0, "0", 6000, 7), nullptr, {0, 0, 0}, {1, 0, 0}},
        ConditionCase{"RemoteActionTriggersOnePerCycle", ConditionObject(9, "0", 12, 8), TriggerInput, {0, 2, 0, 0, 1},
                      {0, 1, 1, 0, 1}},
        ConditionCase{"PulsePerRunOfTriggers", ConditionObject(0, "0", 12, 14), TriggerInput, {2, 0, 0, 1, 1},
                      {1, 0, 0, 1, 0}},
        ConditionCase{"CgiCommandSeenInOneCycle", ConditionObject(0, "OpenDoor", 0, 12), CgiInput, {0, 1, 0, 2, 1},
                      {0, 1, 0, 0, 1}},
        ConditionCase{"SmsCommandSeenInOneCycle", ConditionObject(0, "Status", 1, 13), SmsInput, {1, 0, 1}, {1, 0, 1}},
        ConditionCase{"RestartCommand", ConditionObject(0, "Status", 1, 15), SmsInput, {0, 1}, {0, 1}}),
    [](const testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

TEST_F(TapflowTest, TimerAndScheduleConditionsReadTheirUnitsState)
{
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    struct tm start{};
    // tm_year counts from 1900 and tm_mon from 0, so this is March 2024.
    start.tm_year = 124;
    start.tm_mon = 2;
    start.tm_mday = 4; // a Monday
    start.tm_hour = 8;
    start.tm_isdst = -1;
    ScopedTimeZone zone("UTC");
    TF_SetTime(&start);
    std::string schedules = "<periodic index=\"100\" ID=\"S\" type=\"2\" startDateSec=\"0\" endDateSec=\"0\" weekPeriod=\"1\" "
                            "weekMask=\"2\" startHour=\"08\" startMin=\"00\" startSec=\"00\" endHour=\"08\" endMin=\"00\" "
                            "endSec=\"01\"/>";
    ASSERT_EQ(Load(ConfigXml(GroupSection("Trigger_Group", 0, {ConditionObject(0, "0", 6000, 5), ConditionObject(0, "100", 6000, 6)}),
                             GroupSection("Event_Group", 1, {}),
                             RuleList({}), Scheduler(CountdownElement(0, 2, 1), schedules))),
              0);
    // Set once more after loading, so that the first cycle runs at 08:00:00, the first second of
    // the schedule.
    TF_SetTime(&start);
    std::vector<int> timer, schedule;
    for (int i = 0; i < 4; ++i) {
        TF_RunCycle();
        TFRuleTables* t = TF_GetRuleList();
        // No rule uses these two groups, so the test evaluates them itself, after the cycle has
        // brought the time units up to date.
        EXPECT_EQ(TF_EvaluateGroup(&t->triggerGroups[0]), 0);
        EXPECT_EQ(TF_EvaluateGroup(&t->triggerGroups[1]), 0);
        timer.push_back(t->triggerGroups[0].result);
        schedule.push_back(t->triggerGroups[1].result);
        clock->Advance(1000);
    }
    // The countdown of 2 seconds has run out by the cycle at second 2 and stays so. The schedule
    // runs from 08:00:00 to 08:00:01 with its end included, so it is true at seconds 0 and 1 only.
    EXPECT_EQ(timer, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(schedule, (std::vector<int>{1, 1, 0, 0}));
}

TEST_F(TapflowTest, ConditionsOnTextsDatesAndTimesAreRefused)
{
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    ASSERT_EQ(Load(OneConditionConfig(ConditionObject(0, "3", 10, 0))), 0); // the slot's name text
    // A refused condition counts as neither true nor false: the group stops with code 1, and
    // neither THEN nor ELSE runs.
    EXPECT_EQ(Cycle(), GroupError(0, 0, 1));
    EXPECT_TRUE(events.empty());
}

// ---- Comparisons -----------------------------------------------------------------------------

TFCompareOperand Int(int64_t value)
{
    // Class 0 compares through the 64-bit member, which holds signed and unsigned 32-bit values
    // side by side without a clash.
    return TFCompareOperand{0, value, 0.0f};
}

TFCompareOperand Real(float value)
{
    return TFCompareOperand{1, 0, value};
}

struct CompareCase {
    const char* name;
    TFCompareOperand first;
    TFCompareOperand second;
    // In order: less, less or equal, equal, greater, greater or equal. Equal values therefore read
    // 0, 1, 1, 0, 1.
    std::vector<int> byOperand; // operands 0 to 4
};

class TapflowCompare : public testing::TestWithParam<CompareCase> {};

TEST_P(TapflowCompare, ComparesInTheFormOfTheClasses)
{
    const CompareCase& c = GetParam();
    for (uint32_t operand = 0; operand < 5; ++operand)
        EXPECT_EQ(TF_CompareValues(&c.first, &c.second, operand), c.byOperand[operand]) << operand;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Integers are compared in 64 bits, so -1 lies below 4294967295 although both share one 32-bit
// pattern. As soon as one side is a float, both are compared as floats: 4294967295 then rounds to
// 4294967296 and counts as equal. With a NaN on either side all five operands answer 0.
INSTANTIATE_TEST_SUITE_P(
    Classes, TapflowCompare,
    testing::Values(
        CompareCase{"IntMinusOneAndUnsignedMax", Int(-1), Int(4294967295LL), {1, 1, 0, 0, 0}},
        CompareCase{"ByteAboveNegativeInt", Int(255), Int(-1), {0, 0, 0, 1, 1}},
        CompareCase{"UnsignedAboveSignedMax", Int(4294967295LL), Int(2147483647LL), {0, 0, 0, 1, 1}},
        CompareCase{"UnsignedConstantEqual", Int(3000000000LL), Int(3000000000LL), {0, 1, 1, 0, 1}},
        CompareCase{"IntMinAgainstZero", Int(INT32_MIN), Int(0), {1, 1, 0, 0, 0}},
        CompareCase{"FloatAgainstInteger", Real(12.5f), Int(12), {0, 0, 0, 1, 1}},
        CompareCase{"IntegerAgainstFloat", Int(12), Real(12.5f), {1, 1, 0, 0, 0}},
        CompareCase{"UnsignedMaxAsFloat", Int(4294967295LL), Real(4294967296.0f), {0, 1, 1, 0, 1}},
        CompareCase{"NaNFirst", Real(kNaN), Real(1.0f), {0, 0, 0, 0, 0}},
        CompareCase{"NaNSecond", Int(1), Real(kNaN), {0, 0, 0, 0, 0}},
        CompareCase{"NaNBoth", Real(kNaN), Real(kNaN), {0, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// Operand 5 is the first one past the known range. Two integers take the integer form and the
// mixed pair takes the float form, so each form prints its own message; the answer is 0 in both.
TEST(TapflowCompareErrors, AnUnknownOperandIsReportedInEachForm)
{
    TFCompareOperand a = Int(1), b = Real(1.0f);
    StdoutCapture out;
    EXPECT_EQ(TF_CompareValues(&a, &a, 5), 0);
    EXPECT_EQ(TF_CompareValues(&a, &b, 5), 0);
    EXPECT_EQ(out.Take(), "[Tapflow]long long compare error\r\n[Tapflow]float compare error\r\n");
}

// Serial tags of every data type on slot 0: BYTE 200, WORD 60000, DWORD 4294967295, int -1,
// float 2.5; and a counter holding 3000000000.
void FillOperands()
{
    SetU32(0, 9, 0, 200);
    SetU32(0, 9, 1, 60000);
    SetU32(0, 9, 2, 4294967295u);
    // Stores the same bits as the DWORD above. Only the data type of the object makes this one -1,
    // which the first two store comparisons depend on.
    SetU32(0, 9, 3, static_cast<uint32_t>(-1));
    SetFloat(0, 9, 4, 2.5f);
    SetU32(0, 0, 2, 3000000000u);
}

struct StoreCompareCase {
    const char* name;
    std::string comparison;
    int result;
};

class TapflowStoreCompare : public TapflowTest, public testing::WithParamInterface<StoreCompareCase> {};

TEST_P(TapflowStoreCompare, ReadsBothOperandsFromTheStore)
{
    const StoreCompareCase& c = GetParam();
    FixtureSlot slot;
    // Subtypes decide the data types: the third input is a 32-bit counter, and the five serial
    // tags become BYTE, WORD, DWORD, int and float in that order.
    slot.di = {0, 0, 1};
    slot.serial = {0, 1, 2, 3, 4};
    RegisterStore({slot});
    FillOperands();
    RecordCallbacks();
    std::string output;
    ASSERT_EQ(Load(OneConditionConfig(c.comparison), &output), 0) << output;
    EXPECT_EQ(Cycle(), "");
    EXPECT_EQ(TF_GetRuleList()->triggerGroups[0].result, c.result);
}

std::string Against(int index, int operand, int compIndex)
{
    // Kind 2 compares with another store object, here tag compIndex of the same type 9, so the
    // constant "0" plays no part.
    return ComparisonObject(0, index, 9, operand, "0", 2, 0, std::to_string(compIndex), 9);
}

// The first two cases read -1 and 4294967295 from objects with equal bits and must tell them
// apart. The counter cases use numbers above 2147483647, which would turn negative if read as
// signed 32-bit values. For the int tag the constant "-1.75" loses its fraction and becomes -1, so
// it equals the stored -1.
INSTANTIATE_TEST_SUITE_P(
    Operands, TapflowStoreCompare,
    testing::Values(StoreCompareCase{"IntMinusOneIsNotUnsignedMax", Against(3, 2, 2), 0},
                    StoreCompareCase{"IntMinusOneBelowUnsignedMax", Against(3, 0, 2), 1},
                    StoreCompareCase{"ByteBelowWord", Against(0, 0, 1), 1},
                    StoreCompareCase{"FloatBelowByte", Against(4, 0, 0), 1},
                    StoreCompareCase{"UnsignedMaxAboveFloat", Against(2, 3, 4), 1},
                    // Counter constants are written unsigned; they compare as written.
                    StoreCompareCase{"CounterAboveLargeConstant", ComparisonObject(0, 2, 0, 3, "2147483648"), 1},
                    StoreCompareCase{"CounterEqualsItsConstant", ComparisonObject(0, 2, 0, 2, "3000000000"), 1},
                    StoreCompareCase{"FloatTagAgainstConstant", ComparisonObject(0, 4, 9, 4, "2.5"), 1},
                    StoreCompareCase{"IntTagAgainstFractionReadAsInteger", ComparisonObject(0, 3, 9, 2, "-1.75"), 1}),
    [](const testing::TestParamInfo<StoreCompareCase>& info) { return std::string(info.param.name); });

struct RefusedCompareCase {
    const char* name;
    std::string comparison;
    // What is printed before the three group lines; empty where the refusal itself is silent.
    std::string output;
};

class TapflowRefusedCompare : public TapflowTest, public testing::WithParamInterface<RefusedCompareCase> {};

TEST_P(TapflowRefusedCompare, AnswerOneWithTheirMessage)
{
    const RefusedCompareCase& c = GetParam();
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    ASSERT_EQ(Load(OneConditionConfig(c.comparison)), 0);
    EXPECT_EQ(Cycle(), c.output + GroupError(0, 0, 1));
    EXPECT_TRUE(events.empty());
}

// Kind 1, the percentage, is known but refused without a message, while kind 4 is past the known
// kinds and gets one. Texts and dates are refused on either side of a comparison.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TapflowRefusedCompare,
    testing::Values(RefusedCompareCase{"Percentage", ComparisonObject(0, 0, 4, 3, "50", 1), ""},
                    RefusedCompareCase{"KindAboveThree", ComparisonObject(0, 0, 4, 3, "50", 4),
                                       "[Tapflow]wrong compared data type (not percentage,other io or constant)\r\n"},
                    RefusedCompareCase{"NoConstantOnAText", ComparisonObject(0, 3, 10, 3, "50"), ""},
                    RefusedCompareCase{"AgainstADate", ComparisonObject(0, 0, 4, 3, "0", 2, 0, "0", 10), ""}),
    [](const testing::TestParamInfo<RefusedCompareCase>& info) { return std::string(info.param.name); });

struct HysteresisCase {
    const char* name;
    int operand;
    std::vector<float> values;
    std::vector<int> results;
    int messages; // "[Hysteresis] wrong operand!!!" lines in all
};

class TapflowHysteresis : public TapflowTest, public testing::WithParamInterface<HysteresisCase> {};

// The limit is 50 and the band 5. "Greater" fires at 51, stays false at 52 because it has already
// fired, and is not rearmed by 48; only 44, below 50 - 5 = 45, rearms it, so the next 51 fires
// again. "Less" is the mirror image and rearms above 55.
TEST_P(TapflowHysteresis, FiresOnceAndRearmsPastTheBand)
{
    const HysteresisCase& c = GetParam();
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    ASSERT_EQ(Load(OneConditionConfig(ComparisonObject(0, 0, 4, c.operand, "50", 3, 0, "5"))), 0);
    int messages = 0;
    for (size_t i = 0; i < c.values.size(); ++i) {
        SetFloat(0, 4, 0, c.values[i]);
        std::string output = Cycle();
        // Continues one character after each match, so that every message is counted once, even if
        // a cycle prints several.
        for (size_t at = output.find("[Hysteresis] wrong operand!!!\r\n"); at != std::string::npos;
             at = output.find("[Hysteresis]", at + 1))
            ++messages;
        EXPECT_EQ(TF_GetRuleList()->triggerGroups[0].result, c.results[i]) << i;
    }
    EXPECT_EQ(messages, c.messages);
}

// "Equal" has no side on which a band could lie. It rearms as soon as the plain comparison is
// false: 50 fires, the second 50 does not, 51 rearms and the last 50 fires. The wrong-operand line
// appears twice over these four cycles.
INSTANTIATE_TEST_SUITE_P(
    Bands, TapflowHysteresis,
    testing::Values(HysteresisCase{"Greater", 3, {49, 51, 52, 48, 44, 51}, {0, 1, 0, 0, 0, 1}, 0},
                    HysteresisCase{"Less", 0, {51, 49, 48, 52, 56, 49}, {0, 1, 0, 0, 0, 1}, 0},
                    HysteresisCase{"EqualRearmsOncePlainFalse", 2, {50, 50, 51, 50}, {1, 0, 0, 1}, 2}),
    [](const testing::TestParamInfo<HysteresisCase>& info) { return std::string(info.param.name); });

// ---- Paths, parts and rules ------------------------------------------------------------------

TEST_F(TapflowTest, AGroupAndNotAnotherRunsThenOtherwiseElseEveryCycle)
{
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    ASSERT_EQ(Load(ConfigXml(GroupSection("Trigger_Group", 0, {ConditionObject(0, "0", 0, 0), ConditionObject(0, "1", 0, 0)}),
                             GroupSection("Event_Group", 1, {Message("T"), Message("E")}),
                             RuleList({RuleElement(0, "0,1", {"0,N1"}, "0", "1")}), Scheduler())),
              0);
    struct Step {
        uint32_t di0, di1;
        const char* part;
    };
    // An N before a group number negates it, so the path "0,N1" holds only with DI 0 on and DI 1
    // off. The last step repeats the first to show that the rule returns to THEN.
    for (const Step& step : {Step{1, 0, "T"}, Step{1, 1, "E"}, Step{0, 0, "E"}, Step{0, 1, "E"}, Step{1, 0, "T"}}) {
        SetU32(0, 0, 0, step.di0);
        SetU32(0, 0, 1, step.di1);
        events.clear();
        EXPECT_EQ(Cycle(), "");
        EXPECT_EQ(events, (std::vector<RecordedEvent>{{step.part, 1}})) << step.di0 << step.di1;
    }
}

TEST_F(TapflowTest, AnIfPartOrsItsPathsAndAPathWithoutTermsHolds)
{
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    ASSERT_EQ(Load(ConfigXml(GroupSection("Trigger_Group", 0, {ConditionObject(0, "0", 0, 0), ConditionObject(0, "1", 0, 0)}),
                             GroupSection("Event_Group", 1, {Message("T"), Message("E")}),
                             RuleList({RuleElement(0, "0,1", {"0,1", "N0,N1"}, "0", "1"),
                                       RuleElement(1, "0", {""}, "0", "1")}),
                             Scheduler())),
              0);
    // With DI 0 on and DI 1 off neither "0,1" nor "N0,N1" holds, so rule 0 runs ELSE. Once both
    // are off the second path holds and rule 0 runs THEN. Rule 1 has an empty path and runs THEN
    // both times; the events come in rule order.
    SetU32(0, 0, 0, 1);
    Cycle();
    EXPECT_EQ(events, (std::vector<RecordedEvent>{{"E", 1}, {"T", 1}}));
    events.clear();
    SetU32(0, 0, 0, 0);
    Cycle();
    EXPECT_EQ(events, (std::vector<RecordedEvent>{{"T", 1}, {"T", 1}}));
}

TEST_F(TapflowTest, MissingEntriesAnswerTwo)
{
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    // Rule 0 names a trigger group that does not exist; rule 1 has no else; rule 2's path term
    // names nothing; the group's own path names an object it does not have.
    std::string triggers = "<Trigger_Group Qty=\"2\"><Group index=\"0\" type=\"0\"><Object_list qty=\"1\">" +
                           ConditionObject(0, "0", 0, 0) +
                           "</Object_list><Path Qty=\"1\" path1=\"0\"/></Group><Group index=\"1\" type=\"0\">"
                           "<Object_list qty=\"1\">" +
                           ConditionObject(0, "0", 0, 0) + "</Object_list><Path Qty=\"1\" path1=\"3\"/></Group></Trigger_Group>";
    std::string rules = "<Rule_list Qty=\"4\">" + RuleElement(0, "5", {"5"}, "", "") +
                        "<Rule index=\"1\"><if usedGrpQty=\"1\" usedGrpList=\"0\" Qty=\"1\" path0=\"0\"/></Rule>" +
                        RuleElement(2, "0", {"1234"}, "", "") + RuleElement(3, "1", {"1"}, "", "") + "</Rule_list>";
    ASSERT_EQ(Load(ConfigXml(triggers, GroupSection("Event_Group", 1, {}), rules, Scheduler())), 0);
    TFRuleTables* t = TF_GetRuleList();
    // The rules are evaluated directly, because the answer 2 for something that is not there is
    // the return value under test.
    EXPECT_EQ(TF_EvaluateRule(&t->rules[0]), 2);
    EXPECT_EQ(TF_EvaluateRule(&t->rules[1]), 2); // DI 0 is 0: ELSE is selected and missing
    EXPECT_EQ(TF_EvaluateRule(&t->rules[2]), 2);
    EXPECT_EQ(TF_EvaluateRule(&t->rules[3]), 2);
    EXPECT_EQ(TF_EvaluatePart(nullptr), 2);
    EXPECT_EQ(TF_EvaluateGroup(nullptr), 2);
    EXPECT_EQ(TF_EvaluateObject(nullptr), 2);
    EXPECT_EQ(TF_EvaluateCondition(nullptr), 2);
    EXPECT_EQ(TF_ExecuteSetAction(nullptr), 2);
    EXPECT_EQ(TF_EvaluateRule(nullptr), 2);
    // A group that exists but has nothing in it is a different case from a null one: it answers 1,
    // the code that refused objects also give.
    TFEngineGroup empty{};
    EXPECT_EQ(TF_EvaluateGroup(&empty), 1);
}

// ---- Errors ----------------------------------------------------------------------------------

TEST_F(TapflowTest, AFailingObjectStopsItsRuleEveryCycleAndOtherRulesRun)
{
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    ASSERT_EQ(Load(ConfigXml(GroupSection("Trigger_Group", 0,
                                          {ConditionObject(9, "0", 0, 0), ConditionObject(0, "0", 0, 1)}),
                             GroupSection("Event_Group", 1, {Message("T0"), Message("E0"), Message("T1"), Message("E1")}),
                             RuleList({RuleElement(0, "0", {"0"}, "0", "1"), RuleElement(1, "1", {"1"}, "2", "3")}),
                             Scheduler())),
              0);
    for (int cycle = 0; cycle < 3; ++cycle) {
        events.clear();
        EXPECT_EQ(Cycle(), GroupError(0, 0, DATACENTER_ERR_NOT_FOUND));
        EXPECT_EQ(events, (std::vector<RecordedEvent>{{"T1", 1}}));
    }
}

TEST_F(TapflowTest, AFailedReadKeepsThePreviousResult)
{
    ASSERT_EQ(Load(OneConditionConfig(ConditionObject(9, "0", 0, 0))), 0);
    TFEngineObject* object = &TF_GetRuleList()->triggerGroups[0].objects[0];
    // Set to 1 by hand, so that a failed read that cleared the result would show.
    object->result = 1;
    EXPECT_EQ(TF_EvaluateObject(object), DATACENTER_ERR_NOT_FOUND);
    EXPECT_EQ(object->result, 1);
}

TEST_F(TapflowTest, UnknownConditionTypesAreReported)
{
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    // The condition types 0 to 15 are all used in the tests above; 16 is the first one past them.
    ASSERT_EQ(Load(OneConditionConfig(ConditionObject(0, "0", 0, 16))), 0);
    EXPECT_EQ(Cycle(), "[Tapflow]logic condition type error:16\r\n" + GroupError(0, 0, 1));
}

// ---- Messages and events ---------------------------------------------------------------------

TEST_F(TapflowTest, ARepeatingMessageSendsOnItsFirstActiveCycleAndThenEveryPeriod)
{
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    ASSERT_EQ(Load(ConfigXml(GroupSection("Trigger_Group", 0, {ConditionObject(0, "0", 0, 0)}),
                             GroupSection("Event_Group", 1,
                                          {ActionObject(3, 0, "Trap10", 6000, 0, "0", 10),
                                           ActionObject(3, 0, "Mail12", 6000, 0, "0", 0)}),
                             RuleList({RuleElement(0, "0", {"0"}, "0,1", "")}), Scheduler())),
              0);
    SetU32(0, 0, 0, 1);
    std::vector<int> trapSends, mailSends;
    // Active for 12 seconds, inactive one cycle, active again.
    for (int second = 0; second < 16; ++second) {
        SetU32(0, 0, 0, second == 12 ? 0 : 1);
        events.clear();
        Cycle();
        for (const RecordedEvent& event : events) {
            EXPECT_EQ(event.kind, 9);
            (event.text == "Trap10" ? trapSends : mailSends).push_back(second);
        }
        clock->Advance(1000);
    }
    EXPECT_EQ(trapSends, (std::vector<int>{0, 10, 13}));
    EXPECT_EQ(mailSends, (std::vector<int>{0, 13}));
}

TEST_F(TapflowTest, MessagesAndStatusActionsRaiseEventsOnlyWithACallback)
{
    RegisterStore(AllKindsStoreLayout());
    ASSERT_EQ(Load(StartUpConfig({ActionObject(4, 0, "Profile16", 0, 3), ActionObject(5, 0, "Q", 0, 2),
                                           ActionObject(6, 0, "W", 0, 2), ActionObject(3, 0, "Trap10", 6000, 0, "0", 0)}, {"0,1,2,3"})),
              0);
    // No callback: the first message object stops its group.
    EXPECT_EQ(Cycle(), GroupError(1, 0, 1));
    TFRuleTables* t = TF_GetRuleList();
    // Groups 1 and 2 did not run in the cycle above, so they are evaluated one by one to show that
    // they need the callback too.
    for (uint32_t g = 1; g < 3; ++g)
        EXPECT_EQ(TF_EvaluateObject(&t->eventGroups[g].objects[0]), 1) << g;
    RecordCallbacks();
    EXPECT_EQ(Cycle(), "");
    // The "W" object succeeds without raising an event, so four actions give three entries.
    EXPECT_EQ(events, (std::vector<RecordedEvent>{{"Profile16", 3}, {"Q", 2}, {"Trap10", 9}}));
}

// ---- Set actions -----------------------------------------------------------------------------

struct SetActionCase {
    const char* name;
    std::string action;
    uint8_t slot;
    int type;
    uint16_t index;
    // Compared as raw bits whatever the data type, so a float is given by its pattern: 12.5 is
    // 0x41480000.
    uint32_t expected;   // the payload after the cycle's commit
    // A mask of 0 leaves the flags unchecked; a mask of 1 looks at the bit that start sets and
    // stop clears.
    uint8_t flagsMask;   // flags bits checked
    uint8_t flags;
};

class TapflowSetActions : public TapflowTest, public testing::WithParamInterface<SetActionCase> {};

// The objects first get values that differ from the expected ones, so an action that did nothing
// would be noticed: the relay starts at 1 before it is switched off, and the register has all bits
// set before 70000 is written to it.
TEST_P(TapflowSetActions, WriteTheirObject)
{
    const SetActionCase& c = GetParam();
    RegisterStore(AllKindsStoreLayout());
    SetU32(0, 0, 2, 99);                 // a counter with reset value 7
    SetU32(0, 3, 0, 1);
    SetU32(0, 8, 0, 0xFFFFFFFFu);
    RecordCallbacks();
    ASSERT_EQ(Load(StartUpConfig({c.action}, {"0"})),
              0);
    EXPECT_EQ(Cycle(), "");
    DataCenterValue value = GetOne(c.slot, c.type, c.index);
    EXPECT_EQ(value.value.u32, c.expected);
    EXPECT_EQ(value.flags & c.flagsMask, c.flags);
}

// The register at index 0 keeps 16 bits, so 70000 becomes 70000 - 65536 = 4464, while the one at
// index 6 keeps the full number. Stopping the counter leaves its 99 alone and clears only the
// flag; resetting it loads the reset value 7 and not 0.
INSTANTIATE_TEST_SUITE_P(
    Actions, TapflowSetActions,
    testing::Values(SetActionCase{"OnDo", ActionObject(2, 0, "0", 1, 0), 0, 1, 0, 1, 0, 0},
                    SetActionCase{"OffRelay", ActionObject(2, 0, "0", 3, 1), 0, 3, 0, 0, 0, 0},
                    SetActionCase{"StartPulse", ActionObject(2, 0, "1", 1, 2), 0, 1, 1, 0, 1, 1},
                    SetActionCase{"StopCounter", ActionObject(2, 0, "2", 0, 3), 0, 0, 2, 99, 1, 0},
                    SetActionCase{"ResetCounterToItsResetValue", ActionObject(2, 0, "2", 0, 4), 0, 0, 2, 7, 0, 0},
                    SetActionCase{"ResetRelayCount", ActionObject(2, 0, "0", 43, 4), 0, 43, 0, 0, 0, 0},
                    SetActionCase{"SetWordKeepsLow16Bits", ActionObject(2, 0, "0", 8, 6, "70000"), 0, 8, 0, 4464, 0, 0},
                    SetActionCase{"SetBoolRegister", ActionObject(2, 0, "4", 8, 6, "1"), 0, 8, 4, 1, 0, 0},
                    SetActionCase{"SetDwordKeepsAll32Bits", ActionObject(2, 0, "6", 8, 6, "70000"), 0, 8, 6, 70000, 0, 0},
                    SetActionCase{"SetInt", ActionObject(2, 0, "6", 8, 7, "-2"), 0, 8, 6, 0xFFFFFFFEu, 0, 0},
                    SetActionCase{"SetFloat", ActionObject(2, 0, "2", 8, 8, "12.500"), 0, 8, 2, 0x41480000u, 0, 0},
                    SetActionCase{"StartDioCounter", ActionObject(2, 1, "1", 2, 2), 1, 2, 1, 0, 1, 1}),
    [](const testing::TestParamInfo<SetActionCase>& info) { return std::string(info.param.name); });

TEST_F(TapflowTest, StagedActionsShowToTheEngineAtOnceAndToOthersAfterTheCommit)
{
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    // Rule 0 switches DO 0 on (staged) and sets WIR 0 (write-through); rule 1 reads DO 0 through
    // the engine's read and through the plain read, and compares WIR 0.
    ASSERT_EQ(Load(ConfigXml(GroupSection("Trigger_Group", 0,
                                          {ConditionObject(0, "0", 6000, 7), ConditionObject(0, "0", 1, 0),
                                           ComparisonObject(0, 0, 1, 2, "1"), ComparisonObject(0, 0, 8, 2, "5")}),
                             GroupSection("Event_Group", 1,
                                          {ActionObject(2, 0, "0", 1, 0), ActionObject(2, 0, "0", 8, 7, "5")}),
                             RuleList({RuleElement(0, "0", {""}, "0,1", ""), RuleElement(1, "1,2,3", {""}, "", "")}),
                             Scheduler())),
              0);
    // The rules run in order, so rule 1 finds what rule 0 has just written in the same cycle. Its
    // empty path does not refer to groups 1 to 3; they are evaluated because the rule lists them
    // as used.
    EXPECT_EQ(Cycle(), "");
    TFRuleTables* t = TF_GetRuleList();
    EXPECT_EQ(t->triggerGroups[1].result, 1); // staged value seen by the engine's read
    EXPECT_EQ(t->triggerGroups[2].result, 0); // the plain read still has the current value
    EXPECT_EQ(t->triggerGroups[3].result, 1); // write-through seen at once
    EXPECT_EQ(GetOne(0, 1, 0).value.u8, 1);   // committed at the end of the cycle
}

// Type 38 shows whether the counter at the same index is running. The start-up condition is a term
// of the path here, so THEN runs in the first cycle only and ELSE from the second on.
TEST_F(TapflowTest, AStartedCounterReportsStartedAfterTheCommit)
{
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    ASSERT_EQ(Load(ConfigXml(GroupSection("Trigger_Group", 0, {ConditionObject(0, "0", 6000, 7)}),
                             GroupSection("Event_Group", 1, {ActionObject(2, 0, "2", 0, 3), ActionObject(2, 0, "2", 0, 2)}),
                             RuleList({RuleElement(0, "0", {"0"}, "0", "1")}), Scheduler())),
              0);
    Cycle(); // start-up: THEN stops the counter
    EXPECT_EQ(GetOne(0, 38, 2).value.u8, 0);
    Cycle(); // ELSE starts it
    EXPECT_EQ(GetOne(0, 38, 2).value.u8, 1);
}

TEST_F(TapflowTest, ARelayCountResetNeedsTheResetValueOnTheRelayCounter)
{
    // The second argument leaves out the reset value. The reset takes it from an attribute of the
    // relay counter, so the action fails at that step with E_FAIL.
    RegisterStore(AllKindsStoreLayout(), false);
    RecordCallbacks();
    ASSERT_EQ(Load(StartUpConfig({ActionObject(2, 0, "0", 43, 4)}, {"0"})),
              0);
    // The message of the step has no line end, so the group lines follow directly behind it.
    EXPECT_EQ(Cycle(), "[Tapflow]reset counter set attribute error" + GroupError(1, 0, E_FAIL));
}

struct RefusedActionCase {
    const char* name;
    std::string action;
    std::string output; // before the group lines
};

class TapflowRefusedActions : public TapflowTest, public testing::WithParamInterface<RefusedActionCase> {};

TEST_P(TapflowRefusedActions, AnswerOneEveryCycle)
{
    const RefusedActionCase& c = GetParam();
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    // Timer 0 exists, so the actions aimed at it are refused for what they ask and not because the
    // timer is absent. That they are refused before any callback is checked at the end.
    ASSERT_EQ(Load(StartUpConfig({c.action}, {"0"}, Scheduler(CountdownElement(0, 5, 0)))),
              0);
    for (int cycle = 0; cycle < 2; ++cycle)
        EXPECT_EQ(Cycle(), c.output + GroupError(1, 0, 1));
    EXPECT_TRUE(timerActions.empty());
}

// Types below 54 are refused silently even when the store has no such type, as with 47 and 53.
// From 54 on, start, stop, reset and restart each print their own line, and restart words its
// bound differently. Action 9 is past the known actions 0 to 8.
INSTANTIATE_TEST_SUITE_P(
    Actions, TapflowRefusedActions,
    testing::Values(
        RefusedActionCase{"RestartOnAStoreObject", ActionObject(2, 0, "2", 0, 5), ""},
        RefusedActionCase{"OnATimer", ActionObject(2, 0, "0", 6000, 0), ""},
        RefusedActionCase{"SetOnATimer", ActionObject(2, 0, "0", 6000, 7, "3"), ""},
        RefusedActionCase{"TypePastTheStore", ActionObject(2, 0, "0", 47, 0), ""},
        RefusedActionCase{"LastTypeUnderTheBound", ActionObject(2, 0, "0", 53, 2), ""},
        RefusedActionCase{"StartAtTheBound", ActionObject(2, 0, "0", 54, 2),
                          "[Tapflow][E_ACT_SETTING_START] mis-matched datatype:54(54)\n"},
        RefusedActionCase{"StopAtTheBound", ActionObject(2, 0, "0", 100, 3),
                          "[Tapflow][E_ACT_SETTING_STOP] mis-matched datatype:100(54)\n"},
        RefusedActionCase{"ResetAtTheBound", ActionObject(2, 0, "0", 54, 4),
                          "[Tapflow][E_ACT_SETTING_RESET] mis-matched datatype:54(54)\n"},
        RefusedActionCase{"RestartAtTheBound", ActionObject(2, 0, "0", 54, 5),
                          "[Tapflow][E_ACT_SETTING_RESTART] mis-matched datatype:54(total:54)\n"},
        RefusedActionCase{"UnknownAction", ActionObject(2, 0, "0", 1, 9), "[Tapflow]setting action type error\r\n"},
        RefusedActionCase{"OnAText", ActionObject(2, 0, "3", 10, 0), ""},
        RefusedActionCase{"SetATime", ActionObject(2, 0, "1", 10, 7, "5"), ""}),
    [](const testing::TestParamInfo<RefusedActionCase>& info) { return std::string(info.param.name); });

TEST_F(TapflowTest, FailedCounterActionsNameTheirStep)
{
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    // Each action has an event group and a rule of its own, because an error would end a shared
    // THEN part after the first. The first three fail at the absent slot 9. The last one finds its
    // object, but that input has no reset value, so it fails one step later with another code.
    ASSERT_EQ(Load(StartUpConfig({ActionObject(2, 9, "0", 0, 2), ActionObject(2, 9, "0", 0, 3),
                                           ActionObject(2, 9, "0", 0, 4), ActionObject(2, 0, "0", 0, 4)}, {"0", "1", "2", "3"})),
              0);
    EXPECT_EQ(Cycle(), "[Tapflow]start counter set object error" + GroupError(1, 0, DATACENTER_ERR_NOT_FOUND) +
                           "[Tapflow]stop counter set object error" + GroupError(1, 1, DATACENTER_ERR_NOT_FOUND) +
                           "[Tapflow]reset counter set object error" + GroupError(1, 2, DATACENTER_ERR_NOT_FOUND) +
                           "[Tapflow]reset counter set attribute error" + GroupError(1, 3, E_FAIL));
}

TEST_F(TapflowTest, TimerActionsControlTheCountdownAndCallBack)
{
    RegisterStore(AllKindsStoreLayout());
    RecordCallbacks();
    // The four groups start, stop, reset and restart timer 3 within one cycle. The callback
    // receives the timer and the action code in that order, and the state afterwards is that of
    // the restart: running, with the full 5 seconds left.
    ASSERT_EQ(Load(StartUpConfig({ActionObject(2, 0, "3", 6000, 2), ActionObject(2, 0, "3", 6000, 3),
                                           ActionObject(2, 0, "3", 6000, 4), ActionObject(2, 0, "3", 6000, 5)}, {"0,1,2,3"}, Scheduler(CountdownElement(3, 5, 0)))),
              0);
    EXPECT_EQ(Cycle(), "");
    EXPECT_EQ(timerActions, (std::vector<RecordedTimerAction>{{3, 2}, {3, 3}, {3, 4}, {3, 5}}));
    // The cast is valid because unit 3 was configured as a countdown; other kinds of time unit
    // need not keep this structure behind data.
    auto* countdown = static_cast<TFCountdown*>(TF_FindTimeUnit(3)->data);
    EXPECT_EQ(countdown->running, 1u); // restart came last
    EXPECT_EQ(countdown->remaining, 5);
}

TEST_F(TapflowTest, TheCycleCounterRisesOncePerCycle)
{
    // The counter is not cleared by TF_Reset and may carry cycles from earlier tests, so only the
    // difference can be checked. It rises even though no configuration was loaded here.
    uint32_t before = TF_GetCycleCount();
    TF_RunCycle();
    TF_RunCycle();
    EXPECT_EQ(TF_GetCycleCount(), before + 2);
    TF_Reset();
    EXPECT_EQ(TF_GetCycleCount(), before + 2);
}

} // namespace
