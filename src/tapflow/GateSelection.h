#pragma once
// The model side of the gate dialog: which conditions and gates it offers as inputs of one gate,
// and how its OK rewires the gate. The dialog and the tests share these.

#include "TFGate.h"

#include <QString>

#include <vector>

class CTFBaseObj;
class CTFRule;

struct TFGateInput {
    CTFBaseObj* object = nullptr; // a condition (type 0) or a gate (type 1) of the rule
    QString label;
    bool ticked = false; // already linked to the gate
};

// The entries of the "Connected Objects:" list for the gate at (layer, deep): conditions in
// own-index order, then gates in id order. Empty when the rule has no gate there.
std::vector<TFGateInput> OfferedGateInputs(const CTFRule& rule, int layer, int deep);

// The dialog's OK: the gate's inputs and every link to them go on both sides, then each ticked
// entry is linked both ways (a layer-1 gate takes conditions only; a gate is taken only from a
// lower layer of the same rule). The logic type is left to the caller. 0, or E_FAIL when the
// rule has no gate there.
int ApplyGateSelection(CTFRule& rule, int layer, int deep, const std::vector<CTFBaseObj*>& ticked);
