// The rule property inside whole configurations: rules, schedules and every setting survive the
// configuration's own save and load; the slot guard; a refused load; local-time conversions;
// and the automatic rules of the cellular series.

#include "../model/DataLogTestSupport.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "ResultCodes.h"
#include "StoreFixture.h"
#include "TFElseEvent.h"
#include "TFGate.h"
#include "TFRule.h"
#include "TFThenEvent.h"
#include "TFTrigger.h"
#include "XMLNode.h"
#include "XMLParser.h"
#include "properties/DataLogProfile.h"
#include "properties/DeviceVOPCProperty.h"

#include <QDateTime>
#include <QFile>

#include <cstdlib>
#include <ctime>

namespace {

// The rule property sits on the main unit, which is slot 0. The cast yields nullptr when the
// property found there is of another class; the first test asserts against that, the others use
// the result at once.
CTFproperty* RulesOf(CDeviceConfig* config)
{
    return dynamic_cast<CTFproperty*>(config->GetSlot(0)->GetPropertyByType(kPropTapflow));
}

// Months and days count from 1. The conversion uses the time zone in force at the moment of the
// call, so the same arguments give other seconds once TZ has changed. Expected values must
// therefore be computed in the zone in which the document is written.
int64_t LocalTime(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime).toSecsSinceEpoch();
}

class TFConfigTest : public DataLogTest {
protected:
    // Runs before the test body, so the model is registered by the time MakeConfig is called.
    void SetUp() override { AddDataLogModel(DataLogModel::Main()); }

    // nullptr when the document does not load.
    CDeviceConfig* LoadInto(const QByteArray& xml, int* result = nullptr)
    {
        CXMLParser* parser = CXMLParser_New();
        CXMLNode* root = nullptr;
        EXPECT_EQ(parser->Parse(xml, &root), 0);
        CDeviceConfig* loaded = MakeConfig();
        // The return code goes to the caller instead of being checked here, so a test can expect a
        // refusal. The configuration comes back in either case, which lets that test read the
        // error the load left behind.
        const int r = loaded->LoadXML(root, 0, 1);
        if (result)
            *result = r;
        // The node tree goes before the caller sees the configuration, so whatever a test reads
        // afterwards has to be held by the configuration itself.
        CXMLParser_Release(parser);
        return loaded;
    }

    // Fills the scheduler with four periodic schedules, one holiday schedule and two timers.
    // Schedule indexes run from 1 to 5 while list positions run from 0, so the schedule with index
    // 4 is list[3].
    void AddSchedules(CTFproperty& p)
    {
        // The dates carry a time of day on purpose of the checks: 13:00 on the start date must be
        // saved as midnight, 08:00 on the end date as 23:59:59. Of startTime and endTime the clock
        // time counts, not the day. Day flags 1 and 5 give the week mask 2 + 32 = 34.
        auto periodic = [&](int index, int method) {
            auto s = std::make_unique<TFScheduleItem>();
            s->kind = 0;
            s->index = index;
            s->name = QStringLiteral("P%1").arg(index);
            s->weekPeriod = QStringLiteral("2");
            s->dayFlags[1] = 1;
            s->dayFlags[5] = 1;
            s->endMethod = method;
            s->startDate = LocalTime(2026, 7, 1, 13, 0, 0);
            s->endDate = LocalTime(2026, 12, 24, 8, 0, 0);
            s->startTime = LocalTime(1970, 1, 2, 6, 5, 4);
            s->endTime = LocalTime(1970, 1, 3, 18, 0, 0);
            p.GetScheduleList()->list.push_back(std::move(s));
        };
        // The same dates with four end methods. Method 0 is saved without an end, 1 with an end
        // counted from the start, 2 with the end date itself, and 7 like 0, except that the 7 has
        // to come back after a load.
        periodic(1, 0);
        periodic(2, 1);
        periodic(3, 2);
        periodic(4, 7);
        auto holiday = std::make_unique<TFScheduleItem>();
        holiday->kind = 1;
        holiday->index = 5;
        holiday->name = QStringLiteral("Holidays");
        // The gap between day slots 0 and 3 shows that the save counts enabled days but keeps
        // their slot numbers: the quantity is 2 and the second day written has index 3. Its date
        // is 24 + 3 = 27.
        for (size_t slot : {0u, 3u}) {
            holiday->days[slot].enabled = 1;
            holiday->days[slot].month = QStringLiteral("12");
            holiday->days[slot].day = QString::number(24 + slot);
            // The second of January keeps the value positive east of UTC, where local midnight of
            // 1 January 1970 lies before the epoch.
            holiday->days[slot].startTime = LocalTime(1970, 1, 2, 0, 0, 0);
            holiday->days[slot].endTime = LocalTime(1970, 1, 3, 23, 59, 59);
        }
        p.GetScheduleList()->list.push_back(std::move(holiday));
        for (int i = 0; i < 2; ++i) {
            auto t = std::make_unique<TFTimerItem>();
            t->index = i;
            t->name = QStringLiteral("Timer%1").arg(i);
            t->seconds = QString::number(10 + i);
            p.GetTimerList()->list.push_back(std::move(t));
        }
    }

