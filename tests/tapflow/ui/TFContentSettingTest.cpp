// The message content editors under offscreen QTest, driven as their owner pages and the engineer
// drive them: created over the owner's placeholder, filled and read back, send modes switched,
// text typed and pasted against the limits, keywords chosen from the menu and Enter and Escape
// pressed.

#include "KeywordFixture.h"
#include "PageHarness.h"
#include "TFContentEdit.h"
#include "TFContentSetting.h"
#include "TFContentSettingSMS.h"
#include "TFKeywordMenu.h"

#include "DeviceConfig.h"
#include "properties/DeviceIOProperty.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

QString Letters(int count)
{
    return QString(count, u'a');
}

// Installs a runner that answers the id along the path of the menu, and restores the popup.
class ScriptedMenu {
public:
    // The runner captures this object's address, which is why the class cannot be copied and why
    // the object must live as long as its runner is installed.
    explicit ScriptedMenu(QStringList path)
    {
        SetKeywordMenuRunner([this, path](QMenu& menu, const QPoint&) {
            ++runs;
            // A QPointer turns null when its object is destroyed, so after the command a test can
            // tell whether the menu was released without touching freed memory.
            shown = &menu;
            lines = MenuLines(menu);
            // findChildren searches recursively by default, so sub-menus nested in other sub-menus
            // are recorded too.
            for (QMenu* sub : menu.findChildren<QMenu*>())
                subMenus.emplace_back(sub);
            // An empty path answers 0, which stands for a menu closed without a choice. A path
            // that matches no item gives 0 as well.
            return path.isEmpty() ? 0 : FindItemId(menu, path);
        });
    }
    ~ScriptedMenu() { SetKeywordMenuRunner({}); }
    ScriptedMenu(const ScriptedMenu&) = delete;
    ScriptedMenu& operator=(const ScriptedMenu&) = delete;

    int runs = 0;
    QPointer<QMenu> shown;
    std::vector<QPointer<QMenu>> subMenus;
    QStringList lines;
};

class ContentEditorTest : public KeywordFixture {
protected:
    // Puts the editor over a placeholder of a host window, as the owner pages do.
    template <typename Editor>
    Editor* Embed(std::unique_ptr<Editor>& holder, CDeviceConfig* config = nullptr)
    {
        m_placeholder = new QLabel(m_harness.Window());
        m_placeholder->setGeometry(24, 36, 10, 10);
        m_placeholder->hide();
        holder = std::make_unique<Editor>(m_harness.Window());
        // The configuration is handed over before the editor is created, and a test without
        // keywords passes null.
        holder->SetDeviceConfig(config);
        EXPECT_TRUE(holder->CreateOver(m_harness.Window(), m_placeholder));
        m_harness.Settle();
        return holder.get();
    }

    static void ClickMode(CTFContentSettingBase& editor, int mode)
    {
        QRadioButton* radio = editor.SendModeRadio(mode);
        ASSERT_TRUE(radio && radio->isVisible());
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
    }

    // Reads the checked state and not the visibility, so a mode whose radio is hidden is still
    // reported. Returns -1 when no radio is checked.
    static int CheckedMode(const CTFContentSettingBase& editor)
    {
        int checked = -1;
        for (int mode = 0; mode < 3; ++mode) {
            if (editor.SendModeRadio(mode)->isChecked()) {
                EXPECT_EQ(checked, -1) << "two radios checked";
                checked = mode;
            }
        }
        return checked;
    }

    // Focus comes first so that the keys reach the edit, and the caret goes to the end so that the
    // text is appended. The characters arrive as separate key presses, so the limit can cut the
    // text in the middle.
    void TypeInto(CTFContentSettingBase& editor, const QString& text)
    {
        m_harness.Focus(editor.ContentEdit());
        editor.ContentEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor.ContentEdit(), text);
        m_harness.Settle();
    }

    static QString Text(const CTFContentSettingBase& editor) { return editor.ContentEdit()->toPlainText(); }

    CPageHarness m_harness;
    QLabel* m_placeholder = nullptr;
};

