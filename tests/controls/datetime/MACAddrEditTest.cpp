// The MAC-address edit: typing, backspace, clear, cut and paste rules on the text-and-selection
// model, and the keys of the line edit that reach them.

#include "MACAddrEdit.h"
#include "MACAddrModel.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the editing rules twice: directly on the text-and-selection model, and through key events
// sent to the line edit. The model part is a table of cases, where a state is set, one operation
// is run, and the text and both selection ends are compared. The widget part needs a shown and
// focused edit and repeats a few of the rules by keyboard, along with the handling of the Ctrl key
// and the clipboard. Settings of the model, the mask and the accepted characters, have a test of
// their own.
enum class Op { Type, Clear, Paste };

// One row of the table: the state before, the operation with its input, and the state expected
// after it. Equal start and end values mean a bare caret.
struct EditCase {
    const char* name;
    const char* text;
    int selStart, selEnd;
    Op op;
    const char* input; // typed characters ('\b' is backspace) or clipboard text
    const char* expectText;
    int expectStart, expectEnd;
};

class MacModel : public ::testing::TestWithParam<EditCase> {};

} // namespace

TEST_P(MacModel, Edits)
{
    const EditCase& c = GetParam();
    CMACAddrModel model;
    model.SetState(QString::fromLatin1(c.text), c.selStart, c.selEnd);
    const QString input = QString::fromLatin1(c.input);
    switch (c.op) {
    // Characters go in one at a time, so the caret left by one is the starting point of the next.
    // Typing "1234" thus passes the colon place between 2 and 3, where the model adds the colon
    // itself.
    case Op::Type:
        for (const QChar ch : input)
            model.TypeChar(ch);
        break;
    case Op::Clear: model.Clear(); break;
    case Op::Paste: model.Paste(input); break;
    }
    EXPECT_EQ(model.Text().toStdString(), c.expectText);
    EXPECT_EQ(model.SelStart(), c.expectStart);
    EXPECT_EQ(model.SelEnd(), c.expectEnd);
}

