// The connection table behind the exports: handle numbering, slot reuse and shrink, the handle
// check of every export, start counting, forwarding set at connect, and use from many threads.

#include "Korvu.h"
#include "KorvuIO.h"
#include "KorvuTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using fakedev::CFakeDevice;

namespace {

// Returns the handle, or the negated error code when the connect fails, so a failed comparison
// shows the reason. Checks such as ASSERT_GT(handle, 0) rely on this sign.
int Open(const CFakeDevice& fake, const char* mac = nullptr)
{
    int handle = 0;
    int rc = Korvu_ConnectEx(fake.Address().c_str(), fake.Port(), 2000, &handle, mac);
    return rc == 0 ? handle : -rc;
}

// Every test starts from an empty table with no interface selected.
class KorvuTable : public ::testing::Test {
protected:
    void SetUp() override { CKorvuIO::Instance().CloseAll(); }
    void TearDown() override
    {
        CKorvuIO::Instance().CloseAll();
        // The selected interface holds for the whole process. If it stayed set, the connects of
        // later tests would go out from its address.
        Korvu_SelectIFEx(0, nullptr, 0);
    }
};

// Asks the system for a free port by binding to port 0, reads the number back and closes the
// socket without ever listening, so a connect to that port is refused.
uint16_t UnusedPort(const char* address)
{
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, address, &a.sin_addr);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t size = sizeof(a);
    // After binding to port 0 only getsockname knows which port was given. It arrives in network
    // byte order.
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(s); // nothing listens there now
    return ntohs(a.sin_port);
}

} // namespace

// Each range counts on its own: opening a peer on the Modbus port between two device connections
// gives 20001 and leaves 10002 for the next device.
TEST_F(KorvuTable, FirstHandlesOfTheTwoRangesAreIndependent)
{
    CFakeDevice device("127.0.0.2");
    START_FAKE_OR_SKIP(device);
    EXPECT_EQ(Open(device), 10001);
    // An address of its own: other tests run at the same time with peers on the fixed port 502.
    CFakeDevice modbus("127.0.9.3", KORVU_MODBUS_PORT);
    // Ports below 1024 often need extra rights, so a failed start skips the rest of the test
    // instead of failing it.
    if (!modbus.Start())
        GTEST_SKIP() << "cannot bind port 502 for a Modbus peer: " << modbus.Error();
    EXPECT_EQ(Open(modbus), 20001);
    EXPECT_EQ(Open(device), 10002);
    EXPECT_EQ(Open(modbus), 20002);
}

TEST_F(KorvuTable, LowestFreeSlotIsReusedAndOnlyTheLastSlotShrinks)
{
    CFakeDevice fake("127.0.0.2");
    START_FAKE_OR_SKIP(fake);
    ASSERT_EQ(Korvu_Restart(10001), KORVU_E_HANDLE); // before any connection
    EXPECT_EQ(Open(fake), 10001);
    EXPECT_EQ(Open(fake), 10002);
    EXPECT_EQ(Open(fake), 10003);
    EXPECT_EQ(Korvu_Disconnect(10002), 0);
    // Closing a handle in the middle only empties its slot. The array keeps its length, because
    // 10003 is found by its position.
    EXPECT_EQ(CKorvuIO::Instance().DeviceSlots(), 3u);
    // The lowest free slot wins, so 10002 is given out again before any 10004.
    EXPECT_EQ(Open(fake), 10002);
    EXPECT_EQ(Korvu_Disconnect(10003), 0);
    // 10003 was the last slot and is removed, which takes the array from 3 to 2. The same handle
    // now lies past the end and must be refused just like an empty slot.
    EXPECT_EQ(CKorvuIO::Instance().DeviceSlots(), 2u);
    EXPECT_EQ(Korvu_Restart(10003), KORVU_E_HANDLE);
    EXPECT_EQ(Korvu_Disconnect(10003), KORVU_E_HANDLE);
    // Closing 10001 leaves a free slot that stays when 10002, the last, goes.
    EXPECT_EQ(Korvu_Disconnect(10001), 0);
    EXPECT_EQ(Korvu_Disconnect(10002), 0);
    // Closing the last slot drops that one alone, not the free slots before it. 10001 was already
    // empty, so one slot remains, and the next connect fills it without growing the array.
    EXPECT_EQ(CKorvuIO::Instance().DeviceSlots(), 1u);
    EXPECT_EQ(Open(fake), 10001);
    EXPECT_EQ(CKorvuIO::Instance().DeviceSlots(), 1u);
}

