// A rule's XML parts and its IF paths as written: group numbering, the if/then/else elements,
// the kept paths of an invalid rule, the bound, Gate_Group with its link lists, reading back
// into a fresh rule, the refusal of elements that break a rule, and paths that equal the drawn
// logic through the whole rule.

#include "GateNetworks.h"
#include "ResultCodes.h"
#include "RuleFixture.h"

#include <gtest/gtest.h>

namespace {

// Saves the IF part into a throwaway document and returns the attributes of its if element as one
// line of text. The result code and the message are optional; a caller who passes neither sees
// only the text, even when the save failed.
QString IfOf(CTFRule& rule, int* result = nullptr, QString* error = nullptr)
{
    TestDocument doc;
    CXMLNode* ruleElement = doc.Root()->AddChild(QStringLiteral("Rule"));
    const int r = rule.SaveIfXML(ruleElement, error);
    if (result)
        *result = r;
    return AttributesOf(ChildNamed(ruleElement, QStringLiteral("if")));
}

// The worked example: c0..c3 with groups 4..7; gate 0 OR c0 c1, gate 1 AND c2 c3, gate 8 AND
// over gate 0 then gate 1.
void BuildWorkedExample(RuleFixture& f)
{
    CTFGate* g0 = f.Gate(0, OR_LOGIC);
    CTFGate* g1 = f.Gate(1, AND_LOGIC);
    CTFGate* g8 = f.Gate(8, AND_LOGIC);
    // The second argument is the group index, the number that is written in the paths. It is the
    // own index plus 4 here, so mixing up the two numbers would show in the text.
    f.Feed(g0, f.Condition(0, 4));
    f.Feed(g0, f.Condition(1, 5));
    f.Feed(g1, f.Condition(2, 6));
    f.Feed(g1, f.Condition(3, 7));
    // Multiplied out, gate 0 gives the paths 4 and 5, gate 1 the single path 6,7, and the AND
    // joins each of the first with the second: 4,6,7 and 5,6,7.
    f.Feed(g8, g0);
    f.Feed(g8, g1);
    f.ConfigureThen();
}

struct IfCase {
    const char* name;
    void (*build)(RuleFixture&);
    // The attributes of the if element in written order: the number of groups, their list, the
    // number of paths, and then path0, path1 and so on.
    const char* expected;
};

void PrintTo(const IfCase& c, std::ostream* os) { *os << c.name; }

class IfElement : public ::testing::TestWithParam<IfCase> {};

TEST_P(IfElement, WritesGroupsAndPaths)
{
    RuleFixture f;
    GetParam().build(f);
    EXPECT_EQ(IfOf(f.Rule()), QString::fromLatin1(GetParam().expected));
}

// In a path the commas mean AND and an N in front of a group means that the condition is false.
// The paths are alternatives, so the IF part holds when one of them does.
INSTANTIATE_TEST_SUITE_P(
    Cases, IfElement,
    ::testing::Values(
        IfCase{"WorkedExample", BuildWorkedExample, "usedGrpQty=4 usedGrpList=4,5,6,7 Qty=2 path0=4,6,7 path1=5,6,7"},
        IfCase{"WorkedExampleUnderNot",
               [](RuleFixture& f) {
                   BuildWorkedExample(f);
                   f.Feed(f.Gate(16, NOT_LOGIC), f.Rule().FindGateById(8));
               },
               // ¬((c0 ∨ c1) ∧ c2 ∧ c3) = ¬c0 ¬c1 ∨ ¬c2 ∨ ¬c3
               "usedGrpQty=4 usedGrpList=4,5,6,7 Qty=3 path0=N4,N5 path1=N6 path2=N7"},
        IfCase{"SingleCondition",
               [](RuleFixture& f) {
                   f.Condition(0, 12);
                   f.ConfigureThen();
               },
               "usedGrpQty=1 usedGrpList=12 Qty=1 path0=12"},
        IfCase{"TwoConditionsNoGateIsInvalid",
               [](RuleFixture& f) {
                   // The groups are still numbered and listed, but an invalid rule that was never
                   // valid has no paths to write, so Qty is 0 and no path attribute follows.
                   f.Condition(0, 0);
                   f.Condition(1, 1);
                   f.ConfigureThen();
               },
               "usedGrpQty=2 usedGrpList=0,1 Qty=0"},
        IfCase{"And",
               [](RuleFixture& f) {
                   CTFGate* g = f.Gate(0, AND_LOGIC);
                   f.Feed(g, f.Condition(0, 0));
                   f.Feed(g, f.Condition(1, 1));
                   f.ConfigureThen();
               },
               "usedGrpQty=2 usedGrpList=0,1 Qty=1 path0=0,1"},
        IfCase{"OrInLinkOrder",
               [](RuleFixture& f) {
                   // Groups 5 and 3 come out in the order in which the conditions were linked, not
                   // sorted by number.
                   CTFGate* g = f.Gate(0, OR_LOGIC);
                   f.Feed(g, f.Condition(0, 5));
                   f.Feed(g, f.Condition(1, 3));
                   f.ConfigureThen();
               },
               "usedGrpQty=2 usedGrpList=5,3 Qty=2 path0=5 path1=3"},
        IfCase{"Not",
               [](RuleFixture& f) {
                   // Condition 2 alone is enough here because a gate carries it. Condition 0 is
                   // not configured and so gets no group.
                   f.Feed(f.Gate(0, NOT_LOGIC), f.Condition(2, 9));
                   f.ConfigureThen();
               },
               "usedGrpQty=1 usedGrpList=9 Qty=1 path0=N9"},
        IfCase{"PlainBeforeNegated",
               [](RuleFixture& f) {
                   // Condition 0 reaches gate 8 twice, plain through gate 0 and negated through
                   // gate 1. The path keeps both as 3,N3,4 although it can never hold. It is
                   // ordered by condition, with the plain entry before the negated one.
                   CTFTrigger* c0 = f.Condition(0, 3);
                   CTFGate* g0 = f.Gate(0, AND_LOGIC);
                   CTFGate* g1 = f.Gate(1, NOT_LOGIC);
                   CTFGate* g8 = f.Gate(8, AND_LOGIC);
                   f.Feed(g0, c0);
                   f.Feed(g0, f.Condition(1, 4));
                   f.Feed(g1, c0);
                   f.Feed(g8, g0);
                   f.Feed(g8, g1);
                   f.ConfigureThen();
               },
               "usedGrpQty=2 usedGrpList=3,4 Qty=1 path0=3,N3,4"},
        IfCase{"UnconfiguredConditionZeroNotCounted",
               [](RuleFixture& f) {
                   // Condition 0 is in the rule's list all the same. Only configured conditions
                   // are counted, so the list holds two groups and not three.
                   CTFGate* g = f.Gate(0, AND_LOGIC);
                   f.Feed(g, f.Condition(1, 8));
                   f.Feed(g, f.Condition(3, 9));
                   f.ConfigureThen();
               },
               "usedGrpQty=2 usedGrpList=8,9 Qty=1 path0=8,9"}),
    [](const ::testing::TestParamInfo<IfCase>& info) { return std::string(info.param.name); });

TEST(IfPaths, InvalidRuleKeepsItsLastPathsWithThisSavesGroups)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    EXPECT_EQ(IfOf(r), QStringLiteral("usedGrpQty=0 usedGrpList= Qty=0")); // never valid
    CTFGate* g = f.Gate(0, AND_LOGIC);
    CTFTrigger* c0 = f.Condition(0, 0);
    CTFTrigger* c1 = f.Condition(1, 1);
    CTFTrigger* c2 = f.Condition(2, 2);
    f.Feed(g, c0);
    f.Feed(g, c1);
    f.Feed(g, c2);
    f.ConfigureThen();
    EXPECT_EQ(IfOf(r), QStringLiteral("usedGrpQty=3 usedGrpList=0,1,2 Qty=1 path0=0,1,2"));
    EXPECT_EQ(IfOf(r), QStringLiteral("usedGrpQty=3 usedGrpList=0,1,2 Qty=1 path0=0,1,2")); // stable
    // Broken (c2 feeds nothing now) and renumbered: the kept path takes the new numbers.
    g->RemoveConnectedTrigger(c2);
    // A link is stored on both sides, and each side has its own call. Without this one the
    // condition would still name gate 0, at layer 1, row 0, as a gate it feeds.
    c2->RemoveConnectedGate(1, 0);
    // The kept paths refer to conditions, not to written numbers. After the regrouping the same
    // path therefore reads 10,11,12 instead of 0,1,2.
    c0->SetGroupIndex(10);
    c1->SetGroupIndex(11);
    c2->SetGroupIndex(12);
    EXPECT_EQ(r.IsValid(), 0);
    EXPECT_EQ(IfOf(r), QStringLiteral("usedGrpQty=3 usedGrpList=10,11,12 Qty=1 path0=10,11,12"));
    EXPECT_EQ(r.GetPathStrings(), QStringList{QStringLiteral("10,11,12")});
    // A kept path over a condition that has no group in this save is left out.
    c2->SetConfigured(0);
    // The path over three conditions is dropped whole. Shortened to 10,11 it would hold in more
    // cases than the logic it came from.
    EXPECT_EQ(IfOf(r), QStringLiteral("usedGrpQty=2 usedGrpList=10,11 Qty=0"));
}

