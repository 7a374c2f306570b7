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

QString ExecutableFolder()
{
    char buf[4096];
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
    if (g_programFolder.isEmpty())
        g_programFolder = ExecutableFolder();
    return g_programFolder;
}

void SetProgramFolder(const QString& folder)
{
    std::lock_guard lock(g_folderLock);
    g_programFolder = folder.isEmpty() ? ExecutableFolder() : QDir::cleanPath(folder);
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
        folder = QDir::cleanPath(base) + QStringLiteral("/plexaro-") + QString::number(getuid());
    }
    const QByteArray native = QFile::encodeName(folder);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("Cannot create the temporary folder %1.").arg(folder);
        return {};
    }
    struct stat st {};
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
    file.setPermissions(permissions);
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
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