TEST_F(ContentEditorTest, TheEditorStandsOverThePlaceholderAtItsOwnSize)
{
    std::unique_ptr<CTFContentSetting> holder;
    CTFContentSetting* editor = Embed(holder);
    EXPECT_EQ(editor->parentWidget(), m_harness.Window());
    EXPECT_EQ(editor->pos(), QPoint(24, 36));
    // Equal minimum and maximum sizes mean the editor has a fixed size of its own; it takes only
    // its position from the 10 by 10 placeholder.
    EXPECT_EQ(editor->size(), editor->minimumSize());
    EXPECT_EQ(editor->size(), editor->maximumSize());
    EXPECT_GT(editor->width(), m_placeholder->width());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->TemplateId(), CTFContentSettingBase::kTemplateId);

    // A fresh editor: ASCII, empty, Keyword Lookup on, the template's counter text.
    EXPECT_EQ(CheckedMode(*editor), kTFSendAscii);
    EXPECT_TRUE(Text(*editor).isEmpty());
    EXPECT_TRUE(editor->KeywordButton()->isEnabled());
    // This wording stands until the first count replaces it with the "character limit" form, which
    // is why the untouched editor is checked separately.
    EXPECT_EQ(editor->CounterLabel()->text(), QStringLiteral("0 (200 characters max.)"));
    EXPECT_TRUE(editor->IsWithinLimit());
    const TFMessageContent content = editor->GetContent();
    EXPECT_EQ(content.sendMode, kTFSendAscii);
    EXPECT_TRUE(content.text.isEmpty());
}

// The placeholder's position is relative to the panel, so the panel's offset has to be added: 100
// + 7 = 107 and 50 + 9 = 59.
TEST_F(ContentEditorTest, APlaceholderInsideAChildOfTheOwnerIsFoundInOwnerCoordinates)
{
    auto* panel = new QWidget(m_harness.Window());
    panel->setGeometry(100, 50, 300, 200);
    auto* placeholder = new QLabel(panel);
    placeholder->setGeometry(7, 9, 10, 10);
    CTFContentSettingSMS editor(m_harness.Window());
    ASSERT_TRUE(editor.CreateOver(m_harness.Window(), placeholder));
    EXPECT_EQ(editor.pos(), QPoint(107, 59));
    EXPECT_EQ(editor.SendModeRadio(kTFSendAscii)->text(), QStringLiteral("Send as GSM 7-bit alphabet"));
}

// One case of the general editor. The fields up to typed say what is done to it, the rest what
// must be seen afterwards. The length is in characters, while the counter shows characters times
// the length factor, so 150 characters in UNICODE read as 300.
struct ModeRow {
    const char* name;
    std::optional<TFMessageContent> content; // SetContent first, when given
    std::vector<int> clicks;                 // then the radios clicked
    int typed;                               // then so many characters typed at the end
    int mode;
    int length;
    const char* counter;
    bool within;
    // Counted in characters, not in counter units: a limit of 200 lets 200 characters be typed in
    // ASCII and 100 in UNICODE.
    int editLimit;
    bool lookup;
};

// Googletest finds this overload by argument type and prints the row's name in messages instead of
// the raw bytes of the struct.
void PrintTo(const ModeRow& row, std::ostream* out)
{
    *out << row.name;
}

class ContentModeTest : public ContentEditorTest, public ::testing::WithParamInterface<ModeRow> {};

