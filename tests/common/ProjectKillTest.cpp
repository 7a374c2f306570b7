// A save killed at any moment leaves the previous project whole: a child process saves in a loop
// and is killed, with its zip tool, at 100 moments spread over one save (while members are
// written, while 7za packs, around the rename). Each time the project opens with the generation
// the child last reported or the one it was finishing, and the staging folder a killed save left
// beside the project is gone once the next save is done.

#include "ArchiveFixtures.h"

#include "ProjectArchive.h"
#include "ZipTool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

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

    // The next generation the child reports, waiting at most boundMs; -1 when none comes.
    long NextReport(int boundMs)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const size_t end = m_lines.find('\n');
            if (end != std::string::npos) {
                const long generation = std::stol(m_lines.substr(0, end));
                m_lines.erase(0, end + 1);
                m_last = generation;
                return generation;
            }
            const qint64 left = boundMs - clock.elapsed();
            if (left <= 0 || !ReadSome(static_cast<int>(left)))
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
        while (NextReport(0) >= 0) {
        }
    }

    long LastReported() const { return m_last; }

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
    long m_last = -1;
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
        ASSERT_EQ(child.NextReport(30000), 1);
        QElapsedTimer clock;
        clock.start();
        for (long generation = 2; generation <= 6; ++generation)
            ASSERT_EQ(child.NextReport(30000), generation);
        cycleUs = clock.nsecsElapsed() / 1000 / 5;
    }
    long generation = OpenedGeneration(project);
    ASSERT_GE(generation, 6);

    constexpr int kMoments = 100;
    for (int moment = 0; moment < kMoments; ++moment) {
        const QStringList before = Beside(project);
        CSaveLoopChild child(project, generation + 1);
        ASSERT_TRUE(child.Started());
        ASSERT_EQ(child.NextReport(30000), generation + 1) << "moment " << moment;
        // The save that just ended cleared what killed saves had left.
        for (const QString& left : before) {
            if (left != name) {
                EXPECT_FALSE(QFileInfo::exists(QFileInfo(project).absolutePath() + u'/' + left))
                    << "moment " << moment << ": " << left.toStdString() << " stayed after the next save";
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(cycleUs * moment / kMoments));
        child.Kill();

        const long reported = child.LastReported();
        const long opened = OpenedGeneration(project);
        EXPECT_TRUE(opened == reported || opened == reported + 1)
            << "moment " << moment << ": reported " << reported << ", project holds " << opened;
        ASSERT_GE(opened, reported);
        generation = opened;
    }

    // One more save leaves the project alone in its folder.
    CSaveLoopChild last(project, generation + 1);
    ASSERT_TRUE(last.Started());
    ASSERT_EQ(last.NextReport(30000), generation + 1);
    last.Kill();
    const long final = OpenedGeneration(project);
    EXPECT_GE(final, generation + 1);
    CProjectArchive::SaveContent empty;
    ASSERT_EQ(CProjectArchive().Save(project, empty).status, CProjectArchive::SaveStatus::Saved);
    EXPECT_EQ(Beside(project), QStringList({name}));
}

} // namespace
