// A rule's items and gates: fixed items, sorted lists with gaps, the add marks, link editing on
// both sides, the gate dialog's choices and rewiring, completeness worked out from the model,
// and the live IF result.

#include "GateSelection.h"
#include "ResultCodes.h"
#include "RuleFixture.h"
#include "TFSmsCopyList.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Reads the own indexes in list order and never sorts them, so a comparison with {0, 2} checks
// both the members and the order. It serves a rule's whole condition list and a gate's connected
// conditions alike.
std::vector<int> OwnIds(const std::vector<CTFTrigger*>& list)
{
    std::vector<int> ids;
    for (const CTFTrigger* t : list)
        ids.push_back(t->GetOwnID());
    return ids;
}

// A template because the then and else lists are vectors of different pointer types, which do not
// convert to one another. The element type needs nothing more than GetOwnID().
template <class E>
std::vector<int> EventIds(const std::vector<E*>& list)
{
    std::vector<int> ids;
    for (const E* e : list)
        ids.push_back(e->GetOwnID());
    return ids;
}

// Which condition shows the add mark, or -1.
int TriggerMark(const CTFRule& rule)
{
    // The scan stops at the first mark it meets, so the result is the earliest marked condition in
    // list order.
    for (const CTFTrigger* t : rule.GetTriggers())
        if (t->GetShowAdd())
            return t->GetOwnID();
    return -1;
}

// The id of the first gate in the layer that carries the add button, or -1. Layers count from 1
// and rows from 0, and a gate's id packs its place as (layer - 1) * 8 + row: layer 2, row 1 is
// gate 9.
int GateMark(const CTFRule& rule, int layer)
{
    for (const CTFGate* g : rule.GetGates())
        if (g->GetLayerIndex() == layer && g->HasAddButton())
            return g->GetGateID();
    return -1;
}

TEST(Rule, NewRuleHoldsTheFixedItemsUnconfiguredWithoutAddMarks)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    EXPECT_EQ(OwnIds(r.GetTriggers()), std::vector<int>{0});
    EXPECT_EQ(EventIds(r.GetThenEvents()), std::vector<int>{0});
    EXPECT_EQ(EventIds(r.GetElseEvents()), std::vector<int>{0});
    // Ids 0, 8 and 16 are row 0 of layers 1, 2 and 3. The extra parentheses keep the preprocessor
    // from splitting the macro argument at the commas inside the braces.
    EXPECT_EQ(GateIds(r.GetGates()), (std::vector<int>{0, 8, 16}));
    for (const CTFGate* g : r.GetGates()) {
        EXPECT_FALSE(g->IsUsed());
        EXPECT_EQ(g->GetLogicType(), NONE_LOGIC);
    }
    // The position reads as layer, row, logic. Layer 3, row 0 gives (3 - 1) * 8 + 0 = 16.
    EXPECT_EQ(r.FindGateById(16)->GetLayerPosition(), (TFGatePosition{3, 0, NONE_LOGIC}));
    EXPECT_FALSE(r.FindTrigger(0)->IsConfigured());
    EXPECT_EQ(TriggerMark(r), -1);
    EXPECT_EQ(r.FindThenEvent(0)->GetShowAdd(), 0);
    EXPECT_EQ(r.FindElseEvent(0)->GetShowAdd(), 0);
    EXPECT_EQ(GateMark(r, 1), -1);
    EXPECT_EQ(GateMark(r, 2), -1);
    EXPECT_EQ(r.IsTriggerListEmpty(), 1);
    EXPECT_EQ(r.HasContent(), 0);
    // GetValid() returns a stored result and checks nothing. It starts at 1, although IsValid() on
    // the same untouched rule works out 0, so a caller who wants the truth has to run IsValid()
    // first.
    EXPECT_EQ(r.GetValid(), 1);
}

TEST(Rule, RemovingLeavesGapsAndTheAddMarkFillsTheFirstGap)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    f.Condition(0);
    ASSERT_NE(r.AddTrigger(1), nullptr);
    ASSERT_NE(r.AddTrigger(2), nullptr);
    // The run 0, 1, 2 has no gap, so the mark sits on its last member and the next add would take
    // own index 3.
    EXPECT_EQ(TriggerMark(r), 2);
    EXPECT_EQ(r.RemoveTrigger(1), 0);
    EXPECT_EQ(OwnIds(r.GetTriggers()), (std::vector<int>{0, 2}));
    // With 1 gone the unbroken run from 0 is just {0}. The mark moves back there, although
    // condition 2 still follows in the list, and the next add takes index 1.
    EXPECT_EQ(TriggerMark(r), 0);
    ASSERT_NE(r.AddTrigger(1), nullptr);
    EXPECT_EQ(OwnIds(r.GetTriggers()), (std::vector<int>{0, 1, 2}));
    // An own index in use, or outside 0-7, is refused and changes nothing.
    EXPECT_EQ(r.AddTrigger(2), nullptr);
    EXPECT_EQ(r.AddTrigger(8), nullptr);
    EXPECT_EQ(r.AddTrigger(-1), nullptr);
    EXPECT_EQ(r.RemoveTrigger(5), E_FAIL);
    EXPECT_EQ(OwnIds(r.GetTriggers()), (std::vector<int>{0, 1, 2}));
    // Fills indexes 3 to 7, after which all eight own indexes are taken and no place is left for a
    // mark.
    for (int i = 3; i <= 7; ++i)
        ASSERT_NE(r.AddTrigger(i), nullptr);
    EXPECT_EQ(TriggerMark(r), -1); // the run ends at 7
    EXPECT_EQ(r.AddTrigger(7), nullptr);
}

