// The e-mail contents tab: the form's checks in their order with the server record's texts after
// the e-mail's own, the To list from the address book, HEX never offered, the limit before
// anything else, stored names with their kind character, and Delete through the rules' in-use
// question with its log lines.

#include "EmailContentSetting.h"

#include "ServicePageFixture.h"
#include "../../tapflow/RuleItems.h"

#include "ListCtrlEx.h"
#include "TFContentSetting.h"
#include "TFActionData.h"
#include "TFproperty.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

QString Limits(int emails)
{
    return QStringLiteral("\n[TFSetting]\nEmailMaxCount=%1\nRemoteActionMaxCount=10\n").arg(emails);
}

// Open() prepares a configuration in which the form filled by Fill() can be added: a server user
// name and one address book entry. Tests that need another state build it themselves and then call
// OpenPage(), because the page shows what the configuration holds at that time.
class EmailContentSettingTest : public ServicePageTest {
protected:
    void Open(int emailLimit = 5)
    {
        MakeServiceConfig(Limits(emailLimit));
        // Without a user name in the server record Add is refused, however good the e-mail's own
        // fields are.
        Rules()->GetEmailServer()->userName = QStringLiteral("alerts");
        PutSingle(QStringLiteral("Ops"), QStringLiteral("ops@example.com"), 4);
        OpenPage();
    }
    void OpenPage()
    {
        m_page = std::make_unique<CEmailContentSetting>(nullptr);
        m_page->SetDeviceConfig(m_config);
        Place(*m_page, CEmailContentSetting::kTemplateId);
    }
    // The id is what an e-mail stores to name its recipient, so it is given explicitly and need
    // not match the entry's position. Ownership passes to the configuration's list.
    void PutSingle(const QString& name, const QString& address, int id)
    {
        auto entry = std::make_unique<TFMailListItem>();
        entry->uniqueId = id;
        entry->members = {{name, address}};
        Rules()->GetMailListCenter()->list.push_back(std::move(entry));
    }
    std::vector<std::unique_ptr<TFEmailItem>>& Emails() { return Rules()->GetEmailList()->list; }
    // The default arguments pass their checks, so a test states only the field it wants to fail.
    // Content and recipient are not touched and stay as the page has them.
    void Fill(const QString& name, const QString& from = QStringLiteral("plant@example.com"),
              const QString& subject = QStringLiteral("Tank high"), const QString& sender = QStringLiteral("Plant"))
    {
        m_page->NameEdit()->setText(name);
        m_page->FromEdit()->setText(from);
        m_page->SubjectEdit()->setText(subject);
        m_page->SenderNameEdit()->setText(sender);
    }
    // The page shows all errors in one box, with a line end after each text including the last
    // one.
    static QString Box(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

    std::unique_ptr<CEmailContentSetting> m_page;
};

TEST_F(EmailContentSettingTest, AnEmailIsStoredWithItsKindCharacterAndShownWithout)
{
    Open();
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Email_0"));
    EXPECT_EQ(m_page->NameEdit()->maxLength(), 30);
    ASSERT_NE(m_page->ContentEditor(), nullptr);
    EXPECT_FALSE(m_page->ContentEditor()->SendModeRadio(kTFSendHex)->isVisible());
    EXPECT_TRUE(m_page->ContentEditor()->SendModeRadio(kTFSendUnicode)->isVisible());
    ASSERT_EQ(m_page->RecipientList()->count(), 1);

    Fill(QStringLiteral("Tank"));
    m_page->ContentEditor()->SetContent({kTFSendUnicode, QStringLiteral("Level $<TIME>")});
    ASSERT_TRUE(m_page->OnAdd());
    ASSERT_EQ(Emails().size(), 1u);
    const TFEmailItem& email = *Emails()[0];
    // The stored name is the typed one plus the kind character "2"; the list and the name edit
    // show it without. Code that looks up an e-mail by name has to add the character first.
    EXPECT_EQ(email.name, QStringLiteral("Tank2"));
    EXPECT_EQ(email.subject, QStringLiteral("Tank high"));
    EXPECT_EQ(email.senderAddress, QStringLiteral("plant@example.com"));
    EXPECT_EQ(email.senderName, QStringLiteral("Plant"));
    // The recipient is held twice, as the entry's id and as a pointer to the entry in the book.
    // Here the id is 4 while the entry is at position 0, so storing the list position would fail.
    EXPECT_EQ(email.mailUniqueId, 4);
    EXPECT_EQ(email.recipient, Rules()->GetMailListCenter()->list[0].get());
    EXPECT_EQ(email.charset, kTFSendUnicode);
    EXPECT_EQ(email.content, QStringLiteral("Level $<TIME>"));
    EXPECT_EQ(email.interval, 0);
    EXPECT_EQ(email.uniqueId, 0);
    EXPECT_EQ(Rows(*m_page), QStringList{"Tank"});

    // The same name again is refused; Apply under the e-mail's own name is not.
    Fill(QStringLiteral("Tank"));
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{Box({QStringLiteral("\"Name\" already exists.")})});
    m_page->SubjectEdit()->setText(QStringLiteral("Tank very high"));
    // Apply leaves the edited e-mail out of the search for duplicates; otherwise no e-mail could
    // be changed without renaming it.
    ASSERT_TRUE(m_page->OnApply());
    EXPECT_EQ(Emails()[0]->subject, QStringLiteral("Tank very high"));
    m_harness.ClickBelowLastRow(m_page->List());
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Email"));
    EXPECT_EQ(m_page->SubjectEdit()->text(), QString());
}