    // Makes condition ownId an event condition. A trigger that the rule already has is reused, so
    // a second call with the same id overwrites instead of adding. A failed assertion leaves this
    // helper alone; the calling test goes on.
    static void Event(CTFRule* rule, int ownId, int kind, int source)
    {
        CTFTrigger* t = rule->FindTrigger(ownId) ? rule->FindTrigger(ownId) : rule->AddTrigger(ownId);
        ASSERT_NE(t, nullptr);
        t->GetConditionData()->TriggerType = kTFTriggerEvent;
        t->GetConditionData()->Kind = kind;
        t->GetConditionData()->SourceRef = source;
        // The configured state is kept twice, in the rule by id and in the trigger itself. Both
        // are set so that they agree.
        rule->SetTriggerConfigured(ownId, 1);
        t->SetConfigured(1);
    }

    // Turns THEN or ELSE event 0 into a tag push. The rule must already own that event, since the
    // pointer is used unchecked. The cast to the common base gives both branches of the
    // conditional one type.
    static void TagPush(CTFRule* rule, bool elseSide, int verb)
    {
        CTFEvent* e = elseSide ? static_cast<CTFEvent*>(rule->FindElseEvent(0)) : rule->FindThenEvent(0);
        e->GetActionData()->PropertyType = kTFActionTagPush;
        e->GetActionData()->Word3 = verb;
        if (elseSide)
            rule->SetElseConfigured(0, 1);
        else
            rule->SetThenConfigured(0, 1);
        e->SetConfigured(1);
    }

    // Two rules: timer OR schedule through gate 0 with THEN and ELSE; a remote-action server
    // condition with one THEN action.
    void AddRules(CTFproperty& p)
    {
        CTFRule* first = p.AddFirstRule();
        // The source numbers, 1 for the timer and 3 for the schedule, match indexes that
        // AddSchedules creates.
        Event(first, 0, kTFEventTimer, 1);
        Event(first, 1, kTFEventSchedule, 3);
        CTFGate* gate = first->FindGateById(0);
        gate->SetLogicType(OR_LOGIC);
        gate->SetUsed(1);
        // Runs after both conditions exist, because it connects whatever triggers the rule has
        // now. The link is stored on both ends, gate to trigger and trigger to gate.
        for (CTFTrigger* t : first->GetTriggers()) {
            gate->AddConnectedTrigger(t);
            t->AddConnectedGate(gate);
        }
        TagPush(first, false, 2);
        TagPush(first, true, 3);
        CTFRule* second = p.AddRule(1);
        Event(second, 0, kTFEventRemoteAction, 9);
        TagPush(second, false, 2);
    }
};