// Item 0 of a list is fixed: removing it puts the default name, type and configured flag back on
// the same object. E_FAIL here means that the item is still there, not that nothing happened.
TEST(Rule, RemovingItemZeroResetsItInPlace)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    CTFTrigger* c0 = f.Condition(0);
    c0->SetName(QStringLiteral("Door"));
    c0->GetConditionData()->TriggerType = kTFTriggerEvent;
    EXPECT_EQ(r.RemoveTrigger(0), E_FAIL);
    // The same object has to survive the reset, so pointers taken to item 0 earlier stay good.
    EXPECT_EQ(r.FindTrigger(0), c0);
    EXPECT_EQ(c0->GetName(), QStringLiteral("Condition 0"));
    EXPECT_FALSE(c0->IsConfigured());
    EXPECT_EQ(c0->GetConditionData()->TriggerType, kTFTriggerNotSet);

    CTFThenEvent* then0 = r.FindThenEvent(0);
    then0->SetConfigured(1);
    then0->SetName(QStringLiteral("Open"));
    then0->GetActionData()->PropertyType = kTFActionDO;
    // A second action gives the contrast: item 1 really goes, so its first removal returns 0 and a
    // repeated one finds nothing and returns E_FAIL.
    ASSERT_NE(r.AddThenEvent(1), nullptr);
    EXPECT_EQ(r.RemoveThenEvent(0), E_FAIL);
    EXPECT_EQ(then0->GetName(), QStringLiteral("Action 0"));
    EXPECT_FALSE(then0->IsConfigured());
    EXPECT_EQ(then0->GetActionData()->PropertyType, kTFActionNone);
    EXPECT_EQ(r.RemoveThenEvent(1), 0);
    EXPECT_EQ(r.RemoveThenEvent(1), E_FAIL);
    EXPECT_EQ(r.RemoveElseEvent(0), E_FAIL);
    EXPECT_EQ(r.FindElseEvent(0)->GetName(), QStringLiteral("Action 0"));
}

// RemoveGate() takes a layer and a row, not an id. A row 0 gate is emptied and kept, any other is
// deleted, and both end in 0. This differs from conditions and actions, where resetting item 0
// returns E_FAIL.
TEST(Rule, RemoveGateClearsAFirstGateAndDeletesAnyOther)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    CTFGate* g0 = f.Gate(0, AND_LOGIC);
    CTFGate* g1 = f.Gate(1, OR_LOGIC);
    f.Feed(g0, f.Condition(0));
    f.Feed(g1, f.Condition(1));
    f.Feed(f.Gate(8, AND_LOGIC), g0);
    EXPECT_EQ(r.RemoveGate(1, 0), 0);
    EXPECT_EQ(r.FindGateById(0), g0);
    EXPECT_TRUE(g0->GetConnectedTriggers().empty());
    EXPECT_EQ(r.RemoveGate(2, 0), 0);
    EXPECT_TRUE(r.FindGateById(8)->GetUpGates().empty());
    // This call deletes the gate that g1 points to, so from here on the gate is looked up by id
    // and the pointer is not used again.
    EXPECT_EQ(r.RemoveGate(1, 1), 0);
    EXPECT_EQ(r.FindGateById(1), nullptr);
    EXPECT_EQ(r.RemoveGate(1, 1), E_FAIL);
    EXPECT_EQ(GateIds(r.GetGates()), (std::vector<int>{0, 8, 16}));
}

TEST(Rule, AddButtonSitsBelowTheLastGateOfTheRunOnceTheFirstGateIsUsed)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    // Gate 1 is placed without logic and stays unused. For the button only the first gate of the
    // layer has to be used, as the check after gate 0 is set shows.
    ASSERT_NE(r.AddGate(1, 1, 1, NONE_LOGIC), nullptr);
    EXPECT_EQ(GateMark(r, 1), -1); // gate 0 not used yet
    f.Gate(0, AND_LOGIC);
    EXPECT_EQ(GateMark(r, 1), 1);
    ASSERT_NE(r.AddGate(3, 1, 3, NONE_LOGIC), nullptr); // a gap at row 2
    // The run 0, 1 ends at the gap, so the button stays on gate 1 and does not jump below gate 3.
    EXPECT_EQ(GateMark(r, 1), 1);
    // Row 3 is already taken, and adding a gate twice returns null, which would end the test. The
    // lookup therefore skips rows that hold a gate.
    for (int d = 2; d <= 7; ++d) {
        if (!r.FindGateById(d)) {
            ASSERT_NE(r.AddGate(d, 1, d, NONE_LOGIC), nullptr);
        }
    }
    EXPECT_EQ(GateMark(r, 1), -1); // never below row 7
    f.Gate(16, AND_LOGIC);
    // Layer 3 has one place only, so even a used gate 16 and an explicit update give it no button.
    r.UpdateAddButtons(3);
    EXPECT_EQ(GateMark(r, 3), -1);
    // Ids must match the place; layer 3 holds gate 16 only.
    EXPECT_EQ(r.AddGate(9, 2, 2, NONE_LOGIC), nullptr);
    // Id 17 does fit the formula for layer 3, row 1, yet that place does not exist. Gate 8 in the
    // next call fits its place too, but is refused because every rule holds it from the start.
    EXPECT_EQ(r.AddGate(17, 3, 1, NONE_LOGIC), nullptr);
    EXPECT_EQ(r.AddGate(8, 2, 0, NONE_LOGIC), nullptr);
}

