// The rule canvas under the mouse, through the page's window operations with scripted item
// dialogs: clicks on boxes, add marks, gate headers and add buttons, double clicks, the rule
// buttons, the simulator tab's inert canvas, the context menu's "Delete..." and the tooltips.

#include "RecordingPrompter.h"
#include "RuleItems.h"
#include "ScriptedItemDialogs.h"
#include "TFproperty.h"

#include <gtest/gtest.h>

namespace {

// Everything of a rule a click could change, as one text.
QString Snapshot(CTFRule& rule)
{
    // The text covers names, flags, type fields and link counts, but not the rest of the condition
    // and action records, nor positions, hover or selection. A test that depends on those has to
    // compare them separately.
    QStringList parts;
    for (CTFTrigger* t : rule.GetTriggers())
        parts << QStringLiteral("c%1 %2 %3 %4 %5 %6")
                     .arg(t->GetOwnID())
                     .arg(t->GetName())
                     .arg(t->IsConfigured())
                     .arg(t->GetShowAdd())
                     .arg(t->GetConnectedGateCount())
                     .arg(t->GetConditionData()->TriggerType);
    // A generic lambda serves both action lists, whose elements differ in type but convert to
    // CTFEvent*. The tag keeps THEN 0 and ELSE 0 apart, as both lists count from 0.
    auto actions = [&parts](const auto& list, const char* tag) {
        for (CTFEvent* e : list)
            parts << QStringLiteral("%1%2 %3 %4 %5 %6")
                         .arg(QLatin1String(tag))
                         .arg(e->GetOwnID())
                         .arg(e->GetName())
                         .arg(e->IsConfigured())
                         .arg(e->GetShowAdd())
                         .arg(e->GetActionData()->PropertyType);
    };
    actions(rule.GetThenEvents(), "t");
    actions(rule.GetElseEvents(), "e");
    // Inputs and down gates are both counted, so a link that is removed on one side and left on
    // the other still changes the text.
    for (CTFGate* g : rule.GetGates())
        parts << QStringLiteral("g%1 %2 %3 %4 %5 %6")
                     .arg(g->GetGateID())
                     .arg(g->IsUsed())
                     .arg(g->GetLogicType())
                     .arg(g->IsShowAddButton())
                     .arg(g->GetInputCount())
                     .arg(g->GetDownGates().size());
    return parts.join(QStringLiteral("; "));
}

class CanvasMouseTest : public ::testing::Test {
protected:
    CanvasMouseTest()
    {
        // The window is made larger than the page is wide, so a test starts without a horizontal
        // bar and unscrolled, and page and window coordinates agree until it scrolls.
        m_page.CreatePage(990, 600);
        m_page.SetSimulationMode(0);
        m_page.OnSize(QSize(1200, 700));
    }
    CTFRule* Rule(int index = 0) { return m_page.FindRule(index); }
    QPoint Centre(const QRect& r) { return r.center(); }
    // Takes a point on the page, as the items' rectangles give it, and turns it into the window
    // position the handler expects. The double-click, context-menu and mouse-move calls have no
    // such helper, so after scrolling a test must subtract the offset itself.
    void Click(QPoint p) { m_page.OnLButtonDown(p - m_page.GetScrollPosition()); }
    CTFTrigger* Condition(int ownId)
    {
        // Works on rule 0 whichever rule is selected, and can be called for an existing index or a
        // new one. The flag is set before the hint texts are renewed and the layout is refreshed
        // last, so the add mark and boxes are up to date when it returns.
        CTFTrigger* t = Rule()->FindTrigger(ownId) ? Rule()->FindTrigger(ownId) : Rule()->AddTrigger(ownId);
        t->SetConfigured(1);
        Rule()->CreateTriggerHintText();
        m_page.RefreshCanvas();
        return t;
    }

