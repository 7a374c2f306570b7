// Rule actions: a new action, the record's default setters, the engine object and the editor
// attributes of every kind on THEN and ELSE, the FTP upload registered with the data-logging
// property, the SMS copy tagging, and reading both forms back.

#include "RuleItemFixture.h"

#include "DeviceConfigSlot.h"
#include "XMLNode.h"
#include "properties/DeviceDataLoggingProperty.h"

#include <functional>

namespace {

class ActionTest : public RuleItemTest {
protected:
    ActionTest() { AddSettingNames(); }

    // A device action as the action dialog leaves it after the kind's default setter.
    TFActionData Output(int kind, int verb, int slot, int channel, int dcType, int dcIndex) const
    {
        // Indexed by kind, so Output takes only the kinds 0 to 5; a higher one would read past the
        // table. The values are those the default setters put in Word1, and entries 3 and 5 are
        // both 4 because relay count and relay share it.
        static constexpr int kChannelTypes[] = {2, 1, 3, 4, 5, 4};
        TFActionData d;
        d.PropertyType = kind;
        d.Word1 = kChannelTypes[kind];
        d.Word2 = verb;
        // The slot is stored twice, as a pointer for finding the channel and as a number in Word4.
        // The engine object still shows the number when the pointer is null, so both must name the
        // same slot.
        d.TargetSlot = Slot(slot);
        d.Word4 = slot;
        d.Word5 = channel;
        d.Word6 = dcType;
        d.Word7 = dcIndex;
        return d;
    }
    // Registers lay out their words differently from outputs: the channel is in Word2 rather than
    // Word5, and the type and index are in Word4 and Word5 rather than Word6 and Word7. A FLOAT
    // value is passed as its bit pattern through FloatWord, not as a converted integer.
    TFActionData Register(int kind, int channel, int32_t value, int dcType, int dcIndex) const
    {
        TFActionData d;
        d.PropertyType = kind;
        d.TargetSlot = Slot(0);
        d.Word2 = channel;
        d.Word3 = value;
        d.Word4 = dcType;
        d.Word5 = dcIndex;
        return d;
    }
    static TFActionData Words(int eventType, int kind, std::initializer_list<int32_t> words, const QString& text = {})
    {
        return ActionOf(eventType, kind, words, text);
    }
    TFActionData AnalogOutput(float value) const
    {
        TFActionData d;
        d.PropertyType = kTFActionAnalogOutput;
        d.TargetSlot = Slot(0);
        d.Word4 = kChAO;
        d.Word5 = 0;
        // Word6 carries the bits of the float; 3.75 is expected back in the engine object as
        // constant=3.750.
        d.Word6 = FloatWord(value);
        d.Word7 = 5;
        d.Word8 = 0;
        return d;
    }

    struct Written {
        QString list;
        QString object;
        QString ui;
    };
    // Replaces the action's whole record, then writes both forms. The engine object is written
    // first because that step can change the record: an FTP upload gets its id in Text there. The
    // elements stay reachable through m_object and m_ui for tests that read them back.
    Written Write(CTFEvent& action, const TFActionData& data)
    {
        *action.GetActionData() = data;
        CXMLNode* list = NewElement(QStringLiteral("Object_list"));
        action.SaveEventXML(list);
        // The list is new on each call, so its first child is the object just written.
        m_object = list->GetFirstChild();
        m_ui = NewElement(QStringLiteral("UIInformation"));
        action.SaveUIInformation(m_ui);
        return {AttrText(list), AttrText(m_object), AttrText(m_ui)};
    }
    // Uses THEN action 1 of rule 2, which is where OwnID=1 and RuleID=2 in the expected texts come
    // from. The action is gone on return, so a test that has to look at the record after writing
    // passes its own action to the other overload.
    Written Write(const TFActionData& data)
    {
        auto action = MakeThen(1, 2);
        return Write(*action, data);
    }

