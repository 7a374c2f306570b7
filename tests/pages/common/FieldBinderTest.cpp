// The binders of a page's controls: when each commits, that a refusal shows the stored value
// again with exactly one message, that a box taking the focus starts no second check, that a
// refocus comes after the box has closed, and that putting a value back never runs a check.

#include "FieldBinder.h"

#include "BoxPrompter.h"
#include "PageHarness.h"

#include "IPAddressCtrl.h"
#include "Prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// A page with one stored text and the check a page would make: digits only, at most 3 of them;
// a refusal asks its box.
class FieldBinderTest : public ::testing::Test {
protected:
    // Two edits on one page: the first is bound by the tests, the second gives the focus somewhere
    // to go when the first is left.
    FieldBinderTest()
    {
        m_page = new QWidget(m_harness.Window());
        m_edit = new QLineEdit(m_page);
        m_edit->setGeometry(10, 10, 100, 20);
        m_second = new QLineEdit(m_page);
        m_second->setGeometry(10, 40, 100, 20);
        m_harness.Show(m_page);
    }

    QString Stored() const { return m_stored; }
    bool Commit(const QString& text)
    {
        // Recorded before the check, so m_commits counts refused attempts too; the tests use it to
        // prove that no second check ran.
        m_commits.append(text);
        // Empty text is refused as well as long text: "123" passes with 3 characters, "1234" fails
        // with 4, and "x" fails in the loop below.
        bool digits = !text.isEmpty() && text.size() <= 3;
        for (QChar c : text)
            digits = digits && c.isDigit();
        if (!digits) {
            // Reaches m_box, which installed itself as the prompter, so the focus really leaves
            // the page in the middle of a commit.
            Prompt(0, QStringLiteral("Only up to three digits."), PromptKind::Error);
            return false;
        }
        m_stored = text;
        return true;
    }
    // Both functions capture the fixture by pointer, so a bound control must not call them once
    // the fixture is gone.
    TextStored StoredFn() { return [this] { return Stored(); }; }
    TextCommit CommitFn() { return [this](const QString& text) { return Commit(text); }; }

    // Must stay ahead of m_box, which keeps a reference to it; the reverse order of destruction
    // then removes the prompter while the harness still exists.
    CPageHarness m_harness;
    CBoxPrompter m_box{m_harness};
    QWidget* m_page = nullptr;
    QLineEdit* m_edit = nullptr;
    QLineEdit* m_second = nullptr;
    QString m_stored = QStringLiteral("12");
    QStringList m_commits;
};

TEST_F(FieldBinderTest, LeaveCommitsAcceptedTextOnce)
{
    BindEditOnLeave(m_edit, StoredFn(), CommitFn());
    ReloadBoundFields(m_page);
    EXPECT_EQ(m_edit->text(), "12");
    m_harness.Retype(m_edit, QStringLiteral("345"));
    EXPECT_TRUE(m_commits.isEmpty()) << "typing alone commits nothing";
    m_harness.Leave();
    EXPECT_EQ(m_commits, QStringList{"345"});
    EXPECT_EQ(m_stored, "345");
    EXPECT_EQ(m_box.Count(), 0u);
}

TEST_F(FieldBinderTest, RefusalOnLeaveShowsOneBoxAndTheStoredText)
{
    BindEditOnLeave(m_edit, StoredFn(), CommitFn());
    ReloadBoundFields(m_page);
    m_harness.Retype(m_edit, QStringLiteral("12345"));
    // Moving the focus triggers the commit; its five characters are refused, and the box then
    // takes the focus in turn while that commit is still running.
    m_harness.Focus(m_second);
    EXPECT_EQ(m_commits, QStringList{"12345"}) << "the box taking the focus is no second leave";
    EXPECT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(m_edit->text(), "12");
    EXPECT_EQ(m_stored, "12");
    // Without a refocus the focus stays where the user put it.
    EXPECT_TRUE(m_second->hasFocus());
}