    // Members are destroyed in reverse order, so the prompter and the dialogs declared ahead of
    // the page are still there while the page is taken down.
    CRecordingPrompter m_prompter;
    CScriptedItemDialogs m_dialogs;
    CTFproperty m_page{nullptr, nullptr};
};

TEST_F(CanvasMouseTest, AClickSelectsTheRuleUnderItAndEndsAGateSelection)
{
    m_page.AddRule(1);
    // Both values start out opposite to what the click should produce, so the checks can't pass on
    // the starting state.
    m_page.SetSelectedRule(0);
    m_page.SetNoGateSelected(0);
    Click(QPoint(500, Rule(1)->GetTop() + 5)); // the header band of rule 1
    EXPECT_EQ(m_page.GetSelectedRule(), 1);
    EXPECT_EQ(m_page.GetNoGateSelected(), 1);
    EXPECT_TRUE(m_dialogs.log.isEmpty());
    // Below the last band nothing is selected.
    Click(QPoint(500, Rule(1)->GetTop() + Rule(1)->GetHeight() + 20));
    // A click that meets no rule leaves the earlier selection as it was instead of clearing it.
    EXPECT_EQ(m_page.GetSelectedRule(), 1);
}

TEST_F(CanvasMouseTest, ABoxOpensItsDialogAndOkStoresNameAndConfigured)
{
    m_dialogs.answerName = QStringLiteral("Tank high");
    // The hook stands in for the user's edits: it changes the condition's record while the dialog
    // is open.
    m_dialogs.onCondition = [](CTFTrigger& t) { t.GetConditionData()->TriggerType = kTFTriggerComparison; };
    Click(Centre(Rule()->FindTrigger(0)->GetBoxRect()));
    // The log holds the name the condition had when its dialog opened, not the answer given in it.
    EXPECT_EQ(m_dialogs.log, QStringList({"condition 0 'Condition 0'"}));
    EXPECT_EQ(Rule()->FindTrigger(0)->IsConfigured(), 1);
    EXPECT_EQ(Rule()->FindTrigger(0)->GetName(), "Tank high");
    // Now configured, it offers the next condition.
    EXPECT_FALSE(Rule()->FindTrigger(0)->GetAddRect().isEmpty());

    m_dialogs.answerName = QStringLiteral("Pump on");
    Click(Centre(Rule()->FindElseEvent(0)->GetBoxRect()));
    // An unset ELSE action is called "Action 0", the same as its THEN counterpart; the prefix
    // tells which list was hit.
    EXPECT_EQ(m_dialogs.log.last(), "else 0 'Action 0'");
    EXPECT_EQ(Rule()->FindElseEvent(0)->IsConfigured(), 1);
    EXPECT_EQ(Rule()->FindElseEvent(0)->GetName(), "Pump on");

    // Cancel keeps name, flag and the record as they were, whatever the dialog did to it.
    m_dialogs.accept = false;
    // The hook still edits the record although the dialog will be cancelled, so the old contents
    // must be put back and not merely left alone.
    m_dialogs.onCondition = [](CTFTrigger& t) { t.GetConditionData()->Kind = 9; };
    const QString before = Snapshot(*Rule());
    // A copy by value is needed here, because Snapshot records TriggerType but not Kind, the field
    // the cancelled dialog changes.
    const TFConditionData data = *Rule()->FindTrigger(0)->GetConditionData();
    Click(Centre(Rule()->FindTrigger(0)->GetBoxRect()));
    EXPECT_EQ(Snapshot(*Rule()), before);
    EXPECT_EQ(*Rule()->FindTrigger(0)->GetConditionData(), data);
}

TEST_F(CanvasMouseTest, AnAddMarkAddsTheNextOwnIndexKeptOnOkAndGoneOnCancel)
{
    Condition(0);
    Condition(1);
    Condition(3); // the run from 0 ends at 1: the gap is filled first
    // Stops the test if condition 1 has no mark, since the clicks below would otherwise aim at the
    // centre of an empty rectangle.
    ASSERT_FALSE(Rule()->FindTrigger(1)->GetAddRect().isEmpty());
    const QString before = Snapshot(*Rule());

    m_dialogs.accept = false;
    Click(Centre(Rule()->FindTrigger(1)->GetAddRect()));
    EXPECT_EQ(m_dialogs.log, QStringList({"condition 2 'Condition 2'"}));
    // The new condition has to exist while its dialog is open, as the log line shows, and
    // cancelling must take it away again without a trace.
    EXPECT_EQ(Snapshot(*Rule()), before);

    m_dialogs.accept = true;
    m_dialogs.answerName = QStringLiteral("Door open");
    Click(Centre(Rule()->FindTrigger(1)->GetAddRect()));
    CTFTrigger* added = Rule()->FindTrigger(2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetName(), "Door open");
    EXPECT_EQ(added->IsConfigured(), 1);
    // The mark moved on past the filled gap.
    EXPECT_FALSE(Rule()->FindTrigger(3)->GetAddRect().isEmpty());

    // The THEN list the same way.
    Rule()->FindThenEvent(0)->SetConfigured(1);
    // Setting the flag directly bypasses the dialog, so the hint texts and the layout are renewed
    // by hand before the mark is used.
    Rule()->CreateThenHintText();
    m_page.RefreshCanvas();
    const QString beforeThen = Snapshot(*Rule());
    m_dialogs.accept = false;
    Click(Centre(Rule()->FindThenEvent(0)->GetAddRect()));
    EXPECT_EQ(m_dialogs.log.last(), "then 1 'Action 1'");
    EXPECT_EQ(Snapshot(*Rule()), beforeThen);
    m_dialogs.accept = true;
    Click(Centre(Rule()->FindThenEvent(0)->GetAddRect()));
    ASSERT_NE(Rule()->FindThenEvent(1), nullptr);
    EXPECT_EQ(Rule()->FindThenEvent(1)->IsConfigured(), 1);
    // The ELSE band moved down by one row with it.
    EXPECT_EQ(Rule()->GetElseBandRect().top(), 107 + 33);
}

TEST_F(CanvasMouseTest, AFirstGatesHeaderNeedsTwoConditionsThenOpensTheGateDialog)
{
    CTFGate* g0 = Rule()->FindGateById(0);
    // The point is (310, 75), inside the header text (290 to 371 across, 55 to 89 down) and the
    // box (304 to 351, 70 to 99), so one click can act on both.
    const QPoint header(g0->GetHeaderTextRect().left() + 20, g0->GetBoxRect().top() + 5); // in header and box
    Click(header);
    // The refusal is one message and no dialog; the id and the text are checked together so that
    // neither can change unnoticed.
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, 60005);
    EXPECT_EQ(m_prompter.Last().text, "Please create two or more conditions first.");
    EXPECT_EQ(m_prompter.Last().kind, PromptKind::Information);
    EXPECT_TRUE(m_dialogs.log.isEmpty());

