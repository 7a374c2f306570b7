// Rule conditions: a new condition, the record's reset operations, the engine object and the
// editor attributes of every kind, reading both back, the gates a condition feeds, and the
// comparand in-use tests.

#include "RuleItemFixture.h"

#include "DeviceConfigSlot.h"
#include "TFBaseObj.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "properties/IOChannelSetting.h"

#include <functional>

namespace {

// A gate as a condition sees it: a place in the network.
class FakeGate : public CTFBaseObj {
public:
    // Passing kTFObjGate makes the base object report itself as a gate. The place is fixed at
    // construction, so a test picks the layer and depth it wants and needs no real gate network.
    FakeGate(int layer, int deep) : CTFBaseObj(kTFObjGate), m_layer(layer), m_deep(deep) {}
    // Returning true tells the caller that both outputs are filled. A condition answers false to
    // the same call, as the first test below checks.
    bool GetGatePlace(int& layer, int& deep) const override
    {
        layer = m_layer;
        deep = m_deep;
        return true;
    }

private:
    int m_layer;
    int m_deep;
};

// Shared builders and a writer for all condition tests. Event, Compare and AgainstOther make
// records. Write turns a record into XML and leaves the two elements in m_object and m_ui, where
// RoundTrip and several tests pick them up again.
class ConditionTest : public RuleItemTest {
protected:
    // The test framework builds a new fixture for each test, so the setting names are added afresh
    // every time and changes one test makes to the fixture's own settings don't reach the next.
    ConditionTest() { AddSettingNames(); }

    // A record as the condition dialog leaves it: every field the kind does not use at 0.
    TFConditionData Event(int kind, int sourceRef, int comparison = 0, int slot = 0, int channel = 0,
                          int dataType = 0, int dataId = 0) const
    {
        TFConditionData d;
        d.TriggerType = kTFTriggerEvent;
        d.Kind = kind;
        d.SourceRef = sourceRef;
        d.Comparison = comparison;
        // Only these kinds take their source from a slot, so only they use the last four
        // arguments. For the others, such as a timer or a schedule, the arguments are dropped and
        // the fields keep their defaults, which is what the equality checks after a round trip
        // expect.
        if (kind == kTFEventDI || kind == kTFEventDO || kind == kTFEventRelay || kind == kTFEventBIR ||
            kind == kTFEventSerialTag) {
            // The record holds the slot twice, as a pointer and as an index. Both are set from the
            // same number here. Tests that need them to disagree change one afterwards.
            d.SourceSlot = Slot(slot);
            d.slot = slot;
            d.SourceChannel = channel;
            d.dataType = dataType;
            d.dataID = dataId;
        }
        return d;
    }
    // Builds a comparison whose right side is in value. That is one 32-bit word for every kind:
    // integer kinds store the number itself, float kinds pass it through FloatWord. The comparand
    // fields stay at their defaults, so the record fits constants and percentages.
    TFConditionData Compare(int kind, int sourceRef, int op, int slot, int channel, int dataType, int dataId,
                            int compareType, int32_t value) const
    {
        TFConditionData d;
        d.TriggerType = kTFTriggerComparison;
        d.Kind = kind;
        d.SourceRef = sourceRef;
        d.Comparison = op;
        d.SourceSlot = Slot(slot);
        d.slot = slot;
        d.SourceChannel = channel;
        d.dataType = dataType;
        d.dataID = dataId;
        d.CompareType = compareType;
        d.Value = value;
        return d;
    }
    // Builds a comparison against a second data source. The operator is fixed at 2, which is why
    // the expected texts of such rows show operand=2, and Value carries the kind of the other data
    // instead of a number.
    TFConditionData AgainstOther(int kind, int sourceRef, int slot, int channel, int dataType, int dataId,
                                 int otherKind, int compSlot, int compChannel, int compType, int compId) const
    {
        TFConditionData d = Compare(kind, sourceRef, 2, slot, channel, dataType, dataId, kTFCompareOtherData, otherKind);
        d.CompSlot = Slot(compSlot);
        d.slotComp = compSlot;
        d.CompChannel = compChannel;
        d.dataTypeComp = compType;
        d.dataIDComp = compId;
        return d;
    }

    // The attributes of both elements as text, in the order they were written, so an expectation
    // checks names, values and order at once.
    struct Written {
        QString object;
        QString ui;
    };
    // Saves the record through a condition and returns both elements as text. Pass a trigger when
    // the test needs its gate links, its device configuration or the object afterwards. With null,
    // a temporary condition with own ID 3 and rule ID 2 is used.
    Written Write(const TFConditionData& data, CTFTrigger* trigger = nullptr)
    {
        // Declared outside the if so that a temporary condition stays alive until both elements
        // are written. The raw trigger pointer refers to it.
        std::unique_ptr<CTFTrigger> own;
        if (!trigger) {
            own = MakeTrigger(3, 2);
            trigger = own.get();
        }
        *trigger->GetConditionData() = data;
        // SaveTriggerXML adds its element below the list it is given, so a parent is needed and
        // the result is fetched as its first child. SaveUIInformation instead fills the very
        // element passed to it.
        CXMLNode* list = NewElement(QStringLiteral("Object_list"));
        trigger->SaveTriggerXML(list);
        // These two members are overwritten by each call, so they show the latest write only. A
        // test that compares two writes must keep the returned text of the first.
        m_object = list->GetFirstChild();
        m_ui = NewElement(QStringLiteral("UIInformation"));
        trigger->SaveUIInformation(m_ui);
        return {AttrText(m_object), AttrText(m_ui)};
    }
    // Writes the record, reads both elements into a new condition and returns what it holds.
    TFConditionData RoundTrip(const TFConditionData& data)
    {
        // The returned text is not needed here. The call matters for setting m_object and m_ui,
        // which are read below.
        Write(data);
        // A separate condition does the reading, so a field that was never written can't pass the
        // comparison just because the writer still held it.
        auto reader = MakeTrigger(3, 2);
        // The editor element comes first and the object second, the reverse of the order in
        // Written.
        reader->LoadTriggerXML(m_ui, m_object);
        EXPECT_EQ(reader->GetName(), QStringLiteral("Condition 3"));
        return *reader->GetConditionData();
    }

