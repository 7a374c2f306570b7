// Runs of the address, name and locate pages against fake devices on their own loopback
// addresses: what each device receives, the device's answers that need a box, the early firmware
// that takes a setting at once, and the edge controller that restarts, comes back (at its new
// address, or through its gateway) and is logged in again before it counts as done.

#include "MassDeployWriteSupport.h"

#include "MassDeployChangeIPPage.h"
#include "MassDeployChangeServerNamePage.h"
#include "MassDeployLocatePage.h"

#include "DeviceCommands.h"
#include "LoopbackModbusServer.h"
#include "ToolLocateDlg.h"

#include "DeviceMgr.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace {

using IpPage = CMassDeployChangeIPPage;
using NamePage = CMassDeployChangeServerNamePage;

// Low byte first, as the fake device's status reply carries it: 0x8113 becomes 13 81.
fakedev::Bytes Le16(uint16_t value)
{
    return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
}

fakedev::Bytes ItemPayload(std::initializer_list<uint8_t> head, const std::string& text)
{
    fakedev::Bytes payload(head);
    payload.push_back(static_cast<uint8_t>(text.size()));
    payload.insert(payload.end(), text.begin(), text.end());
    return payload;
}

// The table entries of the workstation's address table, as "ip" or "ip@mac-last-byte".
std::vector<std::string> TableEntries()
{
    std::vector<std::string> entries;
    for (const dalvo::TableEntry& entry : dalvo::TableSnapshot())
        entries.push_back(entry.ip + "@" + std::to_string(entry.mac[5]));
    return entries;
}

// Adds to the run fixture what edge controllers need: a model for the early-firmware rule, secrets
// shared by the library and the fakes, and a clock that records the waits around a restart.
class ChangeRunTest : public MassDeployRunTest {
protected:
    ChangeRunTest()
    {
        // An edge controller of the first series' product ids, for the early-firmware rule.
        AddModel({QStringLiteral("S-EDGE"), {{"Model", "S-Edge"}, {"HWID", "0x350"}, {"WTHWID", "0x258"}, {"IsiQ8810Device", "1"}}, {"GeneralInfo"}});
        // The library must use the same mask, key and initialization vector as the fakes, or
        // neither side could read the other's frames.
        Korvu_SetProtocolSecrets(kTestMask, m_secrets.key.data(), m_secrets.iv.data());
    }
    bool StartEdge(FakeUnit& unit, uint8_t macLast, uint16_t productId = 0x8810)
    {
        // The edge behaviour is switched on before the fake starts, so the first request already
        // meets it.
        unit.model.EnableEdgeController(m_secrets);
        return StartDeviceFake(unit, macLast, productId);
    }
    // Writes straight into the list, without the cell editor. The run takes the new address or
    // name from this cell, so it must be set before Run.
    static void SetCell(CMassDeployBasePage& page, int row, int column, const QString& text)
    {
        page.DeviceList()->SetItemText(row, column, text);
    }

    fakedev::EdgeSecrets m_secrets = EdgeTestSecrets();
    // Built over the fixture's own clock; a test can ask it how often a wait of a given length
    // took place.
    CRestartWaitClock m_restartClock{&clock};
};

