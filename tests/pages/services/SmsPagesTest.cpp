// The SMS pages and their host: the action settings' stored names, the limit before the form,
// the form's checks and stored values in one table, recipients following the phone book,
// changes passed to the per-rule copies whose actions keep naming them, Delete with the rules
// that send a setting; the command page's 140 characters of any kind; the host's two tabs.

#include "PhoneEdit.h"
#include "SMSContentSetting.h"
#include "SMSServerSetting.h"
#include "SMSSettingBasePage.h"

#include "FormListEditor.h"
#include "ServicePageFixture.h"
#include "../../tapflow/RuleItems.h"

#include "ListCtrlEx.h"
#include "TFActionData.h"
#include "TFContentSettingSMS.h"
#include "TFGateLogic.h"
#include "TFRuleItemDialogs.h"
#include "TFSettingKind.h"
#include "TFproperty.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <functional>

namespace {

// Both limits go into the [TFSetting] section that the rule model reads. The CGI limit stays at 5
// while the SMS limit varies, so a test that reaches "Exceeds the limit" meets the number passed
// here.
QString Limits(int sms)
{
    return QStringLiteral("\n[TFSetting]\nSMSMaxCount=%1\nCGIMaxCount=5\n").arg(sms);
}

// Joins the expected lines with the editor's own gathering function, so a test states which lines
// appear and in what order without fixing the separator. The limit message is compared bare,
// because it is not gathered from a form.
QString Box(const QStringList& lines)
{
    return CFormListEditor::GatheredText(lines);
}

// Appends straight to the model's phone book, past the dialog and its checks. List order matters:
// the first entry added is the one a recipient list shows by default.
void AddBookEntry(CTFproperty& rules, int id, const QString& name, const QString& number)
{
    auto entry = std::make_unique<TFPhoneItem>();
    entry->uniqueId = id;
    entry->name = name;
    entry->number = number;
    rules.GetPhoneBook()->list.push_back(std::move(entry));
}

// Opens the action page on a limit of three settings and a phone book of Ann (id 0) and Bob (id
// 1). Tests change the form through the page and read the result from the model, so both ends of
// an Add or Apply are checked.
class SmsActionTest : public ServicePageTest {
protected:
    void SetUp() override
    {
        // The order counts: MakeServiceConfig provides the configuration behind Rules() and
        // m_page, and the book is filled before the page is built, so the recipient lists already
        // offer Ann and Bob when it opens.
        MakeServiceConfig(Limits(3));
        AddBookEntry(*Rules(), 0, QStringLiteral("Ann"), QStringLiteral("+4911111"));
        AddBookEntry(*Rules(), 1, QStringLiteral("Bob"), QStringLiteral("+4922222"));
        m_page = std::make_unique<CSMSContentSetting>(m_config);
        Place(*m_page, CSMSContentSetting::kTemplateId);
    }
    // The runner is set through a free function and is not part of the fixture, so it is put back
    // to empty here. Otherwise the phone book lambda would go on answering dialogs in later tests.
    void TearDown() override { SetTFDialogRunner({}); }
    // Finds the text box by its type alone, which relies on the content editor having one
    // QPlainTextEdit that findChild meets first.
    void SetText(const QString& text) { m_page->Content()->findChild<QPlainTextEdit*>()->setPlainText(text); }
    // Hands out the model's own list, not a copy. A reference to an item taken from it ends with
    // Items().clear() or a Delete of that item.
    std::vector<std::unique_ptr<TFSmsItem>>& Items() { return Rules()->GetSmsList()->list; }

