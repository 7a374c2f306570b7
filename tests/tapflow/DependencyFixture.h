#pragma once
// Rules of the rule-item test configuration built for the dependency tests: condition and
// action records by what they name, items put into rules with gate links, SNMP trap variables,
// and a full text form of every rule item and variable to compare before and after a pass.

#include "RuleItemFixture.h"
#include "RuleItems.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Condition records by what they watch (slot and channel index, or serial port and tag).
TFConditionData EventOn(int kind, int slot, int channel, int sourceRef);
TFConditionData TagEvent(int port, int tag);
TFConditionData CompareOn(int kind, int slot, int channel, int sourceRef);
TFConditionData TagCompare(int port, int tag);
// The comparison compared with a channel of a slot, or with a serial tag.
TFConditionData Against(TFConditionData base, int otherKind, int slot, int channel, int dataType);
TFConditionData AgainstTag(TFConditionData base, int port, int tag);
// A device action (EventType 0) with Word1, Word4 and Word5; a message action (EventType 1).
TFActionData DeviceAction(int kind, int word1, int word4, int word5);
TFActionData MessageAction(int kind, int word1, int word4, int word5);
TFSnmpTrapVariable Variable(int enabled, int slot, int channelIndex, int channelType);

class DependencyTest : public RuleItemTest {
protected:
    CTFproperty* Rules() const;
    CTFRule* RuleAt(int ruleIndex) { return ::RuleAt(*Rules(), ruleIndex); }
    // The items of rule r are named "C<r>.<own index>", "T<r>.<i>" and "E<r>.<i>".
    CTFTrigger* PutCondition(int ruleIndex, int ownId, const TFConditionData& data);
    CTFThenEvent* PutThen(int ruleIndex, int ownId, const TFActionData& data);
    CTFElseEvent* PutElse(int ruleIndex, int ownId, const TFActionData& data);
    CTFGate* UseGate(int ruleIndex, int gateId, int logic) { return ::UseGate(*RuleAt(ruleIndex), gateId, logic); }
    TFSnmpTrapItem* AddTrap(const QString& name);

    // Every field of every rule item, gate link and trap variable, one line each.
    QString Snapshot() const;
    // The rule property's subtree as the configuration writes it.
    QByteArray SavedRules() const;
};

// Each line's rule-and-item words, "Rule:2 Condition:1" or "Trap_1 Variable 0", so a check
// line and the apply line of the same item give the same key.
QStringList ItemKeys(const QStringList& lines);
