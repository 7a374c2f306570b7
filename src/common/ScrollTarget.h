#pragma once
// What the scroll helper needs of the window it scrolls: its sizes, its two scroll bars and a way
// to move its content. The helper keeps the arithmetic; an adapter maps this onto real widgets,
// and tests supply a plain recording one.

enum class ScrollBarKind { Horizontal, Vertical };

// A scroll bar's range in the classic form: positions run from min to max - page + 1 when a page
// is set, and the bar is shown only while max > min.
struct ScrollBarState {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
};

struct ScrollSize {
    int width = 0;
    int height = 0;
};

struct ScrollPoint {
    int x = 0;
    int y = 0;
};

class IScrollTarget {
public:
    virtual ~IScrollTarget() = default;

    // False once the window is gone; the helper then leaves the bars alone.
    virtual bool IsAlive() const = 0;
    // The area the content is shown in, without any bar that is shown.
    virtual ScrollSize ClientSize() const = 0;
    // The whole window, bars included.
    virtual ScrollSize WindowSize() const = 0;
    // Width of a vertical bar and height of a horizontal bar.
    virtual int VerticalBarWidth() const = 0;
    virtual int HorizontalBarHeight() const = 0;

    virtual ScrollBarState Bar(ScrollBarKind kind) const = 0;
    virtual void SetBar(ScrollBarKind kind, const ScrollBarState& state) = 0;
    virtual void SetBarPos(ScrollBarKind kind, int pos) = 0;
    // Where the user is dragging the thumb (the bar's position when not dragging).
    virtual int TrackPos(ScrollBarKind kind) const = 0;

    // Moves the shown content by (dx, dy) pixels.
    virtual void ScrollContent(int dx, int dy) = 0;
    // Lines per wheel notch of the desktop; kWheelScrollsPage asks for a page per notch.
    virtual int WheelLinesPerNotch() const = 0;
    static constexpr int kWheelScrollsPage = -1;
};
