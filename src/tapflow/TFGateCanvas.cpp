// The gate on the rule canvas: its box, header and add button, its bus and the wires of its
// inputs as the links make them, how it is painted, and what a click over it does.

#include "TFGate.h"

#include "Prompter.h"
#include "StringTable.h"
#include "TFCanvasMetrics.h"
#include "TFItemDialogs.h"
#include "TFRule.h"
#include "TFTrigger.h"
#include "TFproperty.h"

#include <QPainter>

#include <algorithm>

namespace {

// Vertical distance between the tops of two neighbouring rows of boxes, which GetGatePosition
// multiplies by the deep index.
constexpr int kRowStep = CTFGate::kBoxHeight + CTFGate::kRowGap; // 67
constexpr int kFirstRowOffset = 27 + 37;
constexpr int kHeaderTextId = 60006; // "+ Logic Layer1", then 2 and 3
constexpr int kTwoConditionsFirstId = 60005;
// Drop of a condition's wire that passes layer 1 on its way to a later layer: leaving at y 100, it
// runs on at y 142.
constexpr int kConditionDrop = 42;
constexpr int kGateDrop = 32;
constexpr int kHeaderPictures[] = {kTFPicLayer1, kTFPicLayer2, kTFPicLayer3};

// Relies on consecutive string ids: layer 3 reads 60006 + 3 - 1 = 60008. The layer is not clamped
// here, so it has to be 1 to 3.
QString HeaderText(int layer)
{
    return LoadStr(kHeaderTextId + layer - 1);
}

// Clamps before indexing, so layer 0 takes the first picture and layer 4 the third instead of
// reading outside the array.
int HeaderPicture(int layer)
{
    return kHeaderPictures[std::clamp(layer, 1, 3) - 1];
}

} // namespace

// Splits the canvas left of the action column into four columns, centres the box in the column its
// layer selects and shifts it by a fixed amount. With actionColumnX 825 a column is (825 - 25) / 4
// = 200, and layer 1 starts at (200 - kBoxWidth) / 2 + 231. An unknown layer gives 0, 0 whatever
// the row.
QPoint CTFGate::GetGatePosition(int layer, int deep) const
{
    const TFCanvasMetrics& m = TFMetricsOr(m_metrics);
    const int column = (m.actionColumnX - 25) / 4;
    int x = 0;
    switch (layer) {
    case GATE_LAYER_1:
        x = (column - kBoxWidth) / 2 + column + 31;
        break;
    case GATE_LAYER_2:
        x = (column - kBoxWidth) / 2 + 2 * column + 11;
        break;
    case GATE_LAYER_3:
        x = (column - kBoxWidth) / 2 + 3 * column - 9;
        break;
    default:
        return {0, 0};
    }
    // Row 0 starts 64 below the rule's top and row 2 starts 64 + 2 * 67 = 198 below it.
    return {x, m_ruleTop + kFirstRowOffset + kRowStep * deep};
}

// Wires to later gates start here. It is computed from layer and deep index rather than m_boxRect,
// so an up gate can be asked before its own layout has been updated.
QPoint CTFGate::GetOutputPoint() const
{
    const QPoint box = GetGatePosition(m_layer, m_deep);
    return {box.x() + 50, box.y() + 15};
}

QPoint CTFGate::GetInputPoint() const
{
    const QPoint box = GetGatePosition(m_layer, m_deep);
    return {box.x() - 1, box.y() + 15};
}

// Reads m_boxRect, so the box must be set first. A used gate gets empty header rectangles, which
// makes DrawHeader return early and keeps OnClick from taking a click as one on the header.
void CTFGate::UpdateGateRects()
{
    if (m_used) {
        m_headerTextRect = QRect();
        m_headerBitmapRect = QRect();
        return;
    }
    const QPoint p = m_boxRect.topLeft();
    m_headerTextRect = QRect(p.x() - 14, p.y() - 15, 82, 35);
    m_headerBitmapRect = QRect(p.x() - 15, p.y(), 78, 30);
}

