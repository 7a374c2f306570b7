// Runs of the restart and factory-default pages against fake devices on their own loopback
// addresses: each ticked row's job connects, logs in, sends its command and is reported in its
// row and the log; the address entries go, every connection closes.

#include "MassDeployWriteSupport.h"

#include "MassDeployReset2DefaultPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <QThreadPool>

#include <dirent.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

using Page = CMassDeployRestartPage;

bool HasTableEntry(const char* ip)
{
    return CStubNeighbours::HasEntry(ip);
}

TEST_F(MassDeployRunTest, ARestartRunsEveryTickedDeviceOnceAndReportsItsRow)
{
    FakeUnit first("127.0.41.2", kTestMask), second("127.0.41.3", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(first, 1);
    START_DEVICE_FAKE_OR_SKIP(second, 2);
    AddLoggedIn({"Boiler", "127.0.41.2", 0x7001, 1});
    AddLoggedIn({"Valve", "127.0.41.9", 0x3100, 9});
    AddLoggedIn({"Pump", "127.0.41.3", 0x7001, 2});
    AddLoggedIn({"Spare", "127.0.41.4", 0x7001, 4});
    const uint8_t mac[6] = {0x00, 0xD0, 0xC9, 0xAB, 0x0C, 1};
    Dalvo_TableAdd("127.0.41.2", mac);
    Dalvo_TableAdd("127.0.41.3", mac);

    auto page = MakePage<Page>({0, 1, 2});
    EXPECT_EQ(page->Run(), 0);

    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Success");
    EXPECT_EQ(Cell(*page, 2, Page::kColResult), "Success");
    EXPECT_EQ(Cell(*page, 0, Page::kColLock), "N");
    // The K3100 row gets no job, the unticked row nothing.
    EXPECT_EQ(Cell(*page, 1, Page::kColResult), "");
    EXPECT_EQ(Cell(*page, 3, Page::kColResult), "");
    EXPECT_EQ(CountOf(first.device, 30002), 1u);
    EXPECT_EQ(CountOf(second.device, 30002), 1u);
    EXPECT_EQ(log.Lines(), QStringList({Line(0, "Korvu_Disconnect", "Success."), Line(2, "Korvu_Disconnect", "Success."),
                                        "Mass Deploy Restart Finished."}));
    EXPECT_FALSE(HasTableEntry("127.0.41.2"));
    EXPECT_FALSE(HasTableEntry("127.0.41.3"));
    EXPECT_TRUE(page->Jobs().Empty());
}

TEST_F(MassDeployRunTest, EachFailureEndsItsOwnRowAndLeavesTheOthersSound)
{
    struct Case {
        const char* name;
        const char* ip;
        bool login;
        fakedev::CFakeDevice::Fault fault;
        bool listening;
        const char* password;
        bool refuseRestart;
        const char* result;
        const char* lock;
        QString line; // the job's own line, empty for none
        bool disconnect;
        // The connection check's announcement passes, the session's is refused.
        bool refuseSecondClientType = false;
    };
    const std::vector<Case> cases = {
        {"sound", "127.0.42.2", true, fakedev::CFakeDevice::Fault::None, true, kRunPassword, false, "Success", "N", {}, true},
        {"no login", "127.0.42.3", false, fakedev::CFakeDevice::Fault::None, true, kRunPassword, false, "Failed", "N",
         QStringLiteral("No.1 Error:\r\nDevice login \"Username\" or \"Password\" field is required.\r\n\r\n"), false},
        {"refused connection", "127.0.42.4", true, fakedev::CFakeDevice::Fault::None, false, kRunPassword, false, "Failed",
         "N", QStringLiteral("No.2 Korvu_Connect return "), false},
        {"silence", "127.0.42.5", true, fakedev::CFakeDevice::Fault::Silence, true, kRunPassword, false, "Failed", "N",
         QStringLiteral("No.3 Korvu_Connect return "), false},
        {"wrong CRC", "127.0.42.6", true, fakedev::CFakeDevice::Fault::WrongCrc, true, kRunPassword, false, "Failed", "N",
         QStringLiteral("No.4 Korvu_Connect return "), false},
        {"short reply", "127.0.42.7", true, fakedev::CFakeDevice::Fault::ShortReply, true, kRunPassword, false, "Failed",
         "N", QStringLiteral("No.5 Korvu_Connect return "), false},
        {"lost mid-reply", "127.0.42.8", true, fakedev::CFakeDevice::Fault::CloseMidReply, true, kRunPassword, false,
         "Failed", "N", QStringLiteral("No.6 Korvu_Connect return "), false},
        {"login refused", "127.0.42.9", true, fakedev::CFakeDevice::Fault::None, true, "Other_Pw1", false, "Failed", "Y",
         QStringLiteral("No.7 Korvu_VerifyUserNamePwd return "), false},
        {"restart refused", "127.0.42.10", true, fakedev::CFakeDevice::Fault::None, true, kRunPassword, true, "Failed",
         "N", {}, true},
        {"client type refused", "127.0.42.12", true, fakedev::CFakeDevice::Fault::None, true, kRunPassword, false,
         "Failed", "N", {}, true, true},
        {"second sound", "127.0.42.11", true, fakedev::CFakeDevice::Fault::None, true, kRunPassword, false, "Success",
         "N", {}, true},
    };
    std::vector<std::unique_ptr<FakeUnit>> fakes;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const auto macLast = static_cast<uint8_t>(10 + i);
        if (c.listening) {
            auto unit = std::make_unique<FakeUnit>(c.ip, kTestMask);
            START_DEVICE_FAKE_OR_SKIP(*unit, macLast);
            unit->device.SetFault(c.fault);
            if (c.refuseRestart)
                unit->model.SetStatus(30002, 0x8001);
            if (c.refuseSecondClientType) {
                auto announcements = std::make_shared<std::atomic<int>>(0);
                unit->device.SetHandler(30604, [announcements](const fakedev::Request&) {
                    return ++*announcements == 1 ? fakedev::Bytes{0x00, 0x00} : fakedev::Bytes{0x01, 0x80};
                });
            }
            fakes.push_back(std::move(unit));
        }
        CDevice* device = AddDevice({c.name, c.ip, 0x7001, macLast});
        if (c.login)
            SetLogin(device, "admin", c.password);
    }
    std::vector<int> all;
    for (size_t i = 0; i < cases.size(); ++i)
        all.push_back(static_cast<int>(i));
    auto page = MakePage<Page>(all);
    EXPECT_EQ(page->Run(), 0);

    const QStringList lines = log.Lines();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const int row = static_cast<int>(i);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cell(*page, row, Page::kColResult), c.result);
        EXPECT_EQ(Cell(*page, row, Page::kColLock), c.lock);
        QStringList own;
        for (const QString& line : lines)
            if (line.startsWith(QStringLiteral("No.%1 ").arg(row)))
                own.append(line);
        QStringList expected;
        if (!c.line.isEmpty())
            expected.append(c.line);
        if (c.disconnect)
            expected.append(Line(row, "Korvu_Disconnect", "Success."));
        ASSERT_EQ(own.size(), expected.size()) << own.join('|').toStdString();
        for (int k = 0; k < own.size(); ++k)
            EXPECT_TRUE(own[k].startsWith(expected[k])) << own[k].toStdString();
    }
    EXPECT_EQ(lines.last(), "Mass Deploy Restart Finished.");
}

