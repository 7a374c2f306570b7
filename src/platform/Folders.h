#pragma once
// Where the program finds itself and keeps its data on this platform.
// - program folder: the directory of the executable (model files, string table, help beside it);
// - data root, the "common documents folder": $PLEXARO_DATA_DIR, else $XDG_DATA_HOME, else
//   ~/.local/share;
// - the user's temporary folder: a private directory of this user, mode 0700
//   ($XDG_RUNTIME_DIR/plexaro, else $TMPDIR/plexaro-<uid>), checked before every use.

#include <QFileDevice>
#include <QString>

QString ProgramFolder();
// Tests run from their own program folder; an empty path restores the executable's directory.
void SetProgramFolder(const QString& folder);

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
