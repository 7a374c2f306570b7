// The rule property's answers before a service setting or an address-book entry is deleted: which
// rule items name it, the lines the pages show and log, the two passes, and the settings that go
// with a deleted address-book entry; then whole page flows on a configuration that is saved and
// loaded again afterwards.

#include "../model/DataLogTestSupport.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "RuleItems.h"
#include "StoreFixture.h"
#include "StringTable.h"
#include "TFSettingKind.h"
#include "XMLNode.h"
#include "XMLParser.h"
#include "properties/DataLogProfile.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <functional>

namespace {

// The tests compare this text whole. It carries no "[Tapflow Plus]" prefix and no rule number, and
// it counts as a line of its own in the value CheckSettingInUse returns.
constexpr const char* kMessageNotice = "The vantro message is already configured in the Tapflow Plus rule.";

// The cast gives null when slot 0 has no such property or one of another class, so SetUp() checks
// the result before a test uses it.
CTFproperty* RulesOf(CDeviceConfig* config)
{
    return dynamic_cast<CTFproperty*>(config->GetSlot(0)->GetPropertyByType(kPropTapflow));
}

// Holds for the default string table. ReplacedTableTest spells its lines out because entry 7001 of
// its table changes this frame.
QString RuleLine(const QString& text)
{
    return QStringLiteral("[Tapflow Plus] ") + text;
}

// The apply pass words each rule line as a deletion; other lines stay as they are.
QStringList Applied(QStringList lines)
{
    // The list comes in by value, so the caller's check lines stay as they were and can be
    // compared again. "Rule:0 THEN:2 uses this setting" becomes "Rule:0 THEN:2 is deleted!", while
    // "[T&F Component-Email] Email1-This setting is used!" holds neither phrase and passes
    // through.
    for (QString& line : lines) {
        line.replace(QStringLiteral(" uses this channel"), QStringLiteral(" is deleted!"));
        line.replace(QStringLiteral(" uses this setting"), QStringLiteral(" is deleted!"));
    }
    return lines;
}

// Reports the first line where the documents part.
void ExpectSameDocument(const QByteArray& actual, const QByteArray& expected)
{
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    // Compares the lines both documents have and stops at the first difference, since one shifted
    // line would make the ones after it differ too. If one document is just the start of the
    // other, the loop finds nothing and the size check below reports it.
    for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
        if (a[i] != e[i]) {
            ADD_FAILURE() << "line " << i + 1 << ":\n  " << a[i].constData() << "\nexpected\n  " << e[i].constData();
            return;
        }
    EXPECT_EQ(a.size(), e.size());
}

// The two sides number their actions separately: THEN 0 and ELSE 0 can stand in the same rule, so
// an own id says which action is meant only together with its side.
enum class Side { Then, Else };

// Builds a new configuration for each test and gives short ways to fill its rules and run the two
// passes. First argument 1 of CheckSettingInUse is the check pass, which reports only; 0 is the
// apply pass, which also removes or resets what it reports.
class SettingUseTest : public DataLogTest {
protected:
    // Several tests call this again to start over with a new configuration. Rules, conditions and
    // settings fetched earlier belong to the former one, so they have to be looked up again
    // through m_rules.
    void SetUp() override
    {
        AddDataLogModel(DataLogModel::Main(m_z3100));
        m_config = MakeConfig();
        m_rules = RulesOf(m_config);
        ASSERT_NE(m_rules, nullptr);
    }

    CTFRule* Rule(int index) { return RuleAt(*m_rules, index); }

    CTFTrigger* Condition(int rule, int ownId, int triggerType, int kind, int sourceRef)
    {
        // The trigger type and the kind are set apart because both decide a match: a comparison
        // with a timer's kind and id must not count as a use of that timer.
        TFConditionData d;
        d.TriggerType = triggerType;
        d.Kind = kind;
        d.SourceRef = sourceRef;
        return PutCondition(*Rule(rule), ownId, d);
    }

    // A condition on gate 0 of its rule, both sides linked.
    CTFTrigger* GatedCondition(int rule, int ownId, int kind, int sourceRef)
    {
        CTFTrigger* t = Condition(rule, ownId, kTFTriggerEvent, kind, sourceRef);
        // Repeated calls for one rule join the same gate 0, so a test can put several conditions
        // on it and then see which of them a deletion unlinks.
        Feed(UseGate(*Rule(rule), 0, OR_LOGIC), t);
        return t;
    }

    // For an FTP upload the profile id is in word4; the other actions here name their setting in
    // word1. The text is used for SMS actions, which carry the name of their own copy of the
    // setting.
    CTFEvent* Action(int rule, Side side, int ownId, int eventType, int propertyType, int word1, int word4 = 0,
                     const QString& text = {})
    {
        TFActionData d;
        d.EventType = eventType;
        d.PropertyType = propertyType;
        d.Word1 = word1;
        d.Word4 = word4;
        d.Text = text;
        if (side == Side::Then)
            return PutThen(*Rule(rule), ownId, d);
        return PutElse(*Rule(rule), ownId, d);
    }

    QStringList Check(int kind, int id)
    {
        QStringList lines;
        const int appended = m_rules->CheckSettingInUse(1, id, lines, kind);
        // The list starts empty, so the returned count must equal its size. This ties the count to
        // the lines for each check made through this helper.
        EXPECT_EQ(appended, lines.size());
        return lines;
    }

