/*
 * Deletes folder trees, filters the interface table and stores the browser mode in the registry,
 * next to fixed answers for privilege and version. DeleteFolderRecursive checks the path, then
 * DeleteTree walks depth first, listing a folder through ListFolder and handing its entries to the
 * given removal function. A false from a removal or a listing travels straight up and ends the
 * walk.
 */
#include "SystemUtilities.h"

#include "InterfaceTable.h"
#include "Registry.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names of the folder's entries, sorted, so a failure stops at the same entry on every run.
bool ListFolder(const QByteArray& folder, std::vector<std::string>& names)
{
    // O_NOFOLLOW: the folder was checked to be no link; if it was swapped for one since, the
    // open fails instead of walking somewhere else.
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        // A failed fdopendir leaves the descriptor with this function; after a success closedir
        // closes it too.
        close(fd);
        return false;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

bool DeleteTree(const QByteArray& folder, const RemoveEntryFunction& remove)
{
    std::vector<std::string> names;
    // The listing is finished and closed before anything is removed, so removals cannot disturb
    // readdir and a deep tree does not hold one descriptor per level.
    if (!ListFolder(folder, names))
        return false;
    for (const std::string& name : names) {
        const QByteArray path = folder + '/' + QByteArray::fromStdString(name);
        struct stat st {};
        // lstat reports a link to a folder as a link, so it goes to remove and not into the
        // recursion.
        if (lstat(path.constData(), &st) != 0)
            return false;
        const bool ok = S_ISDIR(st.st_mode) ? DeleteTree(path, remove) : remove(path, false);
        if (!ok)
            return false;
    }
    // rmdir needs an empty folder, so this comes last.
    return remove(folder, true);
}

} // namespace

bool EnableDebugPrivilege()
{
    return true;
}

int GetWindowsVersionCode()
{
    return 0;
}

QString BrowserEmulationKey()
{
    return QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\FeatureControl\\FEATURE_BROWSER_EMULATION");
}

bool SetBrowserEmulation(const QString& valueName, uint32_t value)
{
    return RegistrySetDword(BrowserEmulationKey(), valueName, value);
}

bool RemoveFolderEntry(const QByteArray& nativePath, bool isFolder)
{
    return (isFolder ? rmdir(nativePath.constData()) : unlink(nativePath.constData())) == 0;
}

bool DeleteFolderRecursive(const QString& folder)
{
    return DeleteFolderRecursive(folder, RemoveFolderEntry);
}

bool DeleteFolderRecursive(const QString& folder, const RemoveEntryFunction& remove)
{
    QByteArray path = QFile::encodeName(folder);
    // With a trailing '/' lstat would follow a link to its folder, and the folder test below would
    // accept it.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    // An empty path would name the current folder, and "/" everything.
    if (path.isEmpty() || path == "/")
        return false;
    struct stat st {};
    if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return DeleteTree(path, remove);
}

std::vector<InterfaceTableEntry> GetInterfaceTableList()
{
    std::vector<InterfaceTableEntry> list;
    for (const NetInterface& nic : InterfaceTable().List()) {
        // The empty test also guards front() below.
        if (!nic.operational || nic.type == kIfTypeLoopback || nic.ipv4.empty())
            continue;
        list.push_back({QByteArray::fromStdString(Ipv4ToText(nic.ipv4.front().address)),
                        QByteArray::fromStdString(nic.name)});
    }
    return list;
}
