// One rule as a band of the rule canvas: its layout, frame, titles, number, rule buttons, output
// switch and connectors, and the routing of clicks, hovers and right clicks to its items.

#include "TFRule.h"

#include "Prompter.h"
#include "StringTable.h"
#include "TFCanvasMetrics.h"
#include "TFElseEvent.h"
#include "TFHoverInfo.h"
#include "TFThenEvent.h"
#include "TFTrigger.h"
#include "TFproperty.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

constexpr int kMaxHeight = 600;
constexpr int kHeaderHeight = 30;
constexpr int kDeleteRuleQuestionId = 65129;
constexpr int kIfTextId = 60009;
constexpr int kThenTextId = 60010;
constexpr int kElseTextId = 60011;
// Row pitch used by CalRuleHeight for conditions, ELSE actions and gates alike, although it is
// built from the condition box's constants.
constexpr int kConditionRow = CTFTrigger::kBoxHeight + CTFTrigger::kBoxGap; // 67

} // namespace

const TFCanvasMetrics& CTFRule::Metrics() const
{
    return TFMetricsOr(m_metrics);
}

// ---- layout

void CTFRule::LayoutItems()
{
    // The band must be current before its top is handed to the actions below.
    SetDynamicRect();
    for (const auto& e : m_thenEvents)
        e->SetOrigin(&m_top, m_elseBandRect.top());
    for (const auto& e : m_elseEvents)
        e->SetOrigin(&m_top, m_elseBandRect.top());
    for (const auto& t : m_triggers)
        t->SetOriginY(&m_top);
    for (const auto& g : m_gates)
        g->SetRuleTop(m_top);
    // Laying out is a second pass: the origins of all four lists are set first, so no item
    // computes its rectangles while a neighbour may still hold the previous top.
    for (const auto& e : m_thenEvents)
        e->Relayout();
    for (const auto& e : m_elseEvents)
        e->Relayout();
    for (const auto& t : m_triggers)
        t->Relayout();
    for (const auto& g : m_gates)
        g->UpdateLayout();
}

void CTFRule::UpdateOriginPoint(int y)
{
    m_top = y;
    // The ELSE band comes first, so the ELSE actions never lay out from the band of before.
    LayoutItems();
    // The height is read from the items' box positions, so this has to follow LayoutItems.
    CalRuleHeight();
    SetDynamicRect();
}

void CTFRule::CalRuleHeight()
{
    // ELSE rows hang from the ELSE band, so the band is renewed before their positions are read.
    // THEN actions add no row below; they count by pushing the band, and with it the last ELSE
    // action, further down.
    SetDynamicRect();
    std::vector<std::pair<int, int>> rows; // (id, y)
    if (!m_triggers.empty()) {
        // The list is sorted by own index, so its back is the lowest condition. The same holds for
        // the ELSE list.
        const CTFTrigger* last = m_triggers.back().get();
        rows.emplace_back(last->GetOwnID(), last->GetBoxPosition(last->GetOwnID()).y());
    }
    if (!m_elseEvents.empty()) {
        const CTFElseEvent* last = m_elseEvents.back().get();
        rows.emplace_back(last->GetOwnID(), last->GetBoxPosition(last->GetOwnID()).y());
    }
    // Unlike the other two lists, gates are all measured: they are ordered by id across layers, so
    // the last one, such as gate 16, can sit in a higher row than gate 5. The top is passed on
    // first because the position is taken relative to it.
    for (const auto& g : m_gates) {
        g->SetRuleTop(m_top);
        rows.emplace_back(g->GetGateID(), g->GetGatePosition(g->GetLayerIndex(), g->GetDeepIndex()).y());
    }
    if (rows.empty()) {
        m_height = 0;
        return;
    }
    // Ascending by y, so back() is the lowest item. On equal y the one entered last wins, a gate
    // before an ELSE action before a condition, and its id alone decides about the extra row.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto [id, y] = rows.back();
    // The lowest item's add mark needs a row of its own, except after the last possible row.
    const bool lastRow = id == CTFTrigger::kMaxOwnID || id == 15;
    // With a row of 67, a lowest item 42 below the top gives 42 + 134 = 176 when an add mark can
    // follow it, but 42 + 67 = 109 when it is in the last possible row.
    m_height = y - m_top + (lastRow ? kConditionRow : 2 * kConditionRow);
    // The unsigned comparison also catches a negative height, which wraps to a huge number and
    // ends up as 600.
    if (static_cast<unsigned>(m_height) > static_cast<unsigned>(kMaxHeight))
        m_height = kMaxHeight;
}