    // Null until the first Write of a test.
    CXMLNode* m_object = nullptr;
    CXMLNode* m_ui = nullptr;
};

TEST_F(ConditionTest, ANewConditionIsUnsetAndComplete)
{
    // The first argument is the condition's own ID and the second its rule. The name uses the own
    // ID, while the add text names the next condition, so 3 gives "+Condition 4".
    auto trigger = MakeTrigger(3, 2);
    EXPECT_EQ(trigger->GetType(), kTFObjCondition);
    EXPECT_EQ(trigger->GetName(), QStringLiteral("Condition 3"));
    EXPECT_EQ(trigger->GetAddText(), QStringLiteral("+Condition 4"));
    EXPECT_EQ(trigger->GetOwnID(), 3);
    EXPECT_EQ(trigger->GetRuleID(), 2);
    EXPECT_EQ(trigger->IsConfigured(), 0);
    EXPECT_EQ(trigger->GetShowAdd(), 1);
    EXPECT_EQ(trigger->UpdateComplete(), 1);
    EXPECT_EQ(trigger->GetDeviceConfig(), m_config);
    TFConditionData fresh;
    EXPECT_EQ(fresh.TriggerType, kTFTriggerNotSet);
    EXPECT_EQ(*trigger->GetConditionData(), fresh);
    EXPECT_EQ(fresh, TFConditionData{}); // every other field 0, no slot
    // The bitwise OR is 0 only if each of the five fields is 0, so one check covers them all.
    EXPECT_EQ(fresh.Kind | fresh.SourceRef | fresh.Comparison | fresh.CompareType | fresh.Value, 0);
    // These variables only satisfy the signature. The test is about the false result: a condition
    // takes no place in the gate network.
    int layer = -1;
    int deep = -1;
    EXPECT_FALSE(trigger->GetGatePlace(layer, deep));
}

TEST_F(ConditionTest, CompletenessIsConfiguredOrFirstAndLinked)
{
    auto trigger = MakeTrigger();
    // A new condition counts as complete, as the previous test shows. Taking away the link alone
    // is enough to end that.
    trigger->SetLinked(0);
    EXPECT_EQ(trigger->UpdateComplete(), 0);
    // After SetComplete(1) the next update gives 1 again although SetLinked(1) was not called. The
    // following step then clears the other half, so each of the two flags is shown to matter by
    // itself.
    trigger->SetComplete(1);
    EXPECT_EQ(trigger->UpdateComplete(), 1);
    trigger->SetConfiguredOrFirst(0);
    EXPECT_EQ(trigger->UpdateComplete(), 0);
    EXPECT_EQ(trigger->IsComplete(), 0);
}

TEST_F(ConditionTest, ResetOperationsStoreTheirDefaults)
{
    // Everything set to something else first, so each reset shows exactly what it changes.
    TFConditionSource junk;
    // The values 5 and 77 differ from every default the resets store, such as 0, 2, 4, 14 or 16. A
    // field that was reset can therefore be told from one that was left alone.
    junk.Kind = 5;
    junk.SourceRef = junk.Comparison = junk.slot = junk.SourceChannel = junk.dataType = junk.dataID = 77;
    junk.SerialPort = junk.SerialTag = junk.CompareType = junk.Value = junk.slotComp = junk.CompChannel = 77;
    junk.dataTypeComp = junk.dataIDComp = junk.CompSerialPort = junk.CompSerialTag = 77;
    // Both slot pointers are set, because a reset that nulls a pointer could not be seen if it
    // were null already.
    junk.SourceSlot = Slot(1);
    junk.CompSlot = Slot(1);

    // The five channel resets differ only in the source reference. They drop the slot pointer but
    // keep the slot index, the data type and the data ID, so those stay at 77 in the expected
    // record.
    auto channelReset = [&](int sourceRef) {
        TFConditionSource e = junk;
        e.SourceRef = sourceRef;
        e.Comparison = 16;
        e.SourceSlot = nullptr;
        e.SourceChannel = 0;
        e.SerialPort = 0;
        e.SerialTag = 0;
        return e;
    };
    // The comparison reset doesn't zero everything: source reference 8 with data type 6 is the
    // same pair the RTD rows further down use, and the comparand gets data type 6 too. Kind stays
    // 5 and slotComp stays 77, while the source's own slot index goes to 0.
    TFConditionSource comparison = junk;
    comparison.SourceRef = 8;
    comparison.Comparison = 6;
    comparison.SourceSlot = nullptr;
    comparison.slot = comparison.SourceChannel = comparison.dataID = 0;
    comparison.dataType = 6;
    comparison.SerialPort = comparison.SerialTag = 0;
    comparison.CompareType = 3;
    comparison.Value = 12;
    comparison.CompSlot = nullptr;
    comparison.CompChannel = comparison.dataIDComp = comparison.CompSerialPort = comparison.CompSerialTag = 0;
    comparison.dataTypeComp = 6;
    // Clearing the setting reference touches this one field. Slot, channel and comparison must
    // survive it.
    TFConditionSource cleared = junk;
    cleared.SourceRef = 0;

    // Each row pairs a member function with the whole record expected after it. Comparing whole
    // records means that a reset which changes one field too many fails as well.
    const struct {
        const char* name;
        std::function<void(TFConditionSource&)> reset;
        TFConditionSource expected;
    } rows[] = {
        {"ResetDi", &TFConditionSource::ResetDi, channelReset(0)},
        {"ResetDo", &TFConditionSource::ResetDo, channelReset(2)},
        {"ResetRelay", &TFConditionSource::ResetRelay, channelReset(4)},
        {"ResetSerialTag", &TFConditionSource::ResetSerialTag, channelReset(4)},
        {"ResetBir", &TFConditionSource::ResetBir, channelReset(14)},
        {"ClearSettingRef", &TFConditionSource::ClearSettingRef, cleared},
        {"ResetComparison keeps Kind and slotComp", &TFConditionSource::ResetComparison, comparison},
    };
    for (const auto& row : rows) {
        // All rows share the same expectation line, so the row name has to be added to a failure
        // message to tell which one broke. The other tables do the same.
        SCOPED_TRACE(row.name);
        // Every row starts from its own copy, since the resets change the record in place.
        TFConditionSource s = junk;
        row.reset(s);
        EXPECT_TRUE(s == row.expected);
    }
}

TEST_F(ConditionTest, SourceAndComparandChannelsComeFromTheirSlots)
{
    // The source is channel kChIR1 of slot 0 and the comparand channel kXRelay of slot 1. With
    // different slots, mixing up the two sides would show.
    TFConditionData d = AgainstOther(kTFCompareIR, 11, 0, kChIR1, 8, 1, kTFCompareRelayCurrent, 1, kXRelay, 3, 0);
    EXPECT_EQ(d.GetChannel(), Channel(0, kChIR1));
    EXPECT_EQ(d.GetComparandChannel(), Channel(1, kXRelay));
    // The two halves lose their channel in different ways: the source has no slot pointer any
    // more, though its index is still 0, and the comparand keeps its slot but asks for channel 99,
    // which it doesn't have. Both must give null.
    d.SourceSlot = nullptr;
    d.CompChannel = 99;
    EXPECT_EQ(d.GetChannel(), nullptr);
    EXPECT_EQ(d.GetComparandChannel(), nullptr);
}

TEST_F(ConditionTest, EventObjectsOfEveryKind)
{
    // The restart command is compared in its encoded form. The %s in the password has to come
    // through as ordinary characters: if the text were used as a format string, the encoded result
    // would differ.
    const QString restart = QString::fromLatin1(QByteArray("#set<admin Secret%s9>?restart#").toBase64());
    // Channel kinds write the slot, data ID and data type of their channel, and their comparison
    // as conditionType, so DI with comparison 3 gives conditionType=3. Other kinds have a fixed
    // conditionType: a schedule writes 6, with its reference 105 as dataID and data type 6000.
    const struct {
        const char* name;
        TFConditionData data;
        // When a reference leads nowhere, the number is still written but what it would have named
        // is not. Remote-action server 99 keeps slot=99 with dataID 0 and dataType 0, and CGI
        // server 61 gets an empty dataID. A record that isn't set up writes the index alone.
        QString object;
    } rows[] = {
        {"DI of an expansion slot", Event(kTFEventDI, 0, 3, 1, kXDI, 0, 0),
         "index=0, type=0, slot=1, dataID=0, dataType=0, conditionType=3"},
        {"DO", Event(kTFEventDO, 2, 1, 0, kChDO, 1, 0),
         "index=0, type=0, slot=0, dataID=0, dataType=1, conditionType=1"},
        {"relay", Event(kTFEventRelay, 4, 4, 1, kXRelay, 3, 0),
         "index=0, type=0, slot=1, dataID=0, dataType=3, conditionType=4"},
        {"BIR", Event(kTFEventBIR, 14, 0, 0, kChBIR, 8, 3),
         "index=0, type=0, slot=0, dataID=3, dataType=8, conditionType=0"},
        {"start-up", Event(kTFEventStartUp, 7), "index=0, type=0, slot=0, dataID=0, dataType=6000, conditionType=7"},
        {"schedule", Event(kTFEventSchedule, 105),
         "index=0, type=0, slot=0, dataID=105, dataType=6000, conditionType=6"},
        {"timer", Event(kTFEventTimer, 4), "index=0, type=0, slot=0, dataID=4, dataType=6000, conditionType=5"},
        {"remote-action server", Event(kTFEventRemoteAction, 9),
         "index=0, type=0, slot=9, dataID=5, dataType=13, conditionType=8"},
        {"remote-action server missing", Event(kTFEventRemoteAction, 99),
         "index=0, type=0, slot=99, dataID=0, dataType=0, conditionType=8"},
        {"Modbus host", Event(kTFEventModbusHostFail, 9),
         "index=0, type=0, slot=0, dataID=13, dataType=10, conditionType=9"},
        {"serial tag", [&] { auto d = Event(kTFEventSerialTag, 4, 11, 0, 0, 9, 4); d.SerialPort = 1; d.SerialTag = 2; return d; }(),
         "index=0, type=0, slot=0, dataID=4, dataType=9, conditionType=11"},
        {"CGI server", Event(kTFEventCgiServer, 6),
         "index=0, type=0, slot=6, dataID=Door5, dataType=0, conditionType=12"},
        {"CGI server missing", Event(kTFEventCgiServer, 61),
         "index=0, type=0, slot=61, dataID=, dataType=0, conditionType=12"},
        {"SMS server", Event(kTFEventSmsServer, 7),
         "index=0, type=0, slot=7, dataID=Sms5, dataType=1, conditionType=13"},
        {"link up", Event(kTFEventLinkUp, 14), "index=0, type=0, slot=0, dataID=22, dataType=10, conditionType=14"},
        {"restart by SMS", Event(kTFEventSmsRestart, 0),
         "index=0, type=0, slot=0, dataID=" + restart + ", dataType=1, conditionType=15"},
        {"unknown kind", Event(20, 0), "index=0, type=0, slot=0, dataID=0, dataType=0, conditionType=0"},
        {"channel gone", Event(kTFEventDI, 0, 3, 1, 40, 0, 0),
         "index=0, type=0, slot=1, dataID=0, dataType=0, conditionType=3"},
        {"not set up", TFConditionData{}, "index=0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Write makes a new condition for each row, so no row can inherit fields from the one
        // before.
        EXPECT_EQ(Write(row.data).object, row.object);
    }
}

TEST_F(ConditionTest, ComparisonObjectsOfEveryKindAndCompareType)
{
    Channel(0, kChAI)->Analog().rangeCode = 6; // 0-10 V
    // Changes the shared AI channel each time it is called, and the change stays for later rows.
    // At range code 6 with slope 1 and offset 0, 50 percent becomes 10 * 0.5 = 5, written as
    // 5.000000.
    auto percentOf = [&](int range, float slope, float offset, int percent) {
        CIOChannelSetting* ai = Channel(0, kChAI);
        ai->Analog().rangeCode = range;
        ai->Analog().slope = slope;
        ai->Analog().offset = offset;
        return Compare(kTFCompareAI, 6, 0, 0, kChAI, 4, 0, kTFComparePercentage, percent);
    };
    // The comparand part for constants and percentages, which name no other data. An unknown
    // compare type writes dataTypeComp=0 instead of 6000, so that row spells its text out.
    const QString constComp = "slotComp=0, dataIDComp=0, dataTypeComp=6000";
    const struct {
        const char* name;
        // A function, not a finished record, because percentOf changes the channel setting. Were
        // the records built together with the table, the last call would decide the range, slope
        // and offset for both percentage rows.
        std::function<TFConditionData()> data;
        // Integer kinds print plain numbers and float kinds six decimals. The relay current
        // counter value 4000000000 is held as the signed word -294967296 and must print unsigned.
        // Relay counters write data type 43 or 44 in place of the record's 3, on the comparand
        // side too. For a serial tag comparand, data ID 3 and type 9 come from port 1 and tag 1,
        // since the record holds 0 for both.
        QString object;
    } rows[] = {
        {"AI constant", [&] { return Compare(kTFCompareAI, 6, 3, 0, kChAI, 4, 0, 0, FloatWord(12.5f)); },
         "index=0, type=1, slot=0, dataID=0, dataType=4, " + constComp + ", operand=3, constant=12.500000, compDataType=0"},
        {"AI half of 0-10 V", [&] { return percentOf(6, 1.0f, 0.0f, 50); },
         "index=0, type=1, slot=0, dataID=0, dataType=4, " + constComp + ", operand=0, constant=5.000000, compDataType=0"},
        {"AI quarter of 4-20 mA, slope 2, offset 1", [&] { return percentOf(5, 2.0f, 1.0f, 25); },
         "index=0, type=1, slot=0, dataID=0, dataType=4, " + constComp + ", operand=0, constant=13.000000, compDataType=0"},
        {"relay current counter", [&] { return Compare(kTFCompareRelayCurrent, 4, 0, 0, kChRelay, 3, 0, 0, static_cast<int32_t>(4000000000u)); },
         "index=0, type=1, slot=0, dataID=0, dataType=43, " + constComp + ", operand=0, constant=4000000000, compDataType=0"},
        {"relay total counter", [&] { return Compare(kTFCompareRelayTotal, 4, 4, 1, kXRelay, 3, 0, 0, 9); },
         "index=0, type=1, slot=1, dataID=0, dataType=44, " + constComp + ", operand=4, constant=9, compDataType=0"},
        {"IR", [&] { return Compare(kTFCompareIR, 11, 2, 0, kChIR1, 8, 1, 0, 7); },
         "index=0, type=1, slot=0, dataID=1, dataType=8, " + constComp + ", operand=2, constant=7, compDataType=0"},
        {"FIR", [&] { return Compare(kTFCompareFIR, 12, 1, 0, kChFIR, 8, 2, 0, FloatWord(-1.25f)); },
         "index=0, type=1, slot=0, dataID=2, dataType=8, " + constComp + ", operand=1, constant=-1.250000, compDataType=0"},
        {"VC", [&] { return Compare(kTFCompareVC, 10, 3, 0, kChVC, 35, 0, 0, FloatWord(0.5f)); },
         "index=0, type=1, slot=0, dataID=0, dataType=35, " + constComp + ", operand=3, constant=0.500000, compDataType=0"},
        {"counter percentage", [&] { return Compare(kTFCompareCounter, 1, 3, 0, kChCounter, 0, 1, kTFComparePercentage, 30); },
         "index=0, type=1, slot=0, dataID=1, dataType=0, " + constComp + ", operand=3, constant=30, compDataType=0"},
        {"float percentage writes 0", [&] { return Compare(kTFCompareRTD, 8, 3, 0, kChRTD, 6, 0, kTFComparePercentage, 30); },
         "index=0, type=1, slot=0, dataID=0, dataType=6, " + constComp + ", operand=3, constant=0.000000, compDataType=0"},
        {"serial tag", [&] { auto d = Compare(kTFCompareSerialTag, 16, 2, 0, 0, 9, 1, 0, FloatWord(2.5f)); d.SerialPort = 0; d.SerialTag = 1; return d; },
         "index=0, type=1, slot=0, dataID=1, dataType=9, " + constComp + ", operand=2, constant=2.500000, compDataType=0"},
        {"input power voltage", [&] { return Compare(kTFComparePowerVoltage, 16, 4, 0, 0, 10, 11, 0, FloatWord(24.0f)); },
         "index=0, type=1, slot=0, dataID=11, dataType=10, " + constComp + ", operand=4, constant=24.000000, compDataType=0"},
        {"TC", [&] { return Compare(kTFCompareTC, 9, 0, 0, kChTC, 7, 0, 0, FloatWord(300.0f)); },
         "index=0, type=1, slot=0, dataID=0, dataType=7, " + constComp + ", operand=0, constant=300.000000, compDataType=0"},
        {"DWIR", [&] { return Compare(kTFCompareDWIR, 15, 0, 0, kChDWIR, 8, 4, 0, 70000); },
         "index=0, type=1, slot=0, dataID=4, dataType=8, " + constComp + ", operand=0, constant=70000, compDataType=0"},
        {"AI against a counter", [&] { return AgainstOther(kTFCompareAI, 6, 0, kChAI, 4, 0, kTFCompareCounter, 0, kChCounter, 0, 1); },
         "index=0, type=1, slot=0, dataID=0, dataType=4, slotComp=0, dataIDComp=1, dataTypeComp=0, operand=2, constant=0.000000, compDataType=2"},
        {"IR against a relay current counter", [&] { return AgainstOther(kTFCompareIR, 11, 0, kChIR0, 8, 0, kTFCompareRelayCurrent, 1, kXRelay, 3, 0); },
         "index=0, type=1, slot=0, dataID=0, dataType=8, slotComp=1, dataIDComp=0, dataTypeComp=43, operand=2, constant=0, compDataType=2"},
        {"IR against a relay total counter", [&] { return AgainstOther(kTFCompareIR, 11, 0, kChIR0, 8, 0, kTFCompareRelayTotal, 0, kChRelay, 3, 0); },
         "index=0, type=1, slot=0, dataID=0, dataType=8, slotComp=0, dataIDComp=0, dataTypeComp=44, operand=2, constant=0, compDataType=2"},
        {"FIR against a serial tag", [&] { auto d = AgainstOther(kTFCompareFIR, 12, 0, kChFIR, 8, 2, kTFCompareSerialTag, 0, 0, 0, 0); d.CompSerialPort = 1; d.CompSerialTag = 1; return d; },
         "index=0, type=1, slot=0, dataID=2, dataType=8, slotComp=0, dataIDComp=3, dataTypeComp=9, operand=2, constant=0.000000, compDataType=2"},
        {"unknown compare type", [&] { return Compare(kTFCompareAI, 6, 3, 0, kChAI, 4, 0, 3, 12); },
         "index=0, type=1, slot=0, dataID=0, dataType=4, slotComp=0, dataIDComp=0, dataTypeComp=0, operand=3, constant=0.000000, compDataType=0"},
        {"source slot gone", [&] { auto d = Compare(kTFCompareIR, 11, 0, 5, 3, 8, 1, 0, 7); d.SourceSlot = nullptr; return d; },
         "index=0, type=1, slot=5, dataID=0, dataType=0, " + constComp + ", operand=0, constant=7, compDataType=0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The row's function runs before Write is entered, so the channel setting is in place when
        // the constant is worked out.
        EXPECT_EQ(Write(row.data()).object, row.object);
    }
}

TEST_F(ConditionTest, EditorAttributesInTheirOrder)
{
    // An event has no OtherDataType attribute, while comparisons do. The timer's kind stands in
    // DigitalType, and AnalogType stays 0.
    EXPECT_EQ(Write(Event(kTFEventTimer, 4)).ui,
              "TriggerType=0, DigitalType=5, AnalogType=0, OwnID=3, RuleID=2, ConditionName=Condition 3, "
              "PercentageValue=0, CompareType=0");
    // A percentage is written twice, in OtherDataType and in PercentageValue. The editor element
    // keeps the 40 itself, not the constant worked out from the channel's range.
    EXPECT_EQ(Write(Compare(kTFCompareAI, 6, 0, 0, kChAI, 4, 0, kTFComparePercentage, 40)).ui,
              "TriggerType=1, DigitalType=0, AnalogType=0, OtherDataType=40, OwnID=3, RuleID=2, "
              "ConditionName=Condition 3, PercentageValue=40, CompareType=1");
    // A constant's bits stand in OtherDataType; PercentageValue is 0 on every kind but AI.
    EXPECT_EQ(Write(Compare(kTFCompareFIR, 12, 0, 0, kChFIR, 8, 2, 0, FloatWord(1.0f))).ui,
              "TriggerType=1, DigitalType=0, AnalogType=3, OtherDataType=1065353216, OwnID=3, RuleID=2, "
              "ConditionName=Condition 3, PercentageValue=0, CompareType=0");
    EXPECT_EQ(m_ui->GetFirstChild(), nullptr); // no gates fed, no ConnectGateInfo
}

TEST_F(ConditionTest, ConnectGateInfoNamesEveryGateFedInLinkOrder)
{
    // The gates are declared before the condition, so they are destroyed after it. The condition
    // keeps pointers to them.
    FakeGate layer2(2, 3);
    FakeGate first(1, 0);
    FakeGate output(3, 0);
    auto trigger = MakeTrigger(3, 2);
    // Added in neither layer nor depth order, so the output shows whether the link order is kept
    // or the gates get sorted.
    trigger->AddConnectedGate(&layer2);
    trigger->AddConnectedGate(&first);
    trigger->AddConnectedGate(&output);
    Write(Event(kTFEventStartUp, 7), trigger.get());
    CXMLNode* info = m_ui->GetFirstChild();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetName(), QStringLiteral("ConnectGateInfo"));
    // The numbers fit (layer - 1) * 8 + deep: layer 2, depth 3 gives 8 + 3 = 11, layer 1, depth 0
    // gives 0, and layer 3, depth 0 gives 16.
    EXPECT_EQ(AttrText(info), "GateID0=11, GateID1=0, GateID2=16");
    // Continues from the GetFirstChild call above and must find nothing, so all gates share one
    // element.
    EXPECT_EQ(m_ui->GetNextChild(), nullptr);
    EXPECT_EQ(trigger->GetConnectedGates<FakeGate>(), (std::vector<FakeGate*>{&layer2, &first, &output}));
}

TEST_F(ConditionTest, RemoveConnectedGate)
{
    // a and c stand at the same place. Removal goes by layer and depth, not by object, so this
    // pair shows which of two equal places is taken.
    FakeGate a(1, 0);
    FakeGate b(2, 1);
    FakeGate c(1, 0);
    const struct {
        const char* name;
        std::vector<FakeGate*> before;
        int layer, deep;
        // 0 means that a gate was removed or that the list was empty. 1 is returned only when
        // there are gates and none of them matches.
        int result;
        std::vector<FakeGate*> after;
    } rows[] = {
        {"empty list", {}, 1, 0, 0, {}},
        {"a member", {&a, &b}, 2, 1, 0, {&a}},
        {"not a member", {&a, &b}, 1, 5, 1, {&a, &b}},
        {"layer must match too", {&a, &b}, 2, 0, 1, {&a, &b}},
        {"only the first match", {&a, &b, &c}, 1, 0, 0, {&b, &c}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto trigger = MakeTrigger();
        // Gates are added in the order of the row, which decides what counts as the first match.
        for (FakeGate* g : row.before)
            EXPECT_EQ(trigger->AddConnectedGate(g), 0);
        EXPECT_EQ(trigger->RemoveConnectedGate(row.layer, row.deep), row.result);
        EXPECT_EQ(trigger->GetConnectedGates<FakeGate>(), row.after);
    }
}

TEST_F(ConditionTest, EveryWrittenFormReadsBackAsTheSameRecord)
{
    // The object element of a serial tag event carries data ID 4 but neither port nor tag, as its
    // row above shows. Port 1 and tag 2 have to be found again when reading.
    auto serialEvent = [&](int comparison) {
        auto d = Event(kTFEventSerialTag, 4, comparison, 0, 0, 9, 4);
        d.SerialPort = 1;
        d.SerialTag = 2;
        return d;
    };
    // SerialPort is left at its default of 0, which is the port meant here.
    auto serialCompare = [&] {
        auto d = Compare(kTFCompareSerialTag, 16, 2, 0, 0, 9, 1, 0, FloatWord(2.5f));
        d.SerialTag = 1;
        return d;
    };
    // Unlike the row in the write test, this record already holds comparand type 9 and ID 3. Those
    // are the values that get written, so only with them can the record read back equal.
    auto againstTag = [&] {
        auto d = AgainstOther(kTFCompareFIR, 12, 0, kChFIR, 8, 2, kTFCompareSerialTag, 0, 0, 9, 3);
        d.CompSerialPort = 1;
        d.CompSerialTag = 1;
        return d;
    };
    // The rows leave out the missing servers, missing channels and unknown types of the two write
    // tests, where zeros or empty text replace part of the record.
    const struct {
        const char* name;
        std::function<TFConditionData()> data;
    } rows[] = {
        {"DI", [&] { return Event(kTFEventDI, 0, 3, 1, kXDI, 0, 0); }},
        {"DO", [&] { return Event(kTFEventDO, 2, 1, 0, kChDO, 1, 0); }},
        {"relay", [&] { return Event(kTFEventRelay, 4, 2, 1, kXRelay, 3, 0); }},
        {"BIR", [&] { return Event(kTFEventBIR, 14, 0, 0, kChBIR, 8, 3); }},
        {"start-up", [&] { return Event(kTFEventStartUp, 7); }},
        {"schedule", [&] { return Event(kTFEventSchedule, 105); }},
        {"timer", [&] { return Event(kTFEventTimer, 4); }},
        {"remote-action server", [&] { return Event(kTFEventRemoteAction, 9); }},
        {"Modbus host", [&] { return Event(kTFEventModbusHostFail, 9); }},
        {"serial tag true", [&] { return serialEvent(kTFSerialTagTrue); }},
        {"serial tag false", [&] { return serialEvent(kTFSerialTagFalse); }},
        {"CGI server", [&] { return Event(kTFEventCgiServer, 6); }},
        {"SMS server", [&] { return Event(kTFEventSmsServer, 7); }},
        {"link up", [&] { return Event(kTFEventLinkUp, 14); }},
        {"restart by SMS", [&] { return Event(kTFEventSmsRestart, 0); }},
        {"AI constant", [&] { return Compare(kTFCompareAI, 6, 3, 0, kChAI, 4, 0, 0, FloatWord(12.5f)); }},
        {"AI percentage", [&] { return Compare(kTFCompareAI, 6, 3, 0, kChAI, 4, 0, kTFComparePercentage, 40); }},
        {"relay current counter", [&] { return Compare(kTFCompareRelayCurrent, 4, 0, 0, kChRelay, 3, 0, 0, static_cast<int32_t>(4000000000u)); }},
        {"relay total counter", [&] { return Compare(kTFCompareRelayTotal, 4, 4, 1, kXRelay, 3, 0, 0, 9); }},
        {"IR", [&] { return Compare(kTFCompareIR, 11, 2, 0, kChIR1, 8, 1, 0, 7); }},
        {"FIR", [&] { return Compare(kTFCompareFIR, 12, 1, 0, kChFIR, 8, 2, 0, FloatWord(-1.25f)); }},
        {"FIR a tenth", [&] { return Compare(kTFCompareFIR, 12, 1, 0, kChFIR, 8, 2, 0, FloatWord(0.1f)); }},
        {"VC", [&] { return Compare(kTFCompareVC, 10, 3, 0, kChVC, 35, 0, 0, FloatWord(0.5f)); }},
        {"counter percentage", [&] { return Compare(kTFCompareCounter, 1, 3, 0, kChCounter, 0, 1, kTFComparePercentage, 30); }},
        {"serial tag", serialCompare},
        {"input power voltage", [&] { return Compare(kTFComparePowerVoltage, 16, 4, 0, 0, 10, 11, 0, FloatWord(24.0f)); }},
        {"RTD", [&] { return Compare(kTFCompareRTD, 8, 0, 0, kChRTD, 6, 0, 0, FloatWord(-40.0f)); }},
        {"TC", [&] { return Compare(kTFCompareTC, 9, 0, 0, kChTC, 7, 0, 0, FloatWord(300.0f)); }},
        {"DWIR", [&] { return Compare(kTFCompareDWIR, 15, 0, 0, kChDWIR, 8, 4, 0, 70000); }},
        {"AI against a counter", [&] { return AgainstOther(kTFCompareAI, 6, 0, kChAI, 4, 0, kTFCompareCounter, 0, kChCounter, 0, 1); }},
        {"IR against a relay current counter", [&] { return AgainstOther(kTFCompareIR, 11, 0, kChIR0, 8, 0, kTFCompareRelayCurrent, 1, kXRelay, 3, 0); }},
        {"IR against a relay total counter", [&] { return AgainstOther(kTFCompareIR, 11, 0, kChIR0, 8, 0, kTFCompareRelayTotal, 0, kChRelay, 3, 0); }},
        {"FIR against a serial tag", againstTag},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Built once and kept, so that the record written and the record compared are the same.
        // For the AI percentage this means that 40 has to return as 40, although the object
        // element holds a computed constant.
        const TFConditionData written = row.data();
        EXPECT_TRUE(RoundTrip(written) == written);
    }
}

TEST_F(ConditionTest, ReadingTakesItsNameAndIgnoresWhatTheRecordHeldBefore)
{
    const TFConditionData timer = Event(kTFEventTimer, 4);
    Write(timer);
    // The own ID is 0 here while the text was written by condition 3, so the name can't be right
    // by chance.
    auto reader = MakeTrigger(0, 2);
    reader->GetConditionData()->ResetBir();
    // Leaves non-zero values such as reference 8, comparison 6, compare type 3 and value 12 in the
    // record. A timer event has 0 in the last three, so reading must clear fields that its kind
    // doesn't use.
    reader->GetConditionData()->ResetComparison();
    // The element already has a ConditionName from Write, and the one set here has to win. Its %s
    // must be kept literally.
    m_ui->AddAttr(QStringLiteral("ConditionName"), QStringLiteral("Pump %s"));
    reader->LoadTriggerXML(m_ui, m_object);
    EXPECT_TRUE(*reader->GetConditionData() == timer);
    EXPECT_EQ(reader->GetName(), QStringLiteral("Pump %s"));
}

TEST_F(ConditionTest, CompareTypeFallsBackToTheObjectsCompDataType)
{
    const TFConditionData written =
        AgainstOther(kTFCompareAI, 6, 0, kChAI, 4, 0, kTFCompareCounter, 0, kChCounter, 0, 1);
    Write(written);
    CXMLNode* ui = NewElement(QStringLiteral("UIInformation"));
    // Copies the editor element without its CompareType. The object's compDataType, 2 for this
    // record, is then the only place left that tells that the comparison is against other data.
    for (const auto& [name, value] : Attrs(m_ui)) {
        if (name != QLatin1String("CompareType"))
            ui->AddAttr(name, value);
    }
    auto reader = MakeTrigger(3, 2);
    reader->LoadTriggerXML(ui, m_object);
    // A compare type wrongly taken as 0 would mean a constant, and the counter comparand would be
    // lost.
    EXPECT_TRUE(*reader->GetConditionData() == written);
}

TEST_F(ConditionTest, TheRestartCommandCarriesThePasswordOnlyInItsBase64Attribute)
{
    auto trigger = MakeTrigger(3, 2);
    // The condition is passed in so that its description can still be asked for after the write.
    const Written w = Write(Event(kTFEventSmsRestart, 0), trigger.get());
    EXPECT_TRUE(w.object.contains(QString::fromLatin1(QByteArray("#set<admin Secret%s9>?restart#").toBase64())));
    EXPECT_FALSE(w.object.contains(QStringLiteral("Secret")));
    EXPECT_FALSE(w.ui.contains(QStringLiteral("Secret")));
    // Searches the whole printed document, so a plain-text copy in some element other than the two
    // checked above would be found too.
    EXPECT_FALSE(PrintDocument().contains("Secret"));
    EXPECT_EQ(trigger->GetDescription(), QString());
    // The record has no place for it: reading the command back leaves the record as written.
    auto reader = MakeTrigger(3, 2);
    reader->LoadTriggerXML(m_ui, m_object);
    EXPECT_TRUE(*reader->GetConditionData() == Event(kTFEventSmsRestart, 0));
}

TEST_F(ConditionTest, ComparandInUseTests)
{
    // Comparisons against other data; only the comparand is looked at.
    auto tag = [&](int kind, int port, int tagIndex) {
        // The source fields are all 0 in these builders, so a match on slot 1 can only come from
        // the comparand.
        auto d = AgainstOther(kind, 0, 0, 0, 0, 0, kTFCompareSerialTag, 0, 0, 9, 0);
        d.CompSerialPort = port;
        d.CompSerialTag = tagIndex;
        return d;
    };
    auto slot = [&](int kind, int otherKind, int slotIndex) {
        // Channel 2 and data type 0 are fixed, because these rows vary only the comparand's kind
        // and slot.
        return AgainstOther(kind, 0, 0, 0, 0, 0, otherKind, slotIndex, 2, 0, 0);
    };
    auto counter = [&](int kind, int slotIndex, int channel, int dataType) {
        return AgainstOther(kind, 0, 0, 0, 0, 0, kTFCompareCounter, slotIndex, channel, dataType, 0);
    };
    // The source sits on slot 1, channel 2, exactly what the slot and counter tests ask about. All
    // three answers must still be false, as a constant has no comparand channel.
    auto constant = [&](int kind) { return Compare(kind, 0, 0, 1, 2, 0, 0, kTFCompareConstant, 6); };
    // The tests accept different kinds on the left side: the tag test stops at kind 10, while the
    // slot test still takes kind 11. Kind 12 is refused even with a matching counter comparand.
    const struct {
        const char* name;
        TFConditionData data;
        bool usesTag;     // port 1, tag 3
        bool usesSlot;    // slot 1
        // True when slot and channel match and the comparand's data type differs from the one
        // passed in. With 0 passed in, a comparand of type 1 counts as in use and one of type 0
        // does not.
        bool usesCounter; // slot 1, channel 2, data type 0
    } rows[] = {
        {"serial tag comparand", tag(kTFCompareAI, 1, 3), true, false, false},
        {"other tag", tag(kTFCompareAI, 1, 4), false, false, false},
        {"other port", tag(kTFCompareAI, 0, 3), false, false, false},
        {"kind 10 is the last the tag test takes", tag(kTFCompareTC, 1, 3), true, false, false},
        {"kind 11 not for the tag test", tag(kTFCompareDWIR, 1, 3), false, false, false},
        {"AI comparand slot", slot(kTFCompareIR, kTFCompareAI, 1), false, true, false},
        {"relay current comparand slot", slot(kTFCompareIR, kTFCompareRelayCurrent, 1), false, true, false},
        {"relay total comparand slot", slot(kTFCompareDWIR, kTFCompareRelayTotal, 1), false, true, false},
        {"RTD comparand slot", slot(kTFCompareIR, kTFCompareRTD, 1), false, true, false},
        {"TC comparand slot", slot(kTFCompareIR, kTFCompareTC, 1), false, true, false},
        {"virtual channel comparand slot", slot(kTFCompareAI, kTFCompareVC, 1), false, true, false},
        {"virtual channel comparand of another slot", slot(kTFCompareAI, kTFCompareVC, 2), false, false, false},
        {"IR comparand names no slot channel", slot(kTFCompareAI, kTFCompareIR, 1), false, false, false},
        {"other slot", slot(kTFCompareIR, kTFCompareAI, 0), false, false, false},
        {"counter comparand of another type", counter(kTFCompareIR, 1, 2, 1), false, true, true},
        {"counter comparand of the same type", counter(kTFCompareIR, 1, 2, 0), false, true, false},
        {"counter on another channel", counter(kTFCompareIR, 1, 3, 1), false, true, false},
        {"kind 12 is no comparison kind", counter(12, 1, 2, 1), false, false, false},
        {"a constant names nothing", constant(kTFCompareAI), false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto trigger = MakeTrigger();
        *trigger->GetConditionData() = row.data;
        // All three questions are put to every row, so each row also shows which tests must not
        // react to it.
        EXPECT_EQ(trigger->UsesSerialTagAsComparand(1, 3), row.usesTag);
        EXPECT_EQ(trigger->UsesSlotAsComparand(1), row.usesSlot);
        EXPECT_EQ(trigger->UsesCounterChannelAsComparand(1, 2, 0), row.usesCounter);
    }
}

TEST_F(ConditionTest, ShiftingAndRenumberingTheComparand)
{
    // Tags at or above firstTag move by delta: with first tag 4 and delta -2, tag 4 becomes 2 and
    // tag 6 becomes 4, while tag 3 stays. A DWIR condition is shifted too, although the tag in-use
    // test doesn't take that kind.
    const struct {
        const char* name;
        int kind, otherKind, port, tag;
        // A first tag of -1 becomes 4294967295 when read as unsigned. Tag 6 lies below that and
        // stays 6 instead of becoming 11.
        int firstTag, delta;
        int tagAfter;
    } shifts[] = {
        {"at the first tag", kTFCompareAI, kTFCompareSerialTag, 1, 4, 4, -2, 2},
        {"after it", kTFCompareDWIR, kTFCompareSerialTag, 1, 6, 4, -2, 4},
        {"below the first tag unchanged", kTFCompareAI, kTFCompareSerialTag, 1, 3, 4, -2, 3},
        {"other port unchanged", kTFCompareAI, kTFCompareSerialTag, 0, 6, 4, -2, 6},
        {"not a tag comparand", kTFCompareAI, kTFCompareIR, 1, 6, 4, -2, 6},
        {"a first tag read as unsigned is above every tag", kTFCompareAI, kTFCompareSerialTag, 1, 6, -1, 5, 6},
    };
    for (const auto& row : shifts) {
        SCOPED_TRACE(row.name);
        auto trigger = MakeTrigger();
        TFConditionData d = AgainstOther(row.kind, 0, 0, 0, 0, 0, row.otherKind, 0, 0, 0, 0);
        d.CompSerialPort = row.port;
        d.CompSerialTag = row.tag;
        *trigger->GetConditionData() = d;
        // The 1 is the serial port. A tag on port 0 keeps its number even when it is above the
        // first tag.
        trigger->ShiftComparandSerialTag(1, row.firstTag, row.delta);
        EXPECT_EQ(trigger->GetConditionData()->CompSerialTag, row.tagAfter);
    }

    // Only comparands that name a slot channel follow when slot 2 becomes slot 1. Float registers
    // and serial tags keep the stored number, even if it happens to be 2.
    const struct {
        const char* name;
        int otherKind, slot, after;
    } renumbers[] = {
        {"counter comparand moves", kTFCompareCounter, 2, 1},
        {"other slot stays", kTFCompareCounter, 3, 3},
        {"virtual channel comparand moves", kTFCompareVC, 2, 1},
        {"float register comparand stays", kTFCompareFIR, 2, 2},
        {"serial tag comparand stays", kTFCompareSerialTag, 2, 2},
    };
    for (const auto& row : renumbers) {
        SCOPED_TRACE(row.name);
        auto trigger = MakeTrigger();
        *trigger->GetConditionData() = AgainstOther(kTFCompareIR, 0, 0, 0, 0, 0, row.otherKind, 0, 0, 0, 0);
        // Only the index is changed, while the slot pointer still refers to slot 0. The match on 2
        // therefore has to come from slotComp.
        trigger->GetConditionData()->slotComp = row.slot;
        trigger->RenumberComparandSlot(2, 1);
        EXPECT_EQ(trigger->GetConditionData()->slotComp, row.after);
    }
}

} // namespace

namespace {

TEST_F(ConditionTest, WithoutAccountZeroTheRestartCommandIsEmpty)
{
    auto trigger = MakeTrigger(3, 2);
    // Has to come before Write, because the restart command is put together from the device
    // configuration when the condition is saved.
    trigger->SetDeviceConfig(m_group.AddDeviceConfig(QStringLiteral("T-NOCELL"))); // no general information
    // The dataID attribute is still written, only empty, and data type 1 and condition type 15 are
    // the same as with an account. The element keeps its usual shape.
    EXPECT_EQ(Write(Event(kTFEventSmsRestart, 0), trigger.get()).object,
              "index=0, type=0, slot=0, dataID=, dataType=1, conditionType=15");
}

} // namespace
