#pragma once
// The two waits of work that runs beside the user-interface thread: the ticker that moves the
// progress bar while the work reports nothing, and the user-interface thread's wait for a busy
// flag, which keeps the event loop running so queued calls and paint events are delivered.

#include <cstdint>
#include <functional>

// Reports type 0 with percent i * 100 / steps after each of up to steps sleeps of sleepMs (the
// clock seam), stops early once done() is true, and always ends with type 0 and 100 percent.
void StepProgress(int steps, uint32_t sleepMs, const std::function<bool()>& done,
                  const std::function<void(uint16_t)>& report);
// The same, reporting to the progress window.
void StepProgress(int steps, uint32_t sleepMs, const std::function<bool()>& done);

// Runs the calling thread's event loop for about ms milliseconds.
void WaitWithEvents(uint32_t ms);
// The same without user input: queued calls, timers and paint arrive, while clicks and keys wait,
// so no second piece of work can be started meanwhile.
void WaitWithEventsNoInput(uint32_t ms);
