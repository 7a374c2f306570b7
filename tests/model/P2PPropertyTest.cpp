// Peer-to-peer rules: the list limits, their "P2PClientSetting" XML both ways, the device text
// section both ways, and the dependency operations on channels and slots.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceTextWriter.h"
#include "IPv4Text.h"
#include "ModbusP2PTestSupport.h"
#include "ResultCodes.h"
#include "StringTable.h"
#include "properties/DeviceNetworkSettingProperty.h"
#include "properties/DeviceP2PPropertyEx.h"

namespace {

// Builds device configurations, changes their peer-to-peer property and checks it through its own
// calls, its XML, its device text and the slot changes of the configuration that owns it. Rules
// made with AddRule, given as slot, output kind and channel, sit in the property's list; the
// returned pointer serves to set fields or to find the rule again. RuleTexts turns a list into
// comparable lines, so a save and load or an export and import needs one comparison. The numbers
// pinned for EncodeP2PChannel and DecodeP2PChannel are the ones the text tests expect in the
// channel lines.
class P2PPropertyTest : public ModbusP2PTest {};

QString RuleText(const CP2PRule& r)
{
    return QStringLiteral("%1/%2/%3/%4/%5 -> %6/%7/%8 oc%9 pc%10 iv%11/%12 dm%13/%14")
        .arg(IPv4ToCString(r.RemoteIp))
        .arg(r.RemoteSlot)
        .arg(r.RemoteModule)
        .arg(r.InputType)
        .arg(r.InputChannel)
        .arg(r.LocalSlot)
        .arg(r.OutputType)
        .arg(r.OutputChannel)
        .arg(r.OnChange)
        .arg(r.OnChangePercentage)
        .arg(r.IntervalEnable)
        .arg(r.IntervalMSec)
        .arg(r.DisconnectionMode)
        .arg(double(r.DisconnectionValue));
}

// Keeps the list order, so comparing two results also checks the positions of the rules. An empty
// list gives an empty result.
QStringList RuleTexts(const CDeviceP2PPropertyEx* p2p)
{
    QStringList out;
    for (int i = 0; i < p2p->GetRuleCount(); ++i)
        out.append(RuleText(*p2p->GetRule(i)));
    return out;
}

TEST_F(P2PPropertyTest, QuantityAndPortComeFromTheModel)
{
    CDeviceP2PPropertyEx* p2p = P2P(MakeConfig());
    EXPECT_EQ(p2p->GetRuleQuantity(), 16);
    EXPECT_EQ(p2p->GetPort(), 9400);
    EXPECT_EQ(p2p->GetPortRef().HeartbeatSec, 5u);
    EXPECT_EQ(p2p->GetPortRef().NetDelayToleranceSec, 10u);

    // This model names only "IO Setting", yet the property still exists: it allows 0 rules and
    // answers with port 9300 instead of 9400.
    AddModel(MakeModel(QStringLiteral("P-NONE"), QStringLiteral("P-None"), {"IO Setting"}, 1));
    CDeviceP2PPropertyEx* none = P2P(m_group->AddDeviceConfig(QStringLiteral("P-NONE")));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetRuleQuantity(), 0);
    EXPECT_EQ(none->GetPort(), 9300);
    // Both calls take the unique_ptr by reference and empty it only on success, so the same
    // refused rule can be offered twice.
    auto rule = std::make_unique<CP2PRule>();
    EXPECT_EQ(none->AddRule(rule), E_FAIL);
    EXPECT_NE(rule, nullptr); // the caller keeps a refused rule
    EXPECT_EQ(none->InsertRule(rule, nullptr), E_FAIL);
    // No positions: only the fixed lines.
    const QByteArray text = ExportText(*none);
    EXPECT_FALSE(text.contains("Peer_CH_ENABLE")) << text.toStdString();
    EXPECT_TRUE(text.contains("Peer_TO_HEARTBEAT=5\r\n\r\n"));
}

