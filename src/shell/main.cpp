#include "AppResources.h"
#include "ModelProfiles.h"
#include "ProgramSettings.h"
#include "StringTable.h"

#include <QApplication>
#include <cstdio>

// Until the main window exists the program only sets up what it will stand on (texts, code
// page, shared resources and the model table, settings), says what it found, and exits.
int main(int argc, char** argv)
{
    // Nothing is shown yet, so a machine without a display still gets the line below.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LoadStringTable(DefaultStringTablePath());
    const QByteArray pageNote = ApplyCodePageSetting()
        ? QByteArray()
        : " refused, " + QByteArray(kDefaultCodePage) + " in force";
    InitAppResources();
    std::printf("Plexaro: %d model profiles, %d texts, code page %s%s, settings from %s "
                "(time-out %d s, port %d).\n",
                GetModelProfileCount(), StringTableSize(), qUtf8Printable(GetCodePageName()),
                pageNote.constData(), qUtf8Printable(GetProfileIniPath()), GetSearchTimeout(), GetNetworkPort());
    ExitAppResources();
    return 0;
}
