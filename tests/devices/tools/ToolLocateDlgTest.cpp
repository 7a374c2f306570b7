#include "ToolLocateDlg.h"

#include "CheckedToolsTestSupport.h"

#include "Dalvo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <modbus.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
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

constexpr uint16_t kFirstMapped = 33000;
constexpr uint16_t kMapped = 200;

// A Modbus/TCP server on loopback at a free port that serves one connection after the other and
// records every register write with the connection it came on.
class CRegisterServer {
public:
    struct Write {
        int connection;
        uint16_t wireAddress;
        uint16_t value;
    };
    ~CRegisterServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            close(m_listener);
        if (m_mapping)
            modbus_mapping_free(m_mapping);
        if (m_context)
            modbus_free(m_context);
    }
    bool Start(const char* address)
    {
        m_context = modbus_new_tcp(address, 0);
        m_mapping = modbus_mapping_new_start_address(0, 0, 0, 0, kFirstMapped, kMapped, 0, 0);
        if (!m_context || !m_mapping)
            return false;
        m_listener = modbus_tcp_listen(m_context, 4);
        if (m_listener < 0)
            return false;
        sockaddr_in local{};
        socklen_t size = sizeof local;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&local), &size);
        m_port = ntohs(local.sin_port);
        m_thread = std::thread([this] { Serve(); });
        return true;
    }
    int Port() const { return m_port; }
    std::vector<Write> Writes() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_writes;
    }
    bool WaitForWrites(size_t count) const
    {
        for (int i = 0; i < 500; ++i) {
            if (Writes().size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    bool WaitReadable(int fd) const
    {
        for (int i = 0; i < 500 && !m_stop; ++i) {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 10) > 0)
                return true;
        }
        return false;
    }
    void Serve()
    {
        for (int connection = 1; !m_stop && connection <= 8;) {
            if (!WaitReadable(m_listener))
                continue;
            int listener = m_listener;
            const int client = modbus_tcp_accept(m_context, &listener);
            if (client < 0)
                continue;
            uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
            while (!m_stop && WaitReadable(client)) {
                const int length = modbus_receive(m_context, query);
                if (length <= 0)
                    break;
                {
                    std::lock_guard<std::mutex> hold(m_lock);
                    const auto address = static_cast<uint16_t>(query[8] << 8 | query[9]);
                    if (query[7] == MODBUS_FC_WRITE_MULTIPLE_REGISTERS && address != DALVO_PASSWORD_REGISTER)
                        m_writes.push_back({connection, address, static_cast<uint16_t>(query[13] << 8 | query[14])});
                }
                modbus_reply(m_context, query, length, m_mapping);
            }
            close(client);
            ++connection;
        }
    }

    modbus_t* m_context = nullptr;
    modbus_mapping_t* m_mapping = nullptr;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_lock;
    std::vector<Write> m_writes;
};

TEST_F(ToolLocateDlgTest, K3100ThroughItsGatewayWritesTheLocateRegisterAndStopsOnANewSession)
{
    CRegisterServer server;
    if (!server.Start("127.0.23.20"))
        GTEST_SKIP() << "cannot listen on 127.0.23.20";
    CToolDevice device("192.168.50.7", kK3100Id);
    PutBehindGateway(device, "127.0.23.20", server.Port());
    {
        CToolLocateDlg dlg(&device, &log);
        ASSERT_TRUE(dlg.IsK3100());
        dlg.InitDialog();
        ASSERT_TRUE(server.WaitForWrites(1));
        EXPECT_NE(dlg.K3100Handle(), 0) << "the session stays open until the next command";
        EXPECT_FALSE(dlg.StartButton()->isEnabled());
        EXPECT_TRUE(dlg.StopButton()->isEnabled());
        // A device behind a gateway gets no entry of its own.
        EXPECT_FALSE(CStubNeighbours::HasEntry("192.168.50.7"));

        dlg.StopButton()->click();
        ASSERT_TRUE(server.WaitForWrites(2));
        EXPECT_TRUE(dlg.StartButton()->isEnabled());
        EXPECT_FALSE(dlg.StopButton()->isEnabled());
    }
    const std::vector<CRegisterServer::Write> writes = server.Writes();
    ASSERT_EQ(writes.size(), 2u);
    // Register 33013 is wire address 33012.
    EXPECT_EQ(writes[0].wireAddress, 33012);
    EXPECT_EQ(writes[0].value, 0x0101);
    EXPECT_EQ(writes[1].wireAddress, 33012);
    EXPECT_EQ(writes[1].value, 0x0000);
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