    // Both point to the elements of the latest Write; the next one replaces them, so a test has to
    // read them back before it writes again.
    CXMLNode* m_object = nullptr;
    CXMLNode* m_ui = nullptr;
};

// The name uses the action's own number and the add text the following one, so action 3 offers
// +Action 4. The record is compared with a default-constructed one, which ties the state of a new
// action to the defaults of TFActionData.
TEST_F(ActionTest, ANewActionHasNoKind)
{
    auto then = MakeThen(3, 2);
    auto otherwise = MakeElse(0, 2);
    EXPECT_EQ(then->GetName(), QStringLiteral("Action 3"));
    EXPECT_EQ(then->GetAddText(), QStringLiteral("+Action 4"));
    EXPECT_EQ(otherwise->GetName(), QStringLiteral("Action 0"));
    EXPECT_EQ(otherwise->GetAddText(), QStringLiteral("+Action 1"));
    EXPECT_EQ(then->GetThenElseType(), kTFThen);
    EXPECT_EQ(otherwise->GetThenElseType(), kTFElse);
    EXPECT_EQ(otherwise->GetElseOriginY(), 100);
    EXPECT_EQ(then->IsConfigured(), 0);
    EXPECT_EQ(then->GetShowAdd(), 1);
    EXPECT_EQ(then->GetDeviceConfig(), m_config);
    EXPECT_EQ(then->GetDataLogging(), DataLog());
    const TFActionData fresh;
    EXPECT_EQ(fresh.PropertyType, kTFActionNone);
    EXPECT_EQ(fresh.EventType, kTFEventDevice);
    EXPECT_TRUE(*then->GetActionData() == fresh);
}

TEST_F(ActionTest, DefaultSettersAndTheResetStoreTheirValues)
{
    // Each word gets a different value other than zero, and the slot and text are set too. A
    // setter that touches a field it should leave, or misses one it should set, then gives a
    // record that differs from the expected one.
    TFActionData junk = Words(1, 7, {71, 72, 73, 74, 75, 76, 77, 78}, QStringLiteral("old"));
    junk.TargetSlot = Slot(1);
    // Builds an expected record from the junk by changing just the listed words, numbered from 1.
    // For InitDo, words 1, 2, 3 and 5 become 2, 0, 0 and 0, while words 4, 6, 7 and 8 keep 74, 76,
    // 77 and 78.
    auto with = [&](std::initializer_list<std::pair<int, int32_t>> words, bool clearsTarget) {
        TFActionData e = junk;
        // The words are separate members, so this array of their addresses lets a number pick one.
        // It points into the local copy e and must not outlive it.
        int32_t* wordRefs[] = {&e.Word1, &e.Word2, &e.Word3, &e.Word4, &e.Word5, &e.Word6, &e.Word7, &e.Word8};
        for (auto [n, v] : words)
            *wordRefs[n - 1] = v;
        if (clearsTarget)
            e.TargetSlot = nullptr;
        return e;
    };
    const struct {
        const char* name;
        // Holds a pointer to a member function; std::function calls it on the record passed as the
        // argument.
        std::function<void(TFActionData&)> set;
        TFActionData expected;
    } rows[] = {
        {"InitDo", &TFActionData::InitDo, with({{1, 2}, {2, 0}, {3, 0}, {5, 0}}, true)},
        {"InitCounter", &TFActionData::InitCounter, with({{1, 1}, {2, 4}, {3, 0}, {4, 0}, {5, 0}}, true)},
        {"InitPulse", &TFActionData::InitPulse, with({{1, 3}, {2, 2}, {3, 0}, {5, 0}}, true)},
        {"InitRelayCount", &TFActionData::InitRelayCount, with({{1, 4}, {2, 4}, {3, 0}, {5, 0}}, true)},
        {"InitRelayPulse", &TFActionData::InitRelayPulse, with({{1, 5}, {2, 2}, {3, 0}, {5, 0}}, true)},
        {"InitRelay", &TFActionData::InitRelay, with({{1, 4}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, true)},
        {"InitTimer", &TFActionData::InitTimer, with({{1, 0}, {2, 3}}, false)},
        {"ClearTarget", &TFActionData::ClearTarget, with({{2, 0}, {3, 0}}, true)},
        {"InitDataLog", &TFActionData::InitDataLog, with({{1, 0}, {2, 0}, {3, 2}, {4, 0}}, false)},
        {"InitFtpUpload", &TFActionData::InitFtpUpload, with({{1, 0}, {2, 1}, {3, 0}, {4, 0}}, false)},
        {"InitAnalogOutput", &TFActionData::InitAnalogOutput, with({{4, 0}, {6, 0}}, false)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new copy for each row, so no setter sees what the one before it left.
        TFActionData d = junk;
        row.set(d);
        EXPECT_TRUE(d == row.expected);
    }

    auto action = MakeThen();
    *action->GetActionData() = junk;
    action->ResetActionData();
    // The reset clears words 1 to 6 and the target but leaves words 7 and 8, so 77 and 78 are
    // expected to survive it.
    TFActionData reset = with({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, true);
    reset.EventType = kTFEventDevice;
    reset.PropertyType = kTFActionNone;
    reset.Text.clear();
    EXPECT_TRUE(*action->GetActionData() == reset);
}

// Each accessor takes the channel number from the word its kind uses: Word5 for an output, Word2
// for a register and Word4 for an analog output. All of them look it up in TargetSlot.
TEST_F(ActionTest, TargetChannelsComeFromTheTargetSlot)
{
    EXPECT_EQ(Output(kTFActionDO, 0, 1, kXDO, 1, 0).GetOutputChannel(), Channel(1, kXDO));
    EXPECT_EQ(Register(kTFActionWordRegister, kChIR1, 0, 8, 1).GetRegisterChannel(), Channel(0, kChIR1));
    EXPECT_EQ(AnalogOutput(1.0f).GetAnalogOutputChannel(), Channel(0, kChAO));
    // Channel 77 is not found in the slot, so the lookup gives null although the slot is there.
    TFActionData none = Output(kTFActionDO, 0, 1, 77, 1, 0);
    EXPECT_EQ(none.GetOutputChannel(), nullptr);
    none.TargetSlot = nullptr;
    // Back to a channel that exists, so that the missing slot is the only reason left for a null
    // result.
    none.Word5 = kXDO;
    EXPECT_EQ(none.GetOutputChannel(), nullptr);
}

// Compares the complete attribute text, so the order of the attributes counts as well as their
// values. Device rows draw on different words: a timer with words 4 and 2 gives dataID=4 and
// action=2, while a data log takes its action from Word3. Relay count has 3 in Word6 but is
// written with dataType=43. When the output target is gone, slot and action remain and dataType
// falls to 0.
TEST_F(ActionTest, EngineObjectsOfEveryKind)
{
    // The part that all message rows share. The name looked up by Word1 follows it, or nothing
    // when no setting has that ID, as with 99; the object is written in either case.
    const QString msg = "type=3, slot=0, dataID=";
    const struct {
        const char* name;
        TFActionData data;
        QString object;
    } rows[] = {
        {"DO on an expansion slot", Output(kTFActionDO, 1, 1, kXDO, 1, 0),
         "index=0, type=2, slot=1, dataID=0, dataType=1, action=1, constant=0, servicePeriod=0"},
        {"counter", Output(kTFActionCounter, 4, 0, kChCounter, 0, 1),
         "index=0, type=2, slot=0, dataID=1, dataType=0, action=4, constant=0, servicePeriod=0"},
        {"pulse", Output(kTFActionPulse, 2, 0, kChDO, 1, 0),
         "index=0, type=2, slot=0, dataID=0, dataType=1, action=2, constant=0, servicePeriod=0"},
        {"relay count", Output(kTFActionRelayCount, 4, 0, kChRelay, 3, 0),
         "index=0, type=2, slot=0, dataID=0, dataType=43, action=4, constant=0, servicePeriod=0"},
        {"relay pulse", Output(kTFActionRelayPulse, 3, 1, kXRelay, 3, 0),
         "index=0, type=2, slot=1, dataID=0, dataType=3, action=3, constant=0, servicePeriod=0"},
        {"relay", Output(kTFActionRelay, 0, 1, kXRelay, 3, 0),
         "index=0, type=2, slot=1, dataID=0, dataType=3, action=0, constant=0, servicePeriod=0"},
        {"timer", Words(0, kTFActionTimer, {4, 2}),
         "index=0, type=2, slot=0, dataID=4, dataType=6000, action=2, constant=0, servicePeriod=0"},
        {"WORD register", Register(kTFActionWordRegister, kChIR1, -5, 8, 1),
         "index=0, type=2, slot=0, dataID=1, dataType=8, action=6, constant=-5, servicePeriod=0"},
        {"FLOAT register", Register(kTFActionFloatRegister, kChFIR, FloatWord(2.5f), 8, 2),
         "index=0, type=2, slot=0, dataID=2, dataType=8, action=8, constant=2.500, servicePeriod=0"},
        {"BOOL register", Register(kTFActionBoolRegister, kChBIR, 1, 8, 3),
         "index=0, type=2, slot=0, dataID=3, dataType=8, action=6, constant=1, servicePeriod=0"},
        {"DWORD register", Register(kTFActionDWordRegister, kChDWIR, 70000, 8, 4),
         "index=0, type=2, slot=0, dataID=4, dataType=8, action=6, constant=70000, servicePeriod=0"},
        {"data log", Words(0, kTFActionDataLog, {3, 0, 2}),
         "index=0, type=4, slot=0, dataID=Trend6, dataType=0, action=2, constant=0, servicePeriod=0"},
        {"data log of the tag-push profile", Words(0, kTFActionDataLog, {kTFTagPushProfileId, 0, 3}),
         "index=0, type=4, slot=0, dataID=VOPCLGR6, dataType=0, action=3, constant=0, servicePeriod=0"},
        {"data log of no profile", Words(0, kTFActionDataLog, {8, 0, 2}),
         "index=0, type=4, slot=0, dataID=, dataType=0, action=2, constant=0, servicePeriod=0"},
        {"remote action", Words(0, kTFActionRemoteAction, {12, 30}),
         "index=0, type=3, slot=0, dataID=Pump3, dataType=0, action=0, constant=0, servicePeriod=30"},
        {"analog output", AnalogOutput(3.75f),
         "index=0, type=2, slot=0, dataID=0, dataType=5, action=8, constant=3.750, servicePeriod=0"},
        {"tag push", Words(0, kTFActionTagPush, {0, 0, 3}),
         "index=0, type=5, slot=0, dataID=Q, dataType=0, action=3, constant=0, servicePeriod=0"},
        {"reboot", Words(0, kTFActionReboot, {0, 0, 2}),
         "index=0, type=6, slot=0, dataID=W, dataType=0, action=2, constant=0, servicePeriod=0"},
        {"no kind", Words(0, kTFActionNone, {1, 2, 3}),
         "index=0, type=2, slot=0, dataID=0, dataType=0, action=0, constant=0, servicePeriod=0"},
        {"output target gone", [&] { auto d = Output(kTFActionDO, 1, 1, kXDO, 1, 0); d.TargetSlot = nullptr; return d; }(),
         "index=0, type=2, slot=1, dataID=0, dataType=0, action=1, constant=0, servicePeriod=0"},
        {"SNMP trap", Words(1, kTFActionSnmpTrap, {20, 10}),
         "index=0, " + msg + "Trap0, dataType=6000, action=0, constant=0, servicePeriod=10"},
        {"TCP/UDP message", Words(1, kTFActionTcpUdpMessage, {21, 0}),
         "index=0, " + msg + "Msg1, dataType=6000, action=0, constant=0, servicePeriod=0"},
        {"e-mail", Words(1, kTFActionEmail, {22, 3600}),
         "index=0, " + msg + "Mail2, dataType=6000, action=0, constant=0, servicePeriod=3600"},
        {"CGI command", Words(1, kTFActionCgiCommand, {23, 5}),
         "index=0, " + msg + "Cgi5, dataType=6000, action=0, constant=0, servicePeriod=5"},
        {"message of no setting", Words(1, kTFActionEmail, {99, 5}),
         "index=0, " + msg + ", dataType=6000, action=0, constant=0, servicePeriod=5"},
        {"SMS sends once whatever its period", Words(1, kTFActionSms, {8, 60}, QStringLiteral("Alarm_r2a1")),
         "index=0, " + msg + "Alarm_r2a1, dataType=6000, action=0, constant=0, servicePeriod=0"},
        {"neither device nor message", Words(2, kTFActionTimer, {4, 2}), "index=0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Written w = Write(row.data);
        // One action in a new list, hence a quantity of 1 here and index=0 in each expected
        // object.
        EXPECT_EQ(w.list, QStringLiteral("qty=1"));
        EXPECT_EQ(w.object, row.object);
    }
}

// Writing an SMS also reports its copy to the setting lookup: the key from Text, the setting ID 8
// from Word1, then 2 and 1, which agree with the rule and the action that Write uses.
TEST_F(ActionTest, AnSmsActionTagsItsCopyBeforeItIsWritten)
{
    Write(Words(1, kTFActionSms, {8, 60}, QStringLiteral("Alarm_r2a1")));
    // Stops the test when there is no tag, since the next line reads the first one.
    ASSERT_EQ(m_lookup.SmsTags().size(), 1u);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(m_lookup.SmsTags()[0], (CFakeSettingLookup::SmsTag{QStringLiteral("Alarm_r2a1"), 8, 2, 1}));
}

TEST_F(ActionTest, AnFtpUploadRegistersItsCargoOnThenAndElse)
{
    // Word1 is the FTP client index, Word2 the range in hours, Word3 the interval in hours and
    // Word4 the profile ID. An interval of 2 is written as 2 * 3600 = 7200 seconds.
    const TFActionData upload = Words(0, kTFActionFtpUpload, {1, 6, 2, 3});
    auto then = MakeThen(1, 2);
    const Written w = Write(*then, upload);
    EXPECT_EQ(w.object,
              "index=0, type=3, slot=0, dataID=FTP_0020017, dataType=0, action=0, constant=0, servicePeriod=7200");
    // The id is made up of the rule in three digits, 0 for THEN or 1 for ELSE, the action in two
    // digits and a closing 7. Action 1 of rule 2 gives 002, 0, 01, 7, and ELSE action 4 of rule 12
    // gives 012, 1, 04, 7.
    EXPECT_EQ(then->GetActionData()->Text, QStringLiteral("FTP_0020017"));

    auto otherwise = MakeElse(4, 12);
    // Text left from before must be replaced by the new id, not kept or extended.
    otherwise->GetActionData()->Text = QStringLiteral("stale");
    EXPECT_TRUE(Write(*otherwise, upload).object.contains(QStringLiteral("dataID=FTP_0121047")));
    // The ELSE action keeps its id too, so the simulation and the rule find the upload by it.
    EXPECT_EQ(otherwise->GetActionData()->Text, QStringLiteral("FTP_0121047"));

    // One cargo for each upload, in the order they were written. Their ids are the ones stored in
    // the actions, and that match is what links an action to its upload.
    ASSERT_EQ(DataLog()->GetCargoCount(), 2);
    EXPECT_EQ(DataLog()->GetCargo(0)->Cargo_ID, QStringLiteral("FTP_0020017"));
    EXPECT_EQ(DataLog()->GetCargo(0)->Profile, QStringLiteral("Trend"));
    EXPECT_EQ(DataLog()->GetCargo(1)->Cargo_ID, QStringLiteral("FTP_0121047"));
}

// No profile has the ID 44. The object is still written, with the fixed id FTP_Fail in both the
// XML and the record, but no cargo is added that would refer to a missing profile.
TEST_F(ActionTest, AnFtpUploadOfNoProfileWritesFtpFailAndRegistersNothing)
{
    auto then = MakeThen(1, 2);
    EXPECT_TRUE(Write(*then, Words(0, kTFActionFtpUpload, {1, 6, 2, 44})).object.contains(QStringLiteral("dataID=FTP_Fail,")));
    EXPECT_EQ(then->GetActionData()->Text, QStringLiteral("FTP_Fail"));
    EXPECT_EQ(DataLog()->GetCargoCount(), 0);
}

// UniqueID comes from a word that depends on the kind: Word1 for a timer, data log, remote action
// or SMS, Word4 for an FTP upload, and plain 0 for outputs and registers. FTPIndex and RangeHour
// carry Word1 and Word2 of an upload; the other rows show the fixed values 0 and 1.
TEST_F(ActionTest, EditorAttributesInTheirOrder)
{
    const QString tail = ", OwnID=1, RuleID=2, ";
    const struct {
        const char* name;
        TFActionData data;
        QString ui;
    } rows[] = {
        {"output", Output(kTFActionDO, 1, 1, kXDO, 1, 0),
         "ThenElseType=0, EventType=0, PropertyType=0" + tail + "UniqueID=0, EventName=Action 1, FTPIndex=0, RangeHour=1"},
        {"timer", Words(0, kTFActionTimer, {4, 2}),
         "ThenElseType=0, EventType=0, PropertyType=6" + tail + "UniqueID=4, EventName=Action 1, FTPIndex=0, RangeHour=1"},
        {"data log", Words(0, kTFActionDataLog, {3, 0, 2}),
         "ThenElseType=0, EventType=0, PropertyType=9" + tail + "UniqueID=3, EventName=Action 1, FTPIndex=0, RangeHour=1"},
        {"FTP upload", Words(0, kTFActionFtpUpload, {1, 6, 2, 3}),
         "ThenElseType=0, EventType=0, PropertyType=10" + tail + "UniqueID=3, EventName=Action 1, FTPIndex=1, RangeHour=6"},
        {"remote action", Words(0, kTFActionRemoteAction, {12, 30}),
         "ThenElseType=0, EventType=0, PropertyType=11" + tail + "UniqueID=12, EventName=Action 1, FTPIndex=0, RangeHour=1"},
        {"SMS", Words(1, kTFActionSms, {8, 60}, QStringLiteral("k")),
         "ThenElseType=0, EventType=1, PropertyType=54" + tail + "UniqueID=8, EventName=Action 1, FTPIndex=0, RangeHour=1"},
        {"register", Register(kTFActionWordRegister, kChIR1, -5, 8, 1),
         "ThenElseType=0, EventType=0, PropertyType=7" + tail + "UniqueID=0, EventName=Action 1, FTPIndex=0, RangeHour=1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Write(row.data).ui, row.ui);
    }
    auto otherwise = MakeElse(1, 2);
    // Only the first attribute matters here; the comma after it makes sure that the value is 1 and
    // not a longer number starting with 1.
    EXPECT_TRUE(Write(*otherwise, Words(1, kTFActionSnmpTrap, {20, 10})).ui.startsWith(QStringLiteral("ThenElseType=1,")));
}

// Writes a record with one action and loads it into another on the same side, with the same number
// and rule. The SMS row has a period of 0 because a period is not written for that kind, so any
// other value could not come back.
TEST_F(ActionTest, EveryWrittenFormReadsBackAsTheSameRecord)
{
    const struct {
        const char* name;
        TFActionData data;
        bool elseList;
    } rows[] = {
        {"DO", Output(kTFActionDO, 1, 1, kXDO, 1, 0), false},
        {"counter", Output(kTFActionCounter, 4, 0, kChCounter, 0, 1), false},
        {"pulse", Output(kTFActionPulse, 2, 0, kChDO, 1, 0), true},
        {"relay count comes back as the relay", Output(kTFActionRelayCount, 4, 0, kChRelay, 3, 0), false},
        {"relay pulse", Output(kTFActionRelayPulse, 3, 1, kXRelay, 3, 0), false},
        {"relay", Output(kTFActionRelay, 0, 1, kXRelay, 3, 0), true},
        {"timer", Words(0, kTFActionTimer, {4, 5}), false},
        {"WORD register", Register(kTFActionWordRegister, kChIR1, -5, 8, 1), false},
        {"FLOAT register", Register(kTFActionFloatRegister, kChFIR, FloatWord(2.5f), 8, 2), false},
        {"BOOL register", Register(kTFActionBoolRegister, kChBIR, 1, 8, 3), true},
        {"DWORD register", Register(kTFActionDWordRegister, kChDWIR, 70000, 8, 4), false},
        {"data log", Words(0, kTFActionDataLog, {3, 0, 2}), false},
        {"FTP upload", Words(0, kTFActionFtpUpload, {1, 6, 2, 3}, QStringLiteral("FTP_0020017")), false},
        {"remote action", Words(0, kTFActionRemoteAction, {12, 30}), false},
        {"analog output", AnalogOutput(3.75f), false},
        {"tag push", Words(0, kTFActionTagPush, {0, 0, 3}), false},
        {"reboot", Words(0, kTFActionReboot, {0, 0, 2}), false},
        {"SNMP trap", Words(1, kTFActionSnmpTrap, {20, 10}), false},
        {"TCP/UDP message", Words(1, kTFActionTcpUdpMessage, {21, 0}), true},
        {"e-mail", Words(1, kTFActionEmail, {22, 3600}), false},
        {"CGI command", Words(1, kTFActionCgiCommand, {23, 5}), false},
        {"SMS", Words(1, kTFActionSms, {8, 0}, QStringLiteral("Alarm_r2a1")), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Held by the base class, so that THEN and ELSE actions go through the same steps below.
        std::unique_ptr<CTFEvent> writer;
        std::unique_ptr<CTFEvent> reader;
        if (row.elseList) {
            writer = MakeElse(1, 2);
            reader = MakeElse(1, 2);
        } else {
            writer = MakeThen(1, 2);
            reader = MakeThen(1, 2);
        }
        // Differs from the default name Action 1, so a match shows that the name was loaded; the
        // percent sequence has to come through as plain text.
        writer->SetName(QStringLiteral("Lamp %s"));
        Write(*writer, row.data);
        reader->LoadEventXML(m_ui, m_object);
        // Compared with the writer's record after the write, not with the row, since writing may
        // itself change the record.
        EXPECT_TRUE(*reader->GetActionData() == *writer->GetActionData());
        EXPECT_EQ(reader->GetName(), QStringLiteral("Lamp %s"));
    }
}

TEST_F(ActionTest, ReadingShowsTheStoredFormOfPeriodsAndFtpDefaults)
{
    // An SMS is written as sent once, so its period reads back 0.
    Write(Words(1, kTFActionSms, {8, 60}, QStringLiteral("Alarm_r2a1")));
    auto reader = MakeThen(1, 2);
    reader->LoadEventXML(m_ui, m_object);
    EXPECT_EQ(reader->GetActionData()->Word2, 0);
    EXPECT_EQ(reader->GetActionData()->Text, QStringLiteral("Alarm_r2a1"));

    // An upload without FTPIndex and RangeHour: client 0, one hour.
    Write(Words(0, kTFActionFtpUpload, {1, 6, 2, 3}));
    // A copy of the editor element without the two attributes. The rest is still needed, such as
    // the kind and the UniqueID that gives the profile.
    CXMLNode* ui = NewElement(QStringLiteral("UIInformation"));
    for (const auto& [name, value] : Attrs(m_ui)) {
        if (name != QLatin1String("FTPIndex") && name != QLatin1String("RangeHour"))
            ui->AddAttr(name, value);
    }
    auto upload = MakeThen(1, 2);
    upload->LoadEventXML(ui, m_object);
    // Words 1 and 2 are the defaults 0 and 1. Word3 is 7200 / 3600 = 2 from the engine object,
    // Word4 is 3 from UniqueID, and Text comes from dataID.
    EXPECT_TRUE(*upload->GetActionData() == Words(0, kTFActionFtpUpload, {0, 1, 2, 3}, QStringLiteral("FTP_0020017")));

    // The upload interval is kept in whole hours.
    CXMLNode* object = NewElement(QStringLiteral("Object"));
    // One second short of two hours: whole-hour division gives 1, where rounding would give 2.
    object->AddAttr(QStringLiteral("servicePeriod"), QStringLiteral("7199"));
    upload->LoadEventXML(ui, object);
    // The same action held 2 from the load before, so 1 also shows that loading again replaces the
    // old interval.
    EXPECT_EQ(upload->GetActionData()->Word3, 1);
}

} // namespace