TEST(IfPaths, ANetworkThatMultipliesOutFailsTheSaveNamingTheRule)
{
    // The rule index 3 is what the error message has to contain at the end.
    RuleFixture f(3);
    CTFRule& r = f.Rule();
    std::vector<CTFTrigger*> conditions;
    for (int i = 0; i < 8; ++i)
        conditions.push_back(f.Condition(i, i));
    CTFGate* g8 = f.Gate(8, AND_LOGIC);
    // Seven OR gates over the same eight conditions, all under one AND. Multiplying them out gives
    // 8 to the power of 7, or 2,097,152 combinations, before equal ones are merged.
    for (int d = 0; d < 7; ++d) {
        CTFGate* g = f.Gate(d, OR_LOGIC);
        for (CTFTrigger* c : conditions)
            f.Feed(g, c);
        f.Feed(g8, g);
    }
    f.ConfigureThen();
    // Makes sure the failure below comes from the size of the network. An invalid rule would keep
    // its old paths instead of working out new ones.
    ASSERT_EQ(r.IsValid(), 1);
    int result = 0;
    QString error;
    IfOf(r, &result, &error);
    EXPECT_EQ(result, E_FAIL);
    EXPECT_TRUE(error.contains(QStringLiteral("index 3"))) << error.toStdString();
    // After the failure no half-built list of paths is left in the rule.
    EXPECT_TRUE(r.GetPathMasks().empty());
}

TEST(ThenElse, ListConfiguredGroupsWithFixedPaths)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    r.FindThenEvent(0)->SetConfigured(1);
    r.FindThenEvent(0)->SetGroupIndex(4);
    CTFThenEvent* t2 = r.AddThenEvent(2);
    t2->SetConfigured(1);
    // The written list holds group indexes, so own indexes 0 and 2 appear as 4 and 6.
    t2->SetGroupIndex(6);
    TestDocument doc;
    CXMLNode* rule = doc.Root()->AddChild(QStringLiteral("Rule"));
    ASSERT_EQ(r.SaveThenXML(rule), 0);
    ASSERT_EQ(r.SaveElseXML(rule), 0);
    // The else list has nothing configured, but its element is written all the same, with an empty
    // group list. Qty=0 and path0=0 are the same in both elements, whatever the groups are.
    EXPECT_EQ(AttributesOf(ChildNamed(rule, QStringLiteral("then"))),
              QStringLiteral("usedGrpQty=2 usedGrpList=4,6 Qty=0 path0=0"));
    EXPECT_EQ(AttributesOf(ChildNamed(rule, QStringLiteral("else"))),
              QStringLiteral("usedGrpQty=0 usedGrpList= Qty=0 path0=0"));
}

