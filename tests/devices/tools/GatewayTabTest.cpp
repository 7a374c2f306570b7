// The GVX page: the gateway rows of Gateway.ini and their in-cell editing with its checks, the
// download of a fake gateway's device list on loopback, and Submit, which stores the rows and
// adds or updates the ticked devices.

#include "ToolGatewayDlg.h"

#include "SearchTestSupport.h"

#include "Folders.h"
#include "GatewaySettings.h"
#include "InCellListCtrl.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"
#include "ToolProgressBarDlg.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Builds the text a call's return leaves in the log: Line("Korvu_Init", "Success.") gives
// "Korvu_Init return Success." with CR LF at its end. The tests compare whole lines, so the line
// end counts.
QString Line(const char* name, const char* text)
{
    return QStringLiteral("%1 return %2\r\n").arg(QString::fromLatin1(name), QString::fromLatin1(text));
}

// Tests depend on the order and values here: "Pump" is row 0 and "Gate" row 2, and the MAC of
// "Gate" is the one the last test gives to devices it stores beforehand. A change here has to be
// carried into those expectations.
const QByteArray kDeviceList =
    "<?xml version=\"1.0\"?>\r\n<Root>"
    "<Device ModHwId=\"0x7601\" MAC=\"02-00-00-22-30-01\" IP=\"192.168.9.1\" UniqueID=\"41\" ServerName=\"Pump\"/>"
    "<Device ModHwId=\"0x3100\" MAC=\"02-00-00-22-30-02\" IP=\"192.168.9.2\" UniqueID=\"42\" ServerName=\"Tank\"/>"
    "<Device ModHwId=\"0x7602\" MAC=\"02-00-00-22-30-03\" IP=\"192.168.9.3\" UniqueID=\"43\" ServerName=\"Gate\"/>"
    "</Root>";

class GatewayTabTest : public SearchToolsTest {
protected:
    // The ASSERT leaves only this helper when the write fails; the calling test runs on with the
    // failure recorded.
    void Store(const QString& key, const QString& value)
    {
        ASSERT_TRUE(WriteSettingValue(GetGatewayIniPath(), QStringLiteral("Server"), key, value));
    }
    QString Stored(const QString& key) const
    {
        return IniReadString(QStringLiteral("Server"), key, QStringLiteral("<none>"), GetGatewayIniPath());
    }
    // A fake gateway holding the device list; false (test skipped) when it cannot bind.
    bool StartGateway(const char* address, bool withList = true)
    {
        // The model takes a reference to the device, so the device has to be made first. Port 0
        // asks the system for a free port, which is why the number is read back from Port() after
        // Start().
        m_gateway = std::make_unique<fakedev::CFakeDevice>(address, 0);
        m_model = std::make_unique<fakedev::CFakeDeviceModel>(*m_gateway);
        if (withList)
            m_model->PutFile(CToolGatewayDlg::kDeviceListKind, fakedev::Bytes(kDeviceList.begin(), kDeviceList.end()));
        if (!m_gateway->Start())
            return false;
        // Row 0 is pointed at the fake through Gateway.ini, so a test has to call this before it
        // builds its page; a page built earlier would not hold the address.
        Store(QStringLiteral("GatewayServerName0"), QStringLiteral("North"));
        Store(QStringLiteral("GatewayIP0"), QString::fromLatin1(address));
        Store(QStringLiteral("GatewayPort0"), QString::number(m_gateway->Port()));
        return true;
    }
    // Edits a cell as the user does: click, type, leave.
    static void EditCell(CToolGatewayDlg& page, int row, int column, const QString& text)
    {
        // The row and column must name an editable cell (columns 1 to 3). QLineEdit::setText does
        // not ask a validator, so a text such as "9x" gets as far as the check that OnCellEditDone
        // makes.
        page.OnGatewayCellClicked(row, column);
        page.CellEdit()->setText(text);
        page.OnCellEditDone();
    }
    // Moving the current cell is what selects a row for the page; the column plays no part in
    // these tests.
    static void Select(CToolGatewayDlg& page, int row) { page.GatewayList()->setCurrentCell(row, 1); }

