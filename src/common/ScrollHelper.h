#pragma once
// Scroll state and arithmetic for a window whose content (a "display" of fixed size) is larger
// than its view: line and page steps, thumb dragging, wheel notches and resizing. The window owns
// one helper, attaches itself through a scroll target and forwards its size, scroll and wheel
// events. Holds no widget itself, so the arithmetic runs headless.

#include "ScrollTarget.h"

class CScrollHelper {
public:
    // The classic scroll-bar request codes; anything above ThumbTrack is ignored.
    enum ScrollCode : int { LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbPosition = 4, ThumbTrack = 5 };
    static constexpr int kLineStep = 60;
    static constexpr int kWheelDelta = 120;

    CScrollHelper() = default;
    ~CScrollHelper() { DetachWnd(); }
    CScrollHelper(const CScrollHelper&) = delete;
    CScrollHelper& operator=(const CScrollHelper&) = delete;

    // The target is not owned and must outlive the attachment.
    void AttachWnd(IScrollTarget* target) { m_target = target; }
    void DetachWnd() { m_target = nullptr; }

    void SetDisplaySize(int width, int height);
    ScrollSize GetDisplaySize() const { return m_displaySize; }
    ScrollSize GetPageSize() const { return m_pageSize; }
    ScrollPoint GetScrollPos() const { return m_scrollPos; }

    void ScrollToOrigin(bool left, bool top);
    void OnHScroll(int code) { OnScroll(ScrollBarKind::Horizontal, code); }
    void OnVScroll(int code) { OnScroll(ScrollBarKind::Vertical, code); }
    // True when the wheel event belongs to the helper (it scrolled, or a notch too small to step).
    bool OnMouseWheel(int delta);
    void OnSize() { UpdateScrollInfo(); }

private:
    void OnScroll(ScrollBarKind kind, int code);
    void UpdateScrollInfo();
    // Fits one bar to the window size; returns how far the content must move to follow it.
    int UpdateScrollBar(ScrollBarKind kind, int windowSize, int displaySize, int& pageSize, int& pos);

    IScrollTarget* m_target = nullptr;
    ScrollSize m_pageSize;
    ScrollSize m_displaySize;
    ScrollPoint m_scrollPos;
};