TEST(Groups, NumberedAcrossRulesWithThenBeforeElse)
{
    RuleFixture a(0);
    RuleFixture b(1);
    a.Condition(0);
    b.Condition(0);
    // Added as 2 before 1, while groups follow own index order. Condition 1 is passed over, so
    // condition 0 of this rule gets group 1 and condition 2 gets group 2.
    b.Rule().AddTrigger(2)->SetConfigured(1);
    b.Rule().AddTrigger(1); // not configured: no group
    a.ConfigureThen();
    a.Rule().FindElseEvent(0)->SetConfigured(1);
    b.ConfigureThen();
    b.Rule().AddElseEvent(1)->SetConfigured(1);
    TestDocument doc;
    CXMLNode* triggers = doc.Root()->AddChild(QStringLiteral("Trigger_Group"));
    CXMLNode* events = doc.Root()->AddChild(QStringLiteral("Event_Group"));
    // The counter goes in by reference and comes back advanced, which lets one numbering run on
    // from rule to rule: 0 for the first rule, then 1 and 2 for the second.
    int counter = 0;
    a.Rule().SaveTriggerXML(triggers, counter);
    b.Rule().SaveTriggerXML(triggers, counter);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(b.Rule().FindTrigger(2)->GetGroupIndex(), 2);
    // Actions have a numbering of their own, starting from 0 again.
    counter = 0;
    // The order of these four calls fixes the numbers: the then actions of both rules take 0 and
    // 1, and only after that do the else actions take 2 and 3.
    a.Rule().SaveThenEventXML(events, counter);
    b.Rule().SaveThenEventXML(events, counter);
    a.Rule().SaveElseEventXML(events, counter);
    b.Rule().SaveElseEventXML(events, counter);
    EXPECT_EQ(a.Rule().FindElseEvent(0)->GetGroupIndex(), 2);
    EXPECT_EQ(b.Rule().FindElseEvent(1)->GetGroupIndex(), 3);
    QStringList seen;
    // The position of the walk is kept in the parent element. Nested walks are fine as long as
    // each level has its own parent, but two walks over one parent would disturb each other.
    for (CXMLNode* g = triggers->GetFirstChild(); g; g = triggers->GetNextChild())
        seen.append(AttributesOf(g));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("index=0 type=0"), QStringLiteral("index=1 type=0"),
                                 QStringLiteral("index=2 type=0")}));
    CXMLNode* first = triggers->GetFirstChild();
    QStringList children;
    for (CXMLNode* c = first->GetFirstChild(); c; c = first->GetNextChild())
        children.append(c->GetName() + QLatin1Char('[') + AttributesOf(c) + QLatin1Char(']'));
    // In a condition group the path attributes count from 1, unlike those of the if element, which
    // count from 0.
    EXPECT_EQ(children, (QStringList{QStringLiteral("Object_list[qty=1]"), QStringLiteral("Path[Qty=1 path1=0]"),
                                     QStringLiteral("MetaData[]")}));
    EXPECT_NE(ChildNamed(ChildNamed(first, QStringLiteral("MetaData")), QStringLiteral("UIInformation")), nullptr);
    CXMLNode* event = events->GetFirstChild();
    // Type 1 marks an action group, where the condition groups above carry type 0.
    EXPECT_EQ(AttributesOf(event), QStringLiteral("index=0 type=1"));
    // The action writes the list's attributes itself, the rule none of its own.
    EXPECT_EQ(AttributesOf(ChildNamed(event, QStringLiteral("Object_list"))), QStringLiteral("qty=1"));
    // A second document is enough here, because the group indexes were stored in the actions by
    // the saves above. Writing then and else before those saves would list old numbers.
    TestDocument doc2;
    CXMLNode* rule = doc2.Root()->AddChild(QStringLiteral("Rule"));
    b.Rule().SaveThenXML(rule);
    b.Rule().SaveElseXML(rule);
    EXPECT_EQ(AttributesOf(ChildNamed(rule, QStringLiteral("then"))), QStringLiteral("usedGrpQty=1 usedGrpList=1 Qty=0 path0=0"));
    EXPECT_EQ(AttributesOf(ChildNamed(rule, QStringLiteral("else"))), QStringLiteral("usedGrpQty=1 usedGrpList=3 Qty=0 path0=0"));
}

// ---- Gate_Group