void CTFRule::SetDynamicRect()
{
    const TFCanvasMetrics& m = Metrics();
    int last = 0;
    int y = 0;
    // Only the last THEN action matters, as the list is sorted. Without one, the row that action 0
    // would take is used with last at 0, so the band still leaves room for an add mark.
    if (!m_thenEvents.empty()) {
        const CTFThenEvent* e = m_thenEvents.back().get();
        last = e->GetOwnID();
        y = e->GetBoxPosition(last).y();
    } else {
        y = m_top + 42 - m.actionYOffset;
    }
    // After action 7 there is no further add, so one box and gap suffice; otherwise a second box
    // and gap are kept for the add mark.
    const int below = last == CTFEvent::kMaxOwnID ? CTFEvent::kBoxGap + CTFEvent::kBoxHeight
                                                  : 2 * CTFEvent::kBoxHeight + 2 * CTFEvent::kBoxGap;
    m_elseBandRect = QRect(m.actionColumnX + 6, y + below, m.actionColumnWidth, 30);
    // The ELSE actions follow the band at once, so callers such as CalRuleHeight can read their
    // positions straight after this call.
    for (const auto& e : m_elseEvents)
        e->SetOrigin(&m_top, m_elseBandRect.top());
}

void CTFRule::SetOutputDrawInf()
{
    const TFCanvasMetrics& m = Metrics();
    const int yA = m_elseBandRect.top() + 46;
    // Without conditions the connectors fall back to the band's top, and without gate 0 the gate
    // lines fall back to this same height.
    const int yT = m_triggers.empty() ? m_top : m_triggers.front()->GetOutputPoint().y();
    const CTFGate* gate0 = FindGateById(0);
    const int gate0Y = gate0 ? gate0->GetOutputPoint().y() : yT;
    // Integer division first, then a half step. With actionColumnX 425, k is 100 and kPrime is 51;
    // a gateColumnWidth of 100 then ends line B at 151 + 55 = 206 and line C at 231 + 55 = 286.
    // Both lines end at gate 0's height.
    const int k = (m.actionColumnX - 25) / 4;
    const double kPrime = (k - 48) * 0.5 + 25;
    m_output[0] = {m.switchLeftX + m.switchWidth, yA, m.actionEntryX, yA};
    m_output[1] = {m.switchLeftX, yA, m.outputBusX, yA};
    m_output[2] = {m.outputBusX, yA, m.busX, yT};
    m_output[3] = {m.busX, yT, m.layer3OutputX, yT};
    const QPoint first = m_triggers.empty() ? QPoint(m.busX, yT) : m_triggers.front()->GetOutputPoint();
    m_lineA = {m.busX, yT, first.x(), first.y()};
    m_lineB = {m.busX, yT, static_cast<int>(m.gateColumnWidth + kPrime) + 55, gate0Y};
    m_lineC = {m.busX, yT, static_cast<int>(2 * m.gateColumnWidth + kPrime - 20) + 55, gate0Y};
}

void CTFRule::UpdateRuleButtonRect()
{
    // Both rectangles are derived from m_top and m_height, so they are recomputed before drawing
    // or hit testing instead of being trusted after a layout change.
    m_numberRect = QRect(6, m_top, 25, m_height);
    m_ruleRect = QRect(6, m_top, Metrics().canvasWidth, m_height);
}

