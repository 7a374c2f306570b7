// The action box on the rule canvas, THEN or ELSE: where it stands, how it is painted, and what
// a click or a hover over it does.

#include "TFEvent.h"

#include "TFBoxItemCanvas.h"
#include "TFCanvasMetrics.h"
#include "TFElseEvent.h"
#include "TFRule.h"
#include "TFThenEvent.h"

#include <QPainter>

namespace {

// The distance from one box's top to the next, so index 3 stands 99 below index 0.
constexpr int kRowStep = CTFEvent::kBoxHeight + CTFEvent::kBoxGap; // 33
constexpr int kThenRowOffset = 42;
constexpr qreal kBoxTextPoints = 8.0;
const QString kUnsetText = QStringLiteral("+Action 0");

} // namespace

QPoint CTFEvent::GetBoxPosition(int index) const
{
    const TFCanvasMetrics& m = TFMetricsOr(m_metrics);
    const int x = m.actionColumnX + (m.actionColumnWidth - kBoxWidth) / 2 + 6;
    // The THEN origin is read through a pointer, so a moved rule shows at the next call; the ELSE
    // origin is a stored copy and does not follow by itself. Without a THEN origin the rule top
    // counts as 0.
    const int base = m_thenElseType == kTFElse ? m_elseOriginY + m.elseRowOffset
                                                : (m_originY ? *m_originY : 0) + kThenRowOffset;
    // With the rule top at 100, THEN box 2 lands at 100 + 42 + 2 * 33 = 208, less actionYOffset.
    return {x, base + kRowStep * index - m.actionYOffset};
}

QPoint CTFEvent::GetOutputPoint() const
{
    const QPoint box = GetBoxPosition(m_ownId);
    return {box.x(), box.y() + kBoxHeight / 2};
}

void CTFEvent::UpdateBoxRect()
{
    m_boxRect = QRect(GetBoxPosition(m_ownId), QSize(kBoxWidth, kBoxHeight));
}

void CTFEvent::UpdateAddRect()
{
    if (!m_showAdd) {
        SetAddRect(QRect());
        return;
    }
    // The add box takes the place of the next index, the same one AddNext passes on, so the new
    // action's box appears where the user clicked.
    SetAddRect(QRect(GetBoxPosition(m_ownId + 1), QSize(kBoxWidth, kBoxHeight)));
}

void CTFEvent::UpdateConnectors()
{
    const TFCanvasMetrics& m = TFMetricsOr(m_metrics);
    const QPoint out = GetOutputPoint();
    int busX = 0;
    int joinY = 0;
    if (m_thenElseType == kTFElse) {
        busX = m.actionEntryX;
        // This is the height of ELSE box 0's middle, so index 0 gets a second segment of zero
        // length and lower boxes run up to it.
        joinY = m_elseOriginY + m.elseRowOffset + kBoxHeight / 2 - m.actionYOffset;
    } else {
        busX = m.busX;
        joinY = (m_originY ? *m_originY : 0) + m.thenJoinOffset;
    }
    m_connectors[0] = {out.x(), out.y(), busX, out.y()};
    m_connectors[1] = {busX, out.y(), busX, joinY};
}

void CTFEvent::Relayout()
{
    UpdateBoxRect();
    // Index 7 is the last; an add box here would offer index 8. An empty rectangle contains no
    // point, so no click can land in it.
    if (m_ownId < kMaxOwnID)
        UpdateAddRect();
    else
        SetAddRect(QRect());
    UpdateConnectors();
}

int CTFEvent::Draw(QPainter& painter, QPoint scroll)
{
    // The rule may have moved since the last paint, so the rectangles are worked out anew. They
    // stay in unscrolled canvas coordinates; only the painter is shifted.
    Relayout();
    painter.save();
    painter.translate(-scroll);
    const int picture = !m_configured ? kTFPicActionEmpty : (m_hover ? kTFPicActionHover : kTFPicActionSet);
    DrawTFPicture(painter, picture, m_boxRect);
    DrawTFText(painter, QRectF(m_boxRect), Qt::AlignCenter, m_configured ? m_name : kUnsetText, kBoxTextPoints, true,
               kTFTextColor);
    if (m_simulationMode == 1) {
        DrawTFLines(painter, m_connectors.data(), 2, m_executed ? kTFLiveColor : kTFConnectorColor, 1);
    } else {
        if (m_configured && !m_addRect.isEmpty()) {
            DrawTFPicture(painter, kTFPicActionEmpty, m_addRect);
            DrawTFText(painter, QRectF(m_addRect), Qt::AlignCenter, m_addText, kBoxTextPoints, true, kTFTextColor);
        }
        DrawTFLines(painter, m_connectors.data(), 2, kTFConnectorColor, 1);
    }
    painter.restore();
    return 0;
}

void CTFEvent::AfterEdit()
{
    if (m_rule) {
        if (m_thenElseType == kTFElse)
            m_rule->CreateElseHintText();
        else
            m_rule->CreateThenHintText();
    }
    if (m_page)
        m_page->RefreshCanvas();
}

CTFEvent* CTFEvent::AddNext()
{
    if (m_thenElseType == kTFElse)
        return m_rule->AddElseEvent(m_ownId + 1);
    return m_rule->AddThenEvent(m_ownId + 1);
}

void CTFEvent::RemoveNext()
{
    if (m_thenElseType == kTFElse)
        m_rule->RemoveElseEvent(m_ownId + 1);
    else
        m_rule->RemoveThenEvent(m_ownId + 1);
}

bool CTFEvent::OnClick(QPoint point)
{
    if (m_simulationMode == 1)
        return true;
    Relayout();
    auto open = [this](const QString& name, CTFEvent& action) {
        return TFItemDialogs().EditAction(name, action, TFDialogConfig(m_page, m_config));
    };
    if (m_boxRect.contains(point)) {
        TFEditBoxItem(*this, *m_data, open);
        AfterEdit();
        return true;
    }
    // The rule is tested here because AddNext and RemoveNext use it unchecked.
    if (!m_addClickRect.contains(point) || !m_rule)
        return false;
    CTFEvent* added = AddNext();
    if (!added)
        return true;
    added->SetConfigured(1);
    AfterEdit();
    // Dropping the first character turns "+Action 2" into "Action 2". RemoveNext goes along as the
    // way back, and since it may take the new action out of the rule, added is not used after this
    // call.
    TFEditAddedItem(*added, m_addText.mid(1), open, [this] { RemoveNext(); });
    AfterEdit();
    return true;
}

int CTFEvent::OnHover(QPoint point, TFHoverInfo& record)
{
    Relayout();
    return TFHoverBoxItem(*this, m_boxRect, point, record, m_thenElseType == kTFElse ? kTFHoverElse : kTFHoverThen,
                          m_page);
}

TFItemHit CTFEvent::HitTest(QPoint point) const
{
    // Worked out here rather than taken from m_boxRect, so the answer does not depend on an
    // earlier Relayout. Both indexes are returned on a miss too; only the third value tells a hit.
    const QRect box(GetBoxPosition(m_ownId), QSize(kBoxWidth, kBoxHeight));
    return {m_ruleId, m_ownId, box.contains(point) && m_configured ? 1 : 0};
}
