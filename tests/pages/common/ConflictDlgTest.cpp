// The conflict dialog: caption and title, the three columns, and how each line is split into
// function and setting, including lines without brackets or with two closing brackets.

#include "ConflictDlg.h"

#include "ListCtrl.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// A conflict line and the two texts it should be split into.
struct SplitCase {
    const char* name;
    const char* line;
    const char* function;
    const char* setting;
};

class ConflictLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ConflictLineSplit, FunctionAndSetting)
{
    const SplitCase& c = GetParam();
    QString function;
    QString setting;
    CConflictDlg::SplitLine(QString::fromUtf8(c.line), function, setting);
    EXPECT_EQ(function.toStdString(), c.function);
    EXPECT_EQ(setting.toStdString(), c.setting);
}

// The function runs from after the opening bracket to the last closing one, the setting from after
// the first closing one, with its leading space kept. Two closing brackets therefore make the
// texts overlap: "[VOPC] x] AI-1" gives "VOPC] x" and " x] AI-1". Without a closing bracket the
// whole line is the setting; without an opening bracket ahead of the closing one the function is
// empty.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConflictLineSplit,
    ::testing::Values(SplitCase{"Usual", "[Data Logging] Tag DI-0", "Data Logging", " Tag DI-0"},
                      SplitCase{"NoBrackets", "Tag DI-0 removed", "", "Tag DI-0 removed"},
                      SplitCase{"TwoClosing", "[VOPC] x] AI-1", "VOPC] x", " x] AI-1"},
                      SplitCase{"OnlyClosing", "abc] def", "", " def"},
                      SplitCase{"OnlyOpening", "[abc def", "", "[abc def"},
                      SplitCase{"ClosingBeforeOpening", "a]b[c", "", "b[c"},
                      SplitCase{"Empty", "", "", ""}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(ConflictDlgTest, RowsNumberedInLineOrderUnderCaptionAndTitle)
{
    // The middle line has no brackets: its row must still be numbered, with an empty Function cell
    // and the whole text as Setting.
    const QStringList lines = {QStringLiteral("[Data Logging] Tag DI-0"), QStringLiteral("no brackets"),
                               QStringLiteral("[P2P] Rule 3")};
    CConflictDlg dialog(QStringLiteral("Delete this Slot"), QStringLiteral("Are you sure?"), lines);
    EXPECT_EQ(dialog.windowTitle(), "Delete this Slot");
    EXPECT_EQ(dialog.Title()->text(), "Are you sure?");
    CListCtrl* list = dialog.List();
    ASSERT_EQ(list->GetHeaderItemCount(), 3);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), "No.");
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), "Function");
    EXPECT_EQ(list->horizontalHeaderItem(2)->text(), "Setting");
    EXPECT_EQ(list->GetColumnWidth(0), 50);
    EXPECT_EQ(list->GetColumnWidth(1), 100);
    EXPECT_EQ(list->GetColumnWidth(2), 400);
    // The extended style is a set of flags; each is tested alone, so others may be set as well.
    EXPECT_TRUE(list->GetExtendedStyle() & CListCtrl::LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(list->GetExtendedStyle() & CListCtrl::LVS_EX_GRIDLINES);
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 0), "1");
    EXPECT_EQ(list->GetItemText(0, 1), "Data Logging");
    EXPECT_EQ(list->GetItemText(1, 0), "2");
    EXPECT_EQ(list->GetItemText(1, 1), "");
    EXPECT_EQ(list->GetItemText(1, 2), "no brackets");
    EXPECT_EQ(list->GetItemText(2, 0), "3");
    // The space after the bracket belongs to the setting and is not trimmed.
    EXPECT_EQ(list->GetItemText(2, 2), " Rule 3");
}

TEST(ConflictDlgTest, OkAndCancelAreTheResults)
{
    const QStringList lines = {QStringLiteral("[A] b")};
    // accept() and reject() are called directly and exec() is not, so the results can be read
    // without a modal loop.
    CConflictDlg ok(QString(), QString(), lines);
    ok.accept();
    EXPECT_EQ(ok.result(), QDialog::Accepted);
    CConflictDlg cancel(QString(), QString(), lines);
    cancel.reject();
    EXPECT_EQ(cancel.result(), QDialog::Rejected);
    EXPECT_EQ(lines.size(), 1); // the caller's list is untouched
}

} // namespace