TEST_F(MassDeployRunTest, ARefusedAddressTableEntryFailsTheJobBeforeAnyContact)
{
    FakeUnit unit("127.0.43.2", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(unit, 1);
    AddLoggedIn({"Boiler", "127.0.43.2", 0x7001, 1});
    CListedInterfaceTable none; // no interface to choose
    auto page = MakePage<Page>({0});
    page->Run();
    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Failed");
    EXPECT_EQ(log.Lines(), QStringList({"No.0 Add routing table\r\n", "Mass Deploy Restart Finished."}));
    EXPECT_EQ(unit.device.ConnectionCount(), 0u);
}

TEST_F(MassDeployRunTest, AGatewayDeviceIsReachedThroughItsGatewayByItsMac)
{
    fakedev::CFakeDevice gateway("127.0.44.9", 9400);
    std::mutex lock;
    std::vector<uint16_t> inner;
    gateway.AddInnerDevice(FixtureMac(3), [&](const fakedev::Request& request) {
        std::lock_guard<std::mutex> hold(lock);
        inner.push_back(request.frame.command);
        return fakedev::Bytes{0x00, 0x00};
    });
    if (!gateway.Start())
        GTEST_SKIP() << "cannot bind 127.0.44.9:9400: " << gateway.Error();
    AddLoggedIn({"Pump", "192.168.9.20", 0x7001, 3, 0, "GW-North", "127.0.44.9", 9400});
    const uint8_t mac[6] = {0x00, 0xD0, 0xC9, 0xAB, 0x0C, 3};
    Dalvo_TableAdd("127.0.44.9", mac);

    auto page = MakePage<Page>({0});
    page->Run();
    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Success");
    {
        std::lock_guard<std::mutex> hold(lock);
        EXPECT_EQ(inner, std::vector<uint16_t>({30604, 30400, 30002}));
    }
    EXPECT_EQ(log.Lines(), QStringList({Line(0, "Korvu_Disconnect", "Success."), "Mass Deploy Restart Finished."}));
    EXPECT_FALSE(HasTableEntry("127.0.44.9"));
}

TEST_F(MassDeployRunTest, AnEdgeControllerLogsInWithItsOwnLoginDirectOrThroughAGateway)
{
    const fakedev::EdgeSecrets secrets = EdgeTestSecrets();
    ASSERT_EQ(Korvu_SetProtocolSecrets(kTestMask, secrets.key.data(), secrets.iv.data()), 0);
    FakeUnit direct("127.0.48.2", kTestMask);
    direct.model.EnableEdgeController(secrets);
    START_DEVICE_FAKE_OR_SKIP(direct, 1, 0x8810);
    // Behind a gateway the controller is reached at the gateway's address and port.
    fakedev::CFakeDevice gateway("127.0.48.9", 9401);
    std::mutex lock;
    std::vector<uint16_t> inner;
    gateway.AddInnerDevice(FixtureMac(2), EdgeBehindGateway(secrets, lock, inner));
    if (!gateway.Start())
        GTEST_SKIP() << "cannot bind 127.0.48.9:9401: " << gateway.Error();
    AddLoggedIn({"Edge", "127.0.48.2", 0x8810, 1});
    AddLoggedIn({"Far edge", "192.168.9.30", 0x8810, 2, 0, "GW-South", "127.0.48.9", 9401});

    auto page = MakePage<Page>({0, 1});
    page->Run();
    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Success");
    EXPECT_EQ(Cell(*page, 1, Page::kColResult), "Success");
    EXPECT_EQ(CountOf(direct.device, 30405), 1u);
    EXPECT_EQ(CountOf(direct.device, 30400), 0u);
    EXPECT_EQ(CountOf(direct.device, 30002), 1u);
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(inner, std::vector<uint16_t>({30604, 30405, 30002}));
}

TEST_F(MassDeployRunTest, AFactoryDefaultGivesTheDefaultAddressAndARefusedOneKeepsIt)
{
    FakeUnit taken("127.0.45.2", kTestMask), refused("127.0.45.3", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(taken, 1);
    START_DEVICE_FAKE_OR_SKIP(refused, 2);
    refused.model.SetStatus(30003, 0x8001);
    CDevice* first = AddLoggedIn({"Boiler", "127.0.45.2", 0x7001, 1});
    CDevice* second = AddLoggedIn({"Pump", "127.0.45.3", 0x7001, 2});

    auto page = MakePage<CMassDeployReset2DefaultPage>({0, 1});
    page->Run();
    EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Success");
    EXPECT_EQ(Cell(*page, 0, Page::kColAddress), "192.168.127.253");
    EXPECT_STREQ(first->GetRecord().IP, "192.168.127.253");
    EXPECT_EQ(Cell(*page, 1, Page::kColResult), "Failed");
    EXPECT_EQ(Cell(*page, 1, Page::kColAddress), "127.0.45.3");
    EXPECT_STREQ(second->GetRecord().IP, "127.0.45.3");
    EXPECT_EQ(CountOf(taken.device, 30003), 1u);
    EXPECT_EQ(CountOf(refused.device, 30003), 1u);
    EXPECT_EQ(log.Lines().last(), "Mass Deploy Factory Reset Finished.");
    // The entry of the address the job used goes, not the default one.
    EXPECT_FALSE(HasTableEntry("127.0.45.2"));
}

TEST_F(MassDeployRunTest, AClassBDeviceFailsOnlyWhenItsSearchCommandFailsOtherwiseThanUnsupported)
{
    AddModel({QStringLiteral("C-MAIN"), {{"Model", "C-Main"}, {"HWID", "0x7b01"}, {"CellularMode", "20"}}, {"GeneralInfo"}});
    const struct {
        const char* name;
        uint16_t status; // of the session's search command; the connection check's own passes
        const char* result;
    } cases[] = {
        {"answered", 0x0000, "Success"},
        {"not supported", 0x8100, "Success"},
        {"failed", 0x8001, "Failed"},
    };
    std::vector<std::unique_ptr<FakeUnit>> fakes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string ip = "127.0.71." + std::to_string(i + 2);
        auto unit = std::make_unique<FakeUnit>(ip, kTestMask);
        const auto macLast = static_cast<uint8_t>(20 + i);
        fakedev::SearchAnswer answer;
        answer.serverName = "Cell";
        answer.mac = FixtureMac(macLast);
        answer.modHwId = 0x7b01;
        fakedev::Bytes first{0x00, 0x00};
        const fakedev::Bytes record = fakedev::EncodeSearchAnswer(answer);
        first.insert(first.end(), record.begin(), record.end());
        auto asked = std::make_shared<std::atomic<int>>(0);
        const uint16_t status = cases[i].status;
        unit->device.SetHandler(30605, [asked, first, status](const fakedev::Request&) {
            if (++*asked == 1 || status == 0)
                return first;
            return fakedev::Bytes{static_cast<uint8_t>(status & 0xFF), static_cast<uint8_t>(status >> 8)};
        });
        unit->model.AddAccount("admin", kRunPassword);
        if (!unit->Start())
            GTEST_SKIP() << "cannot bind " << ip << ":10124";
        fakes.push_back(std::move(unit));
        AddLoggedIn({cases[i].name, fakes.back()->device.Address().c_str(), 0x7b01, macLast});
    }
    auto page = MakePage<Page>({0, 1, 2});
    page->Run();
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        SCOPED_TRACE(cases[row].name);
        EXPECT_EQ(Cell(*page, row, Page::kColResult), cases[row].result);
        EXPECT_EQ(Cell(*page, row, Page::kColLock), "N");
        // Both searches reached the device; a failed one ends the job before its restart, with no
        // line of its own: only the open connection's closing line.
        EXPECT_EQ(CountOf(fakes[static_cast<size_t>(row)]->device, 30605), 2u);
        EXPECT_EQ(CountOf(fakes[static_cast<size_t>(row)]->device, 30002), cases[row].status == 0x8001 ? 0u : 1u);
    }
    EXPECT_EQ(log.Lines(), QStringList({Line(0, "Korvu_Disconnect", "Success."), Line(1, "Korvu_Disconnect", "Success."),
                                        Line(2, "Korvu_Disconnect", "Success."), "Mass Deploy Restart Finished."}));
}

