#pragma once
// How work of the device list runs under the modal progress window, which belongs to the tool
// dialogs. The program installs the window's host at start; without one the work is started and
// the caller's own wait, which runs the event loop, follows.

#include <functional>

class IModalProgressHost {
public:
    virtual ~IModalProgressHost() = default;
    // Creates the window in the mode, without owner, so that it receives reports; then calls
    // start, which starts the work; then runs the window modally until it closes itself.
    virtual void RunModal(int mode, const std::function<void()>& start) = 0;
};

// Installs the host (owned by the caller); null removes it.
void SetModalProgressHost(IModalProgressHost* host);
IModalProgressHost* ModalProgressHost();
