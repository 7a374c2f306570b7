/*
 * Moves a project between its archive and a set of files in one work folder. Save empties that
 * folder, lets the caller's writers fill it, packs it beside the project and renames the archive
 * into place; Open empties it, unpacks into it and passes the resulting paths to the caller's
 * readers. Both directions get their paths from ConfigMemberPath and DeviceMemberPath, so a change
 * of layout there affects saving and reading alike. Since both use the same folder, paths given to
 * a reader hold only until the next Save or Open.
 */
#include "ProjectArchive.h"

#include "CfgFile.h"
#include "Folders.h"
#include "MessageText.h"
#include "ProgramSettings.h"
#include "Prompter.h"
#include "StringTable.h"
#include "SystemUtilities.h"
#include "ZipTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

constexpr char kWorkFolderLockedText[] = "Failed to save the project at %s. Please check if the folder is locked.";
constexpr char kMemberFailedText[] =
    "The project was not saved: %s could not be written. The previous project file is kept.";

constexpr QFileDevice::Permissions kPrivateFolderPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

bool Exists(const QString& path)
{
    // exists() follows links and is false for a link whose target is gone. Without the second test
    // such a link would skip the delete in FreshWorkFolder, and mkdir would then fail on the taken
    // name.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool IsMemberFile(const QString& path)
{
    // isFile() follows links too, so a link to a regular file would pass without the second test,
    // and a member could then lead to a file outside the work folder.
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

constexpr char kStagingPattern[] = ".plexaro-save-XXXXXX";

// A save that was killed leaves its staging folder beside the project; the next save there
// clears every one of this user's (the program runs once per user, so none is in use).
void RemoveStaleStaging(const QString& folder)
{
    const QString pattern = QString::fromLatin1(kStagingPattern).replace(u'X', u'?');
    // The names start with a dot, so without QDir::Hidden the listing would leave them out.
    const QFileInfoList stale =
        QDir(folder).entryInfoList({pattern}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : stale)
        if (!info.isSymLink() && info.ownerId() == ::getuid())
            QDir(info.absoluteFilePath()).removeRecursively();
}

} // namespace

QString CProjectArchive::ConfigMemberPath(const QString& workFolder, int group, int index, ConfigMemberKind kind)
{
    // Group 0, index 2 and Xml give "Group0/Config2/Config2.cfg" below the work folder; %3 fills
    // both the folder and the file name.
    const char* extension = kind == ConfigMemberKind::Xml ? "cfg" : "txt";
    return QStringLiteral("%1/Group%2/Config%3/Config%3.%4").arg(workFolder).arg(group).arg(index).arg(extension);
}

QString CProjectArchive::DeviceMemberPath(const QString& workFolder, int index)
{
    return QStringLiteral("%1/OnlineDevice/Device%2/Device.cfg").arg(workFolder).arg(index);
}

void CProjectArchive::Log(const QString& text)
{
    // Without a sink the text is dropped, so callers need no check of their own.
    if (m_log)
        m_log->AddLog(text);
}

QString CProjectArchive::FreshWorkFolder()
{
    QString error;
    const QString workFolder = GetTempFolderPath(&error);
    // Here the temporary folder itself was refused, so the box shows the reason from
    // GetTempFolderPath instead of message 580.
    if (workFolder.isEmpty()) {
        Prompt(0, error);
        return {};
    }
    // The recursive delete removes links as links and refuses a work folder that is one.
    if ((Exists(workFolder) && !DeleteFolderRecursive(workFolder)) || !QDir().mkdir(workFolder)) {
        Prompt(kWorkFolderLockedId, FormatStringId(kWorkFolderLockedId, kWorkFolderLockedText, qUtf8Printable(workFolder)));
        return {};
    }
    // mkdir leaves the access rights to the process's umask; they are narrowed to the owner before
    // a member is written.
    QFile::setPermissions(workFolder, kPrivateFolderPermissions);
    return workFolder;
}

bool CProjectArchive::PrepareMember(const QString& path, const MemberWriter& write, bool withHeader)
{
    // The order matters: the folder must exist before the writer runs, and an empty std::function
    // would throw if called. A writer that reports success still fails here when it left no
    // regular file.
    if (!MakeFolderPath(QFileInfo(path).absolutePath()) || !write || !write(path) || !IsMemberFile(path))
        return false;
    // The header can only be added once the writer has produced the plain content.
    if (withHeader && !WriteCfgFileHeader(path))
        return false;
    // Members hold device logins.
    return QFile::setPermissions(path, kPrivateFilePermissions);
}

CProjectArchive::SaveResult CProjectArchive::Save(const QString& projectPath, const SaveContent& content)
{
    // Checked before the work folder is touched, so a call without a path leaves its contents
    // alone.
    if (projectPath.isEmpty())
        return {SaveStatus::PackFailed, projectPath};
    const QString workFolder = FreshWorkFolder();
    if (workFolder.isEmpty())
        return {SaveStatus::WorkFolderLocked, GetTempFolderPath()};

    auto memberFailed = [](const QString& path) {
        Prompt(kMemberFailedId, FormatStringId(kMemberFailedId, kMemberFailedText, qUtf8Printable(path)));
        return SaveResult{SaveStatus::MemberFailed, path};
    };
    // Member numbers are positions in the vectors: the third entry of groups[1] becomes
    // Group1/Config2. They run from 0 without gaps, which Open relies on because it stops at the
    // first missing number.
    for (size_t g = 0; g < content.groups.size(); ++g) {
        const std::vector<ConfigMember>& group = content.groups[g];
        for (size_t i = 0; i < group.size(); ++i) {
            const QString path = ConfigMemberPath(workFolder, int(g), int(i), group[i].kind);
            if (!PrepareMember(path, group[i].write, true))
                return memberFailed(path);
        }
    }
    // Devices get no container header, since Open hands Device.cfg to its reader without checking
    // or stripping one.
    for (size_t i = 0; i < content.devices.size(); ++i) {
        const QString path = DeviceMemberPath(workFolder, int(i));
        if (!PrepareMember(path, content.devices[i], false))
            return memberFailed(path);
    }

    // Pack into a private folder beside the project, so the rename below stays on one file
    // system and the old project is replaced only by a complete archive.
    const QFileInfo project(projectPath);
    const QString target = project.absoluteFilePath();
    if (!MakeFolderPath(project.absolutePath()))
        return {SaveStatus::PackFailed, target};
    // Must run before the new staging folder is made, as that folder matches the same pattern and
    // would be deleted too.
    RemoveStaleStaging(project.absolutePath());
    // QTemporaryDir deletes the folder when it goes out of scope, so each return below also clears
    // a partly written archive. After a successful rename the archive has already left it.
    QTemporaryDir staging(project.absolutePath() + u'/' + QLatin1String(kStagingPattern));
    if (!staging.isValid())
        return {SaveStatus::PackFailed, target};
    const QString packed = staging.filePath(QStringLiteral("project.prj"));
    if (!ZipTmp2CfgFile(packed, true) || !IsMemberFile(packed))
        return {SaveStatus::PackFailed, target};
    // Set before the rename, so the project does not appear under its final name with wider
    // access.
    QFile::setPermissions(packed, kPrivateFilePermissions);

    // std::rename replaces an existing target in one step, while QFile::rename refuses when the
    // target exists.
    if (std::rename(QFile::encodeName(packed).constData(), QFile::encodeName(target).constData()) != 0) {
        // errno is read first, because the formatting and the prompt below may change it.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        Prompt(0, QString::asprintf("Delete %s file failed, return %s", qUtf8Printable(target), qUtf8Printable(reason)));
        return {SaveStatus::ReplaceFailed, target};
    }
    return {SaveStatus::Saved, target};
}

CProjectArchive::OpenResult CProjectArchive::Open(const QString& projectPath, const ConfigReader& readConfig,
                                                  const DeviceReader& readDevice)
{
    OpenResult result;
    const QString workFolder = FreshWorkFolder();
    if (workFolder.isEmpty()) {
        result.status = OpenStatus::WorkFolderLocked;
        return result;
    }

    // A missing project does not return early: the loops below run over the empty folder, find
    // nothing and leave the counts at 0.
    if (projectPath.isEmpty() || !QFileInfo(projectPath).isFile()) {
        result.status = OpenStatus::NoProjectFile;
    } else if (QString failure; !ZipTmp2CfgFile(projectPath, false, &failure)) {
        Prompt(0, QString::asprintf("Unzip %s Configuration file failed.", qUtf8Printable(projectPath)));
        // The box says that it failed; the log keeps why.
        Log(QString::asprintf("Unzip %s Configuration file failed: %s", qUtf8Printable(projectPath),
                              qUtf8Printable(failure)));
        result.status = OpenStatus::UnpackFailed;
        // A half-extracted archive is not a project: go on with an empty work folder.
        if (FreshWorkFolder().isEmpty())
            return result;
    }

    // Only group 0 is read, although Save writes each group it is given. If an index has both
    // files, the ".cfg" wins.
    for (int i = 0;; ++i) {
        const QString xml = ConfigMemberPath(workFolder, 0, i, ConfigMemberKind::Xml);
        const QString text = ConfigMemberPath(workFolder, 0, i, ConfigMemberKind::DeviceText);
        ConfigMemberKind kind;
        QString member;
        if (IsMemberFile(xml)) {
            kind = ConfigMemberKind::Xml;
            member = xml;
        } else if (IsMemberFile(text)) {
            kind = ConfigMemberKind::DeviceText;
            member = text;
        } else {
            break;
        }
        // Starts as the member itself, so a text without a header, for which VerifyCfgFile is not
        // called, reaches the reader under its own path.
        QString working = member;
        // A ".txt" member saved by this program carries the container header; an older one may not.
        const bool sound = (kind == ConfigMemberKind::DeviceText && !StartsWithCfgHeader(member))
                           || VerifyCfgFile(member, true, &working);
        // A damaged member is skipped but keeps its number: with 0, 1 and 2 present and 1 damaged,
        // the reader gets 0 and 2, configurations is 2 and damaged is 1.
        if (!sound) {
            Log(LoadStr(kDamagedConfigId));
            ++result.damaged;
            continue;
        }
        ++result.configurations;
        if (readConfig)
            readConfig(i, working, kind);
    }

    for (int i = 0;; ++i) {
        const QString path = DeviceMemberPath(workFolder, i);
        if (!IsMemberFile(path))
            break;
        ++result.devices;
        if (readDevice)
            readDevice(i, path);
    }
    // The status can be Opened even when members were damaged; a caller that cares must look at
    // the damaged count.
    return result;
}