// Condition 3 is added before the index is set, so the test shows that items already in the rule
// are given the new index. One item of each kind stands for its list.
TEST(Rule, RuleIndexReachesEveryItem)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    r.AddTrigger(3);
    r.SetRuleIndex(5);
    EXPECT_EQ(r.FindTrigger(3)->GetRuleID(), 5);
    EXPECT_EQ(r.FindThenEvent(0)->GetRuleID(), 5);
    EXPECT_EQ(r.FindElseEvent(0)->GetRuleID(), 5);
    EXPECT_EQ(r.FindGateById(16)->GetRuleID(), 5);
}

// NextTrigger() takes no position, so the cursor is kept by the rule itself. Two walks over one
// rule cannot be nested, since each step of the inner one would move the outer one.
TEST(Rule, ConditionCursorWalksInOrder)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    // Added as 4 and then 2, to show that the walk follows the own indexes and not the order of
    // adding.
    r.AddTrigger(4);
    r.AddTrigger(2);
    std::vector<int> walked;
    // The bound of 10 is more than a rule's eight conditions. A cursor that never reached its end
    // would fail the comparison instead of hanging the test.
    for (CTFTrigger* t = r.FirstTrigger(); t && walked.size() < 10; t = r.NextTrigger())
        walked.push_back(t->GetOwnID());
    EXPECT_EQ(walked, (std::vector<int>{0, 2, 4}));
    // A step past the end keeps returning null and does not wrap round to the first condition.
    EXPECT_EQ(r.NextTrigger(), nullptr);
}

// ---- links

TEST(GateLinks, DetachingAConditionLeavesEveryGateOnBothSides)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    CTFTrigger* c1 = f.Condition(1);
    CTFGate* g0 = f.Gate(0, OR_LOGIC);
    CTFGate* g8 = f.Gate(8, AND_LOGIC);
    f.Feed(g0, f.Condition(0));
    f.Feed(g0, c1);
    f.Feed(g8, c1);
    EXPECT_EQ(r.DetachTriggerFromGates(1), 0);
    EXPECT_EQ(OwnIds(g0->GetConnectedTriggers()), std::vector<int>{0});
    EXPECT_TRUE(g8->GetConnectedTriggers().empty());
    EXPECT_EQ(c1->GetConnectedGateCount(), 0);
    EXPECT_EQ(r.DetachTriggerFromGates(6), 0); // no such condition: nothing changes
    EXPECT_EQ(OwnIds(g0->GetConnectedTriggers()), std::vector<int>{0});
}

// DeleteTrigger() cuts the links and then removes the condition, with the results RemoveTrigger()
// has: 0 when the condition is gone, E_FAIL when condition 0 was only reset. Its links are cut in
// both cases.
TEST(GateLinks, DeleteTriggerUnlinksThenDeletesOrResets)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    CTFTrigger* c0 = f.Condition(0);
    CTFTrigger* c3 = f.Condition(3);
    CTFGate* g0 = f.Gate(0, OR_LOGIC);
    f.Feed(g0, c0);
    f.Feed(g0, c3);
    EXPECT_EQ(r.DeleteTrigger(3), 0);
    EXPECT_EQ(r.FindTrigger(3), nullptr); // a gap is left: own indexes are never renumbered
    EXPECT_EQ(OwnIds(g0->GetConnectedTriggers()), std::vector<int>{0});
    EXPECT_EQ(r.DeleteTrigger(0), E_FAIL); // condition 0 stays, reset
    // ASSERT rather than EXPECT, because the lines below read through c0 and may do so only if the
    // object still exists.
    ASSERT_EQ(r.FindTrigger(0), c0);
    EXPECT_EQ(c0->GetName(), QStringLiteral("Condition 0"));
    EXPECT_TRUE(g0->GetConnectedTriggers().empty());
    EXPECT_EQ(c0->GetConnectedGateCount(), 0);
}

// Taking out one entry returns 0 when it was removed or when the list was empty, and 1 when the
// list has entries but none of them matches. A caller therefore cannot read 0 as proof that a link
// existed.
TEST(GateLinks, RemoveEntryResults)
{
    RuleFixture f;
    CTFGate* g8 = f.Gate(8, AND_LOGIC);
    CTFTrigger* c0 = f.Condition(0);
    EXPECT_EQ(g8->RemoveConnectedTrigger(c0), 0); // empty list
    EXPECT_EQ(g8->RemoveUpGate(1, 0), 0);
    f.Feed(g8, f.Condition(1));
    f.Feed(g8, f.Gate(0, OR_LOGIC));
    EXPECT_EQ(g8->RemoveConnectedTrigger(c0), 1);
    // A gate entry is named by the layer and row of the other gate. (1, 3) means gate 3, while the
    // list holds gate 0, so the answer is 1. The next line names gate 0 as (1, 0) and succeeds.
    EXPECT_EQ(g8->RemoveUpGate(1, 3), 1);
    EXPECT_EQ(g8->RemoveUpGate(1, 0), 0);
    EXPECT_TRUE(g8->GetUpGates().empty());
    // The same link seen from gate 0, whose down gate at layer 2, row 0 is gate 8.
    EXPECT_EQ(f.Rule().FindGateById(0)->RemoveDownGate(2, 0), 0);
}

