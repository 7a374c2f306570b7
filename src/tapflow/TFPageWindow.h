#pragma once
// What the rule property asks of its page window, which the widget side makes and the property
// owns: a repaint after a change of the canvas or its scroll state. Everything else the window
// reads from the property when it paints.

class ITFPageWindow {
public:
    virtual ~ITFPageWindow() = default;
    // Repaint the canvas, and bring the scroll bars to the property's scroll state.
    virtual void Invalidate() = 0;
};