// Runs content, clicks and typing in that order, so the clicks act on text already present and the
// typing meets the limit of the final mode.
TEST_P(ContentModeTest, CountsLimitsAndFlags)
{
    const ModeRow& row = GetParam();
    std::unique_ptr<CTFContentSetting> holder;
    CTFContentSetting* editor = Embed(holder);
    if (row.content)
        editor->SetContent(*row.content);
    for (int mode : row.clicks)
        ClickMode(*editor, mode);
    if (row.typed)
        TypeInto(*editor, QString(row.typed, u'b'));
    EXPECT_EQ(CheckedMode(*editor), row.mode);
    EXPECT_EQ(Text(*editor).size(), row.length);
    EXPECT_EQ(editor->CounterLabel()->text(), QString::fromLatin1(row.counter));
    EXPECT_EQ(editor->IsWithinLimit(), row.within);
    EXPECT_EQ(editor->ContentEdit()->Limit(), row.editLimit);
    EXPECT_EQ(editor->KeywordButton()->isEnabled(), row.lookup);
    EXPECT_EQ(editor->GetLengthFactor(), row.mode == kTFSendUnicode ? 2 : 1);
    const TFMessageContent content = editor->GetContent();
    EXPECT_EQ(content.sendMode, row.mode);
    EXPECT_EQ(content.text, Text(*editor));
}

// 150 characters lie between the two limits: they fit as ASCII, but count 300 against 200 once the
// mode is UNICODE.
const TFMessageContent kAscii150{kTFSendAscii, Letters(150)};

// SetContent is not cut at the limit, but typing is: 195 + 9 would make 204 and stops at 200, and
// 95 + 9 in UNICODE stops at 100. Text already over a lowered limit is kept whole and takes no
// more keys. Hex counts as within the limit even at 250 characters, though typing in it still
// stops at 200. The names become part of the test names, so they must be unique and consist of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rows, ContentModeTest,
    ::testing::Values(
        ModeRow{"Fresh", std::nullopt, {}, 0, 0, 0, "0 (200 characters max.)", true, 200, true},
        ModeRow{"Ascii150", kAscii150, {}, 0, 0, 150, "150 (character limit=200)", true, 200, true},
        ModeRow{"Ascii150ToUnicodeKeepsEveryCharacter", kAscii150, {1}, 0, 1, 150, "300 (character limit=200)", false, 100, true},
        ModeRow{"BackToAscii", kAscii150, {1, 0}, 0, 0, 150, "150 (character limit=200)", true, 200, true},
        ModeRow{"Unicode100", TFMessageContent{1, Letters(100)}, {}, 0, 1, 100, "200 (character limit=200)", true, 100, true},
        ModeRow{"Unicode101", TFMessageContent{1, Letters(101)}, {}, 0, 1, 101, "202 (character limit=200)", false, 100, true},
        ModeRow{"HexDisablesLookup", TFMessageContent{2, QStringLiteral("01,02")}, {}, 0, 2, 5, "5 (character limit=200)", true, 200, false},
        ModeRow{"HexLongStaysWithin", TFMessageContent{2, Letters(250)}, {}, 0, 2, 250, "250 (character limit=200)", true, 200, false},
        ModeRow{"HexThenUnicodeEnablesLookup", std::nullopt, {2, 1}, 0, 1, 0, "0 (character limit=200)", true, 100, true},
        ModeRow{"ModeOutsideTheRadiosLeavesThem", TFMessageContent{7, Letters(3)}, {}, 0, 0, 3, "3 (character limit=200)", true, 200, true},
        ModeRow{"AsciiTypingStopsAt200", TFMessageContent{0, Letters(195)}, {}, 9, 0, 200, "200 (character limit=200)", true, 200, true},
        ModeRow{"UnicodeTypingStopsAt100", TFMessageContent{1, Letters(95)}, {}, 9, 1, 100, "200 (character limit=200)", true, 100, true},
        ModeRow{"ALowerLimitOnlyStopsTyping", kAscii150, {1}, 4, 1, 150, "300 (character limit=200)", false, 100, true},
        ModeRow{"HexTypingStopsAt200", TFMessageContent{2, Letters(198)}, {}, 5, 2, 200, "200 (character limit=200)", true, 200, false}),
    [](const ::testing::TestParamInfo<ModeRow>& info) { return std::string(info.param.name); });

