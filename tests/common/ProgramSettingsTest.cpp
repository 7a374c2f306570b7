/*
 * Checks where the program keeps its files and how its settings are read, defaulted and stored.
 * The setters and getters meet only in Profile.ini: a test writes the file directly or through a
 * setter, calls a getter, and then looks at the result, the recorded prompts and sometimes the raw
 * bytes of the file. Some getters do more than read: asking for the project path or the log folder
 * can create a folder, and the former can also prompt and write the profile. The code page
 * differs, as it is applied to the running process.
 */
#include "ProgramSettings.h"

#include "CodePage.h"
#include "Folders.h"
#include "ProfileIni.h"
#include "RecordingPrompter.h"
#include "TestFolders.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class ProgramSettingsTest : public ::testing::Test {
protected:
    QString ProgramDir() const { return m_folders.DataRoot() + QStringLiteral("/Orvak/Plexaro"); }
    QString DefaultProject() const { return ProgramDir() + QStringLiteral("/Database/Plexaro.prj"); }
    // The relative path must lead to the file that GetProfileIniPath() names, or the getters would
    // not see what the tests write.
    void WriteProfile(const QByteArray& text) { m_folders.WriteFile(QStringLiteral("data/Orvak/Plexaro/Profile.ini"), text); }
    QByteArray Profile() const { return CTestFolders::ReadFile(GetProfileIniPath()); }

    CTestFolders m_folders;
    CRecordingPrompter m_prompter;
};

TEST_F(ProgramSettingsTest, FilesLieInTheProgramsFolderUnderTheDataRoot)
{
    EXPECT_EQ(GetProgramDataFolder(), ProgramDir());
    EXPECT_EQ(GetProfileIniPath(), ProgramDir() + QStringLiteral("/Profile.ini"));
    EXPECT_EQ(GetGatewayIniPath(), ProgramDir() + QStringLiteral("/Gateway.ini"));
    EXPECT_FALSE(QFileInfo::exists(ProgramDir())); // nothing is created by asking
}

TEST_F(ProgramSettingsTest, TempFolderIsInsideTheUsersPrivateFolderAndNotCreated)
{
    const QString temp = GetTempFolderPath();
    ASSERT_FALSE(temp.isEmpty());
    EXPECT_EQ(temp, UserTempFolder() + QStringLiteral("/ORVAK"));
    // A fixed folder directly under /tmp would be shared by all users of the machine.
    EXPECT_FALSE(temp.startsWith(QStringLiteral("/tmp/ORVAK")));
    EXPECT_FALSE(QFileInfo::exists(temp));
}

TEST_F(ProgramSettingsTest, TempFolderIsRefusedWhenThePrivateFolderIsALink)
{
    // The process's private folder replaced by a link to a folder anyone could have made.
    const QString priv = UserTempFolder();
    ASSERT_FALSE(priv.isEmpty());
    // The real folder is only moved aside, so that it can be put back with its contents after the
    // call.
    const QString aside = priv + QStringLiteral(".aside");
    ASSERT_TRUE(QDir().rename(priv, aside));
    ASSERT_TRUE(QFile::link(m_folders.Path(QString()), priv));
    QString error;
    const QString temp = GetTempFolderPath(&error);
    // Removing the link does not touch the folder it points to. Both steps come before the checks,
    // so the private folder is back in place whatever they find.
    QFile::remove(priv);
    QDir().rename(aside, priv);
    EXPECT_TRUE(temp.isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ProgramSettingsTest, FirstStartStoresTheDefaultProjectPathOnce)
{
    // With no profile yet, this one call picks the default path, tells the user, creates the
    // Database folder and stores both the path and the cleared first start key.
    const QString path = GetProjectPath();
    EXPECT_EQ(path, DefaultProject());
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, 1640);
    EXPECT_EQ(m_prompter.Last().text, QStringLiteral("Failed to open the previous project file."));
    EXPECT_EQ(m_prompter.Last().kind, PromptKind::Ok);
    EXPECT_TRUE(QFileInfo(ProgramDir() + QStringLiteral("/Database")).isDir());
    EXPECT_EQ(IniReadString(QStringLiteral("Database"), QStringLiteral("Path"), QString(), GetProfileIniPath(), 0), path);
    // The fallback is 1, so a 0 can only come from the file.
    EXPECT_EQ(IniReadInt(QStringLiteral("Database"), QStringLiteral("FirstLauch"), 1, GetProfileIniPath()), 0);

    // The stored path now comes back without a second message.
    EXPECT_EQ(GetProjectPath(), path);
    EXPECT_EQ(m_prompter.Count(), 1u);
}

