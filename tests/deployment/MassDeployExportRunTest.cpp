// Runs of the retrieval pages and the time page against fake devices on their own loopback
// addresses: the output file each device's configuration or certificate lands in, byte for byte,
// a second run that finds it complete, a cut transfer completed by the next run, and the moment
// each device's clock is set to.

#include "MassDeployWriteSupport.h"

#include "MassDeployExportCAPage.h"
#include "MassDeployExportPage.h"
#include "MassDeployRetrieveSystemLogPage.h"
#include "MassDeployTimeSyncPage.h"

#include "DeviceMgr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace {

using Page = CMassDeployExportPage;

// The tests add their devices first and then make a page, so that the rows to be ticked exist.
// Page is the configuration page, but its kColResult also reads cells of the certificate and
// system log pages, so these tests need the result in the same column there.
class ExportRunTest : public MassDeployRunTest {
protected:
    ExportRunTest()
    {
        // The "/" in this model's name would split a path, and the first test expects "Line_Slot"
        // in the file name instead.
        AddModel({QStringLiteral("SL-MAIN"), {{"Model", "Line/Slot"}, {"HWID", "0x7e01"}}, {"GeneralInfo"}});
        m_out = m_folders.Path(QStringLiteral("out"));
        QDir().mkpath(m_out);
    }
    template <typename P>
    std::unique_ptr<P> FolderPage(const std::vector<int>& ticked)
    {
        auto page = MakePage<P>(ticked);
        page->SetFolder(m_out);
        return page;
    }
    static fakedev::Bytes Contents(char fill, size_t size) { return fakedev::Bytes(size, static_cast<uint8_t>(fill)); }

    QString m_out;
};

TEST_F(ExportRunTest, EachDeviceGetsAFileNamedFromItsModelAddressAndMacInTheFolder)
{
    // The last number gives the last byte of the device's MAC, 0xAB here, which ends the file
    // name.
    AddLoggedIn({"Boiler", "192.168.1.10", 0x7001, 0xAB});
    // No model name is found for this device, so that part of the file name is empty and the name
    // starts with "_".
    AddLoggedIn({"Nameless", "192.168.1.11", 0x1234, 0x0C});
    AddLoggedIn({"Slot", "192.168.1.12", 0x7e01, 3});
    AddLoggedIn({"Odd", "192.168.1.300", 0x7001, 4});
    AddLoggedIn({"Press", "192.168.1.14", 0x3100, 5});
    auto page = FolderPage<Page>({0, 1, 2, 3, 4});
    page->BuildJobs(MassFunction_GetConfig);
    QStringList paths;
    for (const auto& job : page->Jobs().Running())
        paths.append(job->path);
    EXPECT_EQ(paths, QStringList({m_out + "/N-Main_192.168.1.10_00-D0-C9-AB-0C-AB.cfg",
                                  m_out + "/_192.168.1.11_00-D0-C9-AB-0C-0C.cfg",
                                  m_out + "/Line_Slot_192.168.1.12_00-D0-C9-AB-0C-03.cfg"}));
    // An address that is none names no file; the K3100 row gets no job and no result.
    EXPECT_EQ(Cell(*page, 3, Page::kColResult), "Failed");
    EXPECT_EQ(Cell(*page, 4, Page::kColResult), "");
    EXPECT_EQ(log.Lines(), QStringList({"No.3 The IP address \"192.168.1.300\" cannot name an output file.\r\n"}));

    // The configuration jobs were built but not run, so the certificate jobs for the same
    // addresses queue in Waiting. The function code picks the extension: ".crt" here, where the
    // same page gave ".cfg" before.
    page->BuildJobs(MassFunction_Certificate);
    EXPECT_TRUE(page->Jobs().Waiting().front()->path.endsWith("/N-Main_192.168.1.10_00-D0-C9-AB-0C-AB.crt"));
}

