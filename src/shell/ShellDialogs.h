#pragma once
// The modal dialogs and the shell-open call the shell's commands lead to, behind one interface
// so that the commands' own rules are tested without a user: the options dialog, the network
// interface choice, the start-up search question, the About box, opening a file or address, and
// the dialogs of the configuration commands (model choice, duplicate, expansion order, the list
// of settings a change removes).

#include <QString>
#include <QStringList>

class CDeviceForm;
class QUrl;
class QWidget;

class IShellDialogs {
public:
    virtual ~IShellDialogs() = default;
    // The options dialog; true when it closed with OK (it stores what it changed itself).
    virtual bool RunPreferences(QWidget* parent) = 0;
    // The interface choice opened with the stored name; true with the chosen name after OK.
    virtual bool RunNetworkInterface(const QString& current, QWidget* parent, QString& chosen) = 0;
    // The start-up question whether to search; true for Yes (it stores the reminder itself).
    virtual bool AskStartSearch(QWidget* parent) = 0;
    virtual void ShowAbout(QWidget* parent) = 0;
    // Opens a file or address with the desktop's handler; false when it could not.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // The model choice (mode 0 main units, 1 expansion modules) opened with the proposed key;
    // true with the chosen key after OK.
    virtual bool RunAddDeviceConfig(int mode, QWidget* parent, QString& model) = 0;
    // The duplicate and expansion-order dialogs on the panel's selected configuration; true after OK.
    virtual bool RunDuplicate(CDeviceForm* form) = 0;
    virtual bool RunSortExpansion(CDeviceForm* form) = 0;
    // The settings a change removes; true for OK.
    virtual bool RunConflict(const QString& caption, const QString& title, const QStringList& lines) = 0;
};

// Installs the dialogs (owned by the caller); null restores the program's own.
void SetShellDialogs(IShellDialogs* dialogs);
IShellDialogs& ShellDialogs();
