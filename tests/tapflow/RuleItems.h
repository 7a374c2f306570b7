#pragma once
// Rule items put in place for a test: the item made when missing, configured and holding the
// record given; gates used with a logic; links made on both sides, as the canvas makes them.

#include "TFElseEvent.h"
#include "TFGate.h"
#include "TFRule.h"
#include "TFThenEvent.h"
#include "TFTrigger.h"
#include "TFproperty.h"

// The rule with the index, adding empty rules up to it.
inline CTFRule* RuleAt(CTFproperty& rules, int ruleIndex)
{
    while (rules.GetRuleCount() <= ruleIndex)
        rules.AddRule(rules.GetRuleCount());
    return rules.FindRule(ruleIndex);
}

inline CTFTrigger* PutCondition(CTFRule& rule, int ownId, const TFConditionData& data)
{
    CTFTrigger* t = rule.FindTrigger(ownId);
    if (!t)
        t = rule.AddTrigger(ownId);
    *t->GetConditionData() = data;
    t->SetConfigured(1);
    return t;
}

template <class Event>
Event* PutAction(CTFRule& rule, Event* (CTFRule::*find)(int) const, Event* (CTFRule::*add)(int), int ownId,
                 const TFActionData& data)
{
    Event* e = (rule.*find)(ownId);
    if (!e)
        e = (rule.*add)(ownId);
    *e->GetActionData() = data;
    e->SetConfigured(1);
    return e;
}

inline CTFThenEvent* PutThen(CTFRule& rule, int ownId, const TFActionData& data)
{
    return PutAction(rule, &CTFRule::FindThenEvent, &CTFRule::AddThenEvent, ownId, data);
}

inline CTFElseEvent* PutElse(CTFRule& rule, int ownId, const TFActionData& data)
{
    return PutAction(rule, &CTFRule::FindElseEvent, &CTFRule::AddElseEvent, ownId, data);
}

inline CTFGate* UseGate(CTFRule& rule, int gateId, int logic)
{
    const int layer = gateId / 8 + 1;
    const int deep = gateId % 8;
    CTFGate* g = rule.FindGateById(gateId);
    if (!g)
        g = rule.AddGate(gateId, layer, deep, logic);
    g->SetLogicType(logic);
    g->SetUsed(1);
    rule.UpdateAddButtons(layer);
    return g;
}

inline void Feed(CTFGate* gate, CTFTrigger* condition)
{
    gate->AddConnectedTrigger(condition);
    condition->AddConnectedGate(gate);
}

inline void Feed(CTFGate* down, CTFGate* up)
{
    down->AddUpGate(up);
    up->AddDownGate(down);
}