// Places the button where the next gate of the layer would go, one row down. Empty rectangles
// stand for no button: OnClick finds no point in them and Draw skips the picture. That is the case
// for an unused gate, during simulation and from row kMaxDeep on.
void CTFGate::UpdateAddButton()
{
    if (!HasAddButton() || !m_used || m_simulationMode == 1 || m_deep >= kMaxDeep) {
        m_addClickRect = QRect();
        m_addBitmapRect = QRect();
        return;
    }
    const QPoint next = GetGatePosition(m_layer, m_deep + 1);
    m_addClickRect = QRect(next.x() - 14, next.y(), 82, 30);
    m_addBitmapRect = QRect(next.x() - 15, next.y(), 78, 30);
}

void CTFGate::BuildOutputStub()
{
    const QPoint out = GetOutputPoint();
    TFLine stub[3];
    TFStubLines(out.x(), out.y(), stub);
    std::copy(std::begin(stub), std::end(stub), m_stub.begin());
}

// Gives each row of layers 1 and 2 its own vertical bus, so buses of neighbouring rows do not lie
// on top of each other. With x1 = 300 and e = 5, row 0 gets 300 - 5 - 40 = 255 and row 7 gets 290.
// The drop channels lie one step further left, here at 250. Layer 3 has a single bus.
void CTFGate::CalcBusLayout()
{
    const TFCanvasMetrics& m = TFMetricsOr(m_metrics);
    const int column = (m.actionColumnX - 25) / 4;
    const int x1 = GetGatePosition(GATE_LAYER_1, 0).x();
    const int x2 = GetGatePosition(GATE_LAYER_2, 0).x();
    const int x3 = GetGatePosition(GATE_LAYER_3, 0).x();
    const int e = (x1 - (column - 122) / 2 - 127) / 10;
    const int c = (x2 - x1 - 48) / 10;
    for (int i = 0; i < 8; ++i) {
        m_layer1Buses[static_cast<size_t>(i)] = x1 - 5 - (8 - i) * e;
        m_layer2Buses[static_cast<size_t>(i)] = x2 - 5 - (8 - i) * c;
    }
    m_drop1 = x1 - 5 - 9 * e;
    m_drop2 = x2 - 5 - 9 * c;
    m_layer3Bus = x3 - (x3 - 48 - x2) / 2;
}

int CTFGate::GetBusX() const
{
    // The index is limited to 0 through kMaxDeep before it selects a bus, so a negative deep index
    // uses the bus of row 0.
    const size_t row = static_cast<size_t>(std::clamp(m_deep, 0, kMaxDeep));
    switch (m_layer) {
    case GATE_LAYER_1:
        return m_layer1Buses[row];
    case GATE_LAYER_2:
        return m_layer2Buses[row];
    default:
        return m_layer3Bus;
    }
}

QRect CTFGate::GetBusLabelRect() const
{
    return QRect(GetBusX() - 8, m_ruleTop + 61, 16, 8);
}

// The box comes first because UpdateGateRects derives the header from it. Call this again after
// m_used, the layer or the rule's top has changed, as the stored rectangles do not follow by
// themselves.
void CTFGate::UpdateLayout()
{
    m_boxRect = QRect(GetGatePosition(m_layer, m_deep), QSize(kBoxWidth, kBoxHeight));
    UpdateGateRects();
    UpdateAddButton();
    BuildOutputStub();
    CalcBusLayout();
}

// Builds one wire per input whose state passes the predicate, each ending in a junction on this
// gate's bus. BuildWires accepts every input, BuildLiveWires only those that are not 0. Both call
// CalcBusLayout first, since GetBusX and the drop channels read its results.
template <class Take>
std::vector<TFWire> CTFGate::WiresOf(Take take) const
{
    const int bus = GetBusX();
    std::vector<TFWire> wires;
    // Goes right to the channel, down by drop, then on to the bus, so the wire crosses a layer in
    // between below the row it started from.
    auto dropped = [bus](QPoint from, int channel, int drop) {
        TFWire wire;
        wire.segments = {{from.x(), from.y(), channel, from.y()},
                         {channel, from.y(), channel, from.y() + drop},
                         {channel, from.y() + drop, bus, from.y() + drop}};
        wire.junction = {bus, from.y() + drop};
        return wire;
    };
    auto straight = [bus](QPoint from) {
        TFWire wire;
        wire.segments = {{from.x(), from.y(), bus, from.y()}};
        wire.junction = {bus, from.y()};
        return wire;
    };
    for (const CTFTrigger* t : m_triggers) {
        if (!take(t->GetLiveState()))
            continue;
        const QPoint from = t->GetOutputPoint();
        // Conditions reach a layer-1 gate directly; for layers 2 and 3 they have layer 1 in their
        // way and take the channel left of it.
        wires.push_back(m_layer == GATE_LAYER_1 ? straight(from) : dropped(from, m_drop1, kConditionDrop));
    }
    for (const CTFGate* up : m_upGates) {
        if (!take(up->m_simulatedOutput))
            continue;
        const QPoint from = up->GetOutputPoint();
        // Only a layer-1 gate feeding layer 3 skips a layer, so only that pair needs the channel
        // left of layer 2.
        const bool viaChannel = m_layer == GATE_LAYER_3 && up->m_layer == GATE_LAYER_1;
        wires.push_back(viaChannel ? dropped(from, m_drop2, kGateDrop) : straight(from));
    }
    return wires;
}

