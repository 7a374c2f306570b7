// The account policy page on a configuration of a shipped model: the stored values shown, the
// three numbers checked against their ranges on leaving (a refusal puts the stored value back and
// keeps the focus), the two messages stored on every change and held to 200 characters, and the
// access-log choice.

#include "SecurityUserAccountSetting.h"

#include "SecurityPagesTestSupport.h"
#include "TFContentEdit.h"

#include "Validators.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Tests put values into the configuration, open the page on it and read the configuration again
// after the input. Info and Open here hide the base versions and fix them to this fixture's
// configuration.
class SecurityUserAccountSettingTest : public SecurityPagesTest {
protected:
    SecurityUserAccountSettingTest() : m_config(Add("N7600-C8A2")) {}

    CDeviceGeneralInfoProperty* Info() const { return SecurityPagesTest::Info(m_config); }
    CSecurityUserAccountSetting& Open() { return SecurityPagesTest::Open<CSecurityUserAccountSetting>(m_config); }
    void Enter(QLineEdit* edit, const QString& text)
    {
        // Earlier boxes are dropped first, so a count taken after Enter tells about this entry
        // alone.
        m_box.Recorder().Clear();
        m_harness.Focus(edit);
        m_harness.Retype(edit, text);
        // The number is checked when the edit loses the focus, so nothing is stored or refused
        // before this step.
        m_harness.Leave();
        m_harness.Activate();
    }

    CDeviceConfig* m_config;
};

TEST_F(SecurityUserAccountSettingTest, ShowsTheStoredPolicy)
{
    // 12 differs from the default of 5 that the label names, so the edit can show it only by
    // reading the stored value.
    Info()->SetAccountIdleTimeout(12);
    Info()->SetLoginFailureMsg(QStringLiteral("Denied"));
    Info()->SetAccessLog(1);
    CSecurityUserAccountSetting& page = Open();
    EXPECT_EQ(page.IdleTimeoutEdit()->text(), QStringLiteral("12"));
    EXPECT_EQ(page.RetryEdit()->text(), QString::number(Info()->GetAccountRetryFailureTime()));
    EXPECT_EQ(page.LockoutEdit()->text(), QString::number(Info()->GetAccountLockoutTime()));
    // Four characters are enough for the top value 1440, and two for the retry limit of 10.
    EXPECT_EQ(page.IdleTimeoutEdit()->maxLength(), 4);
    EXPECT_EQ(page.RetryEdit()->maxLength(), 2);
    EXPECT_EQ(page.LoginFailureEdit()->toPlainText(), QStringLiteral("Denied"));
    EXPECT_FALSE(page.OverwriteButton()->isChecked());
    EXPECT_TRUE(page.StopButton()->isChecked());
}