    std::unique_ptr<CSMSContentSetting> m_page;
};

TEST_F(SmsActionTest, StoredNamesCarryIdCopyNumberAndNine)
{
    // A new form asks for one recipient, so the first list shows the first book entry and the
    // second is disabled.
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("SMS_0"));
    EXPECT_EQ(m_page->RecipientList(0)->currentText(), QStringLiteral("Ann"));
    EXPECT_FALSE(m_page->RecipientList(1)->isEnabled());
    m_page->NameEdit()->setText(QStringLiteral("Alarm"));
    ASSERT_TRUE(m_page->OnAdd());
    m_page->NameEdit()->setText(QStringLiteral("Second"));
    ASSERT_TRUE(m_page->OnAdd());
    ASSERT_EQ(Items().size(), 2u);
    // Six characters follow the typed name: two digits of id, three of copy number and a 9.
    // "Second" with id 1 becomes Second + 01 + 000 + 9, while the rows and the name edit show only
    // "Second".
    EXPECT_EQ(Items()[0]->name, QStringLiteral("Alarm000009"));
    EXPECT_EQ(Items()[1]->name, QStringLiteral("Second010009"));
    EXPECT_EQ(Rows(*m_page), (QStringList{"Alarm", "Second"}));
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Second"));
    EXPECT_EQ(Items()[0]->recipients[0].number, QStringLiteral("+4911111"));

    // Visible names are compared: a second "Alarm" is refused, the setting's own name applies.
    m_page->NameEdit()->setText(QStringLiteral("Alarm"));
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{Box({QStringLiteral("\"Name\" already exists.")})});
    // Selecting row 0 makes "Alarm" the setting's own name, so Apply accepts it. "Second" belongs
    // to the other row and is refused, although the stored names differ in their id digits anyway.
    m_harness.ClickCell(m_page->List(), 0, 1);
    EXPECT_TRUE(m_page->OnApply());
    m_page->NameEdit()->setText(QStringLiteral("Second"));
    EXPECT_FALSE(m_page->OnApply());
    EXPECT_EQ(TakeBoxes(), QStringList{Box({QStringLiteral("\"Name\" already exists.")})});

    // The six characters count: 29 typed characters pass, 30 do not.
    m_page->NameEdit()->setText(QStringLiteral("A") + QString(28, u'b'));
    // 29 typed characters and the six stored ones make 35. This is also the third setting, which
    // brings the list to the limit of 3 that the last step needs.
    EXPECT_TRUE(m_page->OnAdd());
    m_page->NameEdit()->setText(QStringLiteral("C") + QString(29, u'd'));
    EXPECT_FALSE(m_page->OnAdd());
    // The list is full: the limit comes before the form, whatever the form holds.
    TakeBoxes();
    // A leading digit breaks the name rule, yet the only box is the limit's: with a full list the
    // form is not reported on at all.
    m_page->NameEdit()->setText(QStringLiteral("9bad"));
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Exceeds the limit")});
}

