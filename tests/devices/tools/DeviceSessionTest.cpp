/*
 * Checks how CDeviceSession opens and closes a connection for the device tools, judged by log
 * lines, message boxes, the handle and the login left in the device. Most tests build a CDevice
 * from a search entry, store a login and open a session against a fake unit on a loopback address
 * of their own. The expected order is address check, address table step, library start, connect
 * and login, and a failing step decides what is logged, shown and kept. The fixture sets the login
 * mask before each test and afterwards searches log and boxes for the password.
 */
#include "DeviceSession.h"

#include "Device.h"
#include "Korvu.h"
#include "ModelProfiles.h"
#include "RecordingPrompter.h"
#include "TestFolders.h"
#include "DeviceContactSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// TearDown searches log and boxes for this text, so it has to be something that no ordinary
// message contains.
constexpr char kPassword[] = "Secret_Pw42";

// At most size - 1 characters are copied, so a longer name or address is cut and the last byte of
// the field keeps the value it got when the entry was constructed.
SearchResultEntry EntryAt(const char* ip, uint8_t lastMacByte = 0x10)
{
    SearchResultEntry entry;
    std::strncpy(entry.record.ServerName, "Unit", sizeof entry.record.ServerName - 1);
    std::strncpy(entry.record.IP, ip, sizeof entry.record.IP - 1);
    const uint8_t mac[6] = {0x02, 0x00, 0x00, 0x12, 0x34, lastMacByte};
    std::memcpy(entry.record.MAC, mac, 6);
    entry.record.ModHwId = 0x7601;
    return entry;
}

// The lengths leave out the terminating null. An empty string passes length 0, which is how the
// tests set up a missing user name or password.
void SetLogin(CDevice& device, const char* user, const char* password)
{
    device.SetUserName(user, static_cast<int>(std::strlen(user)));
    device.SetPassword(password, static_cast<int>(std::strlen(password)));
}

// Line("Korvu_Init", "Success.") gives "Korvu_Init return Success.\r\n". The first part need not
// be a call: the box for a refused login puts "Incorrect password." there.
QString Line(const char* name, const char* text)
{
    return QStringLiteral("%1 return %2\r\n").arg(QString::fromLatin1(name), QString::fromLatin1(text));
}

class DeviceSessionTest : public ::testing::Test {
protected:
    // The same mask is passed to each FakeUnit, as library and fake have to agree on it for a
    // login to match.
    void SetUp() override { Korvu_SetProtocolSecrets(kTestMask, nullptr, nullptr); }
    // Runs after the locals of the test body are destroyed, so lines logged by session destructors
    // are searched as well. Tests that call Clear() leave just the entries recorded since then.
    void TearDown() override
    {
        // No password of these flows may reach the user's log or a message box.
        for (const QString& line : log.Lines())
            EXPECT_FALSE(line.contains(QString::fromLatin1(kPassword))) << line.toStdString();
        for (const PromptRequest& request : prompter.Requests())
            EXPECT_FALSE(request.text.contains(QString::fromLatin1(kPassword))) << request.text.toStdString();
        Korvu_SetProtocolSecrets(-1, nullptr, nullptr);
    }
    // A fake on the address with the account admin / kPassword; false (test skipped) when the
    // address cannot be bound.
    bool StartFake(FakeUnit& unit)
    {
        // Added before the start, so the account exists by the time the first request can arrive.
        unit.model.AddAccount("admin", kPassword);
        return unit.Start();
    }

    CTestFolders folders;
    CRecordingPrompter prompter;
    CRecordingLog log;
    CScriptedLoginPrompt login;
    CStubNeighbours neighbours;
};

// Has to be used directly in a test body, because GTEST_SKIP returns from the function it stands
// in; in a helper the test would carry on without a fake. The caller supplies the closing
// semicolon.
#define START_OR_SKIP(unit)                                                                       \
    if (!StartFake(unit))                                                                         \
    GTEST_SKIP() << "cannot bind " << (unit).device.Address() << ":10124: " << (unit).device.Error()