void CTFRule::UpdateAddDeleteRect()
{
    // Empty rectangles contain no point, so this also turns off the two buttons for OnClick in
    // simulation mode.
    if (m_simulationMode == 1) {
        m_addRect = QRect();
        m_deleteRect = QRect();
        return;
    }
    // Both buttons hang from the band's bottom edge: with a bottom of 276, delete spans 228 to 250
    // and add 253 to 274. At the rule limit only add disappears; without a page no limit applies.
    const int bottom = m_top + m_height;
    m_deleteRect = QRect(9, bottom - 48, 20, 22);
    const bool limit = m_page && m_page->IsRuleLimitReached();
    m_addRect = limit ? QRect() : QRect(9, bottom - 23, 20, 21);
}

int CTFRule::IsVisible(QPoint scroll, const QRect& client)
{
    // The stored rectangle is in canvas coordinates; subtracting the scroll origin brings it into
    // those of the client rectangle.
    UpdateRuleButtonRect();
    return m_ruleRect.translated(-scroll).intersects(client) ? 1 : 0;
}

float CTFRule::SwitchX() const
{
    // The device's editor places the switch through a single-precision ratio; the 990-wide
    // canvas puts it one pixel right of its column.
    const TFCanvasMetrics& m = Metrics();
    const float ratio = static_cast<float>(m.switchLeftX) / static_cast<float>(m.actionColumnX);
    // This looks like a plain switchLeftX but must not be shortened to it: the rounding of the two
    // steps can leave the value just under the whole number, which matters to the cast in
    // GetOutputImagePos.
    return ratio * static_cast<float>(m.actionColumnX);
}

QPoint CTFRule::GetOutputImagePos() const
{
    // The cast truncates before the 1 is added: 99.99999 becomes 100, while an exact 100 becomes
    // 101.
    return {static_cast<int>(SwitchX()) + 1, m_elseBandRect.top() + 30};
}

// ---- drawing

void CTFRule::DrawRuleNumber(QPainter& painter)
{
    UpdateRuleButtonRect();
    DrawTFText(painter, QRectF(m_numberRect.translated(1, 0)), Qt::AlignCenter, QString::asprintf("%02d", m_ruleIndex),
               8.0, true, kTFTextColor);
}

void CTFRule::DrawOutputImage(QPainter& painter)
{
    const TFCanvasMetrics& m = Metrics();
    DrawTFPicture(painter, kTFPicSwitch, QRect(GetOutputImagePos(), QSize(m.switchWidth, m.switchHeight)));
}

void CTFRule::DrawFrame(QPainter& painter)
{
    const TFCanvasMetrics& m = Metrics();
    const int right = m.canvasWidth + 6;
    const int bottom = m_top + m_height;
    // The first four lines box the ELSE band, the rest the whole rule, its number column and its
    // header. Edges are written as left plus width because QRect's right() and bottom() lie one
    // pixel short of that.
    const TFLine frame[] = {{m_elseBandRect.left(), m_elseBandRect.top(), m_elseBandRect.left() + m_elseBandRect.width(),
                             m_elseBandRect.top()},
                            {m_elseBandRect.left(), m_elseBandRect.top() + m_elseBandRect.height(),
                             m_elseBandRect.left() + m_elseBandRect.width(), m_elseBandRect.top() + m_elseBandRect.height()},
                            {m_elseBandRect.left(), m_elseBandRect.top(), m_elseBandRect.left(),
                             m_elseBandRect.top() + m_elseBandRect.height()},
                            {m_elseBandRect.left() + m_elseBandRect.width(), m_elseBandRect.top(),
                             m_elseBandRect.left() + m_elseBandRect.width(), m_elseBandRect.top() + m_elseBandRect.height()},
                            {6, m_top, right, m_top},
                            {6, bottom, right, bottom},
                            {6, m_top, 6, bottom},
                            {right, m_top, right, bottom},
                            {31, m_top, 31, bottom},
                            {31, m_top + kHeaderHeight, right, m_top + kHeaderHeight}};
    DrawTFLines(painter, frame, static_cast<int>(std::size(frame)), kTFFrameColor, 1);
    const TFLine separator = {m.actionColumnX + 6, m_top, m.actionColumnX + 6, bottom};
    DrawTFLines(painter, &separator, 1, kTFSeparatorColor, 1);
}

