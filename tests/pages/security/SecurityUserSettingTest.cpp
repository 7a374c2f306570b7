// The login accounts page on the shipped models: one row per account with its permission, the
// warning while the administrator keeps the factory password (compared with the program's
// setting, never shown), the form that follows the chosen row, the Enable box stored at once
// (never on the administrator's row), Modify's checks in their order with each refusal's text,
// the stored name and password, masked password edits, and a K3100 head without accounts.

#include "SecurityUserSetting.h"

#include "SecurityPagesTestSupport.h"

#include "ListCtrlEx.h"

#include "DeviceDefaults.h"
#include "ProgramSettings.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace {

using Page = CSecurityUserSetting;

const QString kWarning = QStringLiteral("Please change the default password in consideration of higher security level.");
// The page gives this same text to the box and to the log, so one constant serves both checks.
const QString kMissing = QStringLiteral("Failed to get account information.");

// Each test gets a fresh configuration whose accounts hold the factory password, so opening a page
// brings up the warning unless the test changes the password or the setting first.
class SecurityUserSettingTest : public SecurityPagesTest {
protected:
    SecurityUserSettingTest() : m_config(Add("N7600-C8A2")) {}

    CAccountSetting* Account(int index) const { return Info(m_config)->GetAccount(index); }
    Page& Open() { return SecurityPagesTest::Open<Page>(m_config); }
    // Opens the page, chooses the row and fills the form, then clicks Modify.
    Page& Modify(int row, const QString& name, const QString& password, const QString& confirm)
    {
        // Each call opens a new page and destroys the one before it, so a reference a test got
        // earlier may not be used after calling this.
        Page& page = Open();
        // The row comes before the texts, because a row click refills the form from its account
        // and empties the password edits.
        m_harness.ClickCell(page.List(), row, Page::kTypeColumn);
        page.UsernameEdit()->setText(name);
        page.PasswordEdit()->setText(password);
        page.ConfirmEdit()->setText(confirm);
        // Cleared after opening and before the click, so the factory password warning is gone and
        // what is recorded comes from Modify alone.
        m_box.Recorder().Clear();
        m_log.Clear();
        m_harness.Click(page.ModifyButton());
        return page;
    }
    int Warnings()
    {
        int count = 0;
        // Adds 1 for a request that has both the exact text and the topmost-warning kind, and 0
        // otherwise.
        for (const PromptRequest& request : m_box.Recorder().Requests())
            count += request.text == kWarning && request.kind == PromptKind::TopmostWarning;
        return count;
    }
    // No text the user's log or a box got holds the password.
    void ExpectNowhere(const QString& password)
    {
        // Looks for the password anywhere in a line, so it is found inside a longer message too.
        for (const QString& line : m_log.Lines())
            EXPECT_FALSE(line.contains(password)) << qPrintable(line);
        for (const PromptRequest& request : m_box.Recorder().Requests())
            EXPECT_FALSE(request.text.contains(password)) << qPrintable(request.text);
    }

    CDeviceConfig* m_config;
};

TEST_F(SecurityUserSettingTest, OpensWithOneRowPerAccountAndTheAdministratorShown)
{
    Page& page = Open();
    ASSERT_EQ(page.List()->GetItemCount(), 3);
    const QStringList expected[] = {{"0", "Administrator", "admin", "Full Control"},
                                    {"1", "Operator", "operator", "I/O Control"},
                                    {"2", "User", "user", "Read Only"}};
    // Columns 0 to 3 are number, type, username and permission. The expected rows also fix the
    // order of the accounts, with the administrator first.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(page.List()->GetItemText(row, column), expected[row][column]) << row << "/" << column;
    }
    const int widths[] = {30, 100, 180, 360};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(page.List()->GetColumnWidth(column), widths[column]);
    // Opening chooses row 0 without a click and fills the form from it, apart from the two
    // password edits, which stay empty.
    EXPECT_EQ(page.SelectedRow(), 0);
    EXPECT_EQ(page.TypeText()->text(), "Administrator");
    EXPECT_EQ(page.UsernameEdit()->text(), "admin");
    EXPECT_TRUE(page.PasswordEdit()->text().isEmpty());
    EXPECT_TRUE(page.ConfirmEdit()->text().isEmpty());
    EXPECT_TRUE(page.EnableBox()->isChecked());
    EXPECT_FALSE(page.EnableBox()->isEnabled()) << "the administrator account cannot be disabled";
    EXPECT_EQ(page.UsernameEdit()->maxLength(), 30);
    EXPECT_EQ(page.RuleText()->toPlainText(), "(Length: 4 to 24; characters: A to Z, a to z, 0 to 9, Symbols, at least "
                                              "one number and one symbol)");
    EXPECT_TRUE(page.RuleText()->isReadOnly());
    EXPECT_TRUE(page.NoteText()->text().startsWith("Note: Use original username and password"));
    // A type the page does not know has no permission text: the result is empty.
    EXPECT_EQ(CSecurityUserSetting::PermissionOf(QStringLiteral("Guest")), QString());
}

