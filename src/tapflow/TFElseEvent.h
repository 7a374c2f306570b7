#pragma once
// An action of a rule's ELSE list: it runs when the rule's IF part is false.

#include "TFEvent.h"

class CTFElseEvent : public CTFEvent {
public:
    CTFElseEvent(int ownId, CTFRule* rule, CTFproperty* page, int ruleId, TFCanvasMetrics* metrics,
                 int thenElseType = kTFElse)
        : CTFEvent(ownId, rule, page, ruleId, metrics, thenElseType)
    {
    }
    ~CTFElseEvent() override;

    // CTFEvent::Init with the ELSE origin, the name "Action %d" and the add text "+Action %d"
    // (own index + 1). 0.
    int Init(int* originY, int elseOriginY = 0);
};
