#pragma once
// Where the program finds itself and keeps its data on this platform.
// - program folder: the folder of the program's resources (model files, string table, help):
//   the executable's own folder, as in the build tree, else share/plexaro beside the bin folder
//   of an installed tree; nothing is written there;
// - data root, the "common documents folder": $PLEXARO_DATA_DIR, else $XDG_DATA_HOME, else
//   ~/.local/share;
// - the user's temporary folder: a private directory of this user, mode 0700
//   ($XDG_RUNTIME_DIR/plexaro, else $TMPDIR/plexaro-<uid>), checked before every use.

#include <QFileDevice>
#include <QString>
#include <QStringList>

QString ProgramFolder();
// Tests run from their own program folder; an empty path restores the search from the
// executable's folder.
void SetProgramFolder(const QString& folder);

// The folders the resources are looked for in, in order: the executable's folder, then
// ../share/plexaro from it, so that an install under any prefix finds its own.
QStringList ProgramFolderCandidates(const QString& executableFolder);
// The first candidate that holds the resources; the executable's folder when none does.
QString FindProgramFolder(const QString& executableFolder);
// True when the folder holds the program's resources: its string table and its Model folder.
bool HoldsProgramResources(const QString& folder);
// The folders the program folder was looked for in (the one set, when a test set it).
QStringList ProgramFoldersLookedIn();

QString DataRoot();
// The user's documents folder: "Documents" under $PLEXARO_DATA_DIR when that is set, else the
// desktop's documents location.
QString DocumentsFolder();

// The private temporary folder, created when missing. Refused (empty result, *error set to a
// text for the user) when it is a symbolic link, not a directory, owned by another user, or open
// to others.
QString UserTempFolder(QString* error = nullptr);

// Creates the folder with all missing parents; true when it exists afterwards.
bool MakeFolderPath(const QString& folder);

// Writes the whole file through a temporary file in the same folder and a rename, so a reader
// never sees half a file and a failure leaves the old file as it was.
constexpr QFileDevice::Permissions kPrivateFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
bool WriteFileAtomic(const QString& path, const QByteArray& bytes,
                     QFileDevice::Permissions permissions = kPrivateFilePermissions, QString* error = nullptr);
