/*
 * Feeds rule configurations to the loader as XML text or as files and checks three results
 * together: the return code, the exact lines printed, and the tables behind TF_GetRuleList and
 * TF_FindTimeUnit. Most tests build a small document from the section helpers, load it through the
 * fixture, then read the tables and cast object payloads to the struct their type calls for.
 * Outcomes fall into three groups: a clean load, a load that reports a problem but still keeps its
 * tables, and a refusal that leaves nothing loaded. Channels that a comparison refers to are
 * created before the load. The two parameterised suites hold the cases for used-group lists and
 * for counts and indexes out of bounds.
 */
#include "TapflowTestSupport.h"

#include "DataCenter.h"
#include "TapflowParse.h"
#include "TapflowScheduler.h"

#include <clocale>

namespace {

// Ends the output of a parse that ran to its end, even one that returned 1 for a missing section,
// so it does not prove success. A refused configuration never prints it.
const char kParsedOk[] = "[Tapflow]all tapflow config parsed OK!!!\r\n";

std::string FixturePath(const char* name)
{
    return std::string(TAPFLOW_TEST_DATA_DIR) + "/" + name;
}

// One rule over trigger groups 0 and 1 with the given IF path.
std::string TwoConditionConfig(const std::string& ifPath)
{
    // The section gives each object a group of its own, so the three conditions become trigger
    // groups 0, 1 and 2. The rule's used list names all three whatever the path says, which lets a
    // test pass a path such as "0,N2" without touching the rest. THEN and ELSE stay empty.
    return ConfigXml(GroupSection("Trigger_Group", 0,
                                  {ConditionObject(0, "0", 0, 0), ConditionObject(0, "1", 0, 0), ConditionObject(0, "2", 0, 0)}),
                     GroupSection("Event_Group", 1, {}), RuleList({RuleElement(0, "0,1,2", {ifPath}, "", "")}),
                     Scheduler());
}

// Serves both the reset test and the refusals. The table pointer is read without a null check,
// because TF_GetRuleList hands out an empty table when nothing is loaded.
void ExpectNothingLoaded()
{
    const TFRuleTables* t = TF_GetRuleList();
    EXPECT_EQ(t->triggerGroupCount, 0u);
    EXPECT_EQ(t->eventGroupCount, 0u);
    EXPECT_EQ(t->ruleCount, 0u);
    EXPECT_EQ(TF_GetTimeUnitCount(), 0u);
    // Zero counts alone would not be enough: a parse of no tree also finds nothing, yet counts as
    // loaded.
    EXPECT_FALSE(TF_IsLoaded());
}

TEST_F(TapflowTest, AFileThatCannotBeOpenedGivesBothMessagesAndNoTree)
{
    // Both captures must be running before the call, since the file name goes to stdout and the
    // fopen error to stderr. The name is compared exactly, which also fixes that no line break
    // follows it; the error is only searched for, because its tail depends on the system.
    StdoutCapture out;
    testing::internal::CaptureStderr();
    EXPECT_EQ(TF_LoadConfigFile("/nonexistent/OV_CFG.xml"), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.Take(), "config file:/nonexistent/OV_CFG.xml");
    EXPECT_NE(err.find("fopen config file err: "), std::string::npos) << err;
}

TEST_F(TapflowTest, AMalformedFileGivesNoTreeAndLoadsNothing)
{
    // A valid rule goes in first, so the count of 0 at the end shows that the failed load left no
    // earlier rule behind. Starting from empty tables, that check would pass without proving
    // anything.
    ASSERT_EQ(Load(TwoConditionConfig("0")), 0);
    testing::internal::CaptureStderr();
    std::string output;
    // Product is opened but never closed, so the end tag of Project does not match and the parser
    // yields no tree. Its complaint on stderr is captured only to keep it out of the test log.
    EXPECT_EQ(Load("<?xml version=\"1.0\"?>\n<Project><Product></Project>", &output), 1);
    (void)testing::internal::GetCapturedStderr();
    EXPECT_EQ(TF_GetRuleList()->ruleCount, 0u);
}

TEST_F(TapflowTest, ParsingNoTreeReportsEverySectionMissing)
{
    StdoutCapture out;
    // The return value and TF_IsLoaded answer different questions: 1 says that sections were
    // missing, while the loaded flag says that the parse ran through. The four messages also fix
    // the order in which sections are handled: triggers, events, rules, schedule.
    EXPECT_EQ(TF_ParseConfig(nullptr), 1);
    EXPECT_EQ(out.Take(), "[Tapflow]trigger config parse error\r\n[Tapflow]event config parse error\r\n"
                          "[Tapflow]rule config parse error\r\n[Tapflow]time scheduler config parse error\r\n" +
                              std::string(kParsedOk));
    EXPECT_TRUE(TF_IsLoaded());
}

TEST_F(TapflowTest, TheModelsFixtureWithEveryKindLoadsWithoutAnErrorLine)
{
    RegisterStore(AllKindsStoreLayout());
    std::string output;
    ASSERT_EQ(LoadFile(FixturePath("AllKinds.xml"), &output), 0);
    // Comparing the whole output, not searching it, is what shows that no object kind in the
    // fixture caused a message.
    EXPECT_EQ(output, kParsedOk);

    const TFRuleTables* tables = TF_GetRuleList();
    // The counts are asserted, not just expected, because the loop below indexes both group tables
    // up to 25 and the later checks reach into rules 0 to 2.
    ASSERT_EQ(tables->triggerGroupCount, 26u);
    ASSERT_EQ(tables->eventGroupCount, 26u);
    ASSERT_EQ(tables->ruleCount, 4u);
    for (uint32_t g = 0; g < 26; ++g) {
        SCOPED_TRACE(g);
        // Trigger and event groups share one struct, so one body checks both; only the type, 0 for
        // triggers and 1 for events, differs and is checked after it.
        for (const TFEngineGroup* group : {&tables->triggerGroups[g], &tables->eventGroups[g]}) {
            EXPECT_TRUE(group->present);
            EXPECT_EQ(group->index, g);
            ASSERT_EQ(group->objectCount, 1u);
            EXPECT_EQ(group->pathCount, 1u);
            EXPECT_LE(group->objects[0].objectType, 6u);
        }
        EXPECT_EQ(tables->triggerGroups[g].type, 0);
        EXPECT_EQ(tables->eventGroups[g].type, 1);
    }
    // Rule 0's three gate layers as path strings: 0,2,3 | 1,2,3 | N4 | 5,6,7.
    const TFEnginePart* ifPart = tables->rules[0].ifPart;
    ASSERT_NE(ifPart, nullptr);
    ASSERT_EQ(ifPart->pathCount, 4u);
    EXPECT_EQ(ifPart->paths[0].termCount, 3u);
    EXPECT_EQ(ifPart->paths[2].termCount, 1u);
    EXPECT_EQ(ifPart->paths[2].terms[0].index, 4u);
    EXPECT_EQ(ifPart->paths[2].terms[0].negated, 1);
    // The four paths name groups 0 to 7, with 2 and 3 appearing in two of them. The used list has
    // 8 entries, so a group shared by paths is listed once.
    EXPECT_EQ(ifPart->usedGroupCount, 8u);
    EXPECT_EQ(tables->rules[0].elsePart->usedGroups[0], 16u);
    EXPECT_EQ(tables->rules[1].elsePart->usedGroupCount, 0u);
    EXPECT_EQ(tables->rules[2].ifPart->pathCount, 4u);
    EXPECT_EQ(tables->rules[2].ifPart->paths[3].termCount, 5u);
    // Two countdowns, a periodic schedule and a holiday list.
    EXPECT_EQ(TF_GetTimeUnitCount(), 4u);
    EXPECT_EQ(TF_FindTimeUnit(100)->kind, TF_UNIT_PERIODIC);
    EXPECT_EQ(static_cast<TFHoliday*>(TF_FindTimeUnit(101)->data)->rangeCount, 2u);
    // The remote-action server condition reads slot 0 whatever its slot attribute says.
    auto* remote = static_cast<TFLogicCondition*>(tables->triggerGroups[20].objects[0].payload);
    EXPECT_EQ(remote->slot, 0u);
    // The CGI condition keeps the command text.
    auto* cgi = static_cast<TFLogicCondition*>(tables->triggerGroups[22].objects[0].payload);
    EXPECT_STREQ(cgi->text, "OpenDoor");
    // A relay counter constant written with %u keeps its value.
    auto* relayCount = static_cast<TFComparison*>(tables->triggerGroups[9].objects[0].payload);
    // The value is the largest unsigned 32-bit number. Read as a signed 32-bit integer it would
    // turn into -1, so the constant has to be held in a wider type.
    EXPECT_EQ(relayCount->constantKind, TF_CONST_INTEGER);
    EXPECT_EQ(relayCount->constant, 4294967295LL);
}

TEST_F(TapflowTest, AConfigurationWithoutRuleListReportsItAndHasNoRules)
{
    // An empty string in place of the rule section leaves the element out altogether. That differs
    // from RuleList({}), which writes a list without rules and loads with 0 elsewhere in these
    // tests.
    std::string output;
    EXPECT_EQ(Load(ConfigXml(GroupSection("Trigger_Group", 0, {}), GroupSection("Event_Group", 1, {}), "", Scheduler()),
                   &output),
              1);
    EXPECT_EQ(output, "[Tapflow]rule config parse error\r\n" + std::string(kParsedOk));
    EXPECT_EQ(TF_GetRuleList()->ruleCount, 0u);
}

TEST_F(TapflowTest, ATopElementWithoutDeclarationIsTheProject)
{
    std::string xml = TwoConditionConfig("0");
    // Cuts everything in front of the root element, so that Project is the first thing the parser
    // meets. The three groups counted below show that the content is still found without the
    // declaration in front.
    xml.erase(0, xml.find("<Project"));
    std::string output;
    EXPECT_EQ(Load(xml, &output), 0);
    EXPECT_EQ(output, kParsedOk);
    EXPECT_EQ(TF_GetRuleList()->triggerGroupCount, 3u);
}

TEST_F(TapflowTest, AGroupCountElementWithTwoAttributesIsIgnored)
{
    std::string triggers = GroupSection("Trigger_Group", 0, {ConditionObject(0, "0", 0, 0)});
    // The 7 characters replaced are exactly Qty="1", and the first match is the count on the
    // section element. The extra attribute makes the loader ignore that element, so its group is
    // never stored, yet this is neither reported nor counted as a failure: the load still returns
    // 0.
    triggers.replace(triggers.find("Qty=\"1\""), 7, "Qty=\"1\" extra=\"1\"");
    std::string output;
    EXPECT_EQ(Load(ConfigXml(triggers, GroupSection("Event_Group", 1, {}), RuleList({}), Scheduler()), &output), 0);
    EXPECT_EQ(output, kParsedOk);
    EXPECT_EQ(TF_GetRuleList()->triggerGroupCount, 0u);
}

TEST_F(TapflowTest, ObjectPayloadsTakeTheirAttributesByPosition)
{
    // The slot and its channels are set up before the load because the comparisons below refer to
    // them. The same text "12.5" is expected as a float against the AI and as an integer against
    // the WORD register.
    AddSlots(1);
    Create(0, 4, {5}); // a float AI
    Create(0, 8, {0}); // a WORD register
    std::string output;
    ASSERT_EQ(Load(ConfigXml(GroupSection("Trigger_Group", 0,
                                          {ConditionObject(7, "3", 10, 8), ComparisonObject(0, 0, 4, 3, "12.5"),
                                           ComparisonObject(0, 0, 8, 3, "12.5"), ComparisonObject(0, 0, 4, 3, "12.5", 3, 0, "2.5"),
                                           ComparisonObject(0, 0, 8, 2, "+08")}),
                             GroupSection("Event_Group", 1,
                                          {ActionObject(2, 1, "6", 8, 6, "70000"), ActionObject(2, 0, "2", 8, 8, "1.25"),
                                           ActionObject(3, 0, "Trap10", 6000, 0, "0", 60), ActionObject(4, 0, "Profile16", 0, 3)}),
                             RuleList({}), Scheduler()),
                   &output),
              0);
    const TFRuleTables* t = TF_GetRuleList();
    // Group numbers follow the order of the objects in the lists above, so payload(2, true) is the
    // third condition and payload(0, false) the first action. The caller must cast to the struct
    // that belongs to the object's type; nothing here checks that choice.
    auto payload = [&](uint32_t g, bool trigger) { return (trigger ? t->triggerGroups : t->eventGroups)[g].objects[0].payload; };
    auto* remote = static_cast<TFLogicCondition*>(payload(0, true));
    EXPECT_EQ(remote->slot, 0u); // condition type 8 reads slot 0
    EXPECT_EQ(remote->index, 3u);
    EXPECT_EQ(remote->dataType, 10);
    auto* onFloat = static_cast<TFComparison*>(payload(1, true));
    EXPECT_EQ(onFloat->constantKind, TF_CONST_FLOAT);
    EXPECT_FLOAT_EQ(onFloat->constantFloat, 12.5f);
    auto* onInt = static_cast<TFComparison*>(payload(2, true));
    EXPECT_EQ(onInt->constantKind, TF_CONST_INTEGER);
    // The fraction is cut off, not rounded up: 12.5 becomes 12.
    EXPECT_EQ(onInt->constant, 12);
    auto* hysteresis = static_cast<TFComparison*>(payload(3, true));
    EXPECT_EQ(hysteresis->compKind, 3u);
    EXPECT_EQ(hysteresis->compSlot, 0u);
    // The three extra arguments of the fourth condition arrive as comparison kind 3, slot 0 and a
    // hysteresis of 2.5, which is kept as a float here.
    EXPECT_FLOAT_EQ(hysteresis->hysteresis, 2.5f);
    EXPECT_EQ(static_cast<TFComparison*>(payload(4, true))->constant, 8); // "+08" is 8
    auto* set = static_cast<TFSetAction*>(payload(0, false));
    EXPECT_EQ(set->slot, 1u);
    EXPECT_EQ(set->index, 6u);
    EXPECT_EQ(set->action, 6u);
    // 70000 lies above 65535, so the check would fail if the value passed through 16 bits on its
    // way.
    EXPECT_EQ(set->value, 70000u);
    float value;
    // For a float channel the integer field holds the bit pattern, not the number: 1.25 is stored
    // as 0x3FA00000. Copying the bytes gets it back without breaking the aliasing rules, whereas a
    // plain conversion would give 1067450368.
    memcpy(&value, &static_cast<TFSetAction*>(payload(1, false))->value, sizeof value);
    EXPECT_FLOAT_EQ(value, 1.25f);
    auto* repeat = static_cast<TFRepeatMessage*>(payload(2, false));
    // The object of type 3 carries a period after its text and so has a struct of its own, while
    // the object of type 4 below uses the plain message struct.
    EXPECT_EQ(repeat->servicePeriod, 60u);
    EXPECT_STREQ(repeat->text, "Trap10");
    auto* message = static_cast<TFMessageAction*>(payload(3, false));
    EXPECT_EQ(message->kind, 3);
    EXPECT_STREQ(message->text, "Profile16");
}

TEST(TapflowNumbers, AreReadFromTheirLeadingDecimalText)
{
    struct Case {
        const char* text;
        int64_t integer;
        float real;
    };
    // The cases mark where these parsers part from the C library. A leading zero does not mean
    // octal, so "08" is 8; "0x10" stops at the x and gives 0; "inf" and "nan", which strtof
    // accepts, give 0. Integers are cut towards zero (-12.75 gives -12) and an overflow stops at
    // INT64_MAX. 4294967295 needs 32 bits, more than a float's 24 bits of precision, so it comes
    // back as 4294967296.
    for (const Case& c : {Case{"08", 8, 8.0f}, Case{"-12.75", -12, -12.75f}, Case{"+3", 3, 3.0f}, Case{"", 0, 0.0f},
                          Case{"abc", 0, 0.0f}, Case{"4294967295", 4294967295LL, 4294967296.0f},
                          Case{"0x10", 0, 0.0f}, Case{"inf", 0, 0.0f}, Case{"nan", 0, 0.0f}, Case{".5", 0, 0.5f},
                          Case{"12abc", 12, 12.0f}, Case{"99999999999999999999", INT64_MAX, 1e20f}}) {
        EXPECT_EQ(TF_ParseInteger(c.text), c.integer) << c.text;
        EXPECT_FLOAT_EQ(TF_ParseFloat(c.text), c.real) << c.text;
    }
}

TEST_F(TapflowTest, FloatConstantsUseAPointWhateverTheLocale)
{
    const char* previous = setlocale(LC_NUMERIC, nullptr);
    // The string is copied because a later setlocale call may overwrite the buffer that the
    // returned pointer refers to.
    std::string saved = previous ? previous : "C";
    // Either locale will do, since both write a decimal comma. A parser that followed the locale
    // would stop at the point and read "12.5" as 12.
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    AddSlots(1);
    Create(0, 4, {5});
    Load(ConfigXml(GroupSection("Trigger_Group", 0, {ComparisonObject(0, 0, 4, 3, "12.5")}),
                   GroupSection("Event_Group", 1, {}), RuleList({}), Scheduler()));
    // The locale belongs to the whole process, so it is put back before the result is examined and
    // later tests do not run under the comma.
    setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_FLOAT_EQ(static_cast<TFComparison*>(TF_GetRuleList()->triggerGroups[0].objects[0].payload)->constantFloat, 12.5f);
}

TEST_F(TapflowTest, RulePartsTakeTheirUsedGroupsAndPaths)
{
    // The path uses two of the three groups in the used list: group 0 as it is and group 2 negated
    // by the N in front. The prefix goes into its own flag, so the index stays a plain 2.
    ASSERT_EQ(Load(TwoConditionConfig("0,N2")), 0);
    const TFEngineRule& rule = TF_GetRuleList()->rules[0];
    ASSERT_EQ(rule.ifPart->pathCount, 1u);
    const TFEnginePath& path = rule.ifPart->paths[0];
    ASSERT_EQ(path.termCount, 2u);
    EXPECT_EQ(path.terms[0].index, 0u);
    EXPECT_EQ(path.terms[0].negated, 0);
    EXPECT_EQ(path.terms[1].index, 2u);
    EXPECT_EQ(path.terms[1].negated, 1);
    EXPECT_EQ(rule.ifPart->kind, TF_PART_IF);
    EXPECT_EQ(rule.thenPart->usedGroupCount, 0u);
    // An empty part still exists as an object, but its list pointer is null. Code that walks the
    // list has to go by the count.
    EXPECT_EQ(rule.thenPart->usedGroups, nullptr);
    EXPECT_EQ(rule.thenPart->pathCount, 0u);
    EXPECT_EQ(rule.elsePart->kind, TF_PART_ELSE);
}

struct UsedGroupCase {
    const char* name;
    const char* ifElement;
    // Text expected ahead of the closing line; empty when the list is accepted silently.
    const char* message;
    uint32_t usedCount;
    // Must hold at least usedCount entries, because the check loop indexes it up to that count.
    std::vector<uint32_t> used;
};

class TapflowUsedGroups : public TapflowTest, public testing::WithParamInterface<UsedGroupCase> {};

TEST_P(TapflowUsedGroups, ListsAreReadWithTheirMessages)
{
    const UsedGroupCase& c = GetParam();
    // The rule is written by hand with an IF element only, since the rule helper would not produce
    // a count that disagrees with its list. The missing THEN and ELSE add no message.
    std::string rules = "<Rule_list Qty=\"1\"><Rule index=\"0\">" + std::string(c.ifElement) + "</Rule></Rule_list>";
    std::string output;
    Load(ConfigXml(GroupSection("Trigger_Group", 0, {ConditionObject(0, "0", 0, 0)}), GroupSection("Event_Group", 1, {}),
                   rules, Scheduler()),
         &output);
    EXPECT_EQ(output, c.message + std::string(kParsedOk));
    const TFEnginePart* part = TF_GetRuleList()->rules[0].ifPart;
    ASSERT_NE(part, nullptr);
    // Asserted so that the loop cannot run past either list when the counts differ.
    ASSERT_EQ(part->usedGroupCount, c.usedCount);
    for (uint32_t i = 0; i < c.usedCount; ++i)
        EXPECT_EQ(part->usedGroups[i], c.used[i]) << i;
}

// The declared count decides the length and the list only fills it. With count 3 and "1,2" the
// last entry becomes TF_NO_ENTRY; with count 1 the 2 is dropped; both print the same message.
// "1000" has four digits and also becomes TF_NO_ENTRY but without a message: a table holds at most
// 1000 groups, so 999 is the highest index that can exist.
INSTANTIATE_TEST_SUITE_P(
    Lists, TapflowUsedGroups,
    testing::Values(UsedGroupCase{"Matching", "<if usedGrpQty=\"2\" usedGrpList=\"1,2\" Qty=\"0\"/>", "", 2, {1, 2}},
                    UsedGroupCase{"ShorterThanItsCount", "<if usedGrpQty=\"3\" usedGrpList=\"1,2\" Qty=\"0\"/>",
                                  "[Tapflow]xml parser error, abnormal used group number!!!  ", 3, {1, 2, TF_NO_ENTRY}},
                    UsedGroupCase{"LongerThanItsCount", "<if usedGrpQty=\"1\" usedGrpList=\"1,2\" Qty=\"0\"/>",
                                  "[Tapflow]xml parser error, abnormal used group number!!!  ", 1, {1}},
                    UsedGroupCase{"Empty", "<if usedGrpQty=\"0\" usedGrpList=\"\" Qty=\"0\"/>",
                                  "[Tapflow]Empty logic content\r\n", 0, {}},
                    UsedGroupCase{"FourDigitsNameNothing", "<if usedGrpQty=\"1\" usedGrpList=\"1000\" Qty=\"0\"/>", "", 1,
                                  {TF_NO_ENTRY}}),
    [](const testing::TestParamInfo<UsedGroupCase>& info) { return std::string(info.param.name); });

TEST_F(TapflowTest, ResetIsHarmlessUnloadedAndEmptiesEverythingLoaded)
{
    // Called with nothing loaded, then after a load, then once more on the emptied tables, so
    // neither the first nor a repeated reset needs a guard at the caller.
    TF_Reset();
    EXPECT_FALSE(TF_IsLoaded());
    ASSERT_EQ(Load(TwoConditionConfig("0")), 0);
    EXPECT_EQ(TF_GetRuleList()->ruleCount, 1u);
    TF_Reset();
    ExpectNothingLoaded();
    TF_Reset();
}

TEST_F(TapflowTest, ParsingAgainReplacesTheLoadedTables)
{
    ASSERT_EQ(Load(TwoConditionConfig("0")), 0);
    // Smaller than the first configuration in both respects, with one group instead of three and
    // no rule, so anything merged or left over would show in the counts.
    ASSERT_EQ(Load(ConfigXml(GroupSection("Trigger_Group", 0, {ConditionObject(0, "0", 0, 0)}),
                             GroupSection("Event_Group", 1, {}), RuleList({}), Scheduler())),
              0);
    EXPECT_EQ(TF_GetRuleList()->triggerGroupCount, 1u);
    EXPECT_EQ(TF_GetRuleList()->ruleCount, 0u);
}

TEST_F(TapflowTest, CallbackRegistrationsNeedAContext)
{
    RecordCallbacks();
    int other = 0;
    // A null context is turned down with 1 and leaves the earlier registration in place: the timer
    // call that follows is still recorded.
    EXPECT_EQ(TF_SetEventCallback(nullptr, nullptr), 1);
    EXPECT_EQ(TF_SetActionCallback(nullptr, nullptr), 1);
    // No unit is loaded and 7 is none of the timer actions used elsewhere, but the callback still
    // reports the call.
    TF_TimerControl(5, 7);
    EXPECT_EQ(timerActions, (std::vector<RecordedTimerAction>{{5, 7}}));
    // A null callback with a valid context is accepted and switches reporting off, so the second
    // call adds no record. Only the address of the context matters here.
    EXPECT_EQ(TF_SetActionCallback(nullptr, &other), 0);
    TF_TimerControl(5, 7);
    EXPECT_EQ(timerActions.size(), 1u);
}

TEST_F(TapflowTest, AnUndefinedObjectTypeIsReportedAndFailsEvaluation)
{
    std::string object = ConditionObject(0, "0", 0, 0);
    // Swaps the 8 characters type="0" for a type that the loader does not know. The object stays
    // in its group, which is why it can be evaluated below, where 1 means failure.
    object.replace(object.find("type=\"0\""), 8, "type=\"9\"");
    std::string output;
    Load(ConfigXml(GroupSection("Trigger_Group", 0, {object}), GroupSection("Event_Group", 1, {}), RuleList({}),
                   Scheduler()),
         &output);
    EXPECT_EQ(output, "[Tapflow]undefined trigger object type\r\n" + std::string(kParsedOk));
    EXPECT_EQ(TF_EvaluateObject(&TF_GetRuleList()->triggerGroups[0].objects[0]), 1);
}

// Counts and indexes come from the file: one that cannot be trusted refuses the whole file.
struct RefusalCase {
    const char* name;
    std::string xml;
    const char* line;
};

class TapflowRefusal : public TapflowTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(TapflowRefusal, RefusesTheConfigurationWithOneLine)
{
    const RefusalCase& c = GetParam();
    std::string output;
    EXPECT_EQ(Load(c.xml, &output), 1);
    // The refusal line has to be the entire output: parsing stops there, so the closing line must
    // not follow.
    EXPECT_EQ(output, c.line);
    ExpectNothingLoaded();
}

std::string WithTriggers(const std::string& triggers)
{
    // The schedule holds a valid countdown, so that a time unit count of 0 after the refusal says
    // something: one bad trigger section keeps out the sound sections too.
    return ConfigXml(triggers, GroupSection("Event_Group", 1, {}), RuleList({}), Scheduler(CountdownElement(0, 5, 1)));
}

// An index is limited by the count its own list declares, so with Qty 1 only index 0 passes and 1
// is refused. Counts are limited to 1000. The expected lines show the number as it was written: -1
// stays negative and 4000000000, too large for a signed 32-bit integer, is not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Bounds, TapflowRefusal,
    testing::Values(
        RefusalCase{"GroupIndexAtCount",
                    WithTriggers("<Trigger_Group Qty=\"1\"><Group index=\"1\" type=\"0\"/></Trigger_Group>"),
                    "[Tapflow]configuration refused: Group index 1 (limit 1)\r\n"},
        RefusalCase{"NegativeGroupIndex",
                    WithTriggers("<Trigger_Group Qty=\"1\"><Group index=\"-1\" type=\"0\"/></Trigger_Group>"),
                    "[Tapflow]configuration refused: Group index -1 (limit 1)\r\n"},
        RefusalCase{"ObjectIndexAtCount",
                    WithTriggers("<Trigger_Group Qty=\"1\"><Group index=\"0\" type=\"0\"><Object_list qty=\"1\">"
                                 "<Object index=\"1\" type=\"0\"/></Object_list></Group></Trigger_Group>"),
                    "[Tapflow]configuration refused: Object index 1 (limit 1)\r\n"},
        RefusalCase{"GroupCountAboveLimit", WithTriggers("<Trigger_Group Qty=\"1001\"/>"),
                    "[Tapflow]configuration refused: Trigger_Group count 1001 (limit 1000)\r\n"},
        RefusalCase{"NegativeObjectCount",
                    WithTriggers("<Trigger_Group Qty=\"1\"><Group index=\"0\" type=\"0\"><Object_list qty=\"-1\"/>"
                                 "</Group></Trigger_Group>"),
                    "[Tapflow]configuration refused: Object_list count -1 (limit 1000)\r\n"},
        RefusalCase{"PathCountAboveLimit",
                    WithTriggers("<Trigger_Group Qty=\"1\"><Group index=\"0\" type=\"0\"><Path Qty=\"5000\"/>"
                                 "</Group></Trigger_Group>"),
                    "[Tapflow]configuration refused: Path count 5000 (limit 1000)\r\n"},
        RefusalCase{"RuleIndexAtCount",
                    ConfigXml(GroupSection("Trigger_Group", 0, {}), GroupSection("Event_Group", 1, {}),
                              "<Rule_list Qty=\"2\"><Rule index=\"2\"/></Rule_list>", Scheduler()),
                    "[Tapflow]configuration refused: Rule index 2 (limit 2)\r\n"},
        RefusalCase{"UsedGroupCountAboveLimit",
                    ConfigXml(GroupSection("Trigger_Group", 0, {}), GroupSection("Event_Group", 1, {}),
                              "<Rule_list Qty=\"1\"><Rule index=\"0\"><if usedGrpQty=\"4000000000\" usedGrpList=\"0\" "
                              "Qty=\"0\"/></Rule></Rule_list>",
                              Scheduler()),
                    "[Tapflow]configuration refused: if count 4000000000 (limit 1000)\r\n"},
        RefusalCase{"HolidayQtyAboveLimit",
                    ConfigXml(GroupSection("Trigger_Group", 0, {}), GroupSection("Event_Group", 1, {}), RuleList({}),
                              Scheduler("", "<holiday index=\"101\" ID=\"H\" type=\"1\" qty=\"100000\"/>")),
                    "[Tapflow]configuration refused: holiday count 100000 (limit 1000)\r\n"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(TapflowTest, ElementsOutsideTheirTablesAreSkipped)
{
    // An Object without Object_list, a Group under an ignored count element, a "day" past its
    // holiday's qty, and a path with fewer attributes than its count.
    std::string triggers = "<Trigger_Group Qty=\"2\"><Group index=\"0\" type=\"0\"><Object index=\"0\" type=\"0\"/>"
                           "</Group><Group index=\"1\" type=\"0\"><Object_list qty=\"1\">" +
                           ConditionObject(0, "0", 0, 0) +
                           "</Object_list><Path Qty=\"3\" path1=\"0\"/></Group></Trigger_Group>";
    // Index 5 would be refused in a list of one, but the second attribute makes the count element
    // ignored, and the group below it is then skipped without a bounds check.
    std::string events = "<Event_Group Qty=\"1\" other=\"x\"><Group index=\"5\" type=\"1\"/></Event_Group>";
    // A day past the declared qty is dropped quietly, unlike a group or object index past its
    // count, which refuses the file.
    std::string holiday = "<holiday index=\"101\" ID=\"H\" type=\"1\" qty=\"1\">"
                          "<day index=\"0\" startMonth=\"1\" startDay=\"1\"/><day index=\"1\" startMonth=\"2\"/></holiday>";
    std::string output;
    EXPECT_EQ(Load(ConfigXml(triggers, events, RuleList({}), Scheduler("", "<day index=\"0\"/>" + holiday)), &output), 0);
    EXPECT_EQ(output, kParsedOk);
    const TFRuleTables* t = TF_GetRuleList();
    EXPECT_EQ(t->triggerGroups[0].objectCount, 0u);
    // The path declares three entries and gives one, and only the one present is counted.
    EXPECT_EQ(t->triggerGroups[1].pathCount, 1u);
    EXPECT_EQ(t->eventGroupCount, 0u);
    auto* list = static_cast<TFHoliday*>(TF_FindTimeUnit(101)->data);
    EXPECT_EQ(list->rangeCount, 1u);
    // Months are written from 1 and stored from 0 as struct tm expects, so January is 0.
    EXPECT_EQ(list->ranges[0].start.tm_mon, 0);
    EXPECT_EQ(list->ranges[0].end.tm_mday, 0); // missing attributes read as 0
}

} // namespace