TEST_F(FieldBinderTest, RefusalOnEnterShowsOneBox)
{
    BindEditOnLeave(m_edit, StoredFn(), CommitFn());
    // No reload comes first here, so the "12" expected below can only have been put there by the
    // refusal.
    m_harness.Retype(m_edit, QStringLiteral("x"));
    m_harness.PressEnter();
    EXPECT_EQ(m_commits, QStringList{"x"});
    EXPECT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(m_edit->text(), "12");
    // The box took the focus from the edit and gave it back: still no second check.
    m_harness.Settle();
    EXPECT_EQ(m_commits.size(), 1);
}

TEST_F(FieldBinderTest, RefocusComesAfterTheBoxClosed)
{
    // The last argument asks for the focus to return to the edit after a refusal.
    BindEditOnLeave(m_edit, StoredFn(), CommitFn(), true);
    // Starts as true so that the check below also fails if the hook never runs.
    bool editFocusedWhileShown = true;
    m_box.SetWhileShown([&] { editFocusedWhileShown = m_edit->hasFocus(); });
    m_harness.Retype(m_edit, QStringLiteral("abc"));
    m_harness.Focus(m_second);
    EXPECT_FALSE(editFocusedWhileShown);
    EXPECT_EQ(m_box.Count(), 1u);
    EXPECT_TRUE(m_edit->hasFocus());
    EXPECT_EQ(m_edit->text(), "12");
    // Leaving again with the stored text back commits it without a box.
    m_harness.Focus(m_second);
    EXPECT_EQ(m_commits, (QStringList{"abc", "12"}));
    EXPECT_EQ(m_box.Count(), 1u);
}

TEST_F(FieldBinderTest, EveryEditCommitsUserKeystrokesOnly)
{
    BindEditOnEveryEdit(m_edit, StoredFn(), CommitFn());
    ReloadBoundFields(m_page);
    EXPECT_TRUE(m_commits.isEmpty()) << "showing the stored text is no edit";
    m_harness.Focus(m_edit);
    // Puts the cursor behind "12" without selecting it, so the typed 3 makes "123" instead of
    // replacing the text.
    m_edit->end(false);
    m_harness.Type(QStringLiteral("3"));
    EXPECT_EQ(m_commits, QStringList{"123"});
    EXPECT_EQ(m_stored, "123");
    // The fourth digit is refused: one box, the stored text back, and no check of that text.
    m_harness.Type(QStringLiteral("4"));
    EXPECT_EQ(m_commits, (QStringList{"123", "1234"}));
    EXPECT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(m_edit->text(), "123");
    // With this binder leaving is no commit: the count stays at the two keystrokes.
    m_harness.Leave();
    EXPECT_EQ(m_commits.size(), 2);
}

