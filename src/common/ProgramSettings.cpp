#include "ProgramSettings.h"

#include "CodePage.h"
#include "Folders.h"
#include "ProfileIni.h"
#include "Prompter.h"

#include <QFileInfo>

namespace {

// Paths are read whole: the Windows build's 260-character buffer would silently cut a longer
// Linux path and point the program at another file.
constexpr int kPathBufferSize = 4096;

constexpr int kIdPreviousProjectFailed = 1640;

const QString kDatabase = QStringLiteral("Database");
const QString kLog = QStringLiteral("Log");
const QString kGeneral = QStringLiteral("General");
const QString kPath = QStringLiteral("Path");
// Spelt as the profiles already written spell it.
const QString kFirstLaunch = QStringLiteral("FirstLauch");

} // namespace

QString GetProgramDataFolder()
{
    return DataRoot() + QStringLiteral("/Orvak/Plexaro");
}

QString GetProfileIniPath()
{
    return GetProgramDataFolder() + QStringLiteral("/Profile.ini");
}

QString GetGatewayIniPath()
{
    return GetProgramDataFolder() + QStringLiteral("/Gateway.ini");
}

QString GetTempFolderPath(QString* error)
{
    const QString base = UserTempFolder(error);
    // Never fall back to a shared place: the work folder is emptied recursively.
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/ORVAK");
}

bool WriteSettingValue(const QString& file, const QString& section, const QString& key, const QString& value)
{
    if (value.contains(u'\r') || value.contains(u'\n') || value.contains(QChar(0)))
        return false;
    MakeFolderPath(QFileInfo(file).absolutePath());
    return IniWriteString(section, key, value, file);
}

QString GetLogFolder()
{
    const QString configured = IniReadString(kLog, kPath, QString(), GetProfileIniPath(), kPathBufferSize);
    if (!configured.isEmpty())
        return configured;
    const QString folder = GetProgramDataFolder() + QStringLiteral("/Log");
    MakeFolderPath(folder);
    return folder;
}

bool SetLogFolder(const QString& folder)
{
    return WriteSettingValue(GetProfileIniPath(), kLog, kPath, folder);
}

QString GetProjectPath()
{
    const QString profile = GetProfileIniPath();
    const QString path = IniReadString(kDatabase, kPath, QString(), profile, kPathBufferSize);
    const int firstLaunch = IniReadInt(kDatabase, kFirstLaunch, 1, profile);
    const bool takeDefault = path.isEmpty() ? firstLaunch != 0 : QFileInfo(path).isDir();
    // Otherwise the stored path stands, even empty or naming a missing file: the caller decides.
    if (!takeDefault)
        return path;

    PromptId(kIdPreviousProjectFailed, PromptKind::Ok);
    const QString folder = GetProgramDataFolder() + QStringLiteral("/Database");
    MakeFolderPath(folder);
    const QString defaultPath = folder + QStringLiteral("/Plexaro.prj");
    WriteSettingValue(profile, kDatabase, kPath, defaultPath);
    WriteSettingValue(profile, kDatabase, kFirstLaunch, QStringLiteral("0"));
    return defaultPath;
}

bool SetProjectPath(const QString& path)
{
    // A path cleared on purpose (a new project) is no first start: the reader must not put the
    // default file back in its place.
    if (path.isEmpty())
        WriteSettingValue(GetProfileIniPath(), kDatabase, kFirstLaunch, QStringLiteral("0"));
    return WriteSettingValue(GetProfileIniPath(), kDatabase, kPath, path);
}

bool ShouldLoadLastProject()
{
    return true;
}

int GetSearchTimeout()
{
    return IniReadInt(kGeneral, QStringLiteral("Timeout"), 3, GetProfileIniPath());
}

bool SetSearchTimeout(const QString& value)
{
    return WriteSettingValue(GetProfileIniPath(), kGeneral, QStringLiteral("Timeout"), value);
}

int GetNetworkPort()
{
    return IniReadInt(kGeneral, QStringLiteral("NetworkPort"), 10124, GetProfileIniPath());
}

bool SetNetworkPort(const QString& value)
{
    return WriteSettingValue(GetProfileIniPath(), kGeneral, QStringLiteral("NetworkPort"), value);
}

int GetAskSearch()
{
    return IniReadInt(kGeneral, QStringLiteral("AskSearch"), 1, GetProfileIniPath());
}

bool SetAskSearch(const QString& value)
{
    return WriteSettingValue(GetProfileIniPath(), kGeneral, QStringLiteral("AskSearch"), value);
}

QString GetCodePageName()
{
    return IniReadString(kGeneral, QStringLiteral("CodePage"), QString::fromLatin1(kDefaultCodePage),
                         GetProfileIniPath());
}

bool ApplyCodePageSetting()
{
    if (codepage::SetCodePage(GetCodePageName().toStdString()))
        return true;
    codepage::SetCodePage(kDefaultCodePage);
    return false;
}