TEST(GateGroup, CountsEveryGateAndWritesUsedOnesWithTheirLinks)
{
    RuleFixture f(2);
    CTFRule& r = f.Rule();
    CTFGate* g0 = f.Gate(0, AND_LOGIC);
    CTFGate* g8 = f.Gate(8, OR_LOGIC);
    CTFGate* g16 = f.Gate(16, NOT_LOGIC);
    // Linked as 2 and then 0, to show that the trigger list is written in link order and not
    // sorted.
    f.Feed(g0, f.Condition(2));
    f.Feed(g0, f.Condition(0));
    f.Feed(g8, g0);
    f.Feed(g16, g0);
    f.Gate(1, NOT_LOGIC); // used, no inputs
    r.AddGate(9, 2, 1, NONE_LOGIC); // not used: counted, not written
    r.FindGateById(16)->SetUsed(1);
    (void)g16;
    TestDocument doc;
    CXMLNode* rule = doc.Root()->AddChild(QStringLiteral("Rule"));
    ASSERT_EQ(r.SaveGateGroupXML(rule), 0);
    CXMLNode* gates = ChildNamed(ChildNamed(rule, QStringLiteral("MetaData")), QStringLiteral("Gate_Group"));
    ASSERT_NE(gates, nullptr);
    EXPECT_EQ(AttributesOf(gates), QStringLiteral("GateQty=5"));
    // Turns each gate element and its three link lists into one line, so that order, names and
    // values are compared together.
    QStringList written;
    for (CXMLNode* g = gates->GetFirstChild(); g; g = gates->GetNextChild()) {
        QString line = AttributesOf(g);
        for (CXMLNode* c = g->GetFirstChild(); c; c = g->GetNextChild())
            line += QStringLiteral(" | ") + c->GetName() + QLatin1Char(' ') + AttributesOf(c);
        written.append(line);
    }
    // Four lines stand against a count of five, as gate 9 is counted but not written. LogicType is
    // 0 for AND, 1 for OR and 2 for NOT. The list of down gates uses the attribute name UpGateID
    // too, and the loader reads it under that name.
    EXPECT_EQ(written,
              (QStringList{
                  QStringLiteral("RuleID=2 GateID=0 LayerIndex=1 DeepIndex=0 LogicType=0 | ConnectTriggerInfo Qty=2 "
                                 "TriggerID0=2 TriggerID1=0 | ConnectUpGateInfo Qty=0 | ConnectDownGateInfo Qty=2 "
                                 "UpGateID0=8 UpGateID1=16"),
                  QStringLiteral("RuleID=2 GateID=1 LayerIndex=1 DeepIndex=1 LogicType=2 | ConnectTriggerInfo Qty=0 | "
                                 "ConnectUpGateInfo Qty=0 | ConnectDownGateInfo Qty=0"),
                  QStringLiteral("RuleID=2 GateID=8 LayerIndex=2 DeepIndex=0 LogicType=1 | ConnectTriggerInfo Qty=0 | "
                                 "ConnectUpGateInfo Qty=1 UpGateID0=0 | ConnectDownGateInfo Qty=0"),
                  QStringLiteral("RuleID=2 GateID=16 LayerIndex=3 DeepIndex=0 LogicType=2 | ConnectTriggerInfo Qty=0 | "
                                 "ConnectUpGateInfo Qty=1 UpGateID0=0 | ConnectDownGateInfo Qty=0")}));
}

TEST(GateGroup, NewRuleWritesNoGateButCountsTheFirstThree)
{
    RuleFixture f;
    TestDocument doc;
    CXMLNode* rule = doc.Root()->AddChild(QStringLiteral("Rule"));
    f.Rule().SaveGateGroupXML(rule);
    CXMLNode* gates = ChildNamed(ChildNamed(rule, QStringLiteral("MetaData")), QStringLiteral("Gate_Group"));
    EXPECT_EQ(AttributesOf(gates), QStringLiteral("GateQty=3"));
    // The count is 3 with no element below it, so GateQty cannot tell a reader how many Group
    // elements follow.
    EXPECT_EQ(gates->GetFirstChild(), nullptr);
}

// Reads a written Gate_Group into the rule: first pass places the gates, second links them.
int LoadGates(CTFRule& rule, CXMLNode* gateGroup, QString* error = nullptr)
{
    // A gate can name one that is written after it, such as gate 0 naming gate 9 as its down gate.
    // Unknown ids are skipped without an error, so linking while placing would silently lose such
    // a link.
    for (int pass = 0; pass < 2; ++pass)
        for (CXMLNode* g = gateGroup->GetFirstChild(); g; g = gateGroup->GetNextChild())
            if (rule.LoadGateXML(g, pass, error) != 0)
                return E_FAIL;
    return 0;
}

TEST(GateGroup, ReadsBackIntoAFreshRuleWithEveryLink)
{
    RuleFixture f;
    BuildWorkedExample(f);
    f.Feed(f.Gate(16, NOT_LOGIC), f.Rule().FindGateById(8));
    f.Rule().AddGate(2, 1, 2, NONE_LOGIC); // unused: not written, not read back
    TestDocument doc;
    CXMLNode* rule = doc.Root()->AddChild(QStringLiteral("Rule"));
    f.Rule().SaveGateGroupXML(rule);
    // Taken before anything is read back. These bytes are both the input for the fresh rule and
    // the measure for its own output.
    const QByteArray first = doc.Text();

    RuleFixture fresh;
    // The conditions have to be in the fresh rule before the gates are read, because a trigger id
    // that names no condition is skipped. Groups 4 to 7 are set again for the path check at the
    // end.
    for (int i = 0; i < 4; ++i)
        fresh.Condition(i, i + 4);
    fresh.ConfigureThen();
    TestDocument in;
    ASSERT_TRUE(in.Parse(first));
    CXMLNode* gates = ChildNamed(ChildNamed(ChildNamed(in.Root(), QStringLiteral("Rule")), QStringLiteral("MetaData")),
                                 QStringLiteral("Gate_Group"));
    ASSERT_EQ(LoadGates(fresh.Rule(), gates), 0);
    // The condition side comes from each condition's ConnectGateInfo.
    TestDocument ui;
    for (const CTFTrigger* t : f.Rule().GetTriggers()) {
        CXMLNode* element = ui.Root()->AddChild(QStringLiteral("UIInformation"));
        // The links are attached to the condition with this own index, so the element needs it
        // besides the list of gates.
        element->AddAttr(QStringLiteral("OwnID"), QString::number(t->GetOwnID()));
        CXMLNode* links = element->AddChild(QStringLiteral("ConnectGateInfo"));
        int i = 0;
        for (const CTFGate* g : t->GetConnectedGates())
            links->AddAttr(QStringLiteral("GateID%1").arg(i++), QString::number(g->GetGateID()));
        links->AddAttr(QStringLiteral("GateID%1").arg(i), QStringLiteral("13")); // names no gate: skipped
        ASSERT_EQ(fresh.Rule().LoadTriggerGateLinks(element), 0);
    }
    // Gate 2 was only counted when the rule was written, so the fresh rule does not have it.
    EXPECT_EQ(GateIds(fresh.Rule().GetGates()), (std::vector<int>{0, 1, 8, 16}));
    TestDocument again;
    CXMLNode* rule2 = again.Root()->AddChild(QStringLiteral("Rule"));
    fresh.Rule().SaveGateGroupXML(rule2);
    QByteArray expected = first;
    // The only difference allowed between the two documents. Everything else has to match byte for
    // byte.
    expected.replace("GateQty=\"5\"", "GateQty=\"4\""); // the unused gate 2 was not in the file
    EXPECT_EQ(again.Text(), expected);
    for (const CTFTrigger* t : fresh.Rule().GetTriggers())
        EXPECT_EQ(GateIds(t->GetConnectedGates()), GateIds(f.Rule().FindTrigger(t->GetOwnID())->GetConnectedGates()));
    // The path text depends on logic and links together, so a wrong link order or a lost NOT would
    // show here too.
    EXPECT_EQ(IfOf(fresh.Rule()), QStringLiteral("usedGrpQty=4 usedGrpList=4,5,6,7 Qty=3 path0=N4,N5 path1=N6 path2=N7"));
    EXPECT_EQ(GateIds(fresh.Rule().FindGateById(0)->GetDownGates()), std::vector<int>{8});
}

