// The account change: the confirmation and the entry rules before anything starts, the session
// with the stored login (or the one the prompt gives), the new pair reaching the fake's account
// store, and the stored login left as it was.

#include "ModifyUserSecurity.h"

#include "SearchTestSupport.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Neither password contains the other, so the search for each at the end of a test stands on its
// own. Both have to pass the dialog's entry rules, or the tests that change the account would stop
// before any session.
constexpr char kOldPassword[] = "Old_Pw_1";
constexpr char kNewPassword[] = "New_Pw_2";
const uint8_t kMac[6] = {0x02, 0x00, 0x00, 0x22, 0x40, 0x01};

// The expected text of a call's return, with the CR LF that both the log and the box carry.
QString Line(const char* name, const char* text)
{
    return QStringLiteral("%1 return %2\r\n").arg(QString::fromLatin1(name), QString::fromLatin1(text));
}

// Every test here is also a check on secrecy: whatever a test does, its end looks for both
// passwords.
class ModifyUserSecurityTest : public SearchToolsTest {
protected:
    // The destructor runs after the test body, even when an ASSERT or a skip cut it short. The
    // base fixture's members are still alive at this point, as they are destroyed after this body.
    ~ModifyUserSecurityTest() override
    {
        ExpectSecretUnseen(QString::fromLatin1(kOldPassword));
        ExpectSecretUnseen(QString::fromLatin1(kNewPassword));
    }
    bool StartFake(FakeUnit& unit)
    {
        // The account is added before the start, so that it is there for the first request. It is
        // the only one on the fake, which the refused change below relies on.
        unit.model.AddAccount("admin", kOldPassword);
        return unit.Start();
    }
    // Only fills the fields; the test calls OnSubmit itself and so can look at the state between
    // the two.
    static void Enter(CModifyUserSecurity& dialog, const QString& user, const QString& password, const QString& confirm)
    {
        dialog.UserEdit()->setText(user);
        dialog.PasswordEdit()->setText(password);
        dialog.ConfirmEdit()->setText(confirm);
    }
};

// A macro, so that GTEST_SKIP returns from the test itself and not merely from a helper.
#define START_OR_SKIP(unit)                                                                       \
    if (!StartFake(unit))                                                                         \
    GTEST_SKIP() << "cannot bind " << (unit).device.Address() << ":10124: " << (unit).device.Error()

TEST_F(ModifyUserSecurityTest, AddressFieldAndOkFollowTheRecord)
{
    const struct {
        const char* ip;
        const char* shown;
    } rows[] = {
        {"10.0.0.5", "10.0.0.5"}, {" 10.0.0.6 ", "10.0.0.6"}, {"10.0.0.256", ""}, {"", ""}, {"10.0.0", ""},
    };
    for (const auto& row : rows) {
        CDevice device(RecordEntry(row.ip, kMac));
        CModifyUserSecurity dialog(&device, &log);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Username & Password"));
        EXPECT_EQ(dialog.IpEdit()->text(), QString::fromLatin1(row.shown)) << row.ip;
        EXPECT_TRUE(dialog.IpEdit()->isReadOnly());
        // An empty text starts with its terminating zero, so this expects OK enabled just for the
        // rows that show an address.
        EXPECT_EQ(dialog.OkButton()->isEnabled(), *row.shown != 0) << row.ip;
        EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.ConfirmEdit()->echoMode(), QLineEdit::Password);
    }
}