void CTFGate::BuildWires()
{
    CalcBusLayout();
    m_wires = WiresOf([](int) { return true; });
    const QPoint in = GetInputPoint();
    const int bus = GetBusX();
    // GetBusSpan reads m_wires, so the wires have to be assigned before this call. It returns the
    // larger y first, which on the canvas is the bottom.
    const auto [bottom, top] = GetBusSpan();
    m_busLine = {bus, top, bus, bottom};
    m_inputLine = {in.x() - 2, in.y(), bus, in.y()};
    m_inputJunction = {bus, in.y()};
}

// Starts from the gate's own input row, so the bus reaches that row even if all wires arrive above
// or below it. Without wires both ends are equal.
std::pair<int, int> CTFGate::GetBusSpan() const
{
    const int inputY = GetInputPoint().y();
    int largest = inputY;
    int smallest = inputY;
    for (const TFWire& wire : m_wires) {
        for (const TFLine& segment : wire.segments) {
            largest = std::max(largest, segment.y2);
            smallest = std::min(smallest, segment.y2);
        }
    }
    return {largest, smallest};
}

// Unlike the plain wires, each live wire carries its own way along the bus and into the gate. Only
// the stretch between its junction and the input row is coloured, not the whole bus.
void CTFGate::BuildLiveWires()
{
    CalcBusLayout();
    m_liveWires = WiresOf([](int value) { return value != 0; });
    const int bus = GetBusX();
    const QPoint in = GetInputPoint();
    const int boxX = in.x() + 1;
    for (TFWire& wire : m_liveWires) {
        wire.segments.push_back({bus, wire.junction.y(), bus, in.y()});
        wire.segments.push_back({bus, in.y(), boxX - 4, in.y()});
    }
}

// ---- drawing

bool CTFGate::IsSelected(const TFGatePosition& selected, int noSelection) const
{
    // A gate without a page passes the rule test, leaving the position and noSelection to decide.
    const bool ruleSelected = !m_page || m_page->GetSelectedRule() == m_ruleId;
    return ruleSelected && noSelection == 0 && selected.layer == m_layer && selected.deep == m_deep;
}

void CTFGate::DrawWireSet(QPainter& painter, const std::vector<TFWire>& wires, QRgb color, int width, int dot) const
{
    for (const TFWire& wire : wires) {
        DrawTFLines(painter, wire.segments.data(), static_cast<int>(wire.segments.size()), color, width);
        DrawTFDot(painter, wire.junction.x(), wire.junction.y(), dot, color);
    }
}

void CTFGate::DrawHeader(QPainter& painter) const
{
    if (m_headerTextRect.isEmpty())
        return;
    // The first gates (and the layer-3 one) show their button over their first row.
    const bool raised = IsFirstGate() || m_layer == GATE_LAYER_3;
    DrawTFPicture(painter, HeaderPicture(m_layer), m_headerBitmapRect.translated(0, raised ? -15 : 0));
    DrawTFText(painter, QRectF(m_headerTextRect), Qt::AlignLeft | Qt::AlignVCenter, HeaderText(m_layer), 6.0, false,
               kTFTextColor);
}

