#include "TFRuleDependencies.h"

#include "MessageText.h"
#include "TFElseEvent.h"
#include "TFRule.h"
#include "TFThenEvent.h"
#include "TFTrigger.h"
#include "TFproperty.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

// What is about to change; picks the rows of the tables below and the word the check lines end in.
enum class Subject { Channel, SerialTag, Slot };

// The fields a rule item can name a channel, tag or slot by. A channel reference also holds the
// type the item was made for, which is what a type change breaks.
enum class ConditionRef {
    SourceChannel,    // source slot and channel, made for another type than the new one
    ComparandCounter, // a counter channel as comparand, made for another type
    SourceTag,        // source serial port and tag
    ComparandTag,     // a serial tag as comparand
    SourceSlot,       // source slot index
    ComparandSlot,    // the slot of a channel comparand
};
enum class ActionRef {
    OutputChannel,    // Word4 slot, Word5 channel, made for another type than Word1
    OutputSlot,       // Word4
    AnalogOutputSlot, // Word5; its channel and type are never compared
};

constexpr uint32_t KindsOf(std::initializer_list<int> kinds)
{
    uint32_t mask = 0;
    for (int kind : kinds)
        mask |= 1u << kind;
    return mask;
}
constexpr uint32_t kAnyKind = ~0u;
constexpr uint32_t KindRange(int first, int last)
{
    uint32_t mask = 0;
    for (int kind = first; kind <= last; ++kind)
        mask |= 1u << kind;
    return mask;
}

bool HasKind(uint32_t mask, int kind)
{
    return mask == kAnyKind || (kind >= 0 && kind < 32 && ((mask >> kind) & 1u) != 0);
}

// Comparison kinds that read a channel of a slot. The virtual channel (4) belongs here: the
// condition dialog offers virtual channels on every slot that has them, and a comparison on one
// must follow its slot like any other channel comparison.
constexpr uint32_t kSlotChannelKinds = KindsOf({kTFCompareAI, kTFCompareRelayCurrent, kTFCompareVC, kTFCompareCounter,
                                                kTFCompareRelayTotal, kTFCompareRTD, kTFCompareTC});

struct ConditionRow {
    Subject subject;
    int triggerType;
    uint32_t kinds;
    ConditionRef ref;
};

// Which conditions name the subject, and by what. A condition names it when any row of the
// subject that applies to its trigger type and kind finds it; the same rows say which fields a
// slot renumbering or tag shift moves.
constexpr ConditionRow kConditionRows[] = {
    {Subject::Channel, kTFTriggerEvent, KindsOf({kTFEventDI, kTFEventDO, kTFEventRelay}), ConditionRef::SourceChannel},
    {Subject::Channel, kTFTriggerComparison, KindsOf({kTFCompareCounter}), ConditionRef::SourceChannel},
    {Subject::Channel, kTFTriggerComparison, kAnyKind, ConditionRef::ComparandCounter},
    {Subject::SerialTag, kTFTriggerComparison, KindsOf({kTFCompareSerialTag}), ConditionRef::SourceTag},
    {Subject::SerialTag, kTFTriggerComparison, kAnyKind, ConditionRef::ComparandTag},
    {Subject::SerialTag, kTFTriggerEvent, KindsOf({kTFEventSerialTag}), ConditionRef::SourceTag},
    {Subject::Slot, kTFTriggerEvent, KindsOf({kTFEventDI, kTFEventDO, kTFEventRelay}), ConditionRef::SourceSlot},
    {Subject::Slot, kTFTriggerComparison, kSlotChannelKinds, ConditionRef::SourceSlot},
    {Subject::Slot, kTFTriggerComparison, kAnyKind, ConditionRef::ComparandSlot},
};

struct ActionRow {
    Subject subject;
    uint32_t kinds; // PropertyType of a device action
    ActionRef ref;
};

// Device actions only: message actions name no channel, tag or slot.
constexpr ActionRow kActionRows[] = {
    {Subject::Channel, KindRange(kTFActionDO, kTFActionRelay), ActionRef::OutputChannel},
    {Subject::Channel, KindsOf({kTFActionAnalogOutput}), ActionRef::AnalogOutputSlot},
    {Subject::Slot, KindRange(kTFActionDO, kTFActionRelay), ActionRef::OutputSlot},
    {Subject::Slot, KindsOf({kTFActionAnalogOutput}), ActionRef::AnalogOutputSlot},
};

