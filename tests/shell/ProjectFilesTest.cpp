// Project files with the real zip tool: a save and load that give back equal models, device list
// and trees; the load's cases (a gap in the numbers, a damaged member, a device text, the first
// start, a file that cannot be unpacked); and the flows of New, Open, Save, Save As and Close
// with their questions and cancelled dialogs.

#include "ConfigShellTest.h"

#include "DeviceMgr.h"
#include "CfgFile.h"
#include "Folders.h"
#include "GatewaySettings.h"
#include "ProgramSettings.h"
#include "StandardPaths.h"
#include "StringTable.h"
#include "ZipTool.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// Saves and loads real project archives and compares the models, device list and trees before and
// after. Damaged or odd archives are made by PackWorkFolder, which lays out numbered members in
// the work folder and zips them; LoadDatabase then reads the archive named by the project path.
// The flow tests queue prompt answers and file dialog answers before calling New, Open, Save, Save
// As or close, since a command takes them while it runs. A file dialog without an answer counts as
// cancelled. The path, the prompts and the dialog answers are shared state, so tests reset them
// between steps.
constexpr int kDamagedId = 700;
constexpr int kSaveQuestionId = 596;
constexpr int kCloseQuestionId = 594;

// Builds a search result as a device scan would deliver it, with just the fields these tests need.
// The count of modules must fit the record's slot array, as the loop does not check it.
SearchResultEntry MakeEntry(const char* server, const char* ip, uint16_t productId, int modules = 0)
{
    SearchResultEntry entry;
    // Copies at most one byte less than the field holds and pads a shorter name with zeros. The
    // last byte is not written here.
    std::strncpy(entry.record.ServerName, server, sizeof entry.record.ServerName - 1);
    std::strncpy(entry.record.IP, ip, sizeof entry.record.IP - 1);
    entry.record.ModHwId = productId;
    entry.record.MAC[5] = static_cast<uint8_t>(ip[std::strlen(ip) - 1]);
    entry.record.SlotCount = static_cast<uint16_t>(modules);
    for (int i = 0; i < modules; ++i)
        entry.record.Slots[i].ModHwId = 0x8004;
    return entry;
}

class ProjectFilesTest : public ConfigShellTest {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so a machine without the tool
        // reports skipped tests instead of failures.
        if (!QFileInfo(GetZipToolPath()).isExecutable())
            GTEST_SKIP() << "the zip tool " << GetZipToolPath().toStdString() << " is not installed";
    }
    QString Project(const QString& name = QStringLiteral("plant.prj")) { return m_folders.Path(name); }
    QString ServerName(const CDeviceConfig* config)
    {
        return config ? config->GetServerName() : QString();
    }
    // Packs the files (relative to the work folder) into the project file as a save would.
    void PackWorkFolder(const std::vector<std::pair<QString, QByteArray>>& files, const QString& project)
    {
        const QString work = GetTempFolderPath();
        // Clears what an earlier pack or load left behind; otherwise stale members would be zipped
        // too and could fill a gap a test relies on.
        QDir(work).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(work));
        for (const auto& [name, bytes] : files) {
            const QString path = work + u'/' + name;
            QDir().mkpath(QFileInfo(path).absolutePath());
            // The file object ends with each pass of the loop, which flushes and closes it, so the
            // bytes are on disk before the zip tool reads them.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // Removes an older archive first, so that the result holds the members given here and no
        // others.
        QFile::remove(project);
        ASSERT_TRUE(ZipTmp2CfgFile(project, true));
    }
    QByteArray ContainerOf(CDeviceConfig* config) { return MakeCfgContainer(config->MakeXML()); }
    void ClearModel()
    {
        // New asks whether to save, and No lets it drop the model without writing. The default
        // goes back to Yes and the prompts are cleared, so later counts start from zero.
        m_prompter.SetDefaultAnswer(PromptAnswer::No);
        m_frame.OnFileNew();
        m_prompter.SetDefaultAnswer(PromptAnswer::Yes);
        m_prompter.Clear();
    }
};

