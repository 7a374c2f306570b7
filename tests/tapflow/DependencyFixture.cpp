/*
 * Builds rule conditions, actions and traps for tests and turns the resulting rule set into text
 * that can be compared. The free functions fill plain data records, the Put methods and AddTrap
 * place them in the rules of slot 0, and Snapshot and SavedRules read everything back, one as
 * readable lines and the other as saved XML. A test can take either one before and after an
 * operation and compare the two.
 */
#include "DependencyFixture.h"

#include "DeviceConfigSlot.h"
#include "TFGate.h"
#include "XMLNode.h"
#include "XMLParser.h"

#include <QRegularExpression>

TFConditionData EventOn(int kind, int slot, int channel, int sourceRef)
{
    TFConditionData d;
    d.TriggerType = kTFTriggerEvent;
    d.Kind = kind;
    d.slot = slot;
    d.SourceChannel = channel;
    d.SourceRef = sourceRef;
    return d;
}

// The source is named by port and tag, so slot and SourceChannel keep their defaults.
TFConditionData TagEvent(int port, int tag)
{
    TFConditionData d;
    d.TriggerType = kTFTriggerEvent;
    d.Kind = kTFEventSerialTag;
    d.SourceRef = 4;
    d.Comparison = kTFSerialTagTrue;
    d.SerialPort = port;
    d.SerialTag = tag;
    return d;
}

TFConditionData CompareOn(int kind, int slot, int channel, int sourceRef)
{
    // Starts from the event record and then overwrites the trigger type, so the order matters. The
    // comparison is with the constant 0 until Against or AgainstTag replaces it.
    TFConditionData d = EventOn(kind, slot, channel, sourceRef);
    d.TriggerType = kTFTriggerComparison;
    d.CompareType = kTFCompareConstant;
    d.Value = 0;
    return d;
}

TFConditionData TagCompare(int port, int tag)
{
    // The zeros only fill the slot and channel parameters; port and tag below name the source.
    TFConditionData d = CompareOn(kTFCompareSerialTag, 0, 0, 16);
    d.SerialPort = port;
    d.SerialTag = tag;
    return d;
}

// Takes the record by value and returns the changed copy, so the caller's own record stays as it
// was and calls can be nested, as in Against(CompareOn(...), ...).
TFConditionData Against(TFConditionData base, int otherKind, int slot, int channel, int dataType)
{
    base.CompareType = kTFCompareOtherData;
    // Value has two meanings: the constant itself in a constant comparison, and the kind of the
    // other operand here.
    base.Value = otherKind;
    base.slotComp = slot;
    base.CompChannel = channel;
    base.dataTypeComp = dataType;
    return base;
}

// Only the tag fields of the second operand are set. slotComp and CompChannel keep whatever base
// held.
TFConditionData AgainstTag(TFConditionData base, int port, int tag)
{
    base.CompareType = kTFCompareOtherData;
    base.Value = kTFCompareSerialTag;
    base.CompSerialPort = port;
    base.CompSerialTag = tag;
    return base;
}

// Sets words 1, 4 and 5 only; the other words, the target slot and the text keep their defaults.
TFActionData DeviceAction(int kind, int word1, int word4, int word5)
{
    TFActionData d;
    d.EventType = kTFEventDevice;
    d.PropertyType = kind;
    d.Word1 = word1;
    d.Word4 = word4;
    d.Word5 = word5;
    return d;
}

TFActionData MessageAction(int kind, int word1, int word4, int word5)
{
    TFActionData d = DeviceAction(kind, word1, word4, word5);
    // Set after DeviceAction, which has already stored the device event type.
    d.EventType = kTFEventMessage;
    return d;
}

TFSnmpTrapVariable Variable(int enabled, int slot, int channelIndex, int channelType)
{
    TFSnmpTrapVariable v;
    v.enabled = enabled;
    v.dataType = 1;
    v.slot = slot;
    // The same index goes into both objectIndex and channelIndex. The slotObject and channel
    // pointers are not set here.
    v.objectIndex = channelIndex;
    v.channelIndex = channelIndex;
    v.channelType = channelType;
    return v;
}

