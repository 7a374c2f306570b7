// The gate dialog on rules built as the canvas builds them: the inputs it offers per layer with
// the present links ticked, the type buttons, when OK may be pressed, and what OK and Cancel do
// to the links on both sides; and the program's item dialogs running it through their runner.

#include "LogicSelectedDlg.h"
#include "TFRuleItemDialogs.h"

#include "GateSelection.h"
#include "RuleFixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh rule with four named conditions. The helpers read and work the dialog
// through its list widget and buttons, so the tests see the ticks and enabled states a user would
// see.
class LogicSelectedDlgTest : public ::testing::Test {
protected:
    LogicSelectedDlgTest()
    {
        // The dialog labels conditions by name, and the tests look rows up by these labels, so the
        // names have to be set before a dialog is built.
        for (int i = 0; i < 4; ++i)
            m_fixture.Condition(i)->SetName(QStringLiteral("Cond %1").arg(i));
    }

    CTFRule& Rule() { return m_fixture.Rule(); }
    CTFTrigger* Condition(int ownId) { return Rule().FindTrigger(ownId); }

    static QStringList Labels(const CLogicSelectedDlg& dialog)
    {
        QStringList labels;
        for (int row = 0; row < dialog.ConnectedObjects()->count(); ++row)
            labels << dialog.ConnectedObjects()->item(row)->text();
        return labels;
    }
    static QStringList Checked(const CLogicSelectedDlg& dialog)
    {
        QStringList labels;
        for (int row = 0; row < dialog.ConnectedObjects()->count(); ++row) {
            if (dialog.ConnectedObjects()->item(row)->checkState() == Qt::Checked)
                labels << dialog.ConnectedObjects()->item(row)->text();
        }
        return labels;
    }
    // The label must match exactly one row. A failed ASSERT leaves this helper but not the calling
    // test, which goes on with the row unticked.
    static void Tick(CLogicSelectedDlg& dialog, const QString& label, bool on = true)
    {
        const QList<QListWidgetItem*> found = dialog.ConnectedObjects()->findItems(label, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << label.toStdString();
        found.front()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // Returns -1 when no type button is checked. Two checked buttons record a failure, and the
    // later one is returned.
    static int ChosenType(const CLogicSelectedDlg& dialog)
    {
        int chosen = -1;
        for (int logic = AND_LOGIC; logic <= NOT_LOGIC; ++logic) {
            if (dialog.TypeButton(logic)->isChecked()) {
                EXPECT_EQ(chosen, -1) << "two types chosen";
                chosen = logic;
            }
        }
        return chosen;
    }

    RuleFixture m_fixture;
};

// Follows the OK button from zero to two ticks under AND: it stays off with none or one and comes
// on with the second.
TEST_F(LogicSelectedDlgTest, ANewGateOpensOnAndWithNothingTickedAndOkOff)
{
    CTFGate* gate = Rule().FindGateById(0);
    ASSERT_NE(gate, nullptr);
    CLogicSelectedDlg dialog(Rule(), gate->GetLayerPosition());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Logic Gate Setting"));
    EXPECT_EQ(ChosenType(dialog), AND_LOGIC);
    EXPECT_EQ(dialog.GetGateSelection().logic, AND_LOGIC);
    EXPECT_EQ(Labels(dialog), QStringList({"Cond 0", "Cond 1", "Cond 2", "Cond 3"}));
    EXPECT_TRUE(Checked(dialog).isEmpty());
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    Tick(dialog, QStringLiteral("Cond 2"));
    EXPECT_FALSE(dialog.OkButton()->isEnabled()) << "one input is not enough for AND";
    Tick(dialog, QStringLiteral("Cond 0"));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    for (int logic = AND_LOGIC; logic <= NOT_LOGIC; ++logic)
        EXPECT_EQ(dialog.TypeButton(logic)->iconSize(), QSize(45, 34));
}

// Under NOT the list behaves like a single choice: ticking Cond 3 unticks Cond 1, so the count
// stays at one and OK stays on. Unticking Cond 3 leaves none, which turns OK off.
TEST_F(LogicSelectedDlgTest, NotKeepsOnlyTheItemJustTickedAndWantsExactlyOne)
{
    CLogicSelectedDlg dialog(Rule(), Rule().FindGateById(0)->GetLayerPosition());
    QTest::mouseClick(dialog.TypeButton(NOT_LOGIC), Qt::LeftButton);
    EXPECT_EQ(ChosenType(dialog), NOT_LOGIC);
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    Tick(dialog, QStringLiteral("Cond 1"));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    Tick(dialog, QStringLiteral("Cond 3"));
    EXPECT_EQ(Checked(dialog), QStringList({"Cond 3"}));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    Tick(dialog, QStringLiteral("Cond 3"), false);
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
}

TEST_F(LogicSelectedDlgTest, AStoredGateShowsItsLinksAndATypeButtonUnticksEverything)
{
    CTFGate* gate = m_fixture.Gate(0, OR_LOGIC);
    // The links are made before the dialog is constructed, because the ticks are expected to be
    // there as soon as it opens.
    m_fixture.Feed(gate, Condition(1));
    m_fixture.Feed(gate, Condition(3));
    CLogicSelectedDlg dialog(Rule(), gate->GetLayerPosition());
    EXPECT_EQ(ChosenType(dialog), OR_LOGIC);
    EXPECT_EQ(Checked(dialog), QStringList({"Cond 1", "Cond 3"}));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    // Changing the type drops the two ticks, so OK goes off even though two inputs would also have
    // been enough for AND.
    QTest::mouseClick(dialog.TypeButton(AND_LOGIC), Qt::LeftButton);
    EXPECT_EQ(ChosenType(dialog), AND_LOGIC);
    EXPECT_TRUE(Checked(dialog).isEmpty());
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    QTest::mouseClick(dialog.TypeButton(AND_LOGIC), Qt::LeftButton);
    EXPECT_TRUE(dialog.TypeButton(AND_LOGIC)->isChecked()) << "a second click keeps the type chosen";
}

// Layer 1: gate 0 takes conditions 0 and 1, gate 1 condition 2; gate 8 on layer 2 takes gate 0
// and condition 3; gate 16 takes gate 8.
TEST_F(LogicSelectedDlgTest, EachLayerOffersWhatGateSelectionOffersWithThePresentLinksTicked)
{
    CTFGate* g0 = m_fixture.Gate(0, AND_LOGIC);
    CTFGate* g1 = m_fixture.Gate(1, NOT_LOGIC);
    CTFGate* g8 = m_fixture.Gate(8, OR_LOGIC);
    CTFGate* g16 = m_fixture.Gate(16, OR_LOGIC);
    m_fixture.Feed(g0, Condition(0));
    m_fixture.Feed(g0, Condition(1));
    m_fixture.Feed(g1, Condition(2));
    m_fixture.Feed(g8, g0);
    m_fixture.Feed(g8, Condition(3));
    m_fixture.Feed(g16, g8);
    for (CTFGate* gate : {g0, g1, g8, g16}) {
        const TFGatePosition at = gate->GetLayerPosition();
        CLogicSelectedDlg dialog(Rule(), at);
        QStringList labels;
        QStringList ticked;
        // The expected rows come from OfferedGateInputs, so this checks that the dialog shows the
        // same inputs in the same order, whatever the selection rules are. The test for an empty
        // list below keeps two empty lists from passing as a match.
        for (const TFGateInput& input : OfferedGateInputs(Rule(), at.layer, at.deep)) {
            labels << input.label;
            if (input.ticked)
                ticked << input.label;
        }
        EXPECT_FALSE(labels.isEmpty()) << gate->GetGateID();
        EXPECT_EQ(Labels(dialog), labels) << gate->GetGateID();
        EXPECT_EQ(Checked(dialog), ticked) << gate->GetGateID();
        for (int row = 0; row < dialog.ConnectedObjects()->count(); ++row)
            EXPECT_NE(dialog.ObjectOf(dialog.ConnectedObjects()->item(row)), nullptr);
    }
    // Layer 1 leaves out a condition that feeds layer 2.
    CLogicSelectedDlg first(Rule(), g1->GetLayerPosition());
    // Gate 1 is on layer 1, and Cond 3 already feeds gate 8 on layer 2.
    EXPECT_FALSE(Labels(first).contains(QStringLiteral("Cond 3")));
}

// Gate 8 starts with gates 0 and 1 as inputs. Both halves make the same choice, NOT with gate 1
// alone, so the only difference between them is whether the dialog is cancelled or accepted.
TEST_F(LogicSelectedDlgTest, OkRewiresTheGateOnBothSidesAndCancelChangesNothing)
{
    CTFGate* g0 = m_fixture.Gate(0, AND_LOGIC);
    CTFGate* g1 = m_fixture.Gate(1, AND_LOGIC);
    CTFGate* g8 = m_fixture.Gate(8, AND_LOGIC);
    m_fixture.Feed(g0, Condition(0));
    m_fixture.Feed(g0, Condition(1));
    m_fixture.Feed(g1, Condition(2));
    m_fixture.Feed(g1, Condition(3));
    m_fixture.Feed(g8, g0);
    m_fixture.Feed(g8, g1);
    {
        CLogicSelectedDlg dialog(Rule(), g8->GetLayerPosition());
        QTest::mouseClick(dialog.TypeButton(NOT_LOGIC), Qt::LeftButton);
        // Deep counts from 0 in the label, so this row is gate 1. Choosing NOT has cleared the
        // earlier ticks, which leaves it as the single input.
        Tick(dialog, QStringLiteral("Layer 1 Deep 1, AND Gate"));
        dialog.reject();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Both ends of the link are checked, since a gate lists its inputs and each input gate lists
    // the gates it feeds.
    EXPECT_EQ(GateIds(g8->GetUpGates()), std::vector<int>({0, 1}));
    EXPECT_EQ(GateIds(g0->GetDownGates()), std::vector<int>({8}));

    CLogicSelectedDlg dialog(Rule(), g8->GetLayerPosition());
    QTest::mouseClick(dialog.TypeButton(NOT_LOGIC), Qt::LeftButton);
    Tick(dialog, QStringLiteral("Layer 1 Deep 1, AND Gate"));
    ASSERT_TRUE(dialog.OkButton()->isEnabled());
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The selection carries the newly chosen type along with the layer and deep of gate 8, which
    // do not change.
    EXPECT_EQ(dialog.GetGateSelection(), (TFGatePosition{2, 0, NOT_LOGIC}));
    EXPECT_EQ(GateIds(g8->GetUpGates()), std::vector<int>({1}));
    // Gate 0 is no longer an input, so its own list must lose gate 8 as well; gate 1 keeps its
    // link.
    EXPECT_TRUE(g0->GetDownGates().empty());
    EXPECT_EQ(GateIds(g1->GetDownGates()), std::vector<int>({8}));
    EXPECT_TRUE(g8->GetConnectedTriggers().empty());
    // Accepting changes the links but leaves the gate's logic as it was; the new type is handed
    // back in the selection.
    EXPECT_EQ(g8->GetLogicType(), AND_LOGIC) << "the canvas stores the logic";
}

TEST_F(LogicSelectedDlgTest, TheProgramsItemDialogsRunTheGateDialogThroughTheirRunner)
{
    CTFGate* gate = Rule().FindGateById(0);
    CTFRuleItemDialogs dialogs;
    QStringList shown;
    // The runner stands in for showing the dialog: it works the controls itself and returns the
    // dialog's result code, so EditGate comes back without waiting for a user.
    SetTFDialogRunner([&](QDialog& dialog) {
        auto* gateDialog = qobject_cast<CLogicSelectedDlg*>(&dialog);
        shown << dialog.windowTitle();
        // Any other kind of dialog is turned down, and its title still lands in the list compared
        // below.
        if (!gateDialog)
            return int(QDialog::Rejected);
        QTest::mouseClick(gateDialog->TypeButton(OR_LOGIC), Qt::LeftButton);
        Tick(*gateDialog, QStringLiteral("Cond 0"));
        Tick(*gateDialog, QStringLiteral("Cond 2"));
        QTest::mouseClick(gateDialog->OkButton(), Qt::LeftButton);
        return dialog.result();
    });
    const TFGateDialogResult result = dialogs.EditGate(Rule(), gate->GetLayerPosition());
    // The runner refers to local variables of this test, so it has to be taken out before they go
    // out of scope.
    SetTFDialogRunner({});
    EXPECT_EQ(shown, QStringList({"Logic Gate Setting"}));
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.position, (TFGatePosition{1, 0, OR_LOGIC}));
    // The accepted dialog has linked both ends: the gate holds two conditions, and condition 2
    // names the gate in return.
    ASSERT_EQ(gate->GetConnectedTriggers().size(), 2u);
    EXPECT_EQ(Condition(2)->GetConnectedGates(), std::vector<CTFGate*>({gate}));
}

} // namespace
