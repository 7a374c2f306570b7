// The CGI command pages and their host: stored names with the kind character, the client's GET
// and POST groups, counters and checks, the stored forms with control characters taken out, the
// server's command checks and typing limit, and the host's two tabs handing the configuration
// to the chosen page.

#include "CGICommandServerSetting.h"
#include "CGICommandSetting.h"
#include "CGICommandSettingBasePage.h"

#include "ServicePageFixture.h"
#include "../../tapflow/RuleItems.h"

#include "TFActionData.h"
#include "TFSettingKind.h"
#include "TFproperty.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Only the CGI limit varies between fixtures: the client and host tests pass 4, the server tests
// pass 1 so that a single stored entry already fills the list.
QString CgiLimits(int cgi)
{
    return QStringLiteral("\n[TFSetting]\nCGIMaxCount=%1\nRemoteActionMaxCount=5\n").arg(cgi);
}

// Every line gets its own CR LF, the last one included, so Box of one message differs from the
// bare message. Tests for a box that holds a plain message, such as the one for a full list,
// compare with the string itself.
QString Box(const QStringList& lines)
{
    QString box;
    for (const QString& line : lines)
        box += line + QStringLiteral("\r\n");
    return box;
}

class CgiClientTest : public ServicePageTest {
protected:
    // The configuration has to exist before the page, because the constructor takes m_config. The
    // limit of 4 leaves room for the three entries that the naming test adds.
    void SetUp() override
    {
        MakeServiceConfig(CgiLimits(4));
        m_page = std::make_unique<CCGICommandSetting>(m_config);
        Place(*m_page, CCGICommandSetting::kTemplateId);
    }
    // The reference is const, but the group holds pointers to its widgets, so tests can still type
    // into and click them through it.
    const CCGICommandSetting::MethodEdits& Get() const { return m_page->Edits(CCGICommandSetting::kGet); }
    const CCGICommandSetting::MethodEdits& Post() const { return m_page->Edits(CCGICommandSetting::kPost); }
    // Fills in a GET form that OnAdd accepts, so that a test can spoil one field and know where
    // the error comes from. Clicking the radio puts the form back on GET whichever method was
    // chosen before. The name is the only part that differs between callers.
    void ValidGet(const QString& name)
    {
        m_page->NameEdit()->setText(name);
        m_harness.Click(Get().radio);
        Get().domain->setText(QStringLiteral("plant.example.com"));
        Get().port->setText(QStringLiteral("8080"));
        Get().path->setText(QStringLiteral("cgi/set"));
        Get().extra->setText(QStringLiteral("pump=1"));
        m_page->RetryEdit()->setText(QStringLiteral("3"));
        m_page->IntervalEdit()->setText(QStringLiteral("10"));
        m_page->TimeoutEdit()->setText(QStringLiteral("1000"));
    }
    // Gives the live list of the rules, not a copy. A reference to an item taken from it stays
    // good only until that item is deleted or the list is cleared.
    std::vector<std::unique_ptr<TFCgiCommandItem>>& Items() { return Rules()->GetCgiCommandList()->list; }

    std::unique_ptr<CCGICommandSetting> m_page;
};

TEST_F(CgiClientTest, ItOpensOnGetWithItsBlankFormAndCounters)
{
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("CGI_Command_0"));
    EXPECT_TRUE(Get().radio->isChecked());
    EXPECT_TRUE(Get().domain->isEnabled());
    EXPECT_FALSE(Post().domain->isEnabled());
    EXPECT_EQ(Get().port->text(), QStringLiteral("80"));
    EXPECT_EQ(Post().port->text(), QStringLiteral("80"));
    EXPECT_EQ(m_page->TimeoutEdit()->text(), QStringLiteral("1000"));
    // The length is the sum of the two texts of one method, and each method has its own counter.
    // Both groups start empty, hence 0.
    EXPECT_EQ(Get().counter->text(), QStringLiteral("path + query string length = 0 (character limit = 116)"));
    EXPECT_EQ(Post().counter->text(), QStringLiteral("path + post content length = 0 (character limit = 116)"));
    EXPECT_EQ(Get().domain->maxLength(), 99);
    // Choosing a method enables its own group and disables the other, so only one group can be
    // typed into at a time.
    m_harness.Click(Post().radio);
    EXPECT_TRUE(Post().domain->isEnabled());
    EXPECT_FALSE(Get().path->isEnabled());
}

