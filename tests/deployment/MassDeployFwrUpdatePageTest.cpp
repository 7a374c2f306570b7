// The firmware update page before any device is reached: the FWR column, the image chooser and
// its refusals, the rows the jobs are made of, and the edge controller's warning.

#include "DeploymentTestSupport.h"
#include "MassDeployFwrUpdatePage.h"
#include "PageHarness.h"

#include "FwImageBuilder.h"
#include "RecordingLog.h"

#include "DeviceMgr.h"
#include "InCellListCtrl.h"

namespace {

using Page = CMassDeployFwrUpdatePage;

// Major goes in the low byte, 4 in the next and 7 in the third, so major 3 gives 0x00070403, read
// as 3.4.7. Only the major part and the model list vary, because the page's checks turn on those
// two; the section data is filler.
QByteArray Image(std::vector<uint32_t> models, uint32_t major)
{
    CFwImageBuilder builder;
    builder.models = std::move(models);
    CFwImageBuilder::Section section;
    section.data.assign(64, 0xA5);
    section.version = major | (4u << 8) | (7u << 16);
    builder.sections.push_back(section);
    const std::vector<uint8_t> bytes = builder.Build();
    // This constructor copies the bytes, so the result stays valid after the local vector is gone.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Rows follow the order in which devices are added: 0 is the boiler, 1 the pump, 2 the edge
// controller and 3 the K3100. The tests address rows by these numbers, so a device inserted in
// between would shift them all.
class MassDeployFwrUpdatePageTest : public DeploymentTest {
protected:
    MassDeployFwrUpdatePageTest()
    {
        m_boiler = AddDevice({"Boiler", "192.168.1.10", 0x7001, 1});
        m_pump = AddDevice({"Pump", "192.168.1.11", 0x7a01, 2});
        m_edge = AddDevice({"Edge", "192.168.1.12", 0x8810, 3});
        m_k3100 = AddDevice({"K1", "192.168.1.13", 0x3100, 4});
        // Set before the page is shown, so that the list already reads 1.2.3 in the boiler's
        // firmware cell.
        m_boiler->GetSearchRecord()->record.FWVersion = 0x0123;
        m_page->SetContainer(&m_container);
        m_harness.Show(m_page);
        // Drops any box raised while the page was set up, so the counts in the tests start from
        // zero.
        m_prompter.Clear();
    }
    CInCellListCtrl* List() { return m_page->DeviceList(); }
    QString Cell(int row, int column) { return List()->GetItemText(row, column); }
    // Goes the way a user does: the path is queued as the file dialog's answer, then the click
    // makes the page ask for it. The page's own checks therefore run, which writing the cell with
    // SetItemText would bypass.
    void Choose(int row, const QString& path)
    {
        m_files.answers = QStringList({path});
        m_harness.ClickCell(List(), row, Page::kColFile);
    }
    QString Write(const char* name, const QByteArray& bytes) { return m_folders.WriteFile(QString::fromLatin1(name), bytes); }

    CRecordingLog m_log;
    CRecordingContainer m_container;
    CPageHarness m_harness;
    CDevice* m_boiler = nullptr;
    CDevice* m_pump = nullptr;
    CDevice* m_edge = nullptr;
    CDevice* m_k3100 = nullptr;
    // Declared last because its initialiser uses m_log and m_harness, and members are initialised
    // in declaration order.
    Page* m_page = new Page(&m_log, m_harness.Window());
};

TEST_F(MassDeployFwrUpdatePageTest, TheFirmwareColumnWritesTheVersionWordAsTheDeviceDoes)
{
    // Bits 8 to 11 hold the first number and bits 4 to 7 the second. The third takes its high half
    // from bits 12 to 15 and its low half from bits 0 to 3, and is left out when zero. So 0x1123
    // gives 1, 2 and 0x13, which is 1.2.19, while 0x2000 gives 0.0.32.
    const struct {
        uint16_t word;
        const char* text;
    } cases[] = {{0x0110, "1.1"}, {0x0123, "1.2.3"}, {0x1123, "1.2.19"}, {0x0200, "2.0"},
                 {0x0201, "2.0.1"}, {0x2000, "0.0.32"}, {0x0000, "0.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(Page::FirmwareVersionText(c.word), c.text) << std::hex << c.word;
    EXPECT_EQ(Cell(0, Page::kColFirmware), "1.2.3");
    EXPECT_EQ(Cell(0, Page::kColFile), "");
}

TEST_F(MassDeployFwrUpdatePageTest, TheChooserRefusesAnImageTheRowsModelCannotTakeAndKeepsTheRow)
{
    // The boiler's product id is 0x7001, and an image lists it with the top bit set, as
    // 0x80007001. The second image names another model; the third fits the model but has major
    // version 2.
    const QString fits = Write("fits.hfm", Image({0x80007001}, 3));
    const QString other = Write("other.hfm", Image({0x80007613}, 3));
    const QString old = Write("old.hfm", Image({0x80007001}, 2));
    const struct {
        const char* name;
        QString path;
        // Major version 2 is refused only when this is 1: the same old image appears twice, once
        // with each value. Major version 3 passes with 1.
        int32_t newHardware;
        QString box; // empty: accepted
    } cases[] = {
        {"another model", other, 0, QStringLiteral("Mismatch firmware file!")},
        {"too old for new hardware", old, 1,
         QStringLiteral("Not compatible with the hardware version.\nGet the compatible firmware and try again.")},
        {"missing", m_folders.Path(QStringLiteral("none.hfm")), 0, QStringLiteral("Couldn't open firmware file: ")},
        {"old image, old hardware", old, 0, {}},
        {"fits", fits, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_page->LoadDevices(nullptr);
        m_prompter.Clear();
        m_files.asked.clear();
        // The path is kept on the device and not just in the list, so it is cleared here;
        // otherwise a refused case could find a path from an earlier one.
        m_boiler->SetKeyFilePath(QString());
        // Set after the rows are loaded, so the refusal depends on the page reading the record
        // when a file is chosen, not when the list is filled.
        m_boiler->GetSearchRecord()->record.NewHW = c.newHardware;
        Choose(0, c.path);
        EXPECT_EQ(m_files.asked, QStringList({"open|Device Configuration Files (*.hfm)|*.hfm||"}));
        if (c.box.isEmpty()) {
            EXPECT_EQ(m_prompter.Count(), 0u);
            EXPECT_EQ(Cell(0, Page::kColFile), c.path);
            EXPECT_EQ(m_boiler->GetKeyFilePath(), c.path);
        } else {
            ASSERT_EQ(m_prompter.Count(), 1u);
            // Only the start is compared, since the message for a missing file carries on after
            // the colon.
            EXPECT_TRUE(m_prompter.Last().text.startsWith(c.box)) << m_prompter.Last().text.toStdString();
            EXPECT_EQ(m_prompter.Last().kind, PromptKind::Error);
            EXPECT_EQ(Cell(0, Page::kColFile), "");
            EXPECT_EQ(m_boiler->GetKeyFilePath(), "");
        }
    }
}

TEST_F(MassDeployFwrUpdatePageTest, EdgeAndK3100ImagesAreTakenUnchecked)
{
    // Plain text that is no firmware image at all, so acceptance shows that nothing in the file
    // was examined for these two models.
    const QString garbage = Write("any.bin", QByteArray("no image"));
    Choose(2, garbage);
    EXPECT_EQ(Cell(2, Page::kColFile), garbage);
    Choose(3, garbage);
    // The K3100 is offered a different file type from the other rows, so the filter depends on the
    // row's model.
    EXPECT_EQ(m_files.asked.last(), "open|Device Configuration Files (*.q7p)|*.q7p||");
    EXPECT_EQ(Cell(3, Page::kColFile), garbage);
    EXPECT_EQ(m_prompter.Count(), 0u);
    // A cancelled chooser changes nothing.
    m_files.answers.clear();
    m_harness.ClickCell(List(), 2, Page::kColFile);
    EXPECT_EQ(Cell(2, Page::kColFile), garbage);
    EXPECT_EQ(m_edge->GetKeyFilePath(), garbage);
}

TEST_F(MassDeployFwrUpdatePageTest, TheJobsCheckEveryImageAgainSoApplyToAllGivesNoRowAnImageItsModelRefuses)
{
    const QString fits = Write("fits.hfm", Image({0x80007001}, 3));
    Choose(0, fits);
    for (int row : {0, 1, 2, 3})
        List()->SetCheck(row, true);
    // ApplyToAll takes the file of the selected row, here the boiler's.
    List()->selectRow(0);
    m_page->ApplyToAll();
    // The pump, product id 0x7a01, now holds an image for 0x7001: copying does not check the
    // model, which leaves that to BuildJobs.
    EXPECT_EQ(m_pump->GetKeyFilePath(), fits);
    List()->SetItemText(3, Page::kColFile, QString()); // the K3100 row without a file: refused first
    m_page->BuildJobs(MassFunction_UpdateFirmware);
    std::vector<int> rows;
    for (const auto& job : m_page->Jobs().Running())
        rows.push_back(job->row);
    // The boiler's image fits and the edge controller's is not checked, so these two rows get
    // jobs. The pump fails on the model and the K3100 on its empty file cell.
    EXPECT_EQ(rows, std::vector<int>({0, 2}));
    EXPECT_EQ(Cell(0, Page::kColResult), "");
    EXPECT_EQ(Cell(1, Page::kColResult), "Failed");
    EXPECT_EQ(Cell(3, Page::kColResult), "Failed");
    // Row numbers in the log count from zero, so No.1 is the pump.
    EXPECT_EQ(m_log.Lines(), QStringList({"No.1 Mismatch firmware file!\r\n", "No.3 Firmware update failed."}));
}

TEST_F(MassDeployFwrUpdatePageTest, TheEdgeWarningIsAskedOnceAndCancelRunsNothing)
{
    const QString garbage = Write("any.bin", QByteArray("no image"));
    Choose(2, garbage);
    AddDevice({"Edge 2", "192.168.1.14", 0x8810, 5});
    m_page->LoadDevices(nullptr);
    // Loading the devices again rebuilds the rows, so both file cells are filled by hand. The
    // second edge controller is row 4, after the four of the fixture.
    List()->SetItemText(2, Page::kColFile, garbage);
    List()->SetItemText(4, Page::kColFile, garbage);
    List()->SetCheck(2, true);
    List()->SetCheck(4, true);
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_EQ(m_page->Run(), 0);
    // Two edge controllers are ticked, yet one box covers the whole run.
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, 1645);
    EXPECT_EQ(m_prompter.Last().kind, PromptKind::OkCancel);
    EXPECT_EQ(m_prompter.Last().text, "Update an older version firmware to the Quelvin Q8810 device may make the device "
                                      "cannot be accessed by Plexaro. Please connect the device via web service instead. ");
    // Cancel ends the run before jobs are built, and not even the closing line is logged. The run
    // below, with nothing ticked, does log it.
    EXPECT_TRUE(m_log.Lines().isEmpty());
    EXPECT_TRUE(m_page->Jobs().Empty());
    // Without an edge controller ticked nothing is asked.
    m_prompter.Clear();
    List()->SetCheck(2, false);
    List()->SetCheck(4, false);
    m_page->Run();
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(m_log.Lines(), QStringList({Page::kFinalLine}));
}

} // namespace
