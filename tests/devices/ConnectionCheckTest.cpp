/*
 * Runs CDevice::CheckConnection against two fake devices on loopback addresses and compares its
 * result, status, reported address, number of connections and the address table left behind. Each
 * row of the first test builds new fakes, a new CDevice and both table entries, so a failed try
 * shows as an entry that has gone. The fixture loads the model files first, because the model
 * decides whether a second address is tried. The remaining tests cover the step that picks an
 * interface and makes a table entry, and the setting for the MAC prefix.
 */
#include "ConnectionCheck.h"
#include "Device.h"
#include "InterfaceChoice.h"
#include "InterfaceSetting.h"

#include "DeviceContactSupport.h"
#include "Korvu.h"
#include "ModelProfiles.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"
#include "RecordingPrompter.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>
#include <memory>

namespace {

// These ids have to equal the HWID lines of the model files the fixture writes. The rows named
// class B use 0x7650, whose profile also carries CellularMode=20.
constexpr uint16_t kEthernetId = 0x7601;
constexpr uint16_t kCellularBId = 0x7650;
constexpr char kPassword[] = "Check_Pw7";
const fakedev::Mac kMacA = {0x02, 0x00, 0x00, 0x18, 0x05, 0xA1};
const fakedev::Mac kMacB = {0x02, 0x00, 0x00, 0x18, 0x05, 0xB2};
const fakedev::Mac kOther = {0x02, 0x00, 0x00, 0x18, 0x05, 0xEE};

// Closes whatever device handle is still open; the count of those closed.
int CloseLeftOpenHandles()
{
    int open = 0;
    // Tries 64 handle numbers and counts a Disconnect that returns 0 as a handle left open.
    // Closing it here also keeps it out of the next row's count.
    for (int handle = 10001; handle <= 10064; ++handle)
        if (Korvu_Disconnect(handle) == 0)
            ++open;
    return open;
}

// A row names only what differs from the plain case: a direct device at .20 that accepts the login
// on the first connection. Designated initializers follow the order of declaration, so moving a
// field here can stop the rows from compiling.
struct CheckCase {
    const char* name;
    uint16_t model = kEthernetId;
    const char* ip = "127.0.18.20";
    const char* ip2 = "";
    fakedev::Mac mac2 = kMacB;
    bool gateway = false;
    const char* gatewayIp = "0.0.0.0";
    const char* password = kPassword;
    // The fakes: .20 answers with answerA (MAC), .21 with answerB; verify refusals per fake.
    fakedev::Mac answerA = kMacA;
    // The second fake reports kMacA too, not the record's MAC2. The row where the second address
    // answers succeeds with exactly that MAC.
    fakedev::Mac answerB = kMacA;
    int refuseFirstA = 0; // the first n logins at .20 are refused
    int refuseFirstB = 0;
    bool noSearchCommand = false;
    // Expected.
    bool result = true;
    int32_t status = 0;
    const char* address = "127.0.18.20";
    size_t connectsA = 1;
    size_t connectsB = 0;
    // False is not the whole expectation: the test also expects the entry of .20 after a success
    // with a single connection there.
    bool entryStaysA = false; // a pre-made entry of .20 is still there afterwards
    bool entryStaysB = false;
};

class ConnectionCheckTest : public ::testing::Test {
protected:
    // The model files must be on disk before LoadModelProfiles runs. The mask set here is the one
    // each FakeUnit gets, so both ends of a connection use the same value.
    ConnectionCheckTest()
    {
        folders.WriteFile(QStringLiteral("program/Model/N7600-E16.ini"),
                          "[General]\r\nModel=N7600 Ethernet\r\nHWID=0x7601\r\nBrainModel=1\r\n");
        folders.WriteFile(QStringLiteral("program/Model/N7650-CEL.ini"),
                          "[General]\r\nModel=N7650 Cellular\r\nHWID=0x7650\r\nBrainModel=1\r\nCellularMode=20\r\n");
        LoadModelProfiles();
        SetSearchTimeout(QStringLiteral("2"));
        Korvu_SetProtocolSecrets(kTestMask, nullptr, nullptr);
    }
    ~ConnectionCheckTest() override
    {
        Korvu_SetProtocolSecrets(-1, nullptr, nullptr);
        FreeModelProfiles();
    }

