// The rule engine against its tick: loading the largest rule set a model allows beside a raw
// mxml load of the same file, and one whole rule cycle of it (48 rules) on a main unit with
// expansion modules. The simulator runs one cycle per 1000 ms tick.
// Goals: a simulated day of 1 s ticks (86,400 cycles) in at most 2 s of wall time, 23 us a
// cycle; loading (TF_LoadConfigFile + TF_ParseConfig) at most 1.5 times the raw mxmlLoadFile.
// Compare medians, on an idle machine and on one with every core busy (for example
// `stress-ng --cpu $(nproc)` or a parallel build beside it):
//   plexaro_ruleengine_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true

#include "DataCenter.h"
#include "RunTimesReporter.h"
#include "TapflowEngine.h"
#include "TapflowFixtureStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int kExpansionModules = 3;
constexpr int kCyclesPerDay = 86400;
constexpr double kDayGoalSeconds = 2.0;
constexpr double kLoadGoalRatio = 1.5;

uint64_t g_callbacks = 0;

void CountEvent(const char*, int, void*)
{
    ++g_callbacks;
}

void CountTimerAction(uint32_t, int, void*)
{
    ++g_callbacks;
}

// Standard output goes to a file while the object lives, so the engine's lines can be checked
// and do not mix with the benchmark's report.
class RedirectedStdout {
public:
    RedirectedStdout()
    {
        fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        char path[] = "/tmp/plexaro_bench_XXXXXX";
        m_fd = mkstemp(path);
        if (m_fd >= 0) {
            unlink(path);
            dup2(m_fd, STDOUT_FILENO);
        }
    }
    ~RedirectedStdout() { Restore(); }

    std::string Restore()
    {
        std::string text;
        if (m_saved < 0)
            return text;
        fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
        if (m_fd >= 0) {
            lseek(m_fd, 0, SEEK_SET);
            char buffer[4096];
            ssize_t n;
            while ((n = read(m_fd, buffer, sizeof buffer)) > 0 && text.size() < 65536)
                text.append(buffer, static_cast<size_t>(n));
            close(m_fd);
            m_fd = -1;
        }
        return text;
    }

private:
    int m_saved = -1;
    int m_fd = -1;
};

std::string MaximalConfigPath()
{
    const char* dir = getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/plexaro_bench_maximal_" + std::to_string(getpid()) + ".xml";
    return WriteTextFile(path, MaximalConfigXml()) ? path : std::string();
}

bool Setup(benchmark::State& state, std::string* path)
{
    *path = MaximalConfigPath();
    if (path->empty()) {
        state.SkipWithError("cannot write the configuration file");
        return false;
    }
    if (RegisterFixtureStore(LargeStoreLayout(kExpansionModules)) != 0) {
        state.SkipWithError("store registration failed");
        return false;
    }
    static int context;
    TF_SetEventCallback(CountEvent, &context);
    TF_SetActionCallback(CountTimerAction, &context);
    return true;
}

void Teardown(const std::string& path)
{
    TF_Reset();
    DataCenter_Deinit();
    remove(path.c_str());
}

// (a) Load, parse and free of the maximal configuration file.
void BM_LoadMaximalConfiguration(benchmark::State& state)
{
    std::string path;
    if (!Setup(state, &path))
        return;
    {
        RedirectedStdout quiet;
        for (auto _ : state) {
            mxml_node_t* tree = TF_LoadConfigFile(path.c_str());
            benchmark::DoNotOptimize(TF_ParseConfig(tree));
            TF_FreeConfigTree(tree);
            TF_Reset();
        }
    }
    Teardown(path);
}
BENCHMARK(BM_LoadMaximalConfiguration)->Unit(benchmark::kMillisecond);

// (a') What mxml alone costs for the same file, read with the engine's opaque texts.
void BM_RawMxmlLoad(benchmark::State& state)
{
    std::string path = MaximalConfigPath();
    if (path.empty()) {
        state.SkipWithError("cannot write the configuration file");
        return;
    }
    for (auto _ : state) {
        FILE* file = fopen(path.c_str(), "rb");
        if (!file) {
            state.SkipWithError("cannot open the configuration file");
            break;
        }
        mxml_node_t* tree = mxmlLoadFile(nullptr, file, MXML_OPAQUE_CALLBACK);
        fclose(file);
        benchmark::DoNotOptimize(tree);
        mxmlDelete(tree);
    }
    remove(path.c_str());
}
BENCHMARK(BM_RawMxmlLoad)->Unit(benchmark::kMillisecond);

// (b) One whole rule cycle of the maximal rule set, checked first to print no diagnostic.
void BM_RuleCycle(benchmark::State& state)
{
    std::string path;
    if (!Setup(state, &path))
        return;
    RedirectedStdout capture;
    mxml_node_t* tree = TF_LoadConfigFile(path.c_str());
    int parsed = TF_ParseConfig(tree);
    TF_FreeConfigTree(tree);
    std::string loadLines = capture.Restore();
    if (parsed != 0 || loadLines != "[Tapflow]all tapflow config parsed OK!!!\r\n") {
        state.SkipWithError(("the configuration did not load cleanly: " + loadLines).c_str());
        Teardown(path);
        return;
    }
    {
        RedirectedStdout check;
        TF_RunCycle();
        std::string lines = check.Restore();
        if (!lines.empty()) {
            state.SkipWithError(("a cycle printed a diagnostic: " + lines.substr(0, 200)).c_str());
            Teardown(path);
            return;
        }
    }
    g_callbacks = 0;
    for (auto _ : state)
        TF_RunCycle();
    state.counters["callbacks_per_cycle"] = static_cast<double>(g_callbacks) / static_cast<double>(state.iterations());
    Teardown(path);
}
// Exactly one simulated day per run, so its wall time is the figure the goal names.
BENCHMARK(BM_RuleCycle)->Unit(benchmark::kMicrosecond)->Iterations(kCyclesPerDay);

const char* Verdict(bool met)
{
    return met ? "met" : "NOT met";
}

void PrintGoals(const CRunTimesReporter& times)
{
    double cycleNs = 0;
    if (times.Figure("BM_RuleCycle/iterations:86400", false, &cycleNs)) {
        const double day = cycleNs * kCyclesPerDay / 1e9;
        std::printf("a day of rule cycles (%d): %.2f s wall, %.1f us a cycle (goal at most %.0f s): %s\n",
                    kCyclesPerDay, day, cycleNs / 1e3, kDayGoalSeconds, Verdict(day <= kDayGoalSeconds));
    }
    double loadNs = 0, rawNs = 0;
    if (times.Figure("BM_LoadMaximalConfiguration", false, &loadNs) && times.Figure("BM_RawMxmlLoad", false, &rawNs)) {
        const double ratio = loadNs / rawNs;
        std::printf("rule configuration load: %.2f ms, raw mxmlLoadFile %.2f ms, ratio %.2f (goal at most %.1f): %s\n",
                    loadNs / 1e6, rawNs / 1e6, ratio, kLoadGoalRatio, Verdict(ratio <= kLoadGoalRatio));
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintGoals(reporter);
    benchmark::Shutdown();
    return 0;
}
