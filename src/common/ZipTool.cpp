/*
 * Packs the work folder into a zip archive, or unpacks an archive into it, by running an external
 * command-line tool. Unpacking takes two runs: the first lists the members so that their names and
 * link marks can be checked, the second extracts, and the folder on disk is then searched for
 * links. Each run waits in a nested event loop under a time limit and reports through a
 * ZipToolRun, which is turned into text when something fails. One process-wide flag keeps runs
 * from overlapping, so a call made during a run comes back at once as not started.
 */
#include "ZipTool.h"

#include "Folders.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"
#include "SystemUtilities.h"

#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSection = QStringLiteral("Archiver");

// The event loop runs while the tool works, so a second run could start from inside the first.
bool g_toolRunning = false;

// "/a/b/work" gives "/a/b"; with a trailing slash the result would be the folder itself.
QString ArchiveFolderOf(const QString& workFolder)
{
    return QFileInfo(workFolder).absolutePath();
}

// Both slash kinds and a drive prefix count, so "C:x" is refused as well as "C:\x". The size test
// keeps at(1) within a one-character name.
bool IsAbsoluteEntry(const QString& path)
{
    return path.startsWith(u'/') || path.startsWith(u'\\') || (path.size() >= 2 && path.at(1) == u':');
}

bool HasParentComponent(const QString& path)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList parts = path.split(separators);
    // Whole components are compared: "a/../b" and "a\..\b" match, while "a..b" does not.
    return parts.contains(QStringLiteral(".."));
}

// The tool shows a member's Unix mode as the last part of its attributes ("lrwxrwxrwx" for a link).
bool IsLinkAttributes(const QString& attributes)
{
    // The letter l and exactly nine mode characters, anchored at both ends, so another attribute
    // part that merely contains an l does not match.
    static const QRegularExpression linkMode(QStringLiteral("^l[-rwxsStT]{9}$"));
    const QStringList parts = attributes.split(u' ', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (linkMode.match(part).hasMatch())
            return true;
    }
    return false;
}

bool WorkFolderHoldsLink(const QString& workFolder)
{
    // System is needed for links whose target does not exist, which Qt leaves out otherwise.
    // Without FollowSymlinks the walk reports a link to a folder but does not descend into it.
    QDirIterator it(workFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isSymLink())
            return true;
    }
    return false;
}

} // namespace

QString GetZipToolPath()
{
    return IniReadString(kSection, QStringLiteral("Program"), QString::fromLatin1(kDefaultZipToolPath),
                         GetProfileIniPath());
}

int GetZipTimeoutMs()
{
    const int ms = IniReadInt(kSection, QStringLiteral("TimeoutMs"), kDefaultZipTimeoutMs, GetProfileIniPath());
    // Zero or a negative setting would end each run at once, so the default replaces it.
    return ms > 0 ? ms : kDefaultZipTimeoutMs;
}

ZipToolRun RunZipTool(const QStringList& arguments, const QString& workingFolder, bool keepOutput)
{
    ZipToolRun run;
    const QString program = GetZipToolPath();
    // Only an absolute path: a bare name would be looked up along the search path.
    if (g_toolRunning || program.isEmpty() || !QFileInfo(program).isAbsolute())
        return run;
    g_toolRunning = true;

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Member names are UTF-8 on disk; the tool converts them by its locale.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    // A tool that asks a question reads end of file instead of waiting for an answer until the
    // time limit.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!keepOutput)
        process.setStandardOutputFile(QProcess::nullDevice());
    // Runs in the child between fork and exec, where only simple system calls such as these two
    // may be made.
    process.setChildProcessModifier([] {
        // Its own process group, so a time-out kills whatever it started too; and what it
        // creates (the archive holds device logins) is private to the user.
        ::setpgid(0, 0);
        ::umask(077);
    });

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A process that fails to start never emits finished, so this error has to end the loop
    // itself. The other errors leave the loop to finished or the timer.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);

    process.start();
    if (process.waitForStarted(-1)) {
        run.started = true;
        timer.start(GetZipTimeoutMs());
        // The tool may already have ended, and a quit sent before exec is lost: the loop would
        // then sit until the timer fired. User input is held back meanwhile, but other events are
        // still handled.
        if (process.state() != QProcess::NotRunning)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (process.state() != QProcess::NotRunning) {
            run.timedOut = true;
            // The negative pid addresses the group the child made with setpgid, whose number is
            // the child's own pid. The wait afterwards collects the killed process before QProcess
            // is destroyed.
            const qint64 pid = process.processId();
            if (pid > 0)
                ::kill(-static_cast<pid_t>(pid), SIGKILL);
            process.kill();
            process.waitForFinished(10000);
        } else {
            // The exit code means something only after a normal exit, so callers test finished
            // before exitCode.
            run.finished = process.exitStatus() == QProcess::NormalExit;
            run.exitCode = process.exitCode();
            if (keepOutput)
                run.output = process.readAllStandardOutput();
            run.errors = process.readAllStandardError();
        }
    }
    g_toolRunning = false;
    return run;
}

