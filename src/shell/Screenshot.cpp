// Starts the main window as the program does, opens one configuration of a shipped model in the
// Configuration Library, and writes a picture of the window to the path given. Used by
// scripts/screenshot.sh for the README; the program itself reads no argument.

#include "DeviceForm.h"
#include "MainFrame.h"
#include "PlexaroApp.h"
#include "ShellDialogs.h"

#include "BuiltPages.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "GroupMgr.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Nobody answers a picture run: every question is declined and nothing is opened.
class CDecliningDialogs final : public IShellDialogs {
public:
    bool RunPreferences(QWidget*) override { return false; }
    bool RunNetworkInterface(const QString&, QWidget*, QString&) override { return false; }
    bool AskStartSearch(QWidget*) override { return false; }
    void ShowAbout(QWidget*) override {}
    bool OpenUrl(const QUrl&) override { return false; }
    bool RunAddDeviceConfig(int, QWidget*, QString&) override { return false; }
    bool RunDuplicate(CDeviceForm*) override { return false; }
    bool RunSortExpansion(CDeviceForm*) override { return false; }
    bool RunConflict(const QString&, const QString&, const QStringList&) override { return false; }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <image.png> [model]\n", argv[0]);
        return 2;
    }
    const QString model = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("N7600-C8A2");
    CDecliningDialogs dialogs;
    SetShellDialogs(&dialogs);
    RegisterBuiltPages();
    CPlexaroApp plexaro;
    if (!plexaro.InitInstance()) {
        plexaro.ExitInstance();
        // A missing resource folder has said so already.
        if (!plexaro.ResourcesMissing())
            std::fprintf(stderr, "another copy is running\n");
        return 1;
    }
    CMainFrame* frame = plexaro.MainFrame();
    frame->showNormal();
    frame->resize(1280, 800);

    CDeviceForm* panel = frame->GetDeviceForm();
    if (CDeviceConfigGroup* group = CGroupMgr::GetInstance()->GetGroup(0)) {
        if (CDeviceConfig* config = group->AddDeviceConfig(model)) {
            QTreeWidgetItem* item = panel->InsertConfigItem(panel->ConfigRoot(), config);
            for (int i = 1; i < config->GetSlotCount(); ++i)
                panel->InsertSlotItem(item, config, config->GetSlot(i));
            panel->ShowTree(1);
            panel->ConfigTree()->setCurrentItem(item);
        }
    }

    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        app.processEvents(QEventLoop::AllEvents, 50);
    const bool saved = frame->grab().save(QString::fromLocal8Bit(argv[1]));
    plexaro.ExitInstance();
    SetShellDialogs(nullptr);
    if (!saved) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