// Checks some values one by one after the reload, then compares the second document with the first
// byte for byte, which also covers the settings that have no check of their own.
TEST_F(TFConfigTest, RulesAndSettingsSurviveSaveAndReopen)
{
    CDeviceConfig* config = MakeConfig();
    CTFproperty* p = RulesOf(config);
    ASSERT_NE(p, nullptr);
    AddSchedules(*p);
    FillSettings(*p);
    AddRules(*p);
    p->SetModuleEnable(1);
    const QByteArray first = config->MakeXML();
    ASSERT_FALSE(first.isEmpty());
    // Conditions are counted across the rules: two in the first and one in the second make 3. The
    // event count below is also 3, from THEN and ELSE of the first rule and THEN of the second.
    EXPECT_EQ(AttrsAt(first, "Product/ServiceConfiguration/Tapflow/Trigger_Group"), QStringList{"Qty=3"});
    EXPECT_EQ(AttrsAt(first, "Product/ServiceConfiguration/Tapflow/Event_Group"), QStringList{"Qty=3"});
    EXPECT_EQ(AttrsAt(first, "Product/ServiceConfiguration/Tapflow/MetaData/Valid_Rule"),
              (QStringList{"Qty=2", "Rule0=1", "Rule1=1"}));

    // Starts at -1, so a result of 0 can come from nowhere but the load.
    int result = -1;
    CDeviceConfig* loaded = LoadInto(first, &result);
    EXPECT_EQ(result, 0);
    CTFproperty* q = RulesOf(loaded);
    ASSERT_EQ(q->GetRuleCount(), 2);
    EXPECT_EQ(q->FindRule(0)->GetTriggers().size(), 2u);
    EXPECT_EQ(q->FindRule(0)->FindGateById(0)->GetLogicType(), OR_LOGIC);
    EXPECT_EQ(q->FindRule(0)->FindTrigger(1)->GetConditionData()->SourceRef, 3);
    EXPECT_EQ(q->GetScheduleList()->list.size(), 5u);
    EXPECT_EQ(q->GetScheduleList()->list[3]->endMethod, 7);
    EXPECT_EQ(q->GetSmsList()->list[0]->copies.size(), 2u);
    EXPECT_EQ(q->GetModuleEnable(), 1);
    EXPECT_EQ(loaded->MakeXML(), first);
}

// Runs the same schedules in two zones. They are built inside the loop because their seconds
// depend on the zone, and the reload happens in the zone of the save.
TEST_F(TFConfigTest, SchedulesAreWrittenInLocalTime)
{
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        qputenv("TZ", zone);
        // Makes the C library read TZ again; the conversions below must see the new zone.
        tzset();
        CDeviceConfig* config = MakeConfig();
        AddSchedules(*RulesOf(config));
        const QByteArray doc = config->MakeXML();
        const QString start = QString::number(LocalTime(2026, 7, 1, 0, 0, 0));
        const QString base = QStringLiteral("Product/ServiceConfiguration/Tapflow/TimeScheduler/Schedule/");
        const QStringList never = AttrsAt(doc, base + "periodic#0");
        // Takes attributes 3 to 7 of the schedule with end method 0. The start is the midnight
        // before 13:00, and the end is 0. The text is compared exactly, so the leading zero in 06
        // matters, whereas a holiday's hour is written as a plain 0.
        EXPECT_EQ(never.mid(3, 5), (QStringList{"startDateSec=" + start, "endDateSec=0", "weekPeriod=2",
                                                "weekMask=34", "startHour=06"}))
            << zone;
        // The last second of the first day is start + 86399. The added 12096000 seconds are 140
        // days, the same as 10 repeats of a two-week period. Plain seconds are added, so in
        // Berlin, where summer time ends in between, the end falls at 22:59:59 local time on 18
        // November.
        EXPECT_EQ(AttrsAt(doc, base + "periodic#1")[4],
                  QStringLiteral("endDateSec=%1").arg(start.toLongLong() + 86399 + 12096000));
        EXPECT_EQ(AttrsAt(doc, base + "periodic#2")[4],
                  QStringLiteral("endDateSec=%1").arg(LocalTime(2026, 12, 24, 23, 59, 59)));
        EXPECT_EQ(AttrsAt(doc, base + "periodic#3")[4], QStringLiteral("endDateSec=0"));
        // The end method and the repeat count are kept beside the computed dates. From an end of 0
        // alone a load could not tell method 7 from method 0.
        EXPECT_EQ(AttrsAt(doc, base + "periodic#3/UIInformation"), (QStringList{"EndMethod=7", "EndAfterCount=10"}));
        EXPECT_EQ(AttrsAt(doc, base + "holiday"), (QStringList{"index=5", "ID=Holidays", "type=1", "qty=2"}));
        EXPECT_EQ(AttrsAt(doc, base + "holiday/day#1"),
                  (QStringList{"index=3", "startMonth=12", "startDay=27", "startHour=0", "startMin=00", "startSec=00",
                               "endMonth=12", "endDay=27", "endHour=23", "endMin=59", "endSec=59"}));
        CDeviceConfig* loaded = LoadInto(doc);
        EXPECT_EQ(loaded->MakeXML(), doc) << zone;
    }
    // Leaves the process in UTC for the tests that run after this one.
    qputenv("TZ", "UTC");
    tzset();
}