TEST(GateLinks, DeletingAGateTakesEveryLinkOnBothSides)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    CTFTrigger* c0 = f.Condition(0);
    CTFTrigger* c1 = f.Condition(1);
    CTFGate* g0 = f.Gate(0, AND_LOGIC);
    CTFGate* g1 = f.Gate(1, OR_LOGIC);
    CTFGate* g8 = f.Gate(8, AND_LOGIC);
    CTFGate* g16 = f.Gate(16, OR_LOGIC);
    // Gate 0 takes conditions 0 and 1 and feeds gates 8 and 16. Gate 8 also has gate 1, gate 16
    // also has gate 8, and condition 1 also feeds gate 1, so each of these keeps exactly one link
    // once gate 0 has lost its own.
    f.Feed(g0, c0);
    f.Feed(g0, c1);
    f.Feed(g1, c1);
    f.Feed(g8, g0);
    f.Feed(g16, g0);
    f.Feed(g16, g8);
    f.Feed(g8, g1);
    EXPECT_EQ(r.DeleteGate(1, 0), 0);
    EXPECT_EQ(r.FindGateById(0), g0); // a first gate stays, unused and bare
    EXPECT_FALSE(g0->IsUsed());
    EXPECT_TRUE(g0->GetConnectedTriggers().empty());
    EXPECT_TRUE(g0->GetDownGates().empty());
    EXPECT_EQ(GateIds(g8->GetUpGates()), std::vector<int>{1});
    EXPECT_EQ(GateIds(g16->GetUpGates()), std::vector<int>{8});
    EXPECT_EQ(c0->GetConnectedGateCount(), 0);
    EXPECT_EQ(GateIds(c1->GetConnectedGates()), std::vector<int>{1});
    // Any other gate goes altogether.
    EXPECT_EQ(r.DeleteGate(1, 1), 0);
    // The object behind g1 no longer exists here, which is why the lookup goes by id.
    EXPECT_EQ(r.FindGateById(1), nullptr);
    EXPECT_TRUE(g8->GetUpGates().empty());
    EXPECT_EQ(c1->GetConnectedGateCount(), 0);
    EXPECT_EQ(r.DeleteGate(1, 1), E_FAIL);
    // The gates it fed stay used and now show as incomplete.
    EXPECT_TRUE(g8->IsUsed());
    // Gate 8 is an AND that has lost both its inputs, and a used gate without enough inputs makes
    // the whole rule invalid.
    EXPECT_EQ(r.IsValid(), 0);
}

// The plain Remove calls have to clear links as well. Gates and conditions hold pointers to each
// other, and one left in a list after its object was deleted would be read at the next save or
// evaluation.
TEST(GateLinks, DeletedItemsLeaveNoLinkBehind)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    CTFGate* g0 = f.Gate(0, AND_LOGIC);
    CTFGate* g1 = f.Gate(1, OR_LOGIC);
    CTFGate* g8 = f.Gate(8, AND_LOGIC);
    CTFTrigger* c0 = f.Condition(0);
    f.Feed(g0, c0);
    // An own index occurs once in a rule, so this call and the next reach the same condition 2,
    // and one removal has to empty its place in both gates.
    f.Feed(g0, f.Condition(2));
    f.Feed(g1, f.Condition(2));
    f.Feed(g8, g1);
    f.Feed(g8, g0);
    // Removed without unlinking first, as a cancelled add does.
    EXPECT_EQ(r.RemoveTrigger(2), 0);
    EXPECT_EQ(OwnIds(g0->GetConnectedTriggers()), std::vector<int>{0});
    EXPECT_TRUE(g1->GetConnectedTriggers().empty());
    EXPECT_EQ(r.RemoveGate(1, 1), 0);
    EXPECT_EQ(GateIds(g8->GetUpGates()), std::vector<int>{0});
    TestDocument doc;
    EXPECT_EQ(r.SaveGateGroupXML(doc.Root()), 0); // touches every remaining link
    EXPECT_EQ(GateIds(c0->GetConnectedGates()), std::vector<int>{0});
}

// ---- the gate dialog

struct Offer {
    // kTFObjCondition or kTFObjGate. Without the type, condition 1 and gate 1 would compare as
    // equal, since both carry the number 1.
    int type;
    int id; // own index or gate id
    bool ticked;
    // Compares all three fields, which lets whole vectors of offers be compared with one
    // EXPECT_EQ. A defaulted comparison needs C++20.
    bool operator==(const Offer&) const = default;
};