TEST_F(P2PPropertyTest, AddAndInsertKeepTheLimitAndThePositions)
{
    CDeviceConfig* k3110 = m_group->AddDeviceConfig(QStringLiteral("K-3110")); // room for 4 rules
    CDeviceP2PPropertyEx* p2p = P2P(k3110);
    ASSERT_EQ(p2p->GetRuleQuantity(), 4);
    CP2PRule* a = AddRule(p2p, 0, 1, 0);
    CP2PRule* b = AddRule(p2p, 0, 1, 1);
    CP2PRule* c = AddRule(p2p, 0, 1, 2);
    auto made = std::make_unique<CP2PRule>();
    // The raw pointer is taken first because a successful InsertRule leaves made empty, and d is
    // needed afterwards to look the rule up.
    CP2PRule* d = made.get();
    // The new rule goes behind the given one: a, b, c becomes a, d, b, c, which also uses the last
    // of the four places.
    EXPECT_EQ(p2p->InsertRule(made, a), S_OK);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(p2p->IndexOfRule(d), 1);
    EXPECT_EQ(p2p->IndexOfRule(b), 2);
    EXPECT_EQ(p2p->IndexOfRule(c), 3);
    // Refused because the list is full, although the anchor a is valid. The rule stays owned here
    // and serves below as one the list does not know.
    auto full = std::make_unique<CP2PRule>();
    EXPECT_EQ(p2p->InsertRule(full, a), E_FAIL);
    EXPECT_EQ(p2p->AddRule(full), E_FAIL);
    ASSERT_NE(full, nullptr);

    // Leaves a, d, c, so one place is free again for the insertion below.
    EXPECT_EQ(p2p->RemoveRule(b), S_OK);
    EXPECT_EQ(p2p->RemoveRule(full.get()), S_OK); // not in the list: nothing
    EXPECT_EQ(p2p->GetRuleCount(), 3);
    // After the last rule, after an unknown rule and after none: appended.
    auto e = std::make_unique<CP2PRule>();
    CP2PRule* eRaw = e.get();
    EXPECT_EQ(p2p->InsertRule(e, full.get()), S_OK);
    EXPECT_EQ(p2p->IndexOfRule(eRaw), 3);
    EXPECT_EQ(p2p->IndexOfRule(nullptr), -1);
    // The list is now a, d, c, e with 3 as its last index; 4 is just past the end and gives null.
    EXPECT_EQ(p2p->GetRule(4), nullptr);
    // The arguments are output kind and channel: c was added with kind 1 and channel 2. No rule
    // has kind 5, so the second search gives null.
    EXPECT_EQ(p2p->FindRuleByOutput(1, 2), c);
    EXPECT_EQ(p2p->FindRuleByOutput(5, 2), nullptr);
}

