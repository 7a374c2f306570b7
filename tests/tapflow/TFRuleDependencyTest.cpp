// Which rule items and trap variables depend on a channel, serial tag or expansion slot, the
// lines that report them, what the apply pass does to them, and how slot renumbering and tag
// shifts move their references.

#include "DependencyFixture.h"
#include "StringTable.h"
#include "TFGate.h"
#include "TFRuleDependencies.h"
#include "properties/IOChannelSetting.h"

#include <functional>

namespace {

// The value decides which data member of Item counts and which list of the rule set Place,
// ItemStillThere and Field go to, so a new enumerator needs a case in those switches and in
// CheckLine and ApplyLine.
enum class Where { Condition, Then, Else, Variable };

// One thing to place in the rules. The builders below fill the data member that belongs to where
// and leave the other two value-initialised, so a reader of an Item must look at where first.
struct Item {
    Where where;
    TFConditionData condition{};
    TFActionData action{};
    TFSnmpTrapVariable variable{};
};

// The braces are positional: where, condition, action, variable. Reordering the members of Item
// means reordering these four builders too.
Item Cond(const TFConditionData& d) { return {Where::Condition, d, {}, {}}; }
Item Then(const TFActionData& d) { return {Where::Then, {}, d, {}}; }
Item Else(const TFActionData& d) { return {Where::Else, {}, d, {}}; }
Item Var(const TFSnmpTrapVariable& v) { return {Where::Variable, {}, {}, v}; }

// Writes the source tag fields without touching the kind of the condition. That gives a DI event
// which carries port 1 and tag 3 by accident, to show that the kind decides and not the numbers.
TFConditionData WithTagFields(TFConditionData d, int port, int tag)
{
    d.SerialPort = port;
    d.SerialTag = tag;
    return d;
}

// Changes the trigger type and leaves the other fields filled in, as for a condition that was once
// set up and still holds its old references.
TFConditionData WithTriggerType(TFConditionData d, int triggerType)
{
    d.TriggerType = triggerType;
    return d;
}

// A reporting operation of the rule property, with the arguments of a table fixed.
using Operation = std::function<void(CTFproperty&, int checkOnly, QStringList&)>;
// The same with the one argument a row gives.
using RowOperation = std::function<void(CTFproperty&, int checkOnly, int argument, QStringList&)>;

// One item and what an operation must do with it. When reported is true, Probe expects one line in
// the check pass and the item gone after the apply pass; when false, no lines and unchanged rules.
// Rows hold 0 in argument where the operation ignores it.
struct ReportRow {
    const char* name;
    Item item;
    int argument; // the new channel type, or the new tag data type
    bool reported;
};


class RuleDependencyTest : public DependencyTest {
protected:
    // Traps are kept in a list of their own, so both have to be emptied. A trap left over from an
    // earlier row would sit at index 0, where ItemStillThere and Field look for "Trap_1".
    void ClearRules()
    {
        Rules()->DeleteAllRules();
        Rules()->GetSnmpTrapList()->list.clear();
    }

    // Item 3 of rule 2 (or variable 1 of trap "Trap_1"), between rules 0 and 1 and a second
    // trap that name nothing.
    void Place(const Item& item)
    {
        // Rule number 2 and item number 3 differ on purpose: swapped arguments would give "Rule:3
        // Condition:2" and fail. Item 3 also matters because item 0 of a list is reset in place
        // when it goes, while a later one is deleted, and ItemStillThere relies on a null lookup.
        RuleAt(1);
        switch (item.where) {
        case Where::Condition:
            PutCondition(2, 3, item.condition);
            break;
        case Where::Then:
            PutThen(2, 3, item.action);
            break;
        case Where::Else:
            PutElse(2, 3, item.action);
            break;
        case Where::Variable:
            // Added before "Other", so that this trap is element 0 of the list. ItemStillThere and
            // Field read it by that index.
            AddTrap(QStringLiteral("Trap_1"))->variables[1] = item.variable;
            break;
        }
        RuleAt(3);
        AddTrap(QStringLiteral("Other"));
    }

    // Expected text of the check pass, written out in full so that a change of wording shows up as
    // a failure. With Condition and "slot" it gives "[Tapflow Plus] Rule:2 Condition:3 uses this
    // slot". The subject must match in case as well: "Tag" has a capital, "channel" and "slot" do
    // not.
    static QString CheckLine(Where where, const char* subject)
    {
        switch (where) {
        case Where::Condition:
            return QStringLiteral("[Tapflow Plus] Rule:2 Condition:3 uses this %1").arg(QLatin1String(subject));
        case Where::Then:
            return QStringLiteral("[Tapflow Plus] Rule:2 THEN:3 uses this %1").arg(QLatin1String(subject));
        case Where::Else:
            return QStringLiteral("[Tapflow Plus] Rule:2 ELSE:3 uses this %1").arg(QLatin1String(subject));
        case Where::Variable:
            return QStringLiteral("[SNMPTrap] Trap_1 Variable 1 uses this %1").arg(QLatin1String(subject));
        }
        // Reached only with a value that is none of the four enumerators, since each case returns.
        return {};
    }

    // Takes no subject, because the apply text is the same whether a channel, a tag or a slot was
    // the reason.
    static QString ApplyLine(Where where)
    {
        switch (where) {
        case Where::Condition:
            return QStringLiteral("[Tapflow Plus] Rule:2 Condition:3 is deleted!");
        case Where::Then:
            return QStringLiteral("[Tapflow Plus] Rule:2 THEN:3 is deleted!");
        case Where::Else:
            return QStringLiteral("[Tapflow Plus] Rule:2 ELSE:3 is deleted!");
        case Where::Variable:
            return QStringLiteral("[SNMPTrap] Trap_1 Variable 1 is deleted!");
        }
        return {};
    }

