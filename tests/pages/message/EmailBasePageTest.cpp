// The e-mail settings host with its three tabs on real widgets, and the server tab: the defaults
// of a new configuration, the server type's presets, the field checks as each edit is left, and
// the form stored when another tab is chosen, without a value that did not pass its check.

#include "EmailBasePage.h"
#include "EmailContentSetting.h"
#include "EmailListSetting.h"
#include "EmailServerSetting.h"
#include "TabHost.h"

#include "ServicePageFixture.h"

#include "ListCtrlEx.h"
#include "StringTable.h"
#include "TFproperty.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

namespace {

QString Limits(int emails, int book)
{
    return QStringLiteral("\n[TFSetting]\nEmailMaxCount=%1\nRemoteActionMaxCount=%2\n").arg(emails).arg(book);
}

// The tests drive the real page and compare three things: the widgets through Form(), the stored
// record through Record(), and the message boxes through TakeBoxes(), which hands over the boxes
// raised since it was last called. Each test calls Open() first, because the page and the
// configuration do not exist before that.
class EmailBasePageTest : public ServicePageTest {
protected:
    // The configuration must exist before the page that is built on it. The closing TakeBoxes()
    // discards what opening raised, so later checks see only the boxes of their own steps. The
    // function returns void because a gtest ASSERT needs that.
    void Open()
    {
        MakeServiceConfig(Limits(5, 5));
        m_page = std::make_unique<CEmailBasePage>(m_config);
        ASSERT_TRUE(m_page->Create(CEmailBasePage::kTemplateId, m_harness.Window()));
        m_harness.Show(m_page.get());
        TakeBoxes();
    }
    CEmailServerSetting& Server() const { return *m_page->ServerPage(); }
    TFEmailServer& Record() const { return *Rules()->GetEmailServer(); }
    // Opens the list's popup and picks the entry, as the user does.
    void Pick(QComboBox* list, int index)
    {
        list->showPopup();
        m_harness.PickListEntry(list, index);
    }
    // Joins the fields in a fixed order: type, encryption, authentication, host, port, time-out.
    // An empty field leaves two bars together, as in "private|N/A|PLAIN||25|1000" with no host.
    // User name and passwords are left out and have to be checked separately.
    QString Form() const
    {
        return QStringList{Server().ServerTypeList()->currentText(), Server().EncryptionList()->currentText(),
                           Server().AuthenticationList()->currentText(), Server().HostEdit()->text(),
                           Server().PortEdit()->text(), Server().TimeoutEdit()->text()}
            .join(u'|');
    }