TEST_F(P2PPropertyTest, SaveWritesTheRulesWithTheOwnAddressAndOptions)
{
    CDeviceConfig* config = MakeConfig();
    auto* network = dynamic_cast<CDeviceNetworkSettingProperty*>(config->GetSlot(0)->GetPropertyByType(kPropNetwork));
    ASSERT_NE(network, nullptr);
    // PeerTo must take its IP from this network property; the rule is only given the remote
    // address.
    network->SetIpAddress(QStringLiteral("10.1.2.3"));
    CDeviceP2PPropertyEx* p2p = P2P(config);
    p2p->GetPortRef().HeartbeatSec = 7;
    CP2PRule* rule = AddRule(p2p, 0, kP2PKindDIO, 1);
    rule->RemoteIp = IPv4FromText(QStringLiteral("192.168.0.9"));
    rule->RemoteSlot = 2;
    rule->RemoteModule = QStringLiteral("X-D16 Ü");
    rule->InputType = kP2PKindDI;
    rule->InputChannel = 5;
    rule->OnChange = 1;
    rule->OnChangePercentage = 12;
    rule->IntervalEnable = 0;
    rule->IntervalMSec = 700;
    rule->DisconnectionMode = 1;
    rule->DisconnectionValue = 2.5f;
    AddRule(p2p, 0, 7, 0)->InputType = 6; // kinds without a word

    tinyxml2::XMLDocument doc;
    const QByteArray xml = SaveXml(*p2p);
    ASSERT_EQ(doc.Parse(xml.constData()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* setting = doc.RootElement()->FirstChildElement("P2PClientSetting");
    // RuleQuantity in the XML is the number of stored rules, 2 here, and not the limit of 16 that
    // GetRuleQuantity returns.
    EXPECT_EQ(AttributeTexts(setting),
              (QStringList{"RuleQuantity=2", "HeartbeatSec=7", "NetDelayToleranceSec=10", "Port=9400", "ModuleEnable=1"}));
    const tinyxml2::XMLElement* first = setting->FirstChildElement("Rule");
    EXPECT_EQ(ChildElementNames(first), (QStringList{"PeerTo", "PeerFrom", "Option"}));
    // Gives one "Name=text" line per child, followed by its attributes. Texts are read as Latin-1
    // because the single byte DC then becomes the capital U with umlaut; as UTF-8 it would be
    // invalid. An element without text has a null GetText, which is shown as empty.
    auto texts = [](const tinyxml2::XMLElement* e) {
        QStringList out;
        for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            QString t = QString::fromUtf8(c->Name()) + u'=' + QString::fromLatin1(c->GetText() ? c->GetText() : "");
            for (const QString& a : AttributeTexts(c))
                t += u' ' + a;
            out.append(t);
        }
        return out;
    };
    EXPECT_EQ(texts(first->FirstChildElement("PeerTo")),
              (QStringList{"IP=10.1.2.3", "SlotIndex=0", "OutputType=DIO AORange=0", "ChannelIndex=1", "DisconnectionMode=1",
                           "DisconnectionValue=2.500000"}));
    EXPECT_EQ(texts(first->FirstChildElement("PeerFrom")),
              (QStringList{"IP=192.168.0.9", "SlotIndex=2", QStringLiteral("Module=X-D16 \u00DC"), "InputType=DI AIRange=0",
                           "ChannelIndex=5"}));
    // The two switches are written as the words true and false, from 1 and 0, while
    // DisconnectionMode above stays a number.
    EXPECT_EQ(texts(first->FirstChildElement("Option")),
              (QStringList{"OnChange=true", "OnChangePercentage=12", "Interval=false", "IntervalMSec=700", "Enable=true"}));
    const tinyxml2::XMLElement* second = first->NextSiblingElement("Rule");
    // Kinds 7 and 6 have no word, so the element is still written but empty. OutputType is the
    // third child of PeerTo and InputType the fourth of PeerFrom, hence the indexes 2 and 3.
    EXPECT_EQ(texts(second->FirstChildElement("PeerTo"))[2], "OutputType= AORange=0");
    EXPECT_EQ(texts(second->FirstChildElement("PeerFrom"))[3], "InputType= AIRange=0");
    // Element texts are the system code page, not UTF-8.
    EXPECT_TRUE(xml.contains("X-D16 \xDC")) << xml.toStdString();
}

TEST_F(P2PPropertyTest, LoadReplacesEveryRuleAndComparesKindWordsExactly)
{
    CDeviceConfig* config = MakeConfig();
    CDeviceP2PPropertyEx* source = P2P(config);
    // The fields set here differ from the defaults, so one that is lost in the file shows up in
    // the comparison. AO and AI also have to survive as words.
    CP2PRule* rule = AddRule(source, 1, kP2PKindAO, 3);
    rule->RemoteIp = IPv4FromText(QStringLiteral("172.16.5.4"));
    rule->RemoteModule = QStringLiteral("N7600-C8A2");
    rule->InputType = kP2PKindAI;
    rule->InputChannel = 1;
    rule->DisconnectionMode = 3;
    rule->DisconnectionValue = 12.25f;
    AddRule(source, 0, kP2PKindRelay, 0)->OnChange = 1;
    source->GetPortRef().NetDelayToleranceSec = 44;
    const QByteArray xml = SaveXml(*source);

    CDeviceP2PPropertyEx* target = P2P(MakeConfig());
    AddRule(target, 0, 1, 9); // replaced by the file's
    LoadXml(*target, xml);
    EXPECT_EQ(RuleTexts(target), RuleTexts(source));
    EXPECT_EQ(target->GetPortRef().NetDelayToleranceSec, 44u);
    EXPECT_EQ(target->GetPort(), 9400);

    // A second reading replaces the first rather than adding to it.
    LoadXml(*target, xml);
    // Still the two rules of the file; appending would have given four.
    EXPECT_EQ(target->GetRuleCount(), 2);
}

TEST_F(P2PPropertyTest, LoadTakesTheDefaultsForWhatTheFileLacks)
{
    CDeviceP2PPropertyEx* p2p = P2P(MakeConfig());
    // Mixes absent, empty and wrongly cased values, since these three cases are read differently.
    // The outcome of each is spelled out in the expected lines below.
    const QByteArray xml =
        "<S><P2PClientSetting Port=\"70000\">"
        // Lower-case kind words match nothing; empty texts read as 0 and as on.
        "<Rule><PeerFrom><IP>1.2.3.4</IP><InputType>ai</InputType><ChannelIndex>2</ChannelIndex></PeerFrom>"
        "<PeerTo><SlotIndex>3</SlotIndex><OutputType>Ao</OutputType></PeerTo>"
        "<Option><OnChange></OnChange><OnChangePercentage/><Interval>FALSE</Interval></Option></Rule>"
        // No PeerFrom, PeerTo or Option at all.
        "<Anything/>"
        "<Rule><PeerTo><OutputType>RELAY</OutputType><DisconnectionMode>0</DisconnectionMode>"
        "<DisconnectionValue> 4.5 </DisconnectionValue></PeerTo><Option><OnChange>false</OnChange>"
        "<Interval>false</Interval></Option></Rule>"
        "</P2PClientSetting></S>";
    LoadXml(*p2p, xml);
    // The port keeps only its low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(p2p->GetPort(), 70000 & 0xFFFF);
    EXPECT_EQ(p2p->GetPortRef().HeartbeatSec, 0u); // absent attributes read 0
    // In the first rule "ai" and "Ao" leave the default kinds 0 and 1, the empty OnChange means
    // on, the empty percentage is 0, and "FALSE" is not "false", so the interval stays on. The
    // second comes from the "Anything" element, which counts as a rule with defaults. The third
    // shows that blanks around 4.5 are accepted and that an absent percentage gives 50, unlike an
    // empty one.
    EXPECT_EQ(RuleTexts(p2p), (QStringList{"1.2.3.4/0//0/2 -> 3/1/0 oc1 pc0 iv1/1000 dm2/0",
                                           "0.0.0.0/0//0/0 -> 0/1/0 oc0 pc50 iv1/1000 dm2/0",
                                           "0.0.0.0/0//0/0 -> 0/2/0 oc0 pc50 iv0/1000 dm0/4.5"}));

    // Without the element there are no rules.
    LoadXml(*p2p, "<S/>");
    EXPECT_EQ(p2p->GetRuleCount(), 0);
}

TEST_F(P2PPropertyTest, ChannelNumbersEncodeKindAndChannel)
{
    struct Row {
        int kind;
        int channel;
        int number;
    };
    // Kind 0 starts at 0, kinds 1 and 2 share the block from 16, kind 4 starts at 32 and kind 5 at
    // 48; kind 5, channel 2 is 48 + 2 = 50. Kinds 3 and 6 have no block and give 0 whatever the
    // channel.
    const Row encode[] = {{0, 5, 5}, {1, 4, 20}, {2, 4, 20}, {3, 2, 0}, {4, 1, 33}, {5, 2, 50}, {6, 1, 0}};
    for (const Row& row : encode)
        EXPECT_EQ(EncodeP2PChannel(row.kind, row.channel), row.number) << row.kind;
    // The way back splits into blocks of 16, so 47 is 32 + 15: kind 4, channel 15. As kinds 1 and
    // 2 share a block, 20 comes back as kind 1 and a kind 2 output does not survive the trip.
    const Row decode[] = {{0, 0, 0}, {0, 15, 15}, {1, 0, 16}, {1, 4, 20}, {4, 15, 47}, {5, 0, 48}, {5, 15, 63}};
    for (const Row& row : decode) {
        int kind = -1;
        int channel = -1;
        EXPECT_TRUE(DecodeP2PChannel(row.number, kind, channel)) << row.number;
        EXPECT_EQ(kind, row.kind) << row.number;
        EXPECT_EQ(channel, row.channel) << row.number;
    }
    // Numbers outside 0 to 63 are refused, and the outputs must keep what the caller had in them,
    // here 9.
    int kind = 9;
    int channel = 9;
    EXPECT_FALSE(DecodeP2PChannel(64, kind, channel));
    EXPECT_FALSE(DecodeP2PChannel(-1, kind, channel));
    EXPECT_EQ(kind, 9);
    EXPECT_EQ(channel, 9);
}

TEST_F(P2PPropertyTest, TheSectionHasAPositionForEveryRuleTheDeviceCanRun)
{
    CDeviceP2PPropertyEx* p2p = P2P(MakeConfig());
    CP2PRule* ao = AddRule(p2p, 0, kP2PKindAO, 2);
    ao->InputType = kP2PKindDI;
    ao->InputChannel = 5;
    ao->RemoteIp = IPv4FromText(QStringLiteral("10.0.0.2"));
    ao->OnChangePercentage = 30;
    CP2PRule* dio = AddRule(p2p, 0, kP2PKindDIO, 1);
    dio->InputType = kP2PKindAI;
    dio->InputChannel = 3;
    dio->IntervalMSec = 900;
    dio->OnChange = 1;
    AddRule(p2p, 0, kP2PKindRelay, 3);
    const QString text = QString::fromLatin1(ExportText(*p2p));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[7. Peer to peer I/O Settings]\r\n-------------------------------\r\n"
                                               "Port\t\t=9400\r\n\r\n")));
    // The lines of one key: the values for the three rules, then the filler expected at positions
    // 3 to 15.
    struct Group {
        const char* key;
        QStringList firstThree;
        const char* rest;
    };
    // Local channels: AO 2 is 48 + 2 = 50, DIO has no block and gives 0, relay 3 is 16 + 3 = 19.
    // Remote channels: DI 5 is 5, AI 3 is 32 + 3 = 35. Unused positions carry 500 and 1 for
    // interval and percentage, not the 1000 and 50 of a fresh rule, and the remote port is the
    // property's own port throughout.
    const Group groups[] = {
        {"Peer_CH_ENABLE", {"1", "1", "1"}, "0"},    {"Peer_LOCALCH", {"50", "0", "19"}, "0"},
        {"REMOTEIP", {"10.0.0.2", "0.0.0.0", "0.0.0.0"}, "0.0.0.0"},
        {"Peer_REMOTEPORT", {"9400", "9400", "9400"}, "9400"}, {"Peer_REMOTECH", {"5", "35", "0"}, "0"},
        {"Peer_INTERVAL_TIME", {"1000", "900", "1000"}, "500"}, {"Peer_ONCHANGE", {"0", "1", "0"}, "0"},
        {"Peer_PERCENT", {"30", "50", "50"}, "1"},   {"Peer_DIR", {"1", "0", "1"}, "0"},
    };
    for (const Group& group : groups) {
        const QString key = QLatin1String(group.key);
        const qsizetype at = lines.indexOf(key + QStringLiteral("00\t=") + group.firstThree[0]);
        // Must stop the test here: with -1 the indexing below would start before the list.
        ASSERT_GE(at, 0) << group.key;
        for (int i = 0; i < 16; ++i) {
            const QString value = i < 3 ? group.firstThree[i] : QString::fromLatin1(group.rest);
            EXPECT_EQ(lines[at + i], key + QString::asprintf("%02d\t=", i) + value) << group.key << i;
        }
        // The 16 lines have to follow one another directly, and a blank line closes the group.
        EXPECT_EQ(lines[at + 16], QString()) << group.key;
    }
    EXPECT_TRUE(text.endsWith(QStringLiteral("Peer_TO_HEARTBEAT=5\r\n\r\n")));
    CDeviceTextWriter writer;
    // With these arguments the property contributes nothing to the other export, not even a
    // heading.
    p2p->ExportCfgSection(writer, 0, 0);
    EXPECT_TRUE(writer.Bytes().isEmpty());
}