    // The check pass, then the apply pass into the same list as the pages run them; the apply
    // lines.
    QStringList CheckThenApply(int kind, int id)
    {
        QStringList lines = Check(kind, id);
        const qsizetype checked = lines.size();
        const int appended = m_rules->CheckSettingInUse(0, id, lines, kind);
        // The count covers this call alone and not the whole list. With three check lines and
        // three apply lines the list holds six, the call returns 3, and mid(3) hands back the
        // apply lines.
        EXPECT_EQ(appended, lines.size() - checked);
        return lines.mid(checked);
    }

    QByteArray Xml() const
    {
        const QByteArray xml = m_config->MakeXML();
        EXPECT_FALSE(xml.isEmpty());
        return xml;
    }

    CDeviceConfig* Reload(const QByteArray& xml)
    {
        // The tree is loaded before the parser is released, and root is not used after that. The
        // result is a second configuration, so m_config stays as it was for the comparison.
        CXMLParser* parser = CXMLParser_New();
        CXMLNode* root = nullptr;
        EXPECT_EQ(parser->Parse(xml, &root), 0);
        CDeviceConfig* loaded = MakeConfig();
        EXPECT_EQ(loaded->LoadXML(root, 0, 1), 0);
        CXMLParser_Release(parser);
        return loaded;
    }

    // The two ids must not be mixed up: uniqueId is what a rule's e-mail action names, entryId is
    // the address-book entry the mail is sent to. Deleting an entry goes from entryId to the
    // setting and from its uniqueId to the actions.
    TFEmailItem* AddEmail(const QString& name, int uniqueId, int entryId)
    {
        auto mail = std::make_unique<TFEmailItem>();
        mail->name = name;
        mail->uniqueId = uniqueId;
        mail->mailUniqueId = entryId;
        // Taken before the move, which empties the local pointer. The list owns the item from then
        // on, so the returned pointer is good only until the item is deleted.
        TFEmailItem* raw = mail.get();
        m_rules->GetEmailList()->list.push_back(std::move(mail));
        return raw;
    }

    // The count is passed apart from the recipients so that a test can leave ids behind the
    // counted ones. With count 1 and {2, 5}, entry 5 is stored but is not a recipient.
    TFSmsItem* AddSms(const QString& name, int uniqueId, int recipientCount, std::initializer_list<int> recipients)
    {
        auto sms = std::make_unique<TFSmsItem>();
        sms->name = name;
        sms->uniqueId = uniqueId;
        sms->recipientCount = recipientCount;
        size_t i = 0;
        for (int r : recipients)
            sms->recipients[i++].uniqueId = r;
        TFSmsItem* raw = sms.get();
        m_rules->GetSmsList()->list.push_back(std::move(sms));
        return raw;
    }

    // Read by SetUp() when it adds the model, so a test that changes it must call SetUp() again
    // for it to take effect.
    bool m_z3100 = false;
    CDeviceConfig* m_config = nullptr;
    CTFproperty* m_rules = nullptr;
};

// ---- Which rule items name a setting of each kind

struct KindCase {
    // The setting kind asked for, which is a code of its own: neither a condition's event kind nor
    // an action's property type.
    int kind;
    QStringList lines; // check pass
};

// One rule that names setting 7 of every kind once, and items that must never match it: a
// comparison with a timer's kind and id, event conditions and actions of another id, a message
// action with a device action's kind, an FTP upload whose Word1 (not its Word4) holds 7.
class SettingKindTest : public SettingUseTest {
protected:
    // One id for all the kinds means that only the kind can tell the uses apart. The own ids
    // differ within each group, so a wrong match shows up as a line naming the exact item.
    void SetUp() override
    {
        SettingUseTest::SetUp();
        Condition(0, 0, kTFTriggerEvent, kTFEventTimer, 7);
        Condition(0, 1, kTFTriggerEvent, kTFEventSchedule, 7);
        Condition(0, 2, kTFTriggerEvent, kTFEventRemoteAction, 7);
        Condition(0, 3, kTFTriggerEvent, kTFEventCgiServer, 7);
        Condition(0, 4, kTFTriggerEvent, kTFEventSmsServer, 7);
        Condition(0, 5, kTFTriggerComparison, kTFEventTimer, 7);
        Condition(0, 6, kTFTriggerEvent, kTFEventTimer, 8);
        Action(0, Side::Then, 0, kTFEventDevice, kTFActionTimer, 7);
        Action(0, Side::Then, 1, kTFEventMessage, kTFActionSnmpTrap, 7);
        Action(0, Side::Then, 2, kTFEventMessage, kTFActionTcpUdpMessage, 7);
        Action(0, Side::Then, 3, kTFEventMessage, kTFActionEmail, 7);
        Action(0, Side::Then, 4, kTFEventDevice, kTFActionRemoteAction, 7);
        Action(0, Side::Then, 5, kTFEventMessage, kTFActionCgiCommand, 7);
        Action(0, Side::Then, 6, kTFEventDevice, kTFActionDataLog, 7);
        Action(0, Side::Then, 7, kTFEventDevice, kTFActionFtpUpload, 0, 7);
        Action(0, Side::Else, 0, kTFEventMessage, kTFActionSms, 7);
        Action(0, Side::Else, 1, kTFEventMessage, kTFActionTimer, 7);
        Action(0, Side::Else, 2, kTFEventDevice, kTFActionFtpUpload, 7, 3);
        Action(0, Side::Else, 3, kTFEventDevice, kTFActionTimer, 7);
        Action(0, Side::Else, 4, kTFEventMessage, kTFActionEmail, 8);
    }