struct BadGroup {
    const char* name;
    const char* xml; // one Group element, or a pair
};

void PrintTo(const BadGroup& c, std::ostream* os) { *os << c.name; }

class BadGateGroup : public ::testing::TestWithParam<BadGroup> {};

TEST_P(BadGateGroup, FailsTheLoadNamingTheRule)
{
    RuleFixture f(4);
    f.Condition(0);
    TestDocument doc;
    // XML allows a single root, so the case's one, two or three Group elements are wrapped before
    // parsing.
    ASSERT_TRUE(doc.Parse(QByteArray("<Gate_Group>") + GetParam().xml + "</Gate_Group>"));
    QString error;
    // A failure in either pass will do. Wrong places and repeated gates concern the gate itself,
    // while the wrong layers stand in link lists.
    EXPECT_EQ(LoadGates(f.Rule(), doc.Root(), &error), E_FAIL);
    EXPECT_TRUE(error.contains(QStringLiteral("index 4"))) << error.toStdString();
}

// The arguments are string literals that the compiler joins with the text around them. Two uses
// side by side give two elements in one string. The rule id is fixed at 4, the index of the rule
// in the test above.
#define GROUP(id, layer, deep, logic, links)                                                                          \
    "<Group RuleID=\"4\" GateID=\"" id "\" LayerIndex=\"" layer "\" DeepIndex=\"" deep "\" LogicType=\"" logic "\">" \
        links "</Group>"

// An id has to equal (layer - 1) * 8 + row, so 3 at layer 1, row 2 fails because the place gives
// 2. Ids 17 and 24 fit the formula, but layer 3 has one row and layer 4 does not exist. A gate may
// appear once, and that holds for the fixed gate 0 as well. Links lead upwards only: an up gate
// has to be in a lower layer, a down gate in a higher one.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadGateGroup,
    ::testing::Values(BadGroup{"IdAbove16", GROUP("17", "3", "1", "0", "")},
                      BadGroup{"IdNotMatchingPlace", GROUP("3", "1", "2", "0", "")},
                      BadGroup{"LayerOutOfRange", GROUP("24", "4", "0", "0", "")},
                      BadGroup{"LogicOutOfRange", GROUP("1", "1", "1", "4", "")},
                      BadGroup{"NegativeLogic", GROUP("1", "1", "1", "-1", "")},
                      BadGroup{"NotANumber", GROUP("x", "1", "0", "0", "")},
                      BadGroup{"SameGateTwice", GROUP("1", "1", "1", "0", "") GROUP("1", "1", "1", "1", "")},
                      BadGroup{"FirstGateTwice", GROUP("0", "1", "0", "0", "") GROUP("0", "1", "0", "1", "")},
                      BadGroup{"UpGateInTheSameLayer",
                               GROUP("0", "1", "0", "0", "") GROUP("1", "1", "1", "0",
                                                                   "<ConnectUpGateInfo Qty=\"1\" UpGateID0=\"0\"/>")},
                      BadGroup{"UpGateInAHigherLayer",
                               GROUP("8", "2", "0", "0", "") GROUP("16", "3", "0", "0", "")
                                   GROUP("9", "2", "1", "0", "<ConnectUpGateInfo Qty=\"1\" UpGateID0=\"16\"/>")},
                      BadGroup{"DownGateInALowerLayer",
                               GROUP("0", "1", "0", "0", "")
                                   GROUP("8", "2", "0", "0", "<ConnectDownGateInfo Qty=\"1\" UpGateID0=\"0\"/>")}),
    [](const ::testing::TestParamInfo<BadGroup>& info) { return std::string(info.param.name); });