    std::unique_ptr<CEmailBasePage> m_page;
};

TEST_F(EmailBasePageTest, TheHostShowsThreeTabsEachReadingItsDataWhenChosen)
{
    Open();
    QTabWidget* tabs = m_page->Tabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Server"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Recipients"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Email Content"));
    // Each tab carries its string id as tab data, and the tab host names tabs by that id rather
    // than by position, so ChooseTab and CurrentTabId keep working if the tabs are put in another
    // order.
    EXPECT_EQ(tabs->tabBar()->tabData(2).toInt(), CEmailBasePage::kIdsContentTab);
    EXPECT_EQ(m_page->TabHost()->CurrentTabId(), CEmailBasePage::kIdsServerTab);
    EXPECT_TRUE(Server().isVisible());

    // An entry that came after the page was made shows once its tab is chosen, in both tabs.
    auto entry = std::make_unique<TFMailListItem>();
    entry->members = {{QStringLiteral("Ops"), QStringLiteral("ops@example.com")}};
    Rules()->GetMailListCenter()->list.push_back(std::move(entry));
    // The list is still empty although the entry is already stored: a tab does not follow the
    // configuration while it is hidden, but fills itself when it is chosen.
    EXPECT_EQ(m_page->RecipientsPage()->List()->GetItemCount(), 0);
    ASSERT_TRUE(m_page->TabHost()->ChooseTab(CEmailBasePage::kIdsRecipientsTab));
    EXPECT_EQ(Rows(*m_page->RecipientsPage()), QStringList{"Ops|ops@example.com"});
    EXPECT_TRUE(m_page->RecipientsPage()->isVisible());
    EXPECT_FALSE(Server().isVisible());
    ASSERT_TRUE(m_page->TabHost()->ChooseTab(CEmailBasePage::kIdsContentTab));
    EXPECT_EQ(m_page->ContentPage()->RecipientList()->count(), 1);
    EXPECT_EQ(m_page->ContentPage()->RecipientList()->itemText(0), QStringLiteral("Ops"));

    // A record changed elsewhere is read again when the server tab comes back.
    Record().port = QStringLiteral("2525");
    ASSERT_TRUE(m_page->TabHost()->ChooseTab(CEmailBasePage::kIdsServerTab));
    EXPECT_EQ(Server().PortEdit()->text(), QStringLiteral("2525"));
}

TEST_F(EmailBasePageTest, TheTabsFillTheHostAndShowOnlyTheChosenHeader)
{
    Open();
    m_page->resize(700, 500);
    m_harness.Settle();
    // The tabs keep 5 pixels free at the left and at the bottom and reach the right edge: a page
    // of 700 by 500 gives x 5, width 695 and height 495, and one of 800 by 560 gives 795 and 555.
    EXPECT_EQ(m_page->Tabs()->geometry(), QRect(5, 0, 695, 495));
    // The mask cuts away the strip beside the tab headers, where (600, 5) lies, and keeps the page
    // area around (300, 200). The check for an empty region matters because a widget without a
    // mask returns one, and that contains no point at all.
    const QRegion mask = m_page->Tabs()->mask();
    EXPECT_FALSE(mask.isEmpty());
    EXPECT_FALSE(mask.contains(QPoint(600, 5)));
    EXPECT_TRUE(mask.contains(QPoint(300, 200)));
    m_page->resize(800, 560);
    m_harness.Settle();
    EXPECT_EQ(m_page->Tabs()->geometry(), QRect(5, 0, 795, 555));
    EXPECT_FALSE(m_page->Tabs()->mask().contains(QPoint(750, 5)));
}

TEST_F(EmailBasePageTest, ANewConfigurationShowsTheServerDefaults)
{
    Open();
    // Comparing the whole record with a fresh one shows that merely opening the page stores
    // nothing.
    EXPECT_EQ(Record(), TFEmailServer{});
    // The preset provider's host is the record's default host.
    EXPECT_EQ(LoadStr(CEmailServerSetting::kIdsPresetHost), TFEmailServer{}.host);
    // The preset host comes from the string table and the default host from the record, so both
    // must be changed together; otherwise a new configuration would differ from one where the
    // preset had been picked.
    EXPECT_EQ(Form(), QStringLiteral("Preset provider|TLS|PLAIN|smtp.example.com|587|1000"));
    EXPECT_EQ(Server().PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Server().ConfirmEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Server().HostEdit()->maxLength(), 99);
    EXPECT_EQ(Server().TimeoutEdit()->maxLength(), 5);
}

TEST_F(EmailBasePageTest, TheServerTypePresetsAreStoredAtOnce)
{
    Open();
    // Changed only in the record, so the form still shows PLAIN. After the preset the record must
    // still hold 1: a preset stores the type, encryption, host and port it sets, and does not
    // write the authentication shown in the form.
    Record().method = 1;
    Pick(Server().ServerTypeList(), 1);
    EXPECT_EQ(Form(), QStringLiteral("private|N/A|PLAIN||25|1000"));
    EXPECT_EQ(Record().serverType, 1);
    EXPECT_EQ(Record().tls, 0);
    EXPECT_EQ(Record().host, QString());
    EXPECT_EQ(Record().port, QStringLiteral("25"));
    EXPECT_EQ(Record().method, 1);

    Pick(Server().ServerTypeList(), 0);
    EXPECT_EQ(Form(), QStringLiteral("Preset provider|TLS|PLAIN|smtp.example.com|587|1000"));
    EXPECT_EQ(Record().serverType, 0);
    EXPECT_EQ(Record().tls, 1);
    EXPECT_EQ(Record().host, QStringLiteral("smtp.example.com"));
    EXPECT_EQ(Record().port, QStringLiteral("587"));
    // The lists' own choices are stored as they are made.
    Pick(Server().AuthenticationList(), 1);
    // The list position runs opposite to the stored flag: entry 0 is TLS and is stored as 1, entry
    // 1 is N/A and is stored as 0.
    Pick(Server().EncryptionList(), 1);
    EXPECT_EQ(Record().method, 1);
    EXPECT_EQ(Record().tls, 0);
    EXPECT_EQ(TakeBoxes(), QStringList());
}

// A refused value leaves form and record different: the edit returns to its default while the
// record keeps what it had. The last two cases prove that it is the default: the edit holds 65535
// from the case before, the record holds 700, and after the refused 65536 the edit shows 1000.
TEST_F(EmailBasePageTest, PortAndTimeOutAreCheckedAsTheirEditsAreLeft)
{
    const QString portRange = QStringLiteral("The port should be between 1 and 65535.");
    const QString timeoutRange = QStringLiteral("The Timeout number should be between 100 and 65535.");
    const struct {
        const char* name;
        bool port; // else the time-out
        const char* typed;
        const char* shown;
        const char* stored;
        QString box;
    } cases[] = {
        {"PortZero", true, "0", "587", "2525", portRange},
        {"PortPastTheRange", true, "65536", "587", "2525", portRange},
        {"PortEmpty", true, "", "587", "2525", portRange},
        {"PortLast", true, "65535", "65535", "65535", {}},
        {"PortFirst", true, "1", "1", "1", {}},
        {"TimeoutBelow", false, "99", "1000", "700", timeoutRange},
        {"TimeoutLeadingZeros", false, "00250", "250", "250", {}},
        {"TimeoutLast", false, "65535", "65535", "65535", {}},
        {"TimeoutPastTheRange", false, "65536", "1000", "700", timeoutRange},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record gets values that differ from the defaults of 587 and 1000, so a default
        // wrongly written to it on a refusal would be noticed.
        Record().port = QStringLiteral("2525");
        Record().timeout = QStringLiteral("700");
        QLineEdit* edit = c.port ? Server().PortEdit() : Server().TimeoutEdit();
        m_harness.Retype(edit, QString::fromLatin1(c.typed));
        m_harness.Leave();
        EXPECT_EQ(TakeBoxes(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(c.port ? Record().port : Record().timeout, QString::fromLatin1(c.stored));
        // A refused value gives the edit the focus back.
        EXPECT_EQ(edit->hasFocus(), !c.box.isEmpty());
        // After a refusal the focus is back in the edit, so it is left a second time and any box
        // this raises is dropped. The next case then starts without focus or boxes from this one.
        m_harness.Leave();
        TakeBoxes();
    }
}

TEST_F(EmailBasePageTest, APasswordIsStoredOnlyOnceConfirmedAndValid)
{
    Open();
    // The form does not see this change until the tab is chosen again. Going away stores the form
    // with both password edits still empty, and that must not replace "old" with an empty
    // password.
    Record().password = QStringLiteral("old");
    ASSERT_TRUE(m_page->TabHost()->ChooseTab(CEmailBasePage::kIdsRecipientsTab));
    ASSERT_TRUE(m_page->TabHost()->ChooseTab(CEmailBasePage::kIdsServerTab));
    EXPECT_EQ(Server().ConfirmEdit()->text(), QStringLiteral("old"));

    // Typing a new password empties the confirmation.
    m_harness.Retype(Server().PasswordEdit(), QStringLiteral("s3cret"));
    EXPECT_EQ(Server().ConfirmEdit()->text(), QString());
    // One character short of the password, so the texts differ. Only the confirmation is emptied
    // and given the focus, and the record keeps the old password.
    m_harness.Retype(Server().ConfirmEdit(), QStringLiteral("s3cre"));
    m_harness.Leave();
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Incorrect password.\r\n")});
    EXPECT_EQ(Server().ConfirmEdit()->text(), QString());
    EXPECT_TRUE(Server().ConfirmEdit()->hasFocus());
    EXPECT_EQ(Record().password, QStringLiteral("old"));

    // Equal texts with a space inside fail the pattern.
    m_harness.Retype(Server().PasswordEdit(), QStringLiteral("two words"));
    m_harness.Retype(Server().ConfirmEdit(), QStringLiteral("two words"));
    m_harness.Leave();
    const QStringList boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Invalid \"Password\"."))) << boxes[0].toStdString();
    // The message names the field but must not repeat the typed password on the screen.
    EXPECT_FALSE(boxes[0].contains(QStringLiteral("two words")));
    EXPECT_EQ(Record().password, QStringLiteral("old"));

