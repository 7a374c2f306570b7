/*
 * Supplies the steps a derived creator combines to fill a property's rule list: take the next
 * rule, set its conditions and actions, join the conditions. Rules, conditions and actions are
 * looked up by id and overwritten, and added only when missing, so a repeated run reuses them.
 */
#include "TFAutoRuleCreatorBase.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "TFElseEvent.h"
#include "TFGate.h"
#include "TFRule.h"
#include "TFThenEvent.h"
#include "TFTrigger.h"
#include "TFproperty.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceVOPCProperty.h"

CTFAutoRuleCreatorBase::CTFAutoRuleCreatorBase(CTFproperty* property, CDeviceConfig* config)
    : m_config(config), m_property(property)
{
    // Both properties are sought on slot 0 and stay null when the configuration, the slot or the
    // property is absent, so derived classes must test them.
    CDeviceConfigSlot* main = config ? config->GetSlot(0) : nullptr;
    if (main) {
        m_vopc = dynamic_cast<CDeviceVOPCProperty*>(main->GetPropertyByType(kPropVOPC));
        m_dataLog = dynamic_cast<CDeviceDataLoggingProperty*>(main->GetPropertyByType(kPropDataLogging));
    }
}

CTFRule* CTFAutoRuleCreatorBase::NextRule()
{
    CTFRule* rule = m_property->FindRule(m_ruleCounter);
    if (!rule)
        rule = m_property->AddRule(m_ruleCounter);
    // The first call uses rule id 0, the next 1, and so on for this object's lifetime.
    ++m_ruleCounter;
    return rule;
}

CTFTrigger* CTFAutoRuleCreatorBase::TakeCondition(CTFRule* rule, int ownId, int kind, int sourceRef)
{
    CTFTrigger* t = rule->FindTrigger(ownId);
    if (!t)
        t = rule->AddTrigger(ownId);
    if (!t)
        return nullptr;
    TFConditionData* d = t->GetConditionData();
    d->TriggerType = kTFTriggerEvent;
    d->Kind = kind;
    d->SourceRef = sourceRef;
    rule->SetTriggerConfigured(ownId, 1);
    t->SetConfigured(1);
    t->SetComplete(1);
    return t;
}

CTFEvent* CTFAutoRuleCreatorBase::TakeAction(CTFRule* rule, bool elseSide, int ownId, int kind, int word1, int word3)
{
    CTFEvent* e = nullptr;
    if (elseSide) {
        e = rule->FindElseEvent(ownId);
        if (!e)
            e = rule->AddElseEvent(ownId);
    } else {
        e = rule->FindThenEvent(ownId);
        if (!e)
            e = rule->AddThenEvent(ownId);
    }
    if (!e)
        return nullptr;
    TFActionData* d = e->GetActionData();
    d->PropertyType = kind;
    d->Word1 = word1;
    // The words not set here and the target slot keep what a reused action held; a caller that
    // needs them sets them on the returned event.
    d->Word2 = 0;
    d->Word3 = word3;
    if (elseSide)
        rule->SetElseConfigured(ownId, 1);
    else
        rule->SetThenConfigured(ownId, 1);
    e->SetConfigured(1);
    return e;
}

// Call this after the rule's last TakeCondition, since it links only the conditions present now.
void CTFAutoRuleCreatorBase::JoinConditionsByOr(CTFRule* rule)
{
    CTFGate* gate = rule->FindGateById(0);
    if (!gate)
        return;
    gate->ClearConnectedTriggers();
    gate->ClearUpGates();
    gate->SetLogicType(OR_LOGIC);
    if (CTFGate* again = rule->FindGate(1, 0)) {
        again->SetUsed(1);
        again->ResetComplete(1);
    }
    for (CTFTrigger* t : rule->GetTriggers()) {
        gate->AddConnectedTrigger(t);
        t->AddConnectedGate(gate);
    }
}
