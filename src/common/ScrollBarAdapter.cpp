/*
 * Translates between the scroll helper's classic bar model and Qt's scroll bars. Bar actions go to
 * the helper through ForwardTo; the helper's target calls come back as new ranges, positions and
 * content moves. A ScrollBarState is kept for each direction because a QScrollBar cannot hold the
 * classic maximum, but a living bar's own value decides the position. The widgets are held by
 * QPointer, so calls after their deletion fall back to stored or zero values.
 */
#include "ScrollBarAdapter.h"

#include "ScrollHelper.h"

#include <QApplication>
#include <QSignalBlocker>

#include <algorithm>

CScrollBarAdapter::CScrollBarAdapter(QWidget* view, QWidget* content, QScrollBar* horizontal, QScrollBar* vertical,
                                     QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_content(content)
    , m_horizontal(horizontal)
    , m_vertical(vertical)
{
    // Both bars must be non-null here; they stay hidden until SetBar gives them something to
    // scroll.
    for (QScrollBar* bar : {horizontal, vertical}) {
        bar->setRange(0, 0);
        bar->setVisible(false);
    }
}

// Call this once, as a second call would connect again and handle each action twice. The lambdas
// keep a bare pointer, so the helper must outlive the connections.
void CScrollBarAdapter::ForwardTo(CScrollHelper* helper)
{
    // The bar has already moved its slider by its own step when the action arrives; the helper
    // then sets the position it wants, which is what the bar goes on to apply.
    auto code = [](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: return int(CScrollHelper::LineUp);
        case QAbstractSlider::SliderSingleStepAdd: return int(CScrollHelper::LineDown);
        case QAbstractSlider::SliderPageStepSub: return int(CScrollHelper::PageUp);
        case QAbstractSlider::SliderPageStepAdd: return int(CScrollHelper::PageDown);
        case QAbstractSlider::SliderMove: return int(CScrollHelper::ThumbTrack);
        // Jumps to either end also arrive here and count as a finished thumb move.
        default: return int(CScrollHelper::ThumbPosition);
        }
    };
    connect(m_horizontal, &QAbstractSlider::actionTriggered, this,
            [helper, code](int action) { helper->OnHScroll(code(action)); });
    connect(m_vertical, &QAbstractSlider::actionTriggered, this,
            [helper, code](int action) { helper->OnVScroll(code(action)); });
}

ScrollSize CScrollBarAdapter::WindowSize() const
{
    return m_view ? ScrollSize{m_view->width(), m_view->height()} : ScrollSize{};
}

ScrollSize CScrollBarAdapter::ClientSize() const
{
    ScrollSize size = WindowSize();
    // isHidden() rather than !isVisible(): a bar in a window not yet shown is not visible, yet
    // will take up room. A 400-wide view with a 16-wide bar leaves 384.
    if (m_vertical && !m_vertical->isHidden())
        size.width -= VerticalBarWidth();
    if (m_horizontal && !m_horizontal->isHidden())
        size.height -= HorizontalBarHeight();
    return {std::max(0, size.width), std::max(0, size.height)};
}

int CScrollBarAdapter::VerticalBarWidth() const
{
    // The size hint is usable even while the bar is hidden and has not been laid out.
    return m_vertical ? m_vertical->sizeHint().width() : 0;
}

int CScrollBarAdapter::HorizontalBarHeight() const
{
    return m_horizontal ? m_horizontal->sizeHint().height() : 0;
}

QScrollBar* CScrollBarAdapter::BarWidget(ScrollBarKind kind) const
{
    return kind == ScrollBarKind::Horizontal ? m_horizontal.data() : m_vertical.data();
}

ScrollBarState CScrollBarAdapter::Bar(ScrollBarKind kind) const
{
    ScrollBarState state = State(kind);
    if (QScrollBar* bar = BarWidget(kind))
        state.pos = bar->value();
    return state;
}

void CScrollBarAdapter::SetBar(ScrollBarKind kind, const ScrollBarState& state)
{
    State(kind) = state;
    QScrollBar* bar = BarWidget(kind);
    if (!bar)
        return;
    // The classic range counts the page inside max; a QScrollBar's maximum is the last position.
    const int last = state.page > 0 ? std::max(state.min, state.max - state.page + 1) : state.max;
    {
        // With tracking on, setSliderPosition raises actionTriggered, which ForwardTo would send
        // straight back to the helper.
        const QSignalBlocker block(bar);
        // With min 0, max 499 and page 100, last is 499 - 100 + 1 = 400. With page 600 it is held
        // at min, so the range is empty and the bar hides.
        bar->setRange(state.min, last);
        bar->setPageStep(std::max(1, state.page));
        bar->setSingleStep(CScrollHelper::kLineStep);
        bar->setValue(state.pos);
        bar->setSliderPosition(state.pos);
    }
    bar->setVisible(last > state.min);
}

void CScrollBarAdapter::SetBarPos(ScrollBarKind kind, int pos)
{
    State(kind).pos = pos;
    if (QScrollBar* bar = BarWidget(kind)) {
        const QSignalBlocker block(bar);
        bar->setSliderPosition(pos);
        bar->setValue(pos);
    }
}

int CScrollBarAdapter::TrackPos(ScrollBarKind kind) const
{
    // During an action the slider position is already the new one while value() is still the old,
    // so the helper must be given the former.
    QScrollBar* bar = BarWidget(kind);
    return bar ? bar->sliderPosition() : State(kind).pos;
}

void CScrollBarAdapter::ScrollContent(int dx, int dy)
{
    if (m_content)
        m_content->move(m_content->pos() + QPoint(dx, dy));
}

int CScrollBarAdapter::WheelLinesPerNotch() const
{
    // An override of 0 still counts as set; otherwise the desktop's setting is read afresh on each
    // call.
    return m_wheelLines ? *m_wheelLines : QApplication::wheelScrollLines();
}