// Flattens the offered inputs into plain values that can be compared. Labels are appended in the
// same order and never cleared here, so a caller who reuses the vector has to empty it first to
// keep its positions in step with the result.
std::vector<Offer> OffersOf(const CTFRule& r, int layer, int deep, std::vector<QString>* labels = nullptr)
{
    std::vector<Offer> out;
    for (const TFGateInput& in : OfferedGateInputs(r, layer, deep)) {
        // static_cast does not check the object's real type, so GetType() has to be asked before
        // choosing the cast. Everything that is not a condition is taken to be a gate.
        const int id = in.object->GetType() == kTFObjCondition ? static_cast<CTFTrigger*>(in.object)->GetOwnID()
                                                               : static_cast<CTFGate*>(in.object)->GetGateID();
        out.push_back({in.object->GetType(), id, in.ticked});
        if (labels)
            labels->push_back(in.label);
    }
    return out;
}

TEST(GateDialog, OffersTheInputsEachLayerMayTake)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    CTFTrigger* c0 = f.Condition(0);
    CTFTrigger* c1 = f.Condition(1);
    CTFTrigger* c2 = f.Condition(2);
    CTFTrigger* c3 = f.Condition(3);
    f.Condition(4);
    r.AddTrigger(5); // not configured: never offered
    CTFGate* g0 = f.Gate(0, AND_LOGIC);
    CTFGate* g1 = f.Gate(1, OR_LOGIC);
    // Gates 2 and 9 are used but get no links, so they turn up below as offers that are not
    // ticked.
    CTFGate* g2 = f.Gate(2, NOT_LOGIC);
    CTFGate* g8 = f.Gate(8, OR_LOGIC);
    CTFGate* g9 = f.Gate(9, AND_LOGIC);
    CTFGate* g16 = f.Gate(16, AND_LOGIC);
    f.Feed(g0, c0);
    f.Feed(g0, c1);
    f.Feed(g1, c1);
    f.Feed(g8, c2); // c2 feeds a layer-2 gate
    f.Feed(g16, c3); // c3 feeds the layer-3 gate
    f.Feed(g8, g0);
    f.Feed(g16, g1); // g1 feeds layer 3
    f.Feed(g16, g8);
    (void)g2;
    (void)g9;
    const int C = kTFObjCondition;
    const int G = kTFObjGate;
    // Layer 1: conditions that feed no layer-2 or layer-3 gate (shared with layer 1 is fine).
    EXPECT_EQ(OffersOf(r, 1, 1), (std::vector<Offer>{{C, 0, false}, {C, 1, true}, {C, 4, false}}));
    // Layer 2: free conditions and its own, then used layer-1 gates that feed no layer-3 gate.
    std::vector<QString> labels;
    // For gate 8: conditions 0 and 1 are taken by layer 1 and condition 3 by layer 3. Gate 1 is
    // missing because it feeds gate 16, while gate 0 is already an input and gate 2 is free.
    EXPECT_EQ(OffersOf(r, 2, 0, &labels),
              (std::vector<Offer>{{C, 2, true}, {C, 4, false}, {G, 0, true}, {G, 2, false}}));
    EXPECT_EQ(labels[2], QStringLiteral("Layer 1 Deep 0, AND Gate"));
    EXPECT_EQ(labels[3], QStringLiteral("Layer 1 Deep 2, NOT Gate"));
    // Layer 3: free conditions and its own; layer-1 gates without down gates or already its
    // own; every used layer-2 gate.
    labels.clear();
    // For gate 16: gate 0 is left out because its down gate is gate 8, whereas gate 1 has gate 16
    // itself as its down gate and is ticked.
    EXPECT_EQ(OffersOf(r, 3, 0, &labels),
              (std::vector<Offer>{{C, 3, true}, {C, 4, false}, {G, 1, true}, {G, 2, false}, {G, 8, true}, {G, 9, false}}));
    EXPECT_EQ(labels[4], QStringLiteral("Layer 2 Deep 0, OR Gate"));
    // Layer 2 has no gate at row 5, which gives an empty list and no error.
    EXPECT_TRUE(OfferedGateInputs(r, 2, 5).empty());
}

TEST(GateDialog, OkRewiresTheGateOnBothSides)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    CTFTrigger* c0 = f.Condition(0);
    CTFTrigger* c1 = f.Condition(1);
    CTFTrigger* c2 = f.Condition(2);
    CTFGate* g0 = f.Gate(0, OR_LOGIC);
    CTFGate* g1 = f.Gate(1, AND_LOGIC);
    CTFGate* g8 = f.Gate(8, AND_LOGIC);
    // These two links are not among the choices below, so applying the choices has to remove them
    // from the gate and from both inputs.
    f.Feed(g8, c0);
    f.Feed(g8, g0);
    // Condition 1 is passed twice and gate 8 is offered to itself. Neither is an error: the
    // surplus entries are skipped and the call still returns 0.
    ASSERT_EQ(ApplyGateSelection(r, 2, 0, {c1, g1, c2, g8, c1}), 0);
    // Old links gone on both sides; ticked ones linked both ways, once, no gate of its own layer.
    EXPECT_EQ(OwnIds(g8->GetConnectedTriggers()), (std::vector<int>{1, 2}));
    EXPECT_EQ(GateIds(g8->GetUpGates()), std::vector<int>{1});
    EXPECT_EQ(c0->GetConnectedGateCount(), 0);
    EXPECT_TRUE(g0->GetDownGates().empty());
    EXPECT_EQ(GateIds(c1->GetConnectedGates()), std::vector<int>{8});
    EXPECT_EQ(GateIds(g1->GetDownGates()), std::vector<int>{8});
    // A layer-1 gate takes conditions only.
    ASSERT_EQ(ApplyGateSelection(r, 1, 0, {g1, c0}), 0);
    EXPECT_EQ(OwnIds(g0->GetConnectedTriggers()), std::vector<int>{0});
    EXPECT_TRUE(g0->GetUpGates().empty());
    // Layer 1 has no gate at row 6, so there is nothing to rewire.
    EXPECT_EQ(ApplyGateSelection(r, 1, 6, {c0}), E_FAIL);
    EXPECT_EQ(g8->GetLogicType(), AND_LOGIC); // the caller sets the logic
}