// A macro because GTEST_SKIP returns from the function it stands in, which has to be the test
// body. The ## drops the comma when no product id is given, and the caller's semicolon ends the
// message.
#define START_EDGE_OR_SKIP(unit, ...)                                                            \
    if (!StartEdge(unit, ##__VA_ARGS__))                                                         \
    GTEST_SKIP() << "cannot bind " << (unit).device.Address() << ":10124: " << (unit).device.Error()

// ---- the address page ----------------------------------------------------------------------------

TEST_F(ChangeRunTest, AnOrdinaryDeviceGetsItsNewAddressInOneItemAndEndsRightAfterTheWrite)
{
    FakeUnit unit("127.0.91.2", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(unit, 1);
    CDevice* device = AddLoggedIn({"Boiler", "127.0.91.2", 0x7001, 1});
    auto page = MakePage<IpPage>({0});
    // The cell holds the address to be written; the device is still reached at the one in its
    // record.
    SetCell(*page, 0, IpPage::kColAddress, QStringLiteral("127.0.91.9"));
    EXPECT_EQ(page->Run(), 0);
    EXPECT_EQ(Cell(*page, 0, IpPage::kColResult), "Success");
    EXPECT_EQ(Cell(*page, 0, IpPage::kColLock), "N");
    // Flag 0, then the item: id 0, the length, the address bytes; no count byte.
    const std::vector<fakedev::Frame> writes = FramesOf(unit.device, 30601);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].payload, ItemPayload({0, 0}, "127.0.91.9"));
    // Command 30002 is what an edge controller's run sends after the write to bring on the
    // restart; an ordinary device must not get it.
    EXPECT_EQ(CountOf(unit.device, 30002), 0u);
    // The record takes the new address once the write has succeeded, so the next operation looks
    // for the device there.
    EXPECT_STREQ(device->GetRecord().IP, "127.0.91.9");
    EXPECT_EQ(Cell(*page, 0, IpPage::kColAddress), "127.0.91.9");
    EXPECT_EQ(log.Lines(), QStringList({Line(0, "Korvu_Disconnect", "Success."), IpPage::kFinalLine}));
    EXPECT_EQ(page->PageTimeoutMs(), 5000);
    EXPECT_EQ(m_prompter.Count(), 0u);
}

// Five devices run together, each with a different reply to the address write. The test separates
// the box, which depends on the status word, from the result, which turns to Failed for the three
// known words and for a reply the library rejects.
TEST_F(ChangeRunTest, TheDevicesStatusWordGivesItsBoxAndResultAndAnyOtherLeavesTheCallsCode)
{
    const struct {
        const char* name;
        fakedev::Bytes reply;
        const char* box; // null: none
        const char* result;
    } cases[] = {
        {"0x8113", Le16(0x8113), IpPage::StatusBoxText(0x8113), "Failed"},
        {"0x8115", Le16(0x8115), IpPage::StatusBoxText(0x8115), "Failed"},
        {"0x8116", Le16(0x8116), IpPage::StatusBoxText(0x8116), "Failed"},
        {"another status", Le16(0x8001), nullptr, "Success"},
        {"a reply the library refuses", {0, 0, 0}, nullptr, "Failed"},
    };
    // The texts are spelled out here because the table above takes them from the page itself and
    // would follow any change to them.
    EXPECT_EQ(QString::fromLatin1(IpPage::StatusBoxText(0x8113)),
              "Configuration Mismatched.\r\nPlease go to web console to modify configuration to update configuration "
              "content, then save and restart device.");
    EXPECT_EQ(QString::fromLatin1(IpPage::StatusBoxText(0x8115)),
              "Default Configuration.\r\nPlease go to web console to set up device configuration, then save and restart "
              "device.");
    EXPECT_EQ(QString::fromLatin1(IpPage::StatusBoxText(0x8116)),
              "Configuration Mismatched.\r\nPlease go to web console to update module configuration , then save and "
              "restart device.");
    // A word without a box gives null, and callers have to test for it.
    EXPECT_EQ(IpPage::StatusBoxText(0), nullptr);
    std::vector<std::unique_ptr<FakeUnit>> fakes;
    std::vector<int> rows;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Case i starts at 127.0.102.(i + 2) and is sent to 127.0.102.(100 + i), so old and new
        // addresses can't collide.
        const std::string ip = "127.0.102." + std::to_string(i + 2);
        auto unit = std::make_unique<FakeUnit>(ip, kTestMask);
        // The handler gets its own copy of the reply and so does not depend on the table or the
        // loop variable.
        const fakedev::Bytes reply = cases[i].reply;
        unit->device.SetHandler(30601, [reply](const fakedev::Request&) { return reply; });
        START_DEVICE_FAKE_OR_SKIP(*unit, static_cast<uint8_t>(10 + i));
        // The fakes are held by pointer, so a growing vector moves the pointers and not the
        // running devices.
        fakes.push_back(std::move(unit));
        AddLoggedIn({cases[i].name, ip.c_str(), 0x7001, static_cast<uint8_t>(10 + i)});
        rows.push_back(static_cast<int>(i));
    }
    // The workers ask for boxes from their own threads; queued mode must be set before the run so
    // those requests are handed to the user-interface thread.
    m_prompter.SetQueuedMode(true);
    auto page = MakePage<IpPage>(rows);
    for (int row : rows)
        SetCell(*page, row, IpPage::kColAddress, QStringLiteral("127.0.102.%1").arg(100 + row));
    page->Run();
    QStringList boxes;
    for (const PromptRequest& request : m_prompter.Requests())
        boxes.append(request.text);
    QStringList expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(Cell(*page, static_cast<int>(i), IpPage::kColResult), cases[i].result);
        const bool success = std::string(cases[i].result) == "Success";
        EXPECT_EQ(CDeviceMgr::GetInstance()->GetAt(static_cast<int>(i))->GetRecord().IP,
                  success ? "127.0.102." + std::to_string(100 + i) : fakes[i]->device.Address());
        if (cases[i].box)
            expected.append(QString::fromLatin1(cases[i].box));
    }
    // The workers' boxes come in any order; each was shown on the user-interface thread.
    boxes.sort();
    expected.sort();
    EXPECT_EQ(boxes, expected);
    for (bool onUi : m_prompter.AnsweredOnUiThread())
        EXPECT_TRUE(onUi);
    // No line of the page's own for a refused write.
    EXPECT_EQ(log.Lines().size(), std::size(cases) + 1);
}

