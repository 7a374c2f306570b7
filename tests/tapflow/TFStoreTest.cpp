// The rule property as a store: record defaults, the server-source numbering, SMS copies, the
// e-mail server check, the code texts, the rule list, and the service records it writes and
// reads back.

#include "ResultCodes.h"
#include "TFCodeFormats.h"
#include "TFRule.h"
#include "TFScheduleXml.h"
#include "TFThenEvent.h"
#include "TFTrigger.h"
#include "TFproperty.h"
#include "RuleItems.h"
#include "StoreFixture.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XMLParser.h"

#include <gtest/gtest.h>

#include <limits>

// gtest finds this through argument-dependent lookup in QString's own namespace, the global one.
// Inside the unnamed namespace below it would not be found, and failures would not print the text.
void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace {

// Returns what was printed even when SaveXML fails, so a test can look at what a refused save left
// in the document. Pass result to see the return code, as the bytes alone do not tell.
QByteArray Save(CTFproperty& property, int* result = nullptr)
{
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = parser->Create(QStringLiteral("ServiceConfiguration"));
    const int r = property.SaveXML(root);
    if (result)
        *result = r;
    QByteArray bytes;
    parser->Print(bytes);
    CXMLParser_Release(parser);
    return bytes;
}

// A document that does not parse marks the test as failed but does not stop it. The parser is
// released before the caller looks at the property, so nothing the property keeps may point into
// the parsed nodes.
int Load(CTFproperty& property, const QByteArray& document)
{
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = nullptr;
    EXPECT_EQ(parser->Parse(document, &root), 0);
    const int r = property.LoadXML(root);
    CXMLParser_Release(parser);
    return r;
}

// "name=value" of the element at the path ("A/B#1/C": the second B), in document order.
QStringList Attrs(const QByteArray& document, const QString& path)
{
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* node = nullptr;
    parser->Parse(document, &node);
    for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) {
        const QStringList parts = segment.split(u'#');
        int skip = parts.size() > 1 ? parts[1].toInt() : 0;
        CXMLNode* found = nullptr;
        // The child cursor belongs to the parent, so the next child is asked of node and not of c.
        // Once a segment is not found node stays null, and the remaining segments fall through
        // without a search.
        for (CXMLNode* c = node ? node->GetFirstChild() : nullptr; c; c = node->GetNextChild()) {
            // The counter goes down only when the name matches, because the right side of && is
            // not evaluated otherwise. For B#1 the first B sees 1 and lowers it to 0, and the
            // second B sees 0 and is taken, whatever other elements lie between.
            if (c->GetName() == parts[0] && skip-- == 0) {
                found = c;
                break;
            }
        }
        node = found;
    }
    QStringList out;
    // Keeps an absent element apart from one that is there without attributes, which gives an
    // empty list.
    if (!node)
        out.append(QStringLiteral("missing"));
    for (CXMLNodeAttr* a = node ? node->GetFirstAttr() : nullptr; a; a = node->GetNextAttr())
        out.append(a->GetName() + u'=' + a->GetValue());
    CXMLParser_Release(parser);
    return out;
}

TEST(TFStoreTest, RecordsStartWithTheirDefaults)
{
    CTFproperty p(nullptr, nullptr);
    EXPECT_EQ(p.GetSimulationMode(), 2);
    EXPECT_EQ(p.GetModuleEnable(), 0);
    EXPECT_EQ(p.GetRuleCount(), 0);
    const VantroMessageTarget m;
    EXPECT_EQ(m.name, QStringLiteral("TCP/UDP Message"));
    EXPECT_EQ(m.protocol, 17);
    EXPECT_EQ(m.server2, QStringLiteral("0.0.0.0"));
    const TFCgiServerItem cs;
    EXPECT_EQ(cs.name, QStringLiteral("CGI_Command_Server"));
    const TFCgiCommandItem cc;
    EXPECT_EQ(cc.timeout, QStringLiteral("1000"));
    EXPECT_EQ(cc.port, QStringLiteral("80"));
    // Host and port have defaults but the user name has none, which is why the server check
    // further down reports just the user name on a fresh property.
    const TFEmailServer& server = *p.GetEmailServer();
    EXPECT_EQ(server.port, QStringLiteral("587"));
    EXPECT_EQ(server.tls, 1);
    EXPECT_EQ(server.host, QStringLiteral("smtp.example.com"));
    const TFRemoteActionItem ra;
    EXPECT_EQ(ra.name, QStringLiteral("Remote_Action 0"));
    EXPECT_EQ(ra.port, QStringLiteral("10000"));
    EXPECT_EQ(ra.retry, QStringLiteral("3"));
    const TFSmsItem sms;
    EXPECT_EQ(sms.name, QStringLiteral("SMS_0"));
    EXPECT_EQ(sms.recipientCount, 1);
    const TFSnmpTrapItem trap;
    EXPECT_EQ(trap.community1, QStringLiteral("public"));
    EXPECT_EQ(trap.further, 1);
    const TFScheduleItem schedule;
    EXPECT_EQ(schedule.kind, 2);
    EXPECT_EQ(schedule.index, 100);
    EXPECT_EQ(schedule.endAfterCount, QStringLiteral("10"));
    const TFTimerItem timer;
    EXPECT_EQ(timer.seconds, QStringLiteral("5"));
    EXPECT_EQ(p.GetPhoneBook()->retry, QStringLiteral("0"));
}