// ---- completeness and validity

struct ValidityCase {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores and wants each name once.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work only
    // on the fixture they are given.
    void (*build)(RuleFixture&);
    int valid;
};

// GoogleTest finds this by argument lookup. Without it a case would be printed as raw bytes,
// including addresses that change between runs.
void PrintTo(const ValidityCase& c, std::ostream* os) { *os << c.name; }

class Validity : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(Validity, ComesFromTheModel)
{
    RuleFixture f;
    GetParam().build(f);
    // IsValid() has to come first: it works out the result and stores it, and GetValid() only
    // reads it back. Swapped, the NewRule case would read the initial 1 instead of 0.
    EXPECT_EQ(f.Rule().IsValid(), GetParam().valid);
    EXPECT_EQ(f.Rule().GetValid(), GetParam().valid);
}

// The cases together give the rule: some action is configured; condition 0 may stand alone, but
// otherwise each configured condition feeds a gate; AND and OR need two inputs, NOT exactly one;
// the gates join into a single result; and nothing that was added is left unfinished.
INSTANTIATE_TEST_SUITE_P(
    Cases, Validity,
    ::testing::Values(
        ValidityCase{"NewRule", [](RuleFixture&) {}, 0},
        ValidityCase{"SingleConditionAndAction",
                     [](RuleFixture& f) {
                         f.Condition(0);
                         f.ConfigureThen();
                     },
                     1},
        ValidityCase{"NoAction", [](RuleFixture& f) { f.Condition(0); }, 0},
        ValidityCase{"ElseActionIsEnough",
                     [](RuleFixture& f) {
                         f.Condition(0);
                         // The then action stays unconfigured, as one configured action in either
                         // list is enough.
                         f.Rule().FindElseEvent(0)->SetConfigured(1);
                     },
                     1},
        ValidityCase{"SecondConditionFeedsNoGate",
                     [](RuleFixture& f) {
                         // Nothing says how the two conditions combine, so the exception for a
                         // lone condition 0 no longer applies.
                         f.Condition(0);
                         f.Condition(1);
                         f.ConfigureThen();
                     },
                     0},
        ValidityCase{"OnlyConditionThreeWithoutGate",
                     [](RuleFixture& f) {
                         // A single condition may do without a gate only at own index 0, because
                         // that is the one taken as the result when no gate is used.
                         f.Condition(3);
                         f.ConfigureThen();
                     },
                     0},
        ValidityCase{"AndOverTwo",
                     [](RuleFixture& f) {
                         CTFGate* g = f.Gate(0, AND_LOGIC);
                         f.Feed(g, f.Condition(0));
                         f.Feed(g, f.Condition(1));
                         f.ConfigureThen();
                     },
                     1},
        ValidityCase{"ConditionZeroFeedsNothingWhileGatesAreUsed",
                     [](RuleFixture& f) {
                         CTFGate* g = f.Gate(0, AND_LOGIC);
                         // Gate 0 is complete with conditions 1 and 2. As soon as a gate is used,
                         // condition 0 has to feed one too, or it would have no effect.
                         f.Condition(0);
                         f.Feed(g, f.Condition(1));
                         f.Feed(g, f.Condition(2));
                         f.ConfigureThen();
                     },
                     0},
        ValidityCase{"AndOverOne",
                     [](RuleFixture& f) {
                         f.Feed(f.Gate(0, AND_LOGIC), f.Condition(0));
                         f.ConfigureThen();
                     },
                     0},
        ValidityCase{"NotOverOne",
                     [](RuleFixture& f) {
                         f.Feed(f.Gate(0, NOT_LOGIC), f.Condition(0));
                         f.ConfigureThen();
                     },
                     1},
        ValidityCase{"NotOverTwo",
                     [](RuleFixture& f) {
                         CTFGate* g = f.Gate(0, NOT_LOGIC);
                         f.Feed(g, f.Condition(0));
                         f.Feed(g, f.Condition(1));
                         f.ConfigureThen();
                     },
                     0},
        ValidityCase{"LayerOneGateNotLinkedToTheUsedLayerTwoGate",
                     [](RuleFixture& f) {
                         // Both gates have their two inputs, but gate 0 leads nowhere. Once a
                         // layer-2 gate is used, a layer-1 gate has to feed on.
                         CTFGate* g0 = f.Gate(0, OR_LOGIC);
                         f.Feed(g0, f.Condition(0));
                         f.Feed(g0, f.Condition(1));
                         CTFGate* g8 = f.Gate(8, OR_LOGIC);
                         f.Feed(g8, f.Condition(2));
                         f.Feed(g8, f.Condition(3));
                         f.ConfigureThen();
                     },
                     0},
        ValidityCase{"TwoLayers",
                     [](RuleFixture& f) {
                         CTFGate* g0 = f.Gate(0, OR_LOGIC);
                         f.Feed(g0, f.Condition(0));
                         f.Feed(g0, f.Condition(1));
                         CTFGate* g8 = f.Gate(8, AND_LOGIC);
                         // Inputs of both kinds count together: one condition and one gate make
                         // the two that AND needs.
                         f.Feed(g8, f.Condition(2));
                         f.Feed(g8, g0);
                         f.ConfigureThen();
                     },
                     1},
        ValidityCase{"SecondLayerOneGateWithoutDownGate",
                     [](RuleFixture& f) {
                         CTFGate* g0 = f.Gate(0, OR_LOGIC);
                         f.Feed(g0, f.Condition(0));
                         f.Feed(g0, f.Condition(1));
                         // Each gate is complete in itself, but two layer-1 results remain and no
                         // gate joins them.
                         CTFGate* g1 = f.Gate(1, OR_LOGIC);
                         f.Feed(g1, f.Condition(2));
                         f.Feed(g1, f.Condition(3));
                         f.ConfigureThen();
                     },
                     0},
        ValidityCase{"UsedGateWithoutLogic",
                     [](RuleFixture& f) {
                         CTFGate* g = f.Gate(0, NONE_LOGIC);
                         f.Feed(g, f.Condition(0));
                         f.Feed(g, f.Condition(1));
                         f.ConfigureThen();
                     },
                     0},
        ValidityCase{"AddedGateNotYetUsed",
                     [](RuleFixture& f) {
                         CTFGate* g = f.Gate(0, AND_LOGIC);
                         f.Feed(g, f.Condition(0));
                         f.Feed(g, f.Condition(1));
                         // The fixed gates 8 and 16 may stay unused, but a gate that was added may
                         // not, so gate 1 alone makes the rule invalid.
                         f.Rule().AddGate(1, 1, 1, NONE_LOGIC);
                         f.ConfigureThen();
                     },
                     0},
        ValidityCase{"UnconfiguredAddedCondition",
                     [](RuleFixture& f) {
                         f.Condition(0);
                         f.Rule().AddTrigger(1);
                         f.ConfigureThen();
                     },
                     0},
        // The automatic rules force completeness: an OR over one schedule still runs.
        ValidityCase{"ForcedCompleteGate",
                     [](RuleFixture& f) {
                         CTFGate* g = f.Gate(0, OR_LOGIC);
                         // Marks the gate as complete whatever its inputs are. OR over one
                         // condition would otherwise fail, as AndOverOne does for AND.
                         g->ResetComplete(1);
                         f.Feed(g, f.Condition(0));
                         f.Rule().AddTrigger(3); // a later add does not undo it
                         f.Rule().RemoveTrigger(3);
                         f.ConfigureThen();
                     },
                     1},
        ValidityCase{"ForcedCompleteEndsWhenTheDialogRewires",
                     [](RuleFixture& f) {
                         CTFGate* g = f.Gate(0, OR_LOGIC);
                         g->ResetComplete(1);
                         CTFTrigger* c0 = f.Condition(0);
                         f.Feed(g, c0);
                         // The input is the same as before, so only the forced mark changes:
                         // applying the choices drops it, and one input under OR is too few again.
                         ApplyGateSelection(f.Rule(), 1, 0, {c0});
                         f.ConfigureThen();
                     },
                     0}),
    [](const ::testing::TestParamInfo<ValidityCase>& info) { return std::string(info.param.name); });

