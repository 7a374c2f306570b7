#pragma once
// Makes the rules of a series whose rules follow from its other settings, on every save: the
// rule property's rule list is filled from rule 0 onwards, one rule at a time.

class CDeviceConfig;
class CDeviceDataLoggingProperty;
class CDeviceVOPCProperty;
class CTFRule;
class CTFTrigger;
class CTFproperty;
class CTFEvent;

class CTFAutoRuleCreatorBase {
public:
    CTFAutoRuleCreatorBase(CTFproperty* property, CDeviceConfig* config);
    virtual ~CTFAutoRuleCreatorBase() = default;
    CTFAutoRuleCreatorBase(const CTFAutoRuleCreatorBase&) = delete;
    CTFAutoRuleCreatorBase& operator=(const CTFAutoRuleCreatorBase&) = delete;

    virtual int Create() = 0;

protected:
    // The rule at the counter, added when missing; the counter moves on.
    CTFRule* NextRule();
    // Condition ownId of the rule (added when missing) as an event of that kind on sourceRef,
    // configured and complete.
    CTFTrigger* TakeCondition(CTFRule* rule, int ownId, int kind, int sourceRef);
    // THEN (elseSide false) or ELSE action ownId as that kind with its words, configured.
    CTFEvent* TakeAction(CTFRule* rule, bool elseSide, int ownId, int kind, int word1, int word3);
    // Gate 0 emptied, OR, used and complete; every condition of the rule linked to it.
    void JoinConditionsByOr(CTFRule* rule);

    CDeviceConfig* m_config = nullptr;
    CTFproperty* m_property = nullptr;
    CDeviceVOPCProperty* m_vopc = nullptr;
    CDeviceDataLoggingProperty* m_dataLog = nullptr;
    int m_ruleCounter = 0;
};