TEST_F(SecurityUserSettingTest, ThePasswordEditsMaskEveryCharacter)
{
    Page& page = Open();
    for (QLineEdit* edit : {page.PasswordEdit(), page.ConfirmEdit()}) {
        EXPECT_EQ(edit->maxLength(), 24);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        edit->setText(QStringLiteral("ab1!"));
        // Four characters give four U+25CF dots, so the length of the password is visible but none
        // of its characters.
        EXPECT_EQ(edit->displayText(), QString(4, QChar(0x25CF)));
    }
}

TEST_F(SecurityUserSettingTest, TheFactoryPasswordWarningComesOnEveryOpeningUntilItIsChanged)
{
    Open();
    Open();
    // The second opening warns again, as the password is still the factory one; having been shown
    // once does not silence it.
    EXPECT_EQ(Warnings(), 2);
    EXPECT_TRUE(m_log.Lines().isEmpty()) << "the warning is only shown";
    // The new password has eight characters with digits and a symbol, so it passes the checks and
    // is stored. This call opens the page once more, and that opening's warning is cleared inside
    // Modify.
    Modify(0, QStringLiteral("admin"), QStringLiteral("Pl4nt#01"), QStringLiteral("Pl4nt#01"));
    // Drops the two counts from before as well, so the 0 below speaks for the next opening.
    m_box.Recorder().Clear();
    Open();
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SecurityUserSettingTest, TheWarningComparesWithTheProgramsFactoryPasswordSetting)
{
    // Another setting than the configuration was made with: its accounts no longer match it.
    ASSERT_TRUE(WriteSettingValue(GetProfileIniPath(), QStringLiteral("General"),
                                  QStringLiteral("FactoryDefaultPassword"), QStringLiteral("N3wFactory!")));
    // The administrator still has the password from before the setting was written. It differs
    // from the new one, so no warning comes.
    Open();
    EXPECT_EQ(Warnings(), 0);
    // Now the stored password equals the setting again and the warning returns, which shows that
    // the page reads the setting and does not compare with a fixed text.
    Account(0)->SetPassword(QStringLiteral("N3wFactory!"));
    Open();
    EXPECT_EQ(Warnings(), 1);
    ExpectNowhere(QStringLiteral("N3wFactory!"));
}

TEST_F(SecurityUserSettingTest, ARowClickShowsItsAccountAndAClickBelowTheRowsClearsTheForm)
{
    Account(2)->SetEnabled(1);
    Page& page = Open();
    // Typed so that the check after the click proves the row change emptied the edit; it was also
    // empty right after opening.
    page.PasswordEdit()->setText(QStringLiteral("typed"));
    m_harness.ClickCell(page.List(), 2, Page::kUsernameColumn);
    EXPECT_EQ(page.SelectedRow(), 2);
    EXPECT_EQ(page.TypeText()->text(), "User");
    EXPECT_EQ(page.UsernameEdit()->text(), "user");
    EXPECT_TRUE(page.PasswordEdit()->text().isEmpty());
    EXPECT_TRUE(page.EnableBox()->isChecked());
    // The box can be used for this account, unlike on the administrator's row with which the page
    // opened.
    EXPECT_TRUE(page.EnableBox()->isEnabled());
    m_harness.ClickCell(page.List(), 1, Page::kNumberColumn);
    EXPECT_FALSE(page.EnableBox()->isChecked());

    page.ConfirmEdit()->setText(QStringLiteral("typed"));
    // A click on the empty part of the list takes the choice away: the selected row becomes -1 and
    // no account's data stays in the form.
    m_harness.ClickBelowLastRow(page.List());
    EXPECT_EQ(page.SelectedRow(), -1);
    EXPECT_TRUE(page.TypeText()->text().isEmpty());
    EXPECT_TRUE(page.UsernameEdit()->text().isEmpty());
    EXPECT_TRUE(page.ConfirmEdit()->text().isEmpty());
    m_harness.ClickCell(page.List(), 0, Page::kTypeColumn);
    // Going back to the administrator must lock the box again after another row had unlocked it.
    EXPECT_FALSE(page.EnableBox()->isEnabled());
}

