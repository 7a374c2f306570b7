#pragma once
// Shared pieces of the tests that write configurations and firmware into fake devices: a clock
// whose restart waits take a little real time (so a restarting fake can come back meanwhile)
// while every other wait passes at once, the edge controller's test secrets, and a device's
// requests of one command.

#include "MassDeployRunSupport.h"

#include "Clock.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

// The settle waits after a restart (3 s, 5 s) take kRestartRealMs of real time; every other sleep
// one millisecond. Sleeps are recorded; tick counts and dates are real.
class CRestartWaitClock final : public IClock {
public:
    static constexpr uint32_t kRestartRealMs = 250;
    explicit CRestartWaitClock(IClock* after) : m_after(after) { SetClock(this); }
    ~CRestartWaitClock() override { SetClock(m_after); }
    uint32_t TickMs() override { return m_after->TickMs(); }
    int64_t NowUnixMs() override { return m_after->NowUnixMs(); }
    void SleepMs(uint32_t ms) override
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_sleeps.push_back(ms);
        }
        const bool restart = ms == 3000 || ms == 5000;
        std::this_thread::sleep_for(std::chrono::milliseconds(restart ? kRestartRealMs : 1));
    }
    size_t CountOf(uint32_t ms) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        size_t count = 0;
        for (uint32_t sleep : m_sleeps)
            count += sleep == ms;
        return count;
    }

private:
    IClock* m_after;
    mutable std::mutex m_lock;
    std::vector<uint32_t> m_sleeps;
};

inline fakedev::EdgeSecrets EdgeTestSecrets()
{
    fakedev::EdgeSecrets secrets;
    for (size_t i = 0; i < secrets.key.size(); ++i)
        secrets.key[i] = static_cast<uint8_t>(0x31 + i * 5);
    for (size_t i = 0; i < secrets.iv.size(); ++i)
        secrets.iv[i] = static_cast<uint8_t>(0x47 + i);
    return secrets;
}

inline QByteArray AsQBytes(const fakedev::Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

inline fakedev::Bytes AsBytes(const QByteArray& bytes)
{
    return fakedev::Bytes(bytes.begin(), bytes.end());
}

// An edge controller behind a gateway: records the commands it gets and accepts each, its login
// with the secrets.
inline fakedev::CFakeDevice::Handler EdgeBehindGateway(const fakedev::EdgeSecrets& secrets, std::mutex& lock,
                                                       std::vector<uint16_t>& commands)
{
    return [&secrets, &lock, &commands](const fakedev::Request& request) {
        std::lock_guard<std::mutex> hold(lock);
        commands.push_back(request.frame.command);
        if (request.frame.command == 30405)
            return fakedev::EdgeReply(secrets, 2, "{\"result\":0}");
        return fakedev::Bytes{0x00, 0x00};
    };
}

// The requests of one command the device got, directly or through a gateway, in order.
inline std::vector<fakedev::Frame> FramesOf(const fakedev::CFakeDevice& device, uint16_t command)
{
    std::vector<fakedev::Frame> frames;
    for (const fakedev::Request& request : device.Requests()) {
        if (request.frame.command == command)
            frames.push_back(request.frame);
        else if (request.inner && request.inner->command == command)
            frames.push_back(*request.inner);
    }
    return frames;
}
