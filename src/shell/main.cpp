/*
 * Starts the application, prints a start-up line and runs the event loop until it ends.
 */
#include "MainFrame.h"
#include "PlexaroApp.h"

#include "BuiltPages.h"

#include "ModelProfiles.h"
#include "ProgramSettings.h"
#include "StringTable.h"

#include <QApplication>

#include <cstdio>

// The program reads no command-line option; Qt's own arguments are Qt's.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterBuiltPages();
    CPlexaroApp plexaro;
    plexaro.UseMessageBoxPrompter();
    // A false result need not be an error: the exit code is 1 only when resources are missing.
    // ExitInstance runs on both paths.
    if (!plexaro.InitInstance()) {
        plexaro.ExitInstance();
        return plexaro.ResourcesMissing() ? 1 : 0;
    }
    std::printf("Plexaro: %d model profiles, %d texts, code page %s, settings from %s; main window shown.\n",
                GetModelProfileCount(), StringTableSize(), qUtf8Printable(GetCodePageName()),
                qUtf8Printable(GetProfileIniPath()));
    std::fflush(stdout);
    const int code = app.exec();
    plexaro.ExitInstance();
    return code;
}