    // The lines stand in the order the pass gives them: conditions, then THEN, then ELSE, as the
    // timer's three lines show. The codes 13 and -1 must find nothing in either pass.
    static std::vector<KindCase> Cases()
    {
        auto rule = [](const char* text) { return RuleLine(QString::fromUtf8(text)); };
        return {
            {kTFSettingTimer,
             {rule("Rule:0 Condition:0 uses this channel"), rule("Rule:0 THEN:0 uses this setting"),
              rule("Rule:0 ELSE:3 uses this setting")}},
            {kTFSettingSchedule, {rule("Rule:0 Condition:1 uses this channel")}},
            {kTFSettingSnmpTrap, {rule("Rule:0 THEN:1 uses this setting")}},
            {kTFSettingTcpUdpMessage, {QString::fromUtf8(kMessageNotice), rule("Rule:0 THEN:2 uses this setting")}},
            {kTFSettingEmail, {rule("Rule:0 THEN:3 uses this setting")}},
            {kTFSettingRemoteAction, {rule("Rule:0 THEN:4 uses this setting")}},
            {kTFSettingRemoteActionServer, {rule("Rule:0 Condition:2 uses this channel")}},
            {kTFSettingCgiCommand, {rule("Rule:0 THEN:5 uses this setting")}},
            {kTFSettingCgiServer, {rule("Rule:0 Condition:3 uses this channel")}},
            {kTFSettingDataLogProfile, {rule("Rule:0 THEN:6 uses this setting")}},
            {kTFSettingFtpUploadProfile, {rule("Rule:0 THEN:7 uses this setting")}},
            {kTFSettingSms, {rule("Rule:0 ELSE:0 uses this setting")}},
            {kTFSettingSmsServer, {rule("Rule:0 Condition:4 uses this channel")}},
            {13, {}},
            {-1, {}},
        };
    }
};

TEST_F(SettingKindTest, EachKindFindsOnlyItsOwnItems)
{
    // Saved before any check, so that a change made by any of the kinds shows in the comparison at
    // the end.
    const QByteArray before = Xml();
    for (const KindCase& c : Cases()) {
        EXPECT_EQ(Check(c.kind, 7), c.lines) << "kind " << c.kind;
        // No item names id 9, so a kind that matched without looking at the id would be caught
        // here.
        EXPECT_EQ(Check(c.kind, 9), QStringList()) << "kind " << c.kind;
    }
    // The check pass changes nothing.
    EXPECT_EQ(Xml(), before);
}

TEST_F(SettingKindTest, TheApplyPassRemovesExactlyWhatTheCheckPassReported)
{
    const std::vector<KindCase> cases = Cases();
    for (const KindCase& c : cases) {
        // The apply pass changes the rules, so each kind starts from a newly filled configuration.
        // Otherwise the second kind would already miss the items the first one removed.
        SetUp();
        EXPECT_EQ(CheckThenApply(c.kind, 7), Applied(c.lines)) << "kind " << c.kind;
        // Items with own id 0 are reset and not deleted, so this also proves that a reset item no
        // longer names the setting.
        EXPECT_EQ(Check(c.kind, 7), QStringList()) << "kind " << c.kind;
        // Every other kind's items are still there, and so are the items no kind names.
        for (const KindCase& other : cases) {
            if (other.kind != c.kind) {
                EXPECT_EQ(Check(other.kind, 7), other.lines) << "kind " << c.kind << " then " << other.kind;
            }
        }
        CTFRule* rule = m_rules->FindRule(0);
        // These are the near misses: the comparison, the timer condition for id 8, the message
        // action with a timer's kind, the upload with 7 in Word1, and the e-mail action for id 8.
        // No kind's expected lines mention them, so they need their own checks.
        ASSERT_NE(rule->FindTrigger(5), nullptr);
        EXPECT_EQ(rule->FindTrigger(6)->GetConditionData()->SourceRef, 8);
        EXPECT_NE(rule->FindElseEvent(1), nullptr);
        EXPECT_NE(rule->FindElseEvent(2), nullptr);
        EXPECT_NE(rule->FindElseEvent(4), nullptr);
    }
}

TEST_F(SettingUseTest, RulesInOrderEachWithItsConditionsBeforeItsActions)
{
    // Timer 3: a THEN action of rule 0 and condition 0 of rule 1, which also has a second timer
    // condition on its gate.
    Condition(0, 0, kTFTriggerEvent, kTFEventStartUp, 0);
    // Rule 0 uses the timer in an action and rule 1 in conditions. If the pass took all conditions
    // of all rules first, rule 1's lines would come ahead of this one.
    Action(0, Side::Then, 2, kTFEventDevice, kTFActionTimer, 3);
    GatedCondition(1, 0, kTFEventTimer, 3);
    GatedCondition(1, 4, kTFEventTimer, 3);
    Condition(1, 5, kTFTriggerEvent, kTFEventTimer, 2);
    const QStringList check = {RuleLine("Rule:0 THEN:2 uses this setting"),
                               RuleLine("Rule:1 Condition:0 uses this channel"),
                               RuleLine("Rule:1 Condition:4 uses this channel")};
    EXPECT_EQ(Check(kTFSettingTimer, 3), check);
    EXPECT_EQ(CheckThenApply(kTFSettingTimer, 3), Applied(check));

    EXPECT_EQ(m_rules->FindRule(0)->FindThenEvent(2), nullptr);
    CTFRule* second = m_rules->FindRule(1);
    CTFTrigger* reset = second->FindTrigger(0);
    ASSERT_NE(reset, nullptr);
    // Own id 0 is kept as an empty item, while condition 4 with the same timer is deleted
    // outright. Code that walks a rule after the apply pass therefore still finds a condition 0
    // and has to ask IsConfigured().
    EXPECT_FALSE(reset->IsConfigured());
    EXPECT_EQ(reset->GetConditionData()->TriggerType, kTFTriggerNotSet);
    EXPECT_TRUE(reset->GetConnectedGates().empty());
    EXPECT_EQ(second->FindTrigger(4), nullptr);
    // The links go on both sides: the reset condition lists no gate, and the gate lists neither
    // condition. A link left here would point to condition 4, which is gone.
    EXPECT_TRUE(second->FindGateById(0)->GetConnectedTriggers().empty());
    ASSERT_NE(second->FindTrigger(5), nullptr);
    EXPECT_EQ(m_rules->FindRule(0)->FindTrigger(0)->GetConditionData()->Kind, kTFEventStartUp);
}

TEST_F(SettingUseTest, AMessageUsedByThenAndElseGivesTheNoticeBeforeTheThenLineOnly)
{
    auto* info = dynamic_cast<CDeviceGeneralInfoProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropGeneralInfo));
    // Percent signs in the server name must not disturb the notice; the expected lines are the
    // same as without them.
    if (info)
        info->SetServerName(QStringLiteral("Pump%s%n"));
    Action(0, Side::Then, 0, kTFEventMessage, kTFActionTcpUdpMessage, 21);
    Action(0, Side::Else, 1, kTFEventMessage, kTFActionTcpUdpMessage, 21);
    QStringList lines;
    // Two actions give a count of 3, because the notice is counted too. It comes once for the
    // rule, ahead of the THEN line, and not again before the ELSE line.
    EXPECT_EQ(m_rules->CheckSettingInUse(1, 21, lines, kTFSettingTcpUdpMessage), 3);
    EXPECT_EQ(lines, (QStringList{QString::fromUtf8(kMessageNotice), RuleLine("Rule:0 THEN:0 uses this setting"),
                                  RuleLine("Rule:0 ELSE:1 uses this setting")}));
    // The apply pass writes the notice again in the same words, so the second half of the list has
    // three lines as well.
    EXPECT_EQ(m_rules->CheckSettingInUse(0, 21, lines, kTFSettingTcpUdpMessage), 3);
    EXPECT_EQ(lines.mid(3), (QStringList{QString::fromUtf8(kMessageNotice), RuleLine("Rule:0 THEN:0 is deleted!"),
                                         RuleLine("Rule:0 ELSE:1 is deleted!")}));
    // Action 0 is reset, the other deleted.
    EXPECT_FALSE(m_rules->FindRule(0)->FindThenEvent(0)->IsConfigured());
    EXPECT_EQ(m_rules->FindRule(0)->FindElseEvent(1), nullptr);
}

