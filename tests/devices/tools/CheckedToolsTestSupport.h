#pragma once
// Shared pieces of the locate, erase, restart and reset tests: model files for the three series
// the tools tell apart, the search time-out, fakes that prove to be the device the record names,
// a gateway fake with a device behind it, and the recorded progress of the ticker and the erase.

#include "FileToolsTestSupport.h"
#include "QuickSleepClock.h"

#include "ModelProfiles.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"

#include <QString>

#include <chrono>
#include <thread>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace checkedtools {

using namespace filetools;

inline constexpr uint16_t kEthernetId = 0x7601;
inline constexpr uint16_t kK3100Id = 0x3100;
inline constexpr uint16_t kZ3100Id = 0x5100;
// The MAC of every record EntryAt makes.
inline const fakedev::Mac kRecordMac = {0x02, 0x00, 0x00, 0x21, 0x00, 0x01};

class CheckedToolTest : public ToolDialogTest {
protected:
    void SetUp() override
    {
        ToolDialogTest::SetUp();
        folders.WriteFile(QStringLiteral("program/Model/N7600-E16.ini"),
                          "[General]\r\nModel=N7600 Ethernet\r\nHWID=0x7601\r\nBrainModel=1\r\n");
        folders.WriteFile(QStringLiteral("program/Model/K3100-D16.ini"),
                          "[General]\r\nModel=K3100 sixteen inputs\r\nHWID=0x3100\r\nBrainModel=1\r\nIsK3100Device=1\r\n");
        folders.WriteFile(QStringLiteral("program/Model/Z3100-D8.ini"),
                          "[General]\r\nModel=Z3100 eight inputs\r\nHWID=0x5100\r\nBrainModel=1\r\nIsZ3100Device=1\r\n");
        LoadModelProfiles();
        SetSearchTimeout(QStringLiteral("3"));
    }
    void TearDown() override
    {
        FreeModelProfiles();
        ToolDialogTest::TearDown();
    }
    // A fake that holds the login admin / kPassword and answers the search command with the
    // record's MAC, so the connection check takes it for the device; false when it cannot bind.
    bool StartProvenFake(FakeUnit& unit, uint16_t modelId = kEthernetId)
    {
        fakedev::SearchAnswer answer;
        answer.serverName = "Unit";
        answer.mac = kRecordMac;
        answer.modHwId = modelId;
        unit.model.SetSearchAnswer(fakedev::EncodeSearchAnswer(answer));
        return StartFake(unit);
    }
    CQuickSleepClock clock;
};

#define START_PROVEN_OR_SKIP(unit, ...)                                                           \
    if (!StartProvenFake(unit, ##__VA_ARGS__))                                                    \
    GTEST_SKIP() << "cannot bind " << (unit).device.Address() << ":10124: " << (unit).device.Error()

// A device found through the gateway at address:port.
inline void PutBehindGateway(CDevice& device, const char* address, int port)
{
    device.SetFromGateway(1);
    device.SetGatewayIP(address, static_cast<int>(std::strlen(address)));
    device.SetGatewayPort(port);
}

// The inner commands a gateway fake relayed to the device with kRecordMac, answered with status 0.
class CInnerDevice {
public:
    explicit CInnerDevice(fakedev::CFakeDevice& gateway)
    {
        gateway.AddInnerDevice(kRecordMac, [this](const fakedev::Request& request) {
            std::lock_guard<std::mutex> hold(m_lock);
            m_commands.push_back({request.frame.command, request.frame.payload});
            return fakedev::Bytes{0x00, 0x00};
        });
    }
    struct Seen {
        uint16_t command;
        fakedev::Bytes payload;
    };
    std::vector<Seen> Commands() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_commands;
    }
    std::vector<fakedev::Bytes> PayloadsOf(uint16_t command) const
    {
        std::vector<fakedev::Bytes> out;
        for (const Seen& seen : Commands())
            if (seen.command == command)
                out.push_back(seen.payload);
        return out;
    }

private:
    mutable std::mutex m_lock;
    std::vector<Seen> m_commands;
};

inline std::vector<fakedev::Bytes> PayloadsOf(const fakedev::CFakeDevice& device, uint16_t command)
{
    std::vector<fakedev::Bytes> out;
    for (const fakedev::Request& request : RequestsOf(device, command))
        out.push_back(request.frame.payload);
    return out;
}

} // namespace checkedtools
