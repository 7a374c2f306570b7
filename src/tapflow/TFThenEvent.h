#pragma once
// An action of a rule's THEN list: it runs when the rule's IF part is true.

#include "TFEvent.h"

class CTFThenEvent : public CTFEvent {
public:
    CTFThenEvent(int ownId, CTFRule* rule, CTFproperty* page, int ruleId, TFCanvasMetrics* metrics,
                 int thenElseType = kTFThen)
        : CTFEvent(ownId, rule, page, ruleId, metrics, thenElseType)
    {
    }
    ~CTFThenEvent() override;

    // CTFEvent::Init, the name "Action %d" and the add text "+Action %d" (own index + 1). 0.
    int Init(int* originY, int elseOriginY = 0);
};
