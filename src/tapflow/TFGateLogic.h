#pragma once
// The logic of a rule gate and the layers of the gate network, as the gate records, the path
// generator and the rule's XML carry them.

enum TFGateLogic : int {
    AND_LOGIC = 0,
    OR_LOGIC = 1,
    NOT_LOGIC = 2,
    NONE_LOGIC = 3, // no logic chosen yet
};

enum TFGateLayer : int {
    GATE_LAYER_1 = 1,
    GATE_LAYER_2 = 2,
    GATE_LAYER_3 = 3,
};

// Gate id of a (layer, deep index) position: 0-7 in layer 1, 8-15 in layer 2, 16 in layer 3.
constexpr int TFGateId(int layer, int deep) { return 8 * (layer - 1) + deep; }