// The channel, tag or slot a reporting operation asks about.
struct Target {
    int slot = 0;
    int channel = 0;
    int type = 0;
    int port = 0;
    int tag = 0;
};

constexpr int kAnyTriggerType = -1;

struct Query {
    Subject subject;
    Target target;
    // The data-type change of a tag reports either its comparisons or its event conditions.
    int triggerType = kAnyTriggerType;
};

const char* SubjectWord(Subject subject)
{
    switch (subject) {
    case Subject::Channel:
        return "channel";
    case Subject::SerialTag:
        return "Tag";
    case Subject::Slot:
        return "slot";
    }
    return "";
}

bool Names(ConditionRef ref, const CTFTrigger& trigger, const Target& x)
{
    const TFConditionData& d = *trigger.GetConditionData();
    switch (ref) {
    case ConditionRef::SourceChannel:
        return d.slot == x.slot && d.SourceChannel == x.channel && d.SourceRef != x.type;
    case ConditionRef::ComparandCounter:
        return trigger.UsesCounterChannelAsComparand(x.slot, x.channel, x.type);
    case ConditionRef::SourceTag:
        return d.SerialPort == x.port && d.SerialTag == x.tag;
    case ConditionRef::ComparandTag:
        return trigger.UsesSerialTagAsComparand(x.port, x.tag);
    case ConditionRef::SourceSlot:
        return d.slot == x.slot;
    case ConditionRef::ComparandSlot:
        return trigger.UsesSlotAsComparand(x.slot);
    }
    return false;
}

bool Names(ActionRef ref, const TFActionData& d, const Target& x)
{
    switch (ref) {
    case ActionRef::OutputChannel:
        return d.Word4 == x.slot && d.Word5 == x.channel && d.Word1 != x.type;
    case ActionRef::OutputSlot:
        return d.Word4 == x.slot;
    case ActionRef::AnalogOutputSlot:
        return d.Word5 == x.slot;
    }
    return false;
}

bool Names(Subject subject, const TFSnmpTrapVariable& v, const Target& x)
{
    if (v.enabled == 0)
        return false;
    switch (subject) {
    case Subject::Channel:
        return v.slot == x.slot && v.channelIndex == x.channel && v.channelType != x.type;
    case Subject::Slot:
        return v.slot == x.slot;
    case Subject::SerialTag:
        return false;
    }
    return false;
}

// The rows of the subject that apply to the condition (and to the query's trigger type).
template <class Visit>
void ForEachRow(Subject subject, int triggerType, const CTFTrigger& trigger, Visit visit)
{
    const TFConditionData& d = *trigger.GetConditionData();
    for (const ConditionRow& row : kConditionRows) {
        if (row.subject != subject || row.triggerType != d.TriggerType || !HasKind(row.kinds, d.Kind))
            continue;
        if (triggerType != kAnyTriggerType && row.triggerType != triggerType)
            continue;
        visit(row.ref);
    }
}

template <class Visit>
void ForEachRow(Subject subject, const TFActionData& d, Visit visit)
{
    if (d.EventType != kTFEventDevice)
        return;
    for (const ActionRow& row : kActionRows) {
        if (row.subject == subject && HasKind(row.kinds, d.PropertyType))
            visit(row.ref);
    }
}

bool Matches(const Query& q, const CTFTrigger& trigger)
{
    bool found = false;
    ForEachRow(q.subject, q.triggerType, trigger, [&](ConditionRef ref) { found = found || Names(ref, trigger, q.target); });
    return found;
}

bool Matches(const Query& q, const TFActionData& data)
{
    bool found = false;
    ForEachRow(q.subject, data, [&](ActionRef ref) { found = found || Names(ref, data, q.target); });
    return found;
}

// A renumbered slot or shifted tag range; only slot and tag references move.
struct Move {
    int oldSlot = 0;
    int newSlot = 0;
    int port = 0;
    int firstTag = 0;
    int delta = 0;
};

bool TagMoves(int port, int tag, const Move& m)
{
    return port == m.port && static_cast<uint32_t>(tag) >= static_cast<uint32_t>(m.firstTag);
}