    // The item as it was placed: not removed, not reset, not cleared.
    bool ItemStillThere(const Item& item)
    {
        // The pointer is used by the three rule cases alone. For a variable, Place puts nothing
        // into rule 2, so that case must not dereference it.
        CTFRule* rule = Rules()->FindRule(2);
        switch (item.where) {
        case Where::Condition:
            return rule->FindTrigger(3) != nullptr;
        case Where::Then:
            return rule->FindThenEvent(3) != nullptr;
        case Where::Else:
            return rule->FindElseEvent(3) != nullptr;
        case Where::Variable: {
            // A trap variable is not removed from its trap but cleared, so its presence is judged
            // by value. In the reported rows, enabled 1 and slot 1 both become 0; a variable that
            // was not in use must simply keep its numbers.
            const TFSnmpTrapVariable& v = Rules()->GetSnmpTrapList()->list[0]->variables[1];
            return v.enabled == item.variable.enabled && v.slot == item.variable.slot;
        }
        }
        return false;
    }

    // Check pass: one line naming the item, or none, and nothing changed; apply pass: the apply
    // line and the item gone, or nothing at all.
    void Probe(const Item& item, bool reported, const char* subject, const Operation& op)
    {
        // The order is fixed: place, snapshot, check pass, apply pass. The check has to come first
        // because the apply pass removes what it would look for.
        Place(item);
        const QString before = Snapshot();
        QStringList lines;
        // The second argument is checkOnly: 1 reports, 0 carries the change out.
        op(*Rules(), 1, lines);
        // The whole list is compared, so a second line for the same item, or a line for one of the
        // neighbouring rules or traps, fails as well as a missing one.
        EXPECT_EQ(lines, reported ? QStringList{CheckLine(item.where, subject)} : QStringList{});
        EXPECT_EQ(Snapshot(), before);

        // A fresh list is needed because the operations append to what they are given; reusing
        // lines would leave the check texts in front.
        QStringList applied;
        op(*Rules(), 0, applied);
        EXPECT_EQ(applied, reported ? QStringList{ApplyLine(item.where)} : QStringList{});
        EXPECT_EQ(ItemStillThere(item), !reported);
        // A reported item has to change the rules in the apply pass, so the snapshot is compared
        // only for rows that should be left alone.
        if (!reported) {
            EXPECT_EQ(Snapshot(), before);
        }
    }