TEST_F(DeviceSessionTest, StoredLoginSkipsThePromptAndEveryStepIsLogged)
{
    FakeUnit unit("127.0.18.1", kTestMask);
    START_OR_SKIP(unit);
    CDevice device(EntryAt("127.0.18.1"));
    SetLogin(device, "admin", kPassword);
    {
        CDeviceSession session(&device, &log);
        ASSERT_TRUE(session.OpenSession());
        EXPECT_NE(session.Handle(), 0);
        EXPECT_EQ(session.IpText(), QStringLiteral("127.0.18.1"));
        EXPECT_TRUE(login.proposals.isEmpty());
        EXPECT_EQ(prompter.Count(), 0u);
        // One line for each step, in the order they ran. The table step is not among them: it
        // succeeded, and the entry checked below is its only trace.
        EXPECT_EQ(log.Lines(), QStringList({Line("Korvu_Init", "Success."), Line("Korvu_Connect", "Success."),
                                            Line("Korvu_VerifyUserNamePwd", "Success.")}));
        EXPECT_TRUE(CStubNeighbours::HasEntry("127.0.18.1"));
        session.CloseSession();
        EXPECT_EQ(session.Handle(), 0);
        EXPECT_EQ(log.Lines().last(), Line("Korvu_Disconnect", "Success."));
        session.CloseSession(); // nothing open: nothing logged
        // Three lines from opening and one from the first close make four; a fifth would mean that
        // the second close had logged something.
        EXPECT_EQ(log.Lines().size(), 4);
    }
    // Read after the session's scope has ended, so a request sent while closing or destroying it
    // would be counted too. The login is the only one expected.
    const std::vector<fakedev::Request> requests = unit.device.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].frame.command, 30400);
    EXPECT_EQ(unit.model.Password("admin"), kPassword);
}

TEST_F(DeviceSessionTest, AddressTableFailureIsLoggedFirstAndTheSessionGoesOn)
{
    FakeUnit unit("127.0.18.2", kTestMask);
    START_OR_SKIP(unit);
    // A selected real interface makes the entry a system one; the stub refuses it.
    CListedInterfaceTable table;
    table.Add(7, "Test Ethernet", Ipv4(127, 0, 18, 250));
    // Describes the interface just added to the table: index 7 and its address have to match that
    // entry for the selection below to succeed.
    DalvoIfInfo info{};
    info.index = 7;
    std::strcpy(info.ip, "127.0.18.250");
    CStubNeighbours refusing(5001);
    // Selected before the session opens, because the table step comes first in OpenSession().
    ASSERT_EQ(Dalvo_SelectIFEx(1, &info, 7), 0);

    CDevice device(EntryAt("127.0.18.2"));
    SetLogin(device, "admin", kPassword);
    CDeviceSession session(&device, &log);
    ASSERT_TRUE(session.OpenSession());
    EXPECT_EQ(log.Lines(), QStringList({Line("Add routing table", "Failed to add info table."), Line("Korvu_Init", "Success."),
                                        Line("Korvu_Connect", "Success."), Line("Korvu_VerifyUserNamePwd", "Success.")}));
    // The failed table step is a log line and nothing more: no box appears and the login still
    // goes through.
    EXPECT_EQ(prompter.Count(), 0u);
}