TEST_F(ProgramSettingsTest, ProjectPathCases)
{
    const QString existingFolder = m_folders.Path(QStringLiteral("projects"));
    QDir().mkpath(existingFolder);
    const QString missingFile = m_folders.Path(QStringLiteral("gone/Plant.prj"));
    // What decides is the stored path first and the first start key second. A path naming an
    // existing folder is replaced by the default; any other path is returned as stored, even if
    // the file is missing. Only with an empty path does the key matter: 1 or no key gives the
    // default, 0 leaves the path empty.
    const struct {
        const char* name;
        QString path;
        const char* firstLaunch; // null: key absent
        QString expected;
        bool message;
    } rows[] = {
        {"ExistingFolderIsReplaced", existingFolder, "0", DefaultProject(), true},
        {"EmptyAfterFirstStartStaysEmpty", QString(), "0", QString(), false},
        {"EmptyOnFirstStartTakesTheDefault", QString(), "1", DefaultProject(), true},
        {"MissingFileIsReturnedAsStored", missingFile, "0", missingFile, false},
        {"StoredFileWinsOverFirstLaunch", missingFile, "1", missingFile, false},
        {"NoFirstLaunchKeyCountsAsFirstStart", QString(), nullptr, DefaultProject(), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray text = "[Database]\r\nPath=" + row.path.toUtf8() + "\r\n";
        if (row.firstLaunch)
            text += QByteArray("FirstLauch=") + row.firstLaunch + "\r\n";
        WriteProfile(text);
        // The rows share one prompter, so the count has to start from zero for each.
        m_prompter.Clear();
        EXPECT_EQ(GetProjectPath(), row.expected);
        EXPECT_EQ(m_prompter.Count(), row.message ? 1u : 0u);
        // Rows with a message are left out because taking the default rewrites the profile.
        if (!row.message) {
            EXPECT_EQ(Profile(), text); // nothing written
        }
    }
}

TEST_F(ProgramSettingsTest, LongProjectPathIsKeptWhole)
{
    // No such file exists, and a missing file's path is returned as stored, so all 300 characters
    // of the folder name must come back.
    const QString path = m_folders.Path(QString(300, u'p') + QStringLiteral("/Plant.prj"));
    ASSERT_TRUE(SetProjectPath(path));
    EXPECT_EQ(GetProjectPath(), path);
}

TEST_F(ProgramSettingsTest, LogFolderDefaultIsCreatedAndAConfiguredOneIsReturnedUnchecked)
{
    const QString defaultLog = ProgramDir() + QStringLiteral("/Log");
    EXPECT_EQ(GetLogFolder(), defaultLog);
    EXPECT_TRUE(QFileInfo(defaultLog).isDir());

    const QString missing = m_folders.Path(QStringLiteral("nowhere/logs"));
    ASSERT_TRUE(SetLogFolder(missing));
    EXPECT_EQ(GetLogFolder(), missing);
    EXPECT_FALSE(QFileInfo::exists(missing));

    // An empty setting means the default folder again, not an empty path.
    ASSERT_TRUE(SetLogFolder(QString()));
    EXPECT_EQ(GetLogFolder(), defaultLog);
}

TEST_F(ProgramSettingsTest, GeneralSettingsDefaultsAndStoredText)
{
    // The setters take text while the getters return numbers, so a row checks both the stored text
    // and its value.
    const struct {
        const char* key;
        int (*get)();
        bool (*set)(const QString&);
        int defaultValue;
    } rows[] = {{"Timeout", GetSearchTimeout, SetSearchTimeout, 3},
                {"NetworkPort", GetNetworkPort, SetNetworkPort, 10124},
                {"AskSearch", GetAskSearch, SetAskSearch, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(row.get(), row.defaultValue);
        ASSERT_TRUE(row.set(QStringLiteral("42")));
        EXPECT_EQ(row.get(), 42);
        EXPECT_EQ(IniReadString(QStringLiteral("General"), QString::fromLatin1(row.key), QString(), GetProfileIniPath()),
                  QStringLiteral("42"));
        // A stored 0 is a real value and must not be taken for a missing one, which would bring
        // the default back.
        ASSERT_TRUE(row.set(QStringLiteral("0")));
        EXPECT_EQ(row.get(), 0);
    }
    EXPECT_TRUE(ShouldLoadLastProject());
}

TEST_F(ProgramSettingsTest, ValuesWithLineBreaksAreNotWritten)
{
    ASSERT_TRUE(SetNetworkPort(QStringLiteral("10124")));
    const QByteArray before = Profile();
    // Written as it is, this value would end its line and add a section with NetworkPort=1. The
    // port check at the end would then read 1 in place of 10124.
    EXPECT_FALSE(SetProjectPath(QStringLiteral("/a.prj\r\n[General]\r\nNetworkPort=1")));
    EXPECT_FALSE(SetLogFolder(QStringLiteral("/logs\nx")));
    EXPECT_FALSE(SetSearchTimeout(QString(QChar(0))));
    EXPECT_EQ(Profile(), before);
    EXPECT_EQ(GetNetworkPort(), 10124);
}

TEST_F(ProgramSettingsTest, SettingsAreReadAnewOnEveryCall)
{
    // Reading once before the file exists matters: a value kept in memory would still be 3 after
    // the file says 9.
    EXPECT_EQ(GetSearchTimeout(), 3);
    WriteProfile("[General]\r\nTimeout=9\r\n");
    EXPECT_EQ(GetSearchTimeout(), 9);
}

TEST_F(ProgramSettingsTest, CodePageSetting)
{
    EXPECT_EQ(GetCodePageName(), QStringLiteral("WINDOWS-1252"));
    EXPECT_TRUE(ApplyCodePageSetting());
    EXPECT_EQ(codepage::CurrentCodePage(), "WINDOWS-1252");

    WriteProfile("[General]\r\nCodePage=ISO-8859-15\r\n");
    EXPECT_TRUE(ApplyCodePageSetting());
    EXPECT_EQ(codepage::CurrentCodePage(), "ISO-8859-15");

    // The page set just before is ISO-8859-15, so this step shows that a refused name brings back
    // the default and does not merely leave the current page in place.
    WriteProfile("[General]\r\nCodePage=UTF-8\r\n"); // not a single-byte page
    EXPECT_FALSE(ApplyCodePageSetting());
    EXPECT_EQ(codepage::CurrentCodePage(), "WINDOWS-1252");
}

} // namespace
