// The WAN page: the checks before anything starts, the connect and login under the ticker, the
// device's search answer turned into a device with the typed address and login, and the
// connection a refused login leaves open until the next Submit. Fake devices on loopback.

#include "ToolAddManualDlg.h"

#include "SearchTestSupport.h"

#include "ProgramSettings.h"
#include "ProgressBus.h"
#include "SearchDlg.h"
#include "ToolProgressBarDlg.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// Drives the WAN page against a fake unit on loopback and checks what a submit leaves behind: log
// lines, prompts, calls on the panel and the devices in CDeviceMgr. A test fills the three edits
// and submits by a direct call or by key and mouse events. The checks follow at once, so they rely
// on the submit having finished when it returns. The device list is reached through a singleton,
// so page and test see the same devices. Each test has its own loopback address.
constexpr char kPassword[] = "Typed_Pw77";
// The fake's answer and the devices added beforehand share this MAC, so a device can be recognised
// by it although the address differs.
const uint8_t kMac[6] = {0x02, 0x00, 0x00, 0x22, 0x10, 0x01};

// Gives a library call's result as the log shows it: Line("Korvu_Init", "Success.") is "Korvu_Init
// return Success." with a line end.
QString Line(const char* name, const char* text)
{
    return QStringLiteral("%1 return %2\r\n").arg(QString::fromLatin1(name), QString::fromLatin1(text));
}

fakedev::SearchAnswer NatAnswer()
{
    fakedev::SearchAnswer answer;
    answer.serverName = "Behind NAT";
    answer.modHwId = kEthernetId;
    answer.ip = "192.168.0.50";
    std::memcpy(answer.mac.data(), kMac, 6);
    answer.fwVersion = 0x0207;
    return answer;
}

class AddByAddressTest : public SearchToolsTest {
protected:
    // A time-out of one second makes the ticker 10 steps long; a test that needs another length
    // sets it again.
    AddByAddressTest() { SetSearchTimeout(QStringLiteral("1")); }
    ~AddByAddressTest() override
    {
        // The callback captures this fixture, so it has to leave the bus before the members go.
        // The call is made for tests that never registered as well.
        CProgressBus::Instance().Unregister(&m_receiver);
        ExpectSecretUnseen(QString::fromLatin1(kPassword));
    }
    // A fake at the address holding admin / kPassword and answering 30605 with the record.
    bool StartFake(FakeUnit& unit)
    {
        // Account and answer are in place before the unit listens, so the first connection already
        // finds both.
        unit.model.AddAccount("admin", kPassword);
        unit.model.SetSearchAnswer(fakedev::EncodeSearchAnswer(NatAnswer()));
        return unit.Start();
    }
    // setText moves no focus, so the password edit's focus handlers, which clear and keep the
    // password, do not run here.
    void Fill(CToolAddManualDlg& page, const char* ip, const char* user, const char* password)
    {
        page.IpEdit()->setText(QString::fromLatin1(ip));
        page.UserEdit()->setText(QString::fromLatin1(user));
        page.PasswordEdit()->setText(QString::fromLatin1(password));
    }
    // Call it before the submit, or the first values are missed.
    void RecordProgress()
    {
        CProgressBus::Instance().Register(&m_receiver, [this](uint16_t value) { progress.push_back(value); });
    }
    std::vector<uint16_t> progress;
    CModeRecordingHost host;

private:
    QObject m_receiver;
};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would go on. The caller adds the semicolon.
#define START_OR_SKIP(unit)                                                                       \
    if (!StartFake(unit))                                                                         \
    GTEST_SKIP() << "cannot bind " << (unit).device.Address() << ":10124: " << (unit).device.Error()

TEST_F(AddByAddressTest, MissingEntriesStopBeforeAnythingStarts)
{
    FakeUnit unit("127.0.22.10", kTestMask);
    START_OR_SKIP(unit);
    // Each row spoils one entry and leaves the other two good, so the message can come only from
    // the check for that entry.
    const struct {
        const char* name;
        const char* ip;
        const char* user;
        const char* password;
        const char* message;
    } rows[] = {
        {"no user name", "127.0.22.10", "", kPassword, "User name field is required."},
        {"no password", "127.0.22.10", "admin", "", "Password field is required."},
        {"all-zero address", "0.0.0.0", "admin", kPassword, "Invalid IP Address."},
        {"no address", "", "admin", kPassword, "Invalid IP Address."},
        {"octet above 255", "127.0.22.300", "admin", kPassword, "Invalid IP Address."},
    };
    for (const auto& row : rows) {
        prompter.Clear();
        // A new page per row, so that a password kept by one row cannot satisfy the next.
        CToolAddManualDlg page(&panel, &log, nullptr);
        Fill(page, row.ip, row.user, row.password);
        page.OnSubmit();
        ASSERT_EQ(prompter.Count(), 1u) << row.name;
        EXPECT_EQ(prompter.Last().text, QString::fromLatin1(row.message)) << row.name;
        EXPECT_FALSE(page.HasKeptPassword()) << row.name;
    }
    // Checked once after the loop: log, host and unit outlive the rows and would still show a
    // trace from any of them.
    EXPECT_TRUE(log.Lines().isEmpty());
    EXPECT_TRUE(host.modes.empty());
    EXPECT_EQ(unit.device.ConnectionCount(), 0u);
}

