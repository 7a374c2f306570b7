#pragma once
// Opening a folder in the desktop's file manager, behind an interface that tests replace.

#include <QString>

class IFolderOpener {
public:
    virtual ~IFolderOpener() = default;
    // Shows the folder; false when the desktop refused.
    virtual bool OpenFolder(const QString& folder) = 0;
};

// Installs the opener (owned by the caller); null restores the desktop's.
void SetFolderOpener(IFolderOpener* opener);
IFolderOpener& FolderOpener();

// The folder part of a file path ("/a/b/Plexaro.prj" gives "/a/b"); a path without a folder gives
// an empty text.
QString FolderOfPath(const QString& path);
