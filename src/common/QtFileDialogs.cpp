/*
 * Passes each request to a static QFileDialog call, which waits for the user and returns an empty
 * string on cancel.
 */
#include "QtFileDialogs.h"

#include <QFileDialog>

QString CQtFileDialogs::OpenFile(const QString& filter, const QString& initialName)
{
    // The null parent ties the dialog to no window, and the empty title leaves the caption to Qt.
    return QFileDialog::getOpenFileName(nullptr, QString(), initialName, ToDialogNameFilter(filter));
}

QString CQtFileDialogs::SaveFile(const QString& filter, const QString& initialName)
{
    // The standard save dialog asks before an existing file is replaced.
    return QFileDialog::getSaveFileName(nullptr, QString(), initialName, ToDialogNameFilter(filter));
}

QString CQtFileDialogs::BrowseFolder(QWidget* owner, const QString& initialFolder)
{
    return QFileDialog::getExistingDirectory(owner, QStringLiteral("Please choose a folder."), initialFolder,
                                             QFileDialog::ShowDirsOnly);
}
