#include "ShellDialogs.h"

#include "AboutDlg.h"
#include "OptionDialogs.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// The program's own: the real dialogs, modal, and the desktop's URL handler.
class CProgramDialogs final : public IShellDialogs {
public:
    bool RunPreferences(QWidget* parent) override { return RunPreferenceDialog(parent); }
    bool RunNetworkInterface(const QString& current, QWidget* parent, QString& chosen) override
    {
        return RunNetworkInterfaceDialog(current, parent, chosen);
    }
    bool AskStartSearch(QWidget* parent) override { return RunStartSearchAskDialog(parent); }
    void ShowAbout(QWidget* parent) override
    {
        CAboutDlg dialog(parent);
        dialog.exec();
    }
    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

IShellDialogs* g_dialogs = nullptr;

} // namespace

void SetShellDialogs(IShellDialogs* dialogs)
{
    g_dialogs = dialogs;
}

IShellDialogs& ShellDialogs()
{
    static CProgramDialogs program;
    return g_dialogs ? *g_dialogs : program;
}