// 125 rules with 8 conditions make 1000 condition groups, and the save is refused with an empty
// document and an error text. Without the last rule 992 remain, and the same configuration saves
// again, so the refusal leaves it usable.
TEST_F(TFConfigTest, ASaveThatWouldNumberAThousandGroupsFails)
{
    CDeviceConfig* config = MakeConfig();
    CTFproperty* p = RulesOf(config);
    p->AddFirstRule();
    for (int r = 0; r < 125; ++r) {
        // Rule 0 already exists from AddFirstRule; AddRule makes the others.
        CTFRule* rule = r == 0 ? p->FindRule(0) : p->AddRule(r);
        for (int i = 0; i < 8; ++i)
            Event(rule, i, kTFEventTimer, 0);
    }
    EXPECT_TRUE(config->MakeXML().isEmpty());
    EXPECT_FALSE(p->GetLastError().isEmpty());
    p->RemoveRule(124);
    EXPECT_FALSE(config->MakeXML().isEmpty());
}

TEST_F(TFConfigTest, AnOutOfRangeScheduleFailsTheLoad)
{
    CDeviceConfig* config = MakeConfig();
    AddSchedules(*RulesOf(config));
    QByteArray doc = config->MakeXML();
    // Changes the end hour of all four periodic schedules; the holiday ends at 23 and is
    // untouched. P1 is the first one read, so the error has to name it.
    doc.replace("endHour=\"18\"", "endHour=\"24\"");
    // Starts at the success value, so E_FAIL must come from the load.
    int result = 0;
    CDeviceConfig* loaded = LoadInto(doc, &result);
    EXPECT_EQ(result, E_FAIL);
    EXPECT_TRUE(RulesOf(loaded)->GetLastError().contains(QStringLiteral("P1")));
    ASSERT_GT(m_prompter.Count(), 0u);
    EXPECT_EQ(m_prompter.Last().stringId, 69340);
    EXPECT_TRUE(m_prompter.Last().text.contains(QStringLiteral("P1")));
    // The refused load leaves no schedules behind, not even a part of the list.
    EXPECT_TRUE(RulesOf(loaded)->GetScheduleList()->list.empty());
}

TEST_F(TFConfigTest, AnEarlierEmptyRuleElementLoadsIntoTheFullModel)
{
    CDeviceConfig* fresh = MakeConfig();
    const QByteArray full = fresh->MakeXML();
    QByteArray interim = full;
    const qsizetype from = interim.indexOf("<Tapflow>");
    // The closing tag is 10 characters long, so the range ends just behind it.
    const qsizetype to = interim.indexOf("</Tapflow>") + 10;
    // indexOf returns -1 when the tag is missing, and replacing from there would make the test
    // meaningless.
    ASSERT_GT(from, 0);
    interim.replace(from, to - from, "<Tapflow/>");
    CDeviceConfig* loaded = LoadInto(interim);
    EXPECT_EQ(loaded->MakeXML(), full);
}

// Hides the parent's SetUp, so the model is registered once, in the variant that makes its own
// rules at a save.
class TFAutoRuleTest : public TFConfigTest {
protected:
    void SetUp() override { AddDataLogModel(DataLogModel::Main(true)); }
};

// One set of settings and the rules that must follow from it. Each schedule count says how many
// schedule numbers are put in the list of that setting; they matter only while the option beside
// it is on.
struct AutoCase {
    const char* name;
    int vopcUpload;
    int vopcSchedules;
    // When tag push is on, a size above 0 adds an action of kind 9 to both the THEN and the ELSE
    // side.
    int vopcProfileSize;
    int loggingOption;
    int loggingSchedules;
    int uploadOption;
    int uploadSchedules;
    // Per rule: conditions, THEN kinds, ELSE kinds.
    std::vector<std::vector<std::vector<int>>> rules;
};