void Apply(ConditionRef ref, CTFTrigger& trigger, const Move& m)
{
    TFConditionData& d = *trigger.GetConditionData();
    switch (ref) {
    case ConditionRef::SourceSlot:
        if (d.slot == m.oldSlot)
            d.slot = m.newSlot;
        break;
    case ConditionRef::ComparandSlot:
        trigger.RenumberComparandSlot(m.oldSlot, m.newSlot);
        break;
    case ConditionRef::SourceTag:
        if (TagMoves(d.SerialPort, d.SerialTag, m))
            d.SerialTag += m.delta;
        break;
    case ConditionRef::ComparandTag:
        trigger.ShiftComparandSerialTag(m.port, m.firstTag, m.delta);
        break;
    case ConditionRef::SourceChannel:
    case ConditionRef::ComparandCounter:
        break;
    }
}

void Apply(ActionRef ref, TFActionData& d, const Move& m)
{
    int32_t* word = nullptr;
    switch (ref) {
    case ActionRef::OutputSlot:
        word = &d.Word4;
        break;
    case ActionRef::AnalogOutputSlot:
        word = &d.Word5;
        break;
    case ActionRef::OutputChannel:
        break;
    }
    if (word && *word == m.oldSlot)
        *word = m.newSlot;
}

// The variable stays in its trap, no longer in use and pointing at nothing; what it was made
// for (channel type, data-center type, object index) stays for the trap page.
void ClearVariable(TFSnmpTrapVariable& v)
{
    v.enabled = 0;
    v.channel = nullptr;
    v.channelIndex = 0;
    v.slotObject = nullptr;
    v.slot = 0;
}

const char* ItemLabel(CTFRuleDependencies::ItemList item)
{
    switch (item) {
    case CTFRuleDependencies::kConditionItem:
        return "Condition";
    case CTFRuleDependencies::kThenItem:
        return "THEN";
    case CTFRuleDependencies::kElseItem:
        return "ELSE";
    }
    return "";
}

std::vector<CTFRule*> RulesInOrder(const CTFproperty& rules)
{
    std::vector<CTFRule*> list;
    for (int i = 0; i < rules.GetRuleCount(); ++i) {
        if (CTFRule* rule = rules.FindRule(i))
            list.push_back(rule);
    }
    return list;
}

// Every reporting operation: the rule items through the shared walk, then the trap variables.
void Walk(CTFproperty& rules, int checkOnly, const Query& q, QStringList& lines)
{
    const QString caption = QString::fromUtf8(CTFRuleDependencies::kRuleCaption);
    auto report = [&](CTFRuleDependencies::ItemList item, int ruleIndex, int ownId) {
        const QString text =
            checkOnly ? QString::asprintf("Rule:%d %s:%d uses this %s", ruleIndex, ItemLabel(item), ownId, SubjectWord(q.subject))
                      : CTFRuleDependencies::ItemDeletedText(item, ruleIndex, ownId);
        lines.append(CTFRuleDependencies::MakeLine(caption, text));
    };
    CTFRuleDependencies::WalkRuleItems(
        rules, checkOnly != 0, [&](const CTFTrigger& trigger) { return Matches(q, trigger); },
        [&](const CTFEvent& action) { return Matches(q, *action.GetActionData()); }, report);
    const QString trapCaption = QString::fromUtf8(CTFRuleDependencies::kTrapCaption);
    for (const auto& trap : rules.GetSnmpTrapList()->list) {
        for (int n = 0; n < static_cast<int>(trap->variables.size()); ++n) {
            TFSnmpTrapVariable& v = trap->variables[static_cast<size_t>(n)];
            if (!Names(q.subject, v, q.target))
                continue;
            // The trap's name is text of the user's, joined in front and never formatted.
            const QString tail = checkOnly ? QString::asprintf(" Variable %d uses this %s", n, SubjectWord(q.subject))
                                           : QString::asprintf(" Variable %d is deleted!", n);
            lines.append(CTFRuleDependencies::MakeLine(trapCaption, trap->name + tail));
            if (!checkOnly)
                ClearVariable(v);
        }
    }
}