TEST_F(ChangeRunTest, EarlyFirmwareOfTheFirstSeriesTakesTheAddressWithoutARestart)
{
    // The limit lies between firmware 0x0110 and 0x0111 and holds for product ids 0x350 and 0x258.
    // Product id 0x8810 restarts even with 0x0100, so the firmware alone does not decide.
    const struct {
        uint16_t productId;
        uint16_t firmware;
        bool restarts;
    } cases[] = {
        {0x350, 0x0100, false}, {0x350, 0x0110, false}, {0x350, 0x0111, true},
        {0x258, 0x0110, false}, {0x258, 0x0111, true},  {0x8810, 0x0100, true},
    };
    std::vector<std::unique_ptr<FakeUnit>> fakes;
    std::vector<int> rows;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string ip = "127.0.93." + std::to_string(i + 2);
        auto unit = std::make_unique<FakeUnit>(ip, kTestMask);
        // A restart is scripted for every fake, including those that must not restart, so an
        // unwanted one would show in the count.
        unit->model.ScriptRestart(20, "127.0.93." + std::to_string(100 + i));
        START_EDGE_OR_SKIP(*unit, static_cast<uint8_t>(10 + i), cases[i].productId);
        fakes.push_back(std::move(unit));
        CDevice* device = AddLoggedIn({"Edge", ip.c_str(), cases[i].productId, static_cast<uint8_t>(10 + i)});
        // The rule reads the firmware from the search record, so it is set there before the page
        // runs.
        device->GetSearchRecord()->record.FWVersion = cases[i].firmware;
        rows.push_back(static_cast<int>(i));
    }
    auto page = MakePage<IpPage>(rows);
    for (int row : rows)
        SetCell(*page, row, IpPage::kColAddress, QStringLiteral("127.0.93.%1").arg(100 + row));
    page->Run();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(::testing::Message() << std::hex << cases[i].productId << " " << cases[i].firmware);
        EXPECT_EQ(Cell(*page, static_cast<int>(i), IpPage::kColResult), "Success");
        EXPECT_EQ(fakes[i]->device.RestartCount(), cases[i].restarts ? 1u : 0u);
        // Command 30405 is the login: one before the write, and a second one only where the
        // controller restarted.
        EXPECT_EQ(CountOf(fakes[i]->device, 30405), cases[i].restarts ? 2u : 1u);
    }
}

TEST_F(ChangeRunTest, AnEdgeControllerComesBackAtItsNewAddressAndSucceedsOnlyAfterTheLoginThere)
{
    FakeUnit unit("127.0.94.2", kTestMask);
    // The fake goes away after the restart command and comes back at the second address, as a
    // controller does that has taken its new setting.
    unit.model.ScriptRestart(50, "127.0.94.9");
    // The workstation's address table as the controller is reached again.
    std::mutex lock;
    std::vector<std::string> tableAtReturn;
    // Shared ownership keeps the counter alive for as long as the handler holds it.
    auto announcements = std::make_shared<std::atomic<int>>(0);
    unit.device.SetHandler(30604, [&, announcements](const fakedev::Request&) {
        // The first announcement belongs to the session before the write, so the second is the
        // first contact after the restart. The table is copied at that moment because its entries
        // are gone by the end of the run.
        if (++*announcements == 2) {
            std::lock_guard<std::mutex> hold(lock);
            tableAtReturn = TableEntries();
        }
        return fakedev::Bytes{0x00, 0x00};
    });
    START_EDGE_OR_SKIP(unit, 1);
    const fakedev::Mac mac = FixtureMac(1);
    // The old address is entered beforehand, so the test can show that the run removes it.
    Dalvo_TableAdd("127.0.94.2", mac.data());
    CDevice* device = AddLoggedIn({"Edge", "127.0.94.2", 0x8810, 1});
    auto page = MakePage<IpPage>({0});
    SetCell(*page, 0, IpPage::kColAddress, QStringLiteral("127.0.94.9"));
    page->Run();
    EXPECT_EQ(Cell(*page, 0, IpPage::kColResult), "Success");
    EXPECT_EQ(unit.device.RestartCount(), 1u);
    EXPECT_EQ(unit.device.Address(), "127.0.94.9");
    // The old entry went and the new one came with the controller's MAC before it was reached.
    {
        std::lock_guard<std::mutex> hold(lock);
        EXPECT_EQ(tableAtReturn, std::vector<std::string>({"127.0.94.9@1"}));
    }
    // Two logins, the second at the new address; three announcements.
    EXPECT_EQ(CountOf(unit.device, 30405), 2u);
    // One announcement comes before the write and two after the restart.
    EXPECT_EQ(announcements->load(), 3);
    // The wait of 3000 takes place once in the run, not once for each contact.
    EXPECT_EQ(m_restartClock.CountOf(3000), 1u);
    EXPECT_STREQ(device->GetRecord().IP, "127.0.94.9");
    EXPECT_EQ(page->PageTimeoutMs(), IpPage::kEdgePageTimeoutMs);
    EXPECT_EQ(log.Lines(), QStringList({Line(0, "Korvu_Disconnect", "Success."), IpPage::kFinalLine}));
    // The entry made for the return is removed as well; the run leaves nothing behind in the
    // workstation's table.
    EXPECT_TRUE(TableEntries().empty());
}