TEST_F(TFAutoRuleTest, TheRulesFollowTheOtherSettings)
{
    // Rule 0 is the same in all cases. Tag push and logging make one rule with a condition per
    // schedule, so three schedules give {4, 4, 4}. Upload makes one rule per schedule instead:
    // option 3 with two schedules gives two rules with two actions each. An unknown option still
    // makes the rule, but without actions.
    const std::vector<AutoCase> cases = {
        {"nothing on", 0, 2, 0, 0, 2, 0, 1, {{{12}, {14}, {}}}},
        {"tag push", 1, 3, 0, 0, 0, 0, 0, {{{12}, {14}, {}}, {{4, 4, 4}, {13}, {13}}}},
        {"tag push with profile", 1, 1, 2000, 0, 0, 0, 0, {{{12}, {14}, {}}, {{4}, {13, 9}, {13, 9}}}},
        {"logging", 0, 0, 0, 1, 2, 0, 0, {{{12}, {14}, {}}, {{4, 4}, {9}, {9}}}},
        {"logging off", 0, 0, 0, 0, 2, 0, 0, {{{12}, {14}, {}}}},
        {"upload both", 0, 0, 0, 0, 0, 3, 2, {{{12}, {14}, {}}, {{4}, {10, 10}, {}}, {{4}, {10, 10}, {}}}},
        {"upload second", 0, 0, 0, 0, 0, 2, 1, {{{12}, {14}, {}}, {{4}, {10}, {}}}},
        {"upload unknown", 0, 0, 0, 0, 0, 7, 1, {{{12}, {14}, {}}, {{4}, {}, {}}}},
    };
    for (const AutoCase& c : cases) {
        CDeviceConfig* config = MakeConfig();
        CTFproperty* p = RulesOf(config);
        auto* vopc = dynamic_cast<CDeviceVOPCProperty*>(config->GetSlot(0)->GetPropertyByType(kPropVOPC));
        ASSERT_NE(vopc, nullptr);
        vopc->SetUploadOption(c.vopcUpload);
        for (int i = 0; i < c.vopcSchedules; ++i)
            vopc->GetScheduleList()->push_back(100 + i);
        CDeviceDataLoggingProperty* dataLog = DataLogOf(config);
        dataLog->SetVOPCProfileSize(c.vopcProfileSize);
        auto profile = std::make_unique<CDataLogProfile>();
        profile->Name = QStringLiteral("Log6");
        profile->UniqueID = 7;
        profile->TimeRange = 5;
        profile->LoggingOption = c.loggingOption;
        profile->UploadOption = c.uploadOption;
        for (int i = 0; i < c.loggingSchedules; ++i)
            profile->LoggingSchedules.push_back(200 + i);
        for (int i = 0; i < c.uploadSchedules; ++i)
            profile->UploadSchedules.push_back(300 + i);
        dataLog->AddProfile(std::move(profile));
        // A rule of the user's own goes at the save.
        p->AddFirstRule();
        p->AddRule(1);

        // The save rebuilds the rules in the property itself, so p is inspected after it and not
        // before.
        const QByteArray first = config->MakeXML();
        ASSERT_FALSE(first.isEmpty()) << c.name;
        ASSERT_EQ(p->GetRuleCount(), static_cast<int>(c.rules.size())) << c.name;
        for (int r = 0; r < p->GetRuleCount(); ++r) {
            CTFRule* rule = p->FindRule(r);
            ASSERT_NE(rule, nullptr) << c.name;
            // Unconfigured conditions and events are left out, since a rule can hold such entries
            // without using them.
            std::vector<int> kinds;
            for (CTFTrigger* t : rule->GetTriggers())
                if (t->IsConfigured())
                    kinds.push_back(t->GetConditionData()->Kind);
            EXPECT_EQ(kinds, c.rules[static_cast<size_t>(r)][0]) << c.name << " rule " << r;
            kinds.clear();
            for (CTFThenEvent* e : rule->GetThenEvents())
                if (e->IsConfigured())
                    kinds.push_back(e->GetActionData()->PropertyType);
            EXPECT_EQ(kinds, c.rules[static_cast<size_t>(r)][1]) << c.name << " rule " << r;
            kinds.clear();
            for (CTFElseEvent* e : rule->GetElseEvents())
                if (e->IsConfigured())
                    kinds.push_back(e->GetActionData()->PropertyType);
            EXPECT_EQ(kinds, c.rules[static_cast<size_t>(r)][2]) << c.name << " rule " << r;
        }
        // Rule 1 is the first upload rule, and THEN 1 its second action. Word2 repeats the
        // profile's TimeRange of 5 and Word4 its UniqueID of 7.
        if (c.uploadOption == 3 && c.uploadSchedules > 0) {
            const TFActionData* d = p->FindRule(1)->FindThenEvent(1)->GetActionData();
            EXPECT_EQ(d->Word1, 1);
            EXPECT_EQ(d->Word2, 5);
            EXPECT_EQ(d->Word4, 7);
        }
        // A second save must replace the automatic rules, not add to them.
        EXPECT_EQ(config->MakeXML(), first) << c.name;

        // A load keeps only the scheduler; the next save makes the same rules again.
        CDeviceConfig* loaded = LoadInto(first);
        EXPECT_EQ(RulesOf(loaded)->GetRuleCount(), 0) << c.name;
    }
}

} // namespace

