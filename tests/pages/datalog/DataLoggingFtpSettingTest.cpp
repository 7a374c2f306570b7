// The data-logging FTP page on the fixture's main unit: the two upload servers' fields checked and
// stored when left, passwords stored only through a matching confirmation, the device's own FTP
// server switch, and an upload address that can only name a host.

#include "DataLoggingFtpSetting.h"

#include "BoxPrompter.h"
#include "TagPageFixture.h"

#include "properties/DeviceDataLoggingProperty.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Tests set up the records first, call Open, then drive the edits through Enter and compare page
// and record. As a member of the derived class, m_page is destroyed before the harness it was
// created in.
class DataLoggingFtpSettingTest : public TagPageTest {
protected:
    CDataLoggingFtpSetting& Open()
    {
        // The page is built here and not in the constructor, so a test can change the records
        // beforehand and see them loaded. The configuration is handed over before Create. EXPECT
        // is used because an ASSERT cannot return from a function that has a result.
        m_page = std::make_unique<CDataLoggingFtpSetting>(nullptr);
        m_page->SetDeviceConfig(Config());
        EXPECT_TRUE(m_page->Create(CDataLoggingFtpSetting::kTemplateId, m_harness.Window()));
        m_harness.Show(m_page.get());
        return *m_page;
    }
    // Types the text over the edit's and leaves it; the box shown, empty for none.
    QString Enter(QLineEdit* edit, const QString& text)
    {
        // Clearing first ties the returned text to this entry; without it a box left from an
        // earlier entry would be returned as the result of an accepted one.
        m_prompter.Clear();
        m_harness.Focus(edit);
        m_harness.Retype(edit, text);
        m_harness.Leave();
        return m_prompter.Count() ? m_prompter.Last().text : QString();
    }
    // This is the stored record in the main unit's property, while page.Client(index) is the group
    // of edits showing it. The tests compare the two to tell a stored value from one that is
    // merely displayed.
    CDataLogFtpClientSetting* Client(int index) const { return DataLog(0)->GetFtpServer(static_cast<uint32_t>(index)); }

    std::unique_ptr<CDataLoggingFtpSetting> m_page;
};

