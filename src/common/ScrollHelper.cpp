/*
 * Keeps one scroll position per axis and moves the target's bar and content in step with it.
 * Resizes and new display sizes run through UpdateScrollInfo and UpdateScrollBar, which set the
 * page sizes and refit the positions. Scroll requests and wheel steps run through OnScroll, which
 * clamps against those values. AttachWnd alone computes nothing, so SetDisplaySize or OnSize has
 * to follow it.
 */
#include "ScrollHelper.h"

#include <algorithm>
#include <cstdlib>

void CScrollHelper::SetDisplaySize(int width, int height)
{
    // Stored even without a target, so a size given before AttachWnd counts at the next OnSize.
    m_displaySize = {width, height};
    if (m_target && m_target->IsAlive())
        UpdateScrollInfo();
}

void CScrollHelper::ScrollToOrigin(bool left, bool top)
{
    if (!m_target)
        return;
    if (left && m_displaySize.width > 0 && m_pageSize.width > 0 && m_scrollPos.x > 0) {
        const int old = m_scrollPos.x;
        m_scrollPos.x = 0;
        m_target->SetBarPos(ScrollBarKind::Horizontal, 0);
        m_target->ScrollContent(old, 0);
    }
    if (top && m_displaySize.height > 0 && m_pageSize.height > 0 && m_scrollPos.y > 0) {
        const int old = m_scrollPos.y;
        m_scrollPos.y = 0;
        m_target->SetBarPos(ScrollBarKind::Vertical, 0);
        m_target->ScrollContent(0, old);
    }
}

void CScrollHelper::OnScroll(ScrollBarKind kind, int code)
{
    // The default case below reads the thumb, so an unknown code let through would jump to the
    // track position.
    if (!m_target || code < LineUp || code > ThumbTrack)
        return;
    const bool horizontal = kind == ScrollBarKind::Horizontal;
    int& pos = horizontal ? m_scrollPos.x : m_scrollPos.y;
    const int page = horizontal ? m_pageSize.width : m_pageSize.height;
    const int display = horizontal ? m_displaySize.width : m_displaySize.height;

    int delta = 0;
    switch (code) {
    case LineUp: delta = -kLineStep; break;
    case LineDown: delta = kLineStep; break;
    case PageUp: delta = -page; break;
    case PageDown: delta = page; break;
    default: delta = m_target->TrackPos(kind) - pos; break;
    }

    // Display 1000 and page 400 give max 600: at 580 a LineDown of 60 would reach 640, so delta
    // shrinks to 20.
    const int max = display - page;
    if (pos + delta > max)
        delta = max - pos;
    else if (pos + delta < 0)
        delta = -pos;
    if (delta == 0)
        return;

    pos += delta;
    m_target->SetBarPos(kind, pos);
    // The view moves forward, so the content moves back.
    if (horizontal)
        m_target->ScrollContent(-delta, 0);
    else
        m_target->ScrollContent(0, -delta);
}

bool CScrollHelper::OnMouseWheel(int delta)
{
    if (!m_target)
        return false;
    const ScrollBarState bar = m_target->Bar(ScrollBarKind::Vertical);
    if (bar.min == bar.max)
        return false;

    const bool down = delta <= 0;
    const int lines = m_target->WheelLinesPerNotch();
    if (lines == IScrollTarget::kWheelScrollsPage) {
        OnVScroll(down ? PageDown : PageUp);
        return true;
    }
    // A high-resolution wheel reports fractions of a notch; only whole notches step.
    const int notches = std::abs(delta) / kWheelDelta;
    if (notches == 0)
        return true;
    int steps = lines * notches;
    // Three lines make one step, with one step as the least: 3 lines give 1 step for one notch and
    // 2 for two.
    steps = steps < 6 ? 1 : steps / 3;
    for (int i = 0; i < steps; ++i)
        OnVScroll(down ? LineDown : LineUp);
    return true;
}

void CScrollHelper::UpdateScrollInfo()
{
    if (!m_target)
        return;
    ScrollSize client = m_target->ClientSize();
    const ScrollSize window = m_target->WindowSize();
    // A bar that is shown takes room from the client area, but the content may use it once the
    // bar goes, so measure against the room without bars.
    const int barWidth = m_target->VerticalBarWidth();
    const int barHeight = m_target->HorizontalBarHeight();
    // With window 500, client 483 and bar 17 the bar's room is added back; a client already 500
    // wide stays as it is.
    if (window.width >= client.width + barWidth)
        client.width += barWidth;
    if (window.height >= client.height + barHeight)
        client.height += barHeight;

    const int dx = UpdateScrollBar(ScrollBarKind::Horizontal, client.width, m_displaySize.width, m_pageSize.width,
                                   m_scrollPos.x);
    const int dy = UpdateScrollBar(ScrollBarKind::Vertical, client.height, m_displaySize.height, m_pageSize.height,
                                   m_scrollPos.y);
    if (dx != 0 || dy != 0)
        m_target->ScrollContent(dx, dy);
}

int CScrollHelper::UpdateScrollBar(ScrollBarKind kind, int windowSize, int displaySize, int& pageSize, int& pos)
{
    // Read before SetBar replaces it, since the content still stands where the old bar position
    // put it.
    const int barPos = m_target->Bar(kind).pos;
    ScrollBarState state;
    int delta = 0;
    // A page of 0 means nothing was scrollable so far, and testing it avoids a division by zero.
    // Position 300 with page 400 becomes 150 in a window of 200, and delta is 150. The product is
    // taken as a double so it cannot overflow an int.
    if (windowSize < displaySize) {
        state.max = displaySize - 1;
        // Keep the same part of the display in view when the window grows or shrinks.
        if (pageSize > 0 && pos > 0)
            pos = static_cast<int>(static_cast<double>(pos) * windowSize / pageSize);
        pageSize = windowSize;
        pos = std::min(pos, displaySize - windowSize - 1);
        delta = barPos - pos;
    } else {
        // Max equal to min makes OnMouseWheel decline the event, and a delta of barPos brings the
        // content back to its origin.
        pageSize = 0;
        pos = 0;
        state.max = 0;
        delta = barPos;
    }
    state.min = 0;
    state.page = pageSize;
    state.pos = pos;
    m_target->SetBar(kind, state);
    return delta;
}