TEST_F(SettingUseTest, BothProfileCodesReportIntoOneList)
{
    Action(0, Side::Then, 1, kTFEventDevice, kTFActionDataLog, 40);
    Action(0, Side::Else, 2, kTFEventDevice, kTFActionFtpUpload, 1, 40);
    Action(1, Side::Then, 3, kTFEventDevice, kTFActionDataLog, 40);
    QStringList lines;
    EXPECT_EQ(m_rules->CheckSettingInUse(1, 40, lines, kTFSettingDataLogProfile), 2);
    // Returns 1 although the list already holds two lines. The order is by call and then by rule,
    // which is why rule 0's ELSE line follows rule 1's THEN line.
    EXPECT_EQ(m_rules->CheckSettingInUse(1, 40, lines, kTFSettingFtpUploadProfile), 1);
    EXPECT_EQ(lines, (QStringList{RuleLine("Rule:0 THEN:1 uses this setting"), RuleLine("Rule:1 THEN:3 uses this setting"),
                                  RuleLine("Rule:0 ELSE:2 uses this setting")}));
}

TEST_F(SettingUseTest, NothingIsInUseWhenTheProgramMakesTheRules)
{
    // The fixture has already made a configuration for the other model, so the flag is set and
    // SetUp() run again before the rules are filled.
    m_z3100 = true;
    SetUp();
    ASSERT_TRUE(m_config->GetSlot(0)->IsZ3100Model());
    Condition(0, 0, kTFTriggerEvent, kTFEventTimer, 1);
    Action(0, Side::Then, 0, kTFEventMessage, kTFActionTcpUdpMessage, 1);
    Action(0, Side::Else, 0, kTFEventMessage, kTFActionEmail, 1);
    Action(0, Side::Then, 1, kTFEventDevice, kTFActionFtpUpload, 0, 1);
    // Runs both passes for the codes 0 to 12. The items above do name id 1, so an empty result can
    // come only from the model and not from a lack of uses.
    for (int kind = 0; kind < 13; ++kind) {
        QStringList lines;
        EXPECT_EQ(m_rules->CheckSettingInUse(1, 1, lines, kind), 0) << kind;
        EXPECT_EQ(m_rules->CheckSettingInUse(0, 1, lines, kind), 0) << kind;
        EXPECT_TRUE(lines.isEmpty()) << kind;
    }
    // The apply pass must leave the items alone as well: condition 0 is not reset and THEN action
    // 1 is not deleted.
    EXPECT_TRUE(m_rules->FindRule(0)->FindTrigger(0)->IsConfigured());
    EXPECT_NE(m_rules->FindRule(0)->FindThenEvent(1), nullptr);
}