// Starts from UNICODE, not from the default mode, to show that the checked radio is kept and not
// reset to ASCII. The text is replaced all the same, and 12 characters at two units each give 24.
TEST_F(ContentEditorTest, AModeOutsideTheRadiosLeavesTheCheckedOne)
{
    std::unique_ptr<CTFContentSetting> holder;
    CTFContentSetting* editor = Embed(holder);
    editor->SetContent({kTFSendUnicode, Letters(10)});
    editor->SetContent({-1, Letters(12)});
    EXPECT_EQ(CheckedMode(*editor), kTFSendUnicode);
    EXPECT_EQ(editor->CounterLabel()->text(), QStringLiteral("24 (character limit=200)"));
    EXPECT_EQ(editor->GetContent().sendMode, kTFSendUnicode);
}

TEST_F(ContentEditorTest, HiddenOptionsOnlyTurnInvisibleAndTheStoredModeIsStillShown)
{
    std::unique_ptr<CTFContentSetting> holder;
    CTFContentSetting* editor = Embed(holder);
    editor->HideHexOption();
    EXPECT_FALSE(editor->SendModeRadio(kTFSendHex)->isVisible());
    EXPECT_TRUE(editor->SendModeRadio(kTFSendUnicode)->isVisible());
    EXPECT_EQ(CheckedMode(*editor), kTFSendAscii);
    editor->HideUnicodeAndHexOptions();
    EXPECT_FALSE(editor->SendModeRadio(kTFSendUnicode)->isVisible());
    EXPECT_TRUE(editor->SendModeRadio(kTFSendAscii)->isVisible());
    EXPECT_EQ(CheckedMode(*editor), kTFSendAscii);

    // The hex radio is hidden but still takes the stored mode, so reading the content back returns
    // hex and the keyword button goes off with it.
    editor->SetContent({kTFSendHex, QStringLiteral("0A,0B")});
    EXPECT_EQ(CheckedMode(*editor), kTFSendHex);
    EXPECT_FALSE(editor->KeywordButton()->isEnabled());
    EXPECT_EQ(editor->GetContent().sendMode, kTFSendHex);
}

// With 190 characters present and a limit of 200, the first 10 of the 30 pasted characters go in
// and the rest are dropped.
TEST_F(ContentEditorTest, PastingStopsAtTheLimitAndAFullEditKeepsItsSelection)
{
    std::unique_ptr<CTFContentSetting> holder;
    CTFContentSetting* editor = Embed(holder);
    editor->SetContent({kTFSendAscii, Letters(190)});
    QApplication::clipboard()->setText(QString(30, u'z'));
    m_harness.Focus(editor->ContentEdit());
    editor->ContentEdit()->moveCursor(QTextCursor::End);
    editor->ContentEdit()->paste();
    EXPECT_EQ(Text(*editor), Letters(190) + QString(10, u'z'));

    // Over the limit after a switch to UNICODE: nothing fits, and the selection stays.
    ClickMode(*editor, kTFSendUnicode);
    // Moving to the start without keeping the anchor drops the full selection, and the next step
    // selects just the first character. Replacing it would still leave 199 characters against a
    // limit of 100, so there is no room for the paste and the selected character must not be
    // deleted either.
    editor->ContentEdit()->selectAll();
    editor->ContentEdit()->moveCursor(QTextCursor::Start);
    editor->ContentEdit()->moveCursor(QTextCursor::Right, QTextCursor::KeepAnchor);
    editor->ContentEdit()->paste();
    EXPECT_EQ(Text(*editor).size(), 200);
    EXPECT_EQ(editor->ContentEdit()->textCursor().selectedText(), QStringLiteral("a"));
}

