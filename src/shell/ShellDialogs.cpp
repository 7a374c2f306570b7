/*
 * Gives the shell one replaceable point through which it asks the user something or opens a link.
 * Callers go through ShellDialogs(), which returns the object installed with SetShellDialogs or,
 * when there is none, a built-in one that runs the real dialogs.
 */
#include "ShellDialogs.h"

#include "AboutDlg.h"
#include "AddDeviceConfigDlg.h"
#include "ConflictDlg.h"
#include "DeviceForm.h"
#include "DuplicateDlg.h"
#include "OptionDialogs.h"
#include "SortExpansionDlg.h"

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
    bool RunAddDeviceConfig(int mode, QWidget* parent, QString& model) override
    {
        // The incoming model is handed to the dialog, and this method writes the choice back only
        // on acceptance, so callers should use the model only after true.
        CAddDeviceConfigDlg dialog(mode, parent, model);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        model = dialog.GetModel();
        return true;
    }
    bool RunDuplicate(CDeviceForm* form) override
    {
        CDuplicateDlg dialog(form, form);
        return dialog.exec() == QDialog::Accepted;
    }
    bool RunSortExpansion(CDeviceForm* form) override
    {
        CSortExpansionDlg dialog(form, form);
        return dialog.exec() == QDialog::Accepted;
    }
    bool RunConflict(const QString& caption, const QString& title, const QStringList& lines) override
    {
        CConflictDlg dialog(caption, title, lines);
        return dialog.exec() == QDialog::Accepted;
    }
};

IShellDialogs* g_dialogs = nullptr;

} // namespace

// The object is not owned: it must outlive its use here, and passing null brings the built-in
// dialogs back.
void SetShellDialogs(IShellDialogs* dialogs)
{
    g_dialogs = dialogs;
}

// Chosen anew on each call, so a reference kept by a caller would miss a later SetShellDialogs.
IShellDialogs& ShellDialogs()
{
    static CProgramDialogs program;
    return g_dialogs ? *g_dialogs : program;
}