TEST_F(KorvuTable, DisconnectRefusesHandlesThatNameNothing)
{
    // The table is empty here. The values lie on and around the edges of both ranges, and they
    // include 10001 and 20001, which are well-formed handles with nothing open behind them.
    for (int handle : {0, -1, 9999, 10000, 10001, 19999, 20000, 20001, 29999, 30000, 40001})
        EXPECT_EQ(Korvu_Disconnect(handle), KORVU_E_HANDLE) << handle;
}

namespace {

struct ExportCall {
    const char* name;
    bool modbus; // true: takes a Modbus handle
    // Runs the export on the given handle with its other arguments already bound, and returns its
    // result code.
    std::function<int(int)> call;
};

// Lists the exports that take a handle, each with arguments good enough to get as far as the
// handle check. The lambdas run after this function has returned, so the buffers they use are
// static, and the few locals they need are captured by value.
std::vector<ExportCall> HandleExports()
{
    static uint8_t bytes[KORVU_MAX_REPLY * 4];
    static uint16_t words[KORVU_MAX_REPLY];
    static uint32_t length32, other32;
    static KorvuIecInfoByIxl ixl;
    static AccountEntry accounts[KORVU_ACCOUNT_ENTRIES];
    static KorvuFileAttribute attribute;
    static KorvuSystemLogEnableResult logResult;
    static KorvuVopcLogIndexResult vopcResult;
    static char ip[17];
    const char* name = "";
    const char16_t* wide = u"x";
    // Captured by copy. Its data pointer stays good because bytes is static.
    SettingItem item{1, 0, bytes};
    // Only the result codes matter in this table, so one buffer serves three other result types.
    // It has to stay at least as large as the largest of them.
    auto ixlInfo = reinterpret_cast<KorvuIecInfo*>(&ixl);
    auto errors = reinterpret_cast<KorvuConfigErrors*>(&ixl);
    auto logList = reinterpret_cast<KorvuSystemLogEnableList*>(&ixl);
    return {
        {"Korvu_Restart", false, [](int h) { return Korvu_Restart(h); }},
        {"Korvu_Reset", false, [](int h) { return Korvu_Reset(h); }},
        {"Korvu_WarmReset", false, [](int h) { return Korvu_WarmReset(h); }},
        {"Korvu_RegisterToBootLoader", false, [](int h) { return Korvu_RegisterToBootLoader(h); }},
        {"Korvu_IECReset", false, [](int h) { return Korvu_IECReset(h); }},
        {"Korvu_TimeSync", false, [](int h) { return Korvu_TimeSync(h, DeviceDateTime{}); }},
        {"Korvu_CheckDeviceStatus", false, [](int h) { return Korvu_CheckDeviceStatus(h, 1, bytes); }},
        {"Korvu_Calibration", false, [](int h) { return Korvu_Calibration(h, 1, 2); }},
        {"Korvu_UpgradeModelInfo", false, [](int h) { return Korvu_UpgradeModelInfo(h, 1, bytes, words); }},
        {"Korvu_LocateDevice", false, [](int h) { return Korvu_LocateDevice(h, 1); }},
        {"Korvu_SendClientTypeToDevice", false, [](int h) { return Korvu_SendClientTypeToDevice(h, 0); }},
        {"Korvu_ClearMemory", false, [](int h) { return Korvu_ClearMemory(h, 0); }},
        {"Korvu_GetFwUpgradePpercentage", false, [](int h) { return Korvu_GetFwUpgradePpercentage(h, bytes); }},
        {"Korvu_ReadChannelStatus", false, [](int h) { return Korvu_ReadChannelStatus(h, 1, 2, words, bytes); }},
        {"Korvu_WriteChannelStatus", false, [](int h) { return Korvu_WriteChannelStatus(h, 1, bytes, words); }},
        {"Korvu_GetFileAttribute", false, [name](int h) { return Korvu_GetFileAttribute(h, name, &attribute); }},
        {"Korvu_SetFileAttribute", false, [name](int h) { return Korvu_SetFileAttribute(h, name, &attribute); }},
        {"Korvu_IECGetInfo", false, [ixlInfo](int h) { return Korvu_IECGetInfo(h, ixlInfo); }},
        {"Korvu_IECGetInfoByIXL", false, [](int h) { return Korvu_IECGetInfoByIXL(h, &ixl); }},
        {"Korvu_GetConfigErrors", false, [errors](int h) { return Korvu_GetConfigErrors(h, errors); }},
        {"Korvu_SystemLogGetEnable", false, [logList](int h) { return Korvu_SystemLogGetEnable(h, logList); }},
        {"Korvu_SystemLogSetEnable", false, [](int h) {
             // The setting itself lives only for the call, but its result pointer needs a target,
             // which the static provides.
             KorvuSystemLogSetting s{};
             s.result = &logResult;
             return Korvu_SystemLogSetEnable(h, s);
         }},
        {"Korvu_GetVOPCLogRetrieveFileIndex", false, [](int h) {
             KorvuVopcLogQuery q{};
             // The rest of the query stays zero, so no files are asked for. The result pointer is
             // the one member the row fills.
             q.result = &vopcResult;
             return Korvu_GetVOPCLogRetrieveFileIndex(h, q);
         }},
        {"Korvu_GetConfigReleaseDate", false, [](int h) { return Korvu_GetConfigReleaseDate(h, bytes); }},
        {"Korvu_CheckDeviceMACExist", false, [](int h) { return Korvu_CheckDeviceMACExist(h, KorvuMacAddress{}, words); }},
        {"Korvu_VerifyUserNamePwd", false, [](int h) { return Korvu_VerifyUserNamePwd(h, 2, 1, 1, "a", "b", words); }},
        {"Korvu_SetUserNamePwd", false, [](int h) { return Korvu_SetUserNamePwd(h, 2, 1, 1, "a", "b", words); }},
        {"Korvu_AddUserNamePwd", false, [](int h) { return Korvu_AddUserNamePwd(h, 2, 1, 1, "a", "b", words); }},
        {"Korvu_GetUserNamePwd", false, [](int h) { return Korvu_GetUserNamePwd(h, 0, words, accounts); }},
        {"Korvu_SetNetworkSetting", false, [item](int h) { return Korvu_SetNetworkSetting(h, 0, 1, &item, words); }},
        {"Korvu_SetString", false, [item](int h) { return Korvu_SetString(h, 1, &item, words); }},
        {"Korvu_SendCmdDirectly", false, [](int h) { return Korvu_SendCmdDirectly(h, 30605, bytes, 0, bytes, &length32); }},
        {"Korvu_SendCmdByGateway", false, [](int h) { return Korvu_SendCmdByGateway(h, bytes, bytes, 14, bytes + 16, &length32); }},
        {"Korvu_SetByGatewayEnable", false, [](int h) { return Korvu_SetByGatewayEnable(h, 1); }},
        {"Korvu_SetByGatewayMacAddress", false, [](int h) { return Korvu_SetByGatewayMacAddress(h, bytes); }},
        {"Korvu_GetFileInfo", false, [](int h) { return Korvu_GetFileInfo(h, "/nonexistent/x", "", 5, words); }},
        {"Korvu_DownloadFile", false, [](int h) { return Korvu_DownloadFile(h, "/nonexistent/x", "", 5, nullptr); }},
        {"Korvu_UploadFile", false, [](int h) { return Korvu_UploadFile(h, "/nonexistent/x", "", 5, nullptr); }},
        {"Korvu_DownloadFile_Ex", false, [wide](int h) { return Korvu_DownloadFile_Ex(h, wide, "", 5, nullptr); }},
        {"Korvu_UploadFile_Ex", false, [wide](int h) { return Korvu_UploadFile_Ex(h, wide, "", 5, nullptr); }},
        {"Korvu_UploadFile_Ormet_Ex", false, [wide](int h) { return Korvu_UploadFile_Ormet_Ex(h, wide, "", 5, nullptr); }},
        {"Korvu_DownloadFile_Retrieve_Log", false, [wide](int h) {
             return Korvu_DownloadFile_Retrieve_Log(h, wide, wide, 8, 1024, &length32, &other32, nullptr);
         }},
        {"Korvu_DeleteFileAndFolder", false, [](int h) { return Korvu_DeleteFileAndFolder(h, "x"); }},
        {"Korvu_LoginQ8810", false, [](int h) { return Korvu_LoginQ8810(h, "p"); }},
        {"Korvu_GetAccountCfgQ8810", false, [](int h) { return Korvu_GetAccountCfgQ8810(h, nullptr); }},
        {"Korvu_SetAccountCfgQ8810", false, [](int h) { return Korvu_SetAccountCfgQ8810(h, "p"); }},
        {"Korvu_GetCfgIpAddress", false, [wide](int h) { return Korvu_GetCfgIpAddress(h, wide, ip); }},
        {"Korvu_ReadCoils", true, [](int h) { return Korvu_ReadCoils(h, 1, 1, 1, bytes); }},
        {"Korvu_ReadRegs", true, [](int h) { return Korvu_ReadRegs(h, 3, 1, 1, words); }},
        {"Korvu_WriteCoils", true, [](int h) { return Korvu_WriteCoils(h, 1, 1, bytes); }},
        {"Korvu_WriteRegs", true, [](int h) { return Korvu_WriteRegs(h, 1, 1, words); }},
        {"Korvu_SetUnitID", true, [](int h) { return Korvu_SetUnitID(h, 1); }},
        {"Korvu_GetUnitID", true, [](int h) { return Korvu_GetUnitID(h, bytes); }},
    };
}

} // namespace