TEST(GateGroupLoad, UnknownIdsAreSkippedAndACountOfZeroSkipsTheList)
{
    RuleFixture f;
    f.Condition(0);
    f.Condition(1);
    TestDocument doc;
    // Condition 6 and gate 12 do not exist and are left out, while the rest of each list is still
    // linked. Gate 8 does exist, but the count of 0 keeps its entry from being read.
    ASSERT_TRUE(doc.Parse(GROUP("0", "1", "0", "1",
                                "<ConnectTriggerInfo Qty=\"3\" TriggerID0=\"1\" TriggerID1=\"6\" TriggerID2=\"0\"/>"
                                "<ConnectUpGateInfo Qty=\"0\" UpGateID0=\"8\"/>"
                                "<ConnectDownGateInfo Qty=\"2\" UpGateID0=\"12\" UpGateID1=\"16\"/>")));
    CTFRule& r = f.Rule();
    // The same element goes through both passes: 0 sets up the gate, 1 adds its links.
    ASSERT_EQ(r.LoadGateXML(doc.Root(), 0), 0);
    ASSERT_EQ(r.LoadGateXML(doc.Root(), 1), 0);
    CTFGate* g0 = r.FindGateById(0);
    EXPECT_TRUE(g0->IsUsed());
    EXPECT_EQ(g0->GetLogicType(), OR_LOGIC);
    std::vector<int> own;
    for (const CTFTrigger* t : g0->GetConnectedTriggers())
        own.push_back(t->GetOwnID());
    // The written order 1, 0 is kept, with the unknown id between them leaving no empty place.
    EXPECT_EQ(own, (std::vector<int>{1, 0}));
    EXPECT_TRUE(g0->GetUpGates().empty());
    // Gate 16 is linked although it is not used, because the fixed gates are there to be found in
    // every rule.
    EXPECT_EQ(g0->GetDownGates().size(), 1u);
    EXPECT_EQ(g0->GetDownGates().front()->GetGateID(), 16);
}

TEST(ItemLoad, OwnIdsOutsideTheRangeOrTwiceInOneListFail)
{
    RuleFixture f(6);
    CTFRule& r = f.Rule();
    TestDocument doc;
    // Builds a UIInformation element from text such as "ThenElseType=1 OwnID=2". The elements
    // belong to doc, which outlives all the calls below.
    auto ui = [&doc](const char* attrs) {
        CXMLNode* e = doc.Root()->AddChild(QStringLiteral("UIInformation"));
        // Skipping empty parts lets the empty text give an element without attributes, which is
        // the case of a missing OwnID.
        const QStringList pairs = QString::fromLatin1(attrs).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& p : pairs)
            e->AddAttr(p.section(QLatin1Char('='), 0, 0), p.section(QLatin1Char('='), 1));
        return e;
    };
    QString error;
    EXPECT_EQ(r.LoadTriggerXML(ui("OwnID=8"), nullptr, &error), E_FAIL);
    EXPECT_TRUE(error.contains(QStringLiteral("index 6")));
    EXPECT_EQ(r.LoadTriggerXML(ui("OwnID=-1"), nullptr), E_FAIL);
    EXPECT_EQ(r.LoadTriggerXML(ui(""), nullptr), E_FAIL);
    EXPECT_EQ(r.LoadTriggerXML(ui("OwnID=3"), nullptr), 0);
    // Reading a condition also marks it as configured. An unconfigured one is not written at all,
    // so whatever comes from a file was configured.
    EXPECT_TRUE(r.FindTrigger(3)->IsConfigured());
    EXPECT_EQ(r.LoadTriggerXML(ui("OwnID=3"), nullptr, &error), E_FAIL);
    // Condition 0 exists before anything is read, so its first load has to succeed. Only the
    // second is a repeat, which means the rule tells a condition it has loaded from one that is
    // merely there.
    EXPECT_EQ(r.LoadTriggerXML(ui("OwnID=0"), nullptr), 0);
    EXPECT_EQ(r.LoadTriggerXML(ui("OwnID=0"), nullptr), E_FAIL);
    // ThenElseType picks the list: 1 is else, 0 is then. Own indexes have to be unique within one
    // list only.
    EXPECT_EQ(r.LoadEventXML(ui("ThenElseType=1 OwnID=2"), nullptr), 0);
    EXPECT_TRUE(r.FindElseEvent(2)->IsConfigured());
    EXPECT_EQ(r.FindThenEvent(2), nullptr);
    EXPECT_EQ(r.LoadEventXML(ui("ThenElseType=0 OwnID=2"), nullptr), 0); // other list: fine
    EXPECT_EQ(r.LoadEventXML(ui("ThenElseType=1 OwnID=2"), nullptr), E_FAIL);
    EXPECT_EQ(r.LoadEventXML(ui("ThenElseType=0 OwnID=9"), nullptr), E_FAIL);
    EXPECT_EQ(r.LoadEventXML(ui("ThenElseType=0 OwnID=0"), nullptr), 0);
    EXPECT_TRUE(r.FindThenEvent(0)->IsConfigured());
    // An index outside 0 to 7 is an error, whereas one in range without a condition, as on the
    // next line, is passed over.
    EXPECT_EQ(r.LoadTriggerGateLinks(ui("OwnID=11"), &error), E_FAIL);
    EXPECT_EQ(r.LoadTriggerGateLinks(ui("OwnID=5")), 0); // no such condition: nothing to link
}

// ---- paths equal the drawing, through the whole rule

TFPathMasks ParseEnginePaths(const QStringList& paths)
{
    // Turns the written text back into masks, one for each path, so the check below rests on the
    // strings themselves and not on the masks the rule holds. No paths give an empty list, which
    // never holds.
    TFPathMasks masks;
    for (const QString& p : paths) {
        TFPathMask m = 0;
        for (const QString& item : p.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const bool negated = item.contains(QLatin1Char('N'));
            // remove() changes the string it is called on and item is const, so a copy gives up
            // its N. "N4" becomes group 4.
            const int group = QString(item).remove(QLatin1Char('N')).toInt();
            // True and false are separate bits, so "3,N3" sets both for condition 3 and keeps the
            // contradiction instead of losing one half.
            m |= negated ? TFPathFalse(group) : TFPathTrue(group);
        }
        masks.push_back(m);
    }
    return masks;
}

