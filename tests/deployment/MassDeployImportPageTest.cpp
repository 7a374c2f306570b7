// The configuration update page before any device is reached, driven offscreen as the engineer
// does: the row's drop-down of the project's configurations, its file chooser, "Apply to All",
// the rows the jobs are made of (and those refused before a job), and the check of a file against
// the device.

#include "DeploymentTestSupport.h"
#include "MassDeployImportPage.h"
#include "PageHarness.h"

#include "RecordingLog.h"

#include "CfgFile.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "DeviceMgr.h"
#include "GroupMgr.h"
#include "InCellListCtrl.h"
#include "ProgramSettings.h"

#include <QComboBox>
#include <QFile>

namespace {

using Page = CMassDeployImportPage;

// The page with the first steps of a run open to the tests, so each build starts without jobs.
class CTestImportPage final : public CMassDeployImportPage {
public:
    using CMassDeployImportPage::CMassDeployImportPage;
    // Calls the base's BeginRun directly, so BuildJobs can be tried by itself without Run() and
    // without an upload.
    void ClearJobs() { BeginRun({kColLock, kColResult, kColAddress}); }
};

// The fixture gives the page four devices and two groups of configurations. Tests address the
// devices by row, 0 to 3 in the order of the AddDevice calls, so a device inserted in the middle
// would shift the row numbers used further down.
class MassDeployImportPageTest : public DeploymentTest {
protected:
    // The page object exists before this body runs, but it is attached to its container and shown
    // last, once the devices, logins and configurations are in place.
    MassDeployImportPageTest()
    {
        m_boiler = AddDevice({"Boiler", "192.168.1.10", 0x7001, 1});
        m_pump = AddDevice({"Pump", "192.168.1.11", 0x7a01, 2});
        m_edge = AddDevice({"Edge", "192.168.1.12", 0x8810, 3});
        m_k3100 = AddDevice({"K1", "192.168.1.13", 0x3100, 4});
        // These logins belong to the devices. The login findings tested further down come from the
        // DeviceGeneralSetting element of the chosen file instead.
        for (CDevice* device : {m_boiler, m_pump, m_edge, m_k3100})
            SetLogin(device, "admin", "Deploy_Pw7");
        CDeviceConfigGroup* first = CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Group"));
        // Plant and Yard share a model but lie in different groups, while Press shares a group
        // with Plant but not its model. A list that stopped at the first group would lack Yard,
        // and one that ignored the model would show Press.
        m_plant = Named(first->AddDeviceConfig(QStringLiteral("N-MAIN")), "Plant");
        Named(first->AddDeviceConfig(QStringLiteral("K-MAIN")), "Press");
        CDeviceConfigGroup* second = CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Second"));
        m_yard = Named(second->AddDeviceConfig(QStringLiteral("N-MAIN")), "Yard");
        m_page->SetContainer(&m_container);
        m_harness.Show(m_page);
    }

    // Sets the server name, which is the text the drop-down shows, and returns the same
    // configuration so the call can wrap AddDeviceConfig. Slot 0 has to hold a general information
    // property, because the result of the cast is used directly.
    static CDeviceConfig* Named(CDeviceConfig* config, const char* name)
    {
        auto* info = dynamic_cast<CDeviceGeneralInfoProperty*>(config->GetSlot(0)->GetPropertyByType(kPropGeneralInfo));
        info->SetServerName(QString::fromLatin1(name));
        return config;
    }
    // A link is stored in the device as a 16-byte GUID, and sixteen zero bytes mean no link. One
    // non-zero byte is enough to count as linked.
    static bool Linked(const CDevice& device)
    {
        uint8_t guid[16];
        device.GetConfigGUID(guid);
        for (uint8_t b : guid)
            if (b)
                return true;
        return false;
    }
    CInCellListCtrl* List() { return m_page->DeviceList(); }
    QString Cell(int row, int column) { return List()->GetItemText(row, column); }
    // Reads the page's in-cell drop-down, which is filled for the cell that was opened last. Click
    // a configuration cell first.
    QStringList ComboTexts()
    {
        QStringList texts;
        for (int i = 0; i < m_page->CellCombo()->count(); ++i)
            texts.append(m_page->CellCombo()->itemText(i));
        return texts;
    }
    // The entry is an index into the list for that row's model, not into the project: for rows 0
    // and 1, entry 0 is Plant and entry 1 is Yard.
    void Link(int row, int entry)
    {
        m_harness.ClickCell(List(), row, Page::kColConfig);
        m_harness.PickListEntry(m_page->CellCombo(), entry);
    }
    // The answer has to be queued before the click, because the click itself opens the chooser.
    void ChooseFile(int row, const QString& path)
    {
        m_files.answers = QStringList({path});
        m_harness.ClickCell(List(), row, Page::kColFile);
    }

