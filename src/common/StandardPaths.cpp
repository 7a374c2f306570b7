/*
 * Builds paths from the data root, the program folder and the documents folder. The project path
 * is returned whether or not the file exists, while the help path has to name an existing file.
 */
#include "StandardPaths.h"

#include "Folders.h"

#include <QDir>
#include <QFileInfo>

QString GetProjectFilePath()
{
    const QString folder = DataRoot() + QStringLiteral("/Orvak/Plexaro/Database");
    if (!QFileInfo(folder).isDir())
        MakeFolderPath(folder);
    return folder + QStringLiteral("/Plexaro.prj");
}

QString GetHelpFilePath()
{
    const QDir program(ProgramFolder());
    // Name filters ignore case unless told otherwise, as the file search of the original platform does.
    const QStringList matches = program.entryList({QStringLiteral("Plexaro*.chm")}, QDir::Files, QDir::Name);
    if (matches.isEmpty())
        return {};
    const QString path = program.filePath(matches.last());
    return QFileInfo::exists(path) ? path : QString();
}

QString GetMyDocumentsPath()
{
    QString path = QDir::cleanPath(DocumentsFolder());
    // The size test keeps a bare "/" from becoming an empty path.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}
