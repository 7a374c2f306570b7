#pragma once
// Shared pieces of the tests that run deployment jobs against fake devices on their own loopback
// addresses: the fixture with its log, address table, clock and progress-window guard, fakes that
// prove to be the device a row names, and reads of a row's cells.

#include "DeploymentTestSupport.h"
#include "DeviceContactSupport.h"
#include "ModalGuard.h"
#include "QuickSleepClock.h"

#include "MassDeployRestartPage.h"

#include "Dalvo.h"
#include "DalvoInternal.h"
#include "DeviceMgr.h"
#include "InCellListCtrl.h"
#include "Korvu.h"
#include "ProgramSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

inline constexpr char kRunPassword[] = "Deploy_Pw7";

// The MAC the fixture devices of AddDevice get for the last byte.
inline fakedev::Mac FixtureMac(uint8_t macLast)
{
    return {0x00, 0xD0, 0xC9, 0xAB, 0x0C, macLast};
}

class MassDeployRunTest : public DeploymentTest {
protected:
    MassDeployRunTest()
    {
        Korvu_SetProtocolSecrets(kTestMask, nullptr, nullptr);
        SetSearchTimeout(QStringLiteral("1"));
    }
    ~MassDeployRunTest() override
    {
        for (const QString& line : log.Lines())
            EXPECT_FALSE(line.contains(QString::fromLatin1(kRunPassword))) << line.toStdString();
        EXPECT_FALSE(guard.fired) << "a progress window stayed open";
        Korvu_SetProtocolSecrets(-1, nullptr, nullptr);
    }

    // A fake at the address holding admin / kRunPassword whose search answer carries the fixture
    // MAC, so the connection check takes it for the row's device; false when it cannot bind.
    static bool StartDeviceFake(FakeUnit& unit, uint8_t macLast, uint16_t productId = 0x7001)
    {
        fakedev::SearchAnswer answer;
        answer.serverName = "Unit";
        answer.mac = FixtureMac(macLast);
        answer.modHwId = productId;
        unit.model.SetSearchAnswer(fakedev::EncodeSearchAnswer(answer));
        unit.model.AddAccount("admin", kRunPassword);
        return unit.Start();
    }
    // A device of the list with the stored login admin / kRunPassword.
    CDevice* AddLoggedIn(const FixtureDevice& fixture)
    {
        CDevice* device = AddDevice(fixture);
        SetLogin(device, "admin", kRunPassword);
        return device;
    }
    // The page over the device list, every row listed and those given ticked.
    template <typename Page>
    std::unique_ptr<Page> MakePage(const std::vector<int>& ticked)
    {
        auto page = std::make_unique<Page>(&log);
        page->SetContainer(&container);
        page->LoadDevices(nullptr);
        for (int row : ticked)
            page->DeviceList()->SetCheck(row, true);
        return page;
    }
    static QString Cell(const CMassDeployBasePage& page, int row, int column)
    {
        return page.DeviceList()->GetItemText(row, column);
    }
    static QString Line(int row, const char* call, const char* text)
    {
        return QStringLiteral("No.%1 %2 return %3\r\n\r\n").arg(row).arg(QString::fromLatin1(call), QString::fromLatin1(text));
    }
    static size_t CountOf(const fakedev::CFakeDevice& device, uint16_t command)
    {
        size_t count = 0;
        for (const fakedev::Request& request : device.Requests())
            count += request.frame.command == command || (request.inner && request.inner->command == command);
        return count;
    }

    CQuickSleepClock clock;
    CRecordingLog log;
    CStubNeighbours neighbours;
    CRecordingContainer container;
    CModalGuard guard{60000};
};

#define START_DEVICE_FAKE_OR_SKIP(unit, ...)                                                      \
    if (!StartDeviceFake(unit, ##__VA_ARGS__))                                                    \
    GTEST_SKIP() << "cannot bind " << (unit).device.Address() << ":10124: " << (unit).device.Error()