TEST_F(DeviceSessionTest, IncompleteLoginIsAskedForWithAdminProposedAndStored)
{
    FakeUnit unit("127.0.18.3", kTestMask);
    START_OR_SKIP(unit);
    const struct {
        const char* name;
        const char* user;
        const char* password;
    } rows[] = {
        {"nothing stored", "", ""},
        {"user name only", "operator", ""},
        {"password only", "", "x1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so the single proposal expected below stands for exactly one
        // prompt per row.
        login.proposals.clear();
        login.user = QStringLiteral("admin");
        login.password = QString::fromLatin1(kPassword);
        CDevice device(EntryAt("127.0.18.3"));
        SetLogin(device, row.user, row.password);
        CDeviceSession session(&device, &log);
        ASSERT_TRUE(session.OpenSession());
        // "admin" is proposed even where "operator" is stored: an incomplete login is not used as
        // the suggestion.
        EXPECT_EQ(login.proposals, QStringList({QStringLiteral("admin")}));
        // The answer replaces both parts in the device, including the stored "operator" or "x1",
        // so the next session has a complete login.
        EXPECT_STREQ(device.GetUserName(), "admin");
        EXPECT_STREQ(device.GetPassword(), kPassword);
    }
}

TEST_F(DeviceSessionTest, CancelledPromptGoesOnWithTheLoginItHas)
{
    FakeUnit unit("127.0.18.4", kTestMask);
    START_OR_SKIP(unit);
    login.cancel = true;
    CDevice device(EntryAt("127.0.18.4"));
    SetLogin(device, "admin", "");
    CDeviceSession session(&device, &log);
    // Cancelling does not stop the session: it tries "admin" with the empty password, which the
    // fake refuses because its account has kPassword.
    EXPECT_FALSE(session.OpenSession());
    EXPECT_EQ(login.proposals.size(), 1);
    ASSERT_GE(prompter.Count(), 1u);
    // The first box is compared, and the count above is a lower bound, so further boxes would not
    // fail the test.
    EXPECT_EQ(prompter.Requests().front().text, Line("Incorrect password.", "Login failed."));
}

TEST_F(DeviceSessionTest, AddressTextIsTrimmedAndAnInvalidOneOnlyLogs)
{
    FakeUnit unit("127.0.18.5", kTestMask);
    START_OR_SKIP(unit);
    {
        // A leading blank and a trailing tab and blank: IpText() must return the address without
        // them.
        CDevice device(EntryAt(" 127.0.18.5\t "));
        SetLogin(device, "admin", kPassword);
        CDeviceSession session(&device, &log);
        EXPECT_TRUE(session.OpenSession());
        EXPECT_EQ(session.IpText(), QStringLiteral("127.0.18.5"));
    }
    // Covers no text, the all-zero address, a missing part, a part above 255 and a host name,
    // which is refused, not looked up.
    for (const char* bad : {"", "0.0.0.0", "127.0.18", "256.1.1.1", "host.example"}) {
        SCOPED_TRACE(bad);
        log.Clear();
        prompter.Clear();
        CDevice device(EntryAt(bad));
        SetLogin(device, "admin", kPassword);
        CDeviceSession session(&device, &log);
        EXPECT_FALSE(session.OpenSession());
        EXPECT_EQ(session.Handle(), 0);
        // No Korvu_Init line is present, so the address is checked before the library is started.
        // For this default variant there is no box either.
        EXPECT_EQ(log.Lines(), QStringList({QStringLiteral("Invalid IP Address.")}));
        EXPECT_EQ(prompter.Count(), 0u);
    }
}

TEST_F(DeviceSessionTest, VariantsOfTheTools)
{
    // Expected settings per tool. The test compares the variant's fields first and then opens a
    // real session, so that a setting which is stored but not followed is noticed too.
    const struct {
        const char* name;
        SessionTool tool;
        bool closesEarlier;
        bool tableStep;
        uint32_t timeoutMs;
        bool ownField;
    } rows[] = {
        {"import", SessionTool::Import, true, true, 20000, false},
        {"export", SessionTool::Export, true, true, 20000, false},
        {"firmware", SessionTool::FirmwareUpgrade, true, true, 20000, false},
        {"time sync", SessionTool::TimeSync, true, true, 20000, false},
        {"reset", SessionTool::ResetToDefault, false, true, 20000, false},
        {"restart", SessionTool::Restart, false, true, 20000, false},
        {"system log", SessionTool::RetrieveSystemLog, true, true, 10000, false},
        {"account", SessionTool::ModifyUserSecurity, true, false, 20000, true},
    };
    FakeUnit unit("127.0.18.6", kTestMask);
    START_OR_SKIP(unit);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const SessionVariant variant = SessionVariantFor(row.tool);
        EXPECT_EQ(variant.closeEarlierHandle, row.closesEarlier);
        EXPECT_EQ(variant.addressTableStep, row.tableStep);
        EXPECT_EQ(variant.connectTimeoutMs, row.timeoutMs);
        EXPECT_EQ(variant.ownAddressField, row.ownField);

        // Removes the entry that an earlier row left for the same address; otherwise HasEntry()
        // below would be true for a tool that skips the table step.
        dalvo::ClearTable();
        log.Clear();
        prompter.Clear();
        // The account dialog takes its field, not the record.
        CDevice device(EntryAt(row.ownField ? "" : "127.0.18.6"));
        SetLogin(device, "admin", kPassword);
        CDeviceSession session(&device, &log, variant);
        // Set for each tool, but only the account variant depends on it: its record is empty, so
        // opening would fail if the record were used.
        session.SetAddressField(QStringLiteral(" 127.0.18.6 "));
        ASSERT_TRUE(session.OpenSession());
        EXPECT_EQ(CStubNeighbours::HasEntry("127.0.18.6"), row.tableStep);
        const int first = session.Handle();
        // Opened again without a close in between, as a second Submit in the same dialog does.
        // What happens to the first handle is what separates the variants.
        ASSERT_TRUE(session.OpenSession());
        // Taken before CloseSession(), so a disconnect counted below can only come from the second
        // opening.
        const QStringList lines = log.Lines();
        // The second Submit closes the earlier handle first (logged), or keeps it until the close.
        EXPECT_EQ(lines.count(Line("Korvu_Disconnect", "Success.")), row.closesEarlier ? 1 : 0);
        // Both handles are open at once in this case, so their values must differ. Where the first
        // was already closed, nothing is assumed about its number.
        if (!row.closesEarlier) {
            EXPECT_NE(session.Handle(), first);
        }
        // For tools that keep the earlier handle, this one call has to release both, which the
        // disconnect below confirms by failing on the first.
        session.CloseSession();
        // Nothing stays open: the first handle is gone either way.
        EXPECT_NE(Korvu_Disconnect(first), 0);
        EXPECT_EQ(prompter.Count(), 0u);
    }
}