    CRecordingLog m_log;
    CRecordingContainer m_container;
    CPageHarness m_harness;
    CDevice* m_boiler = nullptr;
    CDevice* m_pump = nullptr;
    CDevice* m_edge = nullptr;
    CDevice* m_k3100 = nullptr;
    CDeviceConfig* m_plant = nullptr;
    CDeviceConfig* m_yard = nullptr;
    // Declared after m_log and m_harness because its initialiser uses both, and members are
    // initialised in the order of their declaration.
    CTestImportPage* m_page = new CTestImportPage(&m_log, m_harness.Window());
};

// An unlinked row opens its list with index -1, so the first entry is not mistaken for a choice.
// After the pick, the cell, the device's configuration and its GUID must agree.
TEST_F(MassDeployImportPageTest, TheDropDownListsTheConfigurationsOfTheDevicesModelInEveryGroupAndSelectsTheLinkedOne)
{
    m_harness.ClickCell(List(), 0, Page::kColConfig);
    ASSERT_TRUE(m_page->CellCombo()->isVisible());
    EXPECT_EQ(ComboTexts(), QStringList({"Plant", "Yard"}));
    EXPECT_EQ(m_page->CellCombo()->currentIndex(), -1);
    m_harness.PickListEntry(m_page->CellCombo(), 1);
    EXPECT_EQ(Cell(0, Page::kColConfig), "Yard");
    EXPECT_EQ(m_boiler->GetConfig(), m_yard);
    // Looks the configuration up through the GUID stored in the device, so it proves the stored
    // link and not just the pointer.
    EXPECT_EQ(Page::FindConfigByGUID(*m_boiler), m_yard);

    // The linked one is selected when the list opens again; another model's list has its own.
    m_harness.ClickCell(List(), 0, Page::kColConfig);
    EXPECT_EQ(m_page->CellCombo()->currentIndex(), 1);
    // Escape closes the list without a pick, so the next cell can be opened while this row keeps
    // its link.
    m_harness.PressEscape();
    m_harness.ClickCell(List(), 1, Page::kColConfig); // 0x7a01: the model's second product id
    EXPECT_EQ(ComboTexts(), QStringList({"Plant", "Yard"}));
    m_harness.PressEscape();
    m_harness.ClickCell(List(), 2, Page::kColConfig); // no configuration of the edge controller
    EXPECT_TRUE(ComboTexts().isEmpty());
    m_harness.PressEscape();
    EXPECT_EQ(Cell(2, Page::kColConfig), "");
    EXPECT_FALSE(Linked(*m_edge));
}

// Row 0 goes from a file to a configuration and on to another file, which covers both directions
// of the exclusion. The cell and the device's own field are checked together, as one could be
// cleared without the other.
TEST_F(MassDeployImportPageTest, AConfigurationAndAFileExcludeEachOther)
{
    ChooseFile(0, QStringLiteral("/data/unit.cfg"));
    EXPECT_EQ(m_files.asked, QStringList({"open|Device Configuration Files (*.cfg)|*.cfg||"}));
    EXPECT_EQ(Cell(0, Page::kColFile), "/data/unit.cfg");
    EXPECT_EQ(m_boiler->GetKeyFilePath(), "/data/unit.cfg");

    Link(0, 0);
    EXPECT_EQ(Cell(0, Page::kColConfig), "Plant");
    EXPECT_EQ(Cell(0, Page::kColFile), "");
    EXPECT_EQ(m_boiler->GetKeyFilePath(), "");
    EXPECT_TRUE(Linked(*m_boiler));

    ChooseFile(0, QStringLiteral("/data/other.cfg"));
    EXPECT_EQ(Cell(0, Page::kColConfig), "");
    // The link consists of the configuration pointer and the GUID, and choosing a file has to
    // clear both.
    EXPECT_EQ(m_boiler->GetConfig(), nullptr);
    EXPECT_FALSE(Linked(*m_boiler));
    EXPECT_EQ(m_boiler->GetKeyFilePath(), "/data/other.cfg");
}

TEST_F(MassDeployImportPageTest, ACancelledFileChooserSaysTheFilePathIsIllegalAndChangesNothing)
{
    Link(0, 0);
    // Dropped here so that the count below holds just the message raised by the chooser.
    m_prompter.Clear();
    // With no answer queued, the click on the file cell stands for a chooser that was cancelled.
    m_files.answers.clear();
    m_harness.ClickCell(List(), 0, Page::kColFile);
    // An assertion rather than an expectation, because Last() needs at least one message.
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().text, " Illegal file path");
    EXPECT_EQ(m_prompter.Last().stringId, 6071);
    EXPECT_EQ(Cell(0, Page::kColConfig), "Plant");
    EXPECT_EQ(m_boiler->GetConfig(), m_plant);
    EXPECT_TRUE(Linked(*m_boiler));
}