    // Each row alone in the rules.
    template <size_t N>
    void ProbeRows(const ReportRow (&rows)[N], const char* subject, const RowOperation& op)
    {
        // The array is taken by reference so that its length is deduced, and a table can grow
        // without a count to maintain. The rules are emptied for each row, because Probe expects
        // exactly the one line of its own item.
        for (const ReportRow& row : rows) {
            SCOPED_TRACE(row.name);
            ClearRules();
            Probe(row.item, row.reported, subject,
                  [&](CTFproperty& p, int checkOnly, QStringList& lines) { op(p, checkOnly, row.argument, lines); });
        }
    }
};

// A reference counts when its kind names a channel, slot and channel match, and the type it was
// made for differs from the new one. A DI event on slot 1 channel 2 is reported when the channel
// becomes a counter, but the same event made for a counter is not. Analog output is the exception:
// its slot alone decides.
TEST_F(RuleDependencyTest, ChannelTypeChangeOfSlot1Channel2)
{
    // Output and relay actions hold the slot in Word4 and the channel in Word5, analog output the
    // other way round. So the analog row with words 7 and 1 is on slot 1 and is reported, while
    // the one with words 2 and 0 is on slot 0 and is not.
    const ReportRow rows[] = {
        {"DI event of a channel that becomes a counter", Cond(EventOn(kTFEventDI, 1, 2, kIoTypeDI)), kIoTypeCounter, true},
        {"event made for the new type", Cond(EventOn(kTFEventDI, 1, 2, kIoTypeCounter)), kIoTypeCounter, false},
        {"DO event", Cond(EventOn(kTFEventDO, 1, 2, kIoTypeDO)), kIoTypeDI, true},
        {"relay event", Cond(EventOn(kTFEventRelay, 1, 2, kIoTypeRelay)), kIoTypeRelayPulse, true},
        {"event on another channel", Cond(EventOn(kTFEventDI, 1, 3, kIoTypeDI)), kIoTypeCounter, false},
        {"event on that channel of another slot", Cond(EventOn(kTFEventDI, 0, 2, kIoTypeDI)), kIoTypeCounter, false},
        {"serial tag event with the same numbers", Cond(EventOn(kTFEventSerialTag, 1, 2, 0)), kIoTypeCounter, false},
        {"counter comparison of a counter that becomes DI", Cond(CompareOn(kTFCompareCounter, 1, 2, kIoTypeCounter)),
         kIoTypeDI, true},
        {"an AI comparison is not matched by its source", Cond(CompareOn(kTFCompareAI, 1, 2, kIoTypeAI)), kIoTypeDI, false},
        {"comparison whose comparand is the counter",
         Cond(Against(CompareOn(kTFCompareAI, 0, kChAI, kIoTypeAI), kTFCompareCounter, 1, 2, kIoTypeCounter)), kIoTypeDI,
         true},
        {"counter comparand made for the new type",
         Cond(Against(CompareOn(kTFCompareAI, 0, kChAI, kIoTypeAI), kTFCompareCounter, 1, 2, kIoTypeDI)), kIoTypeDI, false},
        {"source and comparand on the channel: one line",
         Cond(Against(CompareOn(kTFCompareCounter, 1, 2, kIoTypeCounter), kTFCompareCounter, 1, 2, kIoTypeCounter)),
         kIoTypeDI, true},
        {"relay action of a relay that becomes a relay pulse", Then(DeviceAction(kTFActionRelay, kIoTypeRelay, 1, 2)),
         kIoTypeRelayPulse, true},
        {"relay current-count action", Else(DeviceAction(kTFActionRelayCount, kIoTypeRelay, 1, 2)), kIoTypeRelayPulse,
         true},
        {"output action made for the new type", Then(DeviceAction(kTFActionDO, kIoTypeDO, 1, 2)), kIoTypeDO, false},
        {"output action on another channel", Then(DeviceAction(kTFActionDO, kIoTypeDO, 1, 3)), kIoTypeDI, false},
        {"analog output of the slot, whatever its channel", Then(DeviceAction(kTFActionAnalogOutput, 0, 7, 1)), kIoTypeDI,
         true},
        {"analog output of another slot", Else(DeviceAction(kTFActionAnalogOutput, 0, 2, 0)), kIoTypeDI, false},
        {"timer action with the same words", Then(DeviceAction(kTFActionTimer, 0, 1, 2)), kIoTypeDI, false},
        {"message action with the same words", Then(MessageAction(kTFActionDO, kIoTypeDO, 1, 2)), kIoTypeDI, false},
        {"variable in use on the channel", Var(Variable(1, 1, 2, kIoTypeDI)), kIoTypeCounter, true},
        {"variable not in use", Var(Variable(0, 1, 2, kIoTypeDI)), kIoTypeCounter, false},
        {"variable made for the new type", Var(Variable(1, 1, 2, kIoTypeCounter)), kIoTypeCounter, false},
        {"variable on another slot", Var(Variable(1, 0, 2, kIoTypeDI)), kIoTypeCounter, false},
    };
    // Slot 1 and channel 2 are fixed here and match the numbers in the rows; a row supplies just
    // the new channel type.
    ProbeRows(rows, "channel", [](CTFproperty& p, int checkOnly, int argument, QStringList& lines) {
        p.OnChannelTypeChanged(checkOnly, nullptr, 1, 2, argument, lines);
    });
}

// A tag is found as the source of a comparison, as its comparand, or in a tag event, and port and
// tag must both match: tag 4 of port 1 and tag 3 of port 0 are left alone. Actions and trap
// variables holding 1 and 3 mean something else by them.
TEST_F(RuleDependencyTest, SerialTagRemovalOfPort1Tag3)
{
    // The kind 11 row pins a difference between operations: removal passes over a tag comparand of
    // such a comparison, while ShiftSerialTags does move it, as the table of the shift test shows.
    const ReportRow rows[] = {
        {"serial tag comparison", Cond(TagCompare(1, 3)), 0, true},
        {"comparison of another tag", Cond(TagCompare(1, 4)), 0, false},
        {"comparison of that tag of another port", Cond(TagCompare(0, 3)), 0, false},
        {"channel comparison whose comparand is the tag",
         Cond(AgainstTag(CompareOn(kTFCompareAI, 0, kChAI, kIoTypeAI), 1, 3)), 0, true},
        {"kind 11 is outside the comparand test", Cond(AgainstTag(CompareOn(kTFCompareDWIR, 0, kChDWIR, 15), 1, 3)), 0,
         false},
        {"tag event", Cond(TagEvent(1, 3)), 0, true},
        {"DI event whose tag fields hold the numbers", Cond(WithTagFields(EventOn(kTFEventDI, 0, 0, 0), 1, 3)), 0, false},
        {"a condition no longer set up names no tag", Cond(WithTriggerType(TagEvent(1, 3), kTFTriggerNotSet)), 0, false},
        {"actions are not examined", Then(DeviceAction(kTFActionDO, 0, 1, 3)), 0, false},
        {"variables are not examined", Var(Variable(1, 1, 3, 0)), 0, false},
    };
    // The row argument is left unnamed because removal has no new value to pass on.
    ProbeRows(rows, "Tag", [](CTFproperty& p, int checkOnly, int, QStringList& lines) {
        p.OnSerialTagRemoved(checkOnly, 1, 3, lines);
    });
}

// The new data type decides which kind of use no longer fits. Type 1 reports comparisons with the
// tag as source or comparand but spares tag events; type 2 reports tag events but spares a
// comparison of the tag. The tag itself must still match, as the last row shows.
TEST_F(RuleDependencyTest, SerialTagDataTypeDecidesWhichReferencesCount)
{
    const ReportRow rows[] = {
        {"comparison of the tag, new type 1", Cond(TagCompare(1, 3)), 1, true},
        {"comparison of the tag, new type 2", Cond(TagCompare(1, 3)), 2, false},
        {"tag comparand, new type 1", Cond(AgainstTag(CompareOn(kTFCompareAI, 0, kChAI, kIoTypeAI), 1, 3)), 1, true},
        {"tag comparand, new type 0", Cond(AgainstTag(CompareOn(kTFCompareAI, 0, kChAI, kIoTypeAI), 1, 3)), 0, false},
        {"tag event, new type 2", Cond(TagEvent(1, 3)), 2, true},
        {"tag event, new type 1", Cond(TagEvent(1, 3)), 1, false},
        {"event of another tag", Cond(TagEvent(1, 2)), 2, false},
    };
    ProbeRows(rows, "Tag", [](CTFproperty& p, int checkOnly, int argument, QStringList& lines) {
        p.OnSerialTagDataTypeChanged(checkOnly, 1, 3, argument, lines);
    });
}

// Here neither channel nor type matters, only whether the kind of item names a slot at all.
// Records of tag events, timer events, registers and power voltage may hold a 1 in the slot field
// without referring to slot 1.
TEST_F(RuleDependencyTest, RemovalOfSlot1)
{
    // Puts the source of the comparison on slot 1, so the kind is the one thing that varies
    // between these rows.
    auto compared = [](int kind) { return Cond(CompareOn(kind, 1, 0, 0)); };
    // The source is a register on slot 0, a kind that names no slot, so a report can come only
    // from the comparand.
    auto against = [](int otherKind, int slot) {
        return Cond(Against(CompareOn(kTFCompareIR, 0, kChIR0, kIoTypeIR), otherKind, slot, 0, 0));
    };
    const ReportRow rows[] = {
        {"DI event", Cond(EventOn(kTFEventDI, 1, 0, 0)), 0, true},
        {"DO event", Cond(EventOn(kTFEventDO, 1, 1, 2)), 0, true},
        {"relay event", Cond(EventOn(kTFEventRelay, 1, 2, 4)), 0, true},
        {"event on the main unit", Cond(EventOn(kTFEventDI, 0, 0, 0)), 0, false},
        {"serial tag event with slot 1 in its record", Cond(EventOn(kTFEventSerialTag, 1, 0, 0)), 0, false},
        {"timer event with slot 1 in its record", Cond(EventOn(kTFEventTimer, 1, 0, 4)), 0, false},
        {"AI comparison", compared(kTFCompareAI), 0, true},
        {"relay current comparison", compared(kTFCompareRelayCurrent), 0, true},
        {"virtual channel comparison", compared(kTFCompareVC), 0, true},
        {"counter comparison", compared(kTFCompareCounter), 0, true},
        {"relay total comparison", compared(kTFCompareRelayTotal), 0, true},
        {"RTD comparison", compared(kTFCompareRTD), 0, true},
        {"TC comparison", compared(kTFCompareTC), 0, true},
        {"register comparison names no slot", compared(kTFCompareIR), 0, false},
        {"float register comparison", compared(kTFCompareFIR), 0, false},
        {"serial tag comparison", compared(kTFCompareSerialTag), 0, false},
        {"power voltage comparison", compared(kTFComparePowerVoltage), 0, false},
        {"double-word register comparison", compared(kTFCompareDWIR), 0, false},
        {"AI comparand", against(kTFCompareAI, 1), 0, true},
        {"virtual channel comparand", against(kTFCompareVC, 1), 0, true},
        {"counter comparand", against(kTFCompareCounter, 1), 0, true},
        {"TC comparand", against(kTFCompareTC, 1), 0, true},
        {"register comparand", against(kTFCompareIR, 1), 0, false},
        {"comparand on the main unit", against(kTFCompareAI, 0), 0, false},
        {"source and comparand on the slot: one line", Cond(Against(CompareOn(kTFCompareAI, 1, 3, 6), kTFCompareAI, 1, 3, 6)),
         0, true},
        {"DO action", Then(DeviceAction(kTFActionDO, 2, 1, 1)), 0, true},
        {"relay action", Else(DeviceAction(kTFActionRelay, 4, 1, 2)), 0, true},
        {"analog output of the slot", Then(DeviceAction(kTFActionAnalogOutput, 0, 0, 1)), 0, true},
        {"analog output with slot 1 as its channel word", Then(DeviceAction(kTFActionAnalogOutput, 0, 1, 0)), 0, false},
        {"output action whose channel word is 1", Then(DeviceAction(kTFActionDO, 2, 0, 1)), 0, false},
        {"register action with slot 1 in Word4", Then(DeviceAction(kTFActionWordRegister, 0, 1, 1)), 0, false},
        {"message action", Else(MessageAction(kTFActionDO, 2, 1, 1)), 0, false},
        {"variable in use on the slot", Var(Variable(1, 1, 3, kIoTypeAI)), 0, true},
        {"variable not in use", Var(Variable(0, 1, 3, kIoTypeAI)), 0, false},
        {"variable on another slot", Var(Variable(1, 2, 3, kIoTypeAI)), 0, false},
    };
    // The argument is ignored: the removed slot is 1 in all rows, and the type the item was made
    // for plays no part.
    ProbeRows(rows, "slot", [](CTFproperty& p, int checkOnly, int, QStringList& lines) {
        p.OnSlotRemoved(checkOnly, nullptr, 1, lines);
    });
}

// before is asserted ahead of the call, so a row whose item was built wrongly fails there and not
// as a renumbering error. A field that must not move has the same number in before and after.
struct MoveRow {
    const char* name;
    Item item;
    int before;
    int after;
};

// Adds access to a single number inside a placed item, so that a table can say which reference
// moves and which stays. It relies on Place having put the item at rule 2, number 3, or in
// variable 1 of the first trap.
class RuleRenumberTest : public RuleDependencyTest {
protected:
    // The field of the placed item that a row is about.
    int& Field(const Item& item, int which)
    {
        switch (item.where) {
        case Where::Condition: {
            TFConditionData& d = *Rules()->FindRule(2)->FindTrigger(3)->GetConditionData();
            // The order is a contract with the enums in the tests below: 0 is the source slot, 1
            // the comparand slot, 2 the source tag, 3 the comparand tag.
            int* fields[] = {&d.slot, &d.slotComp, &d.SerialTag, &d.CompSerialTag};
            return *fields[which];
        }
        case Where::Then:
        case Where::Else: {
            CTFRule* rule = Rules()->FindRule(2);
            // Both branches are lvalues of the same type, so d refers to the stored action and not
            // to a copy. The caller therefore reads the number as it stands after the renumbering.
            TFActionData& d = item.where == Where::Then ? *rule->FindThenEvent(3)->GetActionData()
                                                        : *rule->FindElseEvent(3)->GetActionData();
            // Index 0 is Word4 and 1 is Word5, matching kWord4 and kWord5.
            int* fields[] = {&d.Word4, &d.Word5};
            return *fields[which];
        }
        case Where::Variable:
            // The only number looked at in a variable is its slot, so which is ignored and the
            // rows pass 0.
            return Rules()->GetSnmpTrapList()->list[0]->variables[1].slot;
        }
        // Static, because the function returns a reference and a local would be gone by then. The
        // line is reached only with a value outside the enum.
        static int none = 0;
        return none;
    }
};

// Renumbering follows the same kinds as slot removal: what would be reported for a slot moves with
// it, and other records keep their 3. A variable not in use keeps its number too.
TEST_F(RuleRenumberTest, Slot3BecomesSlot2)
{
    enum { kSource = 0, kComparand = 1 };
    enum { kWord4 = 0, kWord5 = 1 };
    // The source stays on slot 0, so the comparand slot is the one number in the comparison that
    // can go from 3 to 2.
    auto against = [](int otherKind) {
        return Cond(Against(CompareOn(kTFCompareIR, 0, kChIR0, kIoTypeIR), otherKind, 3, 0, 0));
    };
    // The DO and analog output actions appear twice with 3 in both words. One row checks that the
    // slot word becomes 2, the other that the channel word stays 3, so a renumbering that replaced
    // both would be caught.
    const struct {
        MoveRow row;
        int field;
    } rows[] = {
        {{"DI event", Cond(EventOn(kTFEventDI, 3, 0, 0)), 3, 2}, kSource},
        {{"relay event", Cond(EventOn(kTFEventRelay, 3, 0, 4)), 3, 2}, kSource},
        {{"event of another slot", Cond(EventOn(kTFEventDI, 1, 0, 0)), 1, 1}, kSource},
        {{"serial tag event keeps its record", Cond(EventOn(kTFEventSerialTag, 3, 0, 0)), 3, 3}, kSource},
        {{"AI comparison", Cond(CompareOn(kTFCompareAI, 3, 0, 6)), 3, 2}, kSource},
        {{"virtual channel comparison", Cond(CompareOn(kTFCompareVC, 3, 0, 10)), 3, 2}, kSource},
        {{"register comparison keeps its record", Cond(CompareOn(kTFCompareIR, 3, 0, 11)), 3, 3}, kSource},
        {{"RTD comparand", against(kTFCompareRTD), 3, 2}, kComparand},
        {{"virtual channel comparand", against(kTFCompareVC), 3, 2}, kComparand},
        {{"register comparand keeps its record", against(kTFCompareIR), 3, 3}, kComparand},
        {{"DO action", Then(DeviceAction(kTFActionDO, 2, 3, 3)), 3, 2}, kWord4},
        {{"DO action's channel word stays", Then(DeviceAction(kTFActionDO, 2, 3, 3)), 3, 3}, kWord5},
        {{"analog output", Else(DeviceAction(kTFActionAnalogOutput, 0, 3, 3)), 3, 2}, kWord5},
        {{"analog output's channel word stays", Else(DeviceAction(kTFActionAnalogOutput, 0, 3, 3)), 3, 3}, kWord4},
        {{"timer action", Then(DeviceAction(kTFActionTimer, 0, 3, 3)), 3, 3}, kWord4},
        {{"message action", Then(MessageAction(kTFActionDO, 0, 3, 3)), 3, 3}, kWord4},
        {{"variable in use", Var(Variable(1, 3, 0, kIoTypeAI)), 3, 2}, 0},
        {{"variable not in use keeps its slot number", Var(Variable(0, 3, 0, kIoTypeAI)), 3, 3}, 0},
    };
    for (const auto& [row, field] : rows) {
        SCOPED_TRACE(row.name);
        ClearRules();
        Place(row.item);
        // A failed ASSERT leaves the whole test body, so the remaining rows are not run after a
        // badly built one.
        ASSERT_EQ(Field(row.item, field), row.before);
        // The old number comes first, then the new one.
        Rules()->OnSlotIndexChanged(nullptr, 3, 2);
        EXPECT_EQ(Field(row.item, field), row.after);
    }
}

// A tag moves when its port is 1 and its number is 6 or above: 6 becomes 4, 9 becomes 7, 3 stays,
// and tag 9 of port 0 stays. The kind counts here too, so a DI event with 1 and 9 in its tag
// fields is not changed.
TEST_F(RuleRenumberTest, TagsOfPort1FromTag6MoveBackTwo)
{
    enum { kSourceTag = 2, kComparandTag = 3 };
    // The source is an analog channel record, which leaves the comparand tag as the reference
    // under test. kind is a parameter so that a kind 11 comparison can be tried as well.
    auto againstTag = [](int kind, int port, int tag) {
        return Cond(AgainstTag(CompareOn(kind, 0, kChAI, kIoTypeAI), port, tag));
    };
    const struct {
        MoveRow row;
        int field;
    } rows[] = {
        {{"tag 6 becomes 4", Cond(TagCompare(1, 6)), 6, 4}, kSourceTag},
        {{"tag 9 becomes 7", Cond(TagCompare(1, 9)), 9, 7}, kSourceTag},
        {{"tag 3 stays", Cond(TagCompare(1, 3)), 3, 3}, kSourceTag},
        {{"a tag of port 0 stays", Cond(TagCompare(0, 9)), 9, 9}, kSourceTag},
        {{"comparand tag", againstTag(kTFCompareAI, 1, 6), 6, 4}, kComparandTag},
        {{"comparand tag of a kind 11 comparison", againstTag(kTFCompareDWIR, 1, 9), 9, 7}, kComparandTag},
        {{"comparand of port 0", againstTag(kTFCompareAI, 0, 9), 9, 9}, kComparandTag},
        {{"tag event", Cond(TagEvent(1, 9)), 9, 7}, kSourceTag},
        {{"tag event of port 0", Cond(TagEvent(0, 9)), 9, 9}, kSourceTag},
        {{"DI event whose tag fields hold the numbers", Cond(WithTagFields(EventOn(kTFEventDI, 0, 0, 0), 1, 9)), 9, 9},
         kSourceTag},
    };
    for (const auto& [row, field] : rows) {
        SCOPED_TRACE(row.name);
        ClearRules();
        Place(row.item);
        ASSERT_EQ(Field(row.item, field), row.before);
        // Port, first tag to move, and the signed distance added to it.
        Rules()->ShiftSerialTags(1, 6, -2);
        EXPECT_EQ(Field(row.item, field), row.after);
    }
}

// The start index -1 becomes the largest unsigned number, so tag 6 lies below it and does not
// move. A signed comparison would find 6 above -1 and turn it into 11.
TEST_F(RuleRenumberTest, TagIndexesCompareUnsigned)
{
    PutCondition(0, 1, TagCompare(1, 6));
    PutCondition(0, 2, TagEvent(1, 6));
    Rules()->ShiftSerialTags(1, -1, 5);
    EXPECT_EQ(Rules()->FindRule(0)->FindTrigger(1)->GetConditionData()->SerialTag, 6);
    EXPECT_EQ(Rules()->FindRule(0)->FindTrigger(2)->GetConditionData()->SerialTag, 6);
}

// Three calls that must come to nothing: no item is on slot 5, the tag in use belongs to port 1
// and not port 0, and slot 2 becoming slot 2 rewrites a number with itself.
TEST_F(RuleRenumberTest, RenumberingAndShiftingAppendNothingAndTouchNothingElse)
{
    PutCondition(0, 1, TagCompare(1, 6));
    PutCondition(0, 2, EventOn(kTFEventDI, 2, 0, 0));
    PutThen(0, 1, DeviceAction(kTFActionDO, 2, 2, 0));
    AddTrap(QStringLiteral("T"))->variables[0] = Variable(1, 2, 0, kIoTypeDI);
    const QString before = Snapshot();
    Rules()->OnSlotIndexChanged(nullptr, 5, 4);
    Rules()->ShiftSerialTags(0, 0, 3);
    Rules()->OnSlotIndexChanged(nullptr, 2, 2);
    EXPECT_EQ(Snapshot(), before);
}

// ---- The walk and its texts --------------------------------------------------------------------

TEST_F(RuleDependencyTest, LinesAreTheTextsOfEachItemAndReason)
{
    // Condition 1, THEN 4, ELSE 5 and variable 2 have different numbers, so a text built from the
    // wrong item or list cannot match by chance.
    PutCondition(2, 1, EventOn(kTFEventDI, 1, 0, kIoTypeDI));
    PutThen(2, 4, DeviceAction(kTFActionDO, kIoTypeDO, 1, 0));
    PutElse(2, 5, DeviceAction(kTFActionDO, kIoTypeDO, 1, 0));
    // A trap name is the user's text: joined as it is, never read as a format.
    AddTrap(QStringLiteral("Trap_%s%n%d"))->variables[2] = Variable(1, 1, 0, kIoTypeDI);

    // The entry already in the list must survive at the front: the operations append and do not
    // clear.
    QStringList lines{QStringLiteral("kept")};
    // Both calls are check passes, so the second still finds the items the first one reported.
    Rules()->OnChannelTypeChanged(1, nullptr, 1, 0, kIoTypeCounter, lines);
    Rules()->OnSlotRemoved(1, nullptr, 1, lines);
    // The order is part of what is tested: conditions, THEN and ELSE of the rule, then the trap
    // variables. The percent signs in the trap name must come out unchanged.
    const QStringList expected = {
        "kept",
        "[Tapflow Plus] Rule:2 Condition:1 uses this channel",
        "[Tapflow Plus] Rule:2 THEN:4 uses this channel",
        "[Tapflow Plus] Rule:2 ELSE:5 uses this channel",
        "[SNMPTrap] Trap_%s%n%d Variable 2 uses this channel",
        "[Tapflow Plus] Rule:2 Condition:1 uses this slot",
        "[Tapflow Plus] Rule:2 THEN:4 uses this slot",
        "[Tapflow Plus] Rule:2 ELSE:5 uses this slot",
        "[SNMPTrap] Trap_%s%n%d Variable 2 uses this slot",
    };
    EXPECT_EQ(lines, expected);

    QStringList applied;
    Rules()->OnSlotRemoved(0, nullptr, 1, applied);
    const QStringList expectedApply = {
        "[Tapflow Plus] Rule:2 Condition:1 is deleted!",
        "[Tapflow Plus] Rule:2 THEN:4 is deleted!",
        "[Tapflow Plus] Rule:2 ELSE:5 is deleted!",
        "[SNMPTrap] Trap_%s%n%d Variable 2 is deleted!",
    };
    EXPECT_EQ(applied, expectedApply);

    // Placed after the apply pass, in rule 0, so this is the one item that names tag 1 of port 0.
    PutCondition(0, 2, TagCompare(0, 1));
    QStringList tag;
    Rules()->OnSerialTagRemoved(1, 0, 1, tag);
    EXPECT_EQ(tag, QStringList{"[Tapflow Plus] Rule:0 Condition:2 uses this Tag"});
}

TEST_F(RuleDependencyTest, ScheduleDeletionAppendsNothingInEitherPass)
{
    // The event carries 105, the number passed to OnScheduleDeleted below, so the empty list is
    // not due to a schedule that nothing uses.
    TFConditionData schedule = EventOn(kTFEventSchedule, 0, 0, 105);
    PutCondition(0, 1, schedule);
    const QString before = Snapshot();
    // Check pass first, then apply; the snapshot after the loop covers both.
    for (int checkOnly : {1, 0}) {
        QStringList lines;
        Rules()->OnScheduleDeleted(checkOnly, 105, lines);
        EXPECT_TRUE(lines.isEmpty());
    }
    EXPECT_EQ(Snapshot(), before);
}

// A configuration of rules with dependents of one slot, channel and tag spread over several
// rules and every list, with gates fed by the conditions that go.
class TwoPassTest : public RuleDependencyTest {
protected:
    // Also called by a test body to rebuild the configuration after ClearRules, so it has to build
    // all of it from empty rules and must not depend on running once.
    void SetUp() override
    {
        // Rule 0: conditions 0 and 3 on slot 1, 1 on the main unit, all feeding gate 0 (AND)
        // into gate 8; THEN 0 and 2 on slot 1, ELSE 1 on the main unit.
        CTFTrigger* c0 = PutCondition(0, 0, EventOn(kTFEventDI, 1, kXDI, kIoTypeDI));
        CTFTrigger* c1 = PutCondition(0, 1, EventOn(kTFEventDI, 0, kChDI, kIoTypeDI));
        // The source is on the main unit; only the virtual channel comparand on slot 1 makes this
        // condition go with the slot.
        CTFTrigger* c3 = PutCondition(0, 3, Against(CompareOn(kTFCompareAI, 0, kChAI, kIoTypeAI), kTFCompareVC, 1, 0, 0));
        // Condition 0 feeds gates 0 and 1, so its reset has to unlink it in two places. Gate 0
        // also has condition 1, which stays, while gate 1 has just conditions 3 and 0, which both
        // go. Gate 8 takes the outputs of gates 0 and 1.
        CTFGate* g0 = UseGate(0, 0, AND_LOGIC);
        CTFGate* g1 = UseGate(0, 1, OR_LOGIC);
        CTFGate* g8 = UseGate(0, 8, AND_LOGIC);
        Feed(g0, c0);
        Feed(g0, c1);
        Feed(g1, c3);
        Feed(g1, c0);
        Feed(g8, g0);
        Feed(g8, g1);
        PutThen(0, 0, DeviceAction(kTFActionDO, kIoTypeDO, 1, kXDO));
        PutThen(0, 2, DeviceAction(kTFActionRelay, kIoTypeRelay, 1, kXRelay));
        PutElse(0, 1, DeviceAction(kTFActionDO, kIoTypeDO, 0, kChDO));
        // Rule 1 names nothing; rule 2: conditions 2, 5 and 7 on slot 1 (5 also on the tag),
        // ELSE 0 and 6 on slot 1.
        RuleAt(1);
        PutCondition(2, 2, CompareOn(kTFCompareVC, 1, 0, kIoTypeVC));
        // Depends on slot 1 through its source and on tag 2 of port 1 through its comparand, so
        // both the slot and the tag case must find it.
        PutCondition(2, 5, AgainstTag(CompareOn(kTFCompareAI, 1, kXAI, kIoTypeAI), 1, 2));
        // The 1 is a port here, not a slot, so this condition survives the removal of slot 1.
        PutCondition(2, 7, TagEvent(1, 2));
        PutElse(2, 0, DeviceAction(kTFActionAnalogOutput, 0, 0, 1));
        PutElse(2, 6, DeviceAction(kTFActionRelayCount, kIoTypeRelay, 1, kXRelay));
        TFSnmpTrapItem* a = AddTrap(QStringLiteral("Trap_1"));
        a->variables[0] = Variable(1, 1, kXAI, kIoTypeAI);
        // The variable on the main unit sits between two on slot 1, which shows that clearing
        // picks single variables and not the whole trap.
        a->variables[1] = Variable(1, 0, kChAI, kIoTypeAI);
        a->variables[2] = Variable(1, 1, kXDI, kIoTypeDI);
        AddTrap(QStringLiteral("Trap_2"))->variables[1] = Variable(1, 1, kXRelay, kIoTypeRelay);
    }
};

// lines is the number of dependents the check pass must report in the fixture's configuration.
struct PassCase {
    const char* name;
    Operation op;
    int lines;
};

TEST_F(TwoPassTest, CheckChangesNothingAndApplyFindsTheSameItemsInOrder)
{
    // Slot 1 has 11 dependents: four conditions, two THEN, two ELSE and three variables. The relay
    // case has 4: THEN 2, ELSE 6, the Trap_2 variable, and ELSE 0, whose analog output matches by
    // slot alone. The tag case has conditions 5 and 7 of rule 2.
    const PassCase cases[] = {
        {"slot 1 removed", [](CTFproperty& p, int c, QStringList& l) { p.OnSlotRemoved(c, nullptr, 1, l); }, 11},
        {"relay of slot 1 becomes relay pulse",
         [](CTFproperty& p, int c, QStringList& l) { p.OnChannelTypeChanged(c, nullptr, 1, kXRelay, kIoTypeRelayPulse, l); },
         4},
        {"tag 2 of port 1 removed", [](CTFproperty& p, int c, QStringList& l) { p.OnSerialTagRemoved(c, 1, 2, l); }, 2},
    };
    const QString original = Snapshot();
    const QByteArray originalXml = SavedRules();
    for (const PassCase& pass : cases) {
        SCOPED_TRACE(pass.name);
        // Confirms that the rebuild at the end of the previous round gave the same configuration;
        // otherwise the counts would be checked against something else.
        ASSERT_EQ(Snapshot(), original);
        QStringList check;
        pass.op(*Rules(), 1, check);
        EXPECT_EQ(check.size(), pass.lines);
        EXPECT_EQ(Snapshot(), original);
        EXPECT_EQ(SavedRules(), originalXml);

        QStringList apply;
        pass.op(*Rules(), 0, apply);
        // The two passes use different wording, so only the item keys are compared, for example
        // "Rule:0 Condition:0". The comparison includes the order, which lets a user rely on the
        // check list as a forecast of the apply.
        EXPECT_EQ(ItemKeys(apply), ItemKeys(check));
        for (const QString& line : apply)
            EXPECT_TRUE(line.endsWith(QStringLiteral(" is deleted!"))) << line.toStdString();

        // Items reset or cleared in place must no longer match. A second check that still found
        // one would mean the apply pass had left a reference behind.
        QStringList again;
        pass.op(*Rules(), 1, again);
        EXPECT_TRUE(again.isEmpty()) << again.join(u'\n').toStdString();

        // Back to the configuration of the fixture for the next case.
        ClearRules();
        // ClearRules has to come first, since SetUp adds its traps to the list without emptying
        // it.
        SetUp();
    }
}

// Item 0 of a list stays as an unconfigured entry, items with a higher number are deleted, and
// variables are cleared in place. Removed conditions must also be taken out of the gates they fed.
TEST_F(TwoPassTest, ApplyResetsFirstItemsDeletesOthersAndUnlinksGates)
{
    QStringList lines;
    Rules()->OnSlotRemoved(0, nullptr, 1, lines);
    // Rule by rule, with conditions before THEN before ELSE and ascending numbers inside a list;
    // the traps come after the last rule.
    const QStringList expected = {
        "Rule:0 Condition:0", "Rule:0 Condition:3", "Rule:0 THEN:0", "Rule:0 THEN:2", "Rule:2 Condition:2",
        "Rule:2 Condition:5", "Rule:2 ELSE:0",      "Rule:2 ELSE:6", "Trap_1 Variable 0", "Trap_1 Variable 2",
        "Trap_2 Variable 1",
    };
    EXPECT_EQ(ItemKeys(lines), expected);

    CTFRule* rule = Rules()->FindRule(0);
    CTFTrigger* c0 = rule->FindTrigger(0);
    // Asserted, not just expected, because the lines below dereference the pointer.
    ASSERT_NE(c0, nullptr);
    EXPECT_EQ(c0->GetName(), QStringLiteral("Condition 0"));
    EXPECT_EQ(c0->IsConfigured(), 0);
    EXPECT_EQ(c0->GetConditionData()->TriggerType, kTFTriggerNotSet);
    EXPECT_EQ(c0->GetConnectedGateCount(), 0);
    EXPECT_EQ(rule->FindTrigger(3), nullptr);
    ASSERT_NE(rule->FindTrigger(1), nullptr);
    EXPECT_EQ(rule->FindTrigger(1)->GetConditionData()->slot, 0);
    // Gate 0 keeps the main-unit condition; gate 1 fed only by the removed ones has no input.
    std::vector<int> inputs;
    for (CTFTrigger* t : rule->FindGateById(0)->GetConnectedTriggers())
        inputs.push_back(t->GetOwnID());
    EXPECT_EQ(inputs, std::vector<int>{1});
    EXPECT_TRUE(rule->FindGateById(1)->GetConnectedTriggers().empty());
    // Gate 1 has lost its last input but stays linked to gate 8: removing conditions cuts their
    // own links, not those between gates.
    EXPECT_EQ(rule->FindGateById(8)->GetUpGates().size(), 2u);

    EXPECT_EQ(rule->FindThenEvent(0)->GetActionData()->PropertyType, kTFActionNone);
    EXPECT_EQ(rule->FindThenEvent(0)->IsConfigured(), 0);
    EXPECT_EQ(rule->FindThenEvent(2), nullptr);
    EXPECT_NE(rule->FindElseEvent(1), nullptr);

    CTFRule* third = Rules()->FindRule(2);
    EXPECT_EQ(third->FindTrigger(2), nullptr);
    EXPECT_EQ(third->FindTrigger(5), nullptr);
    // The tag event has port 1, not slot 1, and so is still there.
    EXPECT_NE(third->FindTrigger(7), nullptr);
    EXPECT_EQ(third->FindElseEvent(0)->GetActionData()->PropertyType, kTFActionNone);
    EXPECT_EQ(third->FindElseEvent(6), nullptr);

    // A cleared variable keeps what it was made for; its trap and the other variables stay.
    const auto& traps = Rules()->GetSnmpTrapList()->list;
    // The size is asserted before indexing; a trap is kept even when variables of it were cleared.
    ASSERT_EQ(traps.size(), 2u);
    const TFSnmpTrapVariable& cleared = traps[0]->variables[0];
    EXPECT_EQ(cleared.enabled, 0);
    EXPECT_EQ(cleared.slot, 0);
    EXPECT_EQ(cleared.channelIndex, 0);
    EXPECT_EQ(cleared.slotObject, nullptr);
    EXPECT_EQ(cleared.channel, nullptr);
    EXPECT_EQ(cleared.channelType, kIoTypeAI);
    EXPECT_EQ(cleared.dataType, 1);
    EXPECT_EQ(cleared.objectIndex, kXAI);
    // Same trap as the cleared variable, but on the main unit, so it is still in use with its
    // channel.
    EXPECT_EQ(traps[0]->variables[1].enabled, 1);
    EXPECT_EQ(traps[0]->variables[1].channelIndex, kChAI);
}

TEST_F(TwoPassTest, ActionZeroResetLeavesNoTargetSlot)
{
    CTFThenEvent* then0 = Rules()->FindRule(0)->FindThenEvent(0);
    // Set by hand so that the reset has a pointer to drop. Left in place, it would keep the action
    // tied to the slot that was removed.
    then0->GetActionData()->TargetSlot = Slot(1);
    QStringList lines;
    Rules()->OnSlotRemoved(0, nullptr, 1, lines);
    // Looked up again instead of going through then0, so the test holds whether the reset reuses
    // the event or replaces it.
    EXPECT_EQ(Rules()->FindRule(0)->FindThenEvent(0)->GetActionData()->TargetSlot, nullptr);
}

// ---- Texts from a replaced string table --------------------------------------------------------

class ReplacedTableTest : public RuleDependencyTest {
protected:
    // The string table is loaded through a free function and outlives the test object, so the
    // default one is put back; otherwise later tests would compare against the replaced texts.
    void TearDown() override { LoadStringTable(DefaultStringTablePath()); }