TEST_F(KorvuTable, EveryHandleExportRefusesForeignClosedAndOutOfRangeHandles)
{
    CFakeDevice device("127.0.0.2");
    START_FAKE_OR_SKIP(device);
    CFakeDevice modbusPeer("127.0.0.3", KORVU_MODBUS_PORT);
    // Without the right to bind port 502 the test goes on with device handles and checks the
    // Modbus exports only against handles they must refuse.
    bool haveModbus = modbusPeer.Start();
    int deviceHandle = Open(device);
    int modbusHandle = haveModbus ? Open(modbusPeer) : 0;
    // An ASSERT, because the refused handles below are worked out from the device array being
    // exactly 10001 to 10003.
    ASSERT_EQ(deviceHandle, 10001);
    // This is 10002. With 10003 open behind it, closing it leaves an empty slot inside the array,
    // which is a different case for the handle check than a handle past the end.
    int closedDevice = Open(device);
    Open(device); // keeps the closed slot inside the array
    ASSERT_EQ(Korvu_Disconnect(closedDevice), 0);

    std::vector<ExportCall> exports = HandleExports();
    EXPECT_EQ(exports.size(), 53u); // the 66 less library, interface and MD5 functions
    for (const ExportCall& e : exports) {
        int own = e.modbus ? modbusHandle : deviceHandle;
        // A handle of the other kind. For device exports 20001 is an open connection when the
        // Modbus peer runs, and otherwise one that was never opened.
        int foreign = e.modbus ? deviceHandle : 20001;
        // Besides the foreign and the closed handle, this covers the values just outside both
        // ranges (9999, 10000, 20000, 30000), zero, a negative number and a handle well past the
        // end of its array.
        std::vector<int> refused = {foreign, closedDevice, 9999, 10000, 19999 + 1, 29999 + 1,
                                    0, -5, e.modbus ? 20001 + 40 : 10001 + 40};
        // One Modbus connection is open at most, so 20002 is the nearest handle past the end. The
        // device array has three slots, which makes it 10004 there.
        if (e.modbus)
            refused.push_back(20002); // one past the end of the Modbus array
        else
            refused.push_back(10004); // one past the end of the device array
        for (int handle : refused)
            EXPECT_EQ(e.call(handle), KORVU_E_HANDLE) << e.name << " with " << handle;
        if (own) {
            // The arguments are dummies, so any result passes as long as the handle itself is
            // accepted. The rows share one connection, and what a row sets, such as forwarding, is
            // still in force for the rows after it.
            EXPECT_NE(e.call(own), KORVU_E_HANDLE) << e.name << " with its own kind " << own;
        }
    }
    // Comes last, so the device checks have already run and their failures still count.
    if (!haveModbus)
        GTEST_SKIP() << "Modbus handles checked only closed (cannot bind port 502): "
                     << modbusPeer.Error();
}

