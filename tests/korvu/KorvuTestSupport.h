#pragma once
// Helpers the Korvu tests share: starting a fake device or skipping, a connected frame layer,
// and a pump that moves the test clock while a blocking call runs.

#include "FakeClock.h"
#include "FakeDevice.h"
#include "RTUTCP.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#define START_FAKE_OR_SKIP(fake)                                                                   \
    do {                                                                                           \
        if (!(fake).Start())                                                                       \
            GTEST_SKIP() << "fake device not started: " << (fake).Error();                        \
    } while (0)

inline std::unique_ptr<CRTUTCP> ConnectRtu(const fakedev::CFakeDevice& fake, uint32_t timeoutMs)
{
    auto transport = std::make_unique<CKorvuSockEIO>(timeoutMs, nullptr);
    if (transport->Connect(fake.Address().c_str(), fake.Port()) != 0)
        return nullptr;
    return std::make_unique<CRTUTCP>(std::move(transport), 256);
}

// Advances the clock by stepMs every real millisecond while alive, at most maxSteps times, so
// a time-out of seconds passes in a fraction of that.
class CClockPump {
public:
    CClockPump(CFakeClock& clock, uint32_t stepMs, int maxSteps = 20000)
        : m_thread([this, &clock, stepMs, maxSteps] {
              for (int i = 0; i < maxSteps && !m_stop; ++i) {
                  clock.Advance(stepMs);
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~CClockPump()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
