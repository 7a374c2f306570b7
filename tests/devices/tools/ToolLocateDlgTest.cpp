#include "ToolLocateDlg.h"

#include "CheckedToolsTestSupport.h"

#include "Dalvo.h"
#include "LoopbackModbusServer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <thread>

namespace {

using namespace checkedtools;

const fakedev::Bytes kOn{1};
const fakedev::Bytes kOff{0};

class ToolLocateDlgTest : public CheckedToolTest {};

TEST_F(ToolLocateDlgTest, OpeningStartsTheSignalAndClosingStopsIt)
{
    FakeUnit unit("127.0.23.10", kTestMask);
    START_PROVEN_OR_SKIP(unit);
    CToolDevice device(" 127.0.23.10 ");
    {
        CToolLocateDlg dlg(&device, &log);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Locate Device"));
        EXPECT_FALSE(dlg.IsK3100());
        dlg.InitDialog();
        EXPECT_EQ(dlg.IpField()->text(), QStringLiteral("127.0.23.10"));
        EXPECT_EQ(dlg.Note()->text(), QStringLiteral("Note: The Ready LED will blink until the stop button is pressed."));
        EXPECT_EQ(PayloadsOf(unit.device, 30600), std::vector<fakedev::Bytes>{kOn});
        EXPECT_FALSE(dlg.StartButton()->isEnabled());
        EXPECT_TRUE(dlg.StopButton()->isEnabled());
        EXPECT_TRUE(log.Lines().contains(ReturnLine("Korvu_LocateDevice", "Success.")));
        EXPECT_EQ(dlg.Session().Handle(), 0) << "each command closes its session";
        // A loopback address is none of the three private prefixes: no entry from the dialog.
        EXPECT_FALSE(CStubNeighbours::HasEntry("127.0.23.10"));

        dlg.reject();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(PayloadsOf(unit.device, 30600), (std::vector<fakedev::Bytes>{kOn, kOff}));
        EXPECT_TRUE(dlg.StartButton()->isEnabled());
        EXPECT_FALSE(dlg.StopButton()->isEnabled());
        dlg.reject(); // closing while stopped sends nothing
        EXPECT_EQ(RequestsOf(unit.device, 30600).size(), 2u);
    }
    EXPECT_EQ(prompter.Count(), 0u);
    EXPECT_EQ(login.proposals.size(), 0u);
}

TEST_F(ToolLocateDlgTest, ShowingTheDialogStartsAtOnce)
{
    FakeUnit unit("127.0.23.11", kTestMask);
    START_PROVEN_OR_SKIP(unit);
    CToolDevice device("127.0.23.11");
    CToolLocateDlg dlg(&device, &log);
    dlg.show();
    for (int i = 0; i < 500 && RequestsOf(unit.device, 30600).empty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(PayloadsOf(unit.device, 30600), std::vector<fakedev::Bytes>{kOn});
    EXPECT_TRUE(dlg.StopButton()->isEnabled());
}

// A device behind a gateway is reached on the gateway's address and port with forwarding to its
// MAC; only the three private prefixes of its own address get an address-table entry.
TEST_F(ToolLocateDlgTest, GatewayDeviceIsReachedThroughTheGatewayAndPrivatePrefixesGetEntries)
{
    struct Row {
        const char* ip;
        bool entry;
    };
    const Row rows[] = {{"192.168.7.5", true}, {"10.0.0.9", true},    {"172.16.3.3", true},
                        {"172.17.0.5", false}, {"10.0.1.2", false}, {"192.169.0.1", false}};
    FakeUnit gateway("127.0.23.12", kTestMask);
    CInnerDevice inner(gateway.device);
    START_FAKE_OR_SKIP(gateway);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ip);
        dalvo::ClearTable();
        const size_t before = inner.PayloadsOf(30600).size();
        CToolDevice device(row.ip);
        PutBehindGateway(device, "127.0.23.12", 10124);
        CToolLocateDlg dlg(&device, &log);
        dlg.InitDialog();
        EXPECT_EQ(CStubNeighbours::HasEntry(row.ip), row.entry);
        const std::vector<fakedev::Bytes> locates = inner.PayloadsOf(30600);
        ASSERT_EQ(locates.size(), before + 1) << log.Lines().join(QString()).toStdString() << Prompts().join(QString()).toStdString();
        EXPECT_EQ(locates.back(), kOn);
        EXPECT_TRUE(dlg.StopButton()->isEnabled());
    }
    // Nothing went to the gateway itself but the forwarded requests.
    EXPECT_TRUE(RequestsOf(gateway.device, 30600).empty());
    EXPECT_EQ(prompter.Count(), 0u);
}