TEST_F(ChangeRunTest, AnEdgeControllerThatRefusesTheLoginAtItsNewAddressFailsLockedAndKeepsTheAddress)
{
    FakeUnit unit("127.0.94.20", kTestMask);
    unit.model.ScriptRestart(50, "127.0.94.29");
    auto logins = std::make_shared<std::atomic<int>>(0);
    unit.device.SetHandler(30405, [this, logins](const fakedev::Request&) {
        // The first login gets result 0 and is accepted, so the write and the restart take place.
        // The second gets result 1, the refusal at the new address.
        return fakedev::EdgeReply(m_secrets, 2, ++*logins == 1 ? "{\"result\":0}" : "{\"result\":1}");
    });
    START_EDGE_OR_SKIP(unit, 1);
    CDevice* device = AddLoggedIn({"Edge", "127.0.94.20", 0x8810, 1});
    auto page = MakePage<IpPage>({0});
    SetCell(*page, 0, IpPage::kColAddress, QStringLiteral("127.0.94.29"));
    page->Run();
    EXPECT_EQ(logins->load(), 2);
    EXPECT_EQ(Cell(*page, 0, IpPage::kColResult), "Failed");
    EXPECT_EQ(Cell(*page, 0, IpPage::kColLock), "Y");
    // The refusal came after the controller had moved, so going back to the old address would lose
    // the device.
    EXPECT_STREQ(device->GetRecord().IP, "127.0.94.29");
}

TEST_F(ChangeRunTest, AnEdgeControllerThatNeverAnswersAgainFailsAfterTenAttemptsAndKeepsItsNewAddress)
{
    FakeUnit unit("127.0.95.2", kTestMask);
    // The delay is far longer than the run keeps trying, so the controller stays away until the
    // end.
    unit.model.ScriptRestart(600000, "127.0.95.9");
    START_EDGE_OR_SKIP(unit, 1);
    CDevice* device = AddLoggedIn({"Edge", "127.0.95.2", 0x8810, 1});
    auto page = MakePage<IpPage>({0});
    SetCell(*page, 0, IpPage::kColAddress, QStringLiteral("127.0.95.9"));
    page->Run();
    EXPECT_EQ(Cell(*page, 0, IpPage::kColResult), "Failed");
    EXPECT_EQ(unit.device.RestartCount(), 1u);
    // The connect error and the final line are all: no session was open again, so there is no
    // Korvu_Disconnect line.
    ASSERT_EQ(log.Lines().size(), 2);
    // Only the start of the line is compared, because the return code after it depends on how the
    // connection failed.
    EXPECT_TRUE(log.Lines()[0].startsWith("No.0 Korvu_Connect return ")) << log.Lines()[0].toStdString();
    EXPECT_EQ(log.Lines()[1], IpPage::kFinalLine);
    // The address was changed before the restart: the record keeps it.
    EXPECT_STREQ(device->GetRecord().IP, "127.0.95.9");
    EXPECT_EQ(Cell(*page, 0, IpPage::kColAddress), "127.0.95.9");
}

