// The condition box on the rule canvas: where it stands, how it is painted, and what a click or
// a hover over it does.

#include "TFTrigger.h"

#include "TFBoxItemCanvas.h"
#include "TFCanvasMetrics.h"
#include "TFRule.h"

#include <QPainter>

namespace {

// Distance between the tops of two neighbouring boxes in the column; GetBoxPosition multiplies it
// by the index.
constexpr int kRowStep = CTFTrigger::kBoxHeight + CTFTrigger::kBoxGap; // 67
constexpr int kFirstRowOffset = 62;
constexpr qreal kBoxTextPoints = 8.0;
const QString kUnsetText = QStringLiteral("+Condition 0");

} // namespace

// Boxes stand in one column, so only y depends on the index: with an origin of 100, box 2 starts
// at 100 + 62 + 2 * 67 = 296. The x value comes from integer divisions, so regrouping the terms
// can shift it by a pixel. Without an origin the column starts from 0.
QPoint CTFTrigger::GetBoxPosition(int index) const
{
    const TFCanvasMetrics& m = TFMetricsOr(m_metrics);
    const int x = ((m.actionColumnX - 25) / 4 - kBoxWidth) / 2 + 11;
    const int top = m_originY ? *m_originY : 0;
    return {x, top + kFirstRowOffset + kRowStep * index};
}

QPoint CTFTrigger::GetOutputPoint() const
{
    const QPoint box = GetBoxPosition(m_ownId);
    return {box.x() + kBoxWidth, box.y() + 17};
}

void CTFTrigger::UpdateBoxRect()
{
    m_boxRect = QRect(GetBoxPosition(m_ownId), QSize(kBoxWidth, kBoxHeight));
}

// The add slot is where the next condition would stand. When it is not offered, both rectangles
// become null ones, which contain no point and test as empty, so OnClick and Draw need no separate
// flag.
void CTFTrigger::UpdateAddRect()
{
    if (!m_showAdd || m_ownId >= kMaxOwnID) {
        m_addRect = QRect();
        m_addTextRect = QRect();
        return;
    }
    const QPoint next = GetBoxPosition(m_ownId + 1);
    m_addRect = QRect(next, QSize(kBoxWidth, kBoxHeight));
    m_addTextRect = QRect(next.x() + 25, next.y() + 12, 80, 13);
}

// Draw, OnClick and OnHover call this first, because the origin or the index may have changed
// since the rectangles were last computed.
void CTFTrigger::Relayout()
{
    const QPoint out = GetOutputPoint();
    TFLine stub[3];
    TFStubLines(out.x(), out.y(), stub);
    std::copy(std::begin(stub), std::end(stub), m_stub.begin());
    UpdateBoxRect();
    UpdateAddRect();
}

// Condition 0 without gates gets its stub only when the caller says that conditions feed gates; a
// later configured condition gets one whenever it has no gates.
bool CTFTrigger::IsOpenEnded(bool conditionsFeedGates) const
{
    return m_gates.empty() && m_configured && (m_ownId != 0 || conditionsFeedGates);
}

// All rectangles are in canvas coordinates; the painter is shifted by the scroll offset instead of
// each rectangle.
int CTFTrigger::Draw(QPainter& painter, int conditionsFeedGates, QPoint scroll)
{
    Relayout();
    painter.save();
    painter.translate(-scroll);
    if (IsOpenEnded(conditionsFeedGates != 0))
        DrawTFLines(painter, m_stub.data(), static_cast<int>(m_stub.size()), kTFMarkerColor, 2);
    if (m_simulationMode == 1) {
        DrawSimulationView(painter);
        const bool showState = m_page && m_page->GetShowSimulationState();
        // The letter's rectangle is the box moved 8 right and 8 up, so the right-aligned T or F
        // sits at the top right corner. Without a page no state is shown.
        if (m_configured && showState)
            DrawTFText(painter, QRectF(m_boxRect.translated(8, -8)), Qt::AlignRight | Qt::AlignTop,
                       m_liveState ? QStringLiteral("T") : QStringLiteral("F"), kBoxTextPoints, true, kTFLabelColor);
    } else {
        const int picture = !m_configured ? kTFPicConditionEmpty : (m_hover ? kTFPicConditionHover : kTFPicConditionSet);
        DrawTFPicture(painter, picture, m_boxRect);
        DrawTFText(painter, QRectF(m_boxRect), Qt::AlignCenter, m_configured ? m_name : kUnsetText, kBoxTextPoints,
                   true, kTFTextColor);
        // The add slot is painted only under a configured condition and outside simulation.
        if (m_configured && !m_addTextRect.isEmpty()) {
            DrawTFPicture(painter, kTFPicConditionEmpty, m_addRect);
            DrawTFText(painter, QRectF(m_addTextRect), Qt::AlignLeft | Qt::AlignVCenter, m_addText, kBoxTextPoints,
                       true, kTFTextColor);
        }
    }
    painter.restore();
    return 0;
}

