#pragma once
// A clock that tests drive by hand. Sleeping advances it at once, so code that waits in steps
// runs without real delay. Installed for its lifetime. Qt-free.

#include "Clock.h"

#include <atomic>

class CFakeClock final : public IClock {
public:
    explicit CFakeClock(uint32_t startTick = 1000, int64_t startUnixMs = 1767225600000 /* 2026-01-01 */);
    ~CFakeClock() override;

    uint32_t TickMs() override { return m_tick.load(); }
    int64_t NowUnixMs() override { return m_unixMs.load(); }
    void SleepMs(uint32_t ms) override { Advance(ms); }

    void Advance(uint32_t ms)
    {
        m_tick.fetch_add(ms);
        m_unixMs.fetch_add(ms);
    }
    void SetTick(uint32_t tick) { m_tick.store(tick); }
    void SetUnixMs(int64_t ms) { m_unixMs.store(ms); }

private:
    std::atomic<uint32_t> m_tick;
    std::atomic<int64_t> m_unixMs;
};
