#include "Folders.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points the private temporary folder at a fresh base for one test.
class TempBase {
public:
    explicit TempBase(const QString& base) : m_old(qgetenv("XDG_RUNTIME_DIR"))
    {
        QDir().mkpath(base);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(base));
    }
    ~TempBase() { qputenv("XDG_RUNTIME_DIR", m_old); }

private:
    QByteArray m_old;
};

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

} // namespace

TEST(Folders, DataRootHonoursEnvironment)
{
    CTestFolders folders;
    EXPECT_EQ(DataRoot(), folders.DataRoot());
    EXPECT_EQ(DocumentsFolder(), folders.DataRoot() + "/Documents");
    EXPECT_EQ(ProgramFolder(), folders.ProgramFolder());
}

TEST(Folders, PrivateTempFolderIsCreated0700)
{
    CTestFolders folders;
    TempBase base(folders.Path("run"));
    QString error;
    const QString temp = UserTempFolder(&error);
    ASSERT_FALSE(temp.isEmpty()) << error.toStdString();
    EXPECT_EQ(temp, folders.Path("run/plexaro"));
    EXPECT_EQ(ModeOf(temp), 0700u);
    EXPECT_EQ(UserTempFolder(), temp); // a second call accepts its own folder
}

TEST(Folders, PrivateTempFolderRefusesALink)
{
    CTestFolders folders;
    TempBase base(folders.Path("run"));
    QDir().mkpath(folders.Path("elsewhere"));
    ASSERT_TRUE(QFile::link(folders.Path("elsewhere"), folders.Path("run/plexaro")));
    QString error;
    EXPECT_TRUE(UserTempFolder(&error).isEmpty());
    EXPECT_TRUE(error.contains("not a private folder")) << error.toStdString();
}

TEST(Folders, PrivateTempFolderRefusesOneOpenToOthers)
{
    CTestFolders folders;
    TempBase base(folders.Path("run"));
    QDir().mkpath(folders.Path("run/plexaro"));
    chmod(QFile::encodeName(folders.Path("run/plexaro")).constData(), 0777);
    EXPECT_TRUE(UserTempFolder().isEmpty());
}

TEST(Folders, PrivateTempFolderRefusesAnotherUsersFolder)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user";
    CTestFolders folders;
    TempBase base(folders.Path("run"));
    QDir().mkpath(folders.Path("run/plexaro"));
    const QByteArray path = QFile::encodeName(folders.Path("run/plexaro"));
    chmod(path.constData(), 0700);
    ASSERT_EQ(chown(path.constData(), 65534, 65534), 0);
    QString error;
    EXPECT_TRUE(UserTempFolder(&error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(Folders, WriteFileAtomicReplacesWholeFileWithPrivateMode)
{
    CTestFolders folders;
    const QString path = folders.WriteFile("cfg/Device.cfg", "old content");
    ASSERT_TRUE(WriteFileAtomic(path, "new"));
    EXPECT_EQ(CTestFolders::ReadFile(path), QByteArray("new"));
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(QDir(folders.Path("cfg")).entryList(QDir::Files | QDir::Hidden).size(), 1); // no leftovers

    QString error;
    EXPECT_FALSE(WriteFileAtomic(folders.Path("no/such/x"), "y", kPrivateFilePermissions, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Folders, MakeFolderPathCreatesParents)
{
    CTestFolders folders;
    EXPECT_TRUE(MakeFolderPath(folders.Path("a/b/c")));
    EXPECT_TRUE(QFileInfo(folders.Path("a/b/c")).isDir());
    folders.WriteFile("file", "x");
    EXPECT_FALSE(MakeFolderPath(folders.Path("file")));
}