TEST_F(ExportRunTest, WithoutAFolderSubmitOnlyAsksForOne)
{
    // No fake is started at these addresses, since a refused run connects to nothing. Both devices
    // are needed because the certificate page lists edge controllers only: its row 0 is the edge
    // controller, while on the other two pages row 0 is the boiler.
    AddLoggedIn({"Boiler", "127.0.87.2", 0x7001, 1});
    AddLoggedIn({"Edge", "127.0.87.3", 0x8810, 2});
    const struct {
        const char* name;
        std::function<std::unique_ptr<CMassDeployBasePage>()> make;
    } pages[] = {
        {"configuration", [this] { return MakePage<Page>({0}); }},
        {"certificate", [this] { return MakePage<CMassDeployExportCAPage>({0}); }},
        {"system log", [this] { return MakePage<CMassDeployRetrieveSystemLogPage>({0}); }},
    };
    for (const auto& p : pages) {
        // A bare drive and its separator, or nothing at all, names no folder.
        for (const QString& folder : {QStringLiteral("C:"), QString()}) {
            SCOPED_TRACE(std::string(p.name) + " " + folder.toStdString());
            auto page = p.make();
            page->SetFolder(folder);
            // An earlier result is planted so that a run that cleared the rows before asking for
            // the folder would be noticed.
            page->DeviceList()->SetItemText(0, Page::kColResult, QStringLiteral("Success"));
            m_prompter.Clear();
            // Run gives 1 when it refuses to start. After a run it gives 0, even if a row has
            // failed, as the next test shows.
            EXPECT_EQ(page->Run(), 1);
            ASSERT_EQ(m_prompter.Count(), 1u);
            EXPECT_EQ(m_prompter.Last().stringId, 5109);
            EXPECT_EQ(m_prompter.Last().text, "Please select the \"Browse...\" button first.");
            EXPECT_TRUE(log.Lines().isEmpty());
            EXPECT_TRUE(page->Jobs().Empty());
            // Nothing else happens: the rows keep their last results.
            EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Success");
        }
    }
}