    Condition(0);
    Condition(1);
    m_dialogs.accept = false;
    Click(header);
    // The log names a gate by layer and place within it, so "1.0" is the first gate of layer 1,
    // number 0.
    EXPECT_EQ(m_dialogs.log, QStringList({"gate 1.0"}));
    EXPECT_EQ(g0->IsUsed(), 0);

    m_dialogs.accept = true;
    // The ticks are the conditions' own indices. Accepting must create both links, which is why
    // the gate's input count and the condition's gate count are checked.
    m_dialogs.tickConditions = {0, 1};
    m_dialogs.gateLogic = OR_LOGIC;
    Click(header);
    EXPECT_EQ(g0->IsUsed(), 1);
    EXPECT_EQ(g0->GetLogicType(), OR_LOGIC);
    EXPECT_EQ(g0->GetInputCount(), 2);
    EXPECT_EQ(Rule()->FindTrigger(1)->GetConnectedGateCount(), 1);
    // The same click went on into the box: the gate is the selected one.
    EXPECT_EQ(m_page.GetNoGateSelected(), 0);
    // The position holds layer, place and logic. The logic is the one just chosen, so the
    // selection was made after the dialog had closed.
    EXPECT_EQ(m_page.GetSelectedGate(), (TFGatePosition{1, 0, OR_LOGIC}));
    EXPECT_FALSE(g0->GetAddClickRect().isEmpty());
}