// A plain QDialog closes on Escape, and Enter can press its default button. Keys that a child
// widget leaves unhandled travel up to its parent, so the editor has to keep them from reaching
// its owner.
TEST_F(ContentEditorTest, EnterAndEscapeCloseNothing)
{
    QDialog owner(m_harness.Window());
    auto* placeholder = new QLabel(&owner);
    placeholder->setGeometry(10, 10, 5, 5);
    placeholder->hide();
    owner.resize(800, 300);
    // Declared after the owner, so it is destroyed first and the dialog does not try to delete an
    // object on the stack.
    CTFContentSetting editor(&owner);
    ASSERT_TRUE(editor.CreateOver(&owner, placeholder));
    owner.show();
    m_harness.Settle();
    for (QWidget* target : std::initializer_list<QWidget*>{editor.SendModeRadio(kTFSendUnicode), editor.ContentEdit()}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
        m_harness.Settle();
        EXPECT_TRUE(owner.isVisible());
        EXPECT_TRUE(editor.isVisible());
        // QDialog::Rejected is 0 too, so this line catches an accepted dialog, while a rejected
        // one shows up in the visibility check above.
        EXPECT_EQ(owner.result(), 0);
    }
}

// SMS editor: the limit is the owner's, or 120 and 60 while the fixed-limit flag is set.
struct SmsRow {
    const char* name;
    int characterLimit; // 0: the default
    int fixed;
    TFMessageContent content;
    std::vector<int> clicks;
    int typed;
    int length;
    const char* counter;
    bool within;
    int editLimit;
};

void PrintTo(const SmsRow& row, std::ostream* out)
{
    *out << row.name;
}

class SmsModeTest : public ContentEditorTest, public ::testing::WithParamInterface<SmsRow> {};

// The limits are set before the content because a new character limit takes effect at the next
// count, which SetContent brings about. SetFixedLimit is called for the rows with 0 as well.
TEST_P(SmsModeTest, CountsLimitsAndFlags)
{
    const SmsRow& row = GetParam();
    std::unique_ptr<CTFContentSettingSMS> holder;
    CTFContentSettingSMS* editor = Embed(holder);
    if (row.characterLimit)
        editor->SetCharacterLimit(row.characterLimit);
    editor->SetFixedLimit(row.fixed);
    editor->SetContent(row.content);
    for (int mode : row.clicks)
        ClickMode(*editor, mode);
    if (row.typed)
        TypeInto(*editor, QString(row.typed, u'b'));
    EXPECT_EQ(Text(*editor).size(), row.length);
    EXPECT_EQ(editor->CounterLabel()->text(), QString::fromLatin1(row.counter));
    EXPECT_EQ(editor->IsWithinLimit(), row.within);
    EXPECT_EQ(editor->ContentEdit()->Limit(), row.editLimit);
}

// An odd limit is halved upwards for typing: 121 allows 61 UNICODE characters, which count 122 and
// are over the limit, while 60 count 120 and fit. With the flag set, limits of 100, 200 and 300
// all give way to 120, or 60 characters in UNICODE. As in the general editor, hex text over the
// limit still counts as within it.
INSTANTIATE_TEST_SUITE_P(
    Rows, SmsModeTest,
    ::testing::Values(
        SmsRow{"GsmTypingStopsAt120", 0, 0, {0, Letters(115)}, {}, 9, 120, "120 (character limit=120)", true, 120},
        SmsRow{"UnicodeTypingStopsAt60", 0, 0, {1, Letters(55)}, {}, 9, 60, "120 (character limit=120)", true, 60},
        SmsRow{"Gsm100ToUnicodeKeepsItsCharacters", 0, 0, {0, Letters(100)}, {1}, 0, 100, "200 (character limit=120)", false, 60},
        SmsRow{"Limit100UnicodeAllows50", 100, 0, {1, Letters(45)}, {}, 9, 50, "100 (character limit=100)", true, 50},
        SmsRow{"Limit100Gsm", 100, 0, {0, Letters(95)}, {}, 9, 100, "100 (character limit=100)", true, 100},
        SmsRow{"Limit121TypesOneMoreThanItStores", 121, 0, {1, Letters(58)}, {}, 9, 61, "122 (character limit=121)", false, 61},
        SmsRow{"Limit121StoresSixty", 121, 0, {1, Letters(60)}, {}, 0, 60, "120 (character limit=121)", true, 61},
        SmsRow{"Limit121Gsm", 121, 0, {0, Letters(120)}, {}, 5, 121, "121 (character limit=121)", true, 121},
        SmsRow{"FixedIgnoresTheLimitUnicode", 100, 1, {1, Letters(55)}, {}, 9, 60, "120 (character limit=120)", true, 60},
        SmsRow{"FixedIgnoresTheLimitGsm", 300, 1, {0, Letters(118)}, {}, 9, 120, "120 (character limit=120)", true, 120},
        SmsRow{"FixedUnicodeOverSixty", 200, 1, {1, Letters(61)}, {}, 0, 61, "122 (character limit=120)", false, 60},
        SmsRow{"HexStaysWithin", 0, 0, {2, Letters(130)}, {}, 0, 130, "130 (character limit=120)", true, 120}),
    [](const ::testing::TestParamInfo<SmsRow>& info) { return std::string(info.param.name); });

