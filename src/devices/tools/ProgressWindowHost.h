#pragma once
// Puts the tool dialogs' progress window under the device list's work (the search), and runs a
// tool's own work on a worker under that window.

#include "ModalProgressHost.h"

#include <functional>

class QWidget;

class CProgressWindowHost final : public IModalProgressHost {
public:
    void RunModal(int mode, const std::function<void()>& start) override;

    // Makes the program's window the device list's host; the program calls it once at start.
    static void Install();
};

// The worker pattern of the tools: the window (mode, owner) is made first, then work runs on a
// worker thread; the worker shows its own failure boxes through the prompter and always ends with
// a report of 100, which closes the window. Returns the work's result once the window has closed
// and the worker has ended.
int RunUnderProgressWindow(int mode, QWidget* owner, const std::function<int()>& work);
// The same for work that goes on after the report that closed the window (the firmware upgrade
// follows the device's installation): windowClosed runs on the user-interface thread as soon as
// the window has closed, while the worker may still run.
int RunUnderProgressWindow(int mode, QWidget* owner, const std::function<int()>& work,
                           const std::function<void()>& windowClosed);