TEST_F(ChangeRunTest, AnEdgeControllerBehindAGatewayIsReachedAgainThroughItsGateway)
{
    // The gateway is a fake of its own, and the controller exists only as an inner device behind
    // it, found by its MAC. One handler answers everything forwarded to it.
    fakedev::CFakeDevice gateway("127.0.96.9", 9406);
    std::mutex lock;
    std::vector<uint16_t> inner;
    std::vector<std::string> tableAtReturn;
    int announcements = 0;
    gateway.AddInnerDevice(FixtureMac(2), [&](const fakedev::Request& request) {
        std::lock_guard<std::mutex> hold(lock);
        inner.push_back(request.frame.command);
        // As in the direct case, the second announcement marks the first contact after the
        // restart.
        if (request.frame.command == 30604 && ++announcements == 2)
            tableAtReturn = TableEntries();
        // The login needs a reply built with the edge secrets; the other commands are content with
        // two zero bytes.
        if (request.frame.command == 30405)
            return fakedev::EdgeReply(m_secrets, 2, "{\"result\":0}");
        return fakedev::Bytes{0x00, 0x00};
    });
    if (!gateway.Start())
        GTEST_SKIP() << "cannot bind 127.0.96.9:9406: " << gateway.Error();
    const fakedev::Mac mac = FixtureMac(2);
    // The entry pairs the gateway's address with the controller's MAC, since that is the address
    // at which the controller is reached.
    Dalvo_TableAdd("127.0.96.9", mac.data());
    // The device's own address is never contacted; the gateway's address and port at the end of
    // the record lead to it.
    CDevice* device = AddLoggedIn({"Far edge", "192.168.9.30", 0x8810, 2, 0, "GW-South", "127.0.96.9", 9406});
    auto page = MakePage<IpPage>({0});
    SetCell(*page, 0, IpPage::kColAddress, QStringLiteral("192.168.9.31"));
    page->Run();
    EXPECT_EQ(Cell(*page, 0, IpPage::kColResult), "Success");
    EXPECT_STREQ(device->GetRecord().IP, "192.168.9.31");
    // Every session went to the gateway, forwarding to the controller's MAC.
    EXPECT_EQ(gateway.PeerAddresses().size(), 3u);
    std::lock_guard<std::mutex> hold(lock);
    // Before the restart come announcement, login, write and restart command; after it two
    // announcements and the login that completes the run.
    EXPECT_EQ(inner, std::vector<uint16_t>({30604, 30405, 30601, 30002, 30604, 30604, 30405}));
    // The gateway's entry went; the device's own address gets none.
    EXPECT_TRUE(std::none_of(tableAtReturn.begin(), tableAtReturn.end(),
                             [](const std::string& entry) { return entry.rfind("127.0.96.9@", 0) == 0; }));
    EXPECT_TRUE(std::none_of(tableAtReturn.begin(), tableAtReturn.end(),
                             [](const std::string& entry) { return entry.rfind("192.168.9.31@", 0) == 0; }));
}

// Both rows reach the same fake, which keeps its address because an ordinary device is not
// restarted here. The order of the two writes shows that the rows took turns.
TEST_F(ChangeRunTest, TwoRowsWithOnePresentAddressRunOneAfterTheOther)
{
    FakeUnit unit("127.0.97.2", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(unit, 1);
    AddLoggedIn({"Boiler", "127.0.97.2", 0x7001, 1});
    AddLoggedIn({"Boiler twin", "127.0.97.2", 0x7001, 1});
    auto page = MakePage<IpPage>({0, 1});
    SetCell(*page, 0, IpPage::kColAddress, QStringLiteral("127.0.97.10"));
    SetCell(*page, 1, IpPage::kColAddress, QStringLiteral("127.0.97.11"));
    page->Run();
    EXPECT_EQ(Cell(*page, 0, IpPage::kColResult), "Success");
    EXPECT_EQ(Cell(*page, 1, IpPage::kColResult), "Success");
    const std::vector<fakedev::Frame> writes = FramesOf(unit.device, 30601);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].payload, ItemPayload({0, 0}, "127.0.97.10"));
    EXPECT_EQ(writes[1].payload, ItemPayload({0, 0}, "127.0.97.11"));
}

