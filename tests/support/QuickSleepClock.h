#pragma once
// A clock for tests whose work sleeps in long steps while it also waits on sockets.

#include "Clock.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// A clock whose sleeps are recorded and take a millisecond, while its tick count is real time: the
// ticker's and the erase's long sleeps pass at once, yet never run out a connection's deadline.
class CQuickSleepClock final : public IClock {
public:
    CQuickSleepClock() { SetClock(this); }
    ~CQuickSleepClock() override { SetClock(nullptr); }
    uint32_t TickMs() override
    {
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    }
    int64_t NowUnixMs() override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    void SleepMs(uint32_t ms) override
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_sleeps.push_back(ms);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<uint32_t> Sleeps() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_sleeps;
    }

private:
    mutable std::mutex m_lock;
    std::vector<uint32_t> m_sleeps;
};