// Only event and comparison conditions get the set or hover picture here; another configured type
// keeps its name but is drawn with the empty picture.
void CTFTrigger::DrawSimulationView(QPainter& painter) const
{
    const bool set = m_configured && m_data &&
                     (m_data->TriggerType == kTFTriggerEvent || m_data->TriggerType == kTFTriggerComparison);
    DrawTFPicture(painter, !set ? kTFPicConditionEmpty : (m_hover ? kTFPicConditionHover : kTFPicConditionSet), m_boxRect);
    DrawTFText(painter, QRectF(m_boxRect), Qt::AlignCenter, m_configured ? m_name : kUnsetText, kBoxTextPoints, true,
               kTFTextColor);
    // QRect::bottomLeft is the last row inside the box, so one more pixel starts the area just
    // below it. The clip has its own save and restore; otherwise it would also cut off the state
    // letter that Draw paints next.
    const QRect below(m_boxRect.bottomLeft() + QPoint(0, 1), QSize(150, 50));
    painter.save();
    painter.setClipRect(below);
    DrawTFText(painter, QRectF(below), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, GetDescription(),
               m_descriptionFontSize, false, kTFTextColor);
    painter.restore();
}

void CTFTrigger::AfterEdit()
{
    if (m_rule) {
        m_rule->CreateTriggerHintText();
        m_rule->ResetCompleteFlags();
    }
    if (m_page)
        m_page->RefreshCanvas();
}

// Returns true when the click was used, even if no condition could be added. Simulation ignores
// clicks.
bool CTFTrigger::OnClick(QPoint point)
{
    if (m_simulationMode == 1)
        return false;
    Relayout();
    auto open = [this](const QString& name, CTFTrigger& condition) {
        return TFItemDialogs().EditCondition(name, condition, TFDialogConfig(m_page, m_config));
    };
    if (m_boxRect.contains(point)) {
        TFEditBoxItem(*this, *m_data, open);
        AfterEdit();
        return true;
    }
    if (!m_addRect.contains(point) || !m_rule)
        return false;
    CTFTrigger* added = m_rule->AddTrigger(m_ownId + 1);
    if (!added)
        return true;
    // Marked as configured before the repaint, so the new box shows its name instead of the
    // placeholder while it is being edited.
    added->SetConfigured(1);
    m_rule->CreateTriggerHintText();
    if (m_page)
        m_page->RefreshCanvas();
    const int next = m_ownId + 1;
    // The dialog name is the add text without its first character. The callback removes the new
    // condition again by its index, which is captured by value.
    if (TFEditAddedItem(*added, m_addText.mid(1), open, [this, next] { m_rule->RemoveTrigger(next); }))
        AfterEdit();
    else if (m_page)
        m_page->RefreshCanvas();
    return true;
}

int CTFTrigger::OnHover(QPoint point, TFHoverInfo& record)
{
    Relayout();
    return TFHoverBoxItem(*this, m_boxRect, point, record, kTFHoverCondition, m_page);
}

// Computes the rectangle afresh, so the result does not depend on an earlier Relayout. The ids are
// filled in even on a miss; only the last value tells whether a configured box was hit.
TFItemHit CTFTrigger::HitTest(QPoint point) const
{
    const QRect box(GetBoxPosition(m_ownId), QSize(kBoxWidth, kBoxHeight));
    return {m_ruleId, m_ownId, box.contains(point) && m_configured ? 1 : 0};
}

// This setter and the four below each write one member of the value and do not record which one
// was written.
void CTFTrigger::SetNumberValueUInt8(uint8_t value)
{
    m_numberValue.value.u8 = value;
}

void CTFTrigger::SetNumberValueUInt16(uint16_t value)
{
    m_numberValue.value.u16 = value;
}

void CTFTrigger::SetNumberValueUInt32(uint32_t value)
{
    m_numberValue.value.u32 = value;
}

void CTFTrigger::SetNumberValueInt32(int32_t value)
{
    m_numberValue.value.i32 = value;
}

void CTFTrigger::SetNumberValueFloat(float value)
{
    m_numberValue.value.f32 = value;
}