TEST(KorvuStart, InitAndExitKeepAStartCount)
{
    // Korvu_Exit without a matching start returns -1 and must not push the count below zero, or
    // the Korvu_Init calls that follow would not balance. Two starts need two exits before the
    // third one fails. This first line also needs the count to be zero, so no other test may leave
    // a start open.
    EXPECT_EQ(Korvu_Exit(), -1);
    EXPECT_EQ(Korvu_Init(), 0);
    EXPECT_EQ(Korvu_Init(), 0);
    EXPECT_EQ(Korvu_Exit(), 0);
    EXPECT_EQ(Korvu_Exit(), 0);
    EXPECT_EQ(Korvu_Exit(), -1);
    EXPECT_EQ(Korvu_Init(), 0);
    EXPECT_EQ(Korvu_Exit(), 0);
}

struct MacCase {
    const char* name;
    // The address text handed to Korvu_ConnectEx. It may be null, which is one of the cases.
    const char* text;
    bool forwarding;
    // The address expected from the text. It stays all zero in the rows without forwarding, where
    // it is not compared.
    fakedev::Mac mac;
};

// Makes GoogleTest print the case's name in place of the struct's raw bytes.
void PrintTo(const MacCase& c, std::ostream* out)
{
    *out << c.name;
}

class KorvuConnectMac : public KorvuTable, public ::testing::WithParamInterface<MacCase> {};