// A gate whose inputs do not suit its logic gets a dashed frame in the marker colour, otherwise a
// solid one. Saving the painter keeps pen and brush from leaking into the drawing that follows.
void CTFGate::DrawFrame(QPainter& painter, bool suits) const
{
    if (m_logic == NONE_LOGIC)
        return;
    painter.save();
    QPen pen(QColor::fromRgba(suits ? kTFFrameColor : kTFMarkerColor), 2);
    if (!suits)
        pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(m_boxRect.x() - 2, m_boxRect.y() - 2, 51, 33));
    painter.restore();
}

// A gate with no logic chosen has picture 0 and shows only its row label, such as G2 for deep
// index 2.
void CTFGate::DrawPicture(QPainter& painter) const
{
    int picture = 0;
    switch (m_logic) {
    case AND_LOGIC:
        picture = kTFPicGateAnd;
        break;
    case OR_LOGIC:
        picture = kTFPicGateOr;
        break;
    case NOT_LOGIC:
        picture = kTFPicGateNot;
        break;
    default:
        break;
    }
    if (picture)
        DrawTFPicture(painter, picture, m_boxRect);
    DrawTFText(painter, QRectF(m_boxRect.x() + kBoxWidth - 13, m_boxRect.y(), 16, 8), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("G%1").arg(m_deep), 6.0, false, kTFLabelColor);
}

void CTFGate::DrawBusLabels(QPainter& painter) const
{
    DrawTFText(painter, QRectF(GetBusLabelRect().translated(1, 0)), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("G%1").arg(m_deep), m_labelFontSize, false, kTFLabelColor);
}

// Rebuilds layout and wires on every call, so changed inputs show without a separate update. Pass
// 0 paints the gate itself; any other pass adds only the highlight of a selected, used gate, so it
// can go over everything painted in pass 0. An unused gate shows just its header, and not during
// simulation.
int CTFGate::Draw(QPainter& painter, int outputLevel, const TFGatePosition& selected, int noSelection, int pass,
                  QPoint scroll)
{
    UpdateLayout();
    BuildWires();
    // Runs before EvaluateOutput below and takes the up gates' simulated outputs as they stand at
    // this moment.
    BuildLiveWires();
    const bool simulation = m_simulationMode == 1;
    const bool showState = m_page && m_page->GetShowSimulationState();
    painter.save();
    // Everything is laid out in canvas coordinates; moving the painter by the negative scroll
    // offset brings them into the visible area.
    painter.translate(-scroll);
    if (!m_used) {
        if (!simulation && pass == 0)
            DrawHeader(painter);
    } else if (pass == 0) {
        if (simulation) {
            EvaluateOutput();
            if (showState)
                DrawTFText(painter, QRectF(m_boxRect.x() + 12, m_boxRect.y() - 12, 48, 30),
                           Qt::AlignRight | Qt::AlignTop, m_simulatedOutput ? QStringLiteral("T") : QStringLiteral("F"),
                           8.0, true, kTFLabelColor);
        }
        const TFGateChecks checks = Checks(outputLevel);
        if (!checks.outputOk)
            DrawTFLines(painter, m_stub.data(), static_cast<int>(m_stub.size()), kTFMarkerColor, 2);
        DrawFrame(painter, checks.inputsOk != 0);
        DrawTFLines(painter, &m_busLine, 1, kTFConnectorColor, 1);
        DrawTFLines(painter, &m_inputLine, 1, kTFConnectorColor, 1);
        DrawTFDot(painter, m_inputJunction.x(), m_inputJunction.y(), 6, kTFConnectorColor);
        DrawWireSet(painter, m_wires, kTFConnectorColor, 1, 6);
        DrawPicture(painter);
        if (!simulation && !m_addClickRect.isEmpty())
            DrawTFPicture(painter, HeaderPicture(m_layer), m_addBitmapRect);
        DrawBusLabels(painter);
        if (simulation && showState)
            DrawWireSet(painter, m_liveWires, kTFLiveColor, 1, 6);
    } else if (IsSelected(selected, noSelection)) {
        DrawTFLines(painter, &m_busLine, 1, kTFSelectedColor, 2);
        DrawTFLines(painter, &m_inputLine, 1, kTFSelectedColor, 2);
        DrawTFDot(painter, m_inputJunction.x(), m_inputJunction.y(), 9, kTFSelectedColor);
        DrawWireSet(painter, m_wires, kTFSelectedColor, 2, 9);
    }
    painter.restore();
    return 0;
}

