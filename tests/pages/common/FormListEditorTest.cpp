// Add, Apply and Delete of the form-list pages: gathered errors in one box and nothing changed,
// the limit tested after the form, the selection afterwards, and a refused deletion.

#include "FormListEditor.h"

#include "RecordingPrompter.h"

#include <gtest/gtest.h>

namespace {

// A list of names edited through one name field: a name must not be empty and must be unique.
class CNamesPage final : public IFormListPage {
public:
    QStringList items;
    QString form;
    bool formHasSecondError = false;
    // -1 means no row. RefillList puts it back to -1, so a row found here after an edit was
    // selected by the editor itself.
    int selected = -1;
    int selectedCount = -1; // -1: as SelectedRow says
    int limit = -1;
    bool allowDelete = true;
    // Still 0 after a refused action, which shows that the list was not even rebuilt.
    int refills = 0;

    int ItemCount() const override { return static_cast<int>(items.size()); }
    int SelectedRow() const override { return selected; }
    int SelectedRowCount() const override
    {
        return selectedCount >= 0 ? selectedCount : IFormListPage::SelectedRowCount();
    }
    int MaxItemCount() const override { return limit; }
    // Appends every failure instead of stopping at the first, in a fixed order that the expected
    // message text relies on.
    void CheckForm(int editedRow, QStringList& errors) override
    {
        if (form.isEmpty())
            errors.append(QStringLiteral("Invalid \"Name\"."));
        const int same = static_cast<int>(items.indexOf(form));
        // A new name gives same = -1, and without the first test it would differ from edited row 1
        // and count as a clash. With items A, B and row 1 edited, "B" is found at 1 and passes,
        // while "A" is found at 0 and is an error.
        if (same >= 0 && same != editedRow)
            errors.append(QStringLiteral("\"Name\" already exists."));
        if (formHasSecondError)
            errors.append(QStringLiteral("Please set IP address!"));
    }
    void AddFromForm() override { items.append(form); }
    void ApplyForm(int row) override { items[row] = form; }
    bool ConfirmDelete(int) override { return allowDelete; }
    void DeleteItem(int row) override { items.removeAt(row); }
    // Drops the selection as it rebuilds, so the editor has to call SelectRow after this and not
    // before.
    void RefillList() override
    {
        ++refills;
        selected = -1;
    }
    void SelectRow(int row) override { selected = row; }
};

class FormListEditorTest : public ::testing::Test {
protected:
    CRecordingPrompter m_prompter;
    CNamesPage m_page;
    // Works on m_page itself, so it is declared after it: the page is built first and destroyed
    // last.
    CFormListEditor m_editor{m_page};
};

TEST_F(FormListEditorTest, AddAppendsAndSelectsTheNewRow)
{
    m_page.items = {"A", "B"};
    m_page.form = QStringLiteral("C");
    EXPECT_TRUE(m_editor.Add());
    EXPECT_EQ(m_page.items, (QStringList{"A", "B", "C"}));
    // Two rows were held, so the appended one is row 2.
    EXPECT_EQ(m_page.selected, 2);
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(FormListEditorTest, EveryFailedCheckInOneBoxAndNothingAdded)
{
    m_page.items = {"A"};
    m_page.form = QStringLiteral("A");
    m_page.formHasSecondError = true;
    m_page.limit = 1; // full too, but the form's errors come first and alone
    EXPECT_FALSE(m_editor.Add());
    EXPECT_EQ(m_page.items, QStringList{"A"});
    ASSERT_EQ(m_prompter.Count(), 1u);
    // Each error ends with its own line break, the last one included, in the order CheckForm
    // appended them.
    EXPECT_EQ(m_prompter.Last().text, "\"Name\" already exists.\r\nPlease set IP address!\r\n");
    EXPECT_EQ(m_page.refills, 0);
}

// The name "C" passes the form check, so the two rows held against a limit of 2 are the only
// reason for the refusal.
TEST_F(FormListEditorTest, LimitTestedAfterThePassedForm)
{
    m_page.items = {"A", "B"};
    m_page.limit = 2;
    m_page.form = QStringLiteral("C");
    EXPECT_FALSE(m_editor.Add());
    EXPECT_EQ(m_page.items.size(), 2);
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().text, CFormListEditor::kLimitText);
}

TEST_F(FormListEditorTest, ApplyKeepsItsOwnNameAndTheSelection)
{
    m_page.items = {"A", "B"};
    m_page.selected = 1;
    m_page.form = QStringLiteral("B");
    EXPECT_TRUE(m_editor.Apply()) << "the edited item's own name is no clash";
    EXPECT_EQ(m_page.selected, 1);
    m_page.form = QStringLiteral("A");
    EXPECT_FALSE(m_editor.Apply());
    EXPECT_EQ(m_page.items, (QStringList{"A", "B"}));
    // The one box comes from the clash with "A"; the successful Apply before it showed none.
    EXPECT_EQ(m_prompter.Count(), 1u);
}

TEST_F(FormListEditorTest, ApplyAndDeleteWithoutASelectionSaySo)
{
    m_page.items = {"A"};
    m_page.form = QStringLiteral("Z");
    EXPECT_FALSE(m_editor.Apply());
    EXPECT_FALSE(m_editor.Delete());
    ASSERT_EQ(m_prompter.Count(), 2u);
    // Requests are kept in the order they were made: Apply's first, then Delete's.
    EXPECT_EQ(m_prompter.Requests()[0].text, CFormListEditor::kNoSelectionText);
    EXPECT_EQ(m_prompter.Requests()[1].text, CFormListEditor::kNoSelectionText);
    EXPECT_EQ(m_page.items, QStringList{"A"});
    // Several rows selected: Apply does nothing, silently.
    m_page.selected = 0;
    m_page.selectedCount = 2;
    EXPECT_FALSE(m_editor.Apply());
    EXPECT_EQ(m_page.items, QStringList{"A"});
    EXPECT_EQ(m_prompter.Count(), 2u);
}

// Deleting row 1 of A, B, C moves C up to row 1, which is selected. Deleting row 1 of A, C leaves
// nothing at that position, so the last row, 0, is selected. Deleting A empties the list and
// leaves -1.
TEST_F(FormListEditorTest, DeleteSelectsTheRowAtItsPositionOrTheLast)
{
    m_page.items = {"A", "B", "C"};
    m_page.selected = 1;
    EXPECT_TRUE(m_editor.Delete());
    EXPECT_EQ(m_page.items, (QStringList{"A", "C"}));
    EXPECT_EQ(m_page.selected, 1);
    EXPECT_TRUE(m_editor.Delete());
    EXPECT_EQ(m_page.items, QStringList{"A"});
    EXPECT_EQ(m_page.selected, 0);
    EXPECT_TRUE(m_editor.Delete());
    EXPECT_TRUE(m_page.items.isEmpty());
    EXPECT_EQ(m_page.selected, -1);
}

TEST_F(FormListEditorTest, RefusedDeletionKeepsTheItem)
{
    m_page.items = {"A", "B"};
    m_page.selected = 0;
    m_page.allowDelete = false;
    EXPECT_FALSE(m_editor.Delete());
    EXPECT_EQ(m_page.items, (QStringList{"A", "B"}));
    EXPECT_EQ(m_page.refills, 0);
}

} // namespace
