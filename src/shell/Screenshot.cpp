// The picture tool: starts the main window as the program does, on any platform plugin, and
// writes pictures of it. Used by scripts/screenshot.sh and scripts/gallery.sh; the program itself
// reads no argument.
//
//   plexaro_screenshot <image.png> [model]
//       the main window with one configuration of a shipped model (the README's picture);
//   plexaro_screenshot [--program-folder <dir>] --make-project <file.prj>
//       writes the gallery's fixture project;
//   plexaro_screenshot [--program-folder <dir>] --project <file.prj> --list
//       prints the gallery's views in tree order, one a line: name, arguments, caption (tabs
//       between them);
//   plexaro_screenshot [--program-folder <dir>] --project <file.prj> --out <image.png>
//                      (--item <config>:<item id> [--tag-type <type label id>]
//                       | --tab <config>:<tab kind> | --dialog <name>
//                       | --deployment | --deployment-operation <string id> | --io-type <config>:<type id>
//                       | --simulator <config>)
//       writes the picture of one view: the settings form with the tree item's page or the tab
//       of the configuration at that position (a tag selection page on the tag type given), a
//       dialog with sample lines, the condition, gate or action dialog, a message content editor
//       holding keywords of the first configuration, the Device Library's Deployment tab with the
//       project's found devices (with the operation of that name chosen and rows filled in as an
//       engineer would before "Submit"), the I/O page with one of its type entries chosen (by the
//       string id of its label), or the configuration's simulator window after a few cycles
//       (the simulator tab's picture shows the canvas after the same cycles). With --item,
//       --row <n> selects row n of the page's list first, and --page-tab <n> chooses tab n of a
//       host page.

#include "DecliningDialogs.h"
#include "DeviceForm.h"
#include "GalleryFixture.h"
#include "GalleryPictures.h"
#include "GalleryViews.h"
#include "MainFrame.h"
#include "PictureSteps.h"
#include "PlexaroApp.h"
#include "ScreenshotOptions.h"
#include "SettingForm.h"
#include "ShellDialogs.h"

#include "BuiltPages.h"

#include "Folders.h"
#include "ProgramSettings.h"

#include <QApplication>

#include <cstdio>

using namespace galleryfixture;
using namespace gallerypictures;
using namespace galleryviews;
using namespace picturesteps;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ScreenshotOptions options;
    if (!options.Parse(app.arguments())) {
        ScreenshotOptions::PrintUsage(argv[0]);
        return 2;
    }
    if (!options.programFolder.isEmpty())
        SetProgramFolder(options.programFolder);
    if (!options.project.isEmpty())
        SetProjectPath(options.project);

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

    int result = 0;
    if (!options.makeProject.isEmpty()) {
        result = MakeProject(frame, options.makeProject);
    } else if (options.list) {
        for (const View& view : ListViews(frame))
            std::printf("%s\t%s\t%s\n", qUtf8Printable(view.name), qUtf8Printable(view.args), qUtf8Printable(view.caption));
    } else if (!options.project.isEmpty()) {
        const auto chooseItem = [&options](CSettingForm* form, int id) {
            return ChooseItem(form, id) && (options.tagType < 0 || PickIoType(form, options.tagType)) &&
                   (options.row < 0 || SelectPageRow(form, options.row)) &&
                   (options.pageTab < 0 || ChoosePageTab(form, options.pageTab));
        };
        const bool saved = !options.item.isEmpty()  ? SaveFormView(frame, options.item, options.image, chooseItem)
                           : !options.tab.isEmpty() ? SaveFormView(frame, options.tab, options.image, ChooseTab)
                           : options.deployment     ? SaveDeploymentView(frame, options.image, options.operation)
                           : !options.ioType.isEmpty() ? SaveFormView(frame, options.ioType, options.image, ChooseIOType)
                           : !options.simulator.isEmpty() ? SaveSimulatorView(frame, options.simulator, options.image)
                                                          : SaveDialogView(frame, options.dialog, options.image);
        if (!saved) {
            std::fprintf(stderr, "could not show or write %s\n", qUtf8Printable(options.image));
            result = 1;
        }
    } else {
        CDeviceForm* panel = frame->GetDeviceForm();
        if (CDeviceConfig* config = AddConfig(panel, options.model, {})) {
            Q_UNUSED(config);
            SelectConfig(frame, 0);
        }
        Settle(300);
        if (!frame->grab().save(options.image)) {
            std::fprintf(stderr, "could not write %s\n", qUtf8Printable(options.image));
            result = 1;
        }
    }
    plexaro.ExitInstance();
    SetShellDialogs(nullptr);
    return result;
}