// ---- mouse

void CTFGate::RefreshPage()
{
    if (m_page)
        m_page->RefreshCanvas();
}

// Returns 1 when the click is used up and 0 when it is left to others; during simulation each
// click is used up without effect. The order of tests matters: header, then box, then add button.
int CTFGate::OnClick(QPoint point)
{
    if (m_simulationMode == 1)
        return 1;
    // Refreshes the rectangles first, so the tests below do not depend on an earlier Draw.
    UpdateLayout();
    if (m_rule && m_headerTextRect.contains(point)) {
        const std::vector<CTFTrigger*> conditions = m_rule->GetTriggers();
        // The size test comes first, so front() is not called on an empty list. A lone condition
        // that is not configured yet stops the gate from being created.
        if (conditions.size() == 1 && !conditions.front()->IsConfigured()) {
            PromptId(kTwoConditionsFirstId, PromptKind::Information);
            return 1;
        }
        const TFGateDialogResult result = TFItemDialogs().EditGate(*m_rule, GetLayerPosition());
        if (!result.accepted) {
            m_used = 0;
            RefreshPage();
            return 1;
        }
        m_logic = result.position.logic;
        m_used = 1;
        BuildWires();
        m_rule->UpdateAddButtons(m_layer);
        RefreshPage();
        // With m_used now 1 the header rectangles become empty. Control then falls through to the
        // box test, so a click that also lies inside the box selects the new gate.
        UpdateLayout();
    }
    if (m_boxRect.contains(point)) {
        if (m_page) {
            m_page->SetNoGateSelected(0);
            m_page->SetSelectedGate(m_layer, m_deep, m_logic);
        }
        return 1;
    }
    if (!m_rule || !m_addClickRect.contains(point))
        return 0;
    // The gate is added before its dialog opens, because EditGate finds it through the rule by
    // layer and deep index. It starts with no logic and is removed again if the dialog is
    // cancelled.
    CTFGate* added = m_rule->AddGate(m_gateId + 1, m_layer, m_deep + 1, NONE_LOGIC);
    if (!added)
        return 1;
    RefreshPage();
    const TFGateDialogResult result = TFItemDialogs().EditGate(*m_rule, added->GetLayerPosition());
    if (result.accepted) {
        added->SetLogicType(result.position.logic);
        added->SetUsed(1);
        added->BuildWires();
        m_rule->UpdateAddButtons(m_layer);
    } else {
        m_rule->RemoveGate(m_layer, m_deep + 1);
    }
    RefreshPage();
    return 1;
}

// Reopens the dialog for an existing gate. Cancelling returns 0 and leaves m_used as it is,
// whereas cancelling from the header in OnClick sets it to 0.
int CTFGate::OnDoubleClick(QPoint point)
{
    if (m_simulationMode == 1)
        return 1;
    UpdateLayout();
    if (!m_rule || !m_used || !m_boxRect.contains(point))
        return 0;
    const TFGateDialogResult result = TFItemDialogs().EditGate(*m_rule, GetLayerPosition());
    if (!result.accepted)
        return 0;
    m_logic = result.position.logic;
    BuildWires();
    RefreshPage();
    return 1;
}

// Computes the box afresh, so it can stay const and needs no earlier UpdateLayout. The gate's
// identity is filled in on a miss too; only the last value tells whether the point was inside.
TFGateHit CTFGate::HitTest(QPoint point) const
{
    const QRect box(GetGatePosition(m_layer, m_deep), QSize(kBoxWidth, kBoxHeight));
    return {m_ruleId, m_layer, m_deep, m_logic, box.contains(point) ? 1 : 0};
}

// On a return of 0, rect and text are left as the caller passed them.
int CTFGate::GetToolTip(QPoint point, QRect& rect, QString& text) const
{
    const QRect box(GetGatePosition(m_layer, m_deep), QSize(kBoxWidth, kBoxHeight));
    if (!m_used || !box.contains(point))
        return 0;
    rect = box;
    text = HeaderText(m_layer);
    return 1;
}
