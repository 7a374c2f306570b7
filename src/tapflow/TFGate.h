#pragma once
// One logic gate of a rule's IF network: its place (layer and row), its logic, the conditions
// and gates it takes and the gates it feeds (every link held on both sides), its completeness,
// its live value in a simulation and its Group element in the rule's Gate_Group. Owned by its
// rule; the linked items belong to the rule too.

#include "TFBaseObj.h"
#include "TFGateLogic.h"

#include <vector>

class CTFRule;
class CTFTrigger;
class CTFproperty;
class CXMLNode;
struct TFCanvasMetrics;

// The triple the rule, the gate dialog and the path generator pass around.
struct TFGatePosition {
    int layer = 0;
    int deep = 0;
    int logic = NONE_LOGIC;
    bool operator==(const TFGatePosition&) const = default;
};

class CTFGate : public CTFBaseObj {
public:
    static constexpr int kBoxWidth = 48;
    static constexpr int kBoxHeight = 30;
    static constexpr int kRowGap = 37;
    static constexpr int kMaxDeep = 7;
    static constexpr int kOutputGateId = 16;

    CTFGate(CTFproperty* page, int gateId, int ruleId, int layer, int deep, int logic, CTFRule* rule,
            TFCanvasMetrics* metrics);
    ~CTFGate() override;

    // Shows the add button, stores the rule top, not used yet. 0.
    int Init(int ruleTop);

    bool GetGatePlace(int& layer, int& deep) const override;

    TFGatePosition GetLayerPosition() const { return {m_layer, m_deep, m_logic}; }
    int GetGateID() const { return m_gateId; }
    int GetLayerIndex() const { return m_layer; }
    int GetDeepIndex() const { return m_deep; }
    int GetLogicType() const { return m_logic; }
    void SetLogicType(int logic) { m_logic = logic; }
    void SetUsed(int used) { m_used = used; }
    int IsUsed() const { return m_used; }
    int GetRuleID() const { return m_ruleId; }
    void SetRuleID(int ruleId) { m_ruleId = ruleId; }
    int SetRuleTop(int top) { return m_ruleTop = top; }
    int GetRuleTop() const { return m_ruleTop; }
    int SetShowAddButton(int show) { return m_showAddButton = show; }
    // Flag 0; the canvas empties the add button's click rectangle with it.
    void HideAddButton() { m_showAddButton = 0; }
    int IsShowAddButton() const { return m_showAddButton; }
    // Whether the canvas shows the add button below this gate: layer 3 never has one.
    bool HasAddButton() const { return m_showAddButton && m_layer != GATE_LAYER_3; }
    void SetSimulationMode(int mode) { m_simulationMode = mode; }
    int GetSimulationMode() const { return m_simulationMode; }
    CTFRule* GetRule() const { return m_rule; }
    CTFproperty* GetPage() const { return m_page; }
    TFCanvasMetrics* GetMetrics() const { return m_metrics; }
    // 1 for the first gate of its layer (0, 8, 16), which always exists.
    bool IsFirstGate() const { return m_deep == 0; }

    // Completeness. ResetComplete sets all four flags; a value of 1 from outside the rule's own
    // refresh (the automatic rules) also holds the gate complete until it is rewired or deleted.
    void ResetComplete(int value);
    // Back to 1 after a structural change, without holding the gate complete.
    void ClearCompleteMarks();
    void ReleaseForcedComplete() { m_forcedComplete = 0; }
    int IsComplete() const { return m_complete; }
    int IsPresent() const { return m_present; }
    int IsInputsOk() const { return m_inputsOk; }
    int IsOutputOk() const { return m_outputOk; }
    // Works the three flags out from the model, as the drawing shows them, and stores them and
    // their conjunction. outputLevel: 2 when gate 16 is used, 1 when gate 8 is, else 0.
    int UpdateComplete(int outputLevel);

    // Copies of the link lists, in link order.
    std::vector<CTFTrigger*> GetConnectedTriggers() const { return m_triggers; }
    std::vector<CTFGate*> GetUpGates() const { return m_upGates; }
    std::vector<CTFGate*> GetDownGates() const { return m_downGates; }
    int GetInputCount() const { return static_cast<int>(m_triggers.size() + m_upGates.size()); }

    // One side of a link each; append without a duplicate check. 0.
    int AddConnectedTrigger(CTFTrigger* trigger);
    int AddUpGate(CTFGate* gate);
    int AddDownGate(CTFGate* gate);
    int ClearConnectedTriggers();
    int ClearUpGates();
    int ClearDownGates();
    // The first entry with the same own index, or at that layer and row: 0 when removed or the
    // list is empty, 1 when not found.
    int RemoveConnectedTrigger(const CTFTrigger* trigger);
    int RemoveConnectedTriggerById(int ownId);
    int RemoveDownGate(int layer, int deep);
    int RemoveUpGate(int layer, int deep);

    // The simulated output from the conditions' live states and the up gates' last outputs
    // (gates are evaluated in ascending id, so up gates come first); stored and returned.
    int EvaluateOutput();
    int GetSimulatedOutput() const { return m_simulatedOutput; }

    // The Group element under Gate_Group; nothing for a gate that is not used. 0.
    int SaveGateXML(CXMLNode* gateGroup) const;

private:
    CTFproperty* m_page = nullptr;
    const int m_gateId;
    int m_ruleId = 0;
    const int m_layer;
    const int m_deep;
    int m_logic = NONE_LOGIC;
    int m_used = 0;
    CTFRule* m_rule = nullptr;
    TFCanvasMetrics* m_metrics = nullptr;
    std::vector<CTFTrigger*> m_triggers;
    std::vector<CTFGate*> m_upGates;
    std::vector<CTFGate*> m_downGates;
    int m_present = 1;
    int m_inputsOk = 1;
    int m_outputOk = 1;
    int m_complete = 1;
    int m_forcedComplete = 0;
    int m_simulationMode = 0;
    int m_simulatedOutput = 1;
    int m_showAddButton = 0;
    int m_ruleTop = 0;
};
