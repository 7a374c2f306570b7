#pragma once
// The items a right click on the rule canvas lies on: one condition, one THEN action, one ELSE
// action and one gate at most, each with the rule it belongs to and a hit flag. The canvas's
// "Delete..." command removes exactly what it holds.

struct TFItemHit {
    int ruleIndex = 0;
    int ownIndex = 0;
    int hit = 0;
    bool operator==(const TFItemHit&) const = default;
};

struct TFGateHit {
    int ruleIndex = 0;
    int layer = 0;
    int deep = 0;
    int logic = 0;
    int hit = 0;
    bool operator==(const TFGateHit&) const = default;
};

struct TFContextHit {
    TFItemHit condition;
    TFItemHit thenAction;
    TFItemHit elseAction;
    TFGateHit gate;

    bool Any() const { return condition.hit || thenAction.hit || elseAction.hit || gate.hit; }
    void ClearFlags()
    {
        condition.hit = 0;
        thenAction.hit = 0;
        elseAction.hit = 0;
        gate.hit = 0;
    }
    bool operator==(const TFContextHit&) const = default;
};