TEST_F(SecurityUserSettingTest, TheEnableBoxStoresTheChosenAccountAtOnce)
{
    Account(1)->SetEnabled(1);
    Page& page = Open();
    m_harness.ClickCell(page.List(), 1, Page::kTypeColumn);
    // The account was enabled before opening, so the first click stores 0 and the second 1.
    m_harness.Click(page.EnableBox());
    EXPECT_EQ(Account(1)->GetEnabled(), 0) << "without Modify";
    m_harness.Click(page.EnableBox());
    EXPECT_EQ(Account(1)->GetEnabled(), 1);
    // The accounts on both sides of row 1 keep their values, so the box wrote to the chosen
    // account alone.
    EXPECT_EQ(Account(0)->GetEnabled(), 1);
    EXPECT_EQ(Account(2)->GetEnabled(), 0);

    // Without a chosen account the box has nothing to store.
    m_harness.ClickBelowLastRow(page.List());
    // The warning from opening the page is still recorded; without clearing it the count below
    // would be 2.
    m_box.Recorder().Clear();
    m_harness.Click(page.EnableBox());
    ASSERT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(m_box.Recorder().Last().text, kMissing);
    EXPECT_EQ(m_box.Recorder().Last().kind, PromptKind::Error);
    EXPECT_TRUE(m_log.Contains(kMissing));
}

TEST_F(SecurityUserSettingTest, ModifyRefusesInItsOrderAndKeepsTheAccount)
{
    struct Case {
        const char* name;
        int row;
        const char* username;
        const char* password;
        const char* confirm;
        const char* shown;
        // True expects an error box with the same text in the log; false expects a box of kind Ok
        // and an empty log.
        bool logged;
    };
    // Inputs that break several rules show which check comes first. "op erator" also has a
    // two-character password, yet the space is reported; "admin" with "ab" reports the taken name.
    // "abc1!" confirmed by "a1!" both differs and is short, and the length is reported. The last
    // two pass these checks and fail on the characters the password must contain.
    const Case cases[] = {
        {"space before the name checks", 1, "op erator", "ab", "x", "Space is not allowed.", true},
        {"another account's name", 1, "admin", "ab", "x", "Error: Username already existed.", true},
        {"a three-character password", 1, "operator", "a1!", "a1!", "The password must be at least 4 characters long.",
         true},
        {"a three-character confirmation", 1, "operator", "abc1!", "a1!",
         "The password must be at least 4 characters long.", true},
        {"a confirmation that differs", 1, "operator", "abc1!", "abc2!",
         "The Confirm Password must match the Password entry.", true},
        {"no digit", 2, "user", "abcd!", "abcd!",
         "\"Password\" (Length: 4 to 24; characters: A to Z, a to z, 0 to 9, Symbols, at least one number and one "
         "symbol)",
         false},
        {"digits but no symbol", 2, "user", "abcd12", "abcd12",
         "\"Password\" (Length: 4 to 24; characters: A to Z, a to z, 0 to 9, Symbols, at least one number and one "
         "symbol)",
         false},
    };
    for (const Case& c : cases) {
        // The accounts still hold the factory password here, so it is the value each refusal has
        // to leave in place.
        const QString factory = GetFactoryDefaultPassword();
        const QString before = Account(c.row)->GetUsername();
        Modify(c.row, QString::fromLatin1(c.username), QString::fromLatin1(c.password), QString::fromLatin1(c.confirm));
        // Modify clears the records before its click, so exactly one box per case also means that
        // checking stops at the first refusal.
        ASSERT_EQ(m_box.Count(), 1u) << c.name;
        EXPECT_EQ(m_box.Recorder().Last().text, c.shown) << c.name;
        EXPECT_EQ(m_box.Recorder().Last().kind, c.logged ? PromptKind::Error : PromptKind::Ok) << c.name;
        // Compares the whole log, so an extra line fails as well as an absent one.
        EXPECT_EQ(m_log.Lines(), c.logged ? QStringList{QString::fromLatin1(c.shown)} : QStringList()) << c.name;
        EXPECT_EQ(Account(c.row)->GetUsername(), before) << c.name;
        EXPECT_EQ(Account(c.row)->GetPassword(), factory) << c.name;
    }
}