// The errors come in the order from address, name, subject, sender, and a failed check does not
// stop the later ones, as the third case shows. The kind character counts towards the limit of 35:
// 34 typed letters make 35 and pass, 35 make 36 and are refused.
TEST_F(EmailContentSettingTest, TheFormIsCheckedInItsOrderWithTheServerTextsLast)
{
    const QString from = QStringLiteral("[Email Content] From Address is invalid");
    const QString exists = QStringLiteral("\"Name\" already exists.");
    const QString charset = QStringLiteral("Invalid \"Name\".\n\"Name\" only supports character set a-z, A-Z, 0-9 "
                                           "and under line (_). The first byte should be A-Z or a-z.");
    const QString tooLong = QStringLiteral("Invalid \"Name\".\n\"Name\" only support maximum 35 characters");
    const QString subject = QStringLiteral("[Email Content] Subject is empty");
    const QString sender = QStringLiteral("[Email Content] Sender Name is empty");
    const struct {
        const char* name;
        const char* from;
        const char* subject;
        const char* sender;
        QStringList lines;
    } cases[] = {
        {"Tank", "plant@example.com", "S", "P", {}},
        {"Pump", "plant@example.com", "S", "P", {exists}},
        {"Pump", "", "", "", {from, exists, subject, sender}},
        {"1Tank", "plant@localhost", "S", "P", {from, charset}},
        {"", "plant@example.com", "S", "P", {charset}},
        {"A234567890123456789012345678901234", "plant@example.com", "S", "P", {}},
        {"A2345678901234567890123456789012345", "plant@example.com", "S", "P", {tooLong}},
    };
    MakeServiceConfig(Limits(10));
    Rules()->GetEmailServer()->userName = QStringLiteral("alerts");
    PutSingle(QStringLiteral("Ops"), QStringLiteral("ops@example.com"), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again with the single stored e-mail "Pump2", which makes a typed
        // "Pump" a duplicate. The page is built anew afterwards so that it reads this list.
        Emails().clear();
        auto pump = std::make_unique<TFEmailItem>();
        pump->name = QStringLiteral("Pump2");
        Emails().push_back(std::move(pump));
        OpenPage();
        Fill(QString(), QString::fromLatin1(c.from), QString::fromLatin1(c.subject), QString::fromLatin1(c.sender));
        // Past what the edit admits while typing: the form is read as it stands.
        m_page->NameEdit()->setMaxLength(40);
        // The name is set last, after the limit is raised, because QLineEdit cuts a text to its
        // maximum length: at the usual 30, the names of 34 and 35 characters would arrive
        // shortened and both would pass.
        m_page->NameEdit()->setText(QString::fromLatin1(c.name));
        TFEmailItem target;
        QStringList errors;
        EXPECT_EQ(m_page->ReadForm(target, errors, -1), c.lines.isEmpty());
        QStringList lines;
        // Some error texts bring their own line end and others do not, so it is removed before
        // comparing.
        for (const QString& error : errors)
            lines.append(error.endsWith(QStringLiteral("\r\n")) ? error.chopped(2) : error);
        EXPECT_EQ(lines, c.lines);
        // The target is filled even when the check fails, so a caller must go by the return value
        // and not by its contents. An empty name gives just "2".
        EXPECT_EQ(target.name, QString::fromLatin1(c.name) + u'2');
    }
}

