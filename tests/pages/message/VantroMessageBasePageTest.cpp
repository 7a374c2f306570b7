// The message push page on the fixture's main unit: a target's name, addresses, protocol fields
// and content gathered and checked together, the ids of new targets, and Delete with and without
// rules that push the target.

#include "VantroMessageBasePage.h"

#include "AddressFieldText.h"
#include "IPAddressCtrl.h"
#include "ListCtrlEx.h"
#include "RecordingLog.h"
#include "TFContentEdit.h"
#include "TFContentSetting.h"
#include "TagPageFixture.h"

#include "DeviceConfig.h"
#include "TFActionData.h"
#include "TFCodeFormats.h"
#include "TFRule.h"
#include "TFThenEvent.h"
#include "TFproperty.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test calls Open for a new page, works the form through Fill and Add, and reads the outcome
// straight from the configuration's target list rather than from the page alone.
class VantroMessageBasePageTest : public TagPageTest {
protected:
    CVantroMessageBasePage& Open()
    {
        m_page = std::make_unique<CVantroMessageBasePage>(Config());
        EXPECT_TRUE(m_page->Create(CVantroMessageBasePage::kTemplateId, m_harness.Window()));
        m_harness.Show(m_page.get());
        // The log is attached and the prompter cleared only after the page is shown, so a test
        // counts just the boxes its own steps raise.
        m_page->SetLogSink(&m_log);
        m_prompter.Clear();
        return *m_page;
    }
    // Sets the name, the first server address, the protocol and the port. The other fields keep
    // what they held, so a test that depends on them must set them itself.
    void Fill(const QString& name, const QString& server1, bool tcp = false)
    {
        m_page->NameEdit()->setText(name);
        SetIPAddressCtrlText(*m_page->ServerAddress(0), server1);
        m_page->ProtocolList()->setCurrentIndex(tcp ? 1 : 0);
        m_page->PortEdit()->setText(QStringLiteral("9000"));
    }
    // The box Add showed, empty for none.
    QString Add()
    {
        // Cleared first so that a returned text can only come from this click.
        m_prompter.Clear();
        m_harness.Click(m_page->AddButton());
        return m_prompter.Count() ? m_prompter.Last().text : QString();
    }
    std::vector<std::unique_ptr<VantroMessageTarget>>& Targets() { return Rules()->GetTcpUdpMessageList()->list; }

    std::unique_ptr<CVantroMessageBasePage> m_page;
    CRecordingLog m_log;
};