TEST_F(CanvasMouseTest, AGatesAddButtonAddsTheNextGateKeptOnOkAndGoneOnCancel)
{
    Condition(0);
    Condition(1);
    // The third condition stays free of gate 0, so that the new gate has one of its own to take.
    Condition(2);
    CTFGate* g0 = UseGate(*Rule(), 0, AND_LOGIC);
    Feed(g0, Rule()->FindTrigger(0));
    Feed(g0, Rule()->FindTrigger(1));
    m_page.RefreshCanvas();
    // The rectangle is copied and used for both clicks; this works because the cancelled add
    // leaves gate 0 and its button in place.
    const QRect add = g0->GetAddClickRect();
    ASSERT_FALSE(add.isEmpty());
    const QString before = Snapshot(*Rule());

    m_dialogs.accept = false;
    Click(Centre(add));
    EXPECT_EQ(m_dialogs.log, QStringList({"gate 1.1"}));
    EXPECT_EQ(Snapshot(*Rule()), before);

    m_dialogs.accept = true;
    m_dialogs.tickConditions = {2};
    m_dialogs.gateLogic = NOT_LOGIC;
    Click(Centre(add));
    CTFGate* g1 = Rule()->FindGateById(1);
    ASSERT_NE(g1, nullptr);
    EXPECT_EQ(g1->IsUsed(), 1);
    EXPECT_EQ(g1->GetLogicType(), NOT_LOGIC);
    // The ticked condition is the new gate's sole input, and nothing is carried over from gate 0.
    EXPECT_EQ(g1->GetConnectedTriggers(), std::vector<CTFTrigger*>{Rule()->FindTrigger(2)});
    m_page.RefreshCanvas();
    // The button has moved on: the last used gate of the layer offers the next one, so gate 0
    // loses it as gate 1 gains it.
    EXPECT_TRUE(g0->GetAddClickRect().isEmpty());
    EXPECT_FALSE(g1->GetAddClickRect().isEmpty());
}

TEST_F(CanvasMouseTest, ADoubleClickOnAUsedGateEditsIt)
{
    Condition(0);
    Condition(1);
    CTFGate* g0 = UseGate(*Rule(), 0, AND_LOGIC);
    CTFGate* g8 = Rule()->FindGateById(8);
    m_page.RefreshCanvas();

    // Gate 8 is on the canvas as the empty first gate of layer 2, so it has a box to hit, but
    // there is nothing to edit in it yet.
    m_page.OnLButtonDblClk(Centre(g8->GetBoxRect())); // not used: nothing
    EXPECT_TRUE(m_dialogs.log.isEmpty());
    m_dialogs.gateLogic = NOT_LOGIC;
    m_dialogs.tickConditions = {1};
    m_page.OnLButtonDblClk(Centre(g0->GetBoxRect()));
    EXPECT_EQ(m_dialogs.log, QStringList({"gate 1.0"}));
    EXPECT_EQ(g0->GetLogicType(), NOT_LOGIC);
    // The edit replaces the gate's logic and its inputs with what the dialog returned.
    EXPECT_EQ(g0->GetConnectedTriggers(), std::vector<CTFTrigger*>{Rule()->FindTrigger(1)});
    // Called on the rule directly to see the result: 1 after an accepted dialog and 0 after a
    // cancelled one.
    EXPECT_EQ(Rule()->OnDoubleClick(Centre(g0->GetBoxRect())), 1);
    m_dialogs.accept = false;
    EXPECT_EQ(Rule()->OnDoubleClick(Centre(g0->GetBoxRect())), 0);
    EXPECT_EQ(g0->GetLogicType(), NOT_LOGIC);
}