TEST_F(FieldBinderTest, ListCommitsOnCloseUpAndRestoresOnRefusal)
{
    auto* combo = new QComboBox(m_page);
    combo->addItems({QStringLiteral("Zero"), QStringLiteral("One"), QStringLiteral("Two")});
    int stored = 1;
    QList<int> commits;
    // The functions refer to this test's locals while the combo belongs to the page, which
    // outlives them, so nothing may pick from the list after the test body ends.
    BindComboOnChoice(
        combo, [&] { return stored; },
        [&](int index) {
            commits.append(index);
            if (index == 2) {
                Prompt(0, QStringLiteral("Not with this model."));
                return false;
            }
            stored = index;
            return true;
        });
    ReloadBoundFields(m_page);
    EXPECT_EQ(combo->currentIndex(), 1);
    combo->setCurrentIndex(0);
    EXPECT_TRUE(commits.isEmpty()) << "a change by the program is no pick";
    // Back to the stored index, so that picking entry 0 next is a real change.
    combo->setCurrentIndex(1);
    combo->showPopup();
    m_harness.PickListEntry(combo, 0);
    EXPECT_EQ(commits, QList<int>{0});
    EXPECT_EQ(stored, 0);
    combo->showPopup();
    // Index 2 is recorded but refused, so stored keeps the 0 of the first pick and the list must
    // go back to that entry.
    m_harness.PickListEntry(combo, 2);
    EXPECT_EQ(commits, (QList<int>{0, 2}));
    EXPECT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(FieldBinderTest, ButtonsCommitOnClickAndRadiosShowNoneChecked)
{
    auto* check = new QCheckBox(QStringLiteral("Enable"), m_page);
    check->setGeometry(10, 70, 100, 20);
    bool enabled = false;
    bool refuse = false;
    BindButtonOnClick(
        check, [&] { return enabled; },
        [&](bool on) {
            if (refuse)
                return false;
            enabled = on;
            return true;
        });
    int mode = 7; // a value neither radio stands for
    auto* first = new QRadioButton(QStringLiteral("First"), m_page);
    auto* second = new QRadioButton(QStringLiteral("Second"), m_page);
    first->setGeometry(10, 100, 100, 20);
    second->setGeometry(10, 130, 100, 20);
    for (int value : {0, 1}) {
        // Each radio keeps its own copy of value, since the loop variable changes, but both share
        // mode by reference. A radio counts as checked when mode equals its value.
        BindButtonOnClick(
            value == 0 ? first : second, [&mode, value] { return mode == value; },
            [&mode, value](bool) {
                mode = value;
                return true;
            });
    }
    // Qt does not let a plain setChecked(false) clear the checked radio of an exclusive group, so
    // starting with one checked proves that the reload can really show none.
    first->setChecked(true);
    ReloadBoundFields(m_page);
    EXPECT_FALSE(first->isChecked());
    EXPECT_FALSE(second->isChecked());
    m_harness.Click(second);
    EXPECT_EQ(mode, 1);
    ReloadBoundFields(m_page);
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());

    m_harness.Click(check);
    EXPECT_TRUE(enabled);
    // From here the check box's commit refuses: the click unchecks the box on screen, but enabled
    // stays true and the box must follow it.
    refuse = true;
    m_harness.Click(check);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(check->isChecked()) << "the refused click shows the stored state again";
}

TEST_F(FieldBinderTest, AddressCommitsOnceWhenTheWholeFieldIsLeft)
{
    auto* address = new CIPAddressCtrl(m_page);
    address->setGeometry(10, 160, 160, 22);
    address->show();
    QString stored = QStringLiteral("192.168.1.1");
    QStringList commits;
    BindAddressOnLeave(
        address, [&] { return stored; },
        [&](const QString& text) {
            // Refused addresses are recorded too, so the list shows how often leaving the field
            // ran the check.
            commits.append(text);
            if (text.isEmpty() || text.startsWith(u'0')) {
                Prompt(0, QStringLiteral("Invalid address."), PromptKind::Error);
                return false;
            }
            stored = text;
            return true;
        },
        true);
    ReloadBoundFields(m_page);
    EXPECT_EQ(address->FieldEdit(0)->text(), "192");
    m_harness.Retype(address->FieldEdit(3), QStringLiteral("20"));
    m_harness.Focus(address->FieldEdit(1));
    EXPECT_TRUE(commits.isEmpty()) << "moving between octets is no leave";
    m_harness.Focus(m_second);
    EXPECT_EQ(commits, QStringList{"192.168.1.20"});
    EXPECT_EQ(stored, "192.168.1.20");
    // A refused address: one box, the stored address back, the focus in the field again.
    m_harness.Retype(address->FieldEdit(0), QStringLiteral("0"));
    // The first octet now reads 0, so the text starts with '0' and is refused. The address stored
    // by the first commit comes back, and the focus returns to the octet that was edited.
    m_harness.Focus(m_second);
    EXPECT_EQ(commits, (QStringList{"192.168.1.20", "0.168.1.20"}));
    EXPECT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(address->FieldEdit(0)->text(), "192");
    EXPECT_TRUE(address->FieldEdit(0)->hasFocus());
}

} // namespace