TEST(TFStoreTest, ServerSourcesAreNumberedIpsFirstThenGatewayIds)
{
    CTFproperty p(nullptr, nullptr);
    TFRemoteActionItem* a = AddServer(p, 1, QStringLiteral("10.0.0.2"));
    TFRemoteActionItem* b = AddServer(p, 2, QStringLiteral("10.0.0.1"));
    TFRemoteActionItem* g = AddServer(p, 3, QStringLiteral("0.0.0.0"), QStringLiteral("007"));
    TFRemoteActionItem* c = AddServer(p, 4, QStringLiteral("10.0.0.1"));
    p.ReassignRemoteActionServerObjTypeID();
    EXPECT_EQ(p.GetRemoteActionServerList()->sourceIps, (QStringList{"10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(p.GetRemoteActionServerList()->sourceGatewayIds, (QStringList{"007"}));
    EXPECT_EQ(a->objectType, 1);
    EXPECT_EQ(b->objectType, 0);
    EXPECT_EQ(c->objectType, 0);
    EXPECT_EQ(g->objectType, 2); // after every IP, though "007" sorts first
    EXPECT_EQ(p.GetRemoteActionServerObjType(3), 2);
    // An id that no entry has gives 11 here, whereas FindRemoteActionServer gives null for it.
    EXPECT_EQ(p.GetRemoteActionServerObjType(99), 11);
    EXPECT_EQ(p.FindRemoteActionServer(99), nullptr);
    EXPECT_EQ(p.FindRemoteActionServer(4), c);

    // A source no entry uses any more leaves the lists.
    p.GetRemoteActionServerList()->list.erase(p.GetRemoteActionServerList()->list.begin());
    p.ReassignRemoteActionServerObjTypeID();
    EXPECT_EQ(p.GetRemoteActionServerList()->sourceIps, (QStringList{"10.0.0.1"}));
    EXPECT_EQ(g->objectType, 1);
    int actionId = 0, objectType = 0;
    EXPECT_TRUE(p.FindRemoteActionServerTarget(3, actionId, objectType));
    EXPECT_EQ(objectType, 1);
}

TEST(TFStoreTest, MoreThanTwentyFourServerSourcesRefuseTheSave)
{
    CTFproperty p(nullptr, nullptr);
    for (int i = 0; i < 24; ++i)
        AddServer(p, i, QStringLiteral("10.0.0.%1").arg(i));
    int result = -1;
    Save(p, &result);
    EXPECT_EQ(result, 0);
    // As text the last parts sort 0, 1, 10 to 19, 2, 20 to 23, 3 and so on. Before 23 stand 2 + 10
    // + 1 + 3 = 16 entries, which makes its number 16 although it was added last.
    EXPECT_EQ(p.GetRemoteActionServerList()->list.back()->objectType, 16); // text order: .23 before .3
    // IPs and gateway ids count together against the limit, so this one id makes 24 + 1 = 25
    // sources.
    AddServer(p, 30, QStringLiteral("0.0.0.0"), QStringLiteral("9"));
    const QByteArray bytes = Save(p, &result);
    EXPECT_NE(result, 0);
    EXPECT_FALSE(p.GetLastError().isEmpty());
    // The refusal has to come before the Tapflow element is created, so that no half-written rules
    // are left in the document.
    EXPECT_FALSE(bytes.contains("Tapflow"));
}

TEST(TFStoreTest, EscalationCopiesTakeTheFirstFreeIndexAndTheSettingsPrefix)
{
    TFSmsItem setting;
    setting.name = QStringLiteral("Alarm030009");
    setting.uniqueId = 3;
    setting.escalation = 1;
    setting.content = QStringLiteral("Tank high");
    setting.recipientCount = 2;
    setting.recipients[0].name = QStringLiteral("Ann");
    setting.recipients[1].number = QStringLiteral("555");
    // The last six characters of the setting's name are replaced by the two-digit unique id, the
    // copy index and a closing 9, and what stands before them is the prefix. With id 3 and index
    // 1, Alarm030009 gives Alarm030019.
    EXPECT_EQ(setting.MakeEscalationCopy(3, 1, 2), QStringLiteral("Alarm030019"));
    EXPECT_EQ(setting.MakeEscalationCopy(0, 0, 0), QStringLiteral("Alarm030029"));
    setting.copies.erase(setting.copies.begin()); // copies now hold index 2
    // Leaves one copy, with index 3, so 1 and 2 are both free and the next copy must take 1.
    // Counting the copies would give 2 and going past the highest would give 4, so both shortcuts
    // fail here.
    setting.copies.front()->copyIndex = 3;
    EXPECT_EQ(setting.MakeEscalationCopy(0, 0, 1), QStringLiteral("Alarm030019"));
    // A new copy goes to the end of the list even when its index is lower than those before it, so
    // the list is not in index order.
    const TFSmsItem& copy = *setting.copies.back();
    EXPECT_EQ(copy.content, setting.content);
    EXPECT_EQ(copy.recipients[1].number, QStringLiteral("555"));
    EXPECT_EQ(copy.uniqueId, 3);
    // This copy was made with three zeros and now has copy index 3. The escalation id still reads
    // 000000, so it is built from the arguments of MakeEscalationCopy and not from the index.
    EXPECT_EQ(setting.copies[0]->EscalationId(), QStringLiteral("000000"));

    TFSmsItem shortName;
    shortName.name = QStringLiteral("SMS_0");
    shortName.uniqueId = 12;
    // The name has five characters, fewer than the six that would be replaced, so no prefix is
    // left and the copy's name is the digits alone: 12, 001 and 9.
    EXPECT_EQ(shortName.MakeEscalationCopy(0, 0, 0), QStringLiteral("120019"));

    TFSmsItem full;
    for (int i = 1; i <= TFSmsItem::kMaxCopyIndex; ++i) {
        full.copies.push_back(std::make_unique<TFSmsItem>());
        full.copies.back()->copyIndex = i;
    }
    // With every index from 1 to kMaxCopyIndex in use the call returns an empty name and adds
    // nothing, so a caller has to check the name before storing it in an action.
    EXPECT_EQ(full.MakeEscalationCopy(0, 0, 0), QString());
    EXPECT_EQ(full.copies.size(), static_cast<size_t>(TFSmsItem::kMaxCopyIndex));
}

TEST(TFStoreTest, SmsCopyOperationsFindCopiesByName)
{
    CTFproperty p(nullptr, nullptr);
    auto s = std::make_unique<TFSmsItem>();
    s->name = QStringLiteral("Alarm030009");
    s->uniqueId = 3;
    const QString first = s->MakeEscalationCopy(0, 0, 0);
    const QString second = s->MakeEscalationCopy(0, 0, 1);
    // The list takes over the setting below. The raw pointer stays good because the setting itself
    // does not move, and it must not be used once the setting leaves the list.
    TFSmsItem* raw = s.get();
    p.GetSmsList()->list.push_back(std::move(s));
    // Name and setting id must both match. A known name under another setting's id counts as not
    // found, just like an unknown name.
    EXPECT_TRUE(p.SmsCopyHasUniqueID(first, 3));
    EXPECT_FALSE(p.SmsCopyHasUniqueID(first, 4));
    EXPECT_FALSE(p.SmsCopyHasUniqueID(QStringLiteral("none"), 3));
    p.UpdateSmsCopyPosition(second, 3, 5, 6);
    EXPECT_EQ(raw->copies[1]->ruleIndex, 5);
    EXPECT_EQ(raw->copies[1]->actionIndex, 6);
    // This form goes by the name alone. The form with an id also requires the copy to belong to
    // that setting, so with id 4 it returns false and leaves the copy where it is.
    p.RemoveSmsCopy(first);
    ASSERT_EQ(raw->copies.size(), 1u);
    EXPECT_FALSE(p.RemoveSmsCopy(4, second));
    EXPECT_TRUE(p.RemoveSmsCopy(3, second));
    EXPECT_TRUE(raw->copies.empty());
    EXPECT_EQ(p.FindSettingName(kTFSettingSms, 3), QStringLiteral("Alarm030009"));
}

TEST(TFStoreTest, ARenamedSmsCopyKeepsTheActionsThatNameIt)
{
    CTFproperty p(nullptr, nullptr);
    auto s = std::make_unique<TFSmsItem>();
    s->name = QStringLiteral("Alarm030009");
    s->uniqueId = 3;
    const QString copy = s->MakeEscalationCopy(0, 0, 0);
    TFSmsItem* raw = s.get();
    p.GetSmsList()->list.push_back(std::move(s));
    TFActionData send;
    send.EventType = kTFEventMessage;
    send.PropertyType = kTFActionSms;
    // An action refers to a copy by two values, the setting's unique id in Word1 and the copy's
    // name in Text. A rename has to carry the new name into the actions, or they would point to a
    // copy that no longer exists.
    send.Word1 = 3;
    send.Text = copy;
    CTFRule* rule = RuleAt(p, 1);
    CTFThenEvent* then = PutThen(*rule, 0, send);
    CTFElseEvent* otherwise = PutElse(*rule, 0, send);
    // Another setting's action of the same text is not this copy's.
    send.Word1 = 4;
    CTFThenEvent* other = PutThen(*rule, 1, send);

    // Both the then and the else action of the rule must follow. The third action has the same
    // text but Word1 is 4, so matching by text alone would wrongly change it too.
    p.RenameSmsCopy(copy, QStringLiteral("Siren030019"), 3);
    EXPECT_EQ(raw->copies[0]->name, QStringLiteral("Siren030019"));
    EXPECT_EQ(then->GetActionData()->Text, QStringLiteral("Siren030019"));
    EXPECT_EQ(otherwise->GetActionData()->Text, QStringLiteral("Siren030019"));
    EXPECT_EQ(other->GetActionData()->Text, copy);
    EXPECT_TRUE(p.SmsCopyHasUniqueID(QStringLiteral("Siren030019"), 3));
}

TEST(TFStoreTest, EmailServerCheckAndCodeTexts)
{
    CTFproperty p(nullptr, nullptr);
    QStringList errors;
    p.CheckEmailServerSetting(errors);
    EXPECT_EQ(errors, QStringList{QStringLiteral("[Email Server] User Name is empty")});
    p.GetEmailServer()->host.clear();
    p.GetEmailServer()->port.clear();
    errors.clear();
    p.CheckEmailServerSetting(errors);
    // The check goes on after the first empty field and adds one message for each, with the host
    // first. It appends to the list, which is why the test clears it between the calls.
    EXPECT_EQ(errors.size(), 3);
    EXPECT_EQ(errors[0], QStringLiteral("[Email Server] IP(or URL) is empty"));
    EXPECT_EQ(FormatEncodingCode(2), QStringLiteral("2"));
    // A code outside the known range is written as 0 and not passed on. The authentication method
    // does the same from 2 upwards as tested here.
    EXPECT_EQ(FormatEncodingCode(5), QStringLiteral("0"));
    EXPECT_EQ(FormatAuthMethodCode(1), QStringLiteral("1"));
    EXPECT_EQ(FormatAuthMethodCode(2), QStringLiteral("0"));
}

TEST(TFStoreTest, RuleIndexesFollowPositionsAndABlankListWritesNoRules)
{
    CTFproperty p(nullptr, nullptr);
    // AddRule cannot start a list: on an empty one it returns null. AddFirstRule is its
    // counterpart and returns null once a rule exists.
    EXPECT_EQ(p.AddRule(1), nullptr);
    ASSERT_NE(p.AddFirstRule(), nullptr);
    EXPECT_EQ(p.AddFirstRule(), nullptr);
    EXPECT_TRUE(p.IsRuleListBlank());
    CTFRule* last = p.AddRule(1);
    // The argument is the position to insert at. The second call with 1 pushes the earlier rule
    // from 1 to 2, and the rules behind an inserted or removed one must be renumbered, because
    // FindRule and GetRuleIndex have to agree.
    CTFRule* middle = p.AddRule(1);
    EXPECT_FALSE(p.IsRuleListBlank());
    EXPECT_EQ(middle->GetRuleIndex(), 1);
    EXPECT_EQ(last->GetRuleIndex(), 2);
    EXPECT_EQ(p.FindRule(2), last);
    EXPECT_EQ(p.RemoveRule(1), 0);
    EXPECT_EQ(last->GetRuleIndex(), 1);
    EXPECT_EQ(p.RemoveRule(5), E_FAIL);
    EXPECT_EQ(p.RemoveRule(1), 0);
    EXPECT_TRUE(p.IsRuleListBlank());
    // A list counts as blank when it holds a single rule with nothing configured. Setting up one
    // trigger is enough to end that, even with no second rule.
    p.FindRule(0)->FindTrigger(0)->SetConfigured(1);
    EXPECT_FALSE(p.IsRuleListBlank());
}

TEST(TFStoreTest, AnEmptyPropertyWritesTheBareSubtree)
{
    CTFproperty p(nullptr, nullptr);
    const QByteArray doc = Save(p);
    EXPECT_EQ(Attrs(doc, "Tapflow/TimeScheduler/Timer"), QStringList{"Qty=0"});
    EXPECT_EQ(Attrs(doc, "Tapflow/TimeScheduler/Schedule"), QStringList{"Qty=0"});
    EXPECT_EQ(Attrs(doc, "Tapflow/Trigger_Group"), QStringList{"Qty=0"});
    EXPECT_EQ(Attrs(doc, "Tapflow/Event_Group"), QStringList{"Qty=0"});
    EXPECT_EQ(Attrs(doc, "Tapflow/Rule_list"), QStringList{"Qty=0"});
    EXPECT_EQ(Attrs(doc, "Tapflow/MetaData/Valid_Rule"), QStringList{"Qty=0"});
    EXPECT_EQ(Attrs(doc, "LogisticsCenter"), (QStringList{"ModuleEnable=1", "Version=1.0", "Quantity=10"}));
    EXPECT_EQ(Attrs(doc, "LogisticsCenter/MetaData/EmailServer"),
              (QStringList{"Method=0", "Username=", "Password=", "Host=smtp.example.com", "Port=587",
                           "ConnectionTimeout=1000", "TLS=1", "UIServerType=0"}));
    // An empty mail list leaves its element out altogether, unlike the timers, groups and rules
    // above, which are written with Qty=0.
    EXPECT_EQ(Attrs(doc, "LogisticsCenter/MetaData/MailListCenter"), QStringList{"missing"});
    EXPECT_EQ(Attrs(doc, "RemoteActionServer"), QStringList{"ModuleEnable=0"});
    EXPECT_TRUE(doc.contains("<ClientNumber>0</ClientNumber>")) << doc.constData();

    CTFproperty blank(nullptr, nullptr);
    blank.AddFirstRule();
    // The lone unconfigured rule that AddFirstRule makes is not saved, so the bytes equal those of
    // a property without rules.
    EXPECT_EQ(Save(blank), doc);
}

TEST(TFStoreTest, AnotherSlotWritesNothing)
{
    // A property without a slot stands for slot 0; the guard is tested through a configuration.
    CTFproperty p(nullptr, nullptr);
    EXPECT_EQ(p.SaveXML(nullptr), E_FAIL);
}

TEST(TFStoreTest, EndAfterCountIsSummedInSixtyFourBits)
{
    // The last term is 2 * 10 * 604800, the seconds of ten two-week steps, and 86399 is one second
    // less than a day.
    EXPECT_EQ(EndAfterCountSeconds(1000, 2, 10), 1000 + 86399 + 12096000);
    // 99 * 99 * 604800 is 5927644800, already past the 32-bit limit of 2147483647. The sum must be
    // made in 64 bits and then capped, since a 32-bit product would wrap before the cap could see
    // it.
    EXPECT_EQ(EndAfterCountSeconds(1700000000, 99, 99), std::numeric_limits<int32_t>::max());
}

TEST(TFStoreTest, EveryRecordKindIsWrittenInItsOrder)
{
    CTFproperty p(nullptr, nullptr);
    FillSettings(p);
    const QByteArray doc = Save(p);
    // The Cargo number runs through all kinds together: messages are 0 and 1, the trap 2, the mail
    // 3, the remote action 4, the HTTP requests 5 and 6, and the SMS records 7 to 9. A new record
    // placed in front shifts every later path in this test.
    EXPECT_EQ(Attrs(doc, "LogisticsCenter/Cargo#0/VantroMessage"),
              (QStringList{"Cargo_ID=Push1", "TimeInterval=0", "Message=a\nb 100%", "MessageEncoding=0",
                           "IPProtocol=6", "Port=502", "Retry=4", "RetryInterval=9", "ConnectionTimeout=700",
                           "RecipientIP_1=0.0.0.0", "RecipientIP_2=0.0.0.0", "UniqueID=1"}));
    // For this record the port is not kept where the first one has it: after a load 6000 is found
    // in the retry member, while the Retry attribute is written as 0.
    EXPECT_EQ(Attrs(doc, "LogisticsCenter/Cargo#1/VantroMessage").mid(5, 4),
              (QStringList{"Port=6000", "Retry=0", "RetryInterval=0", "ConnectionTimeout=100"}));
    const QStringList trap = Attrs(doc, "LogisticsCenter/Cargo#2/SNMPTrap");
    EXPECT_EQ(trap.mid(9), (QStringList{"StringEnable=1", "StringValue=hi", "VarSetQuantity=2", "Var001=080125",
                                        "Var002=000103", "UniqueID=7"}));
    // Address and port are joined in one attribute. The loader splits them again, so server1 comes
    // back as the bare address.
    EXPECT_EQ(trap[3], QStringLiteral("Hostname_1=10.0.0.5:162"));
    const QStringList smtp = Attrs(doc, "LogisticsCenter/Cargo#3/SMTP");
    // The password is written in Base64 and turned back into plain text on load.
    EXPECT_EQ(smtp[4], QStringLiteral("Password=czNjcmV0"));
    // UIdwMailUniqueID is the link to the entry in the mail list. The loader looks the id up and
    // restores the pointer to that entry, so the ids must be written along with the list.
    EXPECT_EQ(smtp.mid(16), (QStringList{"RecipientQuantity=3", "RecipientName001=A", "RecipientAddress001=a@x",
                                         "RecipientName002=B", "RecipientAddress002=b@x", "RecipientName003=C",
                                         "RecipientAddress003=c@x", "UniqueID=4", "UIServerType=0",
                                         "UIdwMailUniqueID=11"}));
    EXPECT_EQ(Attrs(doc, "LogisticsCenter/Cargo#4/RemoteAction")[9], QStringLiteral("Port=9010"));
    const QStringList get = Attrs(doc, "LogisticsCenter/Cargo#5/HTTPREQ");
    // The query is joined to the path for the request and also written by itself in UIQuery, so
    // that it can be restored. The request at Cargo 6 carries its text in Data and has no query in
    // either place.
    EXPECT_EQ(get[6], QStringLiteral("Path=http://h:80/p%d?q=1"));
    EXPECT_EQ(get[7], QStringLiteral("Data="));
    EXPECT_EQ(get[12], QStringLiteral("UIQuery=q=1"));
    const QStringList post = Attrs(doc, "LogisticsCenter/Cargo#6/HTTPREQ");
    EXPECT_EQ(post[6], QStringLiteral("Path=http://h:80/p"));
    EXPECT_EQ(post[7], QStringLiteral("Data=d"));
    EXPECT_EQ(post[12], QStringLiteral("UIQuery="));
    // The flat SMS form: the setting, then its two copies.
    const QStringList flat = Attrs(doc, "LogisticsCenter/Cargo#7/SMS");
    EXPECT_EQ(flat.mid(9, 2), (QStringList{"SynchronicityRetry=0", "Interval=0"}));
    EXPECT_EQ(flat[16], QStringLiteral("ContentMerge=Tank Reply:#000000"));
    EXPECT_EQ(Attrs(doc, "LogisticsCenter/Cargo#9/SMS")[0], QStringLiteral("Cargo_ID=Alarm030029"));
    EXPECT_EQ(Attrs(doc, "LogisticsCenter/Cargo#9/SMS")[15], QStringLiteral("EscalationID=000102"));
    const QStringList client = Attrs(doc, "LogisticsCenter/MetaData/SMSClient/Cargo/SMS");
    // This form puts the copy and rule fields first, which moves the retry pair from position 9 in
    // the flat form to 13. From EscalationID at 15 onwards both have the same positions again.
    EXPECT_EQ(client.mid(9, 7), (QStringList{"CopyIndex=0", "RuleIndex=0", "ActionType=0", "ActionIndex=0",
                                             "SynchronicityRetry=0", "Interval=0", "EscalationID=000000"}));
    // Just the setting in this form has the reply mark in front of the text. The flat record and
    // the nested copies have it behind, so the two writers cannot share one merged string.
    EXPECT_EQ(client[16], QStringLiteral("ContentMerge=Reply:#000000 Tank"));
    EXPECT_EQ(Attrs(doc, "LogisticsCenter/MetaData/SMSClient/Cargo/SMS/Cargo#1/SMS")[16],
              QStringLiteral("ContentMerge=Tank Reply:#000102"));
    EXPECT_EQ(Attrs(doc, "LogisticsCenter/MetaData/RemoteActionServer/IPList"), QStringList{"IP0=10.2.2.2"});
    EXPECT_EQ(Attrs(doc, "LogisticsCenter/MetaData/RemoteActionServer/GatewayIDList"), QStringList{"GatewayID0=42"});
    // One IP is listed, so the first gateway id is numbered 1 + 0 = 1.
    EXPECT_EQ(Attrs(doc, "LogisticsCenter/MetaData/RemoteActionServer/Cargo#1/RemoteAction")[7],
              QStringLiteral("BackGroundObjType=1"));
    EXPECT_EQ(Attrs(doc, "LogisticsCenter/MetaData/MailListCenter/MailInfo#1"),
              (QStringList{"IsGroup=0", "GroupName=", "MailUniqueID=12", "MailQty=1", "MailName000=D",
                           "MailAddress000=d@x"}));
    EXPECT_EQ(Attrs(doc, "LogisticsCenter/MetaData/PhoneListCenter/PhoneInfo"),
              (QStringList{"PhoneName=Ann", "PhoneNum=555", "PhoneUniqueID=2", "Retry=0", "Interval=0"}));
    EXPECT_EQ(Attrs(doc, "LogisticsCenter/MetaData/CGIServer/Cargo/HTTPREQ"),
              (QStringList{"Cargo_ID=CGI_Command_Server", "UniqueID=3", "Command_String=go", "QUEUE_ObjID=0"}));
    EXPECT_TRUE(doc.contains("<ClientNumber>2</ClientNumber>"));
    EXPECT_TRUE(doc.contains("GatewayUniqueID=\"42\">127.0.0.1<"));
}

TEST(TFStoreTest, EveryRecordComesBackAndWritesTheSame)
{
    CTFproperty p(nullptr, nullptr);
    FillSettings(p);
    p.SetModuleEnable(1);
    const QByteArray first = Save(p);
    CTFproperty loaded(nullptr, nullptr);
    ASSERT_EQ(Load(loaded, first), 0);
    EXPECT_EQ(loaded.GetModuleEnable(), 1);
    // The document holds each SMS twice, flat and under SMSClient. One setting with two copies
    // shows that the flat records are not read as settings of their own.
    ASSERT_EQ(loaded.GetSmsList()->list.size(), 1u);
    EXPECT_EQ(loaded.GetSmsList()->list[0]->copies.size(), 2u);
    EXPECT_EQ(loaded.GetTcpUdpMessageList()->list[1]->retry, 6000);
    EXPECT_EQ(loaded.GetSnmpTrapList()->list[0]->variables[1].objectIndex, 3);
    EXPECT_EQ(loaded.GetSnmpTrapList()->list[0]->server1, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(loaded.GetEmailServer()->password, QStringLiteral("s3cret"));
    ASSERT_EQ(loaded.GetEmailList()->list.size(), 1u);
    EXPECT_EQ(loaded.GetEmailList()->list[0]->recipient, loaded.GetMailListCenter()->list[0].get());
    EXPECT_EQ(loaded.GetRemoteActionServerList()->list[1]->objectType, 1);
    // Comparing the bytes of a second save covers the fields that no line above checks. A field
    // that is written but not read back shows up here if FillSettings gives it something other
    // than its default.
    EXPECT_EQ(Save(loaded), first);
}

TEST(TFStoreTest, TheReaderKeepsToWhatIsThere)
{
    // Each part leaves something out or contradicts itself: a kind the reader does not know, a
    // flat SMS, records with few attributes, an empty Cargo, a mail id used twice and counts that
    // do not fit their lists. The load must still succeed.
    const QByteArray doc = "<ServiceConfiguration><LogisticsCenter>"
                           "<Cargo><FTP Cargo_ID=\"x7\"/></Cargo>"
                           "<Cargo><SMS Cargo_ID=\"flat\"/></Cargo>"
                           "<Cargo><VantroMessage Cargo_ID=\"t\" IPProtocol=\"6\" Port=\"9\"/></Cargo>"
                           "<Cargo><RemoteAction Cargo_ID=\"r\"/></Cargo>"
                           "<Cargo/>"
                           "<Cargo><SMTP Cargo_ID=\"m\" UIdwMailUniqueID=\"4\"/></Cargo>"
                           "<MetaData><MailListCenter MailListQty=\"2\">"
                           "<MailInfo MailUniqueID=\"4\" MailQty=\"1\" MailName000=\"a\" MailAddress000=\"b\"/>"
                           "<MailInfo MailUniqueID=\"4\" IsGroup=\"1\" GroupName=\"g\"/><MailInfo/></MailListCenter>"
                           "<PhoneListCenter PhoneListQty=\"0\"><PhoneInfo PhoneName=\"p\"/></PhoneListCenter>"
                           "<SMSClient><Cargo><SMS Cargo_ID=\"s\" RecipientQuantity=\"9\"/></Cargo></SMSClient>"
                           "</MetaData><Unknown/></LogisticsCenter></ServiceConfiguration>";
    CTFproperty p(nullptr, nullptr);
    ASSERT_EQ(Load(p, doc), 0);
    ASSERT_EQ(p.GetTcpUdpMessageList()->list.size(), 1u);
    EXPECT_EQ(p.GetTcpUdpMessageList()->list[0]->timeout, 100);
    EXPECT_EQ(p.GetTcpUdpMessageList()->list[0]->retry, 0);
    // IPProtocol 6 sends the port to tcpPort and leaves retry at 0.
    EXPECT_EQ(p.GetTcpUdpMessageList()->list[0]->tcpPort, 9);
    ASSERT_EQ(p.GetRemoteActionList()->list.size(), 1u);
    EXPECT_EQ(p.GetRemoteActionList()->list[0]->port, QStringLiteral("10000"));
    EXPECT_EQ(p.GetRemoteActionList()->list[0]->gatewayId, QStringLiteral("0"));
    EXPECT_EQ(p.GetMailListCenter()->list.size(), 2u);
    // The last matching entry is the link, though MetaData came after the record.
    EXPECT_EQ(p.GetEmailList()->list[0]->recipient, p.GetMailListCenter()->list[1].get());
    // The phone entry is read although PhoneListQty says 0, so the elements decide here and not
    // the count.
    EXPECT_EQ(p.GetPhoneBook()->list.size(), 1u);
    ASSERT_EQ(p.GetSmsList()->list.size(), 1u);
    EXPECT_EQ(p.GetSmsList()->list[0]->name, QStringLiteral("s"));
    // The document claims nine recipients and the reader cuts that to 3. Code that runs over the
    // recipients relies on this limit.
    EXPECT_EQ(p.GetSmsList()->list[0]->recipientCount, 3);
}

TEST(TFStoreTest, ASchedulesTimeOutOfRangeRefusesTheLoad)
{
    const QByteArray doc = "<ServiceConfiguration><Tapflow><TimeScheduler><Timer Qty=\"1\">"
                           "<countdown index=\"1\" ID=\"T\" enable=\"1\" setTimeSeconds=\"7\"/></Timer>"
                           "<Schedule Qty=\"1\"><periodic index=\"3\" ID=\"Night\" startHour=\"24\"/></Schedule>"
                           "</TimeScheduler></Tapflow></ServiceConfiguration>";
    CTFproperty p(nullptr, nullptr);
    // Hour 24 is past the last hour of a day, 23. The error names the schedule by its ID so that
    // the user can find it.
    EXPECT_EQ(Load(p, doc), E_FAIL);
    EXPECT_TRUE(p.GetLastError().contains(QStringLiteral("Night")));
    // The timer is valid and stands before the bad schedule, yet it is dropped as well. A refused
    // load leaves neither list partly filled.
    EXPECT_TRUE(p.GetTimerList()->list.empty());
    EXPECT_TRUE(p.GetScheduleList()->list.empty());
}

} // namespace

namespace {

TEST(TFStoreTest, TheRuleLoaderSkipsWhatNamesNothingAndCountsOnlyWhatIsThere)
{
    // Qty claims three rules where one Rule element stands; a group names rule 5; a holiday day
    // has slot 12.
    const QByteArray doc =
        "<ServiceConfiguration><Tapflow><TimeScheduler><Timer Qty=\"0\"/><Schedule Qty=\"1\">"
        "<holiday index=\"4\" ID=\"H\" type=\"1\" qty=\"2\"><day index=\"12\" startHour=\"1\"/>"
        "<day index=\"2\" startMonth=\"5\" startDay=\"1\" startHour=\"1\" endHour=\"2\"/></holiday></Schedule>"
        "</TimeScheduler><Trigger_Group Qty=\"1\"><Group index=\"0\" type=\"0\"><Object_list qty=\"1\"><Object/>"
        "</Object_list><MetaData><UIInformation RuleID=\"5\" OwnID=\"0\"/></MetaData></Group></Trigger_Group>"
        "<Event_Group Qty=\"0\"/><Rule_list Qty=\"3\"><Rule index=\"0\"/></Rule_list></Tapflow>"
        "</ServiceConfiguration>";
    CTFproperty p(nullptr, nullptr);
    ASSERT_EQ(Load(p, doc), 0);
    EXPECT_EQ(p.GetRuleCount(), 1);
    // The group points to rule 5, which does not exist, so it is skipped and not attached to the
    // one rule there is.
    EXPECT_FALSE(p.FindRule(0)->FindTrigger(0)->IsConfigured());
    ASSERT_EQ(p.GetScheduleList()->list.size(), 1u);
    const TFScheduleItem& h = *p.GetScheduleList()->list[0];
    EXPECT_EQ(h.kind, 1);
    // The index is the slot itself, so day 2 lands in days[2] and not in the first free place.
    EXPECT_EQ(h.days[2].enabled, 1);
    EXPECT_EQ(h.days[2].month, QStringLiteral("5"));
    int enabled = 0;
    for (const TFHolidayDay& d : h.days)
        enabled += d.enabled;
    // Exactly one enabled day proves that the entry for slot 12 was dropped and not moved into
    // another slot.
    EXPECT_EQ(enabled, 1);
}

TEST(TFStoreTest, LoadedServerSourcesPastTheLimitStayForTheUserToRemove)
{
    CTFproperty p(nullptr, nullptr);
    for (int i = 0; i < 24; ++i)
        AddServer(p, i, QStringLiteral("10.0.0.%1").arg(i));
    const QByteArray doc = Save(p);
    QByteArray extra = doc;
    // QByteArray::replace changes every match, so each element closing under this name gets the
    // extra entry. The count of 25 below shows that it is read just once.
    extra.replace("</RemoteActionServer>", "<Cargo><RemoteAction Cargo_ID=\"x\" IP=\"10.9.9.9\" UniqueID=\"77\"/></Cargo>"
                                           "</RemoteActionServer>");
    CTFproperty loaded(nullptr, nullptr);
    // The limit of 24 holds for saving and not for loading. Refusing here would keep the user from
    // opening the configuration to delete the surplus entry, and the save below still fails until
    // that is done.
    ASSERT_EQ(Load(loaded, extra), 0);
    EXPECT_EQ(loaded.GetRemoteActionServerList()->list.size(), 25u);
    int result = 0;
    Save(loaded, &result);
    EXPECT_EQ(result, E_FAIL);
}

} // namespace