// Inside the text, removed digits become 0 and the length stays; at the end they are cut off.
// Pasting walks clipboard and mask together: a character that falls on a colon place is used up by
// the colon, so "123456789ABC" loses 3, 6, 9 and C. A character that is not accepted becomes 0. At
// a bare caret the room left in the mask limits the paste: 14 of 17 places filled leave 3, so
// "FFFFFF" gives F, F and the colon, and the caret ends at 6. Over a selection, a short clip
// leaves the remaining characters alone.
INSTANTIATE_TEST_SUITE_P(
    Rules, MacModel,
    ::testing::Values(
        EditCase{"TypeDigits", "", 0, 0, Op::Type, "1234", "12:34", 5, 5},
        EditCase{"TypeLowerCase", "12:34", 5, 5, Op::Type, "ab", "12:34:AB", 8, 8},
        EditCase{"ColonAtItsPlace", "12", 2, 2, Op::Type, ":", "12:", 3, 3},
        EditCase{"ColonAtDigitPlace", "1", 1, 1, Op::Type, ":", "1", 1, 1},
        EditCase{"NotAHexDigit", "12", 2, 2, Op::Type, "G", "12", 2, 2},
        EditCase{"Overtype", "12:34:56", 0, 0, Op::Type, "9", "92:34:56", 1, 1},
        EditCase{"TypeOverSelection", "12:34:56", 3, 5, Op::Type, "7", "12:74:56", 4, 4},
        EditCase{"FullMaskTakesNoMore", "12:34:56:78:9A:BC", 17, 17, Op::Type, "1", "12:34:56:78:9A:BC", 17, 17},
        EditCase{"ControlCharacter", "12", 1, 1, Op::Type, "\x16", "12", 1, 1},
        EditCase{"BackspaceAtEnd", "12:34", 5, 5, Op::Type, "\b", "12:3", 4, 4},
        EditCase{"BackspaceInside", "12:34", 2, 2, Op::Type, "\b", "10:34", 1, 1},
        EditCase{"BackspaceAfterInnerColon", "12:34", 3, 3, Op::Type, "\b", "12:34", 2, 2},
        EditCase{"BackspaceAfterEndColon", "12:", 3, 3, Op::Type, "\b", "12", 2, 2},
        EditCase{"BackspaceAtStart", "12", 0, 0, Op::Type, "\b", "12", 0, 0},
        EditCase{"BackspaceSelectionInside", "12:34:56", 1, 4, Op::Type, "\b", "10:04:56", 1, 1},
        EditCase{"ClearInside", "12:34:56", 3, 5, Op::Clear, "", "12:00:56", 3, 5},
        EditCase{"ClearToEnd", "12:34:56", 5, 8, Op::Clear, "", "12:34", 5, 5},
        EditCase{"ClearBareCaret", "12:34:56", 4, 4, Op::Clear, "", "12:34:56", 4, 4},
        EditCase{"PasteIntoEmpty", "", 0, 0, Op::Paste, "12-34-56-78-9a-bc", "12:34:56:78:9A:BC", 17, 17},
        EditCase{"PasteNotAccepted", "", 0, 0, Op::Paste, "zz", "00", 2, 2},
        EditCase{"PasteWithoutSeparators", "", 0, 0, Op::Paste, "123456789ABC", "12:45:78:AB:", 12, 12},
        EditCase{"PasteIntoFullText", "12:34:56:78:9A:BC", 3, 3, Op::Paste, "FF", "12:34:56:78:9A:BC", 3, 3},
        EditCase{"PasteAtCaretFillsUpToTheMask", "12:34:56:78:9A", 3, 3, Op::Paste, "FFFFFF", "12:FF:56:78:9A",
                 6, 6},
        EditCase{"PasteOverSelection", "12:34:56", 3, 8, Op::Paste, "ab", "12:AB:56", 3, 8},
        EditCase{"PasteOverSelectionShortClip", "12:34:56", 0, 8, Op::Paste, "9", "92:34:56", 0, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MacModelSettings, RefusedMasksAndListsChangeNothing)
{
    CMACAddrModel model;
    model.SetState("12:34", 5, 5);
    EXPECT_FALSE(model.SetMaskText("#"));
    EXPECT_FALSE(model.SetMaskText("::"));
    EXPECT_FALSE(model.SetMaskText(QString(255, u'#')));
    EXPECT_FALSE(model.SetAcceptedChars({}));
    // The refused calls must leave both the text and the old mask as they were.
    EXPECT_EQ(model.Text(), "12:34");
    EXPECT_EQ(model.GetMaskText(), "##:##:##:##:##:##");

    EXPECT_TRUE(model.SetMaskText("##-##"));
    // A mask that is accepted empties the text, since the old text was laid out for another mask.
    EXPECT_EQ(model.Text(), "");
    for (const QChar c : QStringLiteral("1a2b"))
        model.TypeChar(c);
    EXPECT_EQ(model.Text(), "1A-2B");

    // Every character is upper-cased before the test, so lower-case entries accept nothing.
    EXPECT_TRUE(model.SetAcceptedChars({U'x', U'y', 0x10000 + U'Z'}));
    model.TypeChar(u'x');
    model.TypeChar(u'X');
    // The text was "1A-2B" before the new list, so the empty result also shows that an accepted
    // list clears it.
    EXPECT_EQ(model.Text(), "");
    model.TypeChar(u'z'); // only the low 16 bits of an entry count
    // 0x10000 + 'Z' is 0x1005A; its low 16 bits are 0x5A, which is 'Z', and the typed z is
    // upper-cased to the same value.
    EXPECT_EQ(model.Text(), "Z");
}

namespace {
// Each test gets a fresh edit that is shown, active and focused, the state it has when a user
// types into it.
struct MacEditFixture : ::testing::Test {
    void SetUp() override
    {
        edit.show();
        QApplication::setActiveWindow(&edit);
        edit.setFocus();
    }
    CMACAddrEdit edit;
};
} // namespace

TEST_F(MacEditFixture, KeysReachTheRules)
{
    QTest::keyClicks(&edit, "1234ab");
    EXPECT_EQ(edit.text(), "12:34:AB");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "12:34:A");
    // The arguments are start and length, so this selects places 3 and 4, the digits "34", which
    // Delete turns into zeros.
    edit.setSelection(3, 2);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "12:00:A");
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Right);
    QTest::keyClick(&edit, Qt::Key_Right);
    // Home and two steps right put the caret at 2, on the colon. The digit skips the colon and
    // overwrites the 0 at place 3.
    QTest::keyClicks(&edit, "7");
    EXPECT_EQ(edit.text(), "12:70:A");
}

TEST_F(MacEditFixture, CutClearsAndLeavesTheClipboard)
{
    QApplication::clipboard()->setText("keep");
    edit.setText("12:34:56");
    edit.setSelection(3, 2);
    // Ctrl is sent as a key press of its own, because the modifier on X alone is not enough for
    // the edit; the paste test below shows this for V.
    QTest::keyPress(&edit, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyRelease(&edit, Qt::Key_Control);
    EXPECT_EQ(edit.text(), "12:00:56");
    // The cut text is not copied, so the clipboard still has what was put there before.
    EXPECT_EQ(QApplication::clipboard()->text(), "keep");
}

TEST_F(MacEditFixture, PasteNeedsTheCtrlKeyDownInTheEdit)
{
    QApplication::clipboard()->setText("AB:CD");
    // Ctrl went down elsewhere: V with the modifier alone does nothing.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(&edit, &press);
    EXPECT_EQ(edit.text(), "");
    QTest::keyPress(&edit, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyRelease(&edit, Qt::Key_Control);
    EXPECT_EQ(edit.text(), "AB:CD");
    // Shift+Insert and Ctrl+Insert do nothing.
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ControlModifier);
    // The text fills 5 of the 17 places, so a paste would have had room and would show here.
    EXPECT_EQ(edit.text(), "AB:CD");
}