TEST_F(SecurityUserSettingTest, ModifyStoresTheNameAndPasswordAndLogsNoPassword)
{
    // Ten characters with the digit 3 and the symbol "[", so it meets the length and character
    // rules.
    const QString password = QStringLiteral("Wat3r[Pump");
    Page& page = Modify(1, QStringLiteral("shift_lead"), password, password);
    EXPECT_EQ(m_box.Count(), 0u);
    EXPECT_EQ(Account(1)->GetUsername(), "shift_lead");
    EXPECT_EQ(Account(1)->GetPassword(), password);
    // Name and password each get their own line, the name first, and neither line contains the
    // password.
    EXPECT_EQ(m_log.Lines(), (QStringList{"Username is successfully changed.", "Password is successfully changed."}));
    // The list shows the new name at once, without the page being opened again.
    EXPECT_EQ(page.List()->GetItemText(1, Page::kUsernameColumn), "shift_lead");
    EXPECT_EQ(page.PasswordEdit()->text(), password) << "the edits keep their contents";
    EXPECT_EQ(page.UsernameEdit()->text(), "shift_lead");
    ExpectNowhere(password);

    // An account keeps its own name while its password changes.
    Modify(0, QStringLiteral("admin"), QStringLiteral("9#zz"), QStringLiteral("9#zz"));
    // The check for a taken name must leave out the account being changed, or "admin" would clash
    // with itself. "9#zz" has four characters, the shortest length accepted.
    EXPECT_EQ(m_box.Count(), 0u);
    EXPECT_EQ(Account(0)->GetPassword(), "9#zz");
}

TEST_F(SecurityUserSettingTest, AK3100HeadListsNoAccountAndModifyFindsNone)
{
    CDeviceConfig* k3100 = Add("K3100-D16");
    // The accounts exist in the configuration, so the empty list is the page's doing for this
    // series.
    ASSERT_FALSE(Info(k3100)->GetAccountList().empty());
    Page& page = SecurityPagesTest::Open<Page>(k3100);
    EXPECT_EQ(page.List()->GetItemCount(), 0);
    EXPECT_EQ(m_box.Count(), 0u) << "no warning on a K3100 head";
    // With no rows nothing is chosen at opening, where the other head starts on row 0.
    EXPECT_EQ(page.SelectedRow(), -1);
    EXPECT_TRUE(page.UsernameEdit()->text().isEmpty());
    EXPECT_TRUE(page.TypeText()->text().isEmpty());
    // Name, password and confirmation would pass the checks, "ab1!" having four characters with a
    // digit and a symbol, so the refusal can come only from having no chosen account.
    page.UsernameEdit()->setText(QStringLiteral("admin"));
    page.PasswordEdit()->setText(QStringLiteral("ab1!"));
    page.ConfirmEdit()->setText(QStringLiteral("ab1!"));
    m_harness.Click(page.ModifyButton());
    ASSERT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(m_box.Recorder().Last().text, kMissing);
    EXPECT_EQ(m_log.Lines(), QStringList{kMissing});
    // The first account of the configuration keeps its password, so Modify did not fall back to it
    // when no row was chosen.
    EXPECT_EQ(Info(k3100)->GetAccount(0)->GetPassword(), GetFactoryDefaultPassword());
}

} // namespace
