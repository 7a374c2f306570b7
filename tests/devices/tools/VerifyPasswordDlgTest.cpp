/*
 * Checks the login dialog from two sides: the static rule check is fed pairs of user name and
 * password, and a shown dialog is driven through its login, accept and reject paths. The expected
 * messages are built once at the top, so the table and the message box are compared with the same
 * exact strings. An empty error string means the pair passes. When both fields fail, the user
 * name's message comes first and the password's follows it directly, in one string.
 */
#include "VerifyPasswordDlg.h"

#include "RecordingPrompter.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

const QString kUserEmpty = QStringLiteral("Invalid \"User Name\".\n\r\n");
const QString kPasswordEmpty = QStringLiteral("Invalid \"Password\".\n\r\n");

// The rejected name is quoted back in the message, so a row has to pass the same text here as it
// gives to CheckLogin.
QString NameCharset(const QString& user)
{
    return QStringLiteral("Invalid \"%1\".\n\"User Name\" only supports character set a-z, A-Z, 0-9 and under line (_). "
                          "The first byte should be A-Z or a-z.\r\n")
        .arg(user);
}
QString NameTooLong(const QString& user)
{
    return QStringLiteral("Invalid \"%1\".\n\"User Name\" only support maximum 29 characters\r\n").arg(user);
}
// The blank before "Invalid" belongs to the expected text, as the comparison is exact.
const QString kPasswordCharset =
    QStringLiteral(" Invalid \"Password\".\n\"Password\" only supports hex number between 0x20 and 0x7E.\r\n");
const QString kPasswordTooLong = QStringLiteral("Invalid \"Password\".\n\"Password\" only support maximum 64 character\r\n");

TEST(VerifyPasswordDlg, LoginRulesAtTheirLimits)
{
    // One letter and 28 more make 29, the longest name accepted. Adding one character gives 30,
    // the shortest one refused.
    const QString name29 = QStringLiteral("a") + QString(28, u'b');
    const QString name30 = name29 + u'c';
    const QString pass63 = QString(63, u'x');
    const QString pass64 = QString(64, u'x');
    const QString pass65 = QString(65, u'x');
    const struct {
        const char* name;
        QString user;
        QString password;
        QString errors;
    } rows[] = {
        {"both fine", QStringLiteral("admin"), QStringLiteral("pw_1"), QString()},
        {"one-letter name", QStringLiteral("a"), QStringLiteral("pw"), QString()},
        {"name of 29", name29, QStringLiteral("pw"), QString()},
        {"name of 30", name30, QStringLiteral("pw"), NameTooLong(name30)},
        {"name begins with a digit", QStringLiteral("1admin"), QStringLiteral("pw"), NameCharset(QStringLiteral("1admin"))},
        {"name begins with underscore", QStringLiteral("_admin"), QStringLiteral("pw"), NameCharset(QStringLiteral("_admin"))},
        {"name holds a hyphen", QStringLiteral("ad-min"), QStringLiteral("pw"), NameCharset(QStringLiteral("ad-min"))},
        {"name holds a blank", QStringLiteral("ad min"), QStringLiteral("pw"), NameCharset(QStringLiteral("ad min"))},
        {"name outside the code page", QStringLiteral("adm\u4e00n"), QStringLiteral("pw"),
         NameCharset(QStringLiteral("adm\u4e00n"))},
        {"password of 1", QStringLiteral("admin"), QStringLiteral("p"), QString()},
        {"password of 63", QStringLiteral("admin"), pass63, QString()},
        {"password of 64", QStringLiteral("admin"), pass64, kPasswordCharset},
        {"password of 65", QStringLiteral("admin"), pass65, kPasswordTooLong},
        {"password with a blank", QStringLiteral("admin"), QStringLiteral("pass word"), kPasswordCharset},
        {"password with a symbol", QStringLiteral("admin"), QStringLiteral("pass!"), kPasswordCharset},
        {"both empty", QString(), QString(), kUserEmpty + kPasswordEmpty},
        {"empty name, bad password", QString(), QStringLiteral("a b"), kUserEmpty + kPasswordCharset},
        {"bad name, empty password", QStringLiteral("9"), QString(), NameCharset(QStringLiteral("9")) + kPasswordEmpty},
    };
    for (const auto& row : rows) {
        // Puts the row's name into a failure report, since all rows share one EXPECT_EQ.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CVerifyPasswordDlg::CheckLogin(row.user, row.password), row.errors);
    }
}

TEST(VerifyPasswordDlg, AllFailuresInOneBoxAndTheDialogStaysOpen)
{
    // Must exist before OnLogin runs, because the error box is read back through it.
    CRecordingPrompter prompter;
    CVerifyPasswordDlg dlg(QStringLiteral("admin"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Login"));
    EXPECT_EQ(dlg.UserEdit()->text(), QStringLiteral("admin"));
    EXPECT_EQ(dlg.PasswordEdit()->echoMode(), QLineEdit::Password);
    dlg.show();
    // The password was never filled in, so clearing the name leaves both fields empty and both
    // messages are due in one box.
    dlg.UserEdit()->clear();
    dlg.OnLogin();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().text, kUserEmpty + kPasswordEmpty);

    dlg.UserEdit()->setText(QStringLiteral("admin"));
    dlg.PasswordEdit()->setText(QStringLiteral("Good_1"));
    dlg.OnLogin();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Still the one box from the failed attempt: a login that passes shows none.
    EXPECT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(dlg.GetUserName(), QStringLiteral("admin"));
    EXPECT_EQ(dlg.GetPassword(), QStringLiteral("Good_1"));
    // The password stays readable after the dialog closes until this call, which empties both the
    // returned value and the edit field.
    dlg.ForgetPassword();
    EXPECT_EQ(dlg.GetPassword(), QString());
    EXPECT_EQ(dlg.PasswordEdit()->text(), QString());
}

TEST(VerifyPasswordDlg, EscapeCancels)
{
    CVerifyPasswordDlg dlg(QStringLiteral("admin"));
    dlg.show();
    // QDialog turns the Escape key into reject(), so calling it directly takes the same path
    // without a key event.
    dlg.reject();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

} // namespace