TEST_F(ChangeRunTest, BothPagesWindowsSpanTheProfileTimeOutAndEndWithTheirLines)
{
    // The profile holds seconds and the page milliseconds: 40 becomes 40000, in place of the 5000
    // seen without this setting.
    SetSearchTimeout(QStringLiteral("40"));
    AddLoggedIn({"Boiler", "127.0.97.30", 0x7001, 1});
    // No row is ticked, yet the run still sets its time-out and writes its final line.
    auto address = MakePage<IpPage>({});
    address->Run();
    EXPECT_EQ(address->PageTimeoutMs(), 40000);
    auto name = MakePage<NamePage>({});
    name->Run();
    EXPECT_EQ(name->PageTimeoutMs(), 40000);
    EXPECT_EQ(log.Lines(), QStringList({"Mass Deploy Change IP Address Finished.", "Mass Deploy Change Server Name Finished."}));
}

// ---- the name page -------------------------------------------------------------------------------

TEST_F(ChangeRunTest, AnOrdinaryDeviceGetsItsNewNameInTheSystemCodePageAndTheRecordFollowsOnlyOnSuccess)
{
    FakeUnit sound("127.0.98.2", kTestMask), refusing("127.0.98.3", kTestMask), longName("127.0.98.4", kTestMask);
    // A single byte is too short for a status word, so the library rejects the reply and the row
    // fails.
    refusing.device.SetHandler(30602, [](const fakedev::Request&) { return fakedev::Bytes{0x00}; });
    START_DEVICE_FAKE_OR_SKIP(sound, 1);
    START_DEVICE_FAKE_OR_SKIP(refusing, 2);
    START_DEVICE_FAKE_OR_SKIP(longName, 3);
    CDevice* first = AddLoggedIn({"Boiler", "127.0.98.2", 0x7001, 1});
    CDevice* second = AddLoggedIn({"Pump", "127.0.98.3", 0x7001, 2});
    CDevice* third = AddLoggedIn({"Tank", "127.0.98.4", 0x7001, 3});
    auto page = MakePage<NamePage>({0, 1, 2});
    SetCell(*page, 0, NamePage::kColDeviceName, QString::fromUtf8("Kessel-S\u00fcd"));
    SetCell(*page, 1, NamePage::kColDeviceName, QStringLiteral("Pump-2"));
    // One character more than the item can hold, so the row has to fail before the write.
    SetCell(*page, 2, NamePage::kColDeviceName, QString(64, u'n'));
    page->Run();
    EXPECT_EQ(Cell(*page, 0, NamePage::kColResult), "Success");
    EXPECT_EQ(Cell(*page, 1, NamePage::kColResult), "Failed");
    EXPECT_EQ(Cell(*page, 2, NamePage::kColResult), "Failed");
    // The count, then the item: id 1, the length, the name's bytes in the system code page.
    const std::vector<fakedev::Frame> writes = FramesOf(sound.device, 30602);
    ASSERT_EQ(writes.size(), 1u);
    // The name takes ten bytes in the code page, against eleven in UTF-8. The literal is split
    // because a hex escape runs on through hex digits and would take the d with it.
    EXPECT_EQ(writes[0].payload, ItemPayload({1, 1}, "Kessel-S\xfc" "d"));
    EXPECT_STREQ(first->GetRecord().ServerName, "Kessel-S\xfc" "d");
    // The write was sent but refused, so the record keeps the old name.
    EXPECT_STREQ(second->GetRecord().ServerName, "Pump");
    // A name past the item's 63 bytes is not sent at all.
    EXPECT_EQ(CountOf(longName.device, 30602), 0u);
    EXPECT_STREQ(third->GetRecord().ServerName, "Tank");
    EXPECT_TRUE(log.Lines().contains(QStringLiteral("No.2 %1\r\n").arg(NamePage::kNameTooLong)));
    // An ordinary device gets no restart command after a new name either.
    EXPECT_EQ(CountOf(sound.device, 30002), 0u);
}

