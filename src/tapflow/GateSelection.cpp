/*
 * Works out which conditions and gates may feed one gate of a rule, and rebuilds that gate's links
 * from the user's ticks. Links are stored on both ends, so rewiring first strips the gate from
 * each trigger and gate that names it, then adds the accepted entries in pairs. Applying checks
 * membership, layer and duplicates again, but not the finer rules by which entries were offered.
 */
#include "GateSelection.h"

#include "ResultCodes.h"
#include "StringTable.h"
#include "TFRule.h"
#include "TFTrigger.h"

#include <algorithm>

namespace {

constexpr int kLogicNameIds[] = {60002, 60003, 60004}; // AND, OR, NOT

QString GateLabel(const CTFGate& gate)
{
    // The logic type indexes the name table directly, so a value outside the range must not reach
    // it; such a gate is labelled with its layer and depth alone.
    const int logic = gate.GetLogicType();
    const QString name = logic >= AND_LOGIC && logic <= NOT_LOGIC ? LoadStr(kLogicNameIds[logic]) : QString();
    return QStringLiteral("Layer %1 Deep %2, ").arg(gate.GetLayerIndex()).arg(gate.GetDeepIndex()) + name;
}

// Compares bare addresses, so the item should be passed as the list's own pointer type; a pointer
// to a base class may hold a different address.
template <class T>
bool Holds(const std::vector<T*>& list, const void* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool FeedsLayerAbove(const CTFTrigger& trigger, int layer)
{
    const std::vector<CTFGate*> gates = trigger.GetConnectedGates();
    return std::any_of(gates.begin(), gates.end(), [layer](const CTFGate* g) { return g->GetLayerIndex() > layer; });
}

} // namespace

std::vector<TFGateInput> OfferedGateInputs(const CTFRule& rule, int layer, int deep)
{
    std::vector<TFGateInput> offered;
    const CTFGate* gate = rule.FindGate(layer, deep);
    if (!gate)
        return offered;
    const std::vector<CTFTrigger*> linked = gate->GetConnectedTriggers();
    const std::vector<CTFGate*> ups = gate->GetUpGates();
    for (CTFTrigger* t : rule.GetTriggers()) {
        if (!t->IsConfigured())
            continue;
        const bool here = Holds(linked, t);
        // Layer 1 may share a condition with other layer-1 gates; higher layers take a condition
        // that feeds no gate yet, or one they already hold.
        const bool offer = layer == GATE_LAYER_1 ? !FeedsLayerAbove(*t, GATE_LAYER_1)
                                                 : (t->GetConnectedGateCount() == 0 || here);
        if (offer)
            offered.push_back({t, t->GetName(), here});
    }
    if (layer == GATE_LAYER_1)
        return offered;
    for (CTFGate* g : rule.GetGates()) {
        if (!g->IsUsed() || g->GetLayerIndex() >= layer)
            continue;
        const bool here = Holds(ups, g);
        // A layer-2 gate may share a lower gate with others, unless that gate already feeds layer
        // 3. Above layer 2, any used layer-2 gate is offered, but a layer-1 gate only if it feeds
        // nothing yet or already feeds this gate.
        bool offer = false;
        if (layer == GATE_LAYER_2) {
            const std::vector<CTFGate*> downs = g->GetDownGates();
            offer = std::none_of(downs.begin(), downs.end(), [](const CTFGate* d) { return d->GetLayerIndex() == GATE_LAYER_3; });
        } else {
            offer = g->GetLayerIndex() == GATE_LAYER_2 || g->GetDownGates().empty() || here;
        }
        if (offer)
            offered.push_back({g, GateLabel(*g), here});
    }
    return offered;
}

int ApplyGateSelection(CTFRule& rule, int layer, int deep, const std::vector<CTFBaseObj*>& ticked)
{
    CTFGate* gate = rule.FindGate(layer, deep);
    if (!gate)
        return E_FAIL;
    gate->ClearConnectedTriggers();
    gate->ClearUpGates();
    gate->ReleaseForcedComplete();
    // Each remove takes one entry; a list holds the gate at most as often as it is long.
    for (CTFTrigger* t : rule.GetTriggers())
        for (int i = t->GetConnectedGateCount(); i > 0; --i)
            if (t->RemoveConnectedGate(layer, deep) != 0)
                break;
    for (CTFGate* g : rule.GetGates())
        for (size_t i = g->GetDownGates().size(); i > 0; --i)
            if (g->RemoveDownGate(layer, deep) != 0)
                break;
    const std::vector<CTFTrigger*> triggers = rule.GetTriggers();
    const std::vector<CTFGate*> gates = rule.GetGates();
    for (CTFBaseObj* object : ticked) {
        if (!object)
            continue;
        if (object->GetType() == kTFObjCondition) {
            auto* t = static_cast<CTFTrigger*>(object);
            // Entries from another rule are dropped, and so are repeats: if a condition is ticked
            // twice, the second pass finds it already linked.
            if (!Holds(triggers, t) || Holds(gate->GetConnectedTriggers(), t))
                continue;
            gate->AddConnectedTrigger(t);
            t->AddConnectedGate(gate);
        } else if (object->GetType() == kTFObjGate && layer != GATE_LAYER_1) {
            auto* up = static_cast<CTFGate*>(object);
            // Inputs must come from a strictly lower layer, which rules out loops. A layer-2 gate
            // accepts layer 1 but refuses layers 2 and 3, itself included.
            if (!Holds(gates, up) || up->GetLayerIndex() >= layer || Holds(gate->GetUpGates(), up))
                continue;
            gate->AddUpGate(up);
            up->AddDownGate(gate);
        }
    }
    rule.ResetCompleteFlags();
    return 0;
}
