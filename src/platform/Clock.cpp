/*
 * Holds the clock in force in one atomic pointer that starts at the system clock and is never set
 * to null.
 */
#include "Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class SystemClock final : public IClock {
public:
    uint32_t TickMs() override
    {
        using namespace std::chrono;
        // The cast keeps the low 32 bits, so unsigned differences survive the wrap: 5 minus
        // 0xFFFFFFFB is 10.
        return static_cast<uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    int64_t NowUnixMs() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    void SleepMs(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

SystemClock g_systemClock;
std::atomic<IClock*> g_clock{&g_systemClock};

} // namespace

IClock& Clock()
{
    return *g_clock.load(std::memory_order_acquire);
}

void SetClock(IClock* clock)
{
    g_clock.store(clock ? clock : &g_systemClock, std::memory_order_release);
}