// Runs one form through a table of modes and values, then looks at the setting the last row
// stored, and ends with the recipients check on an empty phone book.
TEST_F(SmsActionTest, AFormIsCheckedInItsOrderAndStoresTheValuesOfItsMode)
{
    const QString minimum = QStringLiteral("The minimum timeout value can't less than 5 minute");
    // Mode 0 sends to all and 1 escalates. An empty lines list means that the setting must be
    // stored; otherwise the lines must come in one box in this order. Hour "00" counts as zero
    // just like "0", and an empty minute with hour 0 gives the minimum message, not an emptiness
    // line.
    const struct {
        const char* name;
        int mode;
        const char* hour;
        const char* minute;
        const char* second;
        const char* loop;
        const char* retry;
        const char* interval;
        QStringList lines;
    } cases[] = {
        {"escalation 0 h 4 min", 1, "0", "4", "0", "1", "", "", {minimum}},
        {"escalation 0 h 5 min", 1, "0", "5", "0", "1", "", "", {}},
        {"escalation 00 h 3 min", 1, "00", "3", "0", "1", "", "", {minimum}},
        {"escalation 1 h 0 min", 1, "1", "0", "0", "1", "", "", {}},
        {"escalation 24 h", 1, "24", "0", "0", "1", "", "",
         {QStringLiteral("The Hour number should be between 0 and 23.")}},
        {"escalation empty hour", 1, "", "3", "0", "1", "", "", {QStringLiteral("Hour is empty")}},
        {"escalation empty sec", 1, "1", "0", "", "1", "", "", {QStringLiteral("Sec is empty")}},
        {"escalation empty min", 1, "0", "", "0", "1", "", "", {minimum}},
        {"escalation min 60 sec 60", 1, "1", "60", "60", "1", "", "",
         {QStringLiteral("The Min number should be between 0 and 59."), QStringLiteral("The Sec number should be between 0 and 59.")}},
        {"send all retry 65536", 0, "", "", "", "", "65536", "0",
         {QStringLiteral("The Retry Count number should be between 0 and 65535.")}},
        {"send all", 0, "9", "9", "9", "9", "3", "20", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty list, so neither the limit of 3 nor the repeated name
        // "Alert" can add a refusal of its own.
        Items().clear();
        m_page->NameEdit()->setText(QStringLiteral("Alert"));
        // The mode is clicked before the edits are filled, so whatever the page does to them on a
        // mode change cannot replace the values of the row. setText also works on disabled edits,
        // which lets the last row put 9 into the time boxes.
        m_harness.Click(m_page->SendModeRadio(c.mode));
        m_page->HourEdit()->setText(QString::fromLatin1(c.hour));
        m_page->MinuteEdit()->setText(QString::fromLatin1(c.minute));
        m_page->SecondEdit()->setText(QString::fromLatin1(c.second));
        m_page->LoopEdit()->setText(QString::fromLatin1(c.loop));
        m_page->RetryEdit()->setText(QString::fromLatin1(c.retry));
        m_page->IntervalEdit()->setText(QString::fromLatin1(c.interval));
        TakeBoxes();
        // The three checks go together: for 0 h 4 min Add fails, one box shows the minimum and the
        // list stays empty; for 0 h 5 min Add succeeds, no box appears and one setting is stored.
        EXPECT_EQ(m_page->OnAdd(), c.lines.isEmpty());
        EXPECT_EQ(TakeBoxes(), c.lines.isEmpty() ? QStringList() : QStringList{Box(c.lines)});
        EXPECT_EQ(Items().size(), c.lines.isEmpty() ? 1u : 0u);
    }
    // Sending to all stores the fixed time-out, whatever the disabled edits showed.
    ASSERT_EQ(Items().size(), 1u);
    // This is the setting of the table's last row, "send all", so that row has to stay last. It
    // typed 9 for hour, minute, second and loop, and none of them may appear below. The reference
    // is used up before the next clear.
    const TFSmsItem& all = *Items()[0];
    EXPECT_EQ(all.escalation, 0);
    EXPECT_EQ(all.hour, QStringLiteral("0"));
    EXPECT_EQ(all.minute, QStringLiteral("15"));
    EXPECT_EQ(all.second, QStringLiteral("0"));
    EXPECT_EQ(all.escalationRetry, QStringLiteral("0"));
    EXPECT_EQ(all.synchronicityRetry, QStringLiteral("3"));
    EXPECT_EQ(all.interval, QStringLiteral("20"));

    // Escalation stores no retry count; each recipient the count asks for must be chosen.
    Items().clear();
    // Handing the page the same configuration again makes it reread the book, now empty, so the
    // recipient lists have nothing to choose.
    Rules()->GetPhoneBook()->list.clear();
    m_page->SetDeviceConfig(m_config);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it for the page to react. Index 2 asks for three recipients, hence three lines
    // below.
    m_page->RecipientCountList()->setCurrentIndex(2);
    emit m_page->RecipientCountList()->activated(2);
    m_page->NameEdit()->setText(QStringLiteral("Alert"));
    TakeBoxes();
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{Box({QStringLiteral("Recipient1 is empty"), QStringLiteral("Recipient2 is empty"),
                                            QStringLiteral("Recipient3 is empty")})});
}

