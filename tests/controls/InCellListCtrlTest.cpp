// The list that edits in its cells, driven offscreen as the user does: clicks open the edit or
// the drop-down list only where the owner says, each ends once (also when the owner's check
// shows a box), Enter ends the edit and goes no further, clicks below the rows do nothing, and
// the hot cell follows the mouse while no editor is open.

#include "InCellListCtrl.h"
#include "PageHarness.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

// Drives a CInCellListCtrl through a scripted owner window and compares what the owner was told
// with what the list shows. A click reaches the owner as CellClicked, its handler begins an editor
// according to the column, and the end signals are logged as strings such as "1,1:name 1ab". The
// script fields (limit, onEdit, pickAnswer, duringPick) are read while a click or an end is
// handled, so a test sets them first, then clicks, then reads the logs. PrintTo stands in the
// global namespace beside QString, so googletest finds it by argument-dependent lookup and prints
// failed texts readably.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The owner of a list: column 1 opens the edit, column 2 the list (codes 10, 20, 30 with the
// row's code selected), column 3 runs a scripted picker, column 0 is read-only; the window
// records the keys that reach it.
class COwnerWindow : public QWidget {
public:
    // The list is a child of the window, so Qt's parent ownership deletes it and the raw pointer
    // needs no delete. The handlers use the window as context object, which ends their connections
    // with it.
    explicit COwnerWindow(QWidget* parent) : QWidget(parent), list(new CInCellListCtrl(this))
    {
        list->InsertColumn(0, QStringLiteral("No."), CListCtrl::LVCFMT_LEFT, 60);
        list->InsertColumn(1, QStringLiteral("Name"), CListCtrl::LVCFMT_LEFT, 150);
        list->InsertColumn(2, QStringLiteral("Mode"), CListCtrl::LVCFMT_LEFT, 150);
        list->InsertColumn(3, QStringLiteral("File"), CListCtrl::LVCFMT_LEFT, 150);
        for (int row = 0; row < 3; ++row) {
            list->InsertItem(row, QString::number(row));
            list->SetItemText(row, 1, QStringLiteral("name %1").arg(row));
            list->SetItemText(row, 2, QStringLiteral("B"));
            list->SetReadOnlyCell(row, 0);
        }
        // Column 3 answers clicks too but is left out here, so being hot and being clickable are
        // separate choices of the owner.
        list->SetHotCells([](int, int column) { return column == 1 || column == 2; });
        connect(list, &CInCellListCtrl::CellClicked, this, [this](int row, int column) {
            clicks.append({row, column});
            if (column == 1) {
                list->BeginCellEdit(row, column, limit);
            } else if (column == 2) {
                // The box is emptied first, so entries from an earlier opening do not pile up, and
                // it is filled and set before BeginCellList, so it opens complete.
                QComboBox* choices = list->CellList();
                choices->clear();
                // Code 10 gives 'A' + 10 / 10 - 1 = 'A', 20 gives 'B' and 30 gives 'C'; the code
                // itself travels as the entry's data.
                for (int code : {10, 20, 30})
                    choices->addItem(QString(QChar(u'A' + code / 10 - 1)), code);
                // Code 20 sits at index 1, which is why a list closed without a pick is logged
                // with index 1.
                choices->setCurrentIndex(choices->findData(20));
                list->BeginCellList(row, column);
            } else if (column == 3) {
                // The editing state is noted before duringPick runs, because that hook may delete
                // the very rows the picker was opened for.
                list->BeginCellBrowse(row, column, [this] {
                    pickerSawEditing = list->IsEditing();
                    if (duringPick)
                        duringPick();
                    return pickAnswer;
                });
            }
        });
        connect(list, &CInCellListCtrl::CellEditEnded, this, [this](int row, int column, const QString& text) {
            // Logged before onEdit runs, so a second end raised from inside the hook would show as
            // an extra entry. The cell gets its text last, after the hook has finished.
            edits.append(QStringLiteral("%1,%2:%3").arg(row).arg(column).arg(text));
            if (onEdit)
                onEdit();
            list->SetItemText(row, column, text);
        });
        connect(list, &CInCellListCtrl::CellListEnded, this, [this](int row, int column, int index) {
            picks.append(QStringLiteral("%1,%2:%3").arg(row).arg(column).arg(index));
            // The text is looked up in the box by index, so its entries must still be there when
            // the end is told; a negative index is logged but leaves the cell alone.
            if (index >= 0)
                list->SetItemText(row, column, list->CellList()->itemText(index));
        });
        connect(list, &CInCellListCtrl::CellBrowseEnded, this, [this](int row, int column, const QString& path) {
            browses.append(QStringLiteral("%1,%2:%3").arg(row).arg(column).arg(path));
            // An empty path stands for a cancelled picker: it is logged like an answer, but the
            // cell keeps its old text.
            if (!path.isEmpty())
                list->SetItemText(row, column, path);
        });
    }