TEST_F(AddByAddressTest, AnsweringDeviceIsAddedWithTheTypedAddressAndLogin)
{
    FakeUnit unit("127.0.22.11", kTestMask);
    START_OR_SKIP(unit);
    CToolAddManualDlg page(&panel, &log, nullptr);
    Fill(page, " 127.0.22.11 ", "admin", kPassword);
    page.OnSubmit();

    // The list is compared whole, so it also shows that a successful connect and login write no
    // line of their own.
    EXPECT_EQ(log.Lines(), QStringList({Line("Korvu_Init", "Success."), Line("Korvu_Disconnect", "Success."),
                                        QStringLiteral("Search device by IP address done.")}));
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().text, QStringLiteral("Search device by IP address done."));
    EXPECT_EQ(host.modes, std::vector<int>({CToolProgressBarDlg::kModeConnecting}));
    EXPECT_EQ(panel.calls, QStringList({"AddNew", "Expand", "Relabel"}));
    // After success the connection is closed and the password forgotten. A refused login, by
    // contrast, leaves the handle open.
    EXPECT_EQ(page.Handle(), 0);
    EXPECT_FALSE(page.HasKeptPassword());

    const std::vector<fakedev::Request> requests = unit.device.Requests();
    // Exactly one login and one search command, in that order. The assertion also guards the two
    // indexes below.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].frame.command, 30400);
    EXPECT_EQ(requests[1].frame.command, 30605);
    EXPECT_TRUE(requests[1].frame.payload.empty());

    CDeviceMgr* devices = CDeviceMgr::GetInstance();
    ASSERT_EQ(devices->GetSearchResults().size(), 1u);
    ASSERT_EQ(devices->GetCount(), 1);
    const CDevice* device = devices->GetAt(0);
    EXPECT_STREQ(device->GetRecord().IP, "127.0.22.11");
    EXPECT_STREQ(device->GetRecord().ServerName, "Behind NAT");
    EXPECT_EQ(device->GetRecord().FWVersion, 0x0207);
    EXPECT_EQ(std::memcmp(device->GetRecord().MAC, kMac, 6), 0);
    EXPECT_STREQ(device->GetUserName(), "admin");
    EXPECT_STREQ(device->GetPassword(), kPassword);
    EXPECT_FALSE(device->IsFromGateway());
}

TEST_F(AddByAddressTest, KnownDeviceIsRefreshedAndTakesTheTypedLogin)
{
    FakeUnit unit("127.0.22.12", kTestMask);
    START_OR_SKIP(unit);
    CDeviceMgr* devices = CDeviceMgr::GetInstance();
    // A device behind a gateway with the same MAC comes first and keeps its own login.
    CDevice* viaGateway = devices->AddFromSearchEntry(RecordEntry("10.9.9.9", kMac));
    viaGateway->SetFromGateway(1);
    // The second argument is the length of the text without its terminator.
    viaGateway->SetUserName("gw", 2);
    CDevice* known = devices->AddFromSearchEntry(RecordEntry("10.1.1.1", kMac, kEthernetId, "Old name"));
    known->GetSearchRecord()->treeLink = 1;
    known->SetUserName("old", 3);
    known->SetPassword("old", 3);

    CToolAddManualDlg page(&panel, &log, nullptr);
    Fill(page, "127.0.22.12", "admin", kPassword);
    page.OnSubmit();

    // The count stays at 2 because the known device is updated in place, which also keeps the
    // pointers taken above valid.
    ASSERT_EQ(devices->GetCount(), 2);
    EXPECT_STREQ(known->GetRecord().ServerName, "Behind NAT");
    EXPECT_STREQ(known->GetRecord().IP, "127.0.22.12");
    EXPECT_STREQ(known->GetUserName(), "admin");
    EXPECT_STREQ(known->GetPassword(), kPassword);
    // This device is first in the list, so a lookup by MAC alone would have given it the typed
    // login and address.
    EXPECT_STREQ(viaGateway->GetUserName(), "gw");
    EXPECT_STREQ(viaGateway->GetRecord().IP, "10.9.9.9");
}