TEST_F(CanvasMouseTest, TheDeleteButtonAsksOnlyWhenTheRuleHasContent)
{
    m_page.AddRule(1);
    // Works out the button's place anew on each call, because earlier clicks may have removed or
    // replaced rules and moved the buttons.
    auto deleteButton = [this](int index) {
        Rule(index)->UpdateRuleButtonRect();
        Rule(index)->UpdateAddDeleteRect();
        return Centre(Rule(index)->GetDeleteRect());
    };
    Click(deleteButton(1)); // empty: no question
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(m_page.GetRuleCount(), 1);

    Condition(0);
    // One answer is queued for one question. The second click finds the queue empty and goes ahead
    // on the prompter's default, which acts as OK.
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    Click(deleteButton(0));
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, 65129);
    EXPECT_EQ(m_prompter.Last().text, "Are you sure you want to delete this rule?");
    EXPECT_EQ(m_prompter.Last().kind, PromptKind::OkCancel);
    // The refused deletion leaves the condition configured, so the next click meets a rule with
    // content again.
    EXPECT_EQ(Rule()->FindTrigger(0)->IsConfigured(), 1);

    Click(deleteButton(0)); // OK: the only rule goes and an empty one takes its place
    EXPECT_EQ(m_page.GetRuleCount(), 1);
    EXPECT_EQ(Rule()->FindTrigger(0)->IsConfigured(), 0);
}

TEST_F(CanvasMouseTest, OnTheSimulatorTabNothingOpensAndNoMenuIsOffered)
{
    Condition(0);
    Condition(1);
    CTFGate* g0 = UseGate(*Rule(), 0, AND_LOGIC);
    m_page.SetSimulationMode(1);
    m_page.RefreshCanvas();
    const QString before = Snapshot(*Rule());
    Rule()->UpdateRuleButtonRect();
    Rule()->UpdateAddDeleteRect();
    EXPECT_TRUE(Rule()->GetDeleteRect().isEmpty());
    // The last point is a literal one, since the rule buttons have no rectangles in this mode.
    // With the rule at top 6 and 270 high it is (19, 264), inside the add button's usual place,
    // which spans 253 to 273.
    for (QPoint p : {Centre(Rule()->FindTrigger(0)->GetBoxRect()), Centre(Rule()->FindTrigger(1)->GetAddRect()),
                     Centre(Rule()->FindThenEvent(0)->GetBoxRect()), Centre(g0->GetBoxRect()),
                     QPoint(19, Rule()->GetTop() + Rule()->GetHeight() - 12)})
        Click(p);
    m_page.OnLButtonDblClk(Centre(g0->GetBoxRect()));
    // A 1 here does not mean that a dialog was accepted: in the simulation the rule returns it
    // without opening one, as the empty log confirms.
    EXPECT_EQ(Rule()->OnDoubleClick(Centre(g0->GetBoxRect())), 1);
    EXPECT_TRUE(m_dialogs.log.isEmpty());
    EXPECT_EQ(m_page.GetRuleCount(), 1);
    EXPECT_EQ(Snapshot(*Rule()), before);
    EXPECT_EQ(m_page.OnContextMenu(Centre(Rule()->FindTrigger(1)->GetBoxRect())), 0);
}

