// A save killed at any moment leaves the previous project whole: a child process saves in a loop
// and is killed, with its zip tool, at 100 moments spread over one save after a save began (while
// members are written, while 7za packs, around the rename). Each time the project opens with the
// generation the child last completed or the one it was finishing, and the staging folder a killed
// save left beside the project is gone once a later save is done. On a machine so slow that 100
// moments take over 300 s, the moments reached by then count.

#include "ArchiveFixtures.h"

#include "ProjectArchive.h"
#include "ZipTool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The save loop in a process group of its own, so a kill takes its zip tool along.
class CSaveLoopChild {
public:
    CSaveLoopChild(const QString& project, long firstGeneration)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        const QByteArray path = QFile::encodeName(project);
        const std::string first = std::to_string(firstGeneration);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::setpgid(0, 0);
            ::dup2(fds[1], STDOUT_FILENO);
            ::execl(PLEXARO_SAVE_LOOP, PLEXARO_SAVE_LOOP, path.constData(), first.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        m_fd = fds[0];
        if (m_pid > 0)
            ::setpgid(m_pid, m_pid); // also here, so the group exists before any kill
    }
    ~CSaveLoopChild()
    {
        Kill();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CSaveLoopChild(const CSaveLoopChild&) = delete;
    CSaveLoopChild& operator=(const CSaveLoopChild&) = delete;

    bool Started() const { return m_pid > 0 && m_fd >= 0; }

    // Reads the child's next line ('b' a save began, 'e' it is complete), waiting at most boundMs;
    // its generation, or -1 when none comes.
    long Next(char kind, int boundMs)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const size_t end = m_lines.find('\n');
            if (end != std::string::npos) {
                const std::string line = m_lines.substr(0, end);
                m_lines.erase(0, end + 1);
                const long generation = line.size() > 2 ? std::stol(line.substr(2)) : -1;
                if (line[0] == 'e')
                    m_lastEnded = generation;
                if (line[0] == kind)
                    return generation;
                continue;
            }
            // Past the bound, what the pipe already holds is still read.
            const qint64 left = std::max<qint64>(boundMs - clock.elapsed(), 0);
            if (!ReadSome(static_cast<int>(left)))
                return -1;
        }
    }

    // Kills the group and waits for the child; the generations it reported before are counted.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(-m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        while (Next('e', 0) >= 0) {
        }
    }

    // The last save the child completed, -1 before its first.
    long LastEnded() const { return m_lastEnded; }

private:
    bool ReadSome(int boundMs)
    {
        pollfd ready{m_fd, POLLIN, 0};
        if (::poll(&ready, 1, boundMs) <= 0)
            return false;
        char buffer[256];
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        m_lines.append(buffer, static_cast<size_t>(got));
        return true;
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_lines;
    long m_lastEnded = -1;
};

long GenerationOf(const QByteArray& bytes)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Generation=\"(\\d+)\"")).match(QString::fromLatin1(bytes));
    return match.hasMatch() ? match.captured(1).toLong() : -1;
}

// The generation the project holds: both members must name the same one; -1 when it does not
// open whole.
long OpenedGeneration(const QString& project)
{
    long config = -1, device = -2;
    const CProjectArchive::OpenResult result = CProjectArchive().Open(
        project, [&](int, const QString& path, ConfigMemberKind) { config = GenerationOf(CTestFolders::ReadFile(path)); },
        [&](int, const QString& path) { device = GenerationOf(CTestFolders::ReadFile(path)); });
    if (result.status != CProjectArchive::OpenStatus::Opened || result.configurations != 1 || result.devices != 1)
        return -1;
    return config == device ? config : -1;
}

QStringList Beside(const QString& project)
{
    return QDir(QFileInfo(project).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(ProjectKillDuringSave, PreviousProjectStaysWholeAtEveryMoment)
{
    if (!QFileInfo(QString::fromLatin1(kDefaultZipToolPath)).isExecutable())
        GTEST_SKIP() << "7za is not installed at " << kDefaultZipToolPath;
    CTestFolders folders;
    const QString project = folders.Path(QStringLiteral("projects/Plant.prj"));
    const QString name = QFileInfo(project).fileName();

    // How long one save takes here: the kill moments are spread over that.
    qint64 cycleUs = 0;
    {
        CSaveLoopChild child(project, 1);
        ASSERT_TRUE(child.Started());
        ASSERT_EQ(child.Next('e', 60000), 1);
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(child.Next('e', 60000), 2);
        ASSERT_EQ(child.Next('e', 60000), 3);
        cycleUs = clock.nsecsElapsed() / 1000 / 2;
    }
    long generation = OpenedGeneration(project);
    ASSERT_GE(generation, 3);

    constexpr int kMoments = 100;
    QElapsedTimer total;
    total.start();
    int moment = 0;
    for (; moment < kMoments && total.elapsed() < 300000; ++moment) {
        const QStringList before = Beside(project);
        CSaveLoopChild child(project, generation + 1);
        ASSERT_TRUE(child.Started());
        ASSERT_EQ(child.Next('b', 60000), generation + 1) << "moment " << moment;
        std::this_thread::sleep_for(std::chrono::microseconds(cycleUs * moment / kMoments));
        child.Kill();

        const long completed = child.LastEnded() >= 0 ? child.LastEnded() : generation;
        const long opened = OpenedGeneration(project);
        EXPECT_TRUE(opened == completed || opened == completed + 1)
            << "moment " << moment << ": last complete save " << completed << ", project holds " << opened;
        ASSERT_GE(opened, completed);
        if (child.LastEnded() >= 0) {
            // A save ended after the child started: it cleared what killed saves had left.
            for (const QString& left : before) {
                if (left != name) {
                    EXPECT_FALSE(QFileInfo::exists(QFileInfo(project).absolutePath() + u'/' + left))
                        << "moment " << moment << ": " << left.toStdString() << " stayed after the next save";
                }
            }
        }
        generation = opened;
    }
    EXPECT_GE(moment, 10) << "too few moments in the time bound";

    // One more save leaves the project alone in its folder.
    CSaveLoopChild last(project, generation + 1);
    ASSERT_TRUE(last.Started());
    ASSERT_EQ(last.Next('e', 60000), generation + 1);
    last.Kill();
    const long final = OpenedGeneration(project);
    EXPECT_GE(final, generation + 1);
    CProjectArchive::SaveContent empty;
    ASSERT_EQ(CProjectArchive().Save(project, empty).status, CProjectArchive::SaveStatus::Saved);
    EXPECT_EQ(Beside(project), QStringList({name}));
}

} // namespace