// ---- Address-book entries

TEST_F(SettingUseTest, AnUnusedEntryGivesNothingInEitherPass)
{
    // Entry ids and setting ids are different numbers: both settings here have id 1 but are sent
    // to entries 11 and 2. The entries 12 and 3 asked for below belong to neither.
    AddEmail(QStringLiteral("Email12"), 1, 11);
    AddSms(QStringLiteral("Alarm010009"), 1, 1, {2});
    QStringList lines;
    for (int checkOnly : {1, 0}) {
        m_rules->CheckMailEntryInUse(checkOnly, 12, lines);
        m_rules->CheckPhoneEntryInUse(checkOnly, 3, lines);
    }
    EXPECT_TRUE(lines.isEmpty());
    // The apply pass reports a deletion with a prompt, so a count of 0 shows that it did not claim
    // to have deleted something.
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(m_rules->GetEmailList()->list.size(), 1u);
    EXPECT_EQ(m_rules->GetSmsList()->list.size(), 1u);
}

TEST_F(SettingUseTest, EveryEmailSentToTheEntryGoesWithItsActions)
{
    AddEmail(QStringLiteral("Email10"), 1, 11);
    AddEmail(QStringLiteral("Other%s2"), 2, 12);
    AddEmail(QStringLiteral("Night%n2"), 3, 11);
    AddEmail(QStringLiteral("2"), 4, 11);
    Action(0, Side::Then, 0, kTFEventMessage, kTFActionEmail, 1);
    Action(0, Side::Else, 2, kTFEventMessage, kTFActionEmail, 2);
    Action(1, Side::Else, 1, kTFEventMessage, kTFActionEmail, 3);
    // Each setting's line is followed by the lines of the actions that send it. The name loses its
    // last character: "Email10" is shown as "Email1", and "2" leaves an empty name before the
    // dash. The percent sign in "Night%n2" has to come through as plain text.
    const QStringList check = {QStringLiteral("[T&F Component-Email] Email1-This setting is used!"),
                               RuleLine("Rule:0 THEN:0 uses this setting"),
                               QStringLiteral("[T&F Component-Email] Night%n-This setting is used!"),
                               RuleLine("Rule:1 ELSE:1 uses this setting"),
                               QStringLiteral("[T&F Component-Email] -This setting is used!")};
    const QByteArray before = Xml();
    QStringList lines;
    m_rules->CheckMailEntryInUse(1, 11, lines);
    EXPECT_EQ(lines, check);
    EXPECT_EQ(Xml(), before);
    EXPECT_EQ(m_prompter.Count(), 0u);

    // Three settings go in this pass, but the prompt comes once. The setting for entry 12 stays,
    // and so does the ELSE action that sends it.
    m_rules->CheckMailEntryInUse(0, 11, lines);
    EXPECT_EQ(lines.mid(check.size()), Applied(check));
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().text, QStringLiteral("The Email setting is deleted!"));
    EXPECT_EQ(m_prompter.Last().kind, PromptKind::Ok);
    ASSERT_EQ(m_rules->GetEmailList()->list.size(), 1u);
    EXPECT_EQ(m_rules->GetEmailList()->list[0]->uniqueId, 2);
    // THEN action 0 is reset in place, while ELSE action 1 of rule 1 is deleted, the same rule as
    // for a setting deleted directly.
    EXPECT_FALSE(m_rules->FindRule(0)->FindThenEvent(0)->IsConfigured());
    EXPECT_EQ(m_rules->FindRule(1)->FindElseEvent(1), nullptr);
    EXPECT_NE(m_rules->FindRule(0)->FindElseEvent(2), nullptr);
}

TEST_F(SettingUseTest, OnlyRecipientsWithinTheCountNameAPhoneEntry)
{
    AddSms(QStringLiteral("Short9"), 1, 1, {2, 5});
    AddSms(QStringLiteral("Alarm020009"), 2, 2, {3, 5});
    AddSms(QStringLiteral("Later030009"), 3, 3, {5, 5, 5});
    QStringList lines;
    // "Short9" holds a 5 behind its count of 1 and is passed over. "Alarm020009" matches with its
    // second recipient. "Later030009" matches too, but the search ends with the first setting
    // found, so one line comes out.
    m_rules->CheckPhoneEntryInUse(1, 5, lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral("[T&F Component-SMS] Alarm-This setting is used!")});
    lines.clear();
    m_rules->CheckPhoneEntryInUse(1, 2, lines);
    // An SMS setting's name is shown without its last six characters: "Alarm020009" gives "Alarm",
    // and the six characters of "Short9" leave nothing.
    EXPECT_EQ(lines, QStringList{QStringLiteral("[T&F Component-SMS] -This setting is used!")});
}