TEST_F(ToolLocateDlgTest, InvalidAddressDisablesStartYetTheStartRuns)
{
    CToolDevice device("1.2.3");
    CToolLocateDlg dlg(&device, &log);
    dlg.InitDialog();
    EXPECT_TRUE(dlg.IpField()->text().isEmpty());
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().text, QStringLiteral("Invalid IP Address."));
    EXPECT_TRUE(dlg.StartButton()->isEnabled());
    EXPECT_FALSE(dlg.StopButton()->isEnabled());
    EXPECT_FALSE(log.Lines().contains(QStringLiteral("Invalid IP Address.")));
}

TEST_F(ToolLocateDlgTest, FailedCheckWhileClosingShowsOnlyTheStopBox)
{
    auto unit = std::make_unique<FakeUnit>("127.0.23.13", kTestMask);
    START_PROVEN_OR_SKIP(*unit);
    CToolDevice device("127.0.23.13");
    CToolLocateDlg dlg(&device, &log);
    dlg.InitDialog();
    ASSERT_TRUE(dlg.StopButton()->isEnabled());
    unit.reset(); // the device is gone
    log.Clear();
    dlg.reject();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(dlg.IsClosing());
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().text, QStringLiteral("Failed to connect to the device!"));
    // The failed check is still logged with the connect call's name.
    bool logged = false;
    for (const QString& line : log.Lines())
        logged = logged || line.startsWith(QStringLiteral("Korvu_Connect return "));
    EXPECT_TRUE(logged);
    EXPECT_TRUE(dlg.StopButton()->isEnabled());
}

TEST_F(ToolLocateDlgTest, FailedCheckOutsideClosingShowsItsBox)
{
    CToolDevice device("127.0.23.14"); // nothing listens there
    CToolLocateDlg dlg(&device, &log);
    dlg.InitDialog();
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().text, QStringLiteral("Failed to connect to the device!\r\n"));
    EXPECT_TRUE(dlg.StartButton()->isEnabled());
    EXPECT_FALSE(dlg.StopButton()->isEnabled());
}

TEST_F(ToolLocateDlgTest, ConnectTimeoutAndTickerFollowTheSearchTimeout)
{
    struct Row {
        const char* timeout;
        uint32_t connectMs;
        int steps;
    };
    for (const Row& row : {Row{"3", 5000, 9}, Row{"5", 5000, 15}, Row{"6", 6000, 18}, Row{"10", 10000, 30}}) {
        SCOPED_TRACE(row.timeout);
        SetSearchTimeout(QString::fromLatin1(row.timeout));
        EXPECT_EQ(CCheckedSession::ConnectTimeoutMs(), row.connectMs);
        EXPECT_EQ(CCheckedSession::TickerSteps(), row.steps);
    }

    SetSearchTimeout(QStringLiteral("3"));
    std::vector<int> percents;
    std::atomic<int> done{0};
    const size_t sleepsBefore = clock.Sleeps().size();
    CCheckedSession::RunTicker(done, [&](uint16_t value) {
        EXPECT_EQ(value >> 8, 0);
        percents.push_back(value & 0xFF);
    });
    EXPECT_EQ(percents, (std::vector<int>{0, 11, 22, 33, 44, 55, 66, 77, 88, 100}));
    const std::vector<uint32_t> sleeps = clock.Sleeps();
    EXPECT_EQ(std::vector<uint32_t>(sleeps.begin() + static_cast<long>(sleepsBefore), sleeps.end()),
              std::vector<uint32_t>(9, 1100));

    // A check that ends during a step: that step still reports, then 100.
    percents.clear();
    CCheckedSession::RunTicker(done, [&](uint16_t value) {
        percents.push_back(value & 0xFF);
        if (percents.size() == 2)
            done = -1;
    });
    EXPECT_EQ(percents, (std::vector<int>{0, 11, 100}));
}

// ---- K3100 devices: the register session of the closed library ----

