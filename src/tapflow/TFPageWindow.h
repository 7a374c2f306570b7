#pragma once
// What the rule property asks of its page window, which the widget side makes and the property
// owns: a repaint after a change of the canvas or its scroll state, and the simulator window.
// Everything else the window reads from the property when it paints.

class ITFSimulatorWindow;

class ITFPageWindow {
public:
    virtual ~ITFPageWindow() = default;
    // Repaint the canvas, and bring the scroll bars to the property's scroll state.
    virtual void Invalidate() = 0;
    // The simulator window, made on the first call and kept; null where there is none to make.
    virtual ITFSimulatorWindow* OpenSimulator() = 0;
    // The simulator window while it exists, else null.
    virtual ITFSimulatorWindow* Simulator() const = 0;
    // Destroys the simulator window, once its own event handling has returned.
    virtual void CloseSimulator() = 0;
};
