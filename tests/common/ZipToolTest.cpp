// The zip tool runner against the real 7za, and against fake tools for failures and time-outs.

#include "ZipTool.h"

#include "ArchiveFixtures.h"
#include "Folders.h"
#include "ProgramSettings.h"
#include "SystemUtilities.h"
#include "TestFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>

namespace {

using ZipToolTest = CWorkFolderTest;

// Holds each byte value once, including zero, CR and LF, and then a line end and some markup. A
// step that treated the content as text would change it.
QByteArray AllBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes + "\r\n<?xml ?>";
}

bool ProcessGone(qint64 pid)
{
    // Gone, or a zombie of someone else's (it was killed and is no longer running).
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A missing stat file alone proves little, so the process is asked for directly. Signal 0
    // delivers nothing and only checks that the process exists; ESRCH means that it does not.
    if (!stat.open(QIODevice::ReadOnly))
        return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    const QByteArray line = stat.readAll();
    // The line has the form number, name in brackets, state. The name may itself contain spaces or
    // brackets, so the last closing bracket is the one to look for. In "123 (sleep) Z 1" it is at
    // 10, and the state is at 12.
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line.at(close + 2) == 'Z';
}

// Trimming takes off the line end that echo writes. A missing file or one without a number gives
// 0, which must not reach kill, where 0 stands for the caller's own process group.
qint64 ReadPid(const QString& path)
{
    return CTestFolders::ReadFile(path).trimmed().toLongLong();
}

} // namespace

TEST_F(ZipToolTest, SettingsHaveTheirDefaults)
{
    EXPECT_EQ(GetZipToolPath(), QStringLiteral("/usr/bin/7za"));
    EXPECT_EQ(GetZipTimeoutMs(), 60000);
    SetZipTool(QStringLiteral("/opt/zip/7za"), 0);
    EXPECT_EQ(GetZipToolPath(), QStringLiteral("/opt/zip/7za"));
    EXPECT_EQ(GetZipTimeoutMs(), 60000); // no time-out of 0 or below
}

TEST_F(ZipToolTest, PackAndUnpackGiveTheSameTreeByteForByte)
{
    WriteMember(QStringLiteral("Group0/Config0/Config0.cfg"), AllBytes());
    WriteMember(QStringLiteral("Group0/Config1/Config1.txt"), "[1. Model]\r\nK3100\r\n");
    WriteMember(QStringLiteral("Group1/Config 0 \"quoted\" 'x'/Gerät ü ß €.cfg"), "non-ASCII");
    WriteMember(QStringLiteral("OnlineDevice/Device0/Device.cfg"), "<?xml version=\"1.0\"?>\r\n<Device/>\r\n");
    // The folder name contains what looks like an option of the tool, and the file is empty; both
    // must survive packing.
    WriteMember(QStringLiteral("OnlineDevice/Device 1 -o x/Device.cfg"), QByteArray());
    WriteMember(QStringLiteral(".hidden"), "h");
    const auto before = SnapshotTree(m_work);

    // The file name starts with a dash, so on its own it could be taken for an option; as part of
    // an absolute path it cannot.
    const QString project = m_folders.Path(QStringLiteral("Pro ject \"é\" 'ü'/-Plexaro ñ.prj"));
    QDir().mkpath(QFileInfo(project).absolutePath());
    // True packs the work folder into the archive, and false unpacks the archive into the work
    // folder.
    ASSERT_TRUE(ZipTmp2CfgFile(project, true));
    ASSERT_TRUE(QFileInfo(project).isFile());
    EXPECT_EQ(FileMode(project), 0600u);
    EXPECT_TRUE(CheckArchiveEntries(project).safe);

    // The folder is emptied first, so every file in the second snapshot must have come out of the
    // archive.
    EmptyWorkFolder();
    ASSERT_TRUE(ZipTmp2CfgFile(project, false));
    EXPECT_EQ(SnapshotTree(m_work), before);

    // Unpacking again overwrites without asking.
    WriteMember(QStringLiteral("Group0/Config0/Config0.cfg"), "changed");
    ASSERT_TRUE(ZipTmp2CfgFile(project, false));
    EXPECT_EQ(SnapshotTree(m_work), before);
}

TEST_F(ZipToolTest, EmptyWorkFolderPacksToAnEmptyArchive)
{
    const QString project = m_folders.Path(QStringLiteral("empty.prj"));
    ASSERT_TRUE(ZipTmp2CfgFile(project, true));
    EXPECT_TRUE(QFileInfo(project).isFile());
    ASSERT_TRUE(ZipTmp2CfgFile(project, false));
    EXPECT_TRUE(SnapshotTree(m_work).isEmpty());
}