void CTFRule::DrawTitles(QPainter& painter)
{
    const TFCanvasMetrics& m = Metrics();
    // The width brings the title area from 31 to actionColumnX + 6, exactly where the separator
    // stands.
    DrawTFText(painter, QRectF(31, m_top, m.actionColumnX - 25, 31), Qt::AlignCenter, LoadStr(kIfTextId), 12.0, true,
               kTFTextColor);
    DrawTFText(painter, QRectF(m.actionColumnX + 6, m_top, m.actionColumnWidth, 31), Qt::AlignCenter,
               LoadStr(kThenTextId), 12.0, true, kTFTextColor);
    DrawTFText(painter, QRectF(m_elseBandRect), Qt::AlignCenter, LoadStr(kElseTextId), 12.0, true, kTFTextColor);
}

void CTFRule::DrawTrueFalseLabels(QPainter& painter)
{
    const float x = SwitchX();
    const QRectF upper(x + 30, m_top + 50, 12, 12);
    const QRectF lower(x + 30, m_elseBandRect.top() + 25, 12, 12);
    // Any result other than 1 counts as false. The upper label shows the result and the lower one
    // its opposite.
    const bool result = GetIfResult() == 1;
    const int align = Qt::AlignRight | Qt::AlignTop;
    DrawTFText(painter, upper, align, result ? QStringLiteral("T") : QStringLiteral("F"), 8.0, true, kTFLabelColor);
    DrawTFText(painter, lower, align, result ? QStringLiteral("F") : QStringLiteral("T"), 8.0, true, kTFLabelColor);
    // Besides drawing the labels, this marks the actions of the branch taken as executed and
    // clears the others, so Draw has to repaint the actions afterwards.
    for (const auto& e : m_thenEvents)
        e->SetExecuted(result ? 1 : 0);
    for (const auto& e : m_elseEvents)
        e->SetExecuted(result ? 0 : 1);
}

void CTFRule::DrawOutputLines(QPainter& painter, QRgb color, bool live)
{
    const CTFGate* g1 = FindGate(GATE_LAYER_1, 0);
    const CTFGate* g2 = FindGate(GATE_LAYER_2, 0);
    const CTFGate* g3 = FindGate(GATE_LAYER_3, 0);
    const bool used1 = g1 && g1->IsUsed();
    const bool used2 = g2 && g2->IsUsed();
    const bool used3 = g3 && g3->IsUsed();
    // A false result lights just segment 0, from the switch to the action side at the ELSE band's
    // height; a true one lights the path from the network to the switch and leaves segment 0
    // alone.
    if (live && GetIfResult() != 1) {
        DrawTFLines(painter, &m_output[0], 1, color, 1);
        return;
    }
    if (live) {
        for (size_t i : {3u, 1u, 2u})
            DrawTFLines(painter, &m_output[i], 1, color, 1);
    } else {
        DrawTFLines(painter, m_output.data(), static_cast<int>(m_output.size()), color, 1);
    }
    // The bus is joined to the deepest used stage: the first condition without gates, gate 0 when
    // it is alone, gate 8 whether or not gate 0 is used. With gate 16 used no line is added, since
    // segment 3 already reaches the third layer. A null gate counts as unused.
    if (!used1 && !used2 && !used3)
        DrawTFLines(painter, &m_lineA, 1, color, 1);
    else if (used1 && !used2 && !used3)
        DrawTFLines(painter, &m_lineB, 1, color, 1);
    else if (used2 && !used3)
        DrawTFLines(painter, &m_lineC, 1, color, 1);
}