// A chosen file lasts for one showing of the page, while a link stays with its device. After
// ResetRows, row 1 has lost both its cell text and its key file path, but row 0 still shows Yard.
TEST_F(MassDeployImportPageTest, ShowingThePageAgainForgetsTheChosenFilesAndKeepsTheLinks)
{
    Link(0, 1);
    ChooseFile(1, QStringLiteral("/data/pump.cfg"));
    m_page->hide();
    m_page->ResetRows();
    m_page->show();
    EXPECT_EQ(Cell(0, Page::kColConfig), "Yard");
    EXPECT_EQ(Cell(1, Page::kColFile), "");
    EXPECT_EQ(m_pump->GetKeyFilePath(), "");
    EXPECT_EQ(m_boiler->GetConfig(), m_yard);
}

TEST_F(MassDeployImportPageTest, ApplyToAllCopiesEitherChoiceWithItsDeviceFields)
{
    ChooseFile(0, QStringLiteral("/data/unit.cfg"));
    Link(1, 0);
    List()->SetCheck(1, true);
    List()->SetCheck(2, true);
    // The selected row is the source and the ticked rows are the targets. Row 0 is selected but
    // not ticked.
    List()->selectRow(0);
    m_page->ApplyToAll();
    // Row 1 starts with a link to Plant and row 2 with nothing, so the copy has to replace one
    // choice and fill in another.
    for (int row : {1, 2}) {
        EXPECT_EQ(Cell(row, Page::kColFile), "/data/unit.cfg");
        EXPECT_EQ(Cell(row, Page::kColConfig), "");
        EXPECT_EQ(m_page->DeviceOfRow(row)->GetKeyFilePath(), "/data/unit.cfg");
        EXPECT_FALSE(Linked(*m_page->DeviceOfRow(row)));
    }

    // The second round goes the other way: row 0 now holds Yard, and row 1 has to give up the file
    // it received above.
    Link(0, 1);
    List()->selectRow(0);
    m_page->ApplyToAll();
    EXPECT_EQ(Cell(1, Page::kColConfig), "Yard");
    EXPECT_EQ(Cell(1, Page::kColFile), "");
    EXPECT_EQ(m_pump->GetConfig(), m_yard);
    EXPECT_EQ(Page::FindConfigByGUID(*m_pump), m_yard);
    EXPECT_EQ(m_pump->GetKeyFilePath(), "");
    EXPECT_EQ(Cell(3, Page::kColConfig), ""); // not ticked
}

// ---- the jobs of a run ---------------------------------------------------------------------------

class ImportJobsTest : public MassDeployImportPageTest {
protected:
    // Runs BuildJobs over the ticked rows and gives the rows that got a job.
    std::vector<int> Build(const std::vector<int>& ticked)
    {
        m_page->ClearJobs();
        // Ticks are set here but not cleared, so a row ticked by an earlier call is not unticked
        // by this helper.
        for (int row : ticked)
            List()->SetCheck(row, true);
        m_page->BuildJobs(MassFunction_UpdateConfig);
        std::vector<int> rows;
        // A job counts whether it was started or still waits for its turn. The running ones are
        // listed first, so the result is in row order as long as the lower rows are started first.
        for (const auto& job : m_page->Jobs().Running())
            rows.push_back(job->row);
        for (const auto& job : m_page->Jobs().Waiting())
            rows.push_back(job->row);
        return rows;
    }
    QString Config(const char* body)
    {
        return m_folders.WriteFile(QStringLiteral("unit.cfg"), QByteArray("<?xml version=\"1.0\"?>\n<Project><Product>") + body
                                                               + "</Product></Project>\n");
    }
};

