#pragma once
// The file and folder dialogs the windows open, behind an interface that tests replace. Every
// dialog is modal and returns an empty text when the user cancels.
//
// Filters are written the way the program's texts carry them: description and pattern pairs
// separated by '|', several patterns of one pair by ';', with an optional closing "||"
// ("Project Files (*.prj)|*.prj|All Files (*.*)|*.*||").

#include <QString>

class QWidget;

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // An existing file to open; initialName preselects a name (empty: none).
    virtual QString OpenFile(const QString& filter, const QString& initialName) = 0;
    // A file to save to; asks before replacing an existing file.
    virtual QString SaveFile(const QString& filter, const QString& initialName) = 0;
    // A folder, titled "Please choose a folder.", starting at initialFolder when one is given.
    virtual QString BrowseFolder(QWidget* owner, const QString& initialFolder) = 0;
};

// Installs the dialogs (owned by the caller); null restores the program's own.
void SetFileDialogs(IFileDialogs* dialogs);
IFileDialogs& FileDialogs();

// The filter in the form the toolkit's dialogs take ("Project Files (*.prj);;All Files (*)").
QString ToDialogNameFilter(const QString& filter);

QString OpenFileDialog(const QString& filter);
QString SaveFileDialog(const QString& filter);
QString OpenFileDialogNamed(const QString& filter, const QString& initialName);
QString SaveFileDialogNamed(const QString& filter, const QString& initialName);
QString BrowseForFolder(QWidget* owner, const QString& initialFolder);