TEST_F(DeviceSessionTest, AccountDialogChecksItsOwnFieldAndShowsTheFailure)
{
    // The record holds a valid address on purpose: the refusals below prove that this variant goes
    // by its field. No fake is needed, as it stops before any contact.
    CDevice device(EntryAt("127.0.18.7"));
    SetLogin(device, "admin", kPassword);
    for (const char* bad : {"", "127.0.18.07x", "1.2.3", "300.1.1.1", "0.0.0.0"}) {
        SCOPED_TRACE(bad);
        log.Clear();
        prompter.Clear();
        CDeviceSession session(&device, &log, SessionVariantFor(SessionTool::ModifyUserSecurity));
        session.SetAddressField(QString::fromLatin1(bad));
        EXPECT_FALSE(session.OpenSession());
        EXPECT_EQ(log.Lines(), QStringList({QStringLiteral("Invalid IP Address.")}));
        // Unlike the default variant, this one also shows the refusal in a box, with the same text
        // as the log line.
        ASSERT_EQ(prompter.Count(), 1u);
        EXPECT_EQ(prompter.Last().text, QStringLiteral("Invalid IP Address."));
    }
}

TEST_F(DeviceSessionTest, RejectedLoginIsForgottenOtherFailuresKeepIt)
{
    FakeUnit unit("127.0.18.8", kTestMask);
    START_OR_SKIP(unit);
    // A null box means that the box repeats the logged line. The two statuses that reject the
    // login get "Incorrect password." in place of the call name and also clear the stored login.
    const struct {
        const char* name;
        uint16_t status;
        bool forgotten;
        const char* box;
    } rows[] = {
        {"login failed", 0x8011, true, "Incorrect password. return Login failed.\r\n"},
        {"no access rights", 0x8010, true, "Incorrect password. return This account does not have access rights.\r\n"},
        {"device busy", 0x8101, false, "Korvu_VerifyUserNamePwd return Please wait while device finishes data processing.\r\n"},
        {"other status", 0x8002, false, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The status goes out low byte first, so 0x8011 is sent as 0x11, 0x80. It is captured by
        // value because the handler stays installed after the row's local names are gone.
        unit.device.SetHandler(30400, [status = row.status](const fakedev::Request&) {
            return fakedev::Bytes{static_cast<uint8_t>(status), static_cast<uint8_t>(status >> 8)};
        });
        log.Clear();
        prompter.Clear();
        CDevice device(EntryAt("127.0.18.8"));
        SetLogin(device, "admin", kPassword);
        CDeviceSession session(&device, &log);
        EXPECT_FALSE(session.OpenSession());
        EXPECT_EQ(session.Handle(), 0);
        EXPECT_EQ(device.HasLogin(), !row.forgotten);
        const QStringList lines = log.Lines();
        // The failed login still ends with a disconnect: OpenSession() closes its own connection
        // before returning false, which is why the handle is 0 without a CloseSession() here.
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0], Line("Korvu_Init", "Success."));
        EXPECT_EQ(lines[1], Line("Korvu_Connect", "Success."));
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Korvu_VerifyUserNamePwd return ")));
        EXPECT_NE(lines[2], Line("Korvu_VerifyUserNamePwd", "Success."));
        EXPECT_EQ(lines[3], Line("Korvu_Disconnect", "Success."));
        ASSERT_EQ(prompter.Count(), 1u);
        if (row.box)
            EXPECT_EQ(prompter.Last().text, QString::fromLatin1(row.box));
        else
            EXPECT_EQ(prompter.Last().text, lines[2]);
    }
    // After a rejection the next session asks again.
    unit.device.SetHandler(30400, [](const fakedev::Request&) { return fakedev::Bytes{0x11, 0x80}; });
    CDevice device(EntryAt("127.0.18.8"));
    SetLogin(device, "admin", kPassword);
    {
        CDeviceSession session(&device, &log);
        EXPECT_FALSE(session.OpenSession());
    }
    // Checked after the session is gone: the login was cleared in the device itself, so a new
    // session on the same device finds none.
    EXPECT_FALSE(device.HasLogin());
    // Two zero bytes are status 0, which accepts the login whatever was sent; the point here is
    // the prompt, not the password check.
    unit.device.SetHandler(30400, [](const fakedev::Request&) { return fakedev::Bytes{0, 0}; });
    login.password = QString::fromLatin1(kPassword);
    login.proposals.clear();
    CDeviceSession again(&device, &log);
    EXPECT_TRUE(again.OpenSession());
    EXPECT_EQ(login.proposals, QStringList({QStringLiteral("admin")}));
}