void CTFRule::DrawActions(QPainter& painter)
{
    // Items receive the scroll origin as an argument, so they are drawn with the painter not
    // translated, outside the save and restore pairs used for the rule's own parts.
    for (const auto& e : m_thenEvents) {
        e->SetOrigin(&m_top, m_elseBandRect.top());
        e->Draw(painter, m_scroll);
    }
    for (const auto& e : m_elseEvents) {
        e->SetOrigin(&m_top, m_elseBandRect.top());
        e->Draw(painter, m_scroll);
    }
}

void CTFRule::DrawBand(QPainter& painter, int isSelected)
{
    const TFCanvasMetrics& m = Metrics();
    painter.save();
    painter.translate(-m_scroll);
    // The selection pictures go first so that the frame and titles are painted over them.
    if (isSelected) {
        DrawTFPicture(painter, kTFPicHeaderSelected, QRect(32, m_top, m.canvasWidth - 25, kHeaderHeight));
        DrawTFPicture(painter, kTFPicElseSelected, m_elseBandRect);
    }
    UpdateRuleButtonRect();
    DrawRuleNumber(painter);
    DrawOutputImage(painter);
    DrawFrame(painter);
    DrawTitles(painter);
    UpdateAddDeleteRect();
    DrawTFPicture(painter, kTFPicAddRule, m_addRect);
    DrawTFPicture(painter, kTFPicDeleteRule, m_deleteRect);
    painter.restore();
}

int CTFRule::Draw(QPainter& painter, QPoint scroll, const TFGatePosition& selectedGate, int noGateSelected,
                  int isSelected)
{
    // This renews item positions but not m_height; the band is drawn with the height from the last
    // CalRuleHeight.
    LayoutItems();
    m_scroll = scroll;
    // The connectors read the band's top, so the band is settled from the laid-out THEN actions
    // before SetOutputDrawInf runs.
    SetDynamicRect();
    SetOutputDrawInf();
    DrawBand(painter, isSelected);
    DrawActions(painter);

    painter.save();
    painter.translate(-m_scroll);
    DrawOutputLines(painter, kTFConnectorColor, false);
    painter.restore();

    const int linkLevel = ConditionsFeedGates() ? 1 : 0;
    const int outputLevel = GetOutputLevel();
    for (const auto& t : m_triggers) {
        t->SetOriginY(&m_top);
        t->Draw(painter, linkLevel, m_scroll);
    }
    for (const auto& g : m_gates) {
        g->SetRuleTop(m_top);
        g->Draw(painter, outputLevel, selectedGate, noGateSelected, 0, m_scroll);
    }
    // A second pass over the gates, with the pass argument at 1, runs only while a gate is
    // selected. Coming after the full first pass, what it paints lies above the other gates.
    if (noGateSelected == 0) {
        for (const auto& g : m_gates)
            g->Draw(painter, outputLevel, selectedGate, noGateSelected, 1, m_scroll);
    }

    if (m_simulationMode != 1)
        return 0;
    if (!m_page || !m_page->GetShowSimulationState()) {
        // Clears executed marks left from a time when the simulation state was shown.
        SetActionHighlight(0);
        return 0;
    }
    painter.save();
    painter.translate(-m_scroll);
    DrawTrueFalseLabels(painter);
    DrawOutputLines(painter, kTFLiveColor, true);
    painter.restore();
    // Painted again because the labels step has just updated the executed marks; the first
    // painting used the earlier ones.
    DrawActions(painter);
    return 0;
}

// ---- mouse

