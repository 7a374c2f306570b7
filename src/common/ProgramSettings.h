#pragma once
// The program's own settings and folders: Profile.ini in the program's folder under the data
// root, the default project and log locations, and the private work folder of project saves.
// Nothing is cached: every call reads or writes the file at once.

#include <QString>

// Folders and files.
QString GetProgramDataFolder(); // <data root>/Orvak/Plexaro (not created)
QString GetProfileIniPath();
QString GetGatewayIniPath();
// "ORVAK" in the user's private temporary folder (not created). Empty, with *error set to a
// text for the user, when that folder is refused (a link, another user's, open to others).
QString GetTempFolderPath(QString* error = nullptr);
// [Log] Path when set (returned unchecked); else the default log folder, created when missing.
QString GetLogFolder();
bool SetLogFolder(const QString& folder);
// [Database] Path, replaced by the default project file (with message 1640) on the first start
// or when it names a folder.
QString GetProjectPath();
bool SetProjectPath(const QString& path);
bool ShouldLoadLastProject();

// [General] settings. The setters store the text as given and tell whether it was written.
int GetSearchTimeout(); // seconds, default 3
bool SetSearchTimeout(const QString& value);
int GetNetworkPort(); // default 10124
bool SetNetworkPort(const QString& value);
int GetAskSearch(); // default 1
bool SetAskSearch(const QString& value);

// Writes one value into Profile.ini, Gateway.ini or another file in the program's folder under the
// data root, creating that folder first. A value holding a line break or NUL is refused (false):
// written as it stands it would add lines, and so keys, of its own to the file.
bool WriteSettingValue(const QString& file, const QString& section, const QString& key, const QString& value);

// [General] CodePage: the iconv name of the single-byte page of device texts.
inline constexpr char kDefaultCodePage[] = "WINDOWS-1252";
QString GetCodePageName();
// Selects the configured page; a page that is refused leaves the default in force and gives false.
bool ApplyCodePageSetting();