// The confirmation differs from the password in letter case only, which shows that the comparison
// is case-sensitive. There is no box and no log line; the dialog just stays open with the focus on
// the field to correct.
TEST_F(ModifyUserSecurityTest, AConfirmationThatDiffersMovesTheFocusOnly)
{
    FakeUnit unit("127.0.22.40", kTestMask);
    START_OR_SKIP(unit);
    CDevice device(RecordEntry("127.0.22.40", kMac));
    CModifyUserSecurity dialog(&device, &log);
    dialog.show();
    dialog.activateWindow();
    Enter(dialog, QStringLiteral("admin"), QString::fromLatin1(kNewPassword), QStringLiteral("new_pw_2"));
    // The focus starts elsewhere, so that finding it on the confirmation field proves that
    // OnSubmit moved it.
    dialog.UserEdit()->setFocus();
    dialog.OnSubmit();
    EXPECT_EQ(dialog.focusWidget(), dialog.ConfirmEdit());
    EXPECT_EQ(prompter.Count(), 0u);
    EXPECT_TRUE(log.Lines().isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    // The fake is running and reachable, so a count of zero means that nothing was sent, not that
    // nothing could be.
    EXPECT_EQ(unit.device.RequestCount(), 0u);
}

// Each limit is tried from both sides: 29 characters pass for a name and 30 do not, 63 pass for a
// password and 64 do not. The confirmation always equals the password, so only the entry rules can
// stop a row.
TEST_F(ModifyUserSecurityTest, EntryRulesAtTheirLimits)
{
    CDevice device(RecordEntry("127.0.22.41", kMac)); // nothing listens: a passing row fails later
    // One letter and 28 more make 29; the row for 30 characters appends a single "c" to it.
    const QString name29 = QStringLiteral("a") + QString(28, u'b');
    const QString password63 = QString(63, u'x');
    // Problems are collected, not reported one at a time: the row with both fields empty expects
    // two entries in one box. A password of 64 characters gets the pattern's message and one of 65
    // the message on length.
    const struct {
        const char* name;
        QString user;
        QString password;
        QStringList expected; // the box's lines; empty: the rules pass
    } rows[] = {
        {"both empty", "", "", {"Invalid \"User Name\".\n", "Invalid \"Password\".\n"}},
        {"29-character name and 63-character password pass", name29, password63, {}},
        {"30-character name", name29 + u'c', QStringLiteral("pw"),
         {QStringLiteral("Invalid \"%1\".\n\"User Name\" only support maximum 29 characters").arg(name29 + u'c')}},
        {"name beginning with a digit", QStringLiteral("9lives"), QStringLiteral("pw"),
         {"Invalid \"9lives\".\n\"User Name\" only supports character set a-z, A-Z, 0-9 and under line (_). The first "
          "byte should be A-Z or a-z."}},
        {"64-character password fails the pattern", QStringLiteral("admin"), QString(64, u'x'),
         {" Invalid \"Password\".\n\"Password\" only supports hex number between 0x20 and 0x7E."}},
        {"65-character password", QStringLiteral("admin"), QString(65, u'x'),
         {"Invalid \"Password\".\n\"Password\" only support maximum 64 character"}},
        {"password with a blank", QStringLiteral("admin"), QStringLiteral("two words"),
         {" Invalid \"Password\".\n\"Password\" only supports hex number between 0x20 and 0x7E."}},
    };
    for (const auto& row : rows) {
        prompter.Clear();
        log.Clear();
        CModifyUserSecurity dialog(&device, &log);
        Enter(dialog, row.user, row.password, row.password);
        dialog.OnSubmit();
        if (row.expected.isEmpty()) {
            // Past the rules: the session starts (and fails to connect here).
            ASSERT_FALSE(log.Lines().isEmpty()) << row.name;
            // Only the first line is checked, since it already proves that the rules let the entry
            // pass. What follows depends on how the connection fails.
            EXPECT_EQ(log.Lines()[0], Line("Korvu_Init", "Success.")) << row.name;
            continue;
        }
        ASSERT_EQ(prompter.Count(), 1u) << row.name;
        // Each entry is followed by CR LF, the last one included, so the joined text gets one more
        // at its end.
        EXPECT_EQ(prompter.Last().text, row.expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")) << row.name;
        // An empty log shows that the rules are applied before the session is set up.
        EXPECT_TRUE(log.Lines().isEmpty()) << row.name;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << row.name;
    }
}

// The stored login opens the session, then the new pair is sent. Only the device's account
// changes; the record keeps the old password.
TEST_F(ModifyUserSecurityTest, TheNewPairReachesTheDeviceAndTheStoredLoginStays)
{
    FakeUnit unit("127.0.22.42", kTestMask);
    START_OR_SKIP(unit);
    CDevice device(RecordEntry("127.0.22.42", kMac));
    // The length is passed along with the text and leaves out the terminating zero: 5 for "admin".
    device.SetUserName("admin", 5);
    device.SetPassword(kOldPassword, static_cast<int>(std::strlen(kOldPassword)));
    {
        // The inner block ends the dialog's life early, so that the closing of its session can be
        // checked after it.
        CModifyUserSecurity dialog(&device, &log);
        Enter(dialog, QStringLiteral("admin"), QString::fromLatin1(kNewPassword), QString::fromLatin1(kNewPassword));
        dialog.OnSubmit();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // With a login stored, the prompt for one is never opened.
        EXPECT_TRUE(login.proposals.isEmpty());
        EXPECT_EQ(log.Lines(), QStringList({Line("Korvu_Init", "Success."), Line("Korvu_Connect", "Success."),
                                            Line("Korvu_VerifyUserNamePwd", "Success."),
                                            Line("Korvu_SetUserNamePwd", "Success.")}));
        ASSERT_EQ(prompter.Count(), 1u);
        EXPECT_EQ(prompter.Last().text, Line("Korvu_SetUserNamePwd", "Success."));
    }
    // The session closed with the dialog.
    EXPECT_EQ(log.Lines().last(), Line("Korvu_Disconnect", "Success."));
    const std::vector<fakedev::Request> requests = unit.device.Requests();
    // One request for the login and one for the change; the second is examined below.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].frame.command, 30402);
    EXPECT_EQ(requests[1].frame.payload.at(0), 2); // mode 2: masked on the wire
    EXPECT_EQ(unit.model.Password("admin"), kNewPassword);
    EXPECT_STREQ(device.GetUserName(), "admin");
    EXPECT_STREQ(device.GetPassword(), kOldPassword);
}

// The login as "admin" succeeds, but the change names "operator", an account the fake does not
// have. The entry itself is valid, so the refusal comes from the device; the dialog still ends as
// accepted, with the failure shown in a box.
TEST_F(ModifyUserSecurityTest, ARefusedChangeIsShownAndTheDialogEndsAllTheSame)
{
    FakeUnit unit("127.0.22.43", kTestMask);
    START_OR_SKIP(unit);
    CDevice device(RecordEntry("127.0.22.43", kMac));
    device.SetUserName("admin", 5);
    device.SetPassword(kOldPassword, static_cast<int>(std::strlen(kOldPassword)));
    CModifyUserSecurity dialog(&device, &log);
    Enter(dialog, QStringLiteral("operator"), QString::fromLatin1(kNewPassword), QString::fromLatin1(kNewPassword));
    dialog.OnSubmit();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_TRUE(prompter.Last().text.startsWith(QStringLiteral("Korvu_SetUserNamePwd return ")));
    EXPECT_NE(prompter.Last().text, Line("Korvu_SetUserNamePwd", "Success."));
    // The dialog is still alive here, so no disconnect line has followed and the last log line
    // equals the text of the box.
    EXPECT_EQ(log.Lines().last(), prompter.Last().text);
    EXPECT_EQ(unit.model.Password("admin"), kOldPassword);
}

// The same dialog is submitted twice: first with a name that breaks the rules, which must not
// bring up the login prompt, then with a valid entry, which must.
TEST_F(ModifyUserSecurityTest, WithoutAStoredLoginThePromptComesAfterTheRulesAndItsLoginIsUsed)
{
    FakeUnit unit("127.0.22.44", kTestMask);
    START_OR_SKIP(unit);
    CDevice device(RecordEntry("127.0.22.44", kMac));
    // This is the password the prompt will answer with. The device record holds none, so the
    // session can only get it from there.
    login.password = QString::fromLatin1(kOldPassword);
    CModifyUserSecurity dialog(&device, &log);

    Enter(dialog, QStringLiteral("9bad"), QString::fromLatin1(kNewPassword), QString::fromLatin1(kNewPassword));
    dialog.OnSubmit();
    EXPECT_TRUE(login.proposals.isEmpty()); // the rules failed first

    prompter.Clear();
    Enter(dialog, QStringLiteral("admin"), QString::fromLatin1(kNewPassword), QString::fromLatin1(kNewPassword));
    dialog.OnSubmit();
    // Exactly one prompt in total, with "admin" as the name it proposed.
    EXPECT_EQ(login.proposals, QStringList({"admin"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(unit.model.Password("admin"), kNewPassword);
    // The prompt's login is the one stored, not the new pair.
    EXPECT_STREQ(device.GetPassword(), kOldPassword);
}

// OK is disabled for such an address, so OnSubmit is called directly to reach its own check. The
// entry is valid, which leaves the address as the only reason to stop.
TEST_F(ModifyUserSecurityTest, AnInvalidAddressIsLoggedAndShownAndTheDialogStays)
{
    CDevice device(RecordEntry("10.0.0.300", kMac));
    CModifyUserSecurity dialog(&device, &log);
    Enter(dialog, QStringLiteral("admin"), QString::fromLatin1(kNewPassword), QString::fromLatin1(kNewPassword));
    dialog.OnSubmit();
    // No "Korvu_Init" line comes first: the address is checked before a session is begun.
    EXPECT_EQ(log.Lines(), QStringList({"Invalid IP Address."}));
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().text, QStringLiteral("Invalid IP Address."));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

} // namespace
