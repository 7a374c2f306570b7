// Runs of the configuration update page against fake devices on their own loopback addresses:
// the file each device receives and its kind, the wait for the device's state, the firmware that
// skips it, a cut upload, and the edge controller that restarts, comes back (perhaps at the
// address its file gives it) and is logged in again.

#include "MassDeployWriteSupport.h"

#include "MassDeployImportPage.h"
#include "MassDeployRestartWait.h"
#include "MassDeploySession.h"

#include "CfgFile.h"
#include "DeviceMgr.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace {

using Page = CMassDeployImportPage;

// The tests share one order of steps: script and start the fake, add a device at its address, make
// the page with the rows that take part, choose the files, run. The page then talks to the fake
// over loopback, and the checks read the cells, the log and what the fake received.
class ImportRunTest : public MassDeployRunTest {
protected:
    // Adds the model with hardware id 0x350, which the firmware test uses for its devices and its
    // file.
    ImportRunTest()
    {
        AddModel({QStringLiteral("S-MAIN"), {{"Model", "S-Main"}, {"HWID", "0x350"}}, {"GeneralInfo"}});
    }
    // A configuration for the product id, in its container.
    QString ConfigFile(const char* name, uint16_t productId, size_t padding = 0)
    {
        // The id has to equal the device's product id, or the row is refused before any upload.
        // The padding only makes the file longer, so that its upload needs more than one chunk.
        QByteArray xml = "<?xml version=\"1.0\"?>\n<Project><Product><SystemInformation ModHwId=\""
                         + QByteArray::fromStdString(QString::asprintf("0x%x", productId).toStdString())
                         + "\"/><Pad Text=\"" + QByteArray(static_cast<qsizetype>(padding), 'p') + "\"/></Product></Project>\n";
        return m_folders.WriteFile(QString::fromLatin1(name), MakeCfgContainer(xml));
    }
    // Sets the cell and the device's path together, the same pair the page's own chooser leaves
    // behind, without opening a chooser.
    static void Choose(Page& page, int row, const QString& path)
    {
        page.DeviceList()->SetItemText(row, Page::kColFile, path);
        page.DeviceOfRow(row)->SetKeyFilePath(path);
    }
    // Counts the state queries, command 30004, that reached the fake.
    static size_t Polls(const fakedev::CFakeDevice& device) { return CountOf(device, 30004); }
};

// Runs the same upload twice. With the network settings the file arrives as kind 5, without them
// as kind 10, and its bytes are the same both times.
TEST_F(ImportRunTest, TheChosenFileGoesOutByteForByteWithOrWithoutTheNetworkSettings)
{
    for (int overwrite : {1, 0}) {
        SCOPED_TRACE(overwrite);
        // Without this, the Boiler of the first pass would still be in the list and row 0 would
        // not be the device of this pass.
        CDeviceMgr::GetInstance()->RemoveAll();
        log.Clear();
        FakeUnit unit("127.0.74.2", kTestMask);
        START_DEVICE_FAKE_OR_SKIP(unit, 1);
        // The wait ends at '2', so these three answers account for the three polls expected below.
        unit.model.ScriptStates({'0', '1', '2'});
        AddLoggedIn({"Boiler", "127.0.74.2", 0x7001, 1});
        const QString file = ConfigFile("unit.cfg", 0x7001);
        auto page = MakePage<Page>({0});
        page->SetOverwriteNetwork(overwrite);
        Choose(*page, 0, file);
        EXPECT_EQ(page->Run(), 0);
        EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Success");
        EXPECT_EQ(Cell(*page, 0, Page::kColLock), "N");
        const uint8_t kind = overwrite ? 5 : 10;
        EXPECT_TRUE(unit.model.Completed(kind));
        // The other kind must be absent, which shows that the file went out under one kind and not
        // both.
        EXPECT_FALSE(unit.model.HasFile(overwrite ? 10 : 5));
        EXPECT_EQ(AsQBytes(unit.model.File(kind)), CTestFolders::ReadFile(file));
        EXPECT_EQ(Polls(unit.device), 3u);
        EXPECT_EQ(log.Lines(), QStringList({Line(0, "Korvu_Disconnect", "Success."), Page::kFinalLine}));
        EXPECT_EQ(Cell(*page, 0, Page::kColAddress), "127.0.74.2");
        // The span of the batch's window: 25 s at the least.
        EXPECT_EQ(page->PageTimeoutMs(), 25000);
    }
}