TEST_F(AddByAddressTest, RefusedLoginAddsNothingAndTheNextSubmitClosesTheConnectionFirst)
{
    FakeUnit unit("127.0.22.13", kTestMask);
    START_OR_SKIP(unit);
    CToolAddManualDlg page(&panel, &log, nullptr);
    Fill(page, "127.0.22.13", "admin", "Wrong_Pw1");
    page.OnSubmit();

    // A refusal goes to the log only and shows no box, unlike a missing entry or an answer that
    // does not parse.
    EXPECT_EQ(log.Lines(), QStringList({Line("Korvu_Init", "Success."), Line("Korvu_VerifyUserNamePwd", "Login failed.")}));
    EXPECT_EQ(prompter.Count(), 0u);
    // The handle is still open here; the next submit has to close it before it connects again.
    EXPECT_NE(page.Handle(), 0);
    EXPECT_EQ(page.WorkerResult(), 0x8011);
    EXPECT_TRUE(panel.calls.isEmpty());
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetCount(), 0);

    log.Clear();
    page.PasswordEdit()->setText(QString::fromLatin1(kPassword));
    page.OnSubmit();
    const QStringList lines = log.Lines();
    ASSERT_GE(lines.size(), 2);
    // Disconnect before Init shows the leftover connection being closed first. The log was
    // cleared, so this line cannot stem from the first submit.
    EXPECT_EQ(lines[0], Line("Korvu_Disconnect", "Success."));
    EXPECT_EQ(lines[1], Line("Korvu_Init", "Success."));
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetCount(), 1);
    // Two peers mean the second login used a new connection instead of the one left open.
    EXPECT_EQ(unit.device.PeerAddresses().size(), 2u);
}

TEST_F(AddByAddressTest, FailedConnectStopsTheTickerAtOnce)
{
    // Ten steps for each second of the time-out: 1 gives 10 and 3 gives 30.
    EXPECT_EQ(CToolAddManualDlg::TickerSteps(), 10);
    SetSearchTimeout(QStringLiteral("3"));
    EXPECT_EQ(CToolAddManualDlg::TickerSteps(), 30);

    RecordProgress();
    CToolAddManualDlg page(&panel, &log, nullptr);
    Fill(page, "127.0.22.19", "admin", kPassword); // nothing listens there
    page.OnSubmit();
    // Lets progress events still queued at the end of the submit arrive before the values are
    // read.
    QCoreApplication::processEvents();

    // Init and the failed connect are the only lines: with no handle there is nothing to
    // disconnect. The reason after "return" is left open.
    ASSERT_EQ(log.Lines().size(), 2);
    EXPECT_TRUE(log.Lines()[1].startsWith(QStringLiteral("Korvu_Connect return "))) << log.Lines()[1].toStdString();
    EXPECT_EQ(prompter.Count(), 0u);
    EXPECT_NE(page.WorkerResult(), 0);
    EXPECT_EQ(page.Handle(), 0);
    // One step at most before the ticker saw the failure, then its closing 100.
    ASSERT_FALSE(progress.empty());
    // A ticker that ran through all 30 steps would leave far more than three values.
    EXPECT_LE(progress.size(), 3u);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(panel.calls.isEmpty());
}

TEST_F(AddByAddressTest, ALongAnswerFitsTheReplyArea)
{
    FakeUnit unit("127.0.22.16", kTestMask);
    START_OR_SKIP(unit);
    // Far beyond the record: the whole reply the library copies must fit where it is put.
    fakedev::Bytes record = fakedev::EncodeSearchAnswer(NatAnswer());
    // The bytes after the record must not disturb parsing either, so the name is still checked
    // below.
    record.resize(4000, 0xEE);
    unit.model.SetSearchAnswer(record);

    CToolAddManualDlg page(&panel, &log, nullptr);
    Fill(page, "127.0.22.16", "admin", kPassword);
    page.OnSubmit();
    ASSERT_EQ(CDeviceMgr::GetInstance()->GetCount(), 1);
    EXPECT_STREQ(CDeviceMgr::GetInstance()->GetAt(0)->GetRecord().ServerName, "Behind NAT");
}

