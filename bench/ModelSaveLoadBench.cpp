// Saving and loading a maximal configuration (every property kind at its model limits, two
// expansion modules) through the configuration model, beside a raw tinyxml2 parse and print of
// the same document; the ratio shows what the model's own work costs on top of the XML layer.
// Goal: the model's save plus load costs at most 1.5 times the raw parse plus print, in one run.
// On a busy machine compare medians (CPU time is the steadier):
//   model_save_load_bench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "Folders.h"
#include "MaximalConfiguration.h"
#include "RunTimesReporter.h"
#include "XMLParser.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

constexpr double kGoalRatio = 1.5;

// The process-wide set-up: folders of its own, the two model files, one maximal configuration
// and its saved document.
struct BenchWorld {
    QTemporaryDir dir;
    std::unique_ptr<CDeviceConfigGroup> group;
    CDeviceConfig* config = nullptr;
    QByteArray document;
    bool ok = false;

    BenchWorld()
    {
        if (!dir.isValid())
            return;
        qputenv("PLEXARO_DATA_DIR", (dir.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("TMPDIR", dir.path().toLocal8Bit());
        SetProgramFolder(dir.path() + QStringLiteral("/program"));
        if (!WriteMaximalModels(dir.path() + QStringLiteral("/program")))
            return;
        group = std::make_unique<CDeviceConfigGroup>(QStringLiteral("Group 1"));
        config = AddMaximalConfiguration(*group);
        document = config->MakeXML();
        ok = !document.isEmpty();
    }
};

BenchWorld& World()
{
    static BenchWorld world;
    return world;
}


void BM_ModelSave(benchmark::State& state)
{
    BenchWorld& world = World();
    if (!world.ok) {
        state.SkipWithError("no configuration to save");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        QByteArray saved = world.config->MakeXML();
        bytes += static_cast<size_t>(saved.size());
        benchmark::DoNotOptimize(saved.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["document_bytes"] = static_cast<double>(world.document.size());
}

void BM_ModelLoad(benchmark::State& state)
{
    BenchWorld& world = World();
    if (!world.ok) {
        state.SkipWithError("no configuration to load");
        return;
    }
    CDeviceConfig* target = world.group->AddDeviceConfig(MaximalMainModelKey());
    for (auto _ : state) {
        CXMLParser* parser = CXMLParser_New();
        CXMLNode* root = nullptr;
        if (parser->Parse(world.document, &root) != 0) {
            CXMLParser_Release(parser);
            state.SkipWithError("the document does not parse");
            break;
        }
        target->LoadXML(root, 0, 1);
        target->LoadServiceConfiguration(root);
        CXMLParser_Release(parser);
    }
    world.group->RemoveDeviceConfig(target);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * world.document.size());
}

// What the XML layer's parser and printer alone cost for the same document.
void BM_RawParsePrint(benchmark::State& state)
{
    BenchWorld& world = World();
    if (!world.ok) {
        state.SkipWithError("no document");
        return;
    }
    for (auto _ : state) {
        tinyxml2::XMLDocument document;
        if (document.Parse(world.document.constData(), static_cast<size_t>(world.document.size())) != tinyxml2::XML_SUCCESS) {
            state.SkipWithError("the document does not parse");
            break;
        }
        tinyxml2::XMLPrinter printer;
        document.Print(&printer);
        benchmark::DoNotOptimize(printer.CStr());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * world.document.size());
}

// With the heap kept (see main) the order of the measures no longer changes their times; the
// interleaved runs of the header's command line show it.
BENCHMARK(BM_RawParsePrint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelLoad)->Unit(benchmark::kMicrosecond);

// Wall-clock and CPU time both: on a busy machine the CPU times are the steadier measure.
void PrintRatio(const CRunTimesReporter& times)
{
    for (bool cpu : {false, true}) {
        double save = 0, load = 0, raw = 0;
        if (!times.Figure("BM_ModelSave", cpu, &save) || !times.Figure("BM_ModelLoad", cpu, &load)
            || !times.Figure("BM_RawParsePrint", cpu, &raw))
            return;
        const double model = save + load;
        const double ratio = model / raw;
        std::printf("%s, document %lld bytes: model save %.1f us + load %.1f us = %.1f us, raw parse + print %.1f us, "
                    "ratio %.2f (goal at most %.1f): %s\n",
                    cpu ? "CPU time" : "real time", static_cast<long long>(World().document.size()), save / 1e3,
                    load / 1e3, model / 1e3, raw / 1e3, ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "NOT met");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The heap keeps what it was given: otherwise whether a measure pays page faults for its large
    // buffers depends on what ran before it (glibc hands the top of the heap back once enough is
    // free), which changed either side's time several-fold between otherwise equal runs.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CRunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio(reporter);
    benchmark::Shutdown();
    return 0;
}