    CTestFolders folders;
    CRecordingPrompter prompter;
    CListedInterfaceTable table;
    CStubNeighbours neighbours;
};

// The fake notes a peer when its accept thread takes the connection, which may come after the
// check has closed it: waits (bounded) for the expected count of peers before reading it.
size_t Connections(const FakeUnit& unit, size_t expected)
{
    // Waits at most 200 times 5 ms, about one second. With expected 0 it does not wait and returns
    // what has been noted so far.
    for (int i = 0; i < 200 && unit.device.PeerAddresses().size() < expected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return unit.device.PeerAddresses().size();
}

// Makes the fake refuse the first n logins and accept every later one.
void RefuseFirst(FakeUnit& unit, int n)
{
    // The handler keeps running after this function has returned, so it shares ownership of the
    // counter instead of referring to a local.
    auto left = std::make_shared<std::atomic<int>>(n);
    unit.device.SetHandler(30400, [left](const fakedev::Request&) -> fakedev::Bytes {
        // fetch_sub gives the value before the subtraction. With n = 1 the first login sees 1 and
        // gets 11 80, which is 0x8011 with the low byte first; the second sees 0 and is accepted.
        if (left->fetch_sub(1) > 0)
            return {0x11, 0x80};
        return {0x00, 0x00};
    });
}

TEST_F(ConnectionCheckTest, TriesAddressesAndProvesTheDevice)
{
    // The class B rows show the order of tries: IP, then IP2, then one last try. When all are
    // refused, .20 gets one connection and .21 two, so the last try goes to the second address.
    // Without an IP2, or with a MAC2 of 02 00 00 and three zero bytes, the second try is left out
    // and .20 gets both connections.
    const CheckCase rows[] = {
        {.name = "direct device answers", .entryStaysB = true},
        {.name = "gateway device passes without contact", .gateway = true, .gatewayIp = " 127.0.18.20 ", .connectsA = 0},
        {.name = "gateway address invalid", .gateway = true, .gatewayIp = "0.0.0.0", .result = false, .status = 6001,
         .address = "", .connectsA = 0},
        {.name = "direct address invalid", .ip = "127.0.18", .result = false, .status = 6001, .address = "", .connectsA = 0,
         .entryStaysA = true, .entryStaysB = true},
        {.name = "wrong password, single try", .password = "wrong", .result = false, .status = 0x8011,
         .entryStaysB = true},
        {.name = "another device answers", .answerA = kOther, .result = false, .status = 6007, .entryStaysB = true},
        {.name = "firmware without the search command", .noSearchCommand = true, .entryStaysA = true,
         .entryStaysB = true},
        {.name = "class B: second address answers", .model = kCellularBId, .ip = "127.0.18.22", .ip2 = "127.0.18.21",
         .address = "127.0.18.21", .connectsA = 0, .connectsB = 1, .entryStaysA = true, .entryStaysB = true},
        {.name = "class B: placeholder MAC2 skips to the last try", .model = kCellularBId, .ip2 = "127.0.18.21",
         .mac2 = {0x02, 0x00, 0x00, 0x00, 0x00, 0x00}, .refuseFirstA = 1, .connectsA = 2, .entryStaysB = true},
        {.name = "class B: no second address skips to the last try", .model = kCellularBId, .refuseFirstA = 1,
         .connectsA = 2, .entryStaysB = true},
        {.name = "class B: every try refused, three connects", .model = kCellularBId, .ip2 = "127.0.18.21",
         .refuseFirstA = 9, .refuseFirstB = 9, .result = false, .status = 0x8011, .address = "127.0.18.21",
         .connectsB = 2},
        {.name = "not class B: no second try", .ip2 = "127.0.18.21", .refuseFirstA = 9, .result = false,
         .status = 0x8011, .entryStaysB = true},
    };
    for (const CheckCase& row : rows) {
        SCOPED_TRACE(row.name);
        FakeUnit a("127.0.18.20", kTestMask);
        FakeUnit b("127.0.18.21", kTestMask);
        for (auto [unit, mac, refuse] : {std::tuple{&a, row.answerA, row.refuseFirstA}, std::tuple{&b, row.answerB, row.refuseFirstB}}) {
            unit->model.AddAccount("admin", kPassword);
            fakedev::SearchAnswer answer;
            answer.serverName = "Unit";
            answer.mac = mac;
            answer.modHwId = row.model;
            unit->model.SetSearchAnswer(fakedev::EncodeSearchAnswer(answer));
            if (refuse > 0)
                RefuseFirst(*unit, refuse);
            // Replaces the answer to 30605 with the bytes 00 81. The row still expects success, so
            // a device that cannot report its MAC this way is accepted after the login.
            if (row.noSearchCommand)
                unit->device.SetHandler(30605, [](const fakedev::Request&) { return fakedev::Bytes{0x00, 0x81}; });
            // One address that cannot be bound skips the whole test, including the rows still to
            // come.
            if (!unit->Start())
                GTEST_SKIP() << "cannot bind " << unit->device.Address() << ":10124";
        }

        SearchResultEntry entry;
        std::strcpy(entry.record.IP, row.ip);
        std::strcpy(entry.record.IP2, row.ip2);
        std::memcpy(entry.record.MAC, kMacA.data(), 6);
        std::memcpy(entry.record.MAC2, row.mac2.data(), 6);
        entry.record.ModHwId = row.model;
        CDevice device(entry);
        device.SetUserName("admin", 5);
        device.SetPassword(row.password, static_cast<int>(std::strlen(row.password)));
        if (row.gateway) {
            device.SetFromGateway(1);
            device.SetGatewayIP(row.gatewayIp, static_cast<int>(std::strlen(row.gatewayIp)));
        }
        // Entries made earlier for both addresses show which ones a failed try removes.
        dalvo::ClearTable();
        Dalvo_TableAdd("127.0.18.20", kMacA.data());
        Dalvo_TableAdd("127.0.18.21", kMacB.data());

        int32_t status = 0;
        char address[16];
        // Filled with x so that a buffer the check never wrote cannot match the expected address.
        std::memset(address, 'x', sizeof address);
        const bool result = device.CheckConnection(&status, address, 10124);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(status, row.status);
        if (row.address[0]) {
            EXPECT_STREQ(address, row.address);
        }
        const size_t connectsA = Connections(a, row.connectsA);
        const size_t connectsB = Connections(b, row.connectsB);
        EXPECT_EQ(connectsA, row.connectsA);
        EXPECT_EQ(connectsB, row.connectsB);
        EXPECT_LE(connectsA + connectsB, 3u);
        EXPECT_EQ(CloseLeftOpenHandles(), 0);
        if (!row.gateway) {
            // A first try that succeeds keeps the entry of .20. With two connections to .20 the
            // refused first try has removed it and the successful last try does not bring it back,
            // so the right side is false although the result is true.
            EXPECT_EQ(CStubNeighbours::HasEntry("127.0.18.20"), row.entryStaysA || (row.result && row.connectsA == 1));
            EXPECT_EQ(CStubNeighbours::HasEntry("127.0.18.21"), row.entryStaysB);
        } else {
            EXPECT_TRUE(CStubNeighbours::HasEntry("127.0.18.20"));
        }
        // Holds for the plain row and the one without the search command: the login, 30400, comes
        // between 30604 and 30605, all over one connection.
        if (row.connectsA == 1 && row.result) {
            const std::vector<fakedev::Request> requests = a.device.Requests();
            ASSERT_EQ(requests.size(), 3u);
            EXPECT_EQ(requests[0].frame.command, 30604);
            EXPECT_EQ(requests[1].frame.command, 30400);
            EXPECT_EQ(requests[2].frame.command, 30605);
        }
    }
}

TEST_F(ConnectionCheckTest, AddressTableStepOnlyForPrivatePrefixes)
{
    // The stored name is a prefix of both descriptions, so the address expected below shows which
    // of the two is taken.
    table.Add(9, "Test Ethernet A", Ipv4(127, 0, 18, 140));
    table.Add(11, "Test Ethernet B", Ipv4(127, 0, 18, 141));
    ASSERT_TRUE(SetNetworkInterfaceName(QStringLiteral("Test Ethernet")));
    const struct {
        const char* ip;
        bool entry;
    } rows[] = {
        {"10.0.0.7", true}, {"192.168.5.9", true}, {"172.16.3.4", true}, {"10.1.2.3", false}, {"127.0.18.30", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ip);
        dalvo::ClearTable();
        char interfaceAddress[16];
        std::memset(interfaceAddress, 'x', sizeof interfaceAddress);
        EXPECT_EQ(AddArpEntryOnInterface(row.ip, kMacA.data(), interfaceAddress), 0);
        EXPECT_STREQ(interfaceAddress, "127.0.18.140"); // the first match
        EXPECT_EQ(CStubNeighbours::HasEntry(row.ip), row.entry);
    }
}

// The interface table stays empty here. The step must then overwrite the caller's buffer with an
// empty string and leave the address table alone, even for an address that would otherwise get an
// entry.
TEST_F(ConnectionCheckTest, AddressTableStepWithoutInterfaceMakesNoEntry)
{
    char interfaceAddress[16];
    std::memset(interfaceAddress, 'x', sizeof interfaceAddress);
    EXPECT_EQ(AddArpEntryOnInterface("10.0.0.7", kMacA.data(), interfaceAddress), kNoInterfaceStatus);
    EXPECT_STREQ(interfaceAddress, "");
    EXPECT_FALSE(CStubNeighbours::HasEntry("10.0.0.7"));
}

// Without a setting the prefix is 02 00 00. Three hex pairs with colons are read, small letters
// included. A value without colons gives the default again, not the 00 60 E9 that was valid before
// it.
TEST_F(ConnectionCheckTest, MakerPrefixSetting)
{
    EXPECT_EQ(GetMakerMacPrefix(), (std::array<uint8_t, 3>{0x02, 0x00, 0x00}));
    ASSERT_TRUE(WriteSettingValue(GetProfileIniPath(), QStringLiteral("General"), QStringLiteral("MakerMacPrefix"), QStringLiteral("00:60:e9")));
    EXPECT_EQ(GetMakerMacPrefix(), (std::array<uint8_t, 3>{0x00, 0x60, 0xE9}));
    ASSERT_TRUE(WriteSettingValue(GetProfileIniPath(), QStringLiteral("General"), QStringLiteral("MakerMacPrefix"), QStringLiteral("0060E9")));
    EXPECT_EQ(GetMakerMacPrefix(), (std::array<uint8_t, 3>{0x02, 0x00, 0x00}));
}

} // namespace
