#pragma once
// The outside zip tool that packs and unpacks project archives. It runs as a child process with
// the absolute program path of the setting and an argument vector (no shell, no search of the
// current folder), and the wait for it keeps the event loop running so windows go on painting.
//
// Profile.ini [Archiver]:
//   Program    absolute path of the tool, default /usr/bin/7za
//   TimeoutMs  how long one run may take before it is killed, default 60000

#include <QString>
#include <QStringList>

inline constexpr char kDefaultZipToolPath[] = "/usr/bin/7za";
inline constexpr int kDefaultZipTimeoutMs = 60000;

QString GetZipToolPath();
int GetZipTimeoutMs();

// Why an archive may not be unpacked: the first entry that is refused, and the reason.
struct ArchiveCheck {
    bool safe = false;
    QString entry;
    QString reason;
};

// Lists the archive with the zip tool and accepts it only when the listing succeeds and no entry
// has an absolute path, a ".." component or is a link.
ArchiveCheck CheckArchiveEntries(const QString& archivePath);

// Packs the contents of the work folder ("ORVAK" in the private temporary folder) into the
// archive (pack set), or unpacks the archive into the work folder, overwriting without asking
// (pack clear). True when the tool ran to completion with exit code 0. Unpacking lists the
// archive first and refuses one that CheckArchiveEntries refuses, extracting nothing; a link that
// appears in the work folder anyway fails the call. The caller empties the work folder before it
// unpacks and removes an old archive before it packs, since the tool adds to an existing one.
// On failure, failure (when given) gets one line of why, for the log: the tool's exit status
// with the first line of its errors, or the member that was refused and the reason.
bool ZipTmp2CfgFile(const QString& archivePath, bool pack, QString* failure = nullptr);

// One run of the zip tool, for the functions above.
struct ZipToolRun {
    bool started = false;
    bool finished = false; // ran to its end (false: failed to start, crashed, or timed out)
    bool timedOut = false;
    int exitCode = -1;
    QByteArray output; // standard output, when asked for
    QByteArray errors; // standard error
};
ZipToolRun RunZipTool(const QStringList& arguments, const QString& workingFolder, bool keepOutput);
// How the run ended, in one line: "exit status 2: <first error line>", or why it did not end.
QString ZipToolRunText(const ZipToolRun& run);