// Three controllers cover the length limit of 16 characters, the first length past it, and the
// early firmware that skips the restart.
TEST_F(ChangeRunTest, AnEdgeControllerTakesSixteenCharactersRestartsAndIsReachedAgainAtItsOwnAddress)
{
    FakeUnit sixteen("127.0.99.2", kTestMask), seventeen("127.0.99.3", kTestMask), early("127.0.99.4", kTestMask);
    // No second address is given: a new name leaves the controller where it was, so it is looked
    // for at its old address.
    sixteen.model.ScriptRestart(50);
    early.model.ScriptRestart(50);
    START_EDGE_OR_SKIP(sixteen, 1);
    START_EDGE_OR_SKIP(seventeen, 2);
    START_EDGE_OR_SKIP(early, 3, 0x350);
    CDevice* first = AddLoggedIn({"Edge", "127.0.99.2", 0x8810, 1});
    CDevice* second = AddLoggedIn({"Edge", "127.0.99.3", 0x8810, 2});
    // Product id 0x350 with firmware 0x0100 falls under the early-firmware rule, which the name
    // page shares with the address page.
    AddLoggedIn({"Edge", "127.0.99.4", 0x350, 3})->GetSearchRecord()->record.FWVersion = 0x0100;
    auto page = MakePage<NamePage>({0, 1, 2});
    SetCell(*page, 0, NamePage::kColDeviceName, QString(16, u'a'));
    SetCell(*page, 1, NamePage::kColDeviceName, QString(17, u'b'));
    SetCell(*page, 2, NamePage::kColDeviceName, QStringLiteral("Early"));
    page->Run();
    EXPECT_EQ(Cell(*page, 0, NamePage::kColResult), "Success");
    EXPECT_EQ(Cell(*page, 1, NamePage::kColResult), "Failed");
    EXPECT_EQ(sixteen.device.RestartCount(), 1u);
    EXPECT_EQ(CountOf(sixteen.device, 30405), 2u);
    EXPECT_EQ(sixteen.device.Address(), "127.0.99.2");
    EXPECT_STREQ(first->GetRecord().ServerName, std::string(16, 'a').c_str());
    // Seventeen characters: refused after the login, before anything is sent.
    EXPECT_EQ(CountOf(seventeen.device, 30405), 1u);
    EXPECT_EQ(CountOf(seventeen.device, 30602), 0u);
    EXPECT_STREQ(second->GetRecord().ServerName, "Edge");
    EXPECT_TRUE(log.Lines().contains(QStringLiteral("No.1 %1\r\n").arg(NamePage::kEdgeNameTooLong)));
    // The early firmware of the first series takes the name at once, as any device of it.
    EXPECT_EQ(Cell(*page, 2, NamePage::kColResult), "Success");
    EXPECT_EQ(CountOf(early.device, 30602), 1u);
    // A restart was scripted for this fake too, so zero means that none was asked for.
    EXPECT_EQ(early.device.RestartCount(), 0u);
    EXPECT_EQ(page->PageTimeoutMs(), NamePage::kEdgePageTimeoutMs);
}

// For a device behind a gateway the cell shows gateway and device name together. Sending that text
// as it stands would rename the device to "GW-South - Pump".
TEST_F(ChangeRunTest, AnUntouchedGatewayRowSendsTheDevicesOwnName)
{
    fakedev::CFakeDevice gateway("127.0.99.20", 9407);
    std::mutex lock;
    std::vector<fakedev::Bytes> names;
    gateway.AddInnerDevice(FixtureMac(4), [&](const fakedev::Request& request) {
        std::lock_guard<std::mutex> hold(lock);
        // Only the payloads of the name write are kept; login and announcements pass through the
        // same handler.
        if (request.frame.command == 30602)
            names.push_back(request.frame.payload);
        if (request.frame.command == 30405)
            return fakedev::EdgeReply(m_secrets, 2, "{\"result\":0}");
        return fakedev::Bytes{0x00, 0x00};
    });
    if (!gateway.Start())
        GTEST_SKIP() << "cannot bind 127.0.99.20:9407: " << gateway.Error();
    // An edge controller: reached through the gateway with its own login.
    CDevice* device = AddLoggedIn({"Pump", "192.168.9.40", 0x8810, 4, 0, "GW-South", "127.0.99.20", 9407});
    auto page = MakePage<NamePage>({0});
    // Asserted first, because the test has a meaning only if the cell text differs from the name
    // to be sent.
    ASSERT_EQ(Cell(*page, 0, NamePage::kColDeviceName), "GW-South - Pump");
    page->Run();
    EXPECT_EQ(Cell(*page, 0, NamePage::kColResult), "Success");
    std::lock_guard<std::mutex> hold(lock);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], ItemPayload({1, 1}, "Pump"));
    EXPECT_STREQ(device->GetRecord().ServerName, "Pump");
}

// ---- the locate page -----------------------------------------------------------------------------