TEST_F(SettingUseTest, TheFoundSmsSettingGoesWithTheActionsThatSendIt)
{
    TFSmsItem* sms = AddSms(QStringLiteral("Alarm020009"), 2, 1, {5});
    AddSms(QStringLiteral("Spare030009"), 3, 1, {5});
    // The arguments agree with the action that gets the returned name as its text: rule 0, THEN as
    // 0, own id 1, and in the next line rule 1, ELSE as 1, own id 0.
    const QString first = sms->MakeEscalationCopy(0, 0, 1);
    const QString second = sms->MakeEscalationCopy(1, 1, 0);
    Action(0, Side::Then, 1, kTFEventMessage, kTFActionSms, 2, 0, first);
    Action(1, Side::Else, 0, kTFEventMessage, kTFActionSms, 2, 0, second);
    Action(1, Side::Then, 2, kTFEventMessage, kTFActionSms, 3);
    const QStringList check = {QStringLiteral("[T&F Component-SMS] Alarm-This setting is used!"),
                               RuleLine("Rule:0 THEN:1 uses this setting"),
                               RuleLine("Rule:1 ELSE:0 uses this setting")};
    QStringList lines;
    m_rules->CheckPhoneEntryInUse(1, 5, lines);
    EXPECT_EQ(lines, check);
    EXPECT_EQ(sms->copies.size(), 2u);
    // This deletes the setting that sms points to, so the pointer must not be used from here on.
    // The checks below go through the list instead.
    m_rules->CheckPhoneEntryInUse(0, 5, lines);
    EXPECT_EQ(lines.mid(check.size()), Applied(check));
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().text, QStringLiteral("The Phone Book setting is deleted!"));
    // Only the first setting with the entry goes; the other keeps its own copy of the recipient.
    ASSERT_EQ(m_rules->GetSmsList()->list.size(), 1u);
    EXPECT_EQ(m_rules->GetSmsList()->list[0]->uniqueId, 3);
    EXPECT_EQ(m_rules->FindRule(0)->FindThenEvent(1), nullptr);
    EXPECT_FALSE(m_rules->FindRule(1)->FindElseEvent(0)->IsConfigured());
    EXPECT_NE(m_rules->FindRule(1)->FindThenEvent(2), nullptr);
}

// ---- Texts from a replaced string table

class ReplacedTableTest : public SettingUseTest {
protected:
    // The loaded table outlasts the test, so the default one is put back here. Being in the
    // destructor, this also runs when a test stops at a failed ASSERT.
    ~ReplacedTableTest() override { LoadStringTable(DefaultStringTablePath()); }
};

TEST_F(ReplacedTableTest, TableTextsAreUsedOnlyWithTheirOwnPlaces)
{
    // A table text is used when its places agree with the values it gets. The texts for 7001,
    // 61309 and 61310 do and appear in the output. Those for 7003 and 61311 have other or
    // additional places, so the built-in wording must appear instead.
    const QString table = m_folders.WriteFile(QStringLiteral("replaced.txt"),
                                              "7001\t%s: %s\n"
                                              "7003\tMessage %s of %s is used %d\n"
                                              "61309\tRegel %d, Bedingung %d\n"
                                              "61311\tRule %s THEN %s %n\n"
                                              "61310\tRegel %d THEN %d weg\n"
                                              "61313\tRule:%d ELSE:%d %s\n");
    ASSERT_TRUE(LoadStringTable(table));
    Condition(0, 1, kTFTriggerEvent, kTFEventTimer, 1);
    Action(0, Side::Then, 1, kTFEventMessage, kTFActionTcpUdpMessage, 1);
    Action(0, Side::Else, 1, kTFEventMessage, kTFActionTcpUdpMessage, 1);
    Action(0, Side::Then, 2, kTFEventDevice, kTFActionTimer, 1);
    EXPECT_EQ(Check(kTFSettingTimer, 1),
              (QStringList{QStringLiteral("Tapflow Plus: Regel 0, Bedingung 1"),
                           QStringLiteral("Tapflow Plus: Rule:0 THEN:2 uses this setting")}));
    EXPECT_EQ(Check(kTFSettingTcpUdpMessage, 1),
              (QStringList{QString::fromUtf8(kMessageNotice), QStringLiteral("Tapflow Plus: Rule:0 THEN:1 uses this setting"),
                           QStringLiteral("Tapflow Plus: Rule:0 ELSE:1 uses this setting")}));
    QStringList lines;
    m_rules->CheckSettingInUse(0, 1, lines, kTFSettingTimer);
    EXPECT_EQ(lines[1], QStringLiteral("Tapflow Plus: Regel 0 THEN 2 weg"));

    AddEmail(QStringLiteral("%s%n%d7"), 1, 4);
    lines.clear();
    m_rules->CheckMailEntryInUse(1, 4, lines);
    // The name is a value and not a format: its %s, %n and %d stay as typed, and just the last
    // character is cut off. The frame around it still comes from the replaced table.
    EXPECT_EQ(lines, QStringList{QStringLiteral("T&F Component-Email: %s%n%d-This setting is used!")});
}

// ---- The pages' flows on a whole configuration