TEST_F(CgiClientTest, ANameIsStoredWithItsKindCharacterAndListedWithout)
{
    ValidGet(QStringLiteral("Pump"));
    ASSERT_TRUE(m_page->OnAdd());
    ASSERT_EQ(Items().size(), 1u);
    const TFCgiCommandItem& item = *Items()[0];
    // The client's kind character is "5": "Pump" is typed and "Pump5" is stored, while the row and
    // the name field below show "Pump" again. Code that looks an entry up by its stored name has
    // to add the character first.
    EXPECT_EQ(item.name, QStringLiteral("Pump5"));
    EXPECT_EQ(Rows(*m_page), QStringList{"Pump"});
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Pump"));
    EXPECT_EQ(item.domain, QStringLiteral("plant.example.com"));
    EXPECT_EQ(item.query, QStringLiteral("pump=1"));
    // The page's interval field goes into retryInterval, as the 10 on the next line shows. The
    // item's own interval keeps "0" and takes nothing from this form.
    EXPECT_EQ(item.interval, QStringLiteral("0"));
    EXPECT_EQ(item.retryInterval, QStringLiteral("10"));
    // The first entry gets id 0, which is therefore a valid id and not a mark for "none". The
    // deletion test refers to its request by this number.
    EXPECT_EQ(item.uniqueId, 0);
    // Names are compared with regard to case: a second "Pump" is refused, while "pump" further
    // down counts as a new name.
    ValidGet(QStringLiteral("Pump"));
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{Box({QStringLiteral("\"Name\" already exists.")})});
    ValidGet(QStringLiteral("pump"));
    EXPECT_TRUE(m_page->OnAdd());
    // This name has 30 typed characters, so with the kind character it comes to 31. It is
    // accepted, as the third entry under the limit of 4.
    ValidGet(QStringLiteral("A23456789012345678901234567890"));
    EXPECT_TRUE(m_page->OnAdd());
}