// The password block's writes are the session's own; the test looks at the others.
std::vector<CLoopbackModbusServer::Write> RegisterWrites(const CLoopbackModbusServer& server)
{
    std::vector<CLoopbackModbusServer::Write> writes;
    for (const CLoopbackModbusServer::Write& write : server.Writes())
        if (write.wireAddress != DALVO_PASSWORD_REGISTER)
            writes.push_back(write);
    return writes;
}

bool WaitForRegisterWrites(const CLoopbackModbusServer& server, size_t count)
{
    for (int i = 0; i < 500; ++i) {
        if (RegisterWrites(server).size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST_F(ToolLocateDlgTest, K3100ThroughItsGatewayWritesTheLocateRegisterAndStopsOnANewSession)
{
    CLoopbackModbusServer server;
    if (!server.Start("127.0.23.20"))
        GTEST_SKIP() << "cannot listen on 127.0.23.20";
    CToolDevice device("192.168.50.7", kK3100Id);
    PutBehindGateway(device, "127.0.23.20", server.Port());
    {
        CToolLocateDlg dlg(&device, &log);
        ASSERT_TRUE(dlg.IsK3100());
        dlg.InitDialog();
        ASSERT_TRUE(WaitForRegisterWrites(server, 1));
        EXPECT_NE(dlg.K3100Handle(), 0) << "the session stays open until the next command";
        EXPECT_FALSE(dlg.StartButton()->isEnabled());
        EXPECT_TRUE(dlg.StopButton()->isEnabled());
        // A device behind a gateway gets no entry of its own.
        EXPECT_FALSE(CStubNeighbours::HasEntry("192.168.50.7"));

        dlg.StopButton()->click();
        ASSERT_TRUE(WaitForRegisterWrites(server, 2));
        EXPECT_TRUE(dlg.StartButton()->isEnabled());
        EXPECT_FALSE(dlg.StopButton()->isEnabled());
    }
    const std::vector<CLoopbackModbusServer::Write> writes = RegisterWrites(server);
    ASSERT_EQ(writes.size(), 2u);
    // Register 33013 is wire address 33012.
    EXPECT_EQ(writes[0].wireAddress, 33012);
    EXPECT_EQ(writes[0].values, std::vector<uint16_t>{0x0101});
    EXPECT_EQ(writes[1].wireAddress, 33012);
    EXPECT_EQ(writes[1].values, std::vector<uint16_t>{0x0000});
    // The stop came on a second connection, served only once the first was closed.
    EXPECT_EQ(writes[0].connection, 1);
    EXPECT_EQ(writes[1].connection, 2);
    EXPECT_EQ(prompter.Count(), 0u);
    EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join(QString()).toStdString();
}

TEST_F(ToolLocateDlgTest, K3100FailuresAreOnlyLogged)
{
    // A direct device gets its entry; nothing answers on its port 502 at this loopback address.
    CToolDevice direct("127.0.23.21", kK3100Id);
    CToolLocateDlg dlg(&direct, &log);
    dlg.InitDialog();
    EXPECT_TRUE(CStubNeighbours::HasEntry("127.0.23.21"));
    EXPECT_TRUE(dlg.StartButton()->isEnabled());
    EXPECT_FALSE(dlg.StopButton()->isEnabled());
    ASSERT_EQ(log.Lines().size(), 2);
    EXPECT_TRUE(log.Lines()[0].startsWith(QStringLiteral("Dalvex_K3K_Connect() return 0x"))) << log.Lines()[0].toStdString();
    EXPECT_TRUE(log.Lines()[1].startsWith(QStringLiteral("Locate Device Failed. return "))) << log.Lines()[1].toStdString();

    // An invalid gateway address: its text only, no connection, no further line.
    log.Clear();
    CToolDevice behind("192.168.50.8", kK3100Id);
    PutBehindGateway(behind, "0.0.0.0", 9400);
    CToolLocateDlg other(&behind, &log);
    other.InitDialog();
    EXPECT_EQ(log.Lines(), QStringList{QStringLiteral("Invalid IP Address.")});
    EXPECT_EQ(prompter.Count(), 0u);
}

TEST_F(ToolLocateDlgTest, DeploymentValuesAreOnlyStored)
{
    CToolDevice device("1.2.3");
    CToolLocateDlg dlg(&device, &log);
    QObject list;
    dlg.SetDeployList(&list);
    dlg.SetDeployRow(7);
    EXPECT_EQ(dlg.DeployList(), &list);
    EXPECT_EQ(dlg.DeployRow(), 7);
}

} // namespace
