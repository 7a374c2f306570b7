// The rule engine against its tick: loading the largest rule set a model allows, and one whole
// rule cycle of it on a main unit with expansion modules. The simulator runs one cycle per
// 1000 ms tick; the goal is a cycle under 1/1000 of that tick, reported as tick_fraction.

#include "DataCenter.h"
#include "TapflowEngine.h"
#include "TapflowFixtureStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int kExpansionModules = 3;
constexpr double kTickSeconds = 1.0;
constexpr double kGoalFraction = 1.0 / 1000.0;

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
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        TF_RunCycle();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cycles = static_cast<double>(state.iterations());
    const double fraction = seconds / cycles / kTickSeconds;
    state.counters["callbacks_per_cycle"] = static_cast<double>(g_callbacks) / cycles;
    state.counters["tick_fraction"] = fraction;
    state.counters["goal_met"] = fraction < kGoalFraction ? 1 : 0;
    Teardown(path);
}
BENCHMARK(BM_RuleCycle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
