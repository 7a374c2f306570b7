#pragma once
// One logic gate of a rule's IF network: its place (layer and row), its logic, the conditions
// and gates it takes and the gates it feeds (every link held on both sides), its completeness,
// its live value in a simulation and its Group element in the rule's Gate_Group. Owned by its
// rule; the linked items belong to the rule too.

#include "TFBaseObj.h"
#include "TFCanvasArt.h"
#include "TFContextHit.h"
#include "TFGateLogic.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <vector>

class CTFRule;
class CTFTrigger;
class CTFproperty;
class CXMLNode;
class QPainter;
struct TFCanvasMetrics;

// The triple the rule, the gate dialog and the path generator pass around.
struct TFGatePosition {
    int layer = 0;
    int deep = 0;
    int logic = NONE_LOGIC;
    bool operator==(const TFGatePosition&) const = default;
};

// The three checks behind a gate's completeness, worked out from the network.
struct TFGateChecks {
    int present = 1;
    int inputsOk = 1;
    int outputOk = 1;
};

// One input's wire: its segments from the input's output point and where it meets the bus.
struct TFWire {
    std::vector<TFLine> segments;
    QPoint junction;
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
    // The same checks without storing anything.
    TFGateChecks Checks(int outputLevel) const;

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

    // Canvas layout, from the rule top and the canvas record (the 990 x 600 one without).
    // The top-left corner of the box at (layer, deep) in this gate's rule; (0, 0) for another
    // layer.
    QPoint GetGatePosition(int layer, int deep) const;
    // Middle of the box's right edge (its output) and left edge (its input).
    QPoint GetOutputPoint() const;
    QPoint GetInputPoint() const;
    // Box, header, add button, connection points, open-output marker and buses.
    void UpdateLayout();
    // The header rectangles, while the gate is not used.
    void UpdateGateRects();
    // The add button one row below, while the gate is used and shows it (layers 1 and 2).
    void UpdateAddButton();
    void BuildOutputStub();
    void CalcBusLayout();
    // One wire per input, conditions first, from the current links; then the bus line along the
    // gate's bus and the input line into the gate.
    void BuildWires();
    // (largest y, smallest y) of the wires' second end points and the input point.
    std::pair<int, int> GetBusSpan() const;
    // The wires of the inputs that are TRUE in the simulation, each on to the gate's input.
    void BuildLiveWires();

    QRect GetBoxRect() const { return m_boxRect; }
    QRect GetHeaderTextRect() const { return m_headerTextRect; }
    QRect GetHeaderBitmapRect() const { return m_headerBitmapRect; }
    QRect GetAddClickRect() const { return m_addClickRect; }
    QRect GetAddBitmapRect() const { return m_addBitmapRect; }
    const std::array<TFLine, 3>& GetStubLines() const { return m_stub; }
    // The bus x of each row of layers 1 and 2, the single layer-3 bus and the two drop channels.
    const std::array<int, 8>& GetLayer1Buses() const { return m_layer1Buses; }
    const std::array<int, 8>& GetLayer2Buses() const { return m_layer2Buses; }
    int GetLayer3Bus() const { return m_layer3Bus; }
    int GetDropChannel1() const { return m_drop1; }
    int GetDropChannel2() const { return m_drop2; }
    // The bus this gate's inputs meet on, and its label rectangle.
    int GetBusX() const;
    QRect GetBusLabelRect() const;
    const std::vector<TFWire>& GetWires() const { return m_wires; }
    const std::vector<TFWire>& GetLiveWires() const { return m_liveWires; }
    TFLine GetBusLine() const { return m_busLine; }
    TFLine GetInputLine() const { return m_inputLine; }
    QPoint GetInputJunction() const { return m_inputJunction; }
    float GetLabelFontSize() const { return m_labelFontSize; }

    // Paints the gate at its place less the scroll offset: pass 0 the gate, pass 1 only the
    // selection of the page's selected gate. 0.
    int Draw(QPainter& painter, int outputLevel, const TFGatePosition& selected, int noSelection, int pass,
             QPoint scroll);
    // The header opens the gate dialog (a rule with one unset condition gets message 60005), the
    // box selects the gate, the add button adds the next gate of the layer and opens the dialog
    // for it. 1 when the click was taken; in simulation mode every click is taken.
    int OnClick(QPoint point);
    // A used gate's box opens the gate dialog; 1 when confirmed, and in simulation mode.
    int OnDoubleClick(QPoint point);
    TFGateHit HitTest(QPoint point) const;
    // Over a used gate's box: its box and its layer's header text; 1.
    int GetToolTip(QPoint point, QRect& rect, QString& text) const;

private:
    // The wires of the inputs that pass the filter.
    template <class Take>
    std::vector<TFWire> WiresOf(Take take) const;
    void DrawWireSet(QPainter& painter, const std::vector<TFWire>& wires, QRgb color, int width, int dot) const;
    void DrawHeader(QPainter& painter) const;
    void DrawFrame(QPainter& painter, bool inputsSuit) const;
    void DrawPicture(QPainter& painter) const;
    void DrawBusLabels(QPainter& painter) const;
    bool IsSelected(const TFGatePosition& selected, int noSelection) const;
    void RefreshPage();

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
    float m_labelFontSize = 6.0f;

    QRect m_boxRect;
    QRect m_headerTextRect;
    QRect m_headerBitmapRect;
    QRect m_addClickRect;
    QRect m_addBitmapRect;
    std::array<TFLine, 3> m_stub{};
    std::array<int, 8> m_layer1Buses{};
    std::array<int, 8> m_layer2Buses{};
    int m_layer3Bus = 0;
    int m_drop1 = 0;
    int m_drop2 = 0;
    std::vector<TFWire> m_wires;
    std::vector<TFWire> m_liveWires;
    TFLine m_busLine;
    TFLine m_inputLine;
    QPoint m_inputJunction;
};