int CTFRule::OnClick(QPoint point)
{
    // The top stays the same; the call refreshes the items' rectangles and the height so that the
    // point is tested against the current model.
    UpdateOriginPoint(m_top);
    // The loop runs on the rule's single condition cursor, so a handler that returns 0 must not
    // have restarted it.
    for (CTFTrigger* t = FirstTrigger(); t; t = NextTrigger()) {
        if (t->OnClick(point))
            return 1;
    }
    // GetThenEvents returns a separate list of pointers, so a handler that adds or removes an
    // action does not disturb the iteration; the loop ends as soon as one takes the click.
    for (CTFThenEvent* e : GetThenEvents()) {
        if (e->OnClick(point))
            return 1;
    }
    for (CTFElseEvent* e : GetElseEvents()) {
        if (e->OnClick(point))
            return 1;
    }
    for (CTFGate* g : GetGates()) {
        if (g->OnClick(point))
            return 1;
    }
    UpdateRuleButtonRect();
    UpdateAddDeleteRect();
    if (!m_page)
        return 0;
    if (m_addRect.contains(point) && !m_page->IsRuleLimitReached()) {
        // The new rule goes directly below this one and becomes the selected one: a click on rule
        // 2 adds rule 3.
        const int below = m_ruleIndex + 1;
        m_page->AddRule(below);
        m_page->SetSelectedRule(below);
        return 1;
    }
    if (m_deleteRect.contains(point)) {
        // Page and index are copied to locals because DeleteRule destroys this object; no member
        // may be touched after it. A rule without content goes without a question, and a cancelled
        // question still counts as a taken click.
        CTFproperty* page = m_page;
        const int index = m_ruleIndex;
        if (!HasContent() || PromptId(kDeleteRuleQuestionId, PromptKind::OkCancel) == PromptAnswer::Ok)
            page->DeleteRule(index); // this rule is gone from here on
        return 1;
    }
    return 0;
}

int CTFRule::OnDoubleClick(QPoint point)
{
    // In simulation mode the double click is reported as taken without asking a gate.
    if (m_simulationMode == 1)
        return 1;
    UpdateOriginPoint(m_top);
    for (CTFGate* g : GetGates()) {
        if (g->OnDoubleClick(point))
            return 1;
    }
    return 0;
}

int CTFRule::OnHover(QPoint point, TFHoverInfo& record)
{
    UpdateOriginPoint(m_top);
    for (CTFTrigger* t = FirstTrigger(); t; t = NextTrigger()) {
        if (t->OnHover(point, record))
            return 1;
    }
    for (const auto& e : m_thenEvents) {
        if (e->OnHover(point, record))
            return 1;
    }
    for (const auto& e : m_elseEvents) {
        if (e->OnHover(point, record))
            return 1;
    }
    for (const auto& g : m_gates) {
        QRect rect;
        QString text;
        // A gate returns just a rectangle and a text, so the record is filled in here, whereas
        // conditions and actions receive the record itself.
        if (g->GetToolTip(point, rect, text)) {
            record.rect = rect;
            record.text = text;
            record.ruleIndex = m_ruleIndex;
            return 1;
        }
    }
    return 0;
}

TFContextHit CTFRule::HitTestContextMenu(QPoint point)
{
    UpdateOriginPoint(m_top);
    TFContextHit hit;
    // For conditions the first hit ends the search. The four parts of the result are filled
    // independently, so one point can report, say, both a condition and a gate.
    for (CTFTrigger* t = FirstTrigger(); t; t = NextTrigger()) {
        const TFItemHit h = t->HitTest(point);
        if (h.hit) {
            hit.condition = h;
            break;
        }
    }
    // Every action and gate is asked; the last one under the point wins.
    for (const auto& e : m_thenEvents)
        if (const TFItemHit h = e->HitTest(point); h.hit)
            hit.thenAction = h;
    for (const auto& e : m_elseEvents)
        if (const TFItemHit h = e->HitTest(point); h.hit)
            hit.elseAction = h;
    for (const auto& g : m_gates)
        if (const TFGateHit h = g->HitTest(point); h.hit)
            hit.gate = h;
    return hit;
}
