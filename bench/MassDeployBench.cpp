// A restart run of the Deployment tab through Run against 1, 16 and 64 fake devices on their own
// loopback addresses, every reply delayed so that 64 jobs one after another would take far longer
// than one. Goal: the 64 run in parallel, T64 at most 1.5 x T1.

#include "MassDeployRestartPage.h"

#include "Device.h"
#include "DeviceMgr.h"
#include "FakeDevice.h"
#include "FakeDeviceModel.h"
#include "FakeSearchResponder.h"
#include "InCellListCtrl.h"
#include "Korvu.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kMask = 0x5A;
constexpr char kPassword[] = "Bench_Pw7";
// Each job waits for seven replies (the connection check's three, the session's three and the
// restart): 64 of them in a row would take over 20 s.
constexpr uint32_t kReplyDelayMs = 50;

std::map<int, double> g_seconds;
std::map<int, int> g_successes;

std::string AddressOf(int i)
{
    return "127.0.61." + std::to_string(i + 1);
}

struct Fake {
    explicit Fake(const std::string& address) : device(address, 10124), model(device) {}
    fakedev::CFakeDevice device;
    fakedev::CFakeDeviceModel model;
};

void BM_RestartRun(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Fake>> fakes;
    CDeviceMgr* devices = CDeviceMgr::GetInstance();
    devices->RemoveAll();
    for (int i = 0; i < count; ++i) {
        auto fake = std::make_unique<Fake>(AddressOf(i));
        fakedev::SearchAnswer answer;
        answer.mac = {0x02, 0x00, 0x00, 0x61, 0x00, static_cast<uint8_t>(i)};
        answer.modHwId = 0x7601;
        fake->model.SetSearchAnswer(fakedev::EncodeSearchAnswer(answer));
        fake->model.SetMask(kMask);
        fake->model.AddAccount("admin", kPassword);
        fake->device.SetRecording(false);
        fake->device.SetFault(fakedev::CFakeDevice::Fault::DelayedReply);
        fake->device.SetDelay(kReplyDelayMs);
        if (!fake->device.Start()) {
            state.SkipWithError(("cannot bind " + AddressOf(i) + ":10124").c_str());
            return;
        }
        SearchResultEntry entry;
        std::strncpy(entry.record.IP, AddressOf(i).c_str(), sizeof entry.record.IP - 1);
        std::memcpy(entry.record.MAC, answer.mac.data(), 6);
        entry.record.ModHwId = 0x7601;
        CDevice* device = devices->AddFromSearchEntry(entry);
        device->SetUserName("admin", 5);
        device->SetPassword(kPassword, static_cast<int>(std::strlen(kPassword)));
        fakes.push_back(std::move(fake));
    }
    CMassDeployRestartPage page(nullptr);
    for (auto _ : state) {
        page.LoadDevices(nullptr);
        for (int row = 0; row < count; ++row)
            page.DeviceList()->SetCheck(row, true);
        const auto start = std::chrono::steady_clock::now();
        page.Run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        int successes = 0;
        for (int row = 0; row < count; ++row)
            successes += page.DeviceList()->GetItemText(row, CMassDeployRestartPage::kColResult) == "Success";
        g_seconds[count] = took.count();
        g_successes[count] = successes;
        state.counters["success"] = successes;
    }
    devices->RemoveAll();
}
BENCHMARK(BM_RestartRun)->Arg(1)->Arg(16)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // A data root of the benchmark's own, so the developer's settings are never touched.
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    qputenv("PLEXARO_DATA_DIR", QFile::encodeName(root.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Korvu_SetProtocolSecrets(kMask, nullptr, nullptr);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [count, seconds] : g_seconds)
        std::printf("restart of %d devices: %.3f s, %d succeeded\n", count, seconds, g_successes[count]);
    if (g_seconds.count(1) && g_seconds.count(64)) {
        const double ratio = g_seconds[64] / g_seconds[1];
        std::printf("T64 / T1 = %.2f; goal (T64 at most 1.5 x T1): %s\n", ratio, ratio <= 1.5 ? "met" : "NOT met");
    }
    return 0;
}
