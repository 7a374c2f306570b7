/*
 * Provides a ticker that sleeps and reports percentages until the work is done, and waits that run
 * a local event loop for a set time. The ticker blocks its thread, while the waits keep delivering
 * events.
 */
#include "WorkWaits.h"

#include "Clock.h"
#include "ProgressBus.h"
#include "TransferProgress.h"

#include <QEventLoop>
#include <QTimer>

void StepProgress(int steps, uint32_t sleepMs, const std::function<bool()>& done,
                  const std::function<void(uint16_t)>& report)
{
    for (int i = 0; i < steps; ++i) {
        // With 4 steps this gives 0, 25, 50 and 75; 100 comes only after the loop. With 0 steps
        // the loop, and so the division, is skipped.
        const auto percent = static_cast<uint8_t>(i * 100 / steps);
        Clock().SleepMs(sleepMs);
        report(CProgressBus::MakeValue(0, percent));
        if (done())
            break;
    }
    report(CProgressBus::MakeValue(0, 100));
}

void StepProgress(int steps, uint32_t sleepMs, const std::function<bool()>& done)
{
    StepProgress(steps, sleepMs, done, [](uint16_t value) { ReportProgress(value); });
}

namespace {

void RunEventLoopFor(uint32_t ms, QEventLoop::ProcessEventsFlags flags)
{
    QEventLoop loop;
    // The loop is the timer's context, so the timer cannot fire into it once it is gone.
    QTimer::singleShot(static_cast<int>(ms), &loop, &QEventLoop::quit);
    loop.exec(flags);
}

} // namespace

void WaitWithEvents(uint32_t ms)
{
    RunEventLoopFor(ms, QEventLoop::AllEvents);
}

void WaitWithEventsNoInput(uint32_t ms)
{
    RunEventLoopFor(ms, QEventLoop::ExcludeUserInputEvents);
}