TEST_F(DataLoggingFtpSettingTest, TheFieldsShowTheStoredSettings)
{
    Client(1)->URL = QStringLiteral("logs.example.com");
    Client(1)->Password = QStringLiteral("secret1");
    CDataLoggingFtpSetting& page = Open();
    // Server 0 was left untouched, so its port and time-out show the defaults that the refused
    // entries in the next test fall back to.
    EXPECT_EQ(page.Client(0).port->text(), QStringLiteral("21"));
    EXPECT_EQ(page.Client(0).timeout->text(), QStringLiteral("1000"));
    EXPECT_EQ(page.Client(1).address->text(), QStringLiteral("logs.example.com"));
    EXPECT_EQ(page.Client(1).password->text(), QStringLiteral("secret1"));
    EXPECT_EQ(page.Client(1).confirm->text(), QStringLiteral("secret1"));
    EXPECT_EQ(page.Client(1).password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(page.Server().user->text(), QStringLiteral("admin"));
    // With the device's own server off, its user name is still filled in, but the edit is
    // disabled.
    EXPECT_FALSE(page.Server().enable->isChecked());
    EXPECT_FALSE(page.Server().user->isEnabled());
}

// The cases of a table run in order on one page, so a refused case expects the value left by the
// case before it, both in the record and in the edit.
struct FieldCase {
    const char* text;
    const char* stored; // the record afterwards
    const char* shown;  // the edit afterwards
    bool message;
};

TEST_F(DataLoggingFtpSettingTest, PortsAndTimeOutsAreCheckedWhenLeft)
{
    CDataLoggingFtpSetting& page = Open();
    // 0 and 65536 lie just outside the range and leave the default 21. 021 is a valid number and
    // is kept exactly as typed, leading zero included.
    const FieldCase ports[] = {
        {"0", "21", "21", true}, {"65536", "21", "21", true}, {"1", "1", "1", false},
        {"65535", "65535", "65535", false}, {"021", "021", "021", false},
    };
    for (const FieldCase& c : ports) {
        SCOPED_TRACE(c.text);
        const QString box = Enter(page.Client(1).port, QString::fromLatin1(c.text));
        EXPECT_EQ(Client(1)->Port, QString::fromLatin1(c.stored));
        EXPECT_EQ(page.Client(1).port->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(box, c.message ? QStringLiteral("\"Server Port\" Range: 1-65535.") : QString());
    }
    // 99 is one below the lowest accepted value, and an empty text is refused too. Unlike a port,
    // an accepted time-out is normalised: 0100 becomes 100 in the record and in the edit.
    const FieldCase timeouts[] = {
        {"99", "1000", "1000", true}, {"", "1000", "1000", true}, {"100", "100", "100", false},
        {"0100", "100", "100", false},
    };
    for (const FieldCase& c : timeouts) {
        SCOPED_TRACE(c.text);
        const QString box = Enter(page.Client(0).timeout, QString::fromLatin1(c.text));
        EXPECT_EQ(Client(0)->ConnectionTimeout, QString::fromLatin1(c.stored));
        EXPECT_EQ(page.Client(0).timeout->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(box.isEmpty(), !c.message) << box.toStdString();
    }
    // A refused value gives the focus back to its edit.
    Enter(page.Client(0).port, QStringLiteral("0"));
    // The focus is examined after Settle, since the refusal happens while the edit is still being
    // left.
    m_harness.Settle();
    EXPECT_TRUE(page.Client(0).port->hasFocus());
}

TEST_F(DataLoggingFtpSettingTest, APasswordIsStoredOnlyThroughAMatchingConfirmation)
{
    Client(0)->Password = QStringLiteral("old");
    CDataLoggingFtpSetting& page = Open();
    const CDataLoggingFtpSetting::ClientEdits& edits = page.Client(0);
    // A new password alone empties the confirmation and stores nothing.
    EXPECT_EQ(Enter(edits.password, QStringLiteral("new1")), QString());
    // The old confirmation must go, or it would stand beside a password it was not typed for.
    EXPECT_EQ(edits.confirm->text(), QString());
    EXPECT_EQ(Client(0)->Password, QStringLiteral("old"));
    // A mismatch empties the confirmation but keeps the new password in its edit, which is why
    // typing new1 into the confirmation alone succeeds next.
    EXPECT_EQ(Enter(edits.confirm, QStringLiteral("new2")), QStringLiteral("Incorrect password.\r\n"));
    EXPECT_EQ(edits.confirm->text(), QString());
    EXPECT_EQ(Client(0)->Password, QStringLiteral("old"));
    EXPECT_EQ(Enter(edits.confirm, QStringLiteral("new1")), QString());
    EXPECT_EQ(Client(0)->Password, QStringLiteral("new1"));
    // The same text with a space, twice, is refused.
    Enter(edits.password, QStringLiteral("a b"));
    // The two texts match here, so the refusal comes from the space and not from the comparison.
    // The record keeps new1.
    EXPECT_FALSE(Enter(edits.confirm, QStringLiteral("a b")).isEmpty());
    EXPECT_EQ(Client(0)->Password, QStringLiteral("new1"));
}

TEST_F(DataLoggingFtpSettingTest, UserNamesAndTheServerSwitch)
{
    CDataLoggingFtpSetting& page = Open();
    const QString longest(30, u'u');
    EXPECT_EQ(Enter(page.Client(0).user, longest), QString());
    EXPECT_EQ(Client(0)->Username, longest);
    // A refused user name stays in the edit for correction while the record keeps the earlier one.
    // Ports and addresses behave differently: their edits go back to the stored value.
    EXPECT_EQ(Enter(page.Client(0).user, QStringLiteral("a b")), QStringLiteral("Space is not allowed.\r\n"));
    EXPECT_EQ(Client(0)->Username, longest);
    EXPECT_EQ(page.Client(0).user->text(), QStringLiteral("a b"));

    // The account record is fetched once and read again after each click, so the checks see what
    // the switch itself wrote: 1 for on, 0 for off.
    CDataLogFtpAccount* login = DataLog(0)->GetFtpAccount(0);
    m_harness.Click(page.Server().enable);
    EXPECT_EQ(login->Enable, 1);
    EXPECT_TRUE(page.Server().password->isEnabled());
    EXPECT_EQ(Enter(page.Server().user, QStringLiteral("logger")), QString());
    EXPECT_EQ(login->Username, QStringLiteral("logger"));
    m_harness.Click(page.Server().enable);
    EXPECT_EQ(login->Enable, 0);
    EXPECT_FALSE(page.Server().user->isEnabled());
    // Switching the server off locks its edits without clearing them, so the name is still there
    // afterwards.
    EXPECT_EQ(page.Server().user->text(), QStringLiteral("logger"));
}

TEST_F(DataLoggingFtpSettingTest, AnUploadAddressNamesAHostOnly)
{
    CDataLoggingFtpSetting& page = Open();
    // The empty text comes last and is accepted, which clears the stored address.
    for (const char* accepted : {"10.0.0.1", "logs-1.example.com", ""}) {
        EXPECT_EQ(Enter(page.Client(0).address, QString::fromLatin1(accepted)), QString());
        EXPECT_EQ(Client(0)->URL, QString::fromLatin1(accepted));
    }
    // This changes the record behind the page's back while the edit is still empty. Seeing this
    // host in the edit after a refusal proves that the page restores from the record and not from
    // its own last text.
    Client(0)->URL = QStringLiteral("ok.example.com");
    // The refused texts carry a user part, a port, a path and a space, one kind of mistake per
    // case.
    for (const char* refused : {"user@evil", "host:2121", "host/path", "a b"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(Enter(page.Client(0).address, QString::fromLatin1(refused)).isEmpty());
        EXPECT_EQ(Client(0)->URL, QStringLiteral("ok.example.com"));
        EXPECT_EQ(page.Client(0).address->text(), QStringLiteral("ok.example.com"));
    }
}

} // namespace