TEST_F(AddByAddressTest, AnswerThatDoesNotParseIsShownAndAddsNothing)
{
    FakeUnit unit("127.0.22.14", kTestMask);
    START_OR_SKIP(unit);
    fakedev::Bytes record = fakedev::EncodeSearchAnswer(NatAnswer());
    record.resize(40); // ends inside its fixed part
    unit.model.SetSearchAnswer(record);

    CToolAddManualDlg page(&panel, &log, nullptr);
    Fill(page, "127.0.22.14", "admin", kPassword);
    page.OnSubmit();
    ASSERT_EQ(prompter.Count(), 1u);
    // The text after "return" is left open here, but the next check requires the log to hold the
    // same full text as the box.
    EXPECT_TRUE(prompter.Last().text.startsWith(QStringLiteral("Search device by IP address return wrong data. return ")))
        << prompter.Last().text.toStdString();
    EXPECT_EQ(log.Lines().last(), prompter.Last().text);
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetCount(), 0);
    // The raw result list stays empty too, not just the device list.
    EXPECT_TRUE(CDeviceMgr::GetInstance()->GetSearchResults().empty());
}

TEST_F(AddByAddressTest, EnterInAnEditSubmitsWithThePasswordJustTyped)
{
    FakeUnit unit("127.0.22.15", kTestMask);
    START_OR_SKIP(unit);
    CToolAddManualDlg page(&panel, &log, nullptr);
    Fill(page, "127.0.22.15", "admin", kPassword);
    // No FocusOut has been sent, so the password can come only from what the edit holds at this
    // moment.
    QTest::keyClick(page.PasswordEdit(), Qt::Key_Return);
    ASSERT_EQ(CDeviceMgr::GetInstance()->GetCount(), 1);
    EXPECT_STREQ(CDeviceMgr::GetInstance()->GetAt(0)->GetPassword(), kPassword);

    // Entering the password edit clears it and what was kept; leaving it keeps the text.
    CDeviceMgr::GetInstance()->RemoveAll();
    CDeviceMgr::GetInstance()->ClearSearchResults();
    page.PasswordEdit()->setText(QStringLiteral("Half"));
    // The page is not shown and has no real focus, so the events are sent by hand. sendEvent runs
    // the handlers before it returns.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(page.PasswordEdit(), &out);
    EXPECT_TRUE(page.HasKeptPassword());
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(page.PasswordEdit(), &in);
    EXPECT_TRUE(page.PasswordEdit()->text().isEmpty());
    EXPECT_FALSE(page.HasKeptPassword());
    // With the edit empty and nothing kept, Enter must ask for the password and not reuse the
    // earlier one.
    QTest::keyClick(page.UserEdit(), Qt::Key_Return);
    EXPECT_EQ(prompter.Last().text, QStringLiteral("Password field is required."));
}

// A device that locks an account after failed logins must see one attempt per user action.
TEST_F(AddByAddressTest, OneEnterOrOneClickInTheSearchDialogIsOneLogin)
{
    FakeUnit unit("127.0.22.17", kTestMask);
    START_OR_SKIP(unit);
    // The page has to sit in the real dialog here: a QLineEdit lets Enter travel on to the
    // QDialog, which may click a default button, so one key could submit twice.
    CSearchDlg dialog(&panel, &log);
    dialog.Tabs()->setCurrentIndex(CSearchDlg::kPageWan);
    dialog.show();
    CToolAddManualDlg& page = *dialog.ManualPage();
    ASSERT_TRUE(page.isVisible());
    Fill(page, "127.0.22.17", "admin", kPassword);
    // Counts the login commands since the unit started, over all connections, so the result is a
    // running total.
    auto logins = [&unit] {
        size_t count = 0;
        for (const fakedev::Request& request : unit.device.Requests())
            count += request.frame.command == 30400 ? 1 : 0;
        return count;
    };
    // The password row uses Key_Enter, the keypad key in Qt, so both Enter keys are covered.
    const struct {
        const char* name;
        std::function<void()> act;
    } actions[] = {
        {"Enter in the address", [&] { QTest::keyClick(page.IpEdit(), Qt::Key_Return); }},
        {"Enter in the user name", [&] { QTest::keyClick(page.UserEdit(), Qt::Key_Return); }},
        {"Enter in the password", [&] { QTest::keyClick(page.PasswordEdit(), Qt::Key_Enter); }},
        {"Enter on Submit", [&] { QTest::keyClick(page.SubmitButton(), Qt::Key_Return); }},
        {"a click on Submit", [&] { QTest::mouseClick(page.SubmitButton(), Qt::LeftButton); }},
    };
    size_t expected = 0;
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        prompter.Clear();
        action.act();
        // The total must grow by exactly one per action, from 1 to 5; a double submit on the first
        // would give 2.
        EXPECT_EQ(logins(), ++expected);
        ASSERT_EQ(prompter.Count(), 1u);
        EXPECT_EQ(prompter.Last().text, QStringLiteral("Search device by IP address done."));
    }
    // Five successful submits for one MAC refresh the same device and add no further ones.
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetCount(), 1);
}

} // namespace