// Ticks four rows and expects jobs for two. The refusal of row 0 does not end the pass, since the
// rows after it are still handled.
TEST_F(ImportJobsTest, EachRefusedRowFailsAloneBeforeAnyJob)
{
    // Row 0 chooses nothing; row 1 a sound file; row 2 (the edge controller) a file nobody
    // checks; row 3 (K3100) a file: no job, no result.
    const QString sound = Config("<SystemInformation ModHwId=\"0x7a01\"/>");
    ChooseFile(1, sound);
    // Content that is not XML still yields a job for this device, whereas a row of the 0x7001
    // model with such a file is refused as damaged.
    ChooseFile(2, m_folders.WriteFile(QStringLiteral("edge.cfg"), QByteArray("not even XML")));
    ChooseFile(3, sound);
    EXPECT_EQ(Build({0, 1, 2, 3}), std::vector<int>({1, 2}));
    EXPECT_EQ(Cell(0, Page::kColResult), "Failed");
    EXPECT_EQ(Cell(1, Page::kColResult), "");
    EXPECT_EQ(Cell(3, Page::kColResult), "");
    EXPECT_EQ(m_log.Lines(), QStringList({"No.0 Error:\r\nSelect \"Configuration Device\" or \"Configuration File\" first.\r\n\r\n"}));
    EXPECT_EQ(m_k3100->GetKeyFilePath(), sound);
    // The job's copy is the chosen file, byte for byte, and the device keeps the user's path.
    EXPECT_EQ(CTestFolders::ReadFile(Page::TemporaryFile(1)), CTestFolders::ReadFile(sound));
    EXPECT_EQ(m_pump->GetKeyFilePath(), sound);
    // Qt keeps one hexadecimal digit of permission bits per class, and the two lowest are the
    // group and the others. Flags of 0x6600 give 0 under this mask, while a file readable by
    // others has 0x0004 set and would fail.
    EXPECT_EQ(QFile::permissions(Page::TemporaryFile(1)).toInt() & 0x0077, 0);
}

TEST_F(ImportJobsTest, ALinkedConfigurationGoesOutAsAContainerOfItsSavedDocument)
{
    Link(0, 0);
    EXPECT_EQ(Build({0}), std::vector<int>({0}));
    const QByteArray sent = CTestFolders::ReadFile(Page::TemporaryFile(0));
    QByteArray data;
    // Unwraps the sent bytes into data and reports the form found, so the next checks can look at
    // both the container and the document inside it.
    EXPECT_EQ(CheckCfgBytes(sent, &data), CfgForm::Crc16);
    EXPECT_TRUE(sent.startsWith("CC16"));
    EXPECT_TRUE(data.contains("<SystemInformation ModHwId=\"0x7001\""));
    // A linked configuration leaves the temporary file as the device's key file path. With a
    // chosen file, the device keeps the user's path.
    EXPECT_EQ(m_boiler->GetKeyFilePath(), Page::TemporaryFile(0));
    EXPECT_TRUE(m_log.Lines().isEmpty());
}

// The row is linked first and the configuration removed afterwards. The row is then refused with
// the same "Select" line as a row where nothing was chosen.
TEST_F(ImportJobsTest, ALinkThatNamesNoConfigurationOfTheProjectFailsItsRow)
{
    Link(0, 0);
    CGroupMgr::GetInstance()->GetGroup(0)->RemoveDeviceConfig(m_plant);
    EXPECT_TRUE(Build({0}).empty());
    EXPECT_EQ(Cell(0, Page::kColResult), "Failed");
    EXPECT_EQ(m_log.Lines().size(), 1);
    EXPECT_TRUE(m_log.Lines()[0].startsWith("No.0 Error:\r\nSelect"));
}