// The profile's 40 seconds exceed the 25 second minimum, so they become the span of 40000 ms. No
// row takes part, so no fake is needed at the device's address and the log holds just the final
// line.
TEST_F(ImportRunTest, ALongerProfileTimeOutStretchesTheWindowsSpan)
{
    SetSearchTimeout(QStringLiteral("40"));
    AddLoggedIn({"Boiler", "127.0.74.9", 0x7001, 1});
    auto page = MakePage<Page>({});
    page->Run();
    EXPECT_EQ(page->PageTimeoutMs(), 40000);
    EXPECT_EQ(log.Lines(), QStringList({Page::kFinalLine}));
}

TEST_F(ImportRunTest, TheStateWaitEndsAtStateTwoAndGivesUpAsThePartSays)
{
    // The last scripted answer is repeated once the list runs out, so a single '1' serves all 300
    // polls of the third case. At 1010 ms apart they span about 303 seconds, the five minutes in
    // its name.
    const struct {
        const char* name;
        std::vector<uint8_t> states;
        // A value other than 0 makes the state query itself fail. The wait then gives up at the
        // fourth failed poll.
        uint16_t queryStatus;
        const char* result;
        size_t polls;
    } cases[] = {
        {"reaches 2", {'0', '1', '1', '2'}, 0, "Success", 4},
        {"goes above 2", {'1', '3'}, 0, "Failed", 2},
        {"stays below 2 for five minutes", {'1'}, 0, "Failed", 300},
        {"the query keeps failing", {'0'}, 0x8001, "Failed", 4},
    };
    // The fakes are held through pointers, so they stay alive for the whole run and do not move
    // when the vector grows.
    std::vector<std::unique_ptr<FakeUnit>> fakes;
    std::vector<int> rows;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string ip = "127.0.75." + std::to_string(i + 2);
        auto unit = std::make_unique<FakeUnit>(ip, kTestMask);
        START_DEVICE_FAKE_OR_SKIP(*unit, static_cast<uint8_t>(10 + i));
        unit->model.ScriptStates(cases[i].states);
        if (cases[i].queryStatus)
            unit->model.SetStatus(30004, cases[i].queryStatus);
        fakes.push_back(std::move(unit));
        AddLoggedIn({cases[i].name, fakes.back()->device.Address().c_str(), 0x7001, static_cast<uint8_t>(10 + i)});
        // The devices are added in the order of the cases, so the case index is also the row
        // number.
        rows.push_back(static_cast<int>(i));
    }
    auto page = MakePage<Page>(rows);
    const QString file = ConfigFile("unit.cfg", 0x7001);
    for (int row : rows)
        Choose(*page, row, file);
    page->Run();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(Cell(*page, static_cast<int>(i), Page::kColResult), cases[i].result);
        EXPECT_EQ(Polls(fakes[i]->device), cases[i].polls);
    }
    // The clock stands in for the wait: one second first, then 1010 ms between polls.
    // Each poll but the one that ends the wait is followed by a pause.
    const std::vector<uint32_t> sleeps = clock.Sleeps();
    // A lower bound for the first second, one for each of the four devices, whereas the pauses
    // between polls are counted exactly.
    EXPECT_GE(std::count(sleeps.begin(), sleeps.end(), 1000u), 4);
    // The terms follow the order of the cases: 4 and 2 equal the polls of the first two, 299 and 3
    // are one fewer than the polls of the last two. Together they make 308.
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 1010u), 4 + 2 + 299 + 3);
    // No line of the page's own for a state that never came.
    EXPECT_EQ(log.Lines().size(), std::size(cases) + 1);
}