TEST_P(KorvuConnectMac, ForwardingOnlyForSeventeenCharacters)
{
    const MacCase& c = GetParam();
    CFakeDevice gateway("127.0.0.4");
    START_FAKE_OR_SKIP(gateway);
    // Registered under the expected address, so that a forwarded request finds a device there to
    // answer it with status zero.
    gateway.AddInnerDevice(c.mac, [](const fakedev::Request&) { return fakedev::Bytes{0, 0}; });
    int handle = Open(gateway, c.text);
    ASSERT_GT(handle, 0);
    std::shared_ptr<CKorvuDevice> device = CKorvuIO::Instance().Device(handle);
    // An ASSERT, since the pointer is used from the next line on.
    ASSERT_TRUE(device);
    EXPECT_EQ(device->Rtu().ByGateway() != 0, c.forwarding);
    if (c.forwarding) {
        EXPECT_TRUE(std::equal(c.mac.begin(), c.mac.end(), device->Rtu().TargetMac().begin()));
    }
    uint8_t reply[KORVU_MAX_REPLY];
    size_t length = 0;
    // Sends through the connection object itself, so the test sees what the connect set up without
    // any later call to the gateway exports.
    EXPECT_EQ(device->Rtu().Request(30004, nullptr, 0, reply, sizeof(reply), &length), 0);
    std::vector<fakedev::Request> seen = gateway.Requests();
    ASSERT_EQ(seen.size(), 1u);
    // A forwarded request travels as command 30700 with the real command inside, while a direct
    // one shows 30004 on the outside.
    EXPECT_EQ(seen[0].frame.command, c.forwarding ? 30700 : 30004);
    if (c.forwarding) {
        EXPECT_EQ(seen[0].mac, c.mac);
        // Guards the line below, which follows inner.
        ASSERT_TRUE(seen[0].inner);
        EXPECT_EQ(seen[0].inner->command, 30004);
    }
}