// The findings of one file arrive joined in a single log entry, and the damaged line follows as a
// second entry. A file with several faults therefore still gives two entries.
TEST_F(ImportJobsTest, TheCheckOfAFileReportsEachFindingInStepOrderThenTheDamagedLine)
{
    // The device in row 0 has the product id 0x7001. A matching wModHwId passes even beside a
    // ModHwId of 0x9, while 0x7a01 is refused, although the drop-down offers both ids the same
    // configurations.
    const struct {
        const char* name;
        // Holds just the elements inside Product. In the rules case Qty is 3, so Rule0 to Rule2
        // are looked at and Rule3 is not; the ones equal to 0 are listed, which gives "0, 2, ". An
        // absent UserName is no finding, but an empty one is.
        QByteArray file;
        QString report; // empty: the file passes and makes a job
    } cases[] = {
        {"passes", "<SystemInformation wModHwId=\"0x7001\" ModHwId=\"0x9\"/>", {}},
        {"missing elements find nothing", "", {}},
        {"another model", "<SystemInformation ModHwId=\"0x7a01\" wModHwId=\"0x7A01\"/>",
         "No.0 Invalid configuration file! The model of the configuration and the device do not match.\r\n"},
        {"login fields",
         "<DeviceGeneralSetting UserName=\"\" Password=\"abc\"/>",
         "No.0 Error:\r\nDevice login \"Username\" or \"Password\" field is required.\r\n\r\n"
         "No.0 The password must be at least 4 characters long.\r\n"},
        {"a space, a password of four", "<DeviceGeneralSetting UserName=\"a b\" Password=\"abcd\"/>",
         "No.0 Space is not allowed.\r\n"},
        {"Modbus overlap", "<ServiceConfiguration><Modbus_Slave ModbusOverLapped=\"1\"/></ServiceConfiguration>",
         "No.0 Error:\r\nModbus Address Overlapped!\r\n\r\n"},
        {"incomplete rules",
         "<ServiceConfiguration><Tapflow><Valid_Rule Rule3=\"0\" Qty=\"3\" Rule0=\"0\" Rule1=\"1\" Rule2=\"0\"/></Tapflow>"
         "</ServiceConfiguration>",
         "No.0 Error:\r\nTapflow Plus Incomplete Rule: \r\n0, 2, "},
        {"every step", "<SystemInformation ModHwId=\"0x1\"/><DeviceGeneralSetting Password=\"ab\"/>"
                       "<ServiceConfiguration><Modbus_Slave ModbusOverLapped=\"1\"/><Tapflow><Valid_Rule Qty=\"1\" Rule0=\"0\"/>"
                       "</Tapflow></ServiceConfiguration>",
         "No.0 Invalid configuration file! The model of the configuration and the device do not match.\r\n"
         "No.0 The password must be at least 4 characters long.\r\n"
         "No.0 Error:\r\nModbus Address Overlapped!\r\n\r\n"
         "No.0 Error:\r\nTapflow Plus Incomplete Rule: \r\n0, "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        m_page->LoadDevices(nullptr);
        const QByteArray xml = "<?xml version=\"1.0\"?>\n<Project><Product>" + c.file + "</Product></Project>\n";
        // Plain, and in its container: both are read the same.
        for (const QByteArray& bytes : {xml, MakeCfgContainer(xml)}) {
            // Each form starts with an empty log and reloaded rows, so a "Failed" left by the
            // previous pass cannot satisfy this one.
            m_log.Clear();
            m_page->LoadDevices(nullptr);
            ChooseFile(0, m_folders.WriteFile(QStringLiteral("check.cfg"), bytes));
            const std::vector<int> jobs = Build({0});
            if (c.report.isEmpty()) {
                EXPECT_EQ(jobs, std::vector<int>({0}));
                EXPECT_TRUE(m_log.Lines().isEmpty());
            } else {
                EXPECT_TRUE(jobs.empty());
                EXPECT_EQ(Cell(0, Page::kColResult), "Failed");
                EXPECT_EQ(m_log.Lines(), QStringList({c.report, "No.0 The configuration file is damaged!\r\n"}));
            }
        }
    }
}

TEST_F(ImportJobsTest, ADamagedContainerOrAFileThatIsNoXmlIsRefusedAsDamaged)
{
    QByteArray broken = MakeCfgContainer("<?xml version=\"1.0\"?>\n<Project/>\n");
    // One byte is changed after the container was made, so its contents no longer agree with its
    // checksum.
    broken[broken.size() - 3] = 'x';
    for (const QByteArray& bytes : {broken, QByteArray("no configuration")}) {
        m_log.Clear();
        m_page->LoadDevices(nullptr);
        ChooseFile(0, m_folders.WriteFile(QStringLiteral("bad.cfg"), bytes));
        EXPECT_TRUE(Build({0}).empty());
        EXPECT_EQ(Cell(0, Page::kColResult), "Failed");
        // The damaged line stands alone here, with no entry of findings before it.
        EXPECT_EQ(m_log.Lines(), QStringList({"No.0 The configuration file is damaged!\r\n"}));
    }
}

} // namespace