namespace {

TEST_F(TFConfigTest, TrapVariablesAreResolvedThroughTheConfiguration)
{
    CDeviceConfig* config = MakeConfig();
    auto trap = std::make_unique<TFSnmpTrapItem>();
    // The two variables differ in their third value alone: 0 resolves after the load, while 7
    // leaves both pointers null without failing the load.
    trap->variables[0] = {1, 0, 0, 1};
    trap->variables[1] = {1, 0, 7, 1};
    RulesOf(config)->GetSnmpTrapList()->list.push_back(std::move(trap));
    CDeviceConfig* loaded = LoadInto(config->MakeXML());
    const TFSnmpTrapItem& read = *RulesOf(loaded)->GetSnmpTrapList()->list.at(0);
    // The pointer must lead into the newly loaded configuration, not the one that was saved.
    EXPECT_EQ(read.variables[0].slotObject, loaded->GetSlot(0));
    EXPECT_NE(read.variables[0].channel, nullptr);
    EXPECT_EQ(read.variables[1].slotObject, nullptr);
    EXPECT_EQ(read.variables[1].channel, nullptr);
}

TEST_F(TFConfigTest, OnlyTheMainUnitWritesTheRuleSubtree)
{
    CDeviceConfig* config = MakeConfig();
    // Built on the main unit, so the refusal comes from the null parent node and not from the
    // slot.
    CTFproperty other(config, config->GetSlot(0));
    EXPECT_EQ(other.SaveXML(nullptr), E_FAIL);
    AddDataLogModel(DataLogModel::Module(QStringLiteral("DL-MOD")));
    CDeviceConfigSlot* module = config->AddDeviceConfigSlot(QStringLiteral("DL-MOD"), 1, false, 1);
    CTFproperty onModule(config, module);
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = parser->Create(QStringLiteral("ServiceConfiguration"));
    EXPECT_EQ(onModule.SaveXML(root), E_FAIL);
    // A refused save must not leave a half-written subtree under the parent.
    EXPECT_EQ(root->GetFirstChild(), nullptr);
    CXMLParser_Release(parser);
}

} // namespace

namespace {

// Searches the raw bytes on disk instead of a parsed document, so the plain password would be
// found in any element or attribute.
TEST_F(TFConfigTest, TheSavedFileIsPrivateAndHoldsThePasswordOnlyInTheDevicesForm)
{
    CDeviceConfig* config = MakeConfig();
    FillSettings(*RulesOf(config));
    const QString path = m_folders.Path(QStringLiteral("rules.cfg"));
    ASSERT_EQ(config->SaveXML(path), S_OK);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("s3cret"));
    EXPECT_TRUE(bytes.contains("czNjcmV0"));
    // Masks out the owner's bits, so the check concerns the rights of group and others alone.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                    QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(m_prompter.Count(), 0u);
}

} // namespace