TEST_F(EmailContentSettingTest, TheServerRecordAndTheBookAreCheckedAfterTheEmailsOwnTexts)
{
    MakeServiceConfig(Limits(5));
    TFEmailServer& server = *Rules()->GetEmailServer();
    server.host.clear();
    server.userName.clear();
    OpenPage();
    EXPECT_EQ(m_page->RecipientList()->count(), 0);
    Fill(QStringLiteral("Tank"), QString());
    // 101 characters go past the content limit. With the empty from address, the empty book and
    // the cleared server fields this makes five errors, while name, subject and sender stay valid.
    m_page->ContentEditor()->SetContent({kTFSendUnicode, QString(101, u'x')});
    EXPECT_FALSE(m_page->OnAdd());
    // One box lists everything: first the e-mail's own fields, then recipient and content, then
    // the server record, so the user can correct it all in one go.
    EXPECT_EQ(TakeBoxes(), QStringList{Box({QStringLiteral("[Email Content] From Address is invalid"),
                                            QStringLiteral("[Email Content] Object E-mail is empty"),
                                            QStringLiteral("[Email Content] Exceeds the character limit"),
                                            QStringLiteral("[Email Server] IP(or URL) is empty"),
                                            QStringLiteral("[Email Server] User Name is empty")})});
    EXPECT_TRUE(Emails().empty());
}

TEST_F(EmailContentSettingTest, TheToListShowsTheBookAndTheLimitComesFirst)
{
    MakeServiceConfig(Limits(1));
    Rules()->GetEmailServer()->userName = QStringLiteral("alerts");
    PutSingle(QStringLiteral("Ops"), QStringLiteral("ops@example.com"), 0);
    auto group = std::make_unique<TFMailListItem>();
    group->uniqueId = 7;
    group->isGroup = 1;
    group->groupName = QStringLiteral("Crew");
    Rules()->GetMailListCenter()->list.push_back(std::move(group));
    auto email = std::make_unique<TFEmailItem>();
    email->name = QStringLiteral("Tank2");
    // The e-mail refers to the group by id 7, which is at position 1 of the book. The "(Group)"
    // ending belongs to the list's text only and is not part of the stored group name.
    email->mailUniqueId = 7;
    Emails().push_back(std::move(email));
    OpenPage();
    ASSERT_EQ(m_page->RecipientList()->count(), 2);
    EXPECT_EQ(m_page->RecipientList()->itemText(0), QStringLiteral("Ops"));
    EXPECT_EQ(m_page->RecipientList()->itemText(1), QStringLiteral("Crew (Group)"));
    // The shown e-mail chooses its recipient by id.
    EXPECT_EQ(m_page->RecipientList()->currentIndex(), 1);
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Tank"));

    // Full: even a form that would fail shows only the limit.
    Fill(QString(), QString());
    EXPECT_FALSE(m_page->OnAdd());
    // This text stands alone, without the line end that Box() adds, because the limit is reported
    // before the form is read.
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Exceeds the limit")});
    EXPECT_EQ(Emails().size(), 1u);
}

TEST_F(EmailContentSettingTest, DeletingAnEmailARuleSendsAsksAndLogs)
{
    Open();
    Fill(QStringLiteral("Tank"));
    ASSERT_TRUE(m_page->OnAdd());
    Fill(QStringLiteral("Pump"));
    ASSERT_TRUE(m_page->OnAdd());
    TFActionData send;
    send.EventType = kTFEventMessage;
    send.PropertyType = kTFActionEmail;
    // The action names the e-mail by its unique id. The first one added got 0 and "Pump" got 1, so
    // the rule sends "Pump", which is also the e-mail that OnDelete() acts on after being added
    // last.
    send.Word1 = 1;
    CTFRule* rule = RuleAt(*Rules(), 0);
    PutThen(*rule, 0, send);
    TakeBoxes();

    // The queued Cancel answers the first question only: that call returns false and both e-mails
    // stay. The second call finds no queued answer and goes through with the deletion.
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(m_page->OnDelete());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("[Tapflow Plus] Rule:0 THEN:0 uses this setting\r\n")});
    EXPECT_EQ(Emails().size(), 2u);
    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_EQ(Rows(*m_page), QStringList{"Tank"});
    // The rule's action goes together with the e-mail, or the rule would still refer to an id that
    // no longer exists. Both a missing event and one that is no longer configured count as
    // removed.
    EXPECT_FALSE(rule->FindThenEvent(0) && rule->FindThenEvent(0)->IsConfigured());
    // Two calls to OnDelete() leave just one pair of lines, the use found and then its removal, so
    // the cancelled attempt adds no pair of its own.
    EXPECT_EQ(m_log.Lines(), (QStringList{"[Tapflow Plus] Rule:0 THEN:0 uses this setting",
                                          "[Tapflow Plus] Rule:0 THEN:0 is deleted!"}));
}

} // namespace