// The progress ticker's one-second sleeps take a little real time each, and are counted, so a test
// can tell after how many ticks the window closed; every other sleep passes at once.
class CTickCountingClock final : public IClock {
public:
    static constexpr uint32_t kTickMs = 1000;
    explicit CTickCountingClock(IClock* after) : m_after(after) { SetClock(this); }
    ~CTickCountingClock() override { SetClock(m_after); }
    uint32_t TickMs() override { return m_after->TickMs(); }
    int64_t NowUnixMs() override { return m_after->NowUnixMs(); }
    void SleepMs(uint32_t ms) override
    {
        if (ms == kTickMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::lock_guard<std::mutex> hold(m_lock);
            ++m_ticks;
            m_ticked.notify_all();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int Ticks() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_ticks;
    }
    // A bounded real wait until the ticker has slept count times.
    bool WaitForTicks(int count, int timeoutMs) const
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_ticked.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return m_ticks >= count; });
    }

private:
    IClock* m_after; // the real tick counts, and the clock installed again afterwards
    mutable std::mutex m_lock;
    mutable std::condition_variable m_ticked;
    int m_ticks = 0;
};

TEST_F(MassDeployRunTest, TheProgressWindowClosesATickAfterTheLastJobOrAtTheTimeOutWhileOneRuns)
{
    const struct {
        const char* name;
        const char* timeout; // Profile.ini Timeout, seconds: the window's span in ticks
        int answerAfterTicks; // the restart is answered once the ticker slept this often
        int extraWaitMs;      // and this much later
        int minTicks;
        int maxTicks;
    } cases[] = {
        {"jobs end early", "20", 3, 0, 3, 5},
        {"a job outlasts the time-out", "5", 5, 400, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDeviceMgr::GetInstance()->RemoveAll();
        log.Clear();
        SetSearchTimeout(QString::fromLatin1(c.timeout));
        CTickCountingClock ticks(&clock);
        FakeUnit unit("127.0.49.2", kTestMask);
        START_DEVICE_FAKE_OR_SKIP(unit, 1);
        std::atomic<int> ticksAtAnswer{-1};
        unit.device.SetHandler(30002, [&](const fakedev::Request&) {
            ticks.WaitForTicks(c.answerAfterTicks, 10000);
            std::this_thread::sleep_for(std::chrono::milliseconds(c.extraWaitMs));
            ticksAtAnswer = ticks.Ticks();
            return fakedev::Bytes{0x00, 0x00};
        });
        AddLoggedIn({"Boiler", "127.0.49.2", 0x7001, 1});
        auto page = MakePage<Page>({0});
        page->Run();
        // The row shows the job's own end: the user-interface thread waited for it.
        EXPECT_EQ(Cell(*page, 0, Page::kColResult), "Success");
        EXPECT_GE(ticks.Ticks(), c.minTicks);
        EXPECT_LE(ticks.Ticks(), c.maxTicks);
        if (c.extraWaitMs > 0) {
            // The ticker had ended (at the time-out) before the device answered.
            EXPECT_EQ(ticksAtAnswer.load(), ticks.Ticks());
        }
        EXPECT_EQ(log.Lines().last(), "Mass Deploy Restart Finished.");
    }
}

TEST_F(MassDeployRunTest, NothingTickedGivesTheFinalLineOnly)
{
    AddLoggedIn({"Boiler", "127.0.46.2", 0x7001, 1});
    auto page = MakePage<Page>({});
    EXPECT_EQ(page->Run(), 0);
    EXPECT_EQ(log.Lines(), QStringList({"Mass Deploy Restart Finished."}));
}

size_t OpenDescriptors()
{
    size_t count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

TEST_F(MassDeployRunTest, TwoHundredDevicesLoseNoResultAndLeakNoDescriptor)
{
    constexpr int kDevices = 200;
    // Nothing here is meant to time out. Two hundred jobs and their fakes' threads share one
    // process, beside a parallel test run under the sanitizers: there a reply can come later than
    // the fixture's one-second connection check allows, and the row fails its check although
    // nothing was lost. The check gets ten seconds here; a reply that never comes still fails.
    SetSearchTimeout(QStringLiteral("10"));
    // The first round makes what the process keeps once made (the library's and the toolkit's own
    // descriptors); a second round over new fakes must leave the count where the first left it.
    std::vector<size_t> counts;
    for (int round = 0; round < 2; ++round) {
        CDeviceMgr::GetInstance()->RemoveAll();
        log.Clear();
        std::vector<std::unique_ptr<FakeUnit>> fakes;
        std::vector<int> all;
        for (int i = 0; i < kDevices; ++i) {
            const std::string ip = "127.0.50." + std::to_string(i + 1);
            auto unit = std::make_unique<FakeUnit>(ip, kTestMask);
            unit->model.AddAccount("admin", kRunPassword);
            fakedev::SearchAnswer answer;
            answer.mac = {0x00, 0xD0, 0xC9, 0xAB, 0x0D, static_cast<uint8_t>(i)};
            answer.modHwId = 0x7001;
            unit->model.SetSearchAnswer(fakedev::EncodeSearchAnswer(answer));
            if (!unit->Start())
                GTEST_SKIP() << "cannot bind " << ip << ":10124";
            fakes.push_back(std::move(unit));
            SearchResultEntry entry;
            std::strncpy(entry.record.IP, ip.c_str(), sizeof entry.record.IP - 1);
            std::memcpy(entry.record.MAC, answer.mac.data(), 6);
            entry.record.ModHwId = 0x7001;
            SetLogin(CDeviceMgr::GetInstance()->AddFromSearchEntry(entry), "admin", kRunPassword);
            all.push_back(i);
        }
        auto page = MakePage<Page>(all);
        const auto started = std::chrono::steady_clock::now();
        page->Run();
        const auto runMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        // Row by row, so that a row that did not succeed shows what it got instead, with its log
        // line and how long the run took.
        for (int row = 0; row < kDevices; ++row)
            EXPECT_EQ(Cell(*page, row, Page::kColResult), "Success")
                << "round " << round << ", run of " << runMs << " ms, row " << row << ": "
                << log.Lines().filter(QStringLiteral("No.%1 ").arg(row)).join(u'|').toStdString();
        for (int i = 0; i < kDevices; ++i)
            EXPECT_EQ(CountOf(fakes[static_cast<size_t>(i)]->device, 30002), 1u) << i;
        EXPECT_EQ(log.Lines().size(), kDevices + 1);
        page.reset();
        fakes.clear();
        // Windows the run closed are deleted by the event loop, and the fakes' last connections
        // close on their own threads: let both finish (bounded) before counting. A descriptor
        // that is really kept never comes back, so the second round still has to return to the
        // first one's count.
        // The toolkit paints large areas on its shared thread pool, whose threads each hold an
        // event descriptor until they expire half a minute later; a busy machine needs more of
        // them at once. They are the toolkit's, not the run's: let them go before each count.
        QThreadPool::globalInstance()->waitForDone(10000);
        size_t count = OpenDescriptors();
        for (int wait = 0; wait < 200 && (round == 0 || count > counts[0]); ++wait) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            QThreadPool::globalInstance()->waitForDone(100);
            QThread::msleep(10);
            count = OpenDescriptors();
            if (round == 0 && wait >= 20)
                break;
        }
        counts.push_back(count);
    }
    // A descriptor kept per device or per job would grow the count by about a round's 200; the
    // toolkit may still open one or two of its own on the way, which is no leak of this engine.
    EXPECT_LE(counts[1], counts[0] + 2);
}

} // namespace