TEST_F(SecurityUserAccountSettingTest, CarriesItsLabelAndChoiceTexts)
{
    CSecurityUserAccountSetting& page = Open();
    QStringList labels;
    // findChildren also searches nested widgets, so labels inside group boxes are found too.
    for (const QLabel* label : page.findChildren<QLabel*>())
        labels << label->text();
    // contains compares whole strings, so each text must be the full text of one label.
    for (const char* text : {"Idle Timeout", "min(s) (0 to 1440; default = 5)", "Retry Failure Threshold",
                             "time(s) (1 to 10; default = 5)", "Lockout Time", "min(s) (1 to 60; default = 5)",
                             "Login Failure Message", "System Use Notification", "(200 characters max.)", "Access Log",
                             "When the log is full (1000 records max.)"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
    EXPECT_EQ(page.OverwriteButton()->text(), "Overwrite the oldest");
    EXPECT_EQ(page.StopButton()->text(), "Stop creating new logs");
    EXPECT_EQ(page.LoginFailureEdit()->Limit(), 200);
    EXPECT_EQ(page.NotificationEdit()->Limit(), 200);
}

struct NumberCase {
    const char* name;
    // Used as the index into the test's array of edits and to choose the getter, so both must keep
    // this order.
    int field; // 0 idle timeout, 1 retry threshold, 2 lockout time
    const char* text;
    bool taken;
};

// The cases sit on the edges of the ranges: 1440 is taken and 1441 refused, 10 taken and 11
// refused, 1 taken and 0 refused. The refused texts fit the edits' lengths, as 1441 has four
// characters, so the range check has to stop them and not the length limit.
const NumberCase kNumberCases[] = {
    {"IdleZero", 0, "0", true},      {"IdleTop", 0, "1440", true},    {"IdleAbove", 0, "1441", false},
    {"RetryZero", 1, "0", false},    {"RetryTop", 1, "10", true},     {"RetryAbove", 1, "11", false},
    {"LockoutOne", 2, "1", true},    {"LockoutAbove", 2, "61", false}, {"LockoutZero", 2, "0", false},
};

class SecurityUserAccountNumbers : public SecurityUserAccountSettingTest,
                                   public ::testing::WithParamInterface<NumberCase> {};

TEST_P(SecurityUserAccountNumbers, CheckedOnLeaving)
{
    const NumberCase& c = GetParam();
    CSecurityUserAccountSetting& page = Open();
    QLineEdit* edits[] = {page.IdleTimeoutEdit(), page.RetryEdit(), page.LockoutEdit()};
    // Reads the configuration anew at each call, so the same lambda gives the value before and
    // after the entry.
    const auto stored = [this, &c] {
        return c.field == 0 ? Info()->GetAccountIdleTimeout()
               : c.field == 1 ? Info()->GetAccountRetryFailureTime()
                              : Info()->GetAccountLockoutTime();
    };
    const int before = stored();
    QLineEdit* edit = edits[c.field];
    Enter(edit, QString::fromLatin1(c.text));
    if (c.taken) {
        EXPECT_EQ(m_box.Count(), 0u);
        EXPECT_EQ(stored(), QString::fromLatin1(c.text).toInt());
    } else {
        ASSERT_EQ(m_box.Count(), 1u);
        // Compared by string id, which leaves the wording of the message free to change.
        EXPECT_EQ(m_box.Recorder().Last().stringId, kIdsIntRange);
        // A refusal has three effects: the configuration keeps its value, the edit shows that
        // value again, and the focus comes back although the box had taken it.
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(edit->text(), QString::number(before));
        EXPECT_TRUE(edit->hasFocus()) << "the focus returns to the refused edit";
    }
}

// The name becomes part of the test's name, so it must be unique in the table and hold no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Ranges, SecurityUserAccountNumbers, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecurityUserAccountSettingTest, MessagesAreStoredOnEveryChangeAndHeldTo200Characters)
{
    CSecurityUserAccountSetting& page = Open();
    m_harness.Focus(page.NotificationEdit());
    // With everything selected, typing replaces the stored notification instead of adding to it.
    page.NotificationEdit()->selectAll();
    m_harness.Type(QStringLiteral("Auth"));
    // Stored while the edit still has the focus, unlike the numbers, which wait for leaving.
    EXPECT_EQ(Info()->GetSystemUseNotificationMsg(), QStringLiteral("Auth"));
    page.LoginFailureEdit()->setPlainText(QString(199, u'x'));
    m_harness.Focus(page.LoginFailureEdit());
    // setPlainText leaves the cursor at the start. From the end, "y" becomes the 200th character
    // and "z", which would be the 201st, is not taken.
    page.LoginFailureEdit()->moveCursor(QTextCursor::End);
    m_harness.Type(QStringLiteral("yz"));
    EXPECT_EQ(Info()->GetLoginFailureMsg(), QString(199, u'x') + u'y');
}

TEST_F(SecurityUserAccountSettingTest, TheAccessLogChoiceIsStoredAndAnotherValueChecksNeither)
{
    // 7 belongs to neither button, which store 1 and 0, so the page opens with both unchecked.
    Info()->SetAccessLog(7);
    CSecurityUserAccountSetting& page = Open();
    EXPECT_FALSE(page.OverwriteButton()->isChecked());
    EXPECT_FALSE(page.StopButton()->isChecked());
    m_harness.Click(page.StopButton());
    EXPECT_EQ(Info()->GetAccessLog(), 1);
    m_harness.Click(page.OverwriteButton());
    EXPECT_EQ(Info()->GetAccessLog(), 0);
    // The two buttons exclude each other: choosing one releases the other.
    EXPECT_FALSE(page.StopButton()->isChecked());
}

} // namespace