CTFproperty* DependencyTest::Rules() const
{
    // The cast is unchecked, so whatever slot 0 holds under kPropTapflow must be a CTFproperty.
    return static_cast<CTFproperty*>(Slot(0)->GetPropertyByType(kPropTapflow));
}

CTFTrigger* DependencyTest::PutCondition(int ruleIndex, int ownId, const TFConditionData& data)
{
    // The leading :: picks the free function. Without it the member of the same name would hide it
    // and the arguments would not fit. The name is built from rule and id, so condition 3 of rule
    // 2 is C2.3; actions use T and E in the same way.
    CTFTrigger* t = ::PutCondition(*RuleAt(ruleIndex), ownId, data);
    t->SetName(QStringLiteral("C%1.%2").arg(ruleIndex).arg(ownId));
    return t;
}

CTFThenEvent* DependencyTest::PutThen(int ruleIndex, int ownId, const TFActionData& data)
{
    CTFThenEvent* e = ::PutThen(*RuleAt(ruleIndex), ownId, data);
    e->SetName(QStringLiteral("T%1.%2").arg(ruleIndex).arg(ownId));
    return e;
}

CTFElseEvent* DependencyTest::PutElse(int ruleIndex, int ownId, const TFActionData& data)
{
    CTFElseEvent* e = ::PutElse(*RuleAt(ruleIndex), ownId, data);
    e->SetName(QStringLiteral("E%1.%2").arg(ruleIndex).arg(ownId));
    return e;
}

TFSnmpTrapItem* DependencyTest::AddTrap(const QString& name)
{
    auto trap = std::make_unique<TFSnmpTrapItem>();
    trap->name = name;
    // One more than the current number of traps, so the first gets 1. Ids stay distinct as long as
    // no trap is removed between calls.
    trap->uniqueId = static_cast<int>(Rules()->GetSnmpTrapList()->list.size()) + 1;
    // Taken before the move empties the local pointer. The list owns the trap, and the returned
    // pointer stays valid while the trap remains in it, even if the list grows.
    TFSnmpTrapItem* raw = trap.get();
    Rules()->GetSnmpTrapList()->list.push_back(std::move(trap));
    return raw;
}

namespace {

// Ids 1 and 3 give [1,3], and an empty list gives [].
QString Ids(const std::vector<int>& ids)
{
    QStringList parts;
    for (int id : ids)
        parts.append(QString::number(id));
    return u'[' + parts.join(u',') + u']';
}

// Addresses change from run to run, so text containing them can only be compared within one
// process.
QString Pointer(const void* p)
{
    return p ? QString::number(reinterpret_cast<quintptr>(p), 16) : QStringLiteral("-");
}

QString ConditionText(const CTFTrigger& t)
{
    const TFConditionData& d = *t.GetConditionData();
    std::vector<int> gates;
    for (CTFGate* g : t.GetConnectedGates())
        gates.push_back(g->GetGateID());
    // Each arg call fills the lowest-numbered marker left, so the calls must keep the order of the
    // numbers. The slot number is printed beside the slot pointer, so a change in just one of them
    // shows.
    return QStringLiteral("  C%1 %2 cfg=%3 tt=%4 kind=%5 ref=%6 cmp=%7 slot=%8/%9 ch=%10 tag=%11.%12 ct=%13 "
                          "value=%14 comp=%15/%16 ch=%17 dt=%18 tag=%19.%20 gates=%21")
        .arg(t.GetOwnID())
        .arg(t.GetName())
        .arg(t.IsConfigured())
        .arg(d.TriggerType)
        .arg(d.Kind)
        .arg(d.SourceRef)
        .arg(d.Comparison)
        .arg(d.slot)
        .arg(Pointer(d.SourceSlot))
        .arg(d.SourceChannel)
        .arg(d.SerialPort)
        .arg(d.SerialTag)
        .arg(d.CompareType)
        .arg(d.Value)
        .arg(d.slotComp)
        .arg(Pointer(d.CompSlot))
        .arg(d.CompChannel)
        .arg(d.dataTypeComp)
        .arg(d.CompSerialPort)
        .arg(d.CompSerialTag)
        .arg(Ids(gates));
}

// Both action lists hold CTFEvent objects, so the list letter passed in is what tells their lines
// apart.
QString ActionText(const char* list, const CTFEvent& e)
{
    const TFActionData& d = *e.GetActionData();
    return QStringLiteral("  %1%2 %3 cfg=%4 et=%5 pt=%6 w=%7,%8,%9,%10,%11,%12,%13,%14 target=%15 text=%16")
        .arg(QLatin1String(list))
        .arg(e.GetOwnID())
        .arg(e.GetName())
        .arg(e.IsConfigured())
        .arg(d.EventType)
        .arg(d.PropertyType)
        .arg(d.Word1)
        .arg(d.Word2)
        .arg(d.Word3)
        .arg(d.Word4)
        .arg(d.Word5)
        .arg(d.Word6)
        .arg(d.Word7)
        .arg(d.Word8)
        .arg(Pointer(d.TargetSlot))
        .arg(d.Text);
}

} // namespace

