// The project save and open sequences with the real 7za, and their failure paths.

#include "ProjectArchive.h"

#include "ArchiveFixtures.h"
#include "CfgFile.h"
#include "ProgramSettings.h"
#include "RecordingLog.h"
#include "RecordingPrompter.h"
#include "SystemUtilities.h"
#include "TestFolders.h"
#include "ZipTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// What a reader callback of Open() received. The content is read during the callback, so it shows
// the file as the reader finds it at that moment.
struct ReadMember {
    int index;
    QByteArray content;
    ConfigMemberKind kind;
};

// The two XML texts differ only in their GUID, which lets a test tell which configuration came
// back. The line ends are \r\n throughout, so any text conversion on the way would show.
const QByteArray kXml0 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Project GUID=\"0\"/>\r\n";
const QByteArray kXml1 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Project GUID=\"1\"/>\r\n";
const QByteArray kText = "[1. Model]\r\nK3100-D16\r\n";
const QByteArray kDevice = "<?xml version=\"1.0\"?>\r\n<Device/>\r\n";

// Makes a writer that owns a copy of the bytes, as it is called long after this function has
// returned. The file closes when the writer returns, so Save() finds the content on disk, and a
// short write counts as failure.
CProjectArchive::MemberWriter Writes(const QByteArray& bytes)
{
    return [bytes](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
}

class ProjectArchiveTest : public CWorkFolderTest {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp(), so the base class has to be called here,
        // before its folders are used.
        CWorkFolderTest::SetUp();
        // The spaces, both kinds of quotes and the accented letters would break the path if it
        // passed through a shell or a narrower character set on its way to the archiver.
        m_project = m_folders.Path(QStringLiteral("Data base \"ü\"/My 'project' é.prj"));
    }

    CProjectArchive::OpenResult Open()
    {
        // Starting empty allows a test to open more than once and still see only the members of
        // the last call.
        m_read.clear();
        m_devices.clear();
        return m_archive.Open(
            m_project,
            [this](int index, const QString& path, ConfigMemberKind kind) {
                m_read.push_back({index, CTestFolders::ReadFile(path), kind});
            },
            [this](int index, const QString& path) { m_devices.append({index, CTestFolders::ReadFile(path)}); });
    }

    // A work folder written by hand and packed into the project file.
    void PackWorkFolder(const std::vector<std::pair<QString, QByteArray>>& members)
    {
        // Emptying the folder keeps members of an earlier save out of the new archive, and
        // removing the project file below keeps the archiver from adding to an old one.
        EmptyWorkFolder();
        for (const auto& [relative, bytes] : members)
            WriteMember(relative, bytes);
        QDir().mkpath(QFileInfo(m_project).absolutePath());
        QFile::remove(m_project);
        // An ASSERT needs a function returning void and leaves only this helper; the test that
        // called it goes on.
        ASSERT_TRUE(ZipTmp2CfgFile(m_project, true));
    }

    // Positions in the lists become the numbers in the paths. This content gives
    // Group0/Config0/Config0.cfg, Group0/Config1/Config1.txt, Group1/Config0/Config0.cfg and
    // OnlineDevice/Device0/Device.cfg.
    CProjectArchive::SaveContent TwoConfigsOneDevice() const
    {
        CProjectArchive::SaveContent content;
        content.groups = {{{ConfigMemberKind::Xml, Writes(kXml0)}, {ConfigMemberKind::DeviceText, Writes(kText)}},
                          {{ConfigMemberKind::Xml, Writes(kXml1)}}};
        content.devices = {Writes(kDevice)};
        return content;
    }

    // Lists what Save() left of its temporary files beside the project. The names start with a
    // dot, so without QDir::Hidden the list would be empty even when something was left.
    QStringList StagingLeftovers() const
    {
        return QDir(QFileInfo(m_project).absolutePath())
            .entryList({QStringLiteral(".plexaro-save-*")}, QDir::AllEntries | QDir::Hidden);
    }

    CRecordingPrompter m_prompter;
    // The log must be declared before m_archive, which keeps its address: members are destroyed in
    // reverse order, so the log outlives the archive object.
    CRecordingLog m_log;
    CProjectArchive m_archive{&m_log};
    QString m_project;
    std::vector<ReadMember> m_read;
    QList<QPair<int, QByteArray>> m_devices;
};

} // namespace