TEST_F(CgiClientTest, AFormIsReadInItsOrderWithEveryErrorInOneBox)
{
    const QString limitGet = QStringLiteral("[GET Method]Exceeds the character limit");
    // An empty list of lines means that the form must be accepted. Otherwise the lines are the
    // expected errors in the order in which the page reads its fields, gathered in one box.
    const struct {
        const char* name;
        std::function<void()> setup;
        QStringList lines;
    } cases[] = {
        {"valid", [] {}, {}},
        {"path and query of 116", [&] { Get().path->setText(QString(60, u'p')); Get().extra->setText(QString(56, u'q')); }, {}},
        {"port 0", [&] { Get().port->setText(QStringLiteral("0")); }, {QStringLiteral("The Get Method Port number should be between 1 and 65535.")}},
        {"port 65536", [&] { Get().port->setText(QStringLiteral("65536")); }, {QStringLiteral("The Get Method Port number should be between 1 and 65535.")}},
        {"empty retry and interval", [&] { m_page->RetryEdit()->clear(); m_page->IntervalEdit()->clear(); }, {}},
        {"timeout 99", [&] { m_page->TimeoutEdit()->setText(QStringLiteral("99")); }, {QStringLiteral("The Timeout number should be between 100 and 65535.")}},
        {"empty domain and digit name",
         [&] {
             // Two faults at once show the order: the name is reported before the domain, and the
             // first error does not stop the reading. The line break inside the name message
             // belongs to that message, whereas Box puts CR LF only between and after the entries.
             m_page->NameEdit()->setText(QStringLiteral("1Pump"));
             Get().domain->clear();
         },
         {QStringLiteral("Invalid \"Name\".\n\"Name\" only supports character set a-z, A-Z, 0-9 and under line (_). The first "
                         "byte should be A-Z or a-z."),
          QStringLiteral("Invalid Domain!")}},
        {"a domain with a path", [&] { Get().domain->setText(QStringLiteral("host/x")); }, {QStringLiteral("Invalid Domain!")}},
        {"a domain with a port", [&] { Get().domain->setText(QStringLiteral("host:81")); }, {QStringLiteral("Invalid Domain!")}},
        {"post port and length",
         [&] {
             m_harness.Click(Post().radio);
             Post().domain->setText(QStringLiteral("10.0.0.5"));
             Post().port->clear();
             // Together with the 16 characters of content this makes 116, exactly the limit, so
             // the empty port is the only error expected.
             Post().path->setText(QString(100, u'p'));
             Post().extra->setText(QString(16, u'c'));
         },
         {QStringLiteral("The Post Method Port number should be between 1 and 65535.")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the "Pump" stored by an accepted case would make the next one fail as a
        // duplicate, and the size check at the end of the loop would count old entries.
        Items().clear();
        ValidGet(QStringLiteral("Pump"));
        c.setup();
        // Drops whatever the setup itself may have raised, so that the comparison below sees only
        // the boxes that come from OnAdd.
        TakeBoxes();
        EXPECT_EQ(m_page->OnAdd(), c.lines.isEmpty());
        EXPECT_EQ(TakeBoxes(), c.lines.isEmpty() ? QStringList() : QStringList{Box(c.lines)});
        // A refused form must leave the list untouched, so the count is 0 and not a half-filled
        // entry.
        EXPECT_EQ(Items().size(), c.lines.isEmpty() ? 1u : 0u);
    }
}

TEST_F(CgiClientTest, TheTwoTextsOfAMethodTakeAtMost116CharactersTogether)
{
    // The path takes 100 of the 116 characters, which leaves 16 for the query. Of the 20 typed
    // there, the last 4 are refused.
    m_harness.Focus(Get().path);
    Get().path->setText(QString(100, u'p'));
    m_harness.Focus(Get().extra);
    m_harness.Type(QString(20, u'q'));
    EXPECT_EQ(Get().extra->text().size(), 16);
    EXPECT_EQ(Get().counter->text(), QStringLiteral("path + query string length = 116 (character limit = 116)"));
    m_harness.Focus(Get().path);
    // Puts the cursor at the end with nothing selected. If the text were selected, the typed
    // character would replace it and the sum would shrink instead of going over the limit.
    Get().path->end(false);
    m_harness.Type(QStringLiteral("x"));
    EXPECT_EQ(Get().path->text().size(), 100);
}

TEST_F(CgiClientTest, StoredFormsKeepTheOtherMethodsTextAndDropControlCharacters)
{
    ValidGet(QStringLiteral("Pump"));
    // CR and LF are removed when the form is stored and what stood on either side is joined; the
    // space is kept. The stored query therefore stays on one line.
    Get().extra->setText(QStringLiteral("a=1\r\nHost: evil"));
    m_page->TimeoutEdit()->setText(QStringLiteral("0100"));
    m_page->RetryEdit()->clear();
    ASSERT_TRUE(m_page->OnAdd());
    // The reference is kept across OnApply below, so the later checks also require that applying
    // writes into this same item and does not put a new one in its place.
    TFCgiCommandItem& item = *Items()[0];
    EXPECT_EQ(item.query, QStringLiteral("a=1Host: evil"));
    // The timeout is stored as a plain number, so "0100" loses its leading zero. An empty retry,
    // on the next line, stays empty and does not become "0".
    EXPECT_EQ(item.timeout, QStringLiteral("100"));
    EXPECT_EQ(item.retry, QString());
    // Switching to POST and applying keeps the query; showing it empties the GET group.
    m_harness.Click(Post().radio);
    Post().domain->setText(QStringLiteral("10.0.0.5"));
    Post().port->setText(QStringLiteral("81"));
    Post().extra->setText(QStringLiteral("level=3"));
    ASSERT_TRUE(m_page->OnApply());
    // Method 1 is POST. Domain and port exist once per item and are overwritten by the POST
    // values, so 8080 becomes 81, while query and data are separate fields, and that is why the
    // old query survives.
    EXPECT_EQ(item.method, 1);
    EXPECT_EQ(item.data, QStringLiteral("level=3"));
    EXPECT_EQ(item.query, QStringLiteral("a=1Host: evil"));
    EXPECT_EQ(item.port, QStringLiteral("81"));
    EXPECT_TRUE(Post().radio->isChecked());
    // After applying, the page shows the item by its stored method, and the group of the other
    // method is emptied. The query still held by the item is not visible there.
    EXPECT_EQ(Get().port->text(), QString());
    EXPECT_EQ(Get().domain->text(), QString());
    EXPECT_EQ(Post().extra->text(), QStringLiteral("level=3"));
}

TEST_F(CgiClientTest, DeletingARequestAnActionSendsAsksFirst)
{
    ValidGet(QStringLiteral("Pump"));
    ASSERT_TRUE(m_page->OnAdd());
    TFActionData action;
    action.EventType = kTFEventMessage;
    action.PropertyType = kTFActionCgiCommand;
    // Word1 carries the id of the request, here 0 for the first entry added.
    action.Word1 = 0;
    PutThen(*RuleAt(*Rules(), 0), 0, action);
    // The expected usage lines come from the rules themselves, so the test does not depend on
    // their wording. The assertion that they are not empty matters, since comparing two empty
    // lists at the end would prove nothing.
    QStringList check;
    Rules()->CheckSettingInUse(1, 0, check, kTFSettingCgiCommand);
    ASSERT_FALSE(check.isEmpty());
    // The queued Cancel answers the first deletion, which must leave the entry in place. The
    // second deletion has no queued answer and goes through, although the action still uses the
    // request.
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(m_page->OnDelete());
    EXPECT_EQ(Items().size(), 1u);
    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_TRUE(Items().empty());
    // Only the first lines of the log are compared, so anything logged after the usage lines does
    // not matter.
    EXPECT_EQ(m_log.Lines().mid(0, check.size()), check);
}

// With a limit of 1, the first accepted command fills the server list, so tests can reach the
// limit with a second name.
class CgiServerTest : public ServicePageTest {
protected:
    void SetUp() override
    {
        MakeServiceConfig(CgiLimits(1));
        m_page = std::make_unique<CCGICommandServerSetting>(m_config);
        Place(*m_page, CCGICommandServerSetting::kTemplateId);
    }
    std::unique_ptr<CCGICommandServerSetting> m_page;
};

TEST_F(CgiServerTest, TheCommandIsCheckedAndLimitedTo99Characters)
{
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("CGI_Command_Server_0"));
    const QString refused = QStringLiteral("Characters \":\", \" /\", \"?\", \"&\", \"=\", \"%\", \"@\" are not allowed in CGI "
                                           "Command String field.");
    // The accepted command stands last on purpose: the refused ones store nothing, so the single
    // place in the list is still free when its turn comes.
    const struct {
        const char* command;
        QStringList lines;
    } cases[] = {{"", {QStringLiteral("Command String is empty!")}}, {"start:1", {refused}}, {"50%", {refused}},
                 {"a/b", {refused}}, {"pump_on", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        m_page->NameEdit()->setText(QStringLiteral("Cmd"));
        m_page->CommandEdit()->setText(QString::fromLatin1(c.command));
        TakeBoxes();
        EXPECT_EQ(m_page->OnAdd(), c.lines.isEmpty());
        EXPECT_EQ(TakeBoxes(), c.lines.isEmpty() ? QStringList() : QStringList{Box(c.lines)});
    }
    // The server's kind character is "8", unlike the client's "5".
    EXPECT_EQ(Rules()->GetCgiServerList()->list[0]->name, QStringLiteral("Cmd8"));
    // The one CGI limit counts each list on its own.
    m_page->NameEdit()->setText(QStringLiteral("Other"));
    // This box holds the bare message without CR LF at its end, so it is not built with Box.
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Exceeds the limit")});

    m_harness.Focus(m_page->CommandEdit());
    m_page->CommandEdit()->clear();
    // The 120 characters arrive in one piece, as with a paste, and are cut to 99 rather than
    // refused as a whole.
    m_page->CommandEdit()->insert(QString(120, u'c'));
    EXPECT_EQ(m_page->CommandEdit()->text().size(), 99);
    EXPECT_EQ(m_page->Counter()->text(), QStringLiteral("Length = 99 (character limit = 99)"));
}

TEST_F(CgiServerTest, AServerAndAClientEntryMayShareATypedName)
{
    auto client = std::make_unique<TFCgiCommandItem>();
    // The typed "Pump" is stored with "8" on the server side and so does not meet "Pump5". The
    // client entry does not use up the server's limit of 1 either.
    client->name = QStringLiteral("Pump5");
    Rules()->GetCgiCommandList()->list.push_back(std::move(client));
    m_page->NameEdit()->setText(QStringLiteral("Pump"));
    m_page->CommandEdit()->setText(QStringLiteral("go"));
    EXPECT_TRUE(m_page->OnAdd());
}

TEST_F(CgiServerTest, ALongerStoredCommandIsShownWholeAndMayOnlyShrink)
{
    auto server = std::make_unique<TFCgiServerItem>();
    server->name = QStringLiteral("Long8");
    server->command = QString(120, u'c');
    Rules()->GetCgiServerList()->list.push_back(std::move(server));
    // The entry was put straight into the list behind the page's back, so the page has to be given
    // the configuration again to read it.
    m_page->SetDeviceConfig(m_config);
    EXPECT_EQ(m_page->CommandEdit()->text().size(), 120);
    m_harness.Focus(m_page->CommandEdit());
    m_page->CommandEdit()->end(false);
    m_harness.Type(QStringLiteral("x"));
    EXPECT_EQ(m_page->CommandEdit()->text().size(), 120);
    // Deleting is allowed while the text is still over 99. Afterwards the shorter length is the
    // new ceiling: from 119 characters not even one can be typed back, although 120 were stored.
    m_page->CommandEdit()->backspace();
    EXPECT_EQ(m_page->CommandEdit()->text().size(), 119);
    m_harness.Type(QStringLiteral("xy"));
    EXPECT_EQ(m_page->CommandEdit()->text().size(), 119);
}

class CgiHostTest : public ServicePageTest {};

// The server entry is in place before the host is created, because the server page is the tab that
// opens first and must show "go" at once.
TEST_F(CgiHostTest, TheTabsHandTheConfigurationToTheChosenPage)
{
    MakeServiceConfig(CgiLimits(4));
    auto server = std::make_unique<TFCgiServerItem>();
    server->name = QStringLiteral("Go8");
    server->command = QStringLiteral("go");
    Rules()->GetCgiServerList()->list.push_back(std::move(server));
    CCGICommandSettingBasePage host(m_config);
    ASSERT_TRUE(host.Create(CCGICommandSettingBasePage::kTemplateId, m_harness.Window()));
    m_harness.Show(&host);
    QTabBar* tabs = host.Tabs()->tabBar();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("As Server"));
    EXPECT_EQ(tabs->tabData(0).toInt(), 60092);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("As Client"));
    EXPECT_EQ(tabs->tabData(1).toInt(), 60089);
    EXPECT_EQ(host.Tabs()->currentIndex(), 0);
    EXPECT_EQ(host.Server()->CommandEdit()->text(), QStringLiteral("go"));
    // This text is never applied. Going to the other tab and back makes the page read the
    // configuration again, so the typed text is lost and the stored "go" returns.
    host.Server()->CommandEdit()->setText(QStringLiteral("typed"));
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(host.Client()->isVisible());
    tabs->setCurrentIndex(0);
    EXPECT_EQ(host.Server()->CommandEdit()->text(), QStringLiteral("go"));
}

} // namespace