// The two versions lie on either side of the limit: 0x0110 skips the wait and 0x0111 does not.
// Both rows end in "Success", so the number of polls is what tells them apart.
TEST_F(ImportRunTest, OldFirmwareOfTheFirstSeriesSkipsTheStateWait)
{
    FakeUnit old("127.0.76.2", kTestMask), current("127.0.76.3", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(old, 1, 0x350);
    START_DEVICE_FAKE_OR_SKIP(current, 2, 0x350);
    // A state of '2' at the first query ends the wait after one poll. The old device needs no
    // script because it is not asked.
    current.model.ScriptStates({'2'});
    AddLoggedIn({"Old", "127.0.76.2", 0x350, 1})->GetSearchRecord()->record.FWVersion = 0x0110;
    AddLoggedIn({"Current", "127.0.76.3", 0x350, 2})->GetSearchRecord()->record.FWVersion = 0x0111;
    auto page = MakePage<Page>({0, 1});
    const QString file = ConfigFile("unit.cfg", 0x350);
    Choose(*page, 0, file);
    Choose(*page, 1, file);
    page->Run();
    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Success");
    EXPECT_EQ(Cell(*page, 1, Page::kColResult), "Success");
    EXPECT_EQ(Polls(old.device), 0u);
    EXPECT_EQ(Polls(current.device), 1u);
}

TEST_F(ImportRunTest, AnUploadTheDeviceCutsFailsItsRowAndTheRestSucceed)
{
    FakeUnit cut("127.0.77.2", kTestMask), sound("127.0.77.3", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(cut, 1);
    START_DEVICE_FAKE_OR_SKIP(sound, 2);
    // The fake drops the connection after the first chunk, and the 5000 characters of padding
    // below make sure that more was still to come.
    cut.model.DisconnectAfterChunks(1);
    sound.model.ScriptStates({'2'});
    AddLoggedIn({"Cut", "127.0.77.2", 0x7001, 1});
    AddLoggedIn({"Sound", "127.0.77.3", 0x7001, 2});
    auto page = MakePage<Page>({0, 1});
    const QString file = ConfigFile("large.cfg", 0x7001, 5000);
    Choose(*page, 0, file);
    Choose(*page, 1, file);
    page->Run();
    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Failed");
    EXPECT_EQ(Cell(*page, 1, Page::kColResult), "Success");
    EXPECT_FALSE(cut.model.Completed(5));
    // After a failed upload the state wait is not entered at all.
    EXPECT_EQ(Polls(cut.device), 0u);
    // The second device receives the whole file, although the upload to the first one broke off.
    EXPECT_EQ(AsQBytes(sound.model.File(5)), CTestFolders::ReadFile(file));
}

// ---- the edge controller ----------------------------------------------------------------------------

class EdgeImportRunTest : public ImportRunTest {
protected:
    // The library gets the same key and initial vector that StartEdge gives the fake, as the two
    // ends have to agree on them. The member is already initialised when this body runs.
    EdgeImportRunTest() { Korvu_SetProtocolSecrets(kTestMask, m_secrets.key.data(), m_secrets.iv.data()); }
    // The controller's configuration: its network record gives the address.
    QString EdgeFile(const char* address)
    {
        const std::string text = std::string("{\"ip_address\":\"") + address + "\",\"mask\":\"255.0.0.0\"}";
        const fakedev::Bytes file = fakedev::EdgeConfigFile(
            {fakedev::EdgeConfigRecord(0, "{}", m_secrets), fakedev::EdgeConfigRecord(1, text, m_secrets)}, 2);
        return m_folders.WriteFile(QStringLiteral("edge.cfg"), AsQBytes(file));
    }
    // The model is set up before the start, so the fake is ready for its first request. The result
    // is false when the start fails, and the callers then skip the test instead of failing it.
    bool StartEdge(FakeUnit& unit, uint8_t macLast)
    {
        unit.model.EnableEdgeController(m_secrets);
        unit.model.ScriptStates({'2'});
        return StartDeviceFake(unit, macLast, 0x8810);
    }

    fakedev::EdgeSecrets m_secrets = EdgeTestSecrets();
    // Runs the restart waits on the fixture's clock and lets a test count the pauses of a given
    // length.
    CRestartWaitClock m_restartClock{&clock};
};

TEST_F(EdgeImportRunTest, TheControllerRestartsComesBackAndIsLoggedInAgainBeforeItsStateIsAsked)
{
    FakeUnit unit("127.0.78.2", kTestMask);
    unit.model.ScriptRestart(50);
    if (!StartEdge(unit, 1))
        GTEST_SKIP() << "cannot bind 127.0.78.2:10124";
    AddLoggedIn({"Edge", "127.0.78.2", 0x8810, 1});
    auto page = MakePage<Page>({0});
    page->SetOverwriteNetwork(0);
    Choose(*page, 0, EdgeFile("127.0.78.9"));
    page->Run();
    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Success");
    EXPECT_EQ(unit.device.RestartCount(), 1u);
    EXPECT_TRUE(unit.model.Completed(10));
    // Two logins, each on a session of its own; the state is asked on the second.
    EXPECT_EQ(CountOf(unit.device, 30405), 2u);
    EXPECT_EQ(Polls(unit.device), 1u);
    EXPECT_EQ(m_restartClock.CountOf(3000), 1u);
    // An edge controller in the batch gives its window a minute at the least.
    EXPECT_EQ(page->PageTimeoutMs(), 60000);
    EXPECT_EQ(Cell(*page, 0, Page::kColAddress), "127.0.78.2");
    EXPECT_EQ(log.Lines(), QStringList({Line(0, "Korvu_Disconnect", "Success."), Page::kFinalLine}));
}

// Both cases upload the same file and differ in whether the controller returns. The row and the
// device record take the new address after a successful return and keep the old one otherwise.
TEST_F(EdgeImportRunTest, WithTheNetworkSettingsTheControllerMovesToItsFilesAddressAndTheRowFollowsOnlyOnSuccess)
{
    const struct {
        const char* name;
        uint32_t awayMs; // the fake is back in time, or never within the attempts
        const char* result;
        const char* address;
    } cases[] = {
        {"back at its new address", 50, "Success", "127.0.79.9"},
        {"never back", 600000, "Failed", "127.0.79.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDeviceMgr::GetInstance()->RemoveAll();
        log.Clear();
        FakeUnit unit("127.0.79.2", kTestMask);
        unit.model.ScriptRestart(c.awayMs, "127.0.79.9");
        if (!StartEdge(unit, 1))
            GTEST_SKIP() << "cannot bind 127.0.79.2:10124";
        CDevice* device = AddLoggedIn({"Edge", "127.0.79.2", 0x8810, 1});
        auto page = MakePage<Page>({0});
        const QString file = EdgeFile("127.0.79.9");
        Choose(*page, 0, file);
        page->Run();
        EXPECT_EQ(Cell(*page, 0, Page::kColResult), c.result);
        EXPECT_EQ(Cell(*page, 0, Page::kColAddress), c.address);
        EXPECT_STREQ(device->GetRecord().IP, c.address);
        // The upload is complete in both cases, so the second one fails because of the missing
        // return and not because of the file.
        EXPECT_EQ(AsQBytes(unit.model.File(5)), CTestFolders::ReadFile(file));
        // Picks the case that does not come back: 600000 is above the limit and 50 is not.
        if (c.awayMs > 1000) {
            // Ten refused attempts, then the connect line; the session it left is none.
            EXPECT_EQ(log.Lines().size(), 2);
            EXPECT_TRUE(log.Lines()[0].startsWith("No.0 Korvu_Connect return ")) << log.Lines()[0].toStdString();
        } else {
            EXPECT_EQ(unit.device.Address(), "127.0.79.9");
            EXPECT_EQ(CountOf(unit.device, 30405), 2u);
        }
        // Neither the old nor the new address may be left with a neighbour entry after the run,
        // whichever way it ended.
        EXPECT_FALSE(CStubNeighbours::HasEntry("127.0.79.2"));
        EXPECT_FALSE(CStubNeighbours::HasEntry("127.0.79.9"));
    }
}

TEST_F(EdgeImportRunTest, ARefusedClientTypeAfterTheRestartIsTriedAgainUpToTenTimes)
{
    // The two values lie on either side of the limit of ten attempts: after nine refusals the
    // tenth attempt succeeds, and after ten there is none left.
    for (int refusals : {9, 10}) {
        SCOPED_TRACE(refusals);
        CDeviceMgr::GetInstance()->RemoveAll();
        log.Clear();
        FakeUnit unit("127.0.80.2", kTestMask);
        unit.model.ScriptRestart(20);
        // The first announcement (the job's own) passes; after the restart the next ones are refused.
        auto announcements = std::make_shared<std::atomic<int>>(0);
        unit.device.SetHandler(30604, [announcements, refusals](const fakedev::Request&) {
            // With nine refusals, announcements 2 to 10 are turned down and number 11 is accepted.
            // With ten, numbers 2 to 11 are turned down. The handler holds its own share of the
            // counter, so the counter lives as long as the handler does.
            const int n = ++*announcements;
            return n >= 2 && n <= 1 + refusals ? fakedev::Bytes{0x01, 0x80} : fakedev::Bytes{0x00, 0x00};
        });
        if (!StartEdge(unit, 1))
            GTEST_SKIP() << "cannot bind 127.0.80.2:10124";
        AddLoggedIn({"Edge", "127.0.80.2", 0x8810, 1});
        auto page = MakePage<Page>({0});
        page->SetOverwriteNetwork(0);
        Choose(*page, 0, EdgeFile("127.0.80.9"));
        page->Run();
        EXPECT_EQ(Cell(*page, 0, Page::kColResult), refusals < 10 ? "Success" : "Failed");
        // Success takes 1 + 9 + 1 + 1 = 12 announcements: the job's own, the refused ones, the
        // accepted one and that of the session that logs in. Failure stops at 1 + 10 = 11, with no
        // session for a login.
        EXPECT_EQ(announcements->load(), refusals < 10 ? 1 + refusals + 1 + 1 : 1 + refusals);
        if (refusals == 10) {
            EXPECT_TRUE(log.Lines()[0].startsWith("No.0 Korvu_Connect return ")) << log.Lines()[0].toStdString();
        }
    }
}

// Calls the connect and restart steps directly, without a page, so the test fills in the job
// itself.
TEST_F(EdgeImportRunTest, AControllerBehindAGatewayIsReachedAgainThroughTheGateway)
{
    fakedev::CFakeDevice gateway("127.0.81.9", 9402);
    // Guards the list of commands, which is filled while the gateway serves requests and read by
    // the test at the end.
    std::mutex lock;
    std::vector<uint16_t> inner;
    gateway.AddInnerDevice(FixtureMac(2), EdgeBehindGateway(m_secrets, lock, inner));
    if (!gateway.Start())
        GTEST_SKIP() << "cannot bind 127.0.81.9:9402: " << gateway.Error();
    CDevice* device = AddLoggedIn({"Far edge", "192.168.9.30", 0x8810, 2, 0, "GW-South", "127.0.81.9", 9402});
    // No page runs here, so the library is initialised by the test before the first connection.
    ASSERT_EQ(Korvu_Init(), 0);
    MassDeployJob job;
    job.device = device;
    job.record = &device->GetRecord();
    std::strcpy(job.address, "192.168.9.30");
    ASSERT_TRUE(ConnectDeviceAndVerify(job));
    EdgeRestartPlan plan;
    plan.renewAddressEntry = true;
    EXPECT_TRUE(RestartAndReconnect(job, plan, "192.168.9.30"));
    EXPECT_EQ(job.result, 0);
    DisConnectDevice(job, &log);
    // Every session went to the gateway's address and port, forwarding to the controller's MAC.
    EXPECT_EQ(gateway.PeerAddresses().size(), 3u);
    std::lock_guard<std::mutex> hold(lock);
    // The commands fall into three sessions. The first announces itself, logs in and sends 30002
    // before the restart; the second just announces itself; the third announces itself and logs in
    // again.
    EXPECT_EQ(inner, std::vector<uint16_t>({30604, 30405, 30002, 30604, 30604, 30405}));
}

} // namespace