TEST_F(ProjectArchiveTest, MemberPathsUseTheArchiveLayout)
{
    // The configuration number appears in both the folder and the file name, and the kind selects
    // the extension. A device file carries its number only in the folder.
    EXPECT_EQ(CProjectArchive::ConfigMemberPath("/w", 0, 3, ConfigMemberKind::Xml), "/w/Group0/Config3/Config3.cfg");
    EXPECT_EQ(CProjectArchive::ConfigMemberPath("/w", 2, 10, ConfigMemberKind::DeviceText),
              "/w/Group2/Config10/Config10.txt");
    EXPECT_EQ(CProjectArchive::DeviceMemberPath("/w", 4), "/w/OnlineDevice/Device4/Device.cfg");
}

TEST_F(ProjectArchiveTest, SaveWritesHeadedPrivateMembersAndOpenReadsThemBack)
{
    const auto saved = m_archive.Save(m_project, TwoConfigsOneDevice());
    ASSERT_EQ(saved.status, CProjectArchive::SaveStatus::Saved);
    EXPECT_EQ(saved.path, QFileInfo(m_project).absoluteFilePath());
    // Mode 0600 lets only the owner read or write the project; the unpacked members are held to
    // the same mode below.
    EXPECT_EQ(FileMode(m_project), 0600u);
    EXPECT_TRUE(StagingLeftovers().isEmpty());
    EXPECT_EQ(m_prompter.Count(), 0u);

    // The work folder as packed: configuration members in the container, devices plain.
    const QString cfg = CProjectArchive::ConfigMemberPath(m_work, 0, 0, ConfigMemberKind::Xml);
    const QString txt = CProjectArchive::ConfigMemberPath(m_work, 0, 1, ConfigMemberKind::DeviceText);
    // Save() leaves the work folder in place, so the members can be compared with what was meant
    // to be packed.
    EXPECT_EQ(CTestFolders::ReadFile(cfg), MakeCfgContainer(kXml0));
    EXPECT_EQ(CTestFolders::ReadFile(txt), MakeCfgContainer(kText));
    EXPECT_EQ(CTestFolders::ReadFile(CProjectArchive::DeviceMemberPath(m_work, 0)), kDevice);
    EXPECT_EQ(FileMode(cfg), 0600u);
    EXPECT_EQ(FileMode(CProjectArchive::DeviceMemberPath(m_work, 0)), 0600u);

    const auto opened = Open();
    EXPECT_EQ(opened.status, CProjectArchive::OpenStatus::Opened);
    EXPECT_EQ(opened.configurations, 2);
    EXPECT_EQ(opened.damaged, 0);
    EXPECT_EQ(opened.devices, 1);
    // Group 1 is saved but not read; each member reaches its reader without its header.
    ASSERT_EQ(m_read.size(), 2u);
    EXPECT_EQ(m_read[0].index, 0);
    EXPECT_EQ(m_read[0].content, kXml0);
    EXPECT_EQ(m_read[0].kind, ConfigMemberKind::Xml);
    EXPECT_EQ(m_read[1].index, 1);
    EXPECT_EQ(m_read[1].content, kText);
    EXPECT_EQ(m_read[1].kind, ConfigMemberKind::DeviceText);
    ASSERT_EQ(m_devices.size(), 1);
    EXPECT_EQ(m_devices[0].second, kDevice);
    EXPECT_TRUE(QFileInfo::exists(CProjectArchive::ConfigMemberPath(m_work, 1, 0, ConfigMemberKind::Xml)));
    EXPECT_TRUE(m_log.Lines().isEmpty());
}

TEST_F(ProjectArchiveTest, SecondSaveLeavesOnlyItsOwnMembers)
{
    ASSERT_EQ(m_archive.Save(m_project, TwoConfigsOneDevice()).status, CProjectArchive::SaveStatus::Saved);
    // The second project has one group and no device, so Config1, Group1 and Device0 of the first
    // save must all disappear.
    CProjectArchive::SaveContent second;
    second.groups = {{{ConfigMemberKind::Xml, Writes(kXml1)}}};
    ASSERT_EQ(m_archive.Save(m_project, second).status, CProjectArchive::SaveStatus::Saved);

    const auto opened = Open();
    EXPECT_EQ(opened.configurations, 1);
    EXPECT_EQ(opened.devices, 0);
    ASSERT_EQ(m_read.size(), 1u);
    EXPECT_EQ(m_read[0].content, kXml1);
    // Open() unpacks into the work folder, so its tree shows what the archive holds. Keys ending
    // in a slash are folders and are dropped to leave just the files.
    QStringList members = SnapshotTree(m_work).keys();
    members.removeIf([](const QString& m) { return m.endsWith(u'/'); });
    EXPECT_EQ(members, QStringList{QStringLiteral("Group0/Config0/Config0.cfg")});
}