TEST_F(P2PPropertyTest, ImportReadsTheKeysItKnowsAndStopsAtTheSnmpSection)
{
    CDeviceP2PPropertyEx* p2p = P2P(MakeConfig());
    // The existing rule takes index 0, so keys ending in 01 and 02 address the rules that the two
    // enabled lines add.
    AddRule(p2p, 4, 5, 5); // the import appends to what is there
    const QByteArray text = "Port\t\t=9555\r\n"
                            "Peer_CH_ENABLE00\t=1\r\n"
                            "Peer_CH_ENABLE01\t=0\r\n"
                            "Peer_CH_ENABLE02\t=1\r\n"
                            "no equals sign here\r\n"
                            "Peer_LOCALCH01\t=20\r\n"
                            "Peer_LOCALCH02\t=70\r\n"
                            "Peer_LOCALCH09\t=17\r\n" // past the rules
                            "Peer_LOCALCH\t=17\r\n"   // no index
                            "REMOTEIP02\t=192.168.3.4\r\n"
                            "Peer_REMOTECH02\t=33\r\n"
                            "Peer_INTERVAL_TIME01\t=750\r\n"
                            "Peer_ONCHANGE02\t=1\r\n"
                            "Peer_PERCENT01\t=80\r\n"
                            "Peer_PERCENT02\t=0\r\n"
                            "Peer_PERCENT00\t=101\r\n"
                            "Peer_REMOTEPORT02\t=1\r\n"
                            "Peer_DIR02\t=1\r\n"
                            "Peer_DO_SM_STATUS00=1 ,(On)\r\n"
                            "Peer_TO_HEARTBEAT=9\r\n"
                            "junk [8. SNMP Settings] junk\r\n"
                            "Peer_TO_HEARTBEAT=11\r\n";
    // The line that ends the section is found by the heading inside it and handed back whole.
    // Nothing behind it is read, so the heartbeat stays 9 and does not become 11.
    EXPECT_EQ(ImportText(*p2p, text), QStringLiteral("junk [8. SNMP Settings] junk"));
    EXPECT_EQ(p2p->GetPort(), 9555);
    EXPECT_EQ(p2p->GetPortRef().HeartbeatSec, 9u);
    // Number 20 is kind 1, channel 4 and number 33 is kind 4, channel 1. Number 70 is outside the
    // range and leaves the default output 1/0. Percentages 0 and 101 are ignored, so those rules
    // stay at 50, while 80 is taken.
    EXPECT_EQ(RuleTexts(p2p), (QStringList{"0.0.0.0/0//0/0 -> 4/5/5 oc0 pc50 iv1/1000 dm2/0",
                                           "0.0.0.0/0//0/0 -> 0/1/4 oc0 pc80 iv1/750 dm2/0",
                                           "192.168.3.4/0//4/1 -> 0/1/0 oc1 pc50 iv1/1000 dm2/0"}));
}