// The counter as each text change leaves it: the SMS editor sets the mode before the text, the
// general editor the text before the mode.
TEST_F(ContentEditorTest, SmsSetContentCountsInTheNewModeFromTheFirstCount)
{
    std::unique_ptr<CTFContentSettingSMS> sms;
    std::unique_ptr<CTFContentSetting> general;
    QStringList smsCounts;
    QStringList generalCounts;
    Embed(sms);
    // Connected after the editor was created, so slots connected to this signal during creation
    // run first and the label is read after they have updated it.
    QObject::connect(sms->ContentEdit(), &QPlainTextEdit::textChanged, sms.get(),
            [&] { smsCounts << sms->CounterLabel()->text(); });
    Embed(general);
    QObject::connect(general->ContentEdit(), &QPlainTextEdit::textChanged, general.get(),
            [&] { generalCounts << general->CounterLabel()->text(); });
    sms->SetContent({kTFSendUnicode, Letters(10)});
    general->SetContent({kTFSendUnicode, Letters(10)});
    // Each editor changes its text once. The SMS editor is already in UNICODE then and counts 10 x
    // 2 = 20, while the general editor still counts 10 in ASCII and reaches 20 when the mode
    // follows.
    EXPECT_EQ(smsCounts, QStringList{QStringLiteral("20 (character limit=120)")});
    EXPECT_EQ(generalCounts, QStringList{QStringLiteral("10 (character limit=200)")});
    EXPECT_EQ(general->CounterLabel()->text(), QStringLiteral("20 (character limit=200)"));
}

// 70 UNICODE characters count 140, which fits 200 but not the fixed 120. Switching the flag
// updates the verdict at once, and switching it on also renews the counter and the typing limit.
TEST_F(ContentEditorTest, SmsFixedLimitActsAtOnceAndTheCharacterLimitAtTheNextCount)
{
    std::unique_ptr<CTFContentSettingSMS> holder;
    CTFContentSettingSMS* editor = Embed(holder);
    editor->SetCharacterLimit(200);
    editor->SetContent({kTFSendUnicode, Letters(70)});
    EXPECT_TRUE(editor->IsWithinLimit());
    EXPECT_EQ(editor->ContentEdit()->Limit(), 100);
    editor->SetFixedLimit(1);
    EXPECT_FALSE(editor->IsWithinLimit());
    EXPECT_EQ(editor->ContentEdit()->Limit(), 60);
    EXPECT_EQ(editor->CounterLabel()->text(), QStringLiteral("140 (character limit=120)"));
    editor->SetFixedLimit(0);
    EXPECT_TRUE(editor->IsWithinLimit());

    // The lower limit is stored, but the verdict, the counter and the typing limit still come from
    // the old 200 until something triggers a count.
    editor->SetCharacterLimit(100);
    EXPECT_TRUE(editor->IsWithinLimit());
    EXPECT_EQ(editor->CounterLabel()->text(), QStringLiteral("140 (character limit=200)"));
    EXPECT_EQ(editor->ContentEdit()->Limit(), 100);
    // The 71st character gets in because the typing limit is still 100. Its count of 142 is then
    // measured against the new limit of 100.
    TypeInto(*editor, QStringLiteral("c"));
    EXPECT_EQ(Text(*editor).size(), 71);
    EXPECT_FALSE(editor->IsWithinLimit());
    EXPECT_EQ(editor->CounterLabel()->text(), QStringLiteral("142 (character limit=100)"));
    EXPECT_EQ(editor->ContentEdit()->Limit(), 100) << "the typing limit follows at the next mode change";
    // UNICODE is already checked, yet clicking it again works out the typing limit afresh: 100 / 2
    // = 50.
    ClickMode(*editor, kTFSendUnicode);
    EXPECT_EQ(editor->ContentEdit()->Limit(), 50);
}

