// One local-network search of the device list against 256 fake devices, each answering on its own
// loopback address. Goal: all 256 are found within the search time-out (2 s).

#include "DeviceMgr.h"
#include "FakeSearchResponder.h"
#include "ProgramSettings.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDevices = 256;

// One timed round: the BM function adds an entry after each search that returns 0, and main reads
// them once the benchmarks have run.
struct SearchRun {
    size_t found = 0;
    double seconds = 0;
};
std::vector<SearchRun> g_runs;

// 127.0.21.1 to 127.0.21.255, then 127.0.22.1: every device at the fixed search port.
std::string AddressOf(int i)
{
    return i < 255 ? "127.0.21." + std::to_string(i + 1) : "127.0.22." + std::to_string(i - 254);
}

void BM_SearchOf256Devices(benchmark::State& state)
{
    // Owns the responders for the whole function, so they stay alive through every timed round and
    // go away on any return.
    std::vector<std::unique_ptr<fakedev::CFakeSearchResponder>> responders;
    std::string targets;
    for (int i = 0; i < kDevices; ++i) {
        auto responder = std::make_unique<fakedev::CFakeSearchResponder>(AddressOf(i), 10124);
        fakedev::SearchAnswer answer;
        answer.serverName = "Bench" + std::to_string(i);
        answer.ip = AddressOf(i);
        // The last two bytes hold the index, high byte first, so no two devices share a MAC:
        // device 255 ends in 00 ff.
        answer.mac = {0x02, 0x00, 0x00, 0x21, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
        answer.modHwId = 0x7601;
        responder->SetAnswer(answer);
        if (!responder->Start()) {
            state.SkipWithError(("cannot bind " + AddressOf(i) + ":10124").c_str());
            return;
        }
        targets += AddressOf(i) + " ";
        responders.push_back(std::move(responder));
    }
    // The address list without ports fits the setting's 4096 characters.
    if (!WriteSettingValue(GetProfileIniPath(), QStringLiteral("Dalvo"), QStringLiteral("SearchTargets"),
                           QString::fromStdString(targets))) {
        state.SkipWithError("cannot write the search targets");
        return;
    }

    CDeviceMgr* manager = CDeviceMgr::GetInstance();
    for (auto _ : state) {
        // Entries left from the round before must not count towards this round's total.
        manager->ClearSearchResults();
        manager->SetSearchBusy(true);
        const auto start = std::chrono::steady_clock::now();
        const int status = manager->AutoSearch(1);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // A failed round leaves no entry in g_runs and ends the loop, but the manager is still
        // released below.
        if (status != 0) {
            state.SkipWithError("the search failed");
            break;
        }
        g_runs.push_back({manager->GetSearchResults().size(), took.count()});
        // Overwritten each round, so the report shows the count of the last one.
        state.counters["found"] = static_cast<double>(manager->GetSearchResults().size());
    }
    CDeviceMgr::ReleaseInstance();
}
// The fixed count keeps the library from choosing its own number of rounds.
BENCHMARK(BM_SearchOf256Devices)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A data root of the benchmark's own, so the developer's settings are never touched.
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    qputenv("PLEXARO_DATA_DIR", QFile::encodeName(root.path()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Starts false when no round was recorded, for example after a failed bind, so an empty run
    // cannot count as met.
    bool allFound = !g_runs.empty();
    for (const SearchRun& run : g_runs) {
        std::printf("search: %zu of %d devices found in %.3f s (time-out %.1f s)\n", run.found, kDevices, run.seconds,
                    CDeviceMgr::kSearchTimeoutMs / 1000.0);
        allFound = allFound && run.found == static_cast<size_t>(kDevices);
    }
    std::printf("goal (all %d found within the time-out): %s\n", kDevices, allFound ? "met" : "NOT met");
    // A missed goal shows only in the printed verdict, not in the exit code.
    return 0;
}