TEST_F(SmsActionTest, TheContentLimitComesFromTheEditor)
{
    m_page->NameEdit()->setText(QStringLiteral("Alert"));
    SetText(QString(120, u'a'));
    EXPECT_TRUE(m_page->OnAdd());
    // The same text in UNICODE takes twice the room.
    m_page->NameEdit()->setText(QStringLiteral("Wide"));
    // Only the send mode changes; the 120 characters stay. The name was changed to "Wide" first,
    // so that a duplicate name cannot add a second line to the box.
    m_harness.Click(m_page->Content()->SendModeRadio(1));
    TakeBoxes();
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{Box({QStringLiteral("[SMS Content] Exceeds the character limit")})});
}

TEST_F(SmsActionTest, RecipientListsFollowThePhoneBook)
{
    // Index 1 asks for two recipients. The second list is then filled with the whole book and
    // starts at Ann too: the same person may be offered in both lists.
    m_page->RecipientCountList()->setCurrentIndex(1);
    emit m_page->RecipientCountList()->activated(1);
    EXPECT_EQ(m_page->RecipientList(1)->count(), 2);
    EXPECT_EQ(m_page->RecipientList(1)->currentText(), QStringLiteral("Ann"));
    m_page->RecipientList(1)->setCurrentIndex(1);
    m_page->NameEdit()->setText(QStringLiteral("Alert"));
    ASSERT_TRUE(m_page->OnAdd());
    EXPECT_EQ(Items()[0]->recipients[1].name, QStringLiteral("Bob"));

    // The phone book adds Cid and removes Bob, whom the setting sends to: the setting goes too.
    SetTFDialogRunner([](QDialog& dialog) {
        // The cast holds because the phone book button is the only thing clicked while this runner
        // is set. The runner works the dialog in place of a user, and its return value stands for
        // the dialog's result.
        auto& book = static_cast<CPhoneEdit&>(dialog);
        book.NameEdit()->setText(QStringLiteral("Cid"));
        book.NumberEdit()->setText(QStringLiteral("+4933333"));
        book.OnAdd();
        // Cid was appended, so the book reads Ann, Bob, Cid and row 1 is Bob. The row is selected
        // explicitly, replacing any earlier selection, because Delete acts on the selected row.
        book.List()->setCurrentCell(1, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        book.OnDelete();
        return int(QDialog::Accepted);
    });
    m_harness.Click(m_page->PhoneBookButton());
    // The setting is gone from the model and from the page's rows, though the deletion happened
    // inside the dialog: the page has to refresh itself once the dialog closes.
    EXPECT_TRUE(Items().empty());
    EXPECT_TRUE(Rows(*m_page).isEmpty());
    QStringList names;
    for (int i = 0; i < m_page->RecipientList(0)->count(); ++i)
        names.append(m_page->RecipientList(0)->itemText(i));
    EXPECT_EQ(names, (QStringList{"Ann", "Cid"}));
    EXPECT_EQ(m_page->RecipientList(0)->currentText(), QStringLiteral("Ann"));
    // The list that showed Bob shows the book's first entry again.
    EXPECT_EQ(m_page->RecipientList(1)->currentText(), QStringLiteral("Ann"));
}

TEST_F(SmsActionTest, ApplyPassesTheChangeToTheCopiesWhoseActionsFollowTheirName)
{
    m_page->NameEdit()->setText(QStringLiteral("Alarm"));
    ASSERT_TRUE(m_page->OnAdd());
    TFSmsItem& setting = *Items()[0];
    // The returned text is the copy's stored name. The action below keeps it in Text, so the rule
    // finds its copy by name, and a rename that missed the action would cut that link.
    const QString copyName = setting.MakeEscalationCopy(0, 0, 0);
    ASSERT_FALSE(copyName.isEmpty());
    ASSERT_EQ(setting.copies.size(), 1u);
    // Kept from before the rename, because the new name must carry the same copy number as the old
    // one.
    const int copyIndex = setting.copies[0]->copyIndex;
    TFActionData action;
    action.EventType = kTFEventMessage;
    action.PropertyType = kTFActionSms;
    action.Word1 = setting.uniqueId;
    action.Text = copyName;
    CTFThenEvent* then = PutThen(*RuleAt(*Rules(), 0), 0, action);

    // Unchanged, nothing is renamed.
    m_harness.ClickCell(m_page->List(), 0, 1);
    ASSERT_TRUE(m_page->OnApply());
    EXPECT_EQ(then->GetActionData()->Text, copyName);

    m_page->NameEdit()->setText(QStringLiteral("Siren"));
    // Name, mode, hour, loop and content change in one Apply, so the copy is checked for each kind
    // of value. One hour is enough to pass the minimum time-out.
    m_harness.Click(m_page->SendModeRadio(CSMSContentSetting::kEscalation));
    m_page->HourEdit()->setText(QStringLiteral("1"));
    m_page->LoopEdit()->setText(QStringLiteral("2"));
    SetText(QStringLiteral("Tank full"));
    ASSERT_TRUE(m_page->OnApply());
    // Looked up again through the list, so the checks do not depend on Apply leaving the earlier
    // objects in place.
    const TFSmsItem& copy = *Items()[0]->copies[0];
    EXPECT_EQ(Items()[0]->name, QStringLiteral("Siren000009"));
    EXPECT_EQ(copy.name, CSMSContentSetting::SmsStoredName(QStringLiteral("Siren"), 0, copyIndex));
    EXPECT_EQ(copy.escalation, 1);
    EXPECT_EQ(copy.hour, QStringLiteral("1"));
    EXPECT_EQ(copy.escalationRetry, QStringLiteral("2"));
    EXPECT_EQ(copy.content, QStringLiteral("Tank full"));
    EXPECT_EQ(copy.recipients[0].name, QStringLiteral("Ann"));
    // The action's text has followed the copy to its new name, and the model still finds that name
    // under id 0.
    EXPECT_EQ(then->GetActionData()->Text, copy.name);
    EXPECT_TRUE(Rules()->SmsCopyHasUniqueID(copy.name, 0));
}

TEST_F(SmsActionTest, DeletingASettingARuleSendsAsksFirst)
{
    m_page->NameEdit()->setText(QStringLiteral("Alarm"));
    ASSERT_TRUE(m_page->OnAdd());
    TFSmsItem& setting = *Items()[0];
    TFActionData action;
    action.EventType = kTFEventMessage;
    action.PropertyType = kTFActionSms;
    action.Word1 = setting.uniqueId;
    action.Text = setting.MakeEscalationCopy(0, 0, 0);
    PutThen(*RuleAt(*Rules(), 0), 0, action);
    QStringList check;
    // Collects the in-use lines before anything is deleted; they are the lines expected in the
    // log. The assertion that they are not empty matters, since comparing zero log lines with zero
    // lines would pass for nothing.
    Rules()->CheckSettingInUse(1, 0, check, kTFSettingSms);
    ASSERT_FALSE(check.isEmpty());
    // One queued answer serves one question. Cancel leaves the setting alone; the second Delete
    // finds no queued answer and goes through as if OK were chosen.
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(m_page->OnDelete());
    EXPECT_EQ(Items().size(), 1u);
    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_TRUE(Items().empty());
    // Only the leading lines are compared, as the log goes on with the lines of what was removed.
    EXPECT_EQ(m_log.Lines().mid(0, check.size()), check);
    QStringList after;
    Rules()->CheckSettingInUse(1, 0, after, kTFSettingSms);
    EXPECT_TRUE(after.isEmpty());
}

// Opens the command page with a limit of one entry, so a single successful Add fills its list.
class SmsCommandTest : public ServicePageTest {
protected:
    void SetUp() override
    {
        MakeServiceConfig(Limits(1));
        m_page = std::make_unique<CSMSServerSetting>(m_config);
        Place(*m_page, CSMSServerSetting::kTemplateId);
    }
    std::unique_ptr<CSMSServerSetting> m_page;
};

TEST_F(SmsCommandTest, CommandsTakeAnyCharacterUpTo140)
{
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("SMS_Server_0"));
    EXPECT_EQ(m_page->Counter()->text(), QStringLiteral("Length = 0 (character limit = 140)"));
    EXPECT_NE(m_page->findChild<QLabel*>(QStringLiteral("FormatNote")), nullptr);
    m_page->NameEdit()->setText(QStringLiteral("Go"));
    // The name is valid and only the command is cleared, so the box can hold just this one line.
    m_page->CommandEdit()->clear();
    TakeBoxes();
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{Box({QStringLiteral("Command String is empty!")})});
    m_page->CommandEdit()->setText(QStringLiteral("start:1/?&=@%"));
    ASSERT_TRUE(m_page->OnAdd());
    // One character, 8, is appended here, not the six of the action page. SMS and CGI commands
    // share the item type TFCgiServerItem, so an entry put into the wrong list would still
    // compile; the check on the CGI list rules that out.
    EXPECT_EQ(Rules()->GetSmsServerList()->list[0]->name, QStringLiteral("Go8"));
    EXPECT_EQ(Rules()->GetSmsServerList()->list[0]->command, QStringLiteral("start:1/?&=@%"));
    EXPECT_TRUE(Rules()->GetCgiServerList()->list.empty());

    m_page->CommandEdit()->clear();
    // Offers 150 characters; the edit keeps 140 and drops the last ten. The counter shows the
    // length of the text kept.
    m_page->CommandEdit()->insert(QString(150, u'c'));
    EXPECT_EQ(m_page->CommandEdit()->text().size(), 140);
    EXPECT_EQ(m_page->Counter()->text(), QStringLiteral("Length = 140 (character limit = 140)"));
    // The SMS limit counts this list alone: a CGI command server entry of the same name is apart.
    m_page->NameEdit()->setText(QStringLiteral("More"));
    TakeBoxes();
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Exceeds the limit")});
}