TEST_F(ZipToolTest, FailureCases)
{
    QString why;
    const QString notZip = m_folders.WriteFile(QStringLiteral("broken.prj"), "this is no zip archive");
    // Unpacking lists the archive before it extracts, so a broken file already fails at the
    // listing, and the reason says so.
    EXPECT_FALSE(ZipTmp2CfgFile(notZip, false, &why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("the archive cannot be listed (exit status 2: ERROR: "))) << why.toStdString();

    // The first line of what the tool says on its error output goes with its exit status.
    const QString exitOne = WriteScript(m_folders.Path(QStringLiteral("tools/exit1")),
                                        "echo >&2; echo '  Disk full  ' >&2; echo second >&2; exit 1\n");
    // The script writes an empty line, then a padded one, then another. The reason uses the first
    // line that is not empty, with its spaces taken off.
    SetZipTool(exitOne);
    EXPECT_FALSE(ZipTmp2CfgFile(m_folders.Path(QStringLiteral("a.prj")), true, &why));
    EXPECT_EQ(why, QStringLiteral("exit status 1: Disk full"));

    SetZipTool(m_folders.Path(QStringLiteral("tools/missing-7za")));
    EXPECT_FALSE(ZipTmp2CfgFile(m_folders.Path(QStringLiteral("a.prj")), true, &why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("the zip tool "))) << why.toStdString();
    EXPECT_TRUE(why.endsWith(QStringLiteral("could not be started"))) << why.toStdString();

    // A bare name is never looked up, not even in the current folder.
    WriteScript(m_folders.Path(QStringLiteral("tools/7za")), "exit 0\n");
    const QString before = QDir::currentPath();
    QDir::setCurrent(m_folders.Path(QStringLiteral("tools")));
    SetZipTool(QStringLiteral("7za"));
    // The script named 7za would succeed if it were run, so false means that it was not. The
    // result is kept until the current folder is restored, because that folder belongs to the
    // whole process.
    const bool bare = ZipTmp2CfgFile(m_folders.Path(QStringLiteral("a.prj")), true);
    QDir::setCurrent(before);
    EXPECT_FALSE(bare);

    // The shell kills itself, so there is no ordinary exit status; an end by signal has to count
    // as failure too.
    const QString killed = WriteScript(m_folders.Path(QStringLiteral("tools/crash")), "kill -9 $$\n");
    SetZipTool(killed);
    EXPECT_FALSE(ZipTmp2CfgFile(m_folders.Path(QStringLiteral("a.prj")), true));
}

TEST_F(ZipToolTest, ToolGetsAnArgumentVectorWithAbsolutePaths)
{
    const QString log = m_folders.Path(QStringLiteral("args.log"));
    // Answers the listing with one harmless member, and records every argument on its own line.
    const QString tool = WriteScript(m_folders.Path(QStringLiteral("tools/recorder")),
        "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log.toUtf8() + "'; done\n"
        "echo '#' >> '" + log.toUtf8() + "'\n"
        "if [ \"$1\" = l ]; then printf -- '--\\nPath = x\\n\\n----------\\nPath = Group0\\nFolder = +\\n\\n'; fi\n");
    // A # closes each run in the log. Packing makes one run, a, and unpacking makes two, l and
    // then x, hence the three groups expected below.
    SetZipTool(tool);
    const QString before = QDir::currentPath();
    QDir::setCurrent(m_folders.Path(QString()));
    const QString relative = QStringLiteral("my \"pro\"; rm -rf x.prj");
    const bool packed = ZipTmp2CfgFile(relative, true);
    const bool unpacked = ZipTmp2CfgFile(relative, false);
    QDir::setCurrent(before);
    ASSERT_TRUE(packed);
    ASSERT_TRUE(unpacked);
    // The path was given relative to the current folder, yet the tool must receive it absolute.
    // Its quotes, spaces and semicolon stay within one argument, which shows that no shell takes
    // it apart.
    const QString archive = m_folders.Path(relative);
    const QStringList expected = {
        QStringLiteral("a"), QStringLiteral("-tzip"), archive, m_work + QStringLiteral("/*"), QStringLiteral("#"),
        QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-tzip"), archive, QStringLiteral("#"),
        QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-tzip"), QStringLiteral("-o") + m_work, archive,
        QStringLiteral("#"),
    };
    EXPECT_EQ(QString::fromUtf8(CTestFolders::ReadFile(log)).split(u'\n', Qt::SkipEmptyParts), expected);
}