    CInCellListCtrl* list;
    int limit = CInCellListCtrl::kDefaultTextLimit;
    std::function<void()> onEdit;
    QList<std::pair<int, int>> clicks;
    QStringList edits;
    QStringList picks;
    QString pickAnswer;
    std::function<void()> duringPick;
    // Starts false, so a picker that never ran fails the check as well.
    bool pickerSawEditing = false;
    QStringList browses;
    int keysReachingWindow = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Qt passes a key event on to the parent when the child ignores it, so a count of 0 shows
        // that the key was consumed further down.
        ++keysReachingWindow;
        QWidget::keyPressEvent(event);
    }
};

class InCellListCtrlTest : public ::testing::Test {
protected:
    InCellListCtrlTest() { m_harness.Show(&m_owner); }

    // If the list left the colour unset, the invalid QColor returned here would equal none of the
    // expected ones.
    QColor Background(int row, int column) const
    {
        QColor back;
        QColor text;
        m_owner.list->GetCellColors(row, column, &back, &text);
        return back;
    }
    QColor Text(int row, int column) const
    {
        QColor back;
        QColor text;
        m_owner.list->GetCellColors(row, column, &back, &text);
        return text;
    }

    // Must be declared before m_owner, whose parent is this harness's window. Destruction runs in
    // reverse, so m_owner detaches itself from the window before the window goes, instead of being
    // deleted by it.
    CPageHarness m_harness;
    COwnerWindow m_owner{m_harness.Window()};
};

TEST_F(InCellListCtrlTest, EditOpensOverTheCellWithItsTextAndLimit)
{
    // Has to precede the click, since the owner hands the limit over while handling it.
    m_owner.limit = 8;
    m_harness.ClickCell(m_owner.list, 1, 1);
    QLineEdit* edit = m_owner.list->CellEdit();
    ASSERT_TRUE(edit->isVisible());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "name 1");
    EXPECT_EQ(edit->maxLength(), 8);
    // One pixel right of the cell, as wide, two pixels taller.
    const QRect cell = m_owner.list->GetSubItemRect(1, 1);
    EXPECT_EQ(edit->geometry(), QRect(cell.left() + 1, cell.top(), cell.width(), cell.height() + 2));
    // The reverse of the line above: left and right both move back by 1, which keeps the width,
    // and the bottom rises by 2.
    EXPECT_EQ(m_owner.list->GetSubItemRect(1, 1), edit->geometry().adjusted(-1, 0, -1, -2));

    // "name 1" already has 6 of the 8 characters, so just "ab" still fits behind it.
    m_harness.Type(QStringLiteral("abcdefgh"));
    m_harness.Leave();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(m_owner.edits, QStringList({"1,1:name 1ab"}));
    EXPECT_EQ(m_owner.list->GetItemText(1, 1), "name 1ab");
}

TEST_F(InCellListCtrlTest, EnterEndsTheEditOnceAndGoesNoFurther)
{
    m_harness.ClickCell(m_owner.list, 0, 1);
    m_harness.Retype(m_owner.list->CellEdit(), QStringLiteral("typed"));
    m_harness.PressEnter();
    EXPECT_FALSE(m_owner.list->CellEdit()->isVisible());
    EXPECT_EQ(m_owner.edits, QStringList({"0,1:typed"}));
    EXPECT_EQ(m_owner.keysReachingWindow, 0);
    // Leaving afterwards ends nothing more.
    m_harness.Leave();
    EXPECT_EQ(m_owner.edits.size(), 1);
}

TEST_F(InCellListCtrlTest, AnEndThatTakesTheFocusAwayEndsTheEditOnce)
{
    // A refusal's box takes the focus and then gives it back; the edit has ended already.
    m_owner.onEdit = [this] {
        // Tries two ways of ending the edit again from inside its own end signal, by moving the
        // focus and by a direct call, then lets pending events run.
        m_harness.OtherField()->setFocus();
        m_owner.list->EndCellEdit();
        m_harness.Settle();
    };
    m_harness.ClickCell(m_owner.list, 2, 1);
    m_harness.Leave();
    m_harness.Activate();
    m_harness.Leave();
    EXPECT_EQ(m_owner.edits, QStringList({"2,1:name 2"}));
}

TEST_F(InCellListCtrlTest, ListOpensFilledAndCommitsThePickOnce)
{
    m_harness.ClickCell(m_owner.list, 1, 2);
    QComboBox* choices = m_owner.list->CellList();
    ASSERT_TRUE(choices->isVisible());
    EXPECT_TRUE(choices->view()->isVisible()); // dropped down
    EXPECT_EQ(choices->geometry(), m_owner.list->GetSubItemRect(1, 2));
    EXPECT_EQ(choices->currentData().toInt(), 20);

    // Index 2 is code 30, shown as "C"; the pick differs from the preselected "B", so an end that
    // ignored it would be noticed.
    m_harness.PickListEntry(choices, 2);
    EXPECT_FALSE(choices->isVisible());
    EXPECT_EQ(m_owner.picks, QStringList({"1,2:2"}));
    EXPECT_EQ(m_owner.list->GetItemText(1, 2), "C");
}