TEST_F(SmsCommandTest, ACgiCommandServerEntryMayShareTheTypedName)
{
    // "Go" on this page is stored as "Go8" too, so both lists end up with the same stored name.
    // Add passes because the duplicate check looks at the page's own list only.
    auto cgi = std::make_unique<TFCgiServerItem>();
    cgi->name = QStringLiteral("Go8");
    Rules()->GetCgiServerList()->list.push_back(std::move(cgi));
    m_page->NameEdit()->setText(QStringLiteral("Go"));
    m_page->CommandEdit()->setText(QStringLiteral("go"));
    EXPECT_TRUE(m_page->OnAdd());
}

class SmsHostTest : public ServicePageTest {};

TEST_F(SmsHostTest, TheTabsHandTheConfigurationToTheChosenPage)
{
    MakeServiceConfig(Limits(4));
    // Seeded before the host is built, so the server page opens with this entry and shows its
    // command "go".
    auto command = std::make_unique<TFCgiServerItem>();
    command->name = QStringLiteral("Go8");
    command->command = QStringLiteral("go");
    Rules()->GetSmsServerList()->list.push_back(std::move(command));
    CSMSSettingBasePage host(m_config);
    ASSERT_TRUE(host.Create(CSMSSettingBasePage::kTemplateId, m_harness.Window()));
    m_harness.Show(&host);
    QTabBar* tabs = host.Tabs()->tabBar();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("As Server"));
    EXPECT_EQ(tabs->tabData(0).toInt(), 60092);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("As Client"));
    EXPECT_EQ(tabs->tabData(1).toInt(), 60089);
    EXPECT_EQ(host.Server()->CommandEdit()->text(), QStringLiteral("go"));
    // Typed but neither added nor applied. Going to the other tab and back loads the page from the
    // configuration again, so the typed text is lost and "go" returns.
    host.Server()->CommandEdit()->setText(QStringLiteral("typed"));
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(host.Client()->isVisible());
    EXPECT_FALSE(host.Server()->isVisible());
    tabs->setCurrentIndex(0);
    EXPECT_EQ(host.Server()->CommandEdit()->text(), QStringLiteral("go"));
}

} // namespace