TEST(RulePaths, EngineReadingOfTheStringsEqualsTheLiveGateLogic)
{
    // The fixed seed gives the same 150 networks in each run, so the network number in a failure
    // message can be found again.
    std::mt19937 rng(1612);
    for (int n = 0; n < 150; ++n) {
        const TestNetwork net = RandomTestNetwork(rng);
        RuleFixture f;
        for (int c : net.conditions)
            f.Condition(c, c); // group index = own index, so the strings read back as masks
        for (const TFPathInfo& g : net.gates)
            f.Gate(g.gateId, g.logicType);
        // A second loop for the links, because a gate can be linked only to inputs that are
        // already in the rule.
        for (const TFPathInfo& g : net.gates) {
            CTFGate* gate = f.Rule().FindGateById(g.gateId);
            for (int c : g.conditions)
                f.Feed(gate, f.Rule().FindTrigger(c));
            for (int u : g.upGates)
                f.Feed(gate, f.Rule().FindGateById(u));
        }
        f.ConfigureThen();
        // Without valid networks the comparison would prove nothing, as an invalid rule does not
        // work out new paths.
        ASSERT_EQ(f.Rule().IsValid(), 1) << "network " << n;
        int result = 0;
        // Called for its effect: saving is what works out the paths that are read next. The
        // returned text is not needed.
        IfOf(f.Rule(), &result);
        ASSERT_EQ(result, 0);
        const TFPathMasks engine = ParseEnginePaths(f.Rule().GetPathStrings());
        // Eight conditions give 2 to the power of 8, or 256 assignments, and all are tried. Bit c
        // of a is the state of condition c, so a = 5 makes conditions 0 and 2 true and the others
        // false.
        for (unsigned a = 0; a < 256; ++a) {
            for (int c : net.conditions)
                f.Rule().FindTrigger(c)->SetLiveState((a >> c) & 1u);
            // Own indexes absent from the rule are never named, so their bits do not matter.
            ASSERT_EQ(EvaluateTestMasks(engine, a), f.Rule().GetIfResult() != 0) << "network " << n << " assignment " << a;
        }
    }
}

} // namespace