class SettingDeleteFlowTest : public SettingUseTest {
protected:
    // Fills both rules so that each setting the flows delete is in use: message 1, e-mail 4 and
    // SMS 3 in both rules, timer 1 in one condition, and profile 7 as a data log in rule 0 and as
    // an upload in rule 1. The document is saved last, so m_saved holds all of it.
    void SetUp() override
    {
        SettingUseTest::SetUp();
        FillSettings(*m_rules);
        for (int i = 0; i < 2; ++i) {
            auto t = std::make_unique<TFTimerItem>();
            // Rules name a timer by this index, so condition 2 below means the second timer, the
            // one the timer flow erases.
            t->index = i;
            t->name = QStringLiteral("Timer%1").arg(i);
            m_rules->GetTimerList()->list.push_back(std::move(t));
        }
        AddProfile(*DataLogOf(m_config), QStringLiteral("LOG6"), 7);
        TFSmsItem& sms = *m_rules->GetSmsList()->list[0];
        // Each SMS action gets a copy of its own, the first for rule 0 and the second for rule 1.
        const QString copy0 = sms.copies[0]->name;
        const QString copy1 = sms.copies[1]->name;

        // Two conditions stay on the gate after the timer's goes, so the rule stays complete.
        GatedCondition(0, 0, kTFEventCgiServer, 3);
        GatedCondition(0, 1, kTFEventStartUp, 0);
        GatedCondition(0, 2, kTFEventTimer, 1);
        Action(0, Side::Then, 0, kTFEventMessage, kTFActionTcpUdpMessage, 1);
        Action(0, Side::Then, 1, kTFEventMessage, kTFActionEmail, 4);
        Action(0, Side::Then, 2, kTFEventDevice, kTFActionDataLog, 7);
        Action(0, Side::Else, 0, kTFEventMessage, kTFActionSms, 3, 0, copy0);
        Condition(1, 0, kTFTriggerEvent, kTFEventRemoteAction, 9);
        Action(1, Side::Then, 0, kTFEventMessage, kTFActionTcpUdpMessage, 1);
        Action(1, Side::Then, 1, kTFEventDevice, kTFActionFtpUpload, 1, 7);
        Action(1, Side::Else, 0, kTFEventMessage, kTFActionSms, 3, 0, copy1);
        Action(1, Side::Else, 1, kTFEventMessage, kTFActionEmail, 4);
        m_saved = Xml();
    }

    // What a setting page does before it deletes a setting: the check pass; with lines, the
    // question; on OK the apply pass into the same list. True when the page may delete; the
    // lines that went to the question and the log.
    bool AskAndApply(const std::function<void(int, QStringList&)>& check, bool showFirstOnly = false)
    {
        // After Cancel m_lines holds the check lines alone; after OK the apply lines follow them.
        // Callers rely on this when they compare the whole list or its size.
        m_lines.clear();
        check(1, m_lines);
        if (m_lines.isEmpty())
            return true;
        // The address-book pages show the first line, which names the setting; the others show
        // every line. The text is made before the apply pass, so the question never contains
        // deletion lines.
        const QString shown = showFirstOnly ? m_lines.first() : m_lines.join(u'\n');
        if (Prompt(0, shown, PromptKind::OkCancel) != PromptAnswer::Ok)
            return false;
        check(0, m_lines);
        return true;
    }

    // Every message and device action of every rule that names the id with that kind.
    int ActionsNaming(int propertyType, int id, bool byWord4 = false)
    {
        // A reset action 0 can still be found in its rule, so a count of 0 also requires that its
        // data no longer names the setting. The event type is not compared.
        int count = 0;
        for (int r = 0; r < m_rules->GetRuleCount(); ++r) {
            CTFRule* rule = m_rules->FindRule(r);
            std::vector<CTFEvent*> actions;
            for (CTFThenEvent* e : rule->GetThenEvents())
                actions.push_back(e);
            for (CTFElseEvent* e : rule->GetElseEvents())
                actions.push_back(e);
            for (CTFEvent* e : actions) {
                const TFActionData& d = *e->GetActionData();
                if (d.PropertyType == propertyType && (byWord4 ? d.Word4 : d.Word1) == id)
                    ++count;
            }
        }
        return count;
    }

    // After OK: the configuration saves, loads, and saves the same document again.
    void ExpectRoundTrip()
    {
        const QByteArray after = Xml();
        // Guards against a flow that changed nothing, for which the round trip alone would still
        // succeed.
        EXPECT_NE(after, m_saved);
        ExpectSameDocument(Reload(after)->MakeXML(), after);
    }

    QByteArray m_saved;
    QStringList m_lines;
};

TEST_F(SettingDeleteFlowTest, CancelChangesNothing)
{
    m_prompter.SetDefaultAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(AskAndApply([&](int f, QStringList& l) { m_rules->CheckSettingInUse(f, 1, l, kTFSettingTcpUdpMessage); }));
    EXPECT_FALSE(AskAndApply([&](int f, QStringList& l) { m_rules->CheckMailEntryInUse(f, 11, l); }, true));
    EXPECT_FALSE(AskAndApply([&](int f, QStringList& l) { m_rules->CheckPhoneEntryInUse(f, 2, l); }, true));
    // Both profile codes are asked within one check, so the user gets one question for the two
    // kinds of use. That makes four prompts for the four flows here.
    EXPECT_FALSE(AskAndApply([&](int f, QStringList& l) {
        m_rules->CheckSettingInUse(f, 7, l, kTFSettingDataLogProfile);
        m_rules->CheckSettingInUse(f, 7, l, kTFSettingFtpUploadProfile);
    }));
    EXPECT_EQ(m_prompter.Count(), 4u);
    EXPECT_EQ(m_prompter.Requests()[1].text, QStringLiteral("[T&F Component-Email] Mail-This setting is used!"));
    EXPECT_EQ(m_prompter.Requests()[2].text, QStringLiteral("[T&F Component-SMS] Alarm-This setting is used!"));
    EXPECT_EQ(Xml(), m_saved);
    EXPECT_EQ(m_rules->GetEmailList()->list.size(), 1u);
    EXPECT_EQ(m_rules->GetSmsList()->list.size(), 1u);
    // A setting nothing uses is deleted without a question.
    EXPECT_TRUE(AskAndApply([&](int f, QStringList& l) { m_rules->CheckSettingInUse(f, 2, l, kTFSettingTcpUdpMessage); }));
    // Still four: an empty check list returns before the prompt, so the Cancel answer set above
    // has no part in it.
    EXPECT_EQ(m_prompter.Count(), 4u);
}

