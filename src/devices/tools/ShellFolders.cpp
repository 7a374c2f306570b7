#include "ShellFolders.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <atomic>

namespace {

class CDesktopFolderOpener final : public IFolderOpener {
public:
    bool OpenFolder(const QString& folder) override
    {
        // Only an existing local folder is handed over, as a file URL built from the path, so a
        // stored value can never become another kind of address.
        const QFileInfo info(folder);
        if (folder.isEmpty() || !info.isDir())
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
};

CDesktopFolderOpener g_desktopOpener;
std::atomic<IFolderOpener*> g_opener{nullptr};

} // namespace

void SetFolderOpener(IFolderOpener* opener)
{
    g_opener.store(opener);
}

IFolderOpener& FolderOpener()
{
    IFolderOpener* opener = g_opener.load();
    return opener ? *opener : g_desktopOpener;
}

QString FolderOfPath(const QString& path)
{
    const QString clean = QDir::fromNativeSeparators(path.trimmed());
    const qsizetype slash = clean.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    return clean.left(slash);
}