// Keyword insertion through the fixed table and the map of the last menu.
class KeywordInsertTest : public ContentEditorTest {
protected:
    // Two listed channels and two registers from IRCount make four channels, whose flat indexes 0
    // to 3 give the aliases Tank0 to Tank3.
    CDeviceConfig* MakeChannels()
    {
        AddUnit(QStringLiteral("KW-MAIN"), {kIoKindDI, kIoKindAI}, false, QString(), QStringLiteral("IRCount=2\n"));
        CDeviceConfig* config = MakeConfig(QStringLiteral("KW-MAIN"));
        NameChannels(config, 0, QStringLiteral("Tank"));
        return config;
    }
};

TEST_F(KeywordInsertTest, AKeywordReplacesTheSelectionAndTheCaretStandsAfterIt)
{
    std::unique_ptr<CTFContentSetting> holder;
    CTFContentSetting* editor = Embed(holder);
    editor->SetContent({kTFSendAscii, QStringLiteral("Hello World")});
    QTextCursor cursor = editor->ContentEdit()->textCursor();
    // Positions 6 to 11 select "World". The keyword is 7 characters long, so the caret ends at 6 +
    // 7 = 13.
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    editor->ContentEdit()->setTextCursor(cursor);
    editor->OnKeywordCommand(34768);
    EXPECT_EQ(Text(*editor), QStringLiteral("Hello $<DATE>"));
    EXPECT_EQ(editor->ContentEdit()->textCursor().position(), 13);
    EXPECT_FALSE(editor->ContentEdit()->textCursor().hasSelection());
    EXPECT_EQ(editor->CounterLabel()->text(), QStringLiteral("13 (character limit=200)"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("$<DATE>"));

    // Setting the position without keeping the anchor leaves a bare caret, so this time nothing is
    // replaced and the caret ends at 1 + 7 = 8.
    cursor.setPosition(1);
    editor->ContentEdit()->setTextCursor(cursor);
    editor->OnKeywordCommand(34769);
    EXPECT_EQ(Text(*editor), QStringLiteral("H$<TIME>ello $<DATE>"));
    EXPECT_EQ(editor->ContentEdit()->textCursor().position(), 8);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("$<TIME>"));
}

// UNICODE allows 100 characters and 97 are present, so just the first three of the keyword go in.
// It is cut like typed text, not refused as a whole.
TEST_F(KeywordInsertTest, AKeywordObeysTheTypingLimit)
{
    std::unique_ptr<CTFContentSetting> holder;
    CTFContentSetting* editor = Embed(holder);
    editor->SetContent({kTFSendUnicode, Letters(97)});
    editor->ContentEdit()->moveCursor(QTextCursor::End);
    editor->OnKeywordCommand(34770);
    EXPECT_EQ(Text(*editor), Letters(97) + QStringLiteral("$<I"));
    EXPECT_EQ(editor->CounterLabel()->text(), QStringLiteral("200 (character limit=200)"));
    EXPECT_TRUE(editor->IsWithinLimit());
}