TEST_F(CanvasMouseTest, DeleteRemovesExactlyTheItemUnderTheRightClick)
{
    // Condition 1 is created before condition 0, so its place in the list need not match its own
    // index; the hit and the deletion must go by the index.
    CTFTrigger* c1 = Condition(1);
    Condition(0);
    CTFGate* g0 = UseGate(*Rule(), 0, AND_LOGIC);
    CTFGate* g16 = UseGate(*Rule(), 16, OR_LOGIC);
    Feed(g0, Rule()->FindTrigger(0));
    Feed(g0, c1);
    // Gate 0 now has links in both directions, conditions 0 and 1 coming in and gate 16 going out,
    // which its deletion further down has to undo at both ends.
    Feed(g16, g0);
    Rule()->FindThenEvent(0)->SetConfigured(1);
    Rule()->CreateThenHintText();
    Rule()->AddThenEvent(1)->SetConfigured(1);
    m_page.RefreshCanvas();

    // A rule that is not the selected one offers nothing.
    m_page.AddRule(1);
    m_page.SetSelectedRule(1);
    // The box belongs to rule 0 and is configured, so the selection is the one reason for the
    // refusal.
    EXPECT_EQ(m_page.OnContextMenu(Centre(c1->GetBoxRect())), 0);
    m_page.SetSelectedRule(0);

    // An unset condition is no hit.
    Rule()->AddTrigger(2);
    m_page.RefreshCanvas();
    EXPECT_EQ(m_page.OnContextMenu(Centre(Rule()->FindTrigger(2)->GetBoxRect())), 0);
    // The unset condition is taken out again and the layout refreshed, so that the later clicks
    // meet the arrangement set up above.
    Rule()->RemoveTrigger(2);
    m_page.RefreshCanvas();

    // A condition: it leaves its gate on both sides and goes.
    ASSERT_EQ(m_page.OnContextMenu(Centre(c1->GetBoxRect())), 1);
    // The hit reads rule 0, condition 1, found. OnContextMenu stores it and DeleteSelectedItem
    // acts on it, so the two calls belong together in this order.
    EXPECT_EQ(m_page.GetContextHit().condition, (TFItemHit{0, 1, 1}));
    m_page.DeleteSelectedItem();
    // Checked by a fresh lookup, because c1 no longer points to a condition that may be used.
    EXPECT_EQ(Rule()->FindTrigger(1), nullptr);
    EXPECT_EQ(g0->GetInputCount(), 1);
    // The hit is dropped once it has been used; otherwise a repeated command would go on naming an
    // item that is gone.
    EXPECT_FALSE(m_page.GetContextHit().Any());

    // A THEN action, and an ELSE action 0, which is reset rather than deleted.
    ASSERT_EQ(m_page.OnContextMenu(Centre(Rule()->FindThenEvent(1)->GetBoxRect())), 1);
    m_page.DeleteSelectedItem();
    EXPECT_EQ(Rule()->FindThenEvent(1), nullptr);
    EXPECT_EQ(Rule()->FindThenEvent(0)->IsConfigured(), 1);
    Rule()->FindElseEvent(0)->SetConfigured(1);
    Rule()->FindElseEvent(0)->SetName(QStringLiteral("Alarm"));
    ASSERT_EQ(m_page.OnContextMenu(Centre(Rule()->FindElseEvent(0)->GetBoxRect())), 1);
    EXPECT_EQ(m_page.GetContextHit().elseAction, (TFItemHit{0, 0, 1}));
    m_page.DeleteSelectedItem();
    EXPECT_EQ(Rule()->FindElseEvent(0)->IsConfigured(), 0);
    // The reset restores the name an unset action starts with, not just the flag.
    EXPECT_EQ(Rule()->FindElseEvent(0)->GetName(), "Action 0");

    // A gate: every link to it goes on both sides; a first gate stays, unused.
    ASSERT_EQ(m_page.OnContextMenu(Centre(g0->GetBoxRect())), 1);
    // The fields are rule 0, layer 1, place 0, the logic and the found flag.
    EXPECT_EQ(m_page.GetContextHit().gate, (TFGateHit{0, 1, 0, AND_LOGIC, 1}));
    m_page.DeleteSelectedItem();
    EXPECT_EQ(g0->IsUsed(), 0);
    EXPECT_EQ(g0->GetInputCount(), 0);
    EXPECT_TRUE(g0->GetDownGates().empty());
    // Gate 16 loses its incoming link but stays in use, even though it now has no input left.
    EXPECT_TRUE(g16->GetUpGates().empty());
    EXPECT_EQ(Rule()->FindTrigger(0)->GetConnectedGateCount(), 0);
    EXPECT_EQ(g16->IsUsed(), 1);
    EXPECT_FALSE(m_page.GetContextHit().Any());

    // With nothing held, the command removes nothing.
    const QString before = Snapshot(*Rule());
    m_page.DeleteSelectedItem();
    EXPECT_EQ(Snapshot(*Rule()), before);
}

