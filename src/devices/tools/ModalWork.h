#pragma once
// Work of a tool page that runs on worker threads under the modal progress window: the window
// (through the installed host, without owner) exists before the threads start, and the page's
// thread waits for every thread with its event loop running, so the prompter's queued boxes and
// paint events are delivered meanwhile.

#include <functional>
#include <vector>

// Runs each body on a thread of its own; returns once all have ended. Some body must end with a
// report of 100, which closes the window.
void RunModalWork(int mode, const std::vector<std::function<void()>>& bodies);