TEST_F(VantroMessageBasePageTest, ATargetIsStoredWithItsSuffixAndShownAsTyped)
{
    CVantroMessageBasePage& page = Open();
    EXPECT_EQ(page.NameEdit()->text(), QStringLiteral("TCP_UDP_Message_0"));
    EXPECT_EQ(page.PortEdit()->text(), QStringLiteral("9000"));
    EXPECT_FALSE(page.RetryEdit()->isEnabled());
    Fill(QStringLiteral("Alarm"), QStringLiteral("10.0.0.9"));
    page.ContentEditor()->SetContent({0, QStringLiteral("Tank high")});
    EXPECT_EQ(Add(), QString());
    ASSERT_EQ(Targets().size(), 1u);
    // The reference is read again after Apply, so Apply must change this object in place and not
    // put a new one in the list.
    const VantroMessageTarget& target = *Targets()[0];
    // The stored name carries an added "1", while the list cell and the name edit show it without.
    // A target put into the list by hand needs the extra digit too.
    EXPECT_EQ(target.name, QStringLiteral("Alarm1"));
    EXPECT_EQ(target.server1, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(target.server2, QStringLiteral("0.0.0.0"));
    // 17 is the IP protocol number of UDP; 6, expected after the switch below, is TCP.
    EXPECT_EQ(target.protocol, 17);
    // Under UDP the port typed in the form is expected in retry; after the switch to TCP the same
    // 9000 is expected in tcpPort.
    EXPECT_EQ(target.retry, 9000);
    EXPECT_EQ(target.message, QStringLiteral("Tank high"));
    EXPECT_EQ(target.uniqueId, 0);
    EXPECT_EQ(page.List()->GetItemText(0, 1), QStringLiteral("Alarm"));
    EXPECT_EQ(page.List()->GetItemText(0, 0), QStringLiteral("1"));

    // The same name again is refused; Apply under the target's own name is not.
    EXPECT_EQ(Add(), QStringLiteral("\"Name\" already exists.\r\n"));
    page.ProtocolList()->setCurrentIndex(1);
    page.TimeoutEdit()->setText(QStringLiteral("2000"));
    m_prompter.Clear();
    // No row is picked before this click, so the step relies on Add leaving the new target as the
    // current one.
    m_harness.Click(page.ApplyButton());
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(target.protocol, 6);
    EXPECT_EQ(target.tcpPort, 9000);
    EXPECT_EQ(target.timeout, 2000);
    EXPECT_EQ(target.uniqueId, 0);

    // Selecting the target shows it again.
    page.List()->clearSelection();
    EXPECT_EQ(page.NameEdit()->text(), QStringLiteral("TCP_UDP_Message"));
    page.List()->selectRow(0);
    EXPECT_EQ(page.NameEdit()->text(), QStringLiteral("Alarm"));
    EXPECT_EQ(page.TimeoutEdit()->text(), QStringLiteral("2000"));
    // The retry edit was disabled on the newly opened UDP form; the target is TCP by now, so
    // selecting it must enable the edit.
    EXPECT_TRUE(page.RetryEdit()->isEnabled());
    EXPECT_EQ(page.ContentEditor()->GetContent().text, QStringLiteral("Tank high"));
}

TEST_F(VantroMessageBasePageTest, EveryFailedCheckIsShownTogether)
{
    CVantroMessageBasePage& page = Open();
    Fill(QStringLiteral("9lives"), QStringLiteral("0.0.0.0"), true);
    page.PortEdit()->setText(QStringLiteral("0"));
    page.RetryEdit()->clear();
    page.IntervalEdit()->clear();
    // One below the smallest timeout accepted: 100 passes further down.
    page.TimeoutEdit()->setText(QStringLiteral("99"));
    page.PortEdit()->setText(QStringLiteral("0"));
    const QString box = Add();
    EXPECT_TRUE(Targets().empty());
    // Each line is looked for on its own, so neither the order of the lines nor the rest of their
    // wording is fixed here.
    for (const QString& line : {QStringLiteral("Invalid \"Name\"."), CVantroMessageBasePage::kNoAddressText,
                                CVantroMessageBasePage::kRetryEmptyText, CVantroMessageBasePage::kIntervalEmptyText,
                                QStringLiteral("Timeout"), QStringLiteral("Message Port")})
        EXPECT_TRUE(box.contains(line)) << line.toStdString() << " in " << box.toStdString();

    // UDP ignores the TCP fields; one server address is enough.
    Fill(QStringLiteral("Udp_1"), QStringLiteral("10.0.0.1"));
    page.PortEdit()->setText(QStringLiteral("9000"));
    EXPECT_EQ(Add(), QString());
    Fill(QStringLiteral("Tcp_1"), QStringLiteral("10.0.0.1"), true);
    page.RetryEdit()->setText(QStringLiteral("3"));
    page.IntervalEdit()->setText(QStringLiteral("60"));
    page.TimeoutEdit()->setText(QStringLiteral("100"));
    EXPECT_EQ(Add(), QString());
    EXPECT_EQ(Targets().size(), 2u);
}

TEST_F(VantroMessageBasePageTest, ANewTargetTakesTheLowestFreeIdAndDeleteAsksTheRules)
{
    // The ids leave a gap at 2, so the next target must get 2 and not 4. The targets go in before
    // Open so that the page finds them when it is built.
    for (int id : {0, 1, 3}) {
        auto target = std::make_unique<VantroMessageTarget>();
        target->name = QStringLiteral("T%1").arg(id) + u'1';
        target->uniqueId = id;
        Targets().push_back(std::move(target));
    }
    CVantroMessageBasePage& page = Open();
    Fill(QStringLiteral("Next"), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(Add(), QString());
    EXPECT_EQ(Targets().back()->uniqueId, 2);

    // Target 1 is pushed by a rule.
    CTFRule* rule = Rules()->GetRuleCount() ? Rules()->FindRule(0) : Rules()->AddRule(0);
    CTFThenEvent* action = rule->FindThenEvent(0) ? rule->FindThenEvent(0) : rule->AddThenEvent(0);
    TFActionData data;
    data.EventType = kTFEventMessage;
    data.PropertyType = kTFActionTcpUdpMessage;
    // Word1 holds the id of the pushed target, not its row. Here both are 1, because the list
    // starts with ids 0 and 1.
    data.Word1 = 1;
    *action->GetActionData() = data;
    action->SetConfigured(1);

    page.List()->selectRow(1);
    m_prompter.Clear();
    // Only the first Delete is answered with Cancel. The second finds no queued answer, and the
    // prompter's default lets it go on.
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    m_harness.Click(page.DeleteButton());
    EXPECT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(Targets().size(), 4u);
    EXPECT_TRUE(rule->FindThenEvent(0)->IsConfigured());
    m_harness.Click(page.DeleteButton());
    EXPECT_EQ(Targets().size(), 3u);
    // The action is looked up again instead of through the earlier pointer, because Delete may
    // either remove it or only clear its configured state.
    EXPECT_FALSE(rule->FindThenEvent(0) && rule->FindThenEvent(0)->IsConfigured());
    EXPECT_FALSE(m_log.Lines().isEmpty());

    // Nothing uses target 0: it goes without a question.
    page.List()->selectRow(0);
    m_prompter.Clear();
    m_harness.Click(page.DeleteButton());
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(Targets().size(), 2u);
}

} // namespace