// Ids from 37768 give a channel's value keyword and ids from 47768 its name, each with the flat
// channel index added. Both depend on the map that a menu leaves behind, so they insert nothing
// before the first lookup. 36000 lies below the channel ids but has no keyword either.
TEST_F(KeywordInsertTest, IdsComeFromTheFixedTableUpTo37767AndFromTheLastMenuAbove)
{
    std::unique_ptr<CTFContentSetting> holder;
    CTFContentSetting* editor = Embed(holder, MakeChannels());
    editor->OnKeywordCommand(34773); // in the fixed table, not offered by the menu
    EXPECT_EQ(Text(*editor), QStringLiteral("$<IP1>"));
    editor->OnKeywordCommand(35268);
    EXPECT_EQ(Text(*editor), QStringLiteral("$<IP1>$<CellularIP>"));
    // No menu yet: channel ids insert nothing, and neither do ids outside the editors' range.
    for (int id : {37768, 47768, 34767, 77769, 36000})
        editor->OnKeywordCommand(id);
    EXPECT_EQ(Text(*editor), QStringLiteral("$<IP1>$<CellularIP>"));

    {
        // The block ends the scripted runner before the commands that follow, which pass ids
        // directly and open no menu.
        ScriptedMenu menu({QStringLiteral("Slot-00 Channel Tags"), QStringLiteral("AI"), QStringLiteral("<Tank1> Status")});
        // Clears the earlier keywords so that the text shows just what the menu choice inserted.
        editor->SetContent({kTFSendAscii, QString()});
        QTest::mouseClick(editor->KeywordButton(), Qt::LeftButton);
        EXPECT_EQ(menu.runs, 1);
        EXPECT_EQ(Text(*editor), QStringLiteral("$<IO040000>"));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("$<IO040000>"));
        // The menu and every sub-menu went once the choice was made.
        EXPECT_TRUE(menu.shown.isNull());
        EXPECT_FALSE(menu.subMenus.empty());
        for (const QPointer<QMenu>& sub : menu.subMenus)
            EXPECT_TRUE(sub.isNull());
    }
    // The map of that menu stays for the next command.
    EXPECT_EQ(editor->GetKeywordMap().at(47768 + 3), QStringLiteral("Tank3"));
    editor->OnKeywordCommand(47768 + 3);
    EXPECT_EQ(Text(*editor), QStringLiteral("$<IO040000>Tank3"));
    // Index 2 is the first IRCount register, so the numbering runs on from the listed channels
    // without a gap.
    editor->OnKeywordCommand(37768 + 2);
    EXPECT_EQ(Text(*editor), QStringLiteral("$<IO040000>Tank3$<IO080000>"));
}

TEST_F(KeywordInsertTest, TheMenuListsTheLiveConfigurationAndNothingChosenChangesNothing)
{
    CDeviceConfig* config = MakeChannels();
    std::unique_ptr<CTFContentSettingSMS> holder;
    CTFContentSettingSMS* editor = Embed(holder, config);
    editor->SetContent({kTFSendAscii, QStringLiteral("keep")});
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    // Renamed after the editor received its configuration: the menu must show Door and not Tank0,
    // which proves it is built at each lookup and not when the editor is created.
    IOOf(config, 0)->GetChannel(0)->SetAlias(QStringLiteral("Door"));
    ScriptedMenu menu({});
    editor->OnKeywordLookup();
    EXPECT_EQ(menu.runs, 1);
    EXPECT_TRUE(menu.lines.contains(QStringLiteral("    <Door> Name #47768")));
    EXPECT_EQ(Text(*editor), QStringLiteral("keep"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("clip"));
    // The map is refreshed even though nothing was chosen, so a later command with this id would
    // insert the new alias.
    EXPECT_EQ(editor->GetKeywordMap().at(47768), QStringLiteral("Door"));
}

} // namespace
