// The one text that describes a condition or an action (tooltip and simulation view), for every
// kind: slot captions, suffixes, state, operator and verb texts, and names shown without their
// kind character.

#include "RuleItemFixture.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "properties/IOChannelSetting.h"

#include <functional>

namespace {

// Each test fills a condition or action record in memory, copies it into an item made by the
// fixture and compares the returned description with an exact literal. Condition rows come from
// Condition, which Compare extends and Against extends again; action rows come from Action. The
// two Describe overloads do the copying and the call, so tables need hold only input and text.
// Slots, channels and named settings are shared fixture state, prepared in the constructor before
// a table is built. The captions end in a line break because the description puts the channel name
// on the next line.
const QString kMain = QStringLiteral("[Slot 00 Model: T-Main]\r\n");
const QString kExp = QStringLiteral("[Slot 01 Model: T-Exp]\r\n");

// The setting names and the alias are added once per test, in the constructor, because the rows
// refer to them only by id or channel number.
class DescriptionTest : public RuleItemTest {
protected:
    DescriptionTest()
    {
        AddSettingNames();
        // The alias holds printf marks on purpose: the description must show "Reg %s %n"
        // unchanged, which fails if a name is ever used as a format string.
        Channel(0, kChIR1)->SetAlias(QStringLiteral("Reg %s %n"));
    }

    // The record holds the source slot twice, as a pointer and as an index. Both are filled from
    // the one argument so that they cannot disagree; a row that set only one would describe a
    // half-built condition.
    TFConditionData Condition(int type, int kind, int sourceRef = 0, int comparison = 0, int slot = 0,
                              int channel = 0) const
    {
        TFConditionData d;
        d.TriggerType = type;
        d.Kind = kind;
        d.SourceRef = sourceRef;
        d.Comparison = comparison;
        d.SourceSlot = Slot(slot);
        d.slot = slot;
        d.SourceChannel = channel;
        return d;
    }
    // The value is a raw 32-bit word that the description reads according to the kind. A float
    // operand must therefore go through FloatWord, and the relay total 4000000000 is passed as the
    // negative int32 with the same bits and still has to print as unsigned.
    TFConditionData Compare(int kind, int op, int slot, int channel, int compareType, int32_t value) const
    {
        TFConditionData d = Condition(kTFTriggerComparison, kind, 0, op, slot, channel);
        d.CompareType = compareType;
        d.Value = value;
        return d;
    }
    // The left side is fixed to the aliased register of slot 0 and operator 2, so these rows all
    // start with "Reg %s %n = " and differ only in what follows it.
    TFConditionData Against(int kind, int otherKind, int compSlot, int compChannel) const
    {
        // For a comparison with other data, Value does not hold a number to compare with: it
        // carries the kind of the right-hand side, which decides how the Comp fields are read.
        TFConditionData d = Compare(kind, 2, 0, kChIR1, kTFCompareOtherData, otherKind);
        d.CompSlot = Slot(compSlot);
        d.slotComp = compSlot;
        d.CompChannel = compChannel;
        return d;
    }
    // Without a configuration the trigger keeps the one MakeTrigger gave it. The whole record is
    // then overwritten, so nothing left from the set-up reaches the text.
    QString Describe(const TFConditionData& data, CDeviceConfig* config = nullptr)
    {
        auto trigger = MakeTrigger();
        if (config)
            trigger->SetDeviceConfig(config);
        *trigger->GetConditionData() = data;
        return trigger->GetDescription();
    }