TEST_F(P2PPropertyTest, ImportNeverAddsMoreRulesThanTheDeviceRuns)
{
    CDeviceP2PPropertyEx* p2p = P2P(m_group->AddDeviceConfig(QStringLiteral("K-3110"))); // 4 rules
    QByteArray text;
    // Ten enabled positions for a unit with room for four; the surplus must be dropped without
    // ending the import.
    for (int i = 0; i < 10; ++i)
        text += QString::asprintf("Peer_CH_ENABLE%02d\t=1\r\n", i).toLatin1();
    ImportText(*p2p, text);
    EXPECT_EQ(p2p->GetRuleCount(), 4);
}

TEST_F(P2PPropertyTest, ExportAndImportKeepTheRulesIncludingThePercentage)
{
    CDeviceP2PPropertyEx* source = P2P(MakeConfig());
    // Only fields that the text carries are set: it has no key for the slots, the module or the
    // disconnection settings, so those must stay at their defaults for the lists to match. DO is
    // used because a relay would come back as DO.
    CP2PRule* rule = AddRule(source, 0, kP2PKindDO, 3);
    rule->RemoteIp = IPv4FromText(QStringLiteral("10.9.8.7"));
    rule->InputType = kP2PKindAI;
    rule->InputChannel = 2;
    rule->OnChange = 1;
    rule->OnChangePercentage = 25;
    rule->IntervalMSec = 1500;
    CDeviceP2PPropertyEx* target = P2P(MakeConfig());
    ImportText(*target, ExportText(*source));
    EXPECT_EQ(RuleTexts(target), RuleTexts(source));
}

