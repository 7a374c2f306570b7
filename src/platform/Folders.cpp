/*
 * Works out the program, data, documents and temporary folders and writes files whole. The program
 * folder is searched for once and cached with the list of places tried, both under g_folderLock,
 * until SetProgramFolder replaces or clears them. The other folders are worked out from the
 * environment at each call.
 */
#include "Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_folderLock;
QString g_programFolder;
QStringList g_lookedIn;

QString ExecutableFolder()
{
    char buf[4096];
    // readlink adds no terminator, so one byte of the buffer is kept back for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return QDir::currentPath();
    buf[n] = 0;
    return QFileInfo(QString::fromLocal8Bit(buf)).absolutePath();
}

QString EnvPath(const char* name)
{
    return qEnvironmentVariable(name);
}

} // namespace

QString ProgramFolder()
{
    std::lock_guard lock(g_folderLock);
    // Empty means not searched yet. A search that finds no resources still yields the first
    // candidate, so it is not repeated.
    if (g_programFolder.isEmpty()) {
        const QString executable = ExecutableFolder();
        g_programFolder = FindProgramFolder(executable);
        g_lookedIn = ProgramFolderCandidates(executable);
    }
    return g_programFolder;
}

void SetProgramFolder(const QString& folder)
{
    std::lock_guard lock(g_folderLock);
    g_programFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    g_lookedIn = g_programFolder.isEmpty() ? QStringList() : QStringList{g_programFolder};
}

QStringList ProgramFolderCandidates(const QString& executableFolder)
{
    const QString beside = QDir::cleanPath(executableFolder);
    // An executable in /opt/app/bin gives /opt/app/share/plexaro; cleanPath resolves the ".." in
    // the text alone, without following links.
    return {beside, QDir::cleanPath(beside + QStringLiteral("/../share/plexaro"))};
}

QString FindProgramFolder(const QString& executableFolder)
{
    const QStringList candidates = ProgramFolderCandidates(executableFolder);
    for (const QString& folder : candidates) {
        if (HoldsProgramResources(folder))
            return folder;
    }
    return candidates.front();
}

bool HoldsProgramResources(const QString& folder)
{
    return QFileInfo(folder + QStringLiteral("/Lang/PlexaroEnu.txt")).isFile()
        && QFileInfo(folder + QStringLiteral("/Model")).isDir();
}

QStringList ProgramFoldersLookedIn()
{
    // Makes sure a search has filled g_lookedIn. It has to run before the lock is taken, since it
    // locks the same non-recursive mutex.
    ProgramFolder();
    std::lock_guard lock(g_folderLock);
    return g_lookedIn;
}

QString DataRoot()
{
    QString root = EnvPath("PLEXARO_DATA_DIR");
    if (root.isEmpty())
        root = EnvPath("XDG_DATA_HOME");
    if (root.isEmpty())
        root = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(root);
}

QString DocumentsFolder()
{
    QString root = EnvPath("PLEXARO_DATA_DIR");
    if (!root.isEmpty())
        return QDir::cleanPath(root) + QStringLiteral("/Documents");
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

QString UserTempFolder(QString* error)
{
    QString base = EnvPath("XDG_RUNTIME_DIR");
    QString folder;
    if (!base.isEmpty() && QFileInfo(base).isDir()) {
        folder = QDir::cleanPath(base) + QStringLiteral("/plexaro");
    } else {
        base = EnvPath("TMPDIR");
        if (base.isEmpty())
            base = QStringLiteral("/tmp");
        // This base may be shared by several users, so the user id keeps their folders apart, as
        // in /tmp/plexaro-1000.
        folder = QDir::cleanPath(base) + QStringLiteral("/plexaro-") + QString::number(getuid());
    }
    const QByteArray native = QFile::encodeName(folder);
    // An existing entry is let through here, because mkdir leaves its owner and mode alone; the
    // check below decides whether it will do.
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("Cannot create the temporary folder %1.").arg(folder);
        return {};
    }
    struct stat st {};
    // lstat looks at a link itself, where stat would report its target. The mask 077 picks the
    // group and other bits: 0700 passes, while 0750 leaves 050 and is refused.
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()
        || (st.st_mode & 077) != 0) {
        if (error)
            *error = QStringLiteral("The temporary folder %1 is not a private folder of this user "
                                    "(a link, another user's, or open to others); remove it and try again.")
                         .arg(folder);
        return {};
    }
    return folder;
}

bool MakeFolderPath(const QString& folder)
{
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions,
                     QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Set before any byte is written, so the contents never sit in the temporary file under wider
    // permissions.
    file.setPermissions(permissions);
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        // Discards the temporary file; the one at path is replaced only by commit.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