// Moves the slot or tag references of every rule item and trap variable; subject picks which.
void Renumber(CTFproperty& rules, Subject subject, const Move& m)
{
    for (CTFRule* rule : RulesInOrder(rules)) {
        for (CTFTrigger* trigger : rule->GetTriggers())
            ForEachRow(subject, kAnyTriggerType, *trigger, [&](ConditionRef ref) { Apply(ref, *trigger, m); });
        auto moveAction = [&](CTFEvent* action) {
            TFActionData& data = *action->GetActionData();
            ForEachRow(subject, data, [&](ActionRef ref) { Apply(ref, data, m); });
        };
        for (CTFThenEvent* action : rule->GetThenEvents())
            moveAction(action);
        for (CTFElseEvent* action : rule->GetElseEvents())
            moveAction(action);
    }
    if (subject != Subject::Slot)
        return;
    for (const auto& trap : rules.GetSnmpTrapList()->list) {
        for (TFSnmpTrapVariable& v : trap->variables) {
            if (v.enabled != 0 && v.slot == m.oldSlot)
                v.slot = m.newSlot;
        }
    }
}

} // namespace

void CTFRuleDependencies::WalkRuleItems(CTFproperty& rules, bool checkOnly, const ConditionMatch& condition,
                                        const ActionMatch& action, const ItemReport& report)
{
    for (CTFRule* rule : RulesInOrder(rules)) {
        const int ruleIndex = rule->GetRuleIndex();
        auto walk = [&](const auto& items, ItemList list, const auto& matches, auto remove) {
            if (!matches)
                return;
            for (auto* item : items) {
                if (!matches(*item))
                    continue;
                const int ownId = item->GetOwnID();
                report(list, ruleIndex, ownId);
                if (!checkOnly)
                    remove(ownId);
            }
        };
        walk(rule->GetTriggers(), kConditionItem, condition, [&](int ownId) { rule->DeleteTrigger(ownId); });
        walk(rule->GetThenEvents(), kThenItem, action, [&](int ownId) { rule->RemoveThenEvent(ownId); });
        walk(rule->GetElseEvents(), kElseItem, action, [&](int ownId) { rule->RemoveElseEvent(ownId); });
    }
}

QString CTFRuleDependencies::MakeLine(const QString& caption, const QString& text)
{
    return FormatStringId(7001, "[%s] %s", qUtf8Printable(caption), qUtf8Printable(text));
}

QString CTFRuleDependencies::ItemDeletedText(ItemList item, int ruleIndex, int ownId)
{
    switch (item) {
    case kConditionItem:
        return FormatStringId(61308, "Rule:%d Condition:%d is deleted!", ruleIndex, ownId);
    case kThenItem:
        return FormatStringId(61310, "Rule:%d THEN:%d is deleted!", ruleIndex, ownId);
    case kElseItem:
        return FormatStringId(61312, "Rule:%d ELSE:%d is deleted!", ruleIndex, ownId);
    }
    return {};
}

void CTFRuleDependencies::OnChannelTypeChanged(int checkOnly, int slotIndex, int channelIndex, int newType,
                                               QStringList& lines)
{
    Walk(m_rules, checkOnly, {Subject::Channel, {.slot = slotIndex, .channel = channelIndex, .type = newType}}, lines);
}

void CTFRuleDependencies::OnSerialTagRemoved(int checkOnly, int port, int tagIndex, QStringList& lines)
{
    Walk(m_rules, checkOnly, {Subject::SerialTag, {.port = port, .tag = tagIndex}}, lines);
}

void CTFRuleDependencies::OnSerialTagDataTypeChanged(int checkOnly, int port, int tagIndex, int newDataType,
                                                     QStringList& lines)
{
    const int triggerType = newDataType == 1 ? kTFTriggerComparison : kTFTriggerEvent;
    Walk(m_rules, checkOnly, {Subject::SerialTag, {.port = port, .tag = tagIndex}, triggerType}, lines);
}

void CTFRuleDependencies::OnSlotRemoved(int checkOnly, int slotIndex, QStringList& lines)
{
    Walk(m_rules, checkOnly, {Subject::Slot, {.slot = slotIndex}}, lines);
}

void CTFRuleDependencies::OnSlotIndexChanged(int oldIndex, int newIndex)
{
    Renumber(m_rules, Subject::Slot, {.oldSlot = oldIndex, .newSlot = newIndex});
}

void CTFRuleDependencies::ShiftSerialTags(int port, int firstTag, int delta)
{
    Renumber(m_rules, Subject::SerialTag, {.port = port, .firstTag = firstTag, .delta = delta});
}