TEST_F(SettingDeleteFlowTest, DeletingAMessageTakesItsActions)
{
    ASSERT_TRUE(AskAndApply([&](int f, QStringList& l) { m_rules->CheckSettingInUse(f, 1, l, kTFSettingTcpUdpMessage); }));
    // The notice comes once for each rule that sends the message, so two rules give four check
    // lines and four apply lines.
    const QStringList check = {QString::fromUtf8(kMessageNotice), RuleLine("Rule:0 THEN:0 uses this setting"),
                               QString::fromUtf8(kMessageNotice), RuleLine("Rule:1 THEN:0 uses this setting")};
    EXPECT_EQ(m_lines, check + Applied(check));
    // The passes clean up the rules but leave the setting itself, which the page erases
    // afterwards. With an address-book entry it is different: there the apply pass deletes the
    // e-mail or SMS setting too.
    auto& messages = m_rules->GetTcpUdpMessageList()->list;
    messages.erase(messages.begin());
    EXPECT_EQ(ActionsNaming(kTFActionTcpUdpMessage, 1), 0);
    ExpectRoundTrip();
}

TEST_F(SettingDeleteFlowTest, DeletingATimerAndAProfile)
{
    ASSERT_TRUE(AskAndApply([&](int f, QStringList& l) { m_rules->CheckSettingInUse(f, 1, l, kTFSettingTimer); }));
    // One check line and one apply line, both for condition 2 of rule 0.
    EXPECT_EQ(m_lines.size(), 2);
    auto& timers = m_rules->GetTimerList()->list;
    timers.erase(timers.begin() + 1);
    ASSERT_TRUE(AskAndApply([&](int f, QStringList& l) {
        m_rules->CheckSettingInUse(f, 7, l, kTFSettingDataLogProfile);
        m_rules->CheckSettingInUse(f, 7, l, kTFSettingFtpUploadProfile);
    }));
    // AskAndApply() clears the list first, so the timer's lines are not counted: one data log
    // action and one upload, each reported in both passes.
    EXPECT_EQ(m_lines.size(), 4);
    // SetUp() added profile 7 at the end, so the last index is the one to remove.
    DataLogOf(m_config)->RemoveProfile(DataLogOf(m_config)->GetProfileCount() - 1);

    CTFRule* first = m_rules->FindRule(0);
    EXPECT_EQ(first->FindTrigger(2), nullptr);
    // Condition 2 does not have own id 0, so it is deleted and not reset. The two conditions left
    // must stay linked, in their old order.
    EXPECT_EQ(first->FindGateById(0)->GetConnectedTriggers(),
              (std::vector<CTFTrigger*>{first->FindTrigger(0), first->FindTrigger(1)}));
    EXPECT_EQ(ActionsNaming(kTFActionDataLog, 7), 0);
    EXPECT_EQ(ActionsNaming(kTFActionFtpUpload, 7, true), 0);
    ExpectRoundTrip();
}

TEST_F(SettingDeleteFlowTest, DeletingABookEntryTakesItsSettingAndItsActions)
{
    struct BookCase {
        const char* name;
        // The property is passed in and not captured, because SetUp() replaces it before each
        // case.
        std::function<void(CTFproperty&, int, QStringList&)> check;
        // The page deletes the entry itself; then how many settings are left of that kind.
        std::function<size_t(CTFproperty&)> deleteEntry;
        const char* notice;
        int actionKind;
        int settingId;
    };
    const std::vector<BookCase> cases = {
        {"mail address book", [](CTFproperty& p, int f, QStringList& l) { p.CheckMailEntryInUse(f, 11, l); },
         [](CTFproperty& p) {
             p.GetMailListCenter()->list.erase(p.GetMailListCenter()->list.begin());
             return p.GetEmailList()->list.size();
         },
         "The Email setting is deleted!", kTFActionEmail, 4},
        {"phone book", [](CTFproperty& p, int f, QStringList& l) { p.CheckPhoneEntryInUse(f, 2, l); },
         [](CTFproperty& p) {
             p.GetPhoneBook()->list.erase(p.GetPhoneBook()->list.begin());
             return p.GetSmsList()->list.size();
         },
         "The Phone Book setting is deleted!", kTFActionSms, 3},
    };
    for (const BookCase& c : cases) {
        SetUp();
        // Drops the prompts of the case before, so the notice checked below is from this run.
        m_prompter.Clear();
        ASSERT_TRUE(AskAndApply([&](int f, QStringList& l) { c.check(*m_rules, f, l); }, true)) << c.name;
        // The entry's line, the two actions', then the same again as apply lines.
        EXPECT_EQ(m_lines.size(), 6) << c.name;
        EXPECT_EQ(m_prompter.Last().text, QString::fromUtf8(c.notice)) << c.name;
        // deleteEntry erases just the book entry. A count of 0 therefore shows that the apply pass
        // had already removed the one setting that used it.
        EXPECT_EQ(c.deleteEntry(*m_rules), 0u) << c.name;
        EXPECT_EQ(ActionsNaming(c.actionKind, c.settingId), 0) << c.name;
        ExpectRoundTrip();
    }
}

} // namespace