    void UseTable(const QByteArray& lines)
    {
        // A failed ASSERT in a helper returns from the helper only. The test body goes on, and its
        // text comparison then runs against whichever table is loaded.
        ASSERT_TRUE(LoadStringTable(m_folders.WriteFile(QStringLiteral("Lang.txt"), lines)));
    }
};

// A replaced text is used only if its conversions fit the arguments. 61310 has two %d like the
// program's own and is taken, giving "Regel 0: DANN 2 entfernt". 61308 reads numbers as %s and
// adds %n, and 61312 has an extra %s, so both fall back. The choice is made text by text: the "%s:
// %s" of 7001 still joins all three lines.
TEST_F(ReplacedTableTest, ApplyTextsThatReadOtherArgumentsFallBackToTheProgramsOwn)
{
    PutCondition(0, 1, EventOn(kTFEventDI, 1, 0, 0));
    PutThen(0, 2, DeviceAction(kTFActionDO, 2, 1, 0));
    PutElse(0, 3, DeviceAction(kTFActionDO, 2, 1, 0));
    UseTable("7001\t%s: %s\n"
             "61308\tRule:%s Condition:%s %n is deleted!\n"
             "61310\tRegel %d: DANN %d entfernt\n"
             "61312\tRule:%d ELSE:%d %s\n");
    QStringList lines;
    Rules()->OnSlotRemoved(0, nullptr, 1, lines);
    const QStringList expected = {
        "Tapflow Plus: Rule:0 Condition:1 is deleted!",
        "Tapflow Plus: Regel 0: DANN 2 entfernt",
        "Tapflow Plus: Rule:0 ELSE:3 is deleted!",
    };
    EXPECT_EQ(lines, expected);
}

// The format that joins prefix and item text gets two strings, so the added %d would read an
// argument that was not passed. The expected line shows the program's own "[...] ..." form in its
// place.
TEST_F(ReplacedTableTest, ALineFormatWithOtherConversionsFallsBack)
{
    PutCondition(0, 1, EventOn(kTFEventDI, 1, 0, 0));
    UseTable("7001\t[%s] %s %d\n");
    QStringList lines;
    Rules()->OnSlotRemoved(1, nullptr, 1, lines);
    EXPECT_EQ(lines, QStringList{"[Tapflow Plus] Rule:0 Condition:1 uses this slot"});
}

} // namespace
