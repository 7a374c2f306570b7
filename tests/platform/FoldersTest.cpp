/*
 * Checks where the program finds its data, resource and temporary folders and how it writes files
 * and makes folders. CTestFolders redirects the roots while it lives, and TempBase does the same
 * for the temporary base through XDG_RUNTIME_DIR, so a test creates them before it calls the
 * functions. The refusal tests put a link, an open folder or another user's folder where the
 * private one belongs and expect an empty path.
 */
#include "Folders.h"
#include "TestFolders.h"

#include <QCoreApplication>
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
    // The variable belongs to the whole process, so later tests would otherwise keep this base.
    ~TempBase() { qputenv("XDG_RUNTIME_DIR", m_old); }

private:
    QByteArray m_old;
};

// lstat does not follow a link, so the mode is that of the path itself; the mask keeps the nine
// permission bits and drops the file type.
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
    // chmod sets the mode exactly, whereas one given at creation would be cut by the umask.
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
    // The mode is the right one, so the owner is the reason left to refuse the folder.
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
    // No permissions are passed, so the 0600 checked below is the default, and it applies to a
    // file that existed before.
    ASSERT_TRUE(WriteFileAtomic(path, "new"));
    EXPECT_EQ(CTestFolders::ReadFile(path), QByteArray("new"));
    EXPECT_EQ(ModeOf(path), 0600u);
    // Hidden files are counted too, so a temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(folders.Path("cfg")).entryList(QDir::Files | QDir::Hidden).size(), 1); // no leftovers

    QString error;
    // A missing parent folder makes the write fail, and the reason goes into error.
    EXPECT_FALSE(WriteFileAtomic(folders.Path("no/such/x"), "y", kPrivateFilePermissions, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Folders, MakeFolderPathCreatesParents)
{
    CTestFolders folders;
    EXPECT_TRUE(MakeFolderPath(folders.Path("a/b/c")));
    EXPECT_TRUE(QFileInfo(folders.Path("a/b/c")).isDir());
    folders.WriteFile("file", "x");
    // A plain file already has this name, so no folder can be made.
    EXPECT_FALSE(MakeFolderPath(folders.Path("file")));
}

// The resources are found beside the executable (the build tree) before share/plexaro of an
// installed tree; a folder missing the string table or the Model folder does not count.
TEST(Folders, ProgramFolderIsBesideTheExecutableElseInShare)
{
    struct Case {
        const char* name;
        QStringList files; // made under the prefix; a name ending in '/' is a folder
        const char* expected;
        bool found;
    };
    const Case cases[] = {
        {"installed", {"share/plexaro/Lang/PlexaroEnu.txt", "share/plexaro/Model/"}, "share/plexaro", true},
        {"build tree first", {"bin/Lang/PlexaroEnu.txt", "bin/Model/", "share/plexaro/Lang/PlexaroEnu.txt",
                              "share/plexaro/Model/"}, "bin", true},
        {"no string table", {"bin/Model/", "share/plexaro/Model/"}, "bin", false},
        {"no model folder", {"bin/Lang/PlexaroEnu.txt", "share/plexaro/Lang/PlexaroEnu.txt"}, "bin", false},
        {"nothing", {}, "bin", false},
    };
    for (const Case& c : cases) {
        // New folders for each case, so that files made for an earlier one cannot be found.
        CTestFolders folders;
        const QString prefix = folders.Path("prefix");
        QDir().mkpath(prefix + "/bin");
        for (const QString& file : c.files) {
            if (file.endsWith(u'/'))
                QDir().mkpath(prefix + u'/' + file);
            else
                folders.WriteFile("prefix/" + file, "1\tx\n");
        }
        EXPECT_EQ(FindProgramFolder(prefix + "/bin"), prefix + u'/' + c.expected) << c.name;
        // When neither place holds both resources, the bin folder is still returned, so
        // HoldsProgramResources has to be asked to tell a hit from the fallback.
        EXPECT_EQ(HoldsProgramResources(FindProgramFolder(prefix + "/bin")), c.found) << c.name;
    }
    EXPECT_EQ(ProgramFolderCandidates("/opt/x/bin/"), QStringList({"/opt/x/bin", "/opt/x/share/plexaro"}));
}

TEST(Folders, FoldersLookedInAreTheSearchedOnesUnlessATestSetOne)
{
    {
        // The inner block ends the redirection before the normal search is checked below.
        CTestFolders folders;
        EXPECT_EQ(ProgramFoldersLookedIn(), QStringList{folders.ProgramFolder()});
    }
    // The test program's folder is the build tree's bin folder, with the resources beside it.
    const QStringList searched = ProgramFolderCandidates(QCoreApplication::applicationDirPath());
    EXPECT_EQ(ProgramFoldersLookedIn(), searched);
    EXPECT_EQ(ProgramFolder(), searched.front());
}