TEST_F(P2PPropertyTest, RemovingASlotReportsThenDeletesItsRules)
{
    CDeviceConfig* config = MakeConfig({"M-MOD", "M-MOD", "M-MOD"});
    CDeviceP2PPropertyEx* p2p = P2P(config);
    AddRule(p2p, 1, 1, 0);
    CP2PRule* onTwo = AddRule(p2p, 2, 1, 0);
    AddRule(p2p, 2, 5, 1);
    AddRule(p2p, 3, 1, 0);
    CDeviceConfig* other = MakeConfig({"M-MOD", "M-MOD"});
    CP2PRule* foreign = AddRule(P2P(other), 2, 1, 0);

    QStringList messages;
    // With 1 as first argument the rules are only reported. The numbers are list positions counted
    // from 0: positions 1 and 2 lie on slot 2.
    config->BroadcastSlotRemoved(1, 2, messages);
    EXPECT_EQ(messages, (QStringList{P2PLine(592, 1), P2PLine(592, 2)}));
    EXPECT_EQ(p2p->GetRuleCount(), 4);
    EXPECT_EQ(p2p->IndexOfRule(onTwo), 1);

    messages.clear();
    // With 0 the rules are deleted. The second message still says 2, the position before the first
    // deletion moved that rule up.
    config->BroadcastSlotRemoved(0, 2, messages);
    EXPECT_EQ(messages, (QStringList{P2PLine(590, 1), P2PLine(590, 2)}));
    EXPECT_EQ(p2p->GetRuleCount(), 2);
    EXPECT_EQ(p2p->GetRule(0)->LocalSlot, 1);
    // The broadcast does not renumber: the rule on slot 3 stays there until the slot itself is
    // removed.
    EXPECT_EQ(p2p->GetRule(1)->LocalSlot, 3);
    EXPECT_EQ(P2P(other)->GetRule(0), foreign);
    EXPECT_EQ(LoadStr(590), QStringLiteral("The related Peer-to-Peer rule %d is deleted!"));
    EXPECT_EQ(LoadStr(592), QStringLiteral("The Peer-to-Peer rule %d already configured this slot!"));
}