TEST(Completeness, FlagsShowWhatIsMissingAndResetToOne)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    CTFGate* g0 = f.Gate(0, AND_LOGIC);
    f.Feed(g0, f.Condition(0));
    CTFTrigger* c1 = f.Condition(1);
    CTFGate* g8 = f.Gate(8, OR_LOGIC);
    f.Feed(g8, f.Condition(2));
    f.Feed(g8, f.Condition(3));
    f.ConfigureThen();
    // The check fills the flags of the single items, so it has to run before they are read.
    EXPECT_EQ(r.IsValid(), 0);
    EXPECT_EQ(g0->IsInputsOk(), 0);
    EXPECT_EQ(g0->IsOutputOk(), 0); // gate 8 is used, so gate 0 must feed it
    EXPECT_EQ(g0->IsPresent(), 1);
    // Flags belong to one item each: gate 8 has its two inputs and counts as complete although the
    // rule as a whole does not.
    EXPECT_EQ(g8->IsComplete(), 1);
    EXPECT_EQ(c1->IsComplete(), 0);
    EXPECT_EQ(r.HasContent(), 1);
    // Sets the flags of the items to 1 without checking anything.
    r.ResetCompleteFlags();
    EXPECT_EQ(g0->IsComplete(), 1);
    EXPECT_EQ(c1->IsComplete(), 1);
    EXPECT_EQ(r.GetValid(), 0); // the last result stays until the next check
}