TEST_F(InCellListCtrlTest, ListClosedWithoutAPickCommitsTheSelectedEntry)
{
    m_harness.ClickCell(m_owner.list, 0, 2);
    m_harness.PressEscape();
    EXPECT_FALSE(m_owner.list->CellList()->isVisible());
    EXPECT_EQ(m_owner.picks, QStringList({"0,2:1"}));
    EXPECT_EQ(m_owner.list->GetItemText(0, 2), "B");
}

TEST_F(InCellListCtrlTest, ClicksBelowTheRowsAndOnCellsTheOwnerDoesNotEditDoNothing)
{
    m_harness.ClickBelowLastRow(m_owner.list);
    EXPECT_TRUE(m_owner.clicks.isEmpty());
    // The click does reach the owner, whose handler has no branch for column 0; the row and column
    // test is the owner's, not the list's.
    m_harness.ClickCell(m_owner.list, 1, 0);
    ASSERT_EQ(m_owner.clicks.size(), 1);
    EXPECT_FALSE(m_owner.list->CellEdit()->isVisible());
    EXPECT_FALSE(m_owner.list->CellList()->isVisible());
    EXPECT_FALSE(m_owner.list->IsEditing());
}

TEST_F(InCellListCtrlTest, ReadOnlyCellsAreGreyOnWhite)
{
    EXPECT_EQ(Background(0, 0), QColor(Qt::white));
    EXPECT_EQ(Text(0, 0), QColor(150, 150, 150));
}

TEST_F(InCellListCtrlTest, HotCellFollowsTheMouseWhileNoEditorIsOpen)
{
    CInCellListCtrl* list = m_owner.list;
    const QColor windowText = list->palette().color(QPalette::WindowText);
    m_harness.HoverCell(list, 1, 1);
    EXPECT_EQ(list->viewport()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(Background(1, 1), QColor(232, 232, 232));
    m_harness.HoverCell(list, 2, 2);
    EXPECT_EQ(Background(1, 1), QColor(Qt::white));
    EXPECT_EQ(Text(1, 1), windowText);
    EXPECT_EQ(Background(2, 2), QColor(232, 232, 232));
    // A read-only cell is never hot, and keeps its grey.
    m_harness.HoverCell(list, 2, 0);
    EXPECT_EQ(list->viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Background(2, 2), QColor(Qt::white));
    EXPECT_EQ(Text(2, 0), QColor(150, 150, 150));

    // An open editor takes the mark away and keeps it away.
    m_harness.HoverCell(list, 0, 1);
    // The cell was hot a moment ago, so the white background below proves that opening the editor
    // removed the mark.
    m_harness.ClickCell(list, 0, 1);
    EXPECT_EQ(Background(0, 1), QColor(Qt::white));
    m_harness.HoverCell(list, 1, 2);
    EXPECT_EQ(list->viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Background(1, 2), QColor(Qt::white));
    EXPECT_EQ(list->HotRow(), -1);
}

TEST_F(InCellListCtrlTest, TheBrowseCellEndsTheOpenEditThenTellsThePickersAnswer)
{
    m_harness.ClickCell(m_owner.list, 0, 1);
    // The typed "x" is still uncommitted when the next click lands in another cell, so that click
    // has to end this edit before the picker starts.
    m_harness.Type(QStringLiteral("x"));
    m_owner.pickAnswer = QStringLiteral("/data/unit.cfg");
    m_harness.ClickCell(m_owner.list, 1, 3);
    EXPECT_EQ(m_owner.edits, QStringList({"0,1:name 0x"}));
    EXPECT_TRUE(m_owner.pickerSawEditing); // no hot cell while the picker is up
    EXPECT_EQ(m_owner.browses, QStringList({"1,3:/data/unit.cfg"}));
    EXPECT_EQ(m_owner.list->GetItemText(1, 3), "/data/unit.cfg");
    EXPECT_FALSE(m_owner.list->IsEditing());

    m_owner.pickAnswer.clear(); // cancelled
    m_harness.ClickCell(m_owner.list, 1, 3);
    EXPECT_EQ(m_owner.browses, QStringList({"1,3:/data/unit.cfg", "1,3:"}));
    EXPECT_EQ(m_owner.list->GetItemText(1, 3), "/data/unit.cfg");
}

TEST_F(InCellListCtrlTest, RowsThatGoWhileThePickerRunsHearNothingOfIt)
{
    m_owner.pickAnswer = QStringLiteral("/data/unit.cfg");
    // The owner would log even an empty answer, so an empty browses list means that no end was
    // told at all.
    m_owner.duringPick = [this] { m_owner.list->DeleteAllItems(); };
    m_harness.ClickCell(m_owner.list, 2, 3);
    EXPECT_TRUE(m_owner.browses.isEmpty());
    EXPECT_FALSE(m_owner.list->IsEditing());
}

TEST_F(InCellListCtrlTest, RowsGoWithAnOpenEditorUnended)
{
    m_harness.ClickCell(m_owner.list, 0, 1);
    m_owner.list->DeleteAllItems();
    // Losing the focus normally ends an edit; here it must not bring a late end for a row that is
    // gone.
    m_harness.Leave();
    EXPECT_FALSE(m_owner.list->CellEdit()->isVisible());
    EXPECT_TRUE(m_owner.edits.isEmpty());
}

} // namespace