    CModeRecordingHost host;
    // Members are destroyed in reverse order, so the model goes before the device it refers to.
    // Keep the two in this order.
    std::unique_ptr<fakedev::CFakeDevice> m_gateway;
    std::unique_ptr<fakedev::CFakeDeviceModel> m_model;
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, and inside a helper
// it would not end the test. With only an address given, the ## drops the comma and withList keeps
// its default of true.
#define START_OR_SKIP(address, ...)                                                               \
    if (!StartGateway(address, ##__VA_ARGS__))                                                    \
    GTEST_SKIP() << "cannot bind " << (address)

TEST_F(GatewayTabTest, WithoutGatewayIniFiveDefaultRows)
{
    CToolGatewayDlg page(&panel, &log, nullptr);
    CListCtrlEx* list = page.GatewayList();
    ASSERT_EQ(page.GatewayCount(), 5);
    ASSERT_EQ(list->GetItemCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list->GetItemText(i, 0), QString::number(i));
        EXPECT_EQ(list->GetItemText(i, 1), QStringLiteral("GVX %1").arg(i));
        EXPECT_EQ(list->GetItemText(i, 2), QStringLiteral("0.0.0.0"));
        EXPECT_EQ(list->GetItemText(i, 3), QStringLiteral("9400"));
        QColor background, text;
        // Only the "Result" column is checked for its colours: grey text on white, before any
        // connection was tried.
        ASSERT_TRUE(list->GetCellColors(i, 4, &background, &text));
        EXPECT_EQ(text, QColor(0x96, 0x96, 0x96));
        EXPECT_EQ(background, QColor(Qt::white));
    }
    EXPECT_EQ(list->GetHeaderItemCount(), 5);
    EXPECT_EQ(page.DeviceList()->GetHeaderItemCount(), 5);
    // No row is current at the start, so Connect has nothing to work on. Submit is disabled too;
    // the download test below finds it enabled once a list has arrived.
    EXPECT_EQ(page.SelectedRow(), -1);
    EXPECT_FALSE(page.ConnectButton()->isEnabled());
    EXPECT_FALSE(page.SubmitButton()->isEnabled());
    // The page is never shown here, so isVisible() would be false in either case. isVisibleTo()
    // tells whether the edit would appear if the page did.
    EXPECT_FALSE(page.CellEdit()->isVisibleTo(&page));

    // Selecting a row enables Connect but fetches nothing by itself, so the device list is still
    // empty.
    Select(page, 2);
    EXPECT_EQ(page.SelectedRow(), 2);
    EXPECT_TRUE(page.ConnectButton()->isEnabled());
    EXPECT_EQ(page.DeviceList()->GetItemCount(), 0);
}

// Follows the mark through its whole life: it appears with the I-beam cursor over an editable
// cell, goes when the mouse leaves that cell, and stays away while an edit is open.
TEST_F(GatewayTabTest, TheEditableCellUnderTheMouseIsMarked)
{
    CToolGatewayDlg page(&panel, &log, nullptr);
    page.resize(600, 500);
    // The cell rectangles used below come from the widget's layout, so the page gets a size and is
    // shown first.
    page.show();
    CListCtrlEx* list = page.GatewayList();
    auto move = [list](int row, int column) {
        const QPoint at = list->GetSubItemRect(row, column).center();
        // An item view receives its mouse events on the viewport. The position is therefore in
        // viewport coordinates, the event is sent there, and the global point is derived from it.
        QMouseEvent event(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &event);
    };
    auto background = [list](int row, int column) {
        QColor back, text;
        list->GetCellColors(row, column, &back, &text);
        return back;
    };
    move(1, 2);
    EXPECT_EQ(list->viewport()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(background(1, 2), QColor(0xE8, 0xE8, 0xE8));
    move(1, 4); // "Result" is not editable
    EXPECT_EQ(list->viewport()->cursor().shape(), Qt::ArrowCursor);
    // Moving on has to restore the cell left behind, not just mark the new one.
    EXPECT_EQ(background(1, 2), QColor(Qt::white));
    move(0, 1);
    EXPECT_EQ(background(0, 1), QColor(0xE8, 0xE8, 0xE8));
    page.OnGatewayCellClicked(0, 1); // the open edit takes the mark away
    EXPECT_EQ(background(0, 1), QColor(Qt::white));
    // Cell (2, 3) is an editable port cell, yet the cursor stays an arrow because the edit opened
    // on (0, 1) has not been closed.
    move(2, 3);
    EXPECT_EQ(list->viewport()->cursor().shape(), Qt::ArrowCursor);
}

// Covers which columns open the edit, how long a text each takes, and what OnCellEditDone keeps,
// ignores or refuses.
TEST_F(GatewayTabTest, InCellEditingKeepsItsLimitsAndChecks)
{
    CToolGatewayDlg page(&panel, &log, nullptr);
    page.OnGatewayCellClicked(0, 0);
    EXPECT_FALSE(page.CellEdit()->isVisibleTo(&page)); // "No." is not editable
    page.OnGatewayCellClicked(0, 4);
    EXPECT_FALSE(page.CellEdit()->isVisibleTo(&page)); // nor "Result"
    const int limits[] = {0, 60, 15, 5};
    for (int column = 1; column <= 3; ++column) {
        page.OnGatewayCellClicked(1, column);
        EXPECT_TRUE(page.CellEdit()->isVisibleTo(&page));
        EXPECT_EQ(page.CellEdit()->maxLength(), limits[column]);
        // The edit opens with the cell's present text, so leaving it at once hands back what was
        // there.
        EXPECT_EQ(page.CellEdit()->text(), page.GatewayList()->GetItemText(1, column));
        page.OnCellEditDone();
        EXPECT_FALSE(page.CellEdit()->isVisibleTo(&page));
    }

    const struct {
        const char* name;
        int column;
        const char* typed;
        const char* held;
        const char* message; // nullptr: no box
    } rows[] = {
        {"name", 1, "Depot", "Depot", nullptr},
        {"empty name keeps the old", 1, "", "Depot", nullptr},
        {"address", 2, "10.1.2.3", "10.1.2.3", nullptr},
        {"all-zero address refused", 2, "0.0.0.0", "10.1.2.3", "Invalid IP Address."},
        {"address with an octet above 255", 2, "10.1.2.256", "10.1.2.3", "Invalid IP Address."},
        {"empty address keeps the old", 2, "", "10.1.2.3", nullptr},
        {"port", 3, "8080", "8080", nullptr},
        {"lowest port", 3, "1", "1", nullptr},
        {"highest port", 3, "65535", "65535", nullptr},
        {"port above 65535 refused", 3, "70000", "65535", "\"Port\" Range: 1-65535."},
        {"port 0 refused", 3, "0", "65535", "\"Port\" Range: 1-65535."},
        {"port that is no number refused", 3, "9x", "65535", "\"Port\" Range: 1-65535."},
        {"empty port keeps the old", 3, "", "65535", nullptr},
    };
    for (const auto& row : rows) {
        // Cleared for each row so that the count below covers that row's edit alone.
        prompter.Clear();
        EditCell(page, 0, row.column, QString::fromLatin1(row.typed));
        EXPECT_EQ(page.GatewayList()->GetItemText(0, row.column), QString::fromLatin1(row.held)) << row.name;
        // An ASSERT, because Last() is read next and needs a recorded box.
        ASSERT_EQ(prompter.Count(), row.message ? 1u : 0u) << row.name;
        if (row.message) {
            EXPECT_EQ(prompter.Last().text, QString::fromLatin1(row.message)) << row.name;
        }
    }
    // The row's own data has to agree with the cells; the refused texts must not have reached it
    // either.
    EXPECT_EQ(page.Row(0).name, QStringLiteral("Depot"));
    EXPECT_EQ(page.Row(0).address, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(page.Row(0).port, 65535);
    // Edits stay in the page until Submit.
    EXPECT_EQ(Stored(QStringLiteral("GatewayIP0")), QStringLiteral("<none>"));
}

TEST_F(GatewayTabTest, SubmitWritesEveryRowButNeverTheQuantity)
{
    CToolGatewayDlg page(&panel, &log, nullptr);
    EditCell(page, 0, 2, QStringLiteral("10.1.2.3"));
    EditCell(page, 4, 1, QStringLiteral("South"));
    page.OnSubmit();
    EXPECT_EQ(Stored(QStringLiteral("GatewayIP0")), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(Stored(QStringLiteral("GatewayServerName0")), QStringLiteral("GVX 0"));
    EXPECT_EQ(Stored(QStringLiteral("GatewayServerName4")), QStringLiteral("South"));
    EXPECT_EQ(Stored(QStringLiteral("GatewayPort3")), QStringLiteral("9400"));
    EXPECT_EQ(Stored(QStringLiteral("GatewayIP1")), QStringLiteral("0.0.0.0"));
    // Looks through the raw file, so the key would be found under whatever section it was written.
    EXPECT_FALSE(CTestFolders::ReadFile(GetGatewayIniPath()).contains("MaxGatewayQuantity"));
    // With no device ticked, Submit still ends with its log line and refreshes the panel.
    // "AddGateway" is missing from the calls, unlike in the last test, where a device is added.
    EXPECT_EQ(log.Lines(), QStringList({"Add device finished."}));
    EXPECT_EQ(panel.calls, QStringList({"Expand", "Relabel"}));
}

// Runs the whole way from a selected row to a filled device list, then connects again on the same
// row to see the first session closed.
TEST_F(GatewayTabTest, ConnectDownloadsTheListAndASecondConnectClosesTheFirst)
{
    START_OR_SKIP("127.0.22.30");
    CToolGatewayDlg page(&panel, &log, nullptr);
    Select(page, 0);
    page.OnConnect();

    EXPECT_EQ(log.Lines(), QStringList({Line("Korvu_Init", "Success."), Line("Korvu_Connect", "Success.")}));
    // One entry means one progress dialog, opened for the file transfer.
    EXPECT_EQ(host.modes, std::vector<int>({CToolProgressBarDlg::kModeFileTransfer}));
    EXPECT_NE(page.Handle(), 0);
    EXPECT_EQ(page.GatewayList()->GetItemText(0, 4), QStringLiteral("Success"));
    // The downloaded list is left in the user's temp folder as a file once OnConnect has returned.
    EXPECT_TRUE(QFileInfo(UserTempFolder() + QStringLiteral("/OVDEVTMP.xml")).isFile());
    CListCtrlEx* devices = page.DeviceList();
    // An ASSERT, since the cells below are read by fixed row. The cells show values worked out
    // from the list: ModHwId 0x7601 becomes "N7600 Ethernet", and the last column holds the
    // UniqueID.
    ASSERT_EQ(devices->GetItemCount(), 3);
    EXPECT_EQ(devices->GetItemText(0, 1), QStringLiteral("0"));
    EXPECT_EQ(devices->GetItemText(0, 2), QStringLiteral("N7600 Ethernet"));
    EXPECT_EQ(devices->GetItemText(1, 3), QStringLiteral("02-00-00-22-30-02"));
    EXPECT_EQ(devices->GetItemText(2, 4), QStringLiteral("43"));
    // Downloaded devices start unticked, so a Submit right after Connect would add none of them.
    EXPECT_FALSE(devices->GetCheck(0));
    EXPECT_TRUE(page.SubmitButton()->isEnabled());
    const std::vector<fakedev::Request> requests = m_gateway->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].frame.command, 30202); // no login goes to a gateway
    // Byte 1 of the payload names the kind of file asked for. at() throws on a payload that is too
    // short instead of reading past its end.
    EXPECT_EQ(requests[0].frame.payload.at(1), CToolGatewayDlg::kDeviceListKind);

    log.Clear();
    page.OnConnect();
    ASSERT_GE(log.Lines().size(), 1);
    // The old session has to be closed before the new one is opened, so its line comes first.
    EXPECT_EQ(log.Lines()[0], Line("Korvu_Disconnect", "Success."));
    EXPECT_EQ(page.Gateway(0)->GetDeviceCount(), 3); // replaced, not appended
    // One peer address for each connection: the second Connect opened a new one and did not reuse
    // the first.
    EXPECT_EQ(m_gateway->PeerAddresses().size(), 2u);
}

// The fake accepts the connection but holds no list, so the download is what fails. That marks the
// row "Failed", whereas a connection that never came about leaves the cell empty, as the next test
// shows.
TEST_F(GatewayTabTest, FailedDownloadMarksTheRowAndLeavesTheListEmpty)
{
    START_OR_SKIP("127.0.22.31", false);
    CToolGatewayDlg page(&panel, &log, nullptr);
    Select(page, 0);
    page.OnConnect();
    EXPECT_EQ(page.GatewayList()->GetItemText(0, 4), QStringLiteral("Failed"));
    EXPECT_EQ(page.DeviceList()->GetItemCount(), 0);
    EXPECT_EQ(page.Gateway(0)->GetDeviceCount(), 0);
    EXPECT_FALSE(page.SubmitButton()->isEnabled());
}

TEST_F(GatewayTabTest, ConnectRefusesAnInvalidAddressOrAPortOutOfRange)
{
    Store(QStringLiteral("GatewayIP1"), QStringLiteral("127.0.22.32"));
    Store(QStringLiteral("GatewayPort1"), QStringLiteral("70000"));
    CToolGatewayDlg page(&panel, &log, nullptr);
    // Loading does not clamp or replace a port out of range; it is refused only when it is to be
    // used.
    EXPECT_EQ(page.Row(1).port, 70000);
    Select(page, 0);
    page.OnConnect();
    EXPECT_EQ(log.Lines(), QStringList({"Invalid IP Address."}));
    log.Clear();
    Select(page, 1);
    page.OnConnect();
    // Its low 16 bits would reach port 4464: nothing is connected.
    EXPECT_EQ(log.Lines(), QStringList({"\"Port\" Range: 1-65535."}));
    EXPECT_EQ(page.Handle(), 0);
    EXPECT_TRUE(host.modes.empty());
    // Connect reports both refusals in the log alone, while the in-cell check shows the same texts
    // in a box.
    EXPECT_EQ(prompter.Count(), 0u);

    // A gateway that does not answer: its return line in the log and in a box, nothing downloaded.
    log.Clear();
    // The first page is already built and keeps its old rows, so a second page is needed to pick
    // up this address. Its port is the default 9400.
    Store(QStringLiteral("GatewayIP2"), QStringLiteral("127.0.22.34"));
    CToolGatewayDlg unanswered(&panel, &log, nullptr);
    Select(unanswered, 2);
    unanswered.OnConnect();
    ASSERT_EQ(log.Lines().size(), 2);
    EXPECT_EQ(log.Lines()[0], Line("Korvu_Init", "Success."));
    EXPECT_TRUE(log.Lines()[1].startsWith(QStringLiteral("Korvu_Connect return "))) << log.Lines()[1].toStdString();
    EXPECT_NE(log.Lines()[1], Line("Korvu_Connect", "Success."));
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().text, log.Lines()[1]);
    EXPECT_EQ(unanswered.Handle(), 0);
    EXPECT_TRUE(unanswered.GatewayList()->GetItemText(2, 4).isEmpty());
    EXPECT_TRUE(host.modes.empty());

    // The stored value stays as it was.
    page.OnSubmit();
    // Submit writes back the 70000 the first page loaded: the range check belongs to editing and
    // connecting, not to storing.
    EXPECT_EQ(Stored(QStringLiteral("GatewayPort1")), QStringLiteral("70000"));
}

// Two stored devices share the MAC of "Gate", but only the one already reached through a gateway
// may be updated. "Pump" is new and has to be added, and "Tank" stays unticked and has to be left
// out.
TEST_F(GatewayTabTest, SubmitAddsTheTickedDevicesAndUpdatesOneKnownByMac)
{
    START_OR_SKIP("127.0.22.33");
    CDeviceMgr* devices = CDeviceMgr::GetInstance();
    const uint8_t knownMac[6] = {0x02, 0x00, 0x00, 0x22, 0x30, 0x03};
    // A direct device with the same MAC is another way to it and stays as it is.
    CDevice* direct = devices->AddFromSearchEntry(RecordEntry("10.0.0.3", knownMac, kCellularId, "Direct"));
    CDevice* known = devices->AddFromSearchEntry(RecordEntry("192.168.9.99", knownMac, kCellularId, "Own record"));
    known->SetFromGateway(1);
    known->SetGatewayName(QStringLiteral("Old gateway"));

    CToolGatewayDlg page(&panel, &log, nullptr);
    Select(page, 0);
    page.OnConnect();
    ASSERT_EQ(page.DeviceList()->GetItemCount(), 3);
    page.DeviceList()->SetCheck(0, true);
    page.DeviceList()->SetCheck(2, true);
    // A tick in the list is carried over to the gateway's own device entry at once.
    EXPECT_EQ(page.Gateway(0)->GetDevice(0)->checked, 1);
    EXPECT_EQ(page.Gateway(0)->GetDevice(1)->checked, 0);
    log.Clear();
    panel.calls.clear();
    page.OnSubmit();

    // The two stored before plus "Pump" make three. New devices go to the end, so the added one is
    // at index 2.
    ASSERT_EQ(devices->GetCount(), 3);
    CDevice* added = devices->GetAt(2);
    EXPECT_TRUE(added->IsFromGateway());
    EXPECT_STREQ(added->GetRecord().ServerName, "Pump");
    EXPECT_STREQ(added->GetGatewayIP(), "127.0.22.33");
    EXPECT_EQ(added->GetGatewayPort(), m_gateway->Port());
    // The known one keeps its record and takes the gateway's way to it.
    EXPECT_STREQ(known->GetRecord().ServerName, "Own record");
    EXPECT_STREQ(known->GetGatewayIP(), "127.0.22.33");
    EXPECT_EQ(known->GetGatewayName(), QStringLiteral("North"));
    EXPECT_EQ(known->GetGatewayPort(), m_gateway->Port());
    EXPECT_EQ(known->GetGatewayUniqueID(), 43);
    EXPECT_FALSE(direct->IsFromGateway());
    EXPECT_EQ(direct->GetGatewayUniqueID(), 0);
    ASSERT_EQ(panel.labels.size(), 1u);
    EXPECT_EQ(panel.labels[0].first, known);
    // The label is made of the gateway name, the model and the address from the downloaded list,
    // not the address in the device's own record.
    EXPECT_EQ(panel.labels[0].second, QStringLiteral("North-N7600 Cellular-192.168.9.3"));
    EXPECT_EQ(panel.calls, QStringList({"AddGateway", "Expand", "Relabel"}));
    EXPECT_EQ(log.Lines(), QStringList({"Add device finished."}));
    EXPECT_EQ(Stored(QStringLiteral("GatewayServerName0")), QStringLiteral("North"));

    // A second Submit finds both by MAC and adds nothing.
    page.OnSubmit();
    EXPECT_EQ(devices->GetCount(), 3);
    // One label came from the first Submit. Now both ticked devices are known, so each is
    // relabelled, and 1 + 2 gives 3.
    EXPECT_EQ(panel.labels.size(), 3u);
}

} // namespace
