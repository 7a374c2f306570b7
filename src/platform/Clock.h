#pragma once
// The one seam through which code reads time and sleeps, so tests can drive the clock.
// Qt-free: Korvu and the rule engine use it too.

#include <cstdint>

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds from an arbitrary start, wrapping at 2^32 like the system tick count.
    virtual uint32_t TickMs() = 0;
    // Wall-clock time in milliseconds since 1970-01-01 UTC.
    virtual int64_t NowUnixMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
};

// The clock in force: the system clock unless a test installed another.
IClock& Clock();
// Installs a clock (owned by the caller); null restores the system clock.
void SetClock(IClock* clock);