// Only the length decides on forwarding: 17 characters switch it on, 16 or 18 leave it off. The
// digits are then read by position, in pairs with one character skipped between them, so the
// separator can be anything. A character that is no hex digit counts as zero: "g2" becomes 0x02
// and "zz" becomes 0x00.
INSTANTIATE_TEST_SUITE_P(
    Texts, KorvuConnectMac,
    ::testing::Values(
        MacCase{"MixedCase", "12:34:56:ab:cd:EF", true, {0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF}},
        MacCase{"SeparatorsIgnored", "12-34-56xab.cd/EF", true, {0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF}},
        MacCase{"NonHexCountsAsZero", "g2:34:56:ab:cd:zz", true, {0x02, 0x34, 0x56, 0xAB, 0xCD, 0x00}},
        MacCase{"Empty", "", false, {}},
        MacCase{"Null", nullptr, false, {}},
        MacCase{"SixteenCharacters", "12:34:56:ab:cd:E", false, {}},
        MacCase{"EighteenCharacters", "12:34:56:ab:cd:EF0", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KorvuTable, RefusedConnectIsATimeOutAndAddsNothing)
{
    int handle = 0;
    // A refused connection is reported with the same code as one that times out. The handle keeps
    // its old value and no slot is left behind.
    EXPECT_EQ(Korvu_Connect("127.0.0.6", UnusedPort("127.0.0.6"), 1000, &handle),
              KORVU_E_TIMEOUT);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(CKorvuIO::Instance().DeviceSlots(), 0u);
}

TEST_F(KorvuTable, SelectedInterfaceBindsLaterConnects)
{
    CFakeDevice fake("127.0.0.2");
    START_FAKE_OR_SKIP(fake);
    // Two records with different indexes. The selection goes by index, not by position, and the ip
    // of the matching record becomes the source address of later connects.
    KorvuIfInfo records[2] = {};
    records[0].index = 7;
    std::strcpy(records[0].ip, "127.0.0.5");
    records[1].index = 9;
    std::strcpy(records[1].ip, "192.0.2.1"); // documentation range: never this machine's
    ASSERT_EQ(Korvu_SelectIFEx(2, records, 7), 0);
    int handle = 0;
    ASSERT_EQ(Korvu_Connect(fake.Address().c_str(), fake.Port(), 2000, &handle), 0);
    // The connect can return before the fake has noted the peer, so this polls for at least one
    // second in steps of 5 ms.
    for (int i = 0; i < 200 && fake.PeerAddresses().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(fake.PeerAddresses().size(), 1u);
    EXPECT_EQ(fake.PeerAddresses()[0], "127.0.0.5");

    // No local interface has this address, so the connect fails at the socket before anything is
    // sent, and the handle stays 0.
    ASSERT_EQ(Korvu_SelectIFEx(2, records, 9), 0);
    int other = 0;
    EXPECT_EQ(Korvu_Connect(fake.Address().c_str(), fake.Port(), 2000, &other), KORVU_E_SOCKET);
    EXPECT_EQ(other, 0);
    // Clearing the selection lets connections go out unbound again.
    ASSERT_EQ(Korvu_SelectIFEx(0, nullptr, 0), 0);
    EXPECT_EQ(Korvu_Connect(fake.Address().c_str(), fake.Port(), 2000, &other), 0);
}

// Eight threads connect and disconnect eight times each. The handle numbers are reused all the
// time, and the rule under test is that no number belongs to two open connections at once.
TEST_F(KorvuTable, ThreadsNeverShareAnOpenHandle)
{
    CFakeDevice fake("127.0.0.2");
    START_FAKE_OR_SKIP(fake);
    std::mutex lock;
    std::set<int> open;
    std::atomic<int> clashes{0}, failures{0};
    auto worker = [&] {
        for (int i = 0; i < 8; ++i) {
            int handle = 0;
            if (Korvu_Connect(fake.Address().c_str(), fake.Port(), 2000, &handle) != 0) {
                ++failures;
                // There is no handle to record or to close after a failed connect.
                continue;
            }
            {
                std::lock_guard<std::mutex> g(lock);
                // insert() reports false when the number is already in the set, which means that
                // another thread still has it open.
                if (!open.insert(handle).second)
                    ++clashes;
            }
            std::this_thread::yield();
            {
                std::lock_guard<std::mutex> g(lock);
                // Has to happen before the disconnect. Once Korvu_Disconnect returns, another
                // thread may be given the same number at once, and an entry still in the set would
                // count as a clash that never happened.
                open.erase(handle);
            }
            if (Korvu_Disconnect(handle) != 0)
                ++failures;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(worker);
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(clashes.load(), 0);
    EXPECT_EQ(failures.load(), 0);
    // Free slots may remain, since closing removes only the last one, so the test checks that the
    // slots are empty rather than that there are none.
    for (size_t i = 0; i < CKorvuIO::Instance().DeviceSlots(); ++i)
        EXPECT_FALSE(CKorvuIO::Instance().Device(KORVU_DEVICE_HANDLE_FIRST + int(i))) << i;
}

TEST_F(KorvuTable, TableStaysUsableWhileACommandWaitsOnItsDevice)
{
    CFakeDevice silent("127.0.0.2");
    START_FAKE_OR_SKIP(silent);
    // The fake takes requests but does not answer, which keeps the command below waiting for as
    // long as the test needs.
    silent.SetFault(CFakeDevice::Fault::Silence);
    int busy = Open(silent);
    ASSERT_GT(busy, 0);
    std::shared_ptr<CKorvuDevice> device = CKorvuIO::Instance().Device(busy);
    std::atomic<bool> finished{false};
    // Sends on its own thread through a shared pointer, which keeps the device object alive for
    // the whole wait.
    auto waiting = std::async(std::launch::async, [&] {
        uint8_t reply[KORVU_MAX_REPLY];
        size_t length = 0;
        int rc = device->Rtu().Request(30004, nullptr, 0, reply, sizeof(reply), &length);
        finished = true;
        return rc;
    });
    // Without this the loop could finish before the command was even sent, and the test would
    // prove nothing.
    ASSERT_TRUE(silent.WaitForRequests(1, 5000));
    for (int i = 0; i < 5; ++i) {
        int handle = Open(silent);
        // The waiting connection still holds its slot, so each new one gets a higher number. With
        // 10001 busy, 10002 is opened and closed five times.
        EXPECT_GT(handle, busy);
        EXPECT_EQ(Korvu_Disconnect(handle), 0);
    }
    // The command was still waiting after all five rounds, so connecting and disconnecting did not
    // depend on it coming back.
    EXPECT_FALSE(finished.load());
    // Ends the wait from the device's side. The pending request then returns KORVU_E_CLOSED, and
    // get() collects that code once the thread is done.
    silent.CloseConnections();
    EXPECT_EQ(waiting.get(), KORVU_E_CLOSED);
}