// A new rule has no content although it holds three fixed gates. One gate beyond those counts,
// even without logic or links.
TEST(Completeness, AnUnusedNonFirstGateIsContent)
{
    RuleFixture f;
    f.Rule().AddGate(9, 2, 1, NONE_LOGIC);
    EXPECT_EQ(f.Rule().HasContent(), 1);
}

// ---- simulation

TEST(Simulation, GateOutputsFollowTheLiveStates)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    CTFTrigger* c0 = f.Condition(0);
    CTFGate* g0 = f.Gate(0, NOT_LOGIC);
    f.Feed(g0, c0);
    c0->SetLiveState(1);
    EXPECT_EQ(g0->EvaluateOutput(), 0);
    c0->SetLiveState(0);
    // Gate 0 is the only used gate, so its output is the IF result: NOT over 0 gives 1.
    EXPECT_EQ(r.GetIfResult(), 1);
    CTFGate* g8 = f.Gate(8, AND_LOGIC);
    EXPECT_EQ(g8->EvaluateOutput(), 1); // AND without inputs shows T
    CTFGate* g16 = f.Gate(16, OR_LOGIC);
    f.Feed(g16, g0);
    c0->SetLiveState(1);
    EXPECT_EQ(r.GetIfResult(), 0); // evaluated fresh: g0 is F now, g16 over it is F
    // Gate 8 still has no inputs, so its output stays at 1 while gate 0 has turned to 0.
    EXPECT_EQ(g8->GetSimulatedOutput(), 1);
}

// No action is configured, so the rule is not valid. The live result is worked out all the same
// and simply follows condition 0.
TEST(Simulation, WithoutUsedGatesConditionZeroIsTheResult)
{
    RuleFixture f;
    CTFTrigger* c0 = f.Condition(0);
    c0->SetLiveState(1);
    EXPECT_EQ(f.Rule().GetIfResult(), 1);
    c0->SetLiveState(0);
    EXPECT_EQ(f.Rule().GetIfResult(), 0);
}

TEST(Simulation, HighlightAndModeReachEveryItem)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    r.AddThenEvent(2);
    // The highlight goes to both action lists at once. The simulation mode further down also
    // reaches conditions and gates.
    r.SetActionHighlight(1);
    EXPECT_EQ(r.FindThenEvent(2)->GetExecuted(), 1);
    EXPECT_EQ(r.FindElseEvent(0)->GetExecuted(), 1);
    r.SetSimulationMode(1);
    EXPECT_EQ(r.FindTrigger(0)->GetSimulationMode(), 1);
    EXPECT_EQ(r.FindGateById(8)->GetSimulationMode(), 1);
    EXPECT_EQ(r.FindElseEvent(0)->GetSimulationMode(), 1);
}

TEST(RuleActions, FtpUploadProfileByCargoIdThenFirst)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    TFActionData* elseData = r.FindElseEvent(0)->GetActionData();
    elseData->PropertyType = kTFActionFtpUpload;
    elseData->Text = QStringLiteral("cargo7");
    elseData->Word4 = 12;
    EXPECT_EQ(r.FindFtpUploadProfile(QStringLiteral("cargo7")), 12);
    // Same key, now in the then list with profile 4. It wins over the 12 in the else list although
    // it was added later, because the then list is searched first.
    TFActionData* thenData = r.AddThenEvent(3)->GetActionData();
    thenData->PropertyType = kTFActionFtpUpload;
    thenData->Text = QStringLiteral("cargo7");
    thenData->Word4 = 4;
    EXPECT_EQ(r.FindFtpUploadProfile(QStringLiteral("cargo7")), 4);
    // A key that no action carries gives the fixed "none" value, not the profile of some other
    // upload.
    EXPECT_EQ(r.FindFtpUploadProfile(QStringLiteral("other7")), CTFRule::kNoFtpProfile);
}

// Stands in for the real message list and only notes each call, so the test can see what the rule
// asked for.
class RecordingSmsCopies : public ITFSmsCopyList {
public:
    bool RemoveSmsCopy(int id, const QString& key) override
    {
        removed.push_back({id, key});
        return true;
    }
    std::vector<std::pair<int, QString>> removed;
};

TEST(RuleActions, RemovingAnSmsActionRemovesItsMessageCopy)
{
    RuleFixture f;
    CTFRule& r = f.Rule();
    RecordingSmsCopies copies;
    r.SetSmsCopyList(&copies);
    TFActionData* sms = r.AddThenEvent(1)->GetActionData();
    sms->PropertyType = kTFActionSms;
    // Word1 and Text name the message copy: 7 and "copy-a" have to arrive as the id and key of the
    // removal.
    sms->Word1 = 7;
    sms->Text = QStringLiteral("copy-a");
    // An e-mail action as the counterpart: removing it must not touch the message copies.
    TFActionData* other = r.AddElseEvent(1)->GetActionData();
    other->PropertyType = kTFActionEmail;
    EXPECT_EQ(r.RemoveElseEvent(1), 0);
    EXPECT_TRUE(copies.removed.empty());
    EXPECT_EQ(r.RemoveThenEvent(1), 0);
    // ASSERT, because the next line reads element 0 and may do so only if a call was noted.
    ASSERT_EQ(copies.removed.size(), 1u);
    EXPECT_EQ(copies.removed[0], (std::pair<int, QString>{7, QStringLiteral("copy-a")}));
}

} // namespace