TEST_F(P2PPropertyTest, RenumberingMovesARuleOnceAndOnlyInItsOwnConfiguration)
{
    CDeviceConfig* config = MakeConfig({"M-MOD", "M-MOD"});
    CDeviceP2PPropertyEx* p2p = P2P(config);
    CP2PRule* onOne = AddRule(p2p, 1, 1, 0);
    CP2PRule* onTwo = AddRule(p2p, 2, 1, 0);
    CDeviceConfig* other = MakeConfig({"M-MOD", "M-MOD"});
    CP2PRule* foreign = AddRule(P2P(other), 1, 1, 0);

    // A module inserted before slot 1: 2 -> 3, then 1 -> 2; the rule just moved to 2 stays.
    ASSERT_NE(config->InsertExpansionSlot(config->GetSlot(1), QStringLiteral("M-MOD")), nullptr);
    EXPECT_EQ(onOne->LocalSlot, 2);
    EXPECT_EQ(onTwo->LocalSlot, 3);
    // The mark reads 0 again once the insertion is over; the same rules have to move once more in
    // the removal below.
    EXPECT_EQ(onOne->RenumberMark, 0);
    EXPECT_EQ(foreign->LocalSlot, 1);

    // Removing slot 1 moves them back down.
    QStringList messages;
    // Announced before the slot goes away. At this moment the rules lie on slots 2 and 3, so none
    // is hit; after the removal onOne would lie on slot 1 and be deleted by the same call.
    config->BroadcastSlotRemoved(0, 1, messages);
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_EQ(config->RemoveExpansionSlot(1), S_OK);
    EXPECT_EQ(onOne->LocalSlot, 1);
    EXPECT_EQ(onTwo->LocalSlot, 2);
    EXPECT_EQ(foreign->LocalSlot, 1);

    // Direct calls for another configuration change nothing.
    p2p->OnSlotIndexChanged(other, 1, 5);
    p2p->OnSlotRemoved(0, other, 1, messages);
    EXPECT_EQ(onOne->LocalSlot, 1);
    EXPECT_EQ(p2p->GetRuleCount(), 2);
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
