#pragma once
// What the rules of a configuration hold of its channels, serial tags and expansion slots:
// finds the conditions, THEN and ELSE actions and SNMP trap variables that name one, reports
// them as dependency lines, removes or clears them once the user has confirmed the change, and
// moves their references when slots are renumbered or serial tags shift. Holds no state between
// calls; it works on the rule property it is given.

#include <QString>
#include <QStringList>

#include <functional>

class CTFEvent;
class CTFTrigger;
class CTFproperty;

class CTFRuleDependencies {
public:
    static constexpr const char* kRuleCaption = "Tapflow Plus";
    static constexpr const char* kTrapCaption = "SNMPTrap";

    // The three item lists of a rule, as the lines name them.
    enum ItemList : int { kConditionItem = 0, kThenItem = 1, kElseItem = 2 };

    explicit CTFRuleDependencies(CTFproperty& rules) : m_rules(rules) {}

    // Reporting operations. checkOnly 1 only appends a line per dependent item, in walk order
    // (rules in order, each rule's conditions, THEN and ELSE actions; then the trap variables);
    // checkOnly 0 finds the same items, appends each one's apply line and then removes it
    // (condition 0 and action 0 are reset) or clears the variable. Nothing depending, no line.
    void OnChannelTypeChanged(int checkOnly, int slotIndex, int channelIndex, int newType, QStringList& lines);
    void OnSerialTagRemoved(int checkOnly, int port, int tagIndex, QStringList& lines);
    // A comparison reading the tag depends on it only when the new data type is 1, an event
    // condition on the tag only when it is another type.
    void OnSerialTagDataTypeChanged(int checkOnly, int port, int tagIndex, int newDataType, QStringList& lines);
    void OnSlotRemoved(int checkOnly, int slotIndex, QStringList& lines);

    // Renumbering, without lines: every stored slot index equal to oldIndex becomes newIndex;
    // tags of the port from firstTag on (compared unsigned) move by delta.
    void OnSlotIndexChanged(int oldIndex, int newIndex);
    void ShiftSerialTags(int port, int firstTag, int delta);

    // The walk of every check that reports rule items: rules in order, each rule's conditions,
    // then THEN actions, then ELSE actions, each list over a copy taken before any of its items
    // goes. A null matcher examines nothing of its kind. For every item that matches, report is
    // called (it appends the item's lines) and then, unless checkOnly, the item is removed
    // (condition 0 and action 0 are reset); an item is not read again after its report.
    using ConditionMatch = std::function<bool(const CTFTrigger&)>;
    using ActionMatch = std::function<bool(const CTFEvent&)>;
    using ItemReport = std::function<void(ItemList item, int ruleIndex, int ownId)>;
    static void WalkRuleItems(CTFproperty& rules, bool checkOnly, const ConditionMatch& condition,
                              const ActionMatch& action, const ItemReport& report);

    // A dependency line: string 7001 "[%s] %s" with the caption and the text, both as plain
    // arguments, so neither ever acts as a format.
    static QString MakeLine(const QString& caption, const QString& text);
    // The apply texts of rule items (strings 61308, 61310 and 61312) through the checked
    // formatter.
    static QString ItemDeletedText(ItemList item, int ruleIndex, int ownId);

private:
    CTFproperty& m_rules;
};