// The tests follow the stages of a run, as later fields are filled only if the earlier stage was
// reached. Exit code 2 with the errors "\n Cannot open\n" gives "exit status 2: Cannot open".
QString ZipToolRunText(const ZipToolRun& run)
{
    if (!run.started)
        return QStringLiteral("the zip tool %1 could not be started").arg(GetZipToolPath());
    if (run.timedOut)
        return QStringLiteral("the zip tool did not end within %1 ms").arg(GetZipTimeoutMs());
    if (!run.finished)
        return QStringLiteral("the zip tool ended abnormally");
    QString text = QStringLiteral("exit status %1").arg(run.exitCode);
    for (const QByteArray& line : run.errors.split('\n')) {
        const QString trimmed = QString::fromUtf8(line).trimmed();
        if (!trimmed.isEmpty())
            return text + QStringLiteral(": ") + trimmed;
    }
    return text;
}

ArchiveCheck CheckArchiveEntries(const QString& archivePath)
{
    ArchiveCheck check;
    const QString archive = QFileInfo(archivePath).absoluteFilePath();
    const ZipToolRun run = RunZipTool({QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-tzip"), archive},
                                      QFileInfo(archive).absolutePath(), true);
    if (!run.finished || run.exitCode != 0) {
        check.reason = QStringLiteral("the archive cannot be listed (%1)").arg(ZipToolRunText(run));
        return check;
    }

    // The technical listing: archive properties, a line of dashes, then one block per member.
    const QStringList lines = QString::fromUtf8(run.output).split(u'\n');
    // Lines before the dashes describe the archive itself. Its own path is absolute, so reading it
    // as a member would refuse every archive.
    bool inMembers = false;
    QString entry;
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!inMembers) {
            inMembers = line == QStringLiteral("----------");
            continue;
        }
        if (line.startsWith(QStringLiteral("Path = "))) {
            // Kept for the following lines of the block, so that a link found there is reported
            // under its member's name.
            entry = line.mid(7);
            if (IsAbsoluteEntry(entry)) {
                check.entry = entry;
                check.reason = QStringLiteral("an absolute path");
                return check;
            }
            if (HasParentComponent(entry)) {
                check.entry = entry;
                check.reason = QStringLiteral("a \"..\" component");
                return check;
            }
        } else if (line.startsWith(QStringLiteral("Attributes = ")) && IsLinkAttributes(line.mid(13))) {
            check.entry = entry;
            check.reason = QStringLiteral("a link");
            return check;
        } else if (line.startsWith(QStringLiteral("Symbolic Link = ")) && line.size() > 16) {
            check.entry = entry;
            check.reason = QStringLiteral("a link");
            return check;
        }
    }
    // Without the dashes no member was examined, so the archive is refused; one with dashes and no
    // members passes.
    if (!inMembers) {
        check.reason = QStringLiteral("the listing is not understood");
        return check;
    }
    check.safe = true;
    return check;
}

// With pack true the work folder's content goes into the archive, otherwise the archive is
// extracted there. The failure text may be null and is written only when false is returned.
bool ZipTmp2CfgFile(const QString& archivePath, bool pack, QString* failure)
{
    auto fail = [failure](const QString& why) {
        if (failure)
            *failure = why;
        return false;
    };
    const QString workFolder = GetTempFolderPath();
    if (workFolder.isEmpty())
        return fail(QStringLiteral("there is no work folder"));
    if (archivePath.isEmpty())
        return fail(QStringLiteral("no archive is named"));
    // Absolute paths cannot start with "-", so the tool never reads one as a switch.
    const QString archive = QFileInfo(archivePath).absoluteFilePath();
    const QString folder = ArchiveFolderOf(workFolder);

    auto ran = [&fail](const ZipToolRun& run) {
        return run.finished && run.exitCode == 0 ? true : fail(ZipToolRunText(run));
    };
    // No shell is involved, so the star reaches the tool as it stands and the tool expands it.
    if (pack)
        return ran(RunZipTool({QStringLiteral("a"), QStringLiteral("-tzip"), archive, workFolder + QStringLiteral("/*")},
                              folder, false));

    if (!QFileInfo(workFolder).isDir())
        return fail(QStringLiteral("the work folder %1 is missing").arg(workFolder));
    // Must come before extraction, which already writes to the disk.
    const ArchiveCheck check = CheckArchiveEntries(archive);
    if (!check.safe) {
        return fail(check.entry.isEmpty()
                        ? check.reason
                        : QStringLiteral("the member \"%1\" is refused: %2").arg(check.entry, check.reason));
    }
    if (!ran(RunZipTool(
            {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-tzip"), QStringLiteral("-o") + workFolder, archive},
            folder, false)))
        return false;
    // Checks the result itself, in case the listing did not mark a link. A link that lay in the
    // folder beforehand counts too.
    if (WorkFolderHoldsLink(workFolder)) {
        // Nothing of such an archive is kept.
        DeleteFolderRecursive(workFolder);
        // Unpacking requires the folder to exist, so it is made again for the next call.
        MakeFolderPath(workFolder);
        return fail(QStringLiteral("a link appeared in the work folder"));
    }
    return true;
}