TEST_F(DeviceSessionTest, ConnectFailureIsLoggedAndShown)
{
    // Nothing listens on this address.
    CDevice device(EntryAt("127.0.18.9"));
    SetLogin(device, "admin", kPassword);
    CDeviceSession session(&device, &log);
    EXPECT_FALSE(session.OpenSession());
    EXPECT_EQ(session.Handle(), 0);
    const QStringList lines = log.Lines();
    // Start and failed connect, with no disconnect line, since no handle was ever obtained.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Korvu_Connect return ")));
    EXPECT_NE(lines[1], Line("Korvu_Connect", "Success."));
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().text, lines[1]);
    // The device never judged this login, so a failed connect gives no reason to drop it.
    EXPECT_TRUE(device.HasLogin());
}

TEST_F(DeviceSessionTest, MoreExitsThanInitsAreHarmless)
{
    FakeUnit unit("127.0.18.10", kTestMask);
    START_OR_SKIP(unit);
    CDevice device(EntryAt("127.0.18.10"));
    SetLogin(device, "admin", kPassword);
    {
        CDeviceSession refused(&device, &log);
        refused.ExitKorvu(); // no start yet
        refused.ExitKorvu();
    }
    // Also shows that no start is left over at this point: with one still counted, this stop would
    // succeed.
    EXPECT_EQ(Korvu_Exit(), -1); // the library itself counts and refuses the extra stop
    // Each pass starts the library once but asks for a stop twice, and the destructor follows with
    // another. The second pass must open normally despite the surplus stops of the first.
    for (int submit = 0; submit < 2; ++submit) {
        CDeviceSession session(&device, &log);
        ASSERT_TRUE(session.OpenSession());
        session.CloseSession();
        session.ExitKorvu();
        session.ExitKorvu();
    } // the destructor closes and stops again
    CDeviceSession last(&device, &log);
    // A count pushed below zero by the extra stops would show up here as a session that cannot
    // open.
    EXPECT_TRUE(last.OpenSession());
}

} // namespace