// Writes each rule with its conditions, then-actions, else-actions and gates, and the traps last.
// Items appear in list order, so a mere reordering also changes the text.
QString DependencyTest::Snapshot() const
{
    QStringList out;
    for (int r = 0; r < Rules()->GetRuleCount(); ++r) {
        const CTFRule* rule = Rules()->FindRule(r);
        out.append(QStringLiteral("Rule %1").arg(rule->GetRuleIndex()));
        for (const CTFTrigger* t : rule->GetTriggers())
            out.append(ConditionText(*t));
        for (const CTFEvent* e : rule->GetThenEvents())
            out.append(ActionText("T", *e));
        for (const CTFEvent* e : rule->GetElseEvents())
            out.append(ActionText("E", *e));
        for (const CTFGate* g : rule->GetGates()) {
            // Links are printed as ids from both ends, up and down, so a link removed on one side
            // only is visible.
            std::vector<int> inputs, up, down;
            for (const CTFTrigger* t : g->GetConnectedTriggers())
                inputs.push_back(t->GetOwnID());
            for (const CTFGate* u : g->GetUpGates())
                up.push_back(u->GetGateID());
            for (const CTFGate* d : g->GetDownGates())
                down.push_back(d->GetGateID());
            out.append(QStringLiteral("  G%1 used=%2 logic=%3 in=%4 up=%5 down=%6")
                           .arg(g->GetGateID())
                           .arg(g->IsUsed())
                           .arg(g->GetLogicType())
                           .arg(Ids(inputs), Ids(up), Ids(down)));
        }
    }
    for (const auto& trap : Rules()->GetSnmpTrapList()->list) {
        for (size_t n = 0; n < trap->variables.size(); ++n) {
            const TFSnmpTrapVariable& v = trap->variables[n];
            out.append(QStringLiteral("Trap %1 var %2 en=%3 dt=%4 slot=%5/%6 obj=%7 ch=%8/%9 type=%10")
                           .arg(trap->name)
                           .arg(n)
                           .arg(v.enabled)
                           .arg(v.dataType)
                           .arg(v.slot)
                           .arg(Pointer(v.slotObject))
                           .arg(v.objectIndex)
                           .arg(v.channelIndex)
                           .arg(Pointer(v.channel))
                           .arg(v.channelType));
        }
    }
    return out.join(u'\n');
}

QByteArray DependencyTest::SavedRules() const
{
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = parser->Create(QStringLiteral("ServiceConfiguration"));
    Rules()->SaveXML(root);
    QByteArray bytes;
    // The text is taken before the parser is released, as the parser cannot be used afterwards.
    parser->Print(bytes);
    CXMLParser_Release(parser);
    return bytes;
}

QStringList ItemKeys(const QStringList& lines)
{
    // Skips the leading bracketed part and captures either a rule item or a trap variable: "[x]
    // Rule:1 Then:2 more" gives "Rule:1 Then:2". A space must follow the number, so a line that
    // ends right there does not match.
    static const QRegularExpression item(QStringLiteral(R"(^\[[^\]]*\] (Rule:\d+ \w+:\d+|.* Variable \d+) )"));
    QStringList keys;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = item.match(line);
        // A line that does not match is kept whole behind a question mark, so the result has one
        // key per line and an unexpected line shows up in a comparison.
        keys.append(m.hasMatch() ? m.captured(1) : QStringLiteral("?") + line);
    }
    return keys;
}