TEST_F(ZipToolTest, ToolThatOutlivesTheTimeOutIsKilledAndReaped)
{
    const QString pidFile = m_folders.Path(QStringLiteral("tool.pid"));
    const QString childFile = m_folders.Path(QStringLiteral("child.pid"));
    // The script starts a process of its own and waits for it, so killing only the script would
    // leave the sleep running.
    const QString tool = WriteScript(m_folders.Path(QStringLiteral("tools/slow")),
        "echo $$ > '" + pidFile.toUtf8() + "'\n"
        "sleep 30 &\n"
        "echo $! > '" + childFile.toUtf8() + "'\n"
        "wait\n");
    // Long enough for the script to note its pids even on a loaded machine.
    SetZipTool(tool, 2000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ZipTmp2CfgFile(m_folders.Path(QStringLiteral("slow.prj")), true));
    // The bound lies well below the 30 seconds of the sleep, so the call cannot have returned just
    // because the tool finished.
    EXPECT_LT(clock.elapsed(), 20000);

    const qint64 pid = ReadPid(pidFile);
    const qint64 child = ReadPid(childFile);
    ASSERT_GT(pid, 0);
    ASSERT_GT(child, 0);
    // The tool itself is reaped by the time the call returns.
    EXPECT_TRUE(::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
    // What it started was killed with it; its parent (not us) reaps it in its own time.
    bool childGone = false;
    // Waits at most 200 * 10 ms = 2 seconds, and stops as soon as the process is gone.
    for (int i = 0; i < 200 && !(childGone = ProcessGone(child)); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(childGone);
}

TEST_F(ZipToolTest, HostileArchivesAreRefusedBeforeExtraction)
{
    struct Case {
        const char* name;
        std::vector<ZipEntry> entries;
    };
    // In the last case the third value is the Unix mode: 0120000 marks a symbolic link and 0777
    // its permissions. The content, /etc, is then the link's target.
    const std::vector<Case> cases = {
        {"parent component", {{"Group0/ok.cfg", "x"}, {"../escaped.cfg", "x"}}},
        {"parent component inside", {{"Group0/../../escaped.cfg", "x"}}},
        {"backslash parent component", {{"Group0\\..\\..\\escaped.cfg", "x"}}},
        {"absolute path", {{"/tmp/escaped.cfg", "x"}}},
        {"link", {{"Group0/ok.cfg", "x"}, {"OnlineDevice", "/etc", 0120777}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyWorkFolder();
        const QString archive = m_folders.WriteFile(QStringLiteral("hostile.prj"), MakeZip(c.entries));
        EXPECT_FALSE(CheckArchiveEntries(archive).safe);
        EXPECT_FALSE(ZipTmp2CfgFile(archive, false));
        // Nothing at all may be unpacked, so a harmless entry standing before the hostile one must
        // not appear either.
        EXPECT_TRUE(SnapshotTree(m_work).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(m_work).absolutePath() + QStringLiteral("/escaped.cfg")));
    }

    // The same writer makes an archive that passes when nothing in it is hostile.
    EmptyWorkFolder();
    // The name a..b contains two dots but is no parent component, so the check has to compare
    // whole path components.
    const QString fine = m_folders.WriteFile(QStringLiteral("fine.prj"),
                                             MakeZip({{"Group0/Config0/Config0.cfg", "cfg"}, {"a..b/c", "d"}}));
    EXPECT_TRUE(CheckArchiveEntries(fine).safe);
    ASSERT_TRUE(ZipTmp2CfgFile(fine, false));
    EXPECT_EQ(CTestFolders::ReadFile(m_work + QStringLiteral("/Group0/Config0/Config0.cfg")), "cfg");
}

TEST_F(ZipToolTest, EventLoopRunsWhileTheToolWorksButNoSecondRunStarts)
{
    const QString tool = WriteScript(m_folders.Path(QStringLiteral("tools/pause")), "sleep 0.3\nexit 0\n");
    SetZipTool(tool);
    int ticks = 0;
    int nestedResults = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Only the first tick tries a second run, from inside the first one. It must be turned
        // away at once, while the outer run still succeeds.
        if (++ticks == 1)
            nestedResults += ZipTmp2CfgFile(m_folders.Path(QStringLiteral("nested.prj")), true) ? 1 : 0;
    });
    timer.start();
    EXPECT_TRUE(ZipTmp2CfgFile(m_folders.Path(QStringLiteral("a.prj")), true));
    timer.stop();
    // More than one tick shows that the event loop kept running after the nested attempt.
    EXPECT_GT(ticks, 1);
    EXPECT_EQ(nestedResults, 0);
}