namespace {

// The rule parts of one document as the property's writer orders them.
QByteArray WriteRuleDocument(CTFRule& rule)
{
    // The calls depend on their order: saving conditions and actions hands out the group numbers,
    // and the if, then and else elements print them. Those earlier saves therefore have to come
    // first.
    TestDocument doc;
    CXMLNode* triggers = doc.Root()->AddChild(QStringLiteral("Trigger_Group"));
    CXMLNode* events = doc.Root()->AddChild(QStringLiteral("Event_Group"));
    CXMLNode* ruleElement = doc.Root()->AddChild(QStringLiteral("Rule_list"))->AddChild(QStringLiteral("Rule"));
    int counter = 0;
    rule.SaveTriggerXML(triggers, counter);
    // Starts again at 0 because action groups are numbered apart from condition groups. Then and
    // else share this counter, with then first.
    counter = 0;
    rule.SaveThenEventXML(events, counter);
    rule.SaveElseEventXML(events, counter);
    ruleElement->AddAttr(QStringLiteral("index"), QString::number(rule.GetRuleIndex()));
    // EXPECT and not ASSERT, since a failing ASSERT returns without a value and does not compile
    // in a function that returns one.
    EXPECT_EQ(rule.SaveIfXML(ruleElement), 0);
    rule.SaveThenXML(ruleElement);
    rule.SaveElseXML(ruleElement);
    rule.SaveGateGroupXML(ruleElement);
    return doc.Text();
}

CXMLNode* UiOf(CXMLNode* group)
{
    return ChildNamed(ChildNamed(group, QStringLiteral("MetaData")), QStringLiteral("UIInformation"));
}

// The first element inside the group's Object_list, or null if the list is missing or empty. The
// loaders get that null passed on.
CXMLNode* ObjectOf(CXMLNode* group)
{
    CXMLNode* list = ChildNamed(group, QStringLiteral("Object_list"));
    return list ? list->GetFirstChild() : nullptr;
}

// Copies the children into a vector first. The walk keeps its position in the parent, so work done
// inside the loop could otherwise disturb it. A null parent gives an empty list, which lets a
// missing section count as one without entries.
std::vector<CXMLNode*> ChildrenOf(CXMLNode* parent)
{
    std::vector<CXMLNode*> children;
    for (CXMLNode* c = parent ? parent->GetFirstChild() : nullptr; c; c = parent->GetNextChild())
        children.push_back(c);
    return children;
}

// The loader's passes over one rule's parts.
int ReadRuleDocument(const QByteArray& bytes, CTFRule& rule, QString* error)
{
    // Owns all the elements used below, so it has to live until the last pass is done.
    TestDocument doc;
    if (!doc.Parse(bytes))
        return E_FAIL;
    CXMLNode* triggers = ChildNamed(doc.Root(), QStringLiteral("Trigger_Group"));
    CXMLNode* events = ChildNamed(doc.Root(), QStringLiteral("Event_Group"));
    CXMLNode* ruleElement = ChildNamed(ChildNamed(doc.Root(), QStringLiteral("Rule_list")), QStringLiteral("Rule"));
    CXMLNode* gates = ChildNamed(ChildNamed(ruleElement, QStringLiteral("MetaData")), QStringLiteral("Gate_Group"));
    // Kept in a variable because the condition groups are needed twice: now for the conditions,
    // later for their links to gates.
    const std::vector<CXMLNode*> triggerGroups = ChildrenOf(triggers);
    // Conditions come first, since the gate links further down can only point at conditions that
    // exist. An error ends the read at once and leaves what was loaded so far in the rule, so a
    // failed rule should not be used further.
    for (CXMLNode* g : triggerGroups)
        if (rule.LoadTriggerXML(UiOf(g), ObjectOf(g), error) != 0)
            return E_FAIL;
    for (CXMLNode* g : ChildrenOf(events))
        if (rule.LoadEventXML(UiOf(g), ObjectOf(g), error) != 0)
            return E_FAIL;
    const std::vector<CXMLNode*> gateGroups = ChildrenOf(gates);
    for (CXMLNode* g : gateGroups)
        if (rule.LoadGateXML(g, 0, error) != 0)
            return E_FAIL;
    // Runs after the gates are placed: a gate id that is not found is skipped without an error, so
    // running this earlier would drop links unnoticed.
    for (CXMLNode* g : triggerGroups)
        if (rule.LoadTriggerGateLinks(UiOf(g), error) != 0)
            return E_FAIL;
    // The second pass links the gate side. Both sides are read from their own lists, and each
    // keeps its own order.
    for (CXMLNode* g : gateGroups)
        if (rule.LoadGateXML(g, 1, error) != 0)
            return E_FAIL;
    return 0;
}

// Gives the condition fixed values that have to come back unchanged after reading.
void MakeStartUp(CTFTrigger* t)
{
    TFConditionData* d = t->GetConditionData();
    d->TriggerType = kTFTriggerEvent;
    d->Kind = 3;
    d->SourceRef = 7;
}

// The verb is the one value that differs between the actions, so a then action read into the else
// list, or two swapped ones, would show in the second document.
void MakeReboot(CTFEvent* e, int verb)
{
    TFActionData* d = e->GetActionData();
    d->EventType = kTFEventDevice;
    d->PropertyType = kTFActionReboot;
    d->Word3 = verb;
    e->SetConfigured(1);
}

TEST(RuleXml, WriteReadIntoAFreshRuleAndWriteAgainGivesTheSameDocument)
{
    RuleFixture f(0);
    BuildWorkedExample(f);
    f.Feed(f.Gate(16, OR_LOGIC), f.Rule().FindGateById(8));
    CTFGate* g2 = f.Gate(2, NOT_LOGIC);
    // Groups 4 to 7 and this 0 do not last: WriteRuleDocument() numbers afresh by own index, so
    // conditions 0, 1, 2, 3 and 5 become groups 0 to 4.
    f.Feed(g2, f.Condition(5, 0));
    f.Feed(f.Rule().FindGateById(16), g2);
    // Runs once all the conditions are there, so that each has data to write, condition 5
    // included.
    for (CTFTrigger* t : f.Rule().GetTriggers())
        MakeStartUp(t);
    MakeReboot(f.Rule().FindThenEvent(0), 2);
    MakeReboot(f.Rule().AddThenEvent(1), 3);
    MakeReboot(f.Rule().FindElseEvent(0), 3);
    const QByteArray first = WriteRuleDocument(f.Rule());
    ASSERT_FALSE(first.isEmpty());
    // Gate 8 gives the first two paths and gate 2 the third: condition 5 is in group 4 and stands
    // under NOT. Gate 16 is an OR, so the three are simply lined up in link order.
    EXPECT_TRUE(first.contains("Qty=\"3\" path0=\"0,2,3\" path1=\"1,2,3\" path2=\"N4\""));

    RuleFixture fresh(0);
    QString error;
    ASSERT_EQ(ReadRuleDocument(first, fresh.Rule(), &error), 0) << error.toStdString();
    const QByteArray second = WriteRuleDocument(fresh.Rule());
    EXPECT_EQ(QString::fromUtf8(second), QString::fromUtf8(first));
    // Every link on both sides, as in the original.
    for (const CTFGate* g : f.Rule().GetGates()) {
        const CTFGate* h = fresh.Rule().FindGateById(g->GetGateID());
        // ASSERT, as the following lines read through h.
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(GateIds(h->GetUpGates()), GateIds(g->GetUpGates()));
        EXPECT_EQ(GateIds(h->GetDownGates()), GateIds(g->GetDownGates()));
        EXPECT_EQ(h->GetConnectedTriggers().size(), g->GetConnectedTriggers().size());
    }
    for (const CTFTrigger* t : f.Rule().GetTriggers())
        EXPECT_EQ(GateIds(fresh.Rule().FindTrigger(t->GetOwnID())->GetConnectedGates()), GateIds(t->GetConnectedGates()));
    // The configured flags are not copied over by the test, so this also shows that reading sets
    // them on conditions and actions.
    EXPECT_EQ(fresh.Rule().IsValid(), 1);
}

TEST(RuleXml, ADuplicateConditionFailsTheWholeReadNamingTheRule)
{
    RuleFixture f(7);
    MakeStartUp(f.Condition(0));
    MakeReboot(f.Rule().FindThenEvent(0), 2);
    QByteArray bytes = WriteRuleDocument(f.Rule());
    // The same condition group twice.
    const int start = bytes.indexOf("<Group");
    // Adding 8, the length of "</Group>", takes the closing tag into the slice. The search finds a
    // condition group because Trigger_Group is written first and its own tag does not contain
    // "<Group".
    const int end = bytes.indexOf("</Group>") + 8;
    // The copy goes directly behind the original, so the document stays well formed and only the
    // rule's own check can object.
    bytes.insert(end, bytes.mid(start, end - start));
    RuleFixture fresh(7);
    QString error;
    // The first copy fills the fixed condition 0 and is accepted. The second names own index 0
    // again and ends the read.
    EXPECT_EQ(ReadRuleDocument(bytes, fresh.Rule(), &error), E_FAIL);
    EXPECT_TRUE(error.contains(QStringLiteral("index 7"))) << error.toStdString();
}

} // namespace