    // With the default of -1 the target slot stays as ActionOf left it. The "output target gone"
    // row depends on this: its words still name slot 1, yet caption and channel name come out
    // empty.
    TFActionData Action(int eventType, int kind, std::initializer_list<int32_t> words, int targetSlot = -1) const
    {
        TFActionData d = ActionOf(eventType, kind, words);
        if (targetSlot >= 0)
            d.TargetSlot = Slot(targetSlot);
        return d;
    }
    QString Describe(const TFActionData& data)
    {
        auto action = MakeElse();
        *action->GetActionData() = data;
        // The overload that takes a record and the one that reads the item's own record must give
        // the same text, and checking it here covers every action row.
        EXPECT_EQ(action->GetDescription(data), action->GetDescription());
        return action->GetDescription();
    }
};

TEST_F(DescriptionTest, TheCodeTexts)
{
    // The index is the code itself. The empty strings at the end stand for codes without a text,
    // so state 5 expects "" just as -1 does.
    const QStringList states = {"ON", "OFF", "ON to OFF", "OFF to ON", "Change", "", ""};
    const QStringList operators = {" < ", " <= ", " = ", " > ", " >= ", "", ""};
    const QStringList verbs = {"ON", "OFF", "Start", "Stop", "Reset", "Restart", "", ""};
    // The range goes one below the first code and past the last named one in each list, so both
    // ends of the lookups are tried. Code -1 cannot index a list and is sent to an empty entry at
    // the end: 6 for states and operators, 7 for the longer verb list.
    for (int code = -1; code < 7; ++code) {
        SCOPED_TRACE(code);
        const int i = code < 0 ? 6 : code;
        EXPECT_EQ(CTFTrigger::GetStateText(code), states[i]);
        EXPECT_EQ(CTFTrigger::GetOperatorText(code), operators[i]);
        EXPECT_EQ(CTFEvent::GetVerbText(code), verbs[code < 0 ? 7 : code]);
    }
    EXPECT_EQ(CTFEvent::GetVerbText(9), QString());
}

TEST_F(DescriptionTest, EveryConditionKind)
{
    // Serial tag conditions need a port and a tag number, which Condition does not take. The
    // comparison here is the tag's state: the two named states add " = TRUE" or " = FALSE", while
    // 3 matches neither and leaves the bare tag name without an equals sign.
    auto serialTag = [&](int comparison) {
        TFConditionData d = Condition(kTFTriggerEvent, kTFEventSerialTag, 4, comparison);
        d.SerialPort = 1;
        d.SerialTag = 1;
        return d;
    };
    // The rows also fix what is left when a part cannot be resolved. A missing setting or channel
    // drops only the name (" = TRUE", " > 5"), an unknown state or compare type drops only the
    // right side ("M4 > "), and an unknown operator joins both sides ("M95"). An unknown event
    // kind gives an empty text, but a record that was never set up gives "No Type".
    const struct {
        const char* name;
        // Example: reference 2, state 1, slot 0 and channel kChDO give the main caption followed
        // by "M2(DO) = OFF", since state 1 is OFF.
        TFConditionData data;
        QString text;
    } rows[] = {
        {"DI of an expansion slot", Condition(0, kTFEventDI, 0, 3, 1, kXDI), kExp + "X0(DI) = OFF to ON"},
        {"DO", Condition(0, kTFEventDO, 2, 1, 0, kChDO), kMain + "M2(DO) = OFF"},
        {"relay", Condition(0, kTFEventRelay, 4, 4, 1, kXRelay), kExp + "X2 = Change"},
        {"BIR", Condition(0, kTFEventBIR, 14, 0, 0, kChBIR), kMain + "M12(BIR) = ON"},
        {"unknown state", Condition(0, kTFEventDI, 0, 16, 0, kChDI), kMain + "M0(DI) = "},
        {"start-up", Condition(0, kTFEventStartUp, 7), "System Start-Up = TRUE"},
        {"schedule", Condition(0, kTFEventSchedule, 105), "Night = TRUE"},
        {"timer, a name holding format marks", Condition(0, kTFEventTimer, 4), "T%s%n1 = Timeout"},
        {"remote-action server", Condition(0, kTFEventRemoteAction, 9), "Gate = TRUE"},
        {"remote-action server of no setting", Condition(0, kTFEventRemoteAction, 99), " = TRUE"},
        {"Modbus host", Condition(0, kTFEventModbusHostFail, 9), "Modbus Host Connection Fail = TRUE"},
        {"serial tag true", serialTag(kTFSerialTagTrue), kMain + "Torque = TRUE"},
        {"serial tag false", serialTag(kTFSerialTagFalse), kMain + "Torque = FALSE"},
        {"serial tag of another state", serialTag(3), kMain + "Torque"},
        {"CGI server", Condition(0, kTFEventCgiServer, 6), "Door = TRUE"},
        {"CGI server of a one-character name", Condition(0, kTFEventCgiServer, 16), " = TRUE"},
        {"SMS server", Condition(0, kTFEventSmsServer, 7), "Sms = TRUE"},
        {"cellular link", Condition(0, kTFEventLinkUp, 14), "Cellular link up = TRUE"},
        {"restart by SMS", Condition(0, kTFEventSmsRestart), ""},
        {"unknown event kind", Condition(0, 30), ""},
        {"not set up", TFConditionData{}, "No Type"},
        {"AI constant", Compare(kTFCompareAI, 3, 0, kChAI, 0, FloatWord(12.5f)), kMain + "M4 > 12.500"},
        {"relay current counter", Compare(kTFCompareRelayCurrent, 0, 0, kChRelay, 0, 7),
         kMain + "M3(Current Counter Times) < 7"},
        {"relay total counter", Compare(kTFCompareRelayTotal, 4, 1, kXRelay, 0, static_cast<int32_t>(4000000000u)),
         kExp + "X2(Total Counter Times) >= 4000000000"},
        {"counter", Compare(kTFCompareCounter, 1, 0, kChCounter, 0, 30), kMain + "M1(Counter) <= 30"},
        {"IR, a name holding format marks", Compare(kTFCompareIR, 2, 0, kChIR1, 0, 5), kMain + "Reg %s %n = 5"},
        {"FIR", Compare(kTFCompareFIR, 2, 0, kChFIR, 0, FloatWord(-0.125f)), kMain + "M11 = -0.125"},
        {"serial tag", [&] { auto d = Compare(kTFCompareSerialTag, 2, 0, 0, 0, FloatWord(2.5f)); d.SerialTag = 1; return d; }(),
         kMain + "Level = 2.500"},
        {"input power voltage", Compare(kTFComparePowerVoltage, 4, 0, 0, 0, FloatWord(24.0f)),
         kMain + "Input Power Voltage >= 24.000"},
        {"DWIR", Compare(kTFCompareDWIR, 3, 0, kChDWIR, 0, 70000), kMain + "M13 > 70000"},
        {"percentage", Compare(kTFCompareAI, 1, 0, kChAI, kTFComparePercentage, 50), kMain + "M4 <= 50 percentage"},
        {"against a relay counter", Against(kTFCompareIR, kTFCompareRelayCurrent, 1, kXRelay),
         kMain + "Reg %s %n = " + kExp + "X2"},
        {"against a serial tag", [&] { auto d = Against(kTFCompareIR, kTFCompareSerialTag, 0, 0); d.CompSerialPort = 1; return d; }(),
         kMain + "Reg %s %n = " + kMain + "Speed"},
        {"against the input power voltage", Against(kTFCompareIR, kTFComparePowerVoltage, 0, 0),
         kMain + "Reg %s %n = " + kMain + "Input Power Voltage"},
        {"unknown compare type", Compare(kTFCompareAI, 3, 0, kChAI, 3, 5), kMain + "M4 > "},
        {"unknown operator", Compare(kTFCompareIR, 9, 0, kChIR0, 0, 5), kMain + "M9" + "5"},
        {"channel gone", Compare(kTFCompareIR, 3, 0, 99, 0, 5), kMain + " > 5"},
    };
    for (const auto& row : rows) {
        // The trace names the failing row, and EXPECT lets the loop go on, so one run reports all
        // rows that differ.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Describe(row.data), row.text);
    }
}

TEST_F(DescriptionTest, ALinkUpConditionFollowsTheMainUnitsCellularMode)
{
    // One unchanged record serves all three checks, so the differences in text can come only from
    // the configuration attached to the trigger.
    const TFConditionData link = Condition(kTFTriggerEvent, kTFEventLinkUp, 14);
    EXPECT_EQ(Describe(link), QStringLiteral("Cellular link up = TRUE"));
    EXPECT_EQ(Describe(link, m_group.AddDeviceConfig(QStringLiteral("T-WIFI"))), QStringLiteral("WIFI link up = TRUE"));
    // For this model the whole text is empty, without even the " = TRUE" that a missing setting
    // name would leave.
    EXPECT_EQ(Describe(link, m_group.AddDeviceConfig(QStringLiteral("T-NOCELL"))), QString());
}

TEST_F(DescriptionTest, EveryActionKind)
{
    const struct {
        const char* name;
        // The meaning of a word depends on its position and the kind. Output actions carry the
        // verb second, the slot fourth and the channel fifth, so {2, 1, 0, 1, kXDO} is OFF on slot
        // 1. Register actions carry the channel second and the value third. Data log, tag push and
        // reboot carry the verb third; messages hold the setting id and then the interval in
        // seconds.
        TFActionData data;
        // An unknown verb or a missing profile still leaves the " = " in place. The FTP text takes
        // its words out of order: {1, 6, 2, 3} is client index 1, range 6 hours, every 2 hours,
        // profile 3.
        QString text;
    } rows[] = {
        {"DO", Action(0, kTFActionDO, {2, 1, 0, 1, kXDO}, 1), kExp + "X1(DO)\r\n = OFF"},
        {"counter", Action(0, kTFActionCounter, {1, 4, 0, 0, kChCounter}, 0), kMain + "M1(Counter)\r\n = Reset"},
        {"pulse", Action(0, kTFActionPulse, {3, 2, 0, 0, kChDO}, 0), kMain + "M2(Pulse)\r\n = Start"},
        {"relay count", Action(0, kTFActionRelayCount, {4, 4, 0, 0, kChRelay}, 0),
         kMain + "M3(Current Counter Times)\r\n = Reset"},
        {"relay pulse", Action(0, kTFActionRelayPulse, {5, 3, 0, 1, kXRelay}, 1), kExp + "X2\r\n = Stop"},
        {"relay", Action(0, kTFActionRelay, {4, 0, 0, 1, kXRelay}, 1), kExp + "X2(Relay)\r\n = ON"},
        {"unknown verb", Action(0, kTFActionDO, {2, 7, 0, 1, kXDO}, 1), kExp + "X1(DO)\r\n = "},
        {"timer, a name holding format marks", Action(0, kTFActionTimer, {4, 4}), "T%s%n1\r\n = Reset"},
        {"WORD register", Action(0, kTFActionWordRegister, {0, kChIR1, -5}, 0), kMain + "Reg %s %n\r\nSET TO -5"},
        {"FLOAT register", Action(0, kTFActionFloatRegister, {0, kChFIR, FloatWord(2.5f)}, 0),
         kMain + "M11\r\nSET TO 2.500"},
        {"BOOL register", Action(0, kTFActionBoolRegister, {0, kChBIR, 1}, 0), kMain + "M12\r\nSET TO 1"},
        {"DWORD register", Action(0, kTFActionDWordRegister, {0, kChDWIR, 70000}, 0), kMain + "M13\r\nSET TO 70000"},
        {"analog output", Action(0, kTFActionAnalogOutput, {0, 0, 0, kChAO, 0, FloatWord(3.75f)}, 0),
         kMain + "M5\r\nSET TO 3.750"},
        {"data log", Action(0, kTFActionDataLog, {3, 0, 2}), "Trend = Start"},
        {"data log of the tag-push profile", Action(0, kTFActionDataLog, {kTFTagPushProfileId, 0, 3}), "VOPCLGR = Stop"},
        {"data log of no profile", Action(0, kTFActionDataLog, {8, 0, 3}), " = Stop"},
        {"FTP upload", Action(0, kTFActionFtpUpload, {1, 6, 2, 3}),
         "Profile: \"Trend\" send every 2 Hour\r\nFTP Client Index:1\r\nTime Range: 6 Hour"},
        {"remote action", Action(0, kTFActionRemoteAction, {12, 30}), "Pump send every 30 Sec."},
        {"tag push", Action(0, kTFActionTagPush, {0, 0, 2}), "VOPC Enable = Start"},
        {"reboot", Action(0, kTFActionReboot, {0, 0, 2}), "Reboot Device = Start"},
        {"SNMP trap", Action(1, kTFActionSnmpTrap, {20, 10}), "Trap send every 10 Sec."},
        {"TCP/UDP message sent once", Action(1, kTFActionTcpUdpMessage, {21, 0}), "Msg send every 0 Sec."},
        {"e-mail", Action(1, kTFActionEmail, {22, 3600}), "Mail send every 3600 Sec."},
        {"CGI command", Action(1, kTFActionCgiCommand, {23, 5}), "Cgi send every 5 Sec."},
        {"message of no setting", Action(1, kTFActionSnmpTrap, {99, 10}), " send every 10 Sec."},
        {"SMS", Action(1, kTFActionSms, {8, 60}), "SMS(Client): Alarm"},
        {"SMS of a six-character name", Action(1, kTFActionSms, {9, 60}), "SMS(Client): "},
        {"SMS of a shorter name", Action(1, kTFActionSms, {10, 60}), "SMS(Client): "},
        {"no kind", Action(0, kTFActionNone, {1, 2}), ""},
        {"output target gone", Action(0, kTFActionDO, {2, 1, 0, 1, kXDO}), "\r\n(DO)\r\n = OFF"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Describe(row.data), row.text);
    }
}

TEST_F(DescriptionTest, SettingNamesByActionKind)
{
    // GetSettingName returns the stored name with its trailing characters, which the descriptions
    // cut off: "Trend6" is shown as "Trend", while a timer's "T%s%n1" is shown whole.
    auto action = MakeThen();
    EXPECT_EQ(action->GetSettingName(kTFActionTimer, 4), QStringLiteral("T%s%n1"));
    EXPECT_EQ(action->GetSettingName(kTFActionDataLog, 3), QStringLiteral("Trend6"));
    EXPECT_EQ(action->GetSettingName(kTFActionDataLog, kTFTagPushProfileId), QStringLiteral("VOPCLGR6"));
    EXPECT_EQ(action->GetSettingName(kTFActionRemoteAction, 12), QStringLiteral("Pump3"));
    // An SMS name loses its last six characters in the description, so "Alarm080009" becomes
    // "Alarm". That is why the SMS rows with names of six characters or fewer show nothing after
    // the colon.
    EXPECT_EQ(action->GetSettingName(kTFActionSms, 8), QStringLiteral("Alarm080009"));
    EXPECT_EQ(action->GetSettingName(kTFActionSnmpTrap, 21), QString()); // a TCP/UDP message's id
    // Id 4 does exist, but as a timer. The kind selects the list to search, so an output kind
    // finds no name for it.
    EXPECT_EQ(action->GetSettingName(kTFActionDO, 4), QString());
    auto trigger = MakeTrigger();
    // The trigger takes the id first and the kind second, the reverse of the action's order. Both
    // are plain integers here, so swapped arguments would compile without complaint.
    EXPECT_EQ(trigger->GetSettingName(105, kTFEventSchedule), QStringLiteral("Night"));
    EXPECT_EQ(trigger->GetSettingName(4, kTFEventTimer), QStringLiteral("T%s%n1"));
    EXPECT_EQ(trigger->GetSettingName(4, kTFEventSchedule), QString());
    EXPECT_EQ(trigger->GetSettingName(6, kTFEventDI), QString());
}

TEST_F(DescriptionTest, WithoutSettingListsNamesAreEmpty)
{
    auto action = MakeThen();
    // A null lookup must be accepted: the name becomes empty and the rest of the text is still
    // built.
    action->SetSettingLookup(nullptr);
    *action->GetActionData() = Action(1, kTFActionSnmpTrap, {20, 10});
    EXPECT_EQ(action->GetDescription(), QStringLiteral(" send every 10 Sec."));
    auto trigger = MakeTrigger();
    trigger->SetSettingLookup(nullptr);
    *trigger->GetConditionData() = Condition(kTFTriggerEvent, kTFEventTimer, 4);
    // With the lists present the same record reads "T%s%n1 = Timeout", so only the name may
    // disappear.
    EXPECT_EQ(trigger->GetDescription(), QStringLiteral(" = Timeout"));
}

} // namespace