TEST_F(CanvasMouseTest, TooltipsOnlyOverSetItemsOfTheSelectedRuleAtTheItemWhenScrolled)
{
    CTFTrigger* c0 = Condition(0);
    // The tip's text is built from the condition's record, not from its name, so the record is
    // filled in here.
    c0->GetConditionData()->TriggerType = kTFTriggerEvent;
    c0->GetConditionData()->Kind = kTFEventStartUp;
    CTFTrigger* c1 = Condition(1);
    CTFGate* g0 = UseGate(*Rule(), 0, AND_LOGIC);
    m_page.AddRule(1);
    m_page.RefreshCanvas();

    m_page.OnMouseMove(Centre(c0->GetBoxRect()));
    EXPECT_EQ(m_page.GetToolTipText(), "System Start-Up = TRUE");
    EXPECT_EQ(m_page.GetToolTipRect(), c0->GetBoxRect());
    EXPECT_EQ(c0->GetHover(), 1);
    // Hovering the next condition clears the first one's mouse-over.
    m_page.OnMouseMove(Centre(c1->GetBoxRect()));
    EXPECT_EQ(c1->GetHover(), 1);
    // The mouse never passes over an empty spot between the two boxes, so the move onto the second
    // one has to clear the first by itself.
    EXPECT_EQ(c0->GetHover(), 0);
    // A used gate tells its layer.
    m_page.OnMouseMove(Centre(g0->GetBoxRect()));
    EXPECT_EQ(m_page.GetToolTipText(), "+ Logic Layer1");
    // An unset item and an empty spot have none.
    m_page.OnMouseMove(Centre(Rule()->FindThenEvent(0)->GetBoxRect()));
    EXPECT_EQ(m_page.GetToolTipText(), "");
    m_page.OnMouseMove(Centre(Rule()->FindGateById(8)->GetBoxRect()));
    EXPECT_EQ(m_page.GetToolTipText(), "");
    // Items of another rule than the selected one have none.
    CTFTrigger* other = Rule(1)->FindTrigger(0);
    // The condition is configured on purpose: the missing tip then comes from its rule not being
    // selected and not from an unset item.
    other->SetConfigured(1);
    m_page.OnMouseMove(Centre(other->GetBoxRect()));
    EXPECT_EQ(m_page.GetToolTipText(), "");

    // Scrolled both ways, the tip stands over the item as the window shows it.
    m_page.OnSize(QSize(800, 500));
    // The window was narrowed first because a horizontal position needs a bar. At 800 pixels the
    // bar goes up to 211, so 40 is taken as it is.
    m_page.OnHScroll(CTFproperty::kThumbTrack, 40);
    m_page.OnVScroll(CTFproperty::kThumbTrack, 30);
    const QPoint scroll(40, 30);
    m_page.OnMouseMove(Centre(c0->GetBoxRect()) - scroll);
    EXPECT_EQ(m_page.GetToolTipText(), "System Start-Up = TRUE");
    // The tip's rectangle is in window coordinates: the box moved left by 40 and up by 30, the
    // same shift as for the mouse position.
    EXPECT_EQ(m_page.GetToolTipRect(), c0->GetBoxRect().translated(-scroll));
}

} // namespace