TEST_F(ProjectFilesTest, SaveAndLoadGiveBackEqualModelsDevicesAndTrees)
{
    CDeviceConfig* first = AddConfig(QStringLiteral("N-MAIN"), {QStringLiteral("X-Mod4"), QStringLiteral("X-Mod4")},
                                     QStringLiteral("Boiler"));
    CDeviceConfig* second = AddConfig(QStringLiteral("N-SOLO"), {}, QStringLiteral("Pump"));
    CDeviceConfig* text = AddConfig(QStringLiteral("K-TEXT"), {}, QStringLiteral("Valve"));
    auto* network = dynamic_cast<CDeviceNetworkSettingProperty*>(second->GetSlot(0)->GetPropertyByType(kPropNetwork));
    ASSERT_NE(network, nullptr);
    network->SetIpAddress(QStringLiteral("10.1.2.3"));
    SearchResultEntry direct = MakeEntry("Tank", "10.0.0.5", 0x7001, 1);
    Panel()->AddDeviceItem(direct);
    SearchResultEntry behind = MakeEntry("Far", "10.9.0.7", 0x7002);
    GatewayRow gateway{QStringLiteral("GVX 1"), QStringLiteral("127.0.0.9"), 9400};
    Panel()->AddGatewayDeviceItem(behind, gateway);
    // Adds a module row below the first device, so that the tree comparison covers a nested row
    // too.
    Panel()->AddDeviceSlotItem(Panel()->DeviceRoot()->child(0), CDeviceMgr::GetInstance()->GetAt(0), 0);

    // Everything is copied out before the save, because ClearModel removes the configurations and
    // the pointers to them must not be used afterwards.
    const QByteArray firstXml = first->MakeXML();
    const QByteArray secondXml = second->MakeXML();
    const QByteArray textExport = text->GetSlot(0)->MakeTextExport();
    const QStringList configTree = ConfigTreeTexts();
    const QStringList deviceTree = DeviceTreeTexts();
    SetProjectPath(Project());
    ASSERT_EQ(m_frame.SaveProject(), 0);
    // The saved project must not be readable by the group or by others.
    EXPECT_EQ(QFileInfo(Project()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_EQ(m_frame.windowTitle(), "Orvak Plexaro - " + Project());

    ClearModel();
    ASSERT_EQ(Group()->GetCount(), 0);
    // ClearModel went through New, which empties the project path, so it has to be set again
    // before the load.
    SetProjectPath(Project());
    Panel()->LoadDatabase();

    ASSERT_EQ(Group()->GetCount(), 3);
    EXPECT_EQ(Group()->GetAt(0)->MakeXML(), firstXml); // GUID, slots and settings alike
    EXPECT_EQ(Group()->GetAt(1)->MakeXML(), secondXml);
    // The text device is compared through its text export, the other two through their XML.
    EXPECT_EQ(Group()->GetAt(2)->GetSlot(0)->MakeTextExport(), textExport);
    EXPECT_EQ(ConfigTreeTexts(), configTree);
    EXPECT_EQ(DeviceTreeTexts(), deviceTree);
    ASSERT_EQ(CDeviceMgr::GetInstance()->GetCount(), 2);
    // Devices come back in the order they were added, so index 1 is the one behind the gateway,
    // and its gateway name and address must have survived.
    const CDevice* far = CDeviceMgr::GetInstance()->GetAt(1);
    EXPECT_TRUE(far->IsFromGateway());
    EXPECT_STREQ(far->GetGatewayIP(), "127.0.0.9");
    EXPECT_EQ(far->GetGatewayName(), "GVX 1");
    EXPECT_EQ(Panel()->ConfigTree()->currentItem(), Panel()->ConfigRoot());
    EXPECT_TRUE(Panel()->DeviceTree()->isHidden());
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(ProjectFilesTest, AnEmptyProjectStillGivesAnArchive)
{
    SetProjectPath(Project());
    ASSERT_EQ(m_frame.SaveProject(), 0);
    EXPECT_TRUE(QFileInfo(Project()).isFile());
    // An archive without configurations must still pass the entry check and load as an empty
    // project without a prompt.
    EXPECT_TRUE(CheckArchiveEntries(Project()).safe);
    Panel()->LoadDatabase();
    EXPECT_EQ(Group()->GetCount(), 0);
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetCount(), 0);
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(ProjectFilesTest, LoadStopsAtTheFirstMissingNumber)
{
    CDeviceConfig* a = AddConfig(QStringLiteral("N-SOLO"), {}, QStringLiteral("A"));
    CDeviceConfig* c = AddConfig(QStringLiteral("N-SOLO"), {}, QStringLiteral("C"));
    // Numbers 0 and 2 are present and 1 is not. The load goes up from 0 and ends at the gap, so C
    // is never reached although its member is sound.
    PackWorkFolder({{"Group0/Config0/Config0.cfg", ContainerOf(a)}, {"Group0/Config2/Config2.cfg", ContainerOf(c)}},
                   Project());
    SetProjectPath(Project());
    Panel()->LoadDatabase();
    ASSERT_EQ(Group()->GetCount(), 1);
    EXPECT_EQ(ServerName(Group()->GetAt(0)), "A");
}

TEST_F(ProjectFilesTest, ADamagedMemberIsSkippedAndLoggedOnce)
{
    CDeviceConfig* a = AddConfig(QStringLiteral("N-SOLO"), {}, QStringLiteral("A"));
    CDeviceConfig* b = AddConfig(QStringLiteral("N-SOLO"), {}, QStringLiteral("B"));
    CDeviceConfig* c = AddConfig(QStringLiteral("N-SOLO"), {}, QStringLiteral("C"));
    QByteArray damaged = ContainerOf(b);
    // Flips one bit in the third byte from the end. The length stays the same, so the damage can
    // only be noticed from the content.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] ^ 0x20;
    PackWorkFolder({{"Group0/Config0/Config0.cfg", ContainerOf(a)},
                    {"Group0/Config1/Config1.cfg", damaged},
                    {"Group0/Config2/Config2.cfg", ContainerOf(c)}},
                   Project());
    SetProjectPath(Project());
    Panel()->LoadDatabase();
    // Unlike a missing number, a damaged member does not end the load: number 1 is left out and
    // number 2 still arrives, now at index 1.
    ASSERT_EQ(Group()->GetCount(), 2);
    EXPECT_EQ(ServerName(Group()->GetAt(0)), "A");
    EXPECT_EQ(ServerName(Group()->GetAt(1)), "C");
    EXPECT_EQ(LogTexts().count(LoadStr(kDamagedId)), 1);
}

TEST_F(ProjectFilesTest, AMemberThatIsNoConfigurationIsLoggedAsDamaged)
{
    CDeviceConfig* a = AddConfig(QStringLiteral("N-SOLO"), {}, QStringLiteral("A"));
    // The container itself is intact here and only the root element inside it is wrong. It is
    // logged with the same text as a damaged one, and the next number still loads.
    PackWorkFolder({{"Group0/Config0/Config0.cfg", MakeCfgContainer("<?xml version=\"1.0\"?><Other/>")},
                    {"Group0/Config1/Config1.cfg", ContainerOf(a)}},
                   Project());
    SetProjectPath(Project());
    Panel()->LoadDatabase();
    ASSERT_EQ(Group()->GetCount(), 1);
    EXPECT_EQ(LogTexts().count(LoadStr(kDamagedId)), 1);
}

TEST_F(ProjectFilesTest, DeviceTextIsReadInTheFirstPassAndAnUnknownModelIsSkipped)
{
    CDeviceConfig* text = AddConfig(QStringLiteral("K-TEXT"), {}, QStringLiteral("Valve"));
    CDeviceConfig* other = AddConfig(QStringLiteral("N-SOLO"), {}, QStringLiteral("Other"));
    QByteArray unknown = other->MakeXML();
    // Swaps the product id for one without a model. The container is made from the changed XML
    // afterwards, so it is not damaged in itself.
    unknown.replace("0x7002", "0x7777");
    // The first text member is wrapped in a container and the last is plain text; both must be
    // read. The unknown model between them is skipped with one prompt and does not end the load.
    PackWorkFolder({{"Group0/Config0/Config0.txt", MakeCfgContainer(text->GetSlot(0)->MakeTextExport())},
                    {"Group0/Config1/Config1.cfg", MakeCfgContainer(unknown)},
                    {"Group0/Config2/Config2.txt", text->GetSlot(0)->MakeTextExport()}},
                   Project());
    SetProjectPath(Project());
    Panel()->LoadDatabase();
    ASSERT_EQ(Group()->GetCount(), 2);
    EXPECT_EQ(Group()->GetAt(0)->GetSlot(0)->GetModelString(), "K-TEXT");
    EXPECT_EQ(ServerName(Group()->GetAt(0)), "Valve");
    EXPECT_EQ(Group()->GetAt(1)->GetSlot(0)->GetModelString(), "K-TEXT");
    EXPECT_EQ(PromptsWithId(1492), 1);
}

TEST_F(ProjectFilesTest, AFileThatCannotBeUnpackedStopsTheLoadAndClearsThePath)
{
    m_folders.WriteFile("broken.prj", "not an archive at all");
    // Puts something in the model first, so that the counts of 0 below prove it was cleared and
    // not just empty from the start.
    AddConfig(QStringLiteral("N-SOLO"));
    SetProjectPath(Project("broken.prj"));
    Panel()->LoadDatabase();
    EXPECT_EQ(Group()->GetCount(), 0);
    EXPECT_EQ(Panel()->ConfigRoot()->childCount(), 0);
    EXPECT_EQ(Panel()->DeviceRoot()->childCount(), 0);
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_TRUE(m_prompter.Last().text.startsWith("Unzip "));
    // The log pane keeps the reason beside the box: the tool's exit status and first error line.
    const QStringList log = LogTexts().filter("Unzip ");
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("Unzip " + Project("broken.prj") + " Configuration file failed: the archive cannot be "
                                  "listed (exit status 2: ERROR: "))
        << log[0].toStdString();
    EXPECT_EQ(GetProjectPath(), "");
    EXPECT_EQ(m_frame.windowTitle(), "Orvak Plexaro");
    // The failed load clears the stored path but leaves the user's file as it was.
    EXPECT_EQ(CTestFolders::ReadFile(Project("broken.prj")), "not an archive at all");
}

TEST_F(ProjectFilesTest, NewThenSaveAsksForANameAndACancelledDialogSavesNothing)
{
    AddConfig(QStringLiteral("N-SOLO"));
    SetProjectPath(Project());
    // Cancel at the save question stops New, so the configuration stays. The answer No further
    // down goes on without saving.
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    m_frame.OnFileNew();
    EXPECT_EQ(Group()->GetCount(), 1);

    m_prompter.QueueAnswer(PromptAnswer::No);
    m_frame.OnFileNew();
    EXPECT_EQ(Group()->GetCount(), 0);
    EXPECT_EQ(Panel()->ConfigRoot()->childCount(), 0);
    EXPECT_EQ(GetProjectPath(), "");
    EXPECT_EQ(m_frame.windowTitle(), "Orvak Plexaro");
    // Both calls of New asked the question, the cancelled one included.
    EXPECT_EQ(PromptsWithId(kSaveQuestionId), 2);

    // New left no path, so Save has to ask for one. No dialog answer is set, which means
    // cancelled, and the nonzero result tells the caller that nothing was saved.
    EXPECT_NE(m_frame.OnFileSave(), 0);
    ASSERT_EQ(m_files.asked.size(), 1);
    EXPECT_EQ(m_files.asked[0], "save|Plexaro project(*.prj)|*.prj||" + GetProjectFilePath());
    // Neither the No answer nor the cancelled dialog may have written to the old path.
    EXPECT_FALSE(QFileInfo(Project()).exists());

    m_files.answers = {Project("named.prj")};
    EXPECT_EQ(m_frame.OnFileSave(), 0);
    EXPECT_TRUE(QFileInfo(Project("named.prj")).isFile());
    EXPECT_EQ(GetProjectPath(), Project("named.prj"));
}

TEST_F(ProjectFilesTest, NewAndOpenGoOnOnlyAfterASaveThatCompleted)
{
    AddConfig(QStringLiteral("N-SOLO"));
    // A project path inside a file: the save cannot complete.
    m_folders.WriteFile("plain", "x");
    // The parent of this path is a plain file, so no folder can be made there and the save fails
    // without any faking.
    SetProjectPath(Project("plain/inside.prj"));
    m_prompter.QueueAnswer(PromptAnswer::Yes);
    m_frame.OnFileNew();
    EXPECT_EQ(Group()->GetCount(), 1);
    EXPECT_EQ(PromptsWithId(9581), 1);

    m_prompter.QueueAnswer(PromptAnswer::Yes);
    // An answer is ready for the open dialog, so had Open gone on after the failed save, it would
    // have taken this file. The empty list of questions shows it stopped earlier.
    m_files.answers = {Project("other.prj")};
    m_frame.OnFileOpen();
    EXPECT_EQ(Group()->GetCount(), 1);
    EXPECT_TRUE(m_files.asked.isEmpty()); // the open dialog never came

    SetProjectPath(QString());
    // The answer above was never used and would otherwise serve the name dialog below, which is
    // meant to be cancelled.
    m_files.answers.clear();
    m_prompter.QueueAnswer(PromptAnswer::Yes);
    m_frame.OnFileNew(); // the name dialog is cancelled
    EXPECT_EQ(Group()->GetCount(), 1);
}

TEST_F(ProjectFilesTest, OpenLoadsTheChosenFileAndACancelledDialogKeepsTheProject)
{
    AddConfig(QStringLiteral("N-SOLO"), {}, QStringLiteral("Saved"));
    SetProjectPath(Project());
    ASSERT_EQ(m_frame.SaveProject(), 0);
    // Added after the save, so the model holds two configurations and the file one. The counts
    // below tell whether the project was kept or loaded again.
    AddConfig(QStringLiteral("N-SOLO"), {}, QStringLiteral("Unsaved"));

    m_prompter.QueueAnswer(PromptAnswer::No);
    m_frame.OnFileOpen();
    ASSERT_EQ(m_files.asked.size(), 1);
    EXPECT_EQ(m_files.asked[0], "open|Plexaro project(*.prj)|*.prj||Plexaro.prj");
    EXPECT_EQ(Group()->GetCount(), 2);

    m_prompter.QueueAnswer(PromptAnswer::No);
    m_files.answers = {Project()};
    m_frame.OnFileOpen();
    // One and not three: loading replaces the model instead of adding to it.
    ASSERT_EQ(Group()->GetCount(), 1);
    EXPECT_EQ(ServerName(Group()->GetAt(0)), "Saved");
    EXPECT_EQ(m_frame.windowTitle(), "Orvak Plexaro - " + Project());
}

TEST_F(ProjectFilesTest, SaveAsAnsweredNoStillAsksForTheNewNameAndSavesThere)
{
    AddConfig(QStringLiteral("N-SOLO"));
    SetProjectPath(Project());
    m_prompter.QueueAnswer(PromptAnswer::No);
    m_files.answers = {Project("copy.prj")};
    EXPECT_EQ(m_frame.SaveProjectAs(), 0);
    EXPECT_EQ(m_files.asked, QStringList{"save|Plexaro project(*.prj)|*.prj||" + Project()});
    EXPECT_TRUE(QFileInfo(Project("copy.prj")).isFile());
    // No at the question skips the save to the old path, so only the copy exists, and it becomes
    // the current project.
    EXPECT_FALSE(QFileInfo(Project()).exists());
    EXPECT_EQ(GetProjectPath(), Project("copy.prj"));

    m_prompter.QueueAnswer(PromptAnswer::No);
    EXPECT_NE(m_frame.SaveProjectAs(), 0); // the dialog is cancelled
    // A cancelled dialog leaves the path on the last file that was really saved.
    EXPECT_EQ(GetProjectPath(), Project("copy.prj"));
}

TEST_F(ProjectFilesTest, CloseOnlyAfterNoOrASaveThatCompleted)
{
    struct Case {
        const char* name;
        QString path;
        std::vector<PromptAnswer> answers;
        QStringList files;
        bool closes;
    };
    m_folders.WriteFile("plain", "x");
    // Without a path, Yes at the close question leads to Save As, which asks its own question, so
    // those cases queue two answers. In YesNoPathSavedFirst the second Yes takes first.prj from
    // the first dialog, and the next dialog finds no answer left. The window closes all the same,
    // because the project has been saved by then.
    const Case cases[] = {
        {"No", Project(), {PromptAnswer::No}, {}, true},
        {"Cancel", Project(), {PromptAnswer::Cancel}, {}, false},
        {"YesSaved", Project(), {PromptAnswer::Yes}, {}, true},
        {"YesSaveFailed", Project("plain/inside.prj"), {PromptAnswer::Yes}, {}, false},
        {"YesNoPathDialogCancelled", QString(), {PromptAnswer::Yes, PromptAnswer::No}, {}, false},
        {"YesNoPathNamed", QString(), {PromptAnswer::Yes, PromptAnswer::No}, {Project("named.prj")}, true},
        // Save As saves at its question, and its second dialog is cancelled: the project is saved.
        {"YesNoPathSavedFirst", QString(), {PromptAnswer::Yes, PromptAnswer::Yes}, {Project("first.prj")}, true},
        {"YesNoPathBothCancelled", QString(), {PromptAnswer::Yes, PromptAnswer::Yes}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may leave a new path, prompts or unused answers behind, so all three are set
        // afresh for the next one.
        SetProjectPath(c.path);
        m_prompter.Clear();
        for (PromptAnswer answer : c.answers)
            m_prompter.QueueAnswer(answer);
        m_files.answers = c.files;
        // The same window serves every case. Qt sends a close event even to a window already
        // closed, so the later cases still ask.
        EXPECT_EQ(m_frame.close(), c.closes);
        EXPECT_EQ(PromptsWithId(kCloseQuestionId), 1);
    }
    // These three files come from the cases that answered Yes and saved, so closing did write and
    // did not just report success.
    EXPECT_TRUE(QFileInfo(Project()).isFile());
    EXPECT_TRUE(QFileInfo(Project("named.prj")).isFile());
    EXPECT_TRUE(QFileInfo(Project("first.prj")).isFile());
}

class FirstStartTest : public ShellTest {};

TEST_F(FirstStartTest, StoresTheDefaultPathAndLoadsNothing)
{
    // The window is made inside the test and not by the fixture, so InitPanels meets settings in
    // which no project path has been stored.
    CMainFrame frame;
    frame.InitPanels();
    EXPECT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, 1640);
    // The default path is stored although no such project was loaded; one message is shown and the
    // model stays empty.
    EXPECT_EQ(GetProjectPath(), GetProjectFilePath());
    EXPECT_EQ(CGroupMgr::GetInstance()->GetGroup(0)->GetCount(), 0);
    EXPECT_EQ(frame.GetDeviceForm()->ConfigRoot()->childCount(), 0);
}

} // namespace