TEST_F(ProjectArchiveTest, EmptyProjectStillMakesAProjectFile)
{
    // Even without members there must be a file on disk that Open() accepts, and it must not be
    // reported as a missing project.
    ASSERT_EQ(m_archive.Save(m_project, {}).status, CProjectArchive::SaveStatus::Saved);
    EXPECT_TRUE(QFileInfo(m_project).isFile());
    const auto opened = Open();
    EXPECT_EQ(opened.status, CProjectArchive::OpenStatus::Opened);
    EXPECT_EQ(opened.configurations + opened.devices, 0);
}

TEST_F(ProjectArchiveTest, FailingWriterStopsBeforeTheArchiveIsTouched)
{
    ASSERT_EQ(m_archive.Save(m_project, TwoConfigsOneDevice()).status, CProjectArchive::SaveStatus::Saved);
    // Comparing bytes, not only existence, shows that a failed save did not even rewrite the old
    // project.
    const QByteArray before = CTestFolders::ReadFile(m_project);

    struct Case {
        const char* name;
        bool failDevice;
        CProjectArchive::MemberWriter writer;
    };
    // Two rows go beyond a plain failure. A writer that returns true without creating its file
    // must be caught, so its answer alone is not enough. An empty writer must be noticed before it
    // is called, because calling an empty std::function throws.
    const Case cases[] = {
        {"configuration writer reports failure", false, [](const QString&) { return false; }},
        {"configuration writer claims success but writes nothing", false, [](const QString&) { return true; }},
        {"no configuration writer", false, nullptr},
        {"device writer reports failure", true, [](const QString&) { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompter.Clear();
        // Fresh content for each row keeps exactly one writer broken, so the reported path can be
        // checked exactly.
        CProjectArchive::SaveContent content = TwoConfigsOneDevice();
        (c.failDevice ? content.devices[0] : content.groups[0][1].write) = c.writer;
        const auto result = m_archive.Save(m_project, content);
        EXPECT_EQ(result.status, CProjectArchive::SaveStatus::MemberFailed);
        EXPECT_EQ(CTestFolders::ReadFile(m_project), before);
        ASSERT_EQ(m_prompter.Count(), 1u);
        EXPECT_EQ(m_prompter.Last().stringId, CProjectArchive::kMemberFailedId);
        EXPECT_TRUE(m_prompter.Last().text.contains(result.path));
        // The replaced configuration writer is the second one of group 0, a text member, hence
        // Config1.txt.
        EXPECT_TRUE(result.path.endsWith(c.failDevice ? "Device0/Device.cfg" : "Config1/Config1.txt"));
    }
}

TEST_F(ProjectArchiveTest, FailingArchiverKeepsThePreviousProject)
{
    ASSERT_EQ(m_archive.Save(m_project, TwoConfigsOneDevice()).status, CProjectArchive::SaveStatus::Saved);
    const QByteArray before = CTestFolders::ReadFile(m_project);

    // One that leaves half an archive behind, one that is not there at all.
    const QString half = WriteScript(m_folders.Path(QStringLiteral("tools/half")),
                                     "printf 'PK partial' > \"$3\"\nexit 2\n");
    // The first script takes its third argument as the archive's path, writes a few bytes there
    // and exits with 2. The old project can survive that only if the archive is built under
    // another name and moved into place after success, and the partial file must be removed as
    // well.
    for (const QString& tool : {half, m_folders.Path(QStringLiteral("tools/none"))}) {
        SCOPED_TRACE(qPrintable(tool));
        SetZipTool(tool);
        m_prompter.Clear();
        EXPECT_EQ(m_archive.Save(m_project, TwoConfigsOneDevice()).status, CProjectArchive::SaveStatus::PackFailed);
        EXPECT_EQ(CTestFolders::ReadFile(m_project), before);
        EXPECT_TRUE(StagingLeftovers().isEmpty());
        // A failed pack is reported through the status alone here, unlike a failed member, which
        // also prompts.
        EXPECT_EQ(m_prompter.Count(), 0u);
    }
}

TEST_F(ProjectArchiveTest, ProjectPathThatCannotBeReplacedIsReported)
{
    // A folder with something in it stands where the project file should go. It can neither be
    // deleted as a file nor replaced by one, so packing succeeds and only the last step fails.
    QDir().mkpath(m_project + QStringLiteral("/inside"));
    const auto result = m_archive.Save(m_project, TwoConfigsOneDevice());
    EXPECT_EQ(result.status, CProjectArchive::SaveStatus::ReplaceFailed);
    ASSERT_EQ(m_prompter.Count(), 1u);
    // Only the start is compared, since the error value after it depends on the system.
    EXPECT_TRUE(m_prompter.Last().text.startsWith("Delete " + QFileInfo(m_project).absoluteFilePath() + " file failed, return "));
    EXPECT_TRUE(QFileInfo(m_project + QStringLiteral("/inside")).isDir());
    EXPECT_TRUE(StagingLeftovers().isEmpty());
}

TEST_F(ProjectArchiveTest, OpenStopsAtTheFirstMissingIndexAndSkipsDamagedMembers)
{
    QByteArray damaged = MakeCfgContainer(kXml1);
    // One flipped bit leaves the length as it was, so the damage can only be found by checking the
    // content.
    damaged[damaged.size() - 3] ^= 0x01;
    // Traced through the list: configurations 0, 2 and 4 are read, which makes three. Numbers 1
    // and 3 are damaged, which makes two, but they keep their index and do not end the search.
    // Number 5 is missing, so the search stops there and 6 is never reached. Devices follow the
    // same rule: Device1 is missing, so only Device0 counts.
    PackWorkFolder({
        {"Group0/Config0/Config0.cfg", MakeCfgContainer(kXml0)},
        {"Group0/Config1/Config1.cfg", damaged},
        {"Group0/Config2/Config2.txt", kText}, // older form without a header
        {"Group0/Config3/Config3.txt", MakeCfgContainer(kText).left(20)},
        {"Group0/Config4/Config4.cfg", kXml1}, // plain XML passes too
        {"Group0/Config6/Config6.cfg", MakeCfgContainer(kXml0)}, // after the gap: never read
        {"Group1/Config0/Config0.cfg", MakeCfgContainer(kXml0)},
        {"OnlineDevice/Device0/Device.cfg", kDevice},
        {"OnlineDevice/Device2/Device.cfg", kDevice},
    });
    const auto opened = Open();
    EXPECT_EQ(opened.status, CProjectArchive::OpenStatus::Opened);
    EXPECT_EQ(opened.configurations, 3);
    EXPECT_EQ(opened.damaged, 2);
    ASSERT_EQ(m_read.size(), 3u);
    EXPECT_EQ(m_read[0].index, 0);
    EXPECT_EQ(m_read[0].content, kXml0);
    EXPECT_EQ(m_read[1].index, 2);
    EXPECT_EQ(m_read[1].content, kText);
    EXPECT_EQ(m_read[2].index, 4);
    EXPECT_EQ(m_read[2].content, kXml1);
    // The log gets one line for each damaged member, here for numbers 1 and 3.
    EXPECT_EQ(m_log.Lines(), QStringList({"The configuration file is damaged!", "The configuration file is damaged!"}));
    EXPECT_EQ(opened.devices, 1);
    // A damaged member is left as it was read.
    EXPECT_EQ(CTestFolders::ReadFile(CProjectArchive::ConfigMemberPath(m_work, 0, 1, ConfigMemberKind::Xml)), damaged);
}

TEST_F(ProjectArchiveTest, XmlMemberWinsOverTextMemberOfTheSameIndex)
{
    PackWorkFolder({{"Group0/Config0/Config0.cfg", MakeCfgContainer(kXml0)},
                    {"Group0/Config0/Config0.txt", MakeCfgContainer(kText)}});
    Open();
    // A size of one also shows that the text file is not delivered as a second configuration.
    ASSERT_EQ(m_read.size(), 1u);
    EXPECT_EQ(m_read[0].kind, ConfigMemberKind::Xml);
}

TEST_F(ProjectArchiveTest, MissingProjectFileLeavesAnEmptyWorkFolder)
{
    // Packing leaves the member in the work folder as well. Once the project file is gone, Open()
    // must still empty that folder, or the previous project's configuration would appear to belong
    // to this one.
    PackWorkFolder({{"Group0/Config0/Config0.cfg", MakeCfgContainer(kXml0)}});
    ASSERT_TRUE(QFile::remove(m_project));
    const auto opened = Open();
    EXPECT_EQ(opened.status, CProjectArchive::OpenStatus::NoProjectFile);
    EXPECT_TRUE(QFileInfo(m_work).isDir());
    EXPECT_TRUE(SnapshotTree(m_work).isEmpty());
    EXPECT_TRUE(m_read.empty());
    // A missing project file is told by the status only; no message is shown.
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(ProjectArchiveTest, HostileOrBrokenArchiveOpensAsAnEmptyProject)
{
    // A stale member in the work folder must not survive into the opened project either.
    PackWorkFolder({{"Group0/Config0/Config0.cfg", MakeCfgContainer(kXml0)}});
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* why; // the start of the reason the log line gives
    };
    // In the first row a good member comes before the refused one, so the archive has to be
    // refused as a whole and not member by member. In the link row the mode is octal: 0120000
    // marks a symbolic link on Unix and 0777 gives its permissions.
    const Case cases[] = {
        {"parent component", MakeZip({{"Group0/Config0/Config0.cfg", MakeCfgContainer(kXml0)}, {"../x", "x"}}),
         "the member \"../x\" is refused: a \"..\" component"},
        {"absolute path", MakeZip({{"/Group0/Config0/Config0.cfg", MakeCfgContainer(kXml0)}}),
         "the member \"/Group0/Config0/Config0.cfg\" is refused: an absolute path"},
        {"link", MakeZip({{"Group0", "/etc", 0120777}}), "the member \"Group0\" is refused: a link"},
        {"not an archive", "garbage", "the archive cannot be listed (exit status 2: ERROR: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompter.Clear();
        m_log.Clear();
        QFile f(m_project);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        // Closing writes the buffered bytes to disk, which must happen before the archiver reads
        // the file.
        f.close();
        const auto opened = Open();
        EXPECT_EQ(opened.status, CProjectArchive::OpenStatus::UnpackFailed);
        ASSERT_EQ(m_prompter.Count(), 1u);
        EXPECT_EQ(m_prompter.Last().text, "Unzip " + m_project + " Configuration file failed.");
        const QStringList lines = m_log.Lines();
        ASSERT_EQ(lines.size(), 1);
        // The user sees only the short message, while the log line repeats it and adds the reason.
        // Only the start is compared, because the archiver's own words may follow.
        const QString start = "Unzip " + m_project + " Configuration file failed: " + QString::fromUtf8(c.why);
        EXPECT_TRUE(lines[0].startsWith(start)) << lines[0].toStdString();
        EXPECT_TRUE(SnapshotTree(m_work).isEmpty());
        EXPECT_TRUE(m_read.empty());
    }
}

TEST_F(ProjectArchiveTest, WorkFolderThatIsALinkIsNeitherEmptiedNorUsed)
{
    const QString elsewhere = m_folders.WriteFile(QStringLiteral("elsewhere/keep.txt"), "keep");
    // The name must be free before the link can be made, so a real work folder from the fixture is
    // deleted first.
    if (QFileInfo::exists(m_work)) {
        ASSERT_TRUE(DeleteFolderRecursive(m_work));
    }
    // The work folder's name now leads to a folder holding keep.txt. Emptying it through the link
    // would delete that file, which is what the check near the end looks for.
    ASSERT_TRUE(QFile::link(QFileInfo(elsewhere).absolutePath(), m_work));

    EXPECT_EQ(m_archive.Save(m_project, TwoConfigsOneDevice()).status, CProjectArchive::SaveStatus::WorkFolderLocked);
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, 580);
    EXPECT_EQ(m_prompter.Last().text,
              "Failed to save the project at " + m_work + ". Please check if the folder is locked.");
    EXPECT_FALSE(QFileInfo::exists(m_project));

    EXPECT_EQ(Open().status, CProjectArchive::OpenStatus::WorkFolderLocked);
    // Open() shows a message of its own, the second after the one from Save().
    EXPECT_EQ(m_prompter.Count(), 2u);
    EXPECT_EQ(CTestFolders::ReadFile(elsewhere), "keep");
    // This removes the link and not its target, so the cleanup after the test does not meet a
    // link.
    QFile::remove(m_work);
}
