// How long the setting pages take to open on the largest configuration the model files allow
// (every slot filled, every list at its limit): each registered page of the settings tree made
// and loaded from its item, each installed tab shown for the configuration, and the system
// channel page loaded with every slot. One result per page. Goal: the slowest page opens in at
// most 50 ms on an idle machine.
//   page_open_bench --benchmark_repetitions=5

#include "BuiltPages.h"
#include "InCellListCtrl.h"
#include "SYSSettingPage.h"

#include "DeviceForm.h"
#include "HostedPages.h"
#include "MainFrame.h"
#include "SettingForm.h"
#include "SettingPageFactory.h"
#include "ShellObject.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "GroupMgr.h"
#include "MaximalConfiguration.h"
#include "StringTable.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The process-wide set-up: folders of its own, the maximal models, a main window and one
// maximal configuration in the project's first group.
struct BenchWorld {
    QTemporaryDir dir;
    std::unique_ptr<CMainFrame> frame;
    CDeviceConfig* config = nullptr;
    bool z3100 = false;
    bool ok = false;

    BenchWorld()
    {
        if (!dir.isValid())
            return;
        // The shipped texts beside the program, before the program folder moves to the models.
        LoadStringTable(DefaultStringTablePath());
        qputenv("PLEXARO_DATA_DIR", (dir.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("TMPDIR", dir.path().toLocal8Bit());
        SetProgramFolder(dir.path() + QStringLiteral("/program"));
        if (!WriteMaximalModels(dir.path() + QStringLiteral("/program")))
            return;
        frame = std::make_unique<CMainFrame>();
        frame->resize(1280, 800);
        frame->InitPanels();
        CDeviceConfigGroup* group = CGroupMgr::GetInstance()->GetGroup(0);
        config = group ? AddMaximalConfiguration(*group) : nullptr;
        if (!config || !config->GetSlot(0))
            return;
        z3100 = config->GetSlot(0)->IsZ3100Model();
        QTreeWidgetItem* item = frame->GetDeviceForm()->InsertConfigItem(frame->GetDeviceForm()->ConfigRoot(), config);
        for (int i = 1; i < config->GetSlotCount(); ++i)
            frame->GetDeviceForm()->InsertSlotItem(item, config, config->GetSlot(i));
        ok = true;
    }
    ~BenchWorld()
    {
        frame.reset();
        CGroupMgr::ReleaseInstance();
    }
};

// Made in main and gone before the application object, since it holds windows.
std::unique_ptr<BenchWorld> g_world;

BenchWorld& World()
{
    return *g_world;
}

// A tree page made from its item and loaded with the configuration, then destroyed.
void OpenPage(benchmark::State& state, const SettingPageEntry* entry)
{
    BenchWorld& world = World();
    if (!world.ok) {
        state.SkipWithError("no maximal configuration");
        return;
    }
    QWidget* area = world.frame->GetSettingForm()->GetTabCtrl();
    for (auto _ : state) {
        std::unique_ptr<CSettingPage> page(CreateSettingPage(entry->itemId, QString(), world.config, world.z3100, area));
        if (!page) {
            state.SkipWithError("the page did not open");
            break;
        }
        benchmark::DoNotOptimize(page.get());
    }
}

// The form turns from an object without tabs to the configuration with the tab selected, as a
// click on the configuration's item does when that tab was the last one chosen.
void OpenTab(benchmark::State& state, int kind)
{
    BenchWorld& world = World();
    if (!world.ok) {
        state.SkipWithError("no maximal configuration");
        return;
    }
    CSettingForm* form = world.frame->GetSettingForm();
    for (auto _ : state) {
        state.PauseTiming();
        form->SetCurrentObject(ShellObject::Of(CGroupMgr::GetInstance()), 0, CSettingForm::kNoTab);
        state.ResumeTiming();
        form->SetCurrentObject(ShellObject::Of(world.config), 1, kind);
        if (form->GetCurrentTabKind() != kind) {
            state.SkipWithError("the configuration has no such tab");
            break;
        }
    }
}

// The system channel page of the I/O page, loaded with every slot.
void LoadSystemPage(benchmark::State& state)
{
    BenchWorld& world = World();
    if (!world.ok) {
        state.SkipWithError("no maximal configuration");
        return;
    }
    CSYSSettingPage page;
    page.Create(CIOBasePage::kTemplateId, world.frame->GetSettingForm()->GetTabCtrl());
    for (auto _ : state)
        page.Load(world.config, nullptr);
    state.counters["rows"] = page.List() ? page.List()->GetItemCount() : 0;
}

void RegisterPageBenchmarks()
{
    for (const QString& name : RegisteredSettingPageClasses()) {
        for (const SettingPageEntry& entry : SettingPageTable()) {
            if (name != QLatin1String(entry.className))
                continue;
            // The maximal configuration's main unit decides which of a pair of variants it opens.
            if (FindSettingPageEntry(entry.itemId, World().z3100) != &entry)
                continue;
            std::string label = "OpenPage/" + name.toStdString();
            if (entry.portIndex >= 0)
                label += "/Port" + std::to_string(entry.portIndex + 1);
            benchmark::RegisterBenchmark(label.c_str(), OpenPage, &entry)->Unit(benchmark::kMillisecond);
        }
    }
    if (HasRulePageProvider()) {
        benchmark::RegisterBenchmark("OpenTab/RuleEditor", OpenTab, int(CSettingForm::kRuleEditorTab))
            ->Unit(benchmark::kMillisecond);
    }
    if (HasP2PPageMaker()) {
        benchmark::RegisterBenchmark("OpenTab/PeerToPeer", OpenTab, int(CSettingForm::kP2PTab))
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("OpenTab/Settings", OpenTab, int(CSettingForm::kSettingsTab))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CSYSSettingPage/LoadAllSlots", LoadSystemPage)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program does before its main window exists.
    RegisterBuiltPages();
    benchmark::Initialize(&argc, argv);
    g_world = std::make_unique<BenchWorld>();
    RegisterPageBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_world.reset();
    return 0;
}