TEST_F(ExportRunTest, ConfigurationsArriveByteForByteAndASecondRunFindsThemComplete)
{
    FakeUnit first("127.0.87.2", kTestMask), cut("127.0.87.3", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(first, 1);
    START_DEVICE_FAKE_OR_SKIP(cut, 2);
    first.model.PutFile(1, Contents('a', 3000));
    cut.model.PutFile(1, Contents('b', 5000));
    // The connection drops after two chunks, so the first run fails partway through the 5000 bytes
    // and the second has something to resume.
    cut.model.DisconnectAfterChunks(2);
    AddLoggedIn({"Boiler", "127.0.87.2", 0x7001, 1});
    AddLoggedIn({"Pump", "127.0.87.3", 0x7001, 2});
    const QString firstFile = m_out + "/N-Main_127.0.87.2_00-D0-C9-AB-0C-01.cfg";
    const QString cutFile = m_out + "/N-Main_127.0.87.3_00-D0-C9-AB-0C-02.cfg";

    auto page = FolderPage<Page>({0, 1});
    EXPECT_EQ(page->Run(), 0);
    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Success");
    EXPECT_EQ(Cell(*page, 1, Page::kColResult), "Failed");
    EXPECT_EQ(CTestFolders::ReadFile(firstFile), AsQBytes(Contents('a', 3000)));
    EXPECT_EQ(log.Lines().last(), "Mass Deploy Export Configuration Finished.");

    // Again: the whole file is not asked again, the cut one is completed from where it stopped.
    const size_t firstChunks = first.model.ChunkRequests();
    // Both rows are ticked again so that they take part whatever the first run did to the ticks.
    page->DeviceList()->SetCheck(0, true);
    page->DeviceList()->SetCheck(1, true);
    page->Run();
    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Success");
    EXPECT_EQ(Cell(*page, 1, Page::kColResult), "Success");
    // The count was taken before the second run and has not moved: the complete 3000-byte file is
    // recognised without fetching any of it again.
    EXPECT_EQ(first.model.ChunkRequests(), firstChunks);
    EXPECT_EQ(CTestFolders::ReadFile(cutFile), AsQBytes(Contents('b', 5000)));
}

TEST_F(ExportRunTest, TheCertificatePageListsEdgeControllersOnlyAndFetchesTheirCertificate)
{
    const fakedev::EdgeSecrets secrets = EdgeTestSecrets();
    // The protocol side gets the same secrets here as the fake gets from EnableEdgeController
    // below, and both are in place before the run connects.
    ASSERT_EQ(Korvu_SetProtocolSecrets(kTestMask, secrets.key.data(), secrets.iv.data()), 0);
    FakeUnit edge("127.0.88.2", kTestMask);
    edge.model.EnableEdgeController(secrets);
    edge.model.PutFile(15, Contents('c', 1500));
    START_DEVICE_FAKE_OR_SKIP(edge, 1, 0x8810);
    AddLoggedIn({"Boiler", "127.0.88.5", 0x7001, 5});
    AddLoggedIn({"Edge", "127.0.88.2", 0x8810, 1});
    AddLoggedIn({"Press", "127.0.88.6", 0x3100, 6});
    auto page = FolderPage<CMassDeployExportCAPage>({0});
    ASSERT_EQ(page->DeviceList()->GetItemCount(), 1);
    // The row keeps the device's number in the device list; its log lines are numbered by row.
    EXPECT_EQ(Cell(*page, 0, Page::kColNumber), "1");
    page->Run();
    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Success");
    EXPECT_EQ(CTestFolders::ReadFile(m_out + "/Q-Main_127.0.88.2_00-D0-C9-AB-0C-01.crt"), AsQBytes(Contents('c', 1500)));
    EXPECT_EQ(CountOf(edge.device, 30405), 1u);
    EXPECT_EQ(log.Lines(), QStringList({Line(0, "Korvu_Disconnect", "Success."), "Mass Deploy Export Certificate file Finished."}));
}

TEST_F(ExportRunTest, EachPageHasItsTimeOutAndItsFinalLine)
{
    // The field shortest is in milliseconds. The pages that write files are made with FolderPage,
    // as Run would otherwise stop at the missing folder; the clock page writes none and needs no
    // folder.
    const struct {
        const char* name;
        std::function<std::unique_ptr<CMassDeployBasePage>()> make;
        int shortest;
        const char* finalLine;
    } pages[] = {
        {"configuration", [this] { return FolderPage<Page>({}); }, 20000, "Mass Deploy Export Configuration Finished."},
        {"certificate", [this] { return FolderPage<CMassDeployExportCAPage>({}); }, 20000,
         "Mass Deploy Export Certificate file Finished."},
        {"system log", [this] { return FolderPage<CMassDeployRetrieveSystemLogPage>({}); }, 480000,
         "Mass Deploy Retrieve System Log Finished."},
        {"clock", [this] { return MakePage<CMassDeployTimeSyncPage>({}); }, 5000,
         "Mass Deploy Device Sync PC Time Finished."},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        // The program setting raises a time-out only above the page's own.
        for (const int seconds : {1, 600}) {
            ASSERT_TRUE(SetSearchTimeout(QString::number(seconds)));
            log.Clear();
            auto page = p.make();
            EXPECT_EQ(page->Run(), 0);
            // With 1 second the setting lies below each page's own value, so the configuration
            // page keeps 20000. With 600 seconds, 600000 exceeds even the system log's 480000 and
            // holds for all four pages.
            EXPECT_EQ(page->PageTimeoutMs(), std::max(p.shortest, seconds * 1000));
            // With no row ticked, the run has nothing to log but its closing line.
            EXPECT_EQ(log.Lines(), QStringList({QString::fromLatin1(p.finalLine)}));
        }
    }
}

TEST_F(ExportRunTest, AFailedDownloadFailsItsRowWithNoLineOfThePagesOwn)
{
    FakeUnit unit("127.0.87.6", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(unit, 6);
    unit.model.PutFile(1, Contents('a', 800));
    unit.model.FailFileRequest(1, 0x8100);
    AddLoggedIn({"Boiler", "127.0.87.6", 0x7001, 6});
    auto page = FolderPage<Page>({0});
    page->Run();
    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Failed");
    // The connection is still closed after the failed download, which gives the "Success." line;
    // the failure itself shows in the row alone.
    EXPECT_EQ(log.Lines(), QStringList({Line(0, "Korvu_Disconnect", "Success."),
                                        "Mass Deploy Export Configuration Finished."}));
}

// ---- the system logs ------------------------------------------------------------------------------------

bool FailingWriter(const QString&, const QByteArray&)
{
    // It reports failure without touching any file, so a test can see whether the conversion
    // leaves the download alone when the CSV cannot be written.
    return false;
}

TEST_F(ExportRunTest, SystemLogsArriveInTimeStampedFilesAndTheEdgeControllersBecomesCsv)
{
    const fakedev::EdgeSecrets secrets = EdgeTestSecrets();
    ASSERT_EQ(Korvu_SetProtocolSecrets(kTestMask, secrets.key.data(), secrets.iv.data()), 0);
    for (bool failingWriter : {false, true}) {
        SCOPED_TRACE(failingWriter);
        // Each pass starts from nothing: the two files and two rows expected below hold only if
        // the first pass's devices and files are gone. The fakes live in the loop body, so they
        // are destroyed before the second pass uses their addresses again.
        CDeviceMgr::GetInstance()->RemoveAll();
        log.Clear();
        QDir(m_out).removeRecursively();
        QDir().mkpath(m_out);
        FakeUnit unit("127.0.92.2", kTestMask), edge("127.0.92.3", kTestMask);
        START_DEVICE_FAKE_OR_SKIP(unit, 1);
        unit.model.PutFile(8, Contents('l', 1200));
        edge.model.EnableEdgeController(secrets);
        // One record of 56 bytes: sequence 4, time 0, user "admin", "System Ready".
        fakedev::Bytes record(56, 0);
        // The CSV line expected below follows from these bytes: sequence 4 is written as number 5,
        // the zeros left in the time give 1970-01-01 00:00:00, and the value at byte 33 gives
        // "System Ready". The user name is copied without a terminator because the zeros behind it
        // end it.
        record[0] = 4;
        std::memcpy(&record[8], "admin", 5);
        record[33] = 0x0C;
        edge.model.PutFile(8, record);
        START_DEVICE_FAKE_OR_SKIP(edge, 2, 0x8810);
        AddLoggedIn({"Boiler", "127.0.92.2", 0x7001, 1});
        AddLoggedIn({"Press", "127.0.92.9", 0x3100, 9});
        AddLoggedIn({"Edge", "127.0.92.3", 0x8810, 2});
        auto page = FolderPage<CMassDeployRetrieveSystemLogPage>({0, 1});
        ASSERT_EQ(page->DeviceList()->GetItemCount(), 2); // no K3100 row, numbered from 0
        EXPECT_EQ(Cell(*page, 1, Page::kColNumber), "1");
        if (failingWriter)
            CMassDeployRetrieveSystemLogPage::SetCsvWriter(&FailingWriter);
        page->Run();
        // The writer is static and so shared by all pages of this type. It is put back right after
        // the run, ahead of the ASSERT below, which could leave the test and pass the failing
        // writer on to later ones.
        CMassDeployRetrieveSystemLogPage::SetCsvWriter(nullptr);
        // Sorting by name puts "N-Main" before "Q-Main", so files[0] belongs to the first device
        // and files[1] to the edge controller.
        const QStringList files = QDir(m_out).entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
        EXPECT_TRUE(files[0].startsWith("N-Main_127.0.92.2_00-D0-C9-AB-0C-01_20")) << files[0].toStdString();
        EXPECT_TRUE(files[0].endsWith(".txt"));
        EXPECT_EQ(CTestFolders::ReadFile(m_out + '/' + files[0]), AsQBytes(Contents('l', 1200)));
        EXPECT_TRUE(files[1].startsWith("Q-Main_127.0.92.3_00-D0-C9-AB-0C-02_20")) << files[1].toStdString();
        EXPECT_TRUE(files[1].endsWith(".csv"));
        EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Success");
        if (failingWriter) {
            // The CSV could not be written: the download stays whole and the row says so.
            EXPECT_EQ(Cell(*page, 1, Page::kColResult), "Failed");
            EXPECT_EQ(CTestFolders::ReadFile(m_out + '/' + files[1]), AsQBytes(record));
        } else {
            EXPECT_EQ(Cell(*page, 1, Page::kColResult), "Success");
            EXPECT_EQ(CTestFolders::ReadFile(m_out + '/' + files[1]),
                      "No.,Serverity,Timestamp,Type,User,Event\n5,Information,1970-01-01 00:00:00,System,admin,System Ready\n");
        }
        EXPECT_EQ(log.Lines().last(), CMassDeployRetrieveSystemLogPage::kFinalLine);
    }
}

TEST_F(ExportRunTest, TheConversionReplacesTheDownloadOnlyWhenItCanReadItAndWriteTheCsv)
{
    fakedev::Bytes record(56, 0);
    record[33] = 0x0D; // "Power failed"
    const QByteArray binary = AsQBytes(record);
    // The conversion works in place: this one path is both the binary it reads and the CSV it
    // writes, so a failure must leave the file as it was.
    const QString path = m_out + "/Q-Main_127.0.0.9_00-00-00-00-00-09_2026-07-01_10-00-00.csv";
    // Sequence 0 becomes number 1, and the all-zero user name gives an empty field.
    const QByteArray csv = "No.,Serverity,Timestamp,Type,User,Event\n1,Information,1970-01-01 00:00:00,System,,Power failed\n";

    // A download that is not there cannot be read: nothing is made in its place.
    EXPECT_EQ(CMassDeployRetrieveSystemLogPage::ConvertEdgeLog(path), 0x8007);
    EXPECT_FALSE(QFile::exists(path));

    ASSERT_EQ(m_folders.WriteFile(QStringLiteral("out/") + QFileInfo(path).fileName(), binary), path);
    CMassDeployRetrieveSystemLogPage::SetCsvWriter(&FailingWriter);
    // A failed write gives the same code as a missing download, 0x8007; success gives 0.
    EXPECT_EQ(CMassDeployRetrieveSystemLogPage::ConvertEdgeLog(path), 0x8007);
    CMassDeployRetrieveSystemLogPage::SetCsvWriter(nullptr);
    EXPECT_EQ(CTestFolders::ReadFile(path), binary);

    EXPECT_EQ(CMassDeployRetrieveSystemLogPage::ConvertEdgeLog(path), 0);
    EXPECT_EQ(CTestFolders::ReadFile(path), csv);
    // No file of the atomic write stays beside it.
    EXPECT_EQ(QDir(m_out).entryList(QDir::Files | QDir::Hidden), QStringList({QFileInfo(path).fileName()}));
}

TEST_F(ExportRunTest, AnEdgeLogThatFailsToDownloadIsNotConverted)
{
    const fakedev::EdgeSecrets secrets = EdgeTestSecrets();
    ASSERT_EQ(Korvu_SetProtocolSecrets(kTestMask, secrets.key.data(), secrets.iv.data()), 0);
    FakeUnit edge("127.0.92.6", kTestMask);
    edge.model.EnableEdgeController(secrets);
    // These are two whole records of 56 bytes, which could be converted if they arrived, so the
    // failed download is what keeps the CSV from being made.
    edge.model.PutFile(8, fakedev::Bytes(112, 0));
    // The 1 is not the file number: the log is file 8, and its download is still the one that
    // fails.
    edge.model.FailFileRequest(1, 0x8100);
    START_DEVICE_FAKE_OR_SKIP(edge, 6, 0x8810);
    AddLoggedIn({"Edge", "127.0.92.6", 0x8810, 6});
    auto page = FolderPage<CMassDeployRetrieveSystemLogPage>({0});
    page->Run();
    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Failed");
    // Whether a partial file remains is left open; if one does, it must not begin with the CSV
    // header.
    for (const QString& name : QDir(m_out).entryList(QDir::Files))
        EXPECT_FALSE(CTestFolders::ReadFile(m_out + '/' + name).startsWith("No.,")) << name.toStdString();
    EXPECT_EQ(log.Lines(), QStringList({Line(0, "Korvu_Disconnect", "Success."),
                                        QString::fromLatin1(CMassDeployRetrieveSystemLogPage::kFinalLine)}));
}

// ---- the device clocks ---------------------------------------------------------------------------------

// Time stands at a fixed moment and moves only by the waits, each at once: a later batch, which
// follows the earlier one's ticks, gets a later time.
class CSteppingClock final : public IClock {
public:
    // The object installs itself as the program's clock, and its destructor puts back the one it
    // covers, which it does not own and which has to outlive it. The tests declare it ahead of
    // their fakes and pages, so it is destroyed after them and stays in place while they shut
    // down.
    CSteppingClock(IClock* after, int64_t startUnixMs) : m_after(after), m_now(startUnixMs) { SetClock(this); }
    ~CSteppingClock() override { SetClock(m_after); }
    // Ticks come from the covered clock, so SleepMs below moves the wall time but not the tick
    // count.
    uint32_t TickMs() override { return m_after->TickMs(); }
    int64_t NowUnixMs() override { return m_now.load(); }
    void SleepMs(uint32_t ms) override
    {
        // SleepMs(250) puts the wall time 250 ms on but takes about 1 ms; that short real sleep
        // gives other threads a turn. The time is atomic so that waits and readings on different
        // threads do not race.
        m_now += ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    IClock* m_after;
    std::atomic<int64_t> m_now;
};

class TimeSyncRunTest : public MassDeployRunTest {
protected:
    TimeSyncRunTest()
    {
        // The time zone belongs to the whole process, so it is saved here and restored in the
        // destructor. The text is copied because setenv can invalidate the pointer from getenv,
        // and m_hadTz tells an unset variable from an empty one.
        const char* tz = std::getenv("TZ");
        m_oldTz = tz ? tz : "";
        m_hadTz = tz != nullptr;
        // Central European time: UTC+2 in summer.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // This makes the C library read TZ again; without it, local times could still follow the
        // former zone.
        tzset();
    }
    ~TimeSyncRunTest() override
    {
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // The ten bytes of each 30001 the device got.
    static std::vector<fakedev::Bytes> TimesSent(const fakedev::CFakeDevice& device)
    {
        std::vector<fakedev::Bytes> sent;
        for (const fakedev::Frame& frame : FramesOf(device, 30001))
            sent.push_back(frame.payload);
        return sent;
    }
    static fakedev::Bytes Moment(int year, int month, int day, int hour, int minute, int second)
    {
        // The year goes low byte first: 2026 is 0x07EA and gives 0xEA, 0x07. The first byte and
        // the last two are zero in every moment the tests expect.
        return {0, uint8_t(year & 0xFF), uint8_t(year >> 8), uint8_t(month), uint8_t(day), uint8_t(hour),
                uint8_t(minute), uint8_t(second), 0, 0};
    }

    std::string m_oldTz;
    bool m_hadTz = false;
};

TEST_F(TimeSyncRunTest, SyncWithPcGivesTheEdgeControllerLocalTimeAndTheOthersUtcAndALaterBatchALaterTime)
{
    // 2026-07-01 10:00:00 UTC, 12:00:00 in summer time.
    CSteppingClock moments(&clock, 1782900000000);
    const fakedev::EdgeSecrets secrets = EdgeTestSecrets();
    ASSERT_EQ(Korvu_SetProtocolSecrets(kTestMask, secrets.key.data(), secrets.iv.data()), 0);
    FakeUnit unit("127.0.89.2", kTestMask), edge("127.0.89.3", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(unit, 1);
    edge.model.EnableEdgeController(secrets);
    START_DEVICE_FAKE_OR_SKIP(edge, 2, 0x8810);
    AddLoggedIn({"Boiler", "127.0.89.2", 0x7001, 1});
    AddLoggedIn({"Edge", "127.0.89.3", 0x8810, 2});
    AddLoggedIn({"Boiler again", "127.0.89.2", 0x7001, 1}); // the same address: the next batch
    AddLoggedIn({"Press", "127.0.89.9", 0x3100, 9});
    // Row 2 shares row 0's address and waits for the next batch, by which time the waits of the
    // run have moved the clock on.
    auto page = MakePage<CMassDeployTimeSyncPage>({0, 1, 2});
    EXPECT_EQ(page->DeviceList()->GetItemCount(), 3); // no K3100 row
    page->Run();
    for (int row : {0, 1, 2})
        EXPECT_EQ(Cell(*page, row, CMassDeployTimeSyncPage::kColResult), "Success") << row;
    // The times can be compared with > as plain bytes because the year is the same in both and the
    // bytes after it run from month down to second.
    const std::vector<fakedev::Bytes> unitTimes = TimesSent(unit.device);
    ASSERT_EQ(unitTimes.size(), 2u);
    EXPECT_EQ(unitTimes[0], Moment(2026, 7, 1, 10, 0, 0));
    EXPECT_EQ(TimesSent(edge.device), std::vector<fakedev::Bytes>({Moment(2026, 7, 1, 12, 0, 0)}));
    // The second batch started after the first one's window had ticked.
    EXPECT_GT(unitTimes[1], unitTimes[0]);
    EXPECT_EQ(log.Lines().last(), CMassDeployTimeSyncPage::kFinalLine);
}

TEST_F(TimeSyncRunTest, ASystemLogIsNamedWithTheWorkstationsLocalTimeWhenItsJobIsMade)
{
    // 2026-07-01 10:00:00 UTC, 12:00:00 in summer time.
    CSteppingClock moments(&clock, 1782900000000);
    AddLoggedIn({"Boiler", "192.168.1.10", 0x7001, 0xAB});
    auto page = MakePage<CMassDeployRetrieveSystemLogPage>({0});
    // The folder need not exist: the test builds the job and reads its path, without running it.
    page->SetFolder(QStringLiteral("/srv/logs"));
    page->BuildJobs(MassFunction_SystemLog);
    ASSERT_EQ(page->Jobs().Running().size(), 1u);
    EXPECT_EQ(page->Jobs().Running().front()->path,
              "/srv/logs/N-Main_192.168.1.10_00-D0-C9-AB-0C-AB_2026-07-01_12-00-00.txt");
}

TEST_F(TimeSyncRunTest, AManualMomentGoesAsUtcToTheOthersAndAsLocalTimeToTheEdgeController)
{
    CSteppingClock moments(&clock, 1782900000000);
    const fakedev::EdgeSecrets secrets = EdgeTestSecrets();
    ASSERT_EQ(Korvu_SetProtocolSecrets(kTestMask, secrets.key.data(), secrets.iv.data()), 0);
    FakeUnit unit("127.0.90.2", kTestMask), edge("127.0.90.3", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(unit, 1);
    edge.model.EnableEdgeController(secrets);
    START_DEVICE_FAKE_OR_SKIP(edge, 2, 0x8810);
    AddLoggedIn({"Boiler", "127.0.90.2", 0x7001, 1});
    CDevice* edgeDevice = AddLoggedIn({"Edge", "127.0.90.3", 0x8810, 2});
    auto page = MakePage<CMassDeployTimeSyncPage>({0, 1});
    page->SetSyncWithPC(false);
    // 24 December 2026, 18:30:15 local (winter time): 17:30:15 UTC.
    const DeviceDateTime utc{2026, 12, 0, 24, 17, 30, 15, 0};
    const DeviceDateTime local{2026, 12, 0, 24, 18, 30, 15, 0};
    // The page gets both forms of the moment and picks one by the device. The fixed clock,
    // standing in July, plays no part while syncing with the PC is off.
    page->SetDeployTime(utc, local);
    page->Run();
    EXPECT_EQ(TimesSent(unit.device), std::vector<fakedev::Bytes>({Moment(2026, 12, 24, 17, 30, 15)}));
    EXPECT_EQ(TimesSent(edge.device), std::vector<fakedev::Bytes>({Moment(2026, 12, 24, 18, 30, 15)}));
    // Back to the workstation's clock: summer time, no milliseconds, no day of week.
    page->SetSyncWithPC(true);
    const DeviceDateTime now = page->TimeFor(*edgeDevice);
    // The hour alone is checked because the waits of the run may have moved the clock some way
    // past 12:00:00.
    EXPECT_EQ(now.hour, 12);
    EXPECT_EQ(now.dayOfWeek, 0);
    EXPECT_EQ(now.milliseconds, 0);
}

} // namespace