    m_harness.Retype(Server().PasswordEdit(), QStringLiteral("s3cret"));
    m_harness.Retype(Server().ConfirmEdit(), QStringLiteral("s3cret"));
    m_harness.Leave();
    EXPECT_EQ(TakeBoxes(), QStringList());
    EXPECT_EQ(Record().password, QStringLiteral("s3cret"));
    // None of the attempts, refused or accepted, may leave a line in the log.
    EXPECT_TRUE(m_log.Lines().isEmpty());
}

TEST_F(EmailBasePageTest, AnotherTabStoresTheFormButNoValueThatFailedItsCheck)
{
    Open();
    // Typed without leaving the edits, then straight to another tab.
    Server().HostEdit()->setText(QStringLiteral("mail.plant.example"));
    Server().UserNameEdit()->setText(QStringLiteral("alerts"));
    Server().PortEdit()->setText(QStringLiteral("0"));
    Server().TimeoutEdit()->setText(QStringLiteral("050"));
    Server().PasswordEdit()->setText(QStringLiteral("unconfirmed"));
    Server().AuthenticationList()->setCurrentIndex(1);
    // Bad values do not hold the user on the tab. Each field is judged alone: host, user name and
    // authentication are stored, while port 0, time-out 050 (50, below 100) and the password
    // without a matching confirmation leave the record as it was.
    ASSERT_TRUE(m_page->TabHost()->ChooseTab(CEmailBasePage::kIdsRecipientsTab));
    EXPECT_EQ(Record().host, QStringLiteral("mail.plant.example"));
    EXPECT_EQ(Record().userName, QStringLiteral("alerts"));
    EXPECT_EQ(Record().method, 1);
    EXPECT_EQ(Record().port, QStringLiteral("587"));
    EXPECT_EQ(Record().timeout, QStringLiteral("1000"));
    EXPECT_EQ(Record().password, QString());

    // Values that pass are stored, the time-out in its plain form.
    ASSERT_TRUE(m_page->TabHost()->ChooseTab(CEmailBasePage::kIdsServerTab));
    Server().PortEdit()->setText(QStringLiteral("465"));
    Server().TimeoutEdit()->setText(QStringLiteral("02000"));
    Server().PasswordEdit()->setText(QStringLiteral("s3cret"));
    Server().ConfirmEdit()->setText(QStringLiteral("s3cret"));
    ASSERT_TRUE(m_page->TabHost()->ChooseTab(CEmailBasePage::kIdsContentTab));
    EXPECT_EQ(Record().port, QStringLiteral("465"));
    EXPECT_EQ(Record().timeout, QStringLiteral("2000"));
    EXPECT_EQ(Record().password, QStringLiteral("s3cret"));
    // No boxes were taken since Open(), so this also covers the first change of tab: values that
    // fail there are skipped without a message.
    EXPECT_EQ(TakeBoxes(), QStringList());
}

} // namespace