// Runs the locate dialog as the engineer does: it opens (the signal starts), then is closed.
class CLocateRunner final : public IDeviceToolRunner {
public:
    // The runner is registered for the whole program and withdrawn in the destructor, so one can
    // be active at a time and it must outlive the page's Run.
    CLocateRunner() { SetDeviceToolRunner(this); }
    ~CLocateRunner() override { SetDeviceToolRunner(nullptr); }
    // Stands in for showing the dialog modally. It notes what it was given, starts the dialog,
    // lets the test act, closes it and returns its result.
    int Run(QDialog& dialog) override
    {
        // The cast gives null for another kind of dialog. The class name is noted before that is
        // tested, so a wrong dialog still shows up in the expectation.
        auto* locate = qobject_cast<CToolLocateDlg*>(&dialog);
        classes.append(QString::fromLatin1(dialog.metaObject()->className()));
        if (!locate)
            return QDialog::Rejected;
        parents.push_back(dialog.parentWidget());
        lists.push_back(locate->DeployList());
        rows.push_back(locate->DeployRow());
        // The dialog is not executed here, so its start-up has to be called by hand; this is what
        // switches the signal on.
        locate->InitDialog();
        // Calling an empty std::function throws, and a test may leave this one unset.
        if (whileOpen)
            whileOpen();
        // Closing the dialog switches the signal off, which gives the second write the tests look
        // for.
        locate->reject();
        return dialog.result();
    }
    QStringList classes;
    std::vector<QWidget*> parents;
    std::vector<QObject*> lists;
    std::vector<int> rows;
    std::function<void()> whileOpen;
};

TEST_F(ChangeRunTest, ALocateRunOpensTheDialogForTheTickedRowAndLogsItsEnd)
{
    FakeUnit unit("127.0.100.2", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(unit, 2);
    AddLoggedIn({"Edge", "127.0.100.9", 0x8810, 9});
    AddLoggedIn({"Spare", "127.0.100.3", 0x7001, 3});
    AddLoggedIn({"Boiler", "127.0.100.2", 0x7001, 2});
    CLocateRunner runner;
    // Three devices are added but the page lists two: the edge controller is left out. Row 0 is
    // therefore Spare and row 1 is Boiler, the one with a fake behind it.
    auto page = MakePage<CMassDeployLocatePage>({1});
    ASSERT_EQ(page->DeviceList()->GetItemCount(), 2);
    EXPECT_EQ(page->Run(), 0);
    EXPECT_EQ(runner.classes, QStringList({"CToolLocateDlg"}));
    EXPECT_EQ(runner.parents, std::vector<QWidget*>({nullptr}));
    EXPECT_EQ(runner.lists, std::vector<QObject*>({page->DeviceList()}));
    EXPECT_EQ(runner.rows, std::vector<int>({1}));
    // The underscore keeps the name apart from Qt's signals macro.
    std::vector<fakedev::Bytes> signals_;
    for (const fakedev::Frame& frame : FramesOf(unit.device, 30600))
        signals_.push_back(frame.payload);
    // Payload 1 starts the signal when the dialog opens, and 0 ends it when the dialog closes.
    EXPECT_EQ(signals_, (std::vector<fakedev::Bytes>{{1}, {0}}));
    EXPECT_EQ(log.Lines().last(), CMassDeployLocatePage::kFinalLine);
    // The page writes nothing into its rows.
    for (int column = 0; column < page->DeviceList()->columnCount(); ++column)
        EXPECT_NE(Cell(*page, 1, column), "Success");
}

TEST_F(ChangeRunTest, AK3100DeviceIsLocatedThroughItsRegisterSession)
{
    CLoopbackModbusServer server;
    if (!server.Start("127.0.100.20"))
        GTEST_SKIP() << "cannot listen on 127.0.100.20";
    // The device is reached at the gateway's loopback address and the port the server was given,
    // not at its own address. It is added without a login.
    AddDevice({"Valve", "192.168.50.7", 0x3100, 7, 1, "GW-East", "127.0.100.20", server.Port()});
    CLocateRunner runner;
    // The dialog stays open until the first write has arrived; closed sooner, it might end before
    // the signal had been switched on.
    runner.whileOpen = [&server] { EXPECT_TRUE(server.WaitForWrites(1)); };
    auto page = MakePage<CMassDeployLocatePage>({0});
    EXPECT_EQ(page->Run(), 0);
    // The second write may still be under way when Run returns, so the test waits for it before
    // reading the list.
    ASSERT_TRUE(server.WaitForWrites(2));
    std::vector<uint16_t> values;
    for (const CLoopbackModbusServer::Write& write : server.Writes())
        if (write.wireAddress == CToolLocateDlg::kLocateRegister - 1)
            values.push_back(write.values.at(0));
    EXPECT_EQ(values, std::vector<uint16_t>({CToolLocateDlg::kLocateOn, CToolLocateDlg::kLocateOff}));
    EXPECT_EQ(log.Lines().last(), CMassDeployLocatePage::kFinalLine);
}

} // namespace
