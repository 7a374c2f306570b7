// Interface choice, start and stop counting, and the address table. The interface tables are a
// test provider; a real interface is never selected, and kernel entries go to a test writer.
#include "Dalvo.h"
#include "DalvoInternal.h"
#include "IPHelp.h"
#include "InterfaceTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// List returns a copy, so a test may fill or change interfaces at any time and the next call sees
// the new list.
class CListedInterfaces : public IInterfaceTableProvider {
public:
    std::vector<NetInterface> interfaces;
    std::vector<NetInterface> List() override { return interfaces; }
};

NetInterface Nic(uint32_t index, const std::string& name, int type, uint32_t address, uint32_t mask)
{
    NetInterface nic;
    nic.index = index;
    nic.name = name;
    nic.type = type;
    nic.operational = true;
    nic.mac = {0x02, 0, 0, 0, 0, static_cast<uint8_t>(index)};
    nic.ipv4.push_back({address, mask, true});
    return nic;
}

// Provider, selection, neighbour writer and address table are shared by the whole process, so they
// are reset on both sides of a test. The provider goes in first and out last, which keeps the
// steps between on the test's own list.
class DalvoWithInterfaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetInterfaceTableProvider(&m_provider);
        dalvo::ClearTable();
        Dalvo_SelectIFEx(0, nullptr, 0);
    }
    void TearDown() override
    {
        Dalvo_SelectIFEx(0, nullptr, 0);
        dalvo::SetNeighbourWriter(nullptr);
        dalvo::ClearTable();
        SetInterfaceTableProvider(nullptr);
    }
    CListedInterfaces m_provider;
};

TEST_F(DalvoWithInterfaces, NoInterfacesGiveACountOfZero)
{
    // The odd start value shows that the call really writes the zero. With a count of 0, a null
    // record pointer is accepted as well.
    uint16_t count = 99;
    EXPECT_EQ(Dalvo_ListIF(&count), DALVO_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Dalvo_GetIFInfoEx(0, nullptr), DALVO_OK);
    EXPECT_EQ(Dalvo_ListIF(nullptr), DALVO_ERR_ARGUMENT);
}

TEST_F(DalvoWithInterfaces, RecordsMatchKorvusAtTheirOffsets)
{
    m_provider.interfaces = {Nic(1, "lo", kIfTypeLoopback, 0x7F000001, 0xFF000000),
                             Nic(3, "eth-test", kIfTypeEthernet, 0x0A090807, 0xFFFFFF00),
                             Nic(4, "wlan-test", kIfTypeWireless, 0x0A090901, 0xFFFFFF00)};
    uint16_t count = 0;
    ASSERT_EQ(Dalvo_ListIF(&count), DALVO_OK);
    // Three interfaces go in and two are counted, because loopback is left out of the list.
    ASSERT_EQ(count, 2);
    std::vector<DalvoIfInfo> ours(count);
    std::vector<KorvuIfInfo> korvus(count);
    ASSERT_EQ(Dalvo_GetIFInfoEx(count, ours.data()), DALVO_OK);
    ASSERT_EQ(korvu::GetInterfaceInfos(count, korvus.data()), KORVU_OK);
    for (uint16_t i = 0; i < count; ++i) {
        // The record is read by byte offset: index at 0, address text at 4, description at 26. A
        // reordered or repacked struct would still work by member name but fails here.
        const auto* bytes = reinterpret_cast<const uint8_t*>(&ours[i]);
        EXPECT_EQ(static_cast<int8_t>(bytes[0]), static_cast<int8_t>(korvus[i].index));
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 4), korvus[i].ip);
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 26), korvus[i].description);
    }
    EXPECT_STREQ(ours[0].description, "eth-test");
    EXPECT_STREQ(ours[0].ip, "10.9.8.7");
    EXPECT_EQ(Dalvo_SelectIFEx(count, ours.data(), 3), DALVO_OK);
    // Index 1 belongs to the loopback interface, which is not among the records passed. The
    // refused call also drops the selection of interface 3 made just before.
    EXPECT_EQ(Dalvo_SelectIFEx(count, ours.data(), 1), DALVO_ERR_IF_INDEX);
    EXPECT_FALSE(dalvo::Selection());
}

TEST(DalvoLibrary, StartsAndStopsAreCountedAcrossThreads)
{
    // A stop without a start is an error. This relies on a count of zero, so a test that starts
    // the library must also stop it.
    EXPECT_EQ(Dalvex_Exit(), DALVO_ERR_ARGUMENT);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            // Eight threads make 1600 starts and as many stops. If one update were lost, the count
            // would not return to zero and the stop after the joins would not be refused.
            for (int i = 0; i < 200; ++i)
                Dalvex_Init();
            for (int i = 0; i < 200; ++i)
                Dalvex_Exit();
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(Dalvex_Exit(), DALVO_ERR_ARGUMENT);
    EXPECT_EQ(Dalvex_Init(), DALVO_OK);
    EXPECT_EQ(Dalvex_Exit(), DALVO_OK);
}

const uint8_t kMac[6] = {0x00, 0x60, 0xE9, 0x01, 0x02, 0x03};

TEST_F(DalvoWithInterfaces, EntriesAreKeptInTheLibrarysTable)
{
    EXPECT_EQ(Dalvo_TableAdd("192.168.1.20", kMac), DALVO_OK);
    EXPECT_EQ(Dalvo_TableAdd("10.0.0.5", kMac), DALVO_OK);
    std::vector<dalvo::TableEntry> table = dalvo::TableSnapshot();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].ip, "192.168.1.20");
    EXPECT_EQ(std::memcmp(table[0].mac, kMac, 6), 0);
    EXPECT_FALSE(table[0].kernelEntry);
    EXPECT_EQ(Dalvo_TableDel("192.168.1.20"), DALVO_OK);
    // Deleting an address that is no longer in the table still answers DALVO_OK.
    EXPECT_EQ(Dalvo_TableDel("192.168.1.20"), DALVO_OK);
    ASSERT_EQ(dalvo::TableSnapshot().size(), 1u);
    EXPECT_EQ(dalvo::TableSnapshot()[0].ip, "10.0.0.5");
}

class DalvoBadAddress : public DalvoWithInterfaces, public ::testing::WithParamInterface<const char*> {};

TEST_P(DalvoBadAddress, IsRefusedWith6001)
{
    const char* text = GetParam();
    // The text "null" stands for a null pointer, so that case can sit in the same list of strings.
    const char* ip = std::strcmp(text, "null") == 0 ? nullptr : text;
    EXPECT_EQ(Dalvo_TableAdd(ip, kMac), DALVO_ERR_BAD_ADDRESS);
    EXPECT_EQ(Dalvo_TableDel(ip), DALVO_ERR_BAD_ADDRESS);
    EXPECT_TRUE(dalvo::TableSnapshot().empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, DalvoBadAddress,
                         ::testing::Values("null", "", "1.2.3", "256.1.1.1", "0.0.0.0", "abc", "1.2.3.4 "));

TEST_F(DalvoWithInterfaces, MissingMacIsRefusedWith6002)
{
    EXPECT_EQ(Dalvo_TableAdd("192.168.1.20", nullptr), DALVO_ERR_NO_MAC);
    EXPECT_TRUE(dalvo::TableSnapshot().empty());
}

struct WriterCall {
    bool add;
    uint32_t interfaceIndex;
    uint32_t ip;
};
// The writer is a free function with no object to keep its calls in, so they go into globals. A
// test clears them before it installs the writer.
std::vector<WriterCall> g_writerCalls;
int g_writerResult = DALVO_OK;

int RecordingWriter(bool add, uint32_t interfaceIndex, uint32_t ip, const uint8_t*)
{
    g_writerCalls.push_back({add, interfaceIndex, ip});
    return g_writerResult;
}

TEST_F(DalvoWithInterfaces, ARealInterfaceGetsAKernelEntryAndARefusalIs5001)
{
    m_provider.interfaces = {Nic(5, "eth-test", kIfTypeEthernet, 0x0A090807, 0xFFFFFF00)};
    std::vector<DalvoIfInfo> infos(1);
    ASSERT_EQ(Dalvo_GetIFInfoEx(1, infos.data()), DALVO_OK);
    ASSERT_EQ(Dalvo_SelectIFEx(1, infos.data(), 5), DALVO_OK);
    g_writerCalls.clear();
    dalvo::SetNeighbourWriter(RecordingWriter);

    g_writerResult = DALVO_OK;
    EXPECT_EQ(Dalvo_TableAdd("192.168.1.20", kMac), DALVO_OK);
    EXPECT_EQ(Dalvo_TableDel("192.168.1.20"), DALVO_OK);
    ASSERT_EQ(g_writerCalls.size(), 2u);
    EXPECT_TRUE(g_writerCalls[0].add);
    EXPECT_EQ(g_writerCalls[0].interfaceIndex, 5u);
    EXPECT_EQ(g_writerCalls[0].ip, 0xC0A80114u);
    EXPECT_FALSE(g_writerCalls[1].add);

    g_writerResult = DALVO_ERR_KERNEL;
    EXPECT_EQ(Dalvo_TableAdd("192.168.1.21", kMac), DALVO_ERR_KERNEL);
    // A refusal by the kernel is reported to the caller, but the entry stays in the library's own
    // table, marked as having no kernel entry.
    ASSERT_EQ(dalvo::TableSnapshot().size(), 1u);
    EXPECT_FALSE(dalvo::TableSnapshot()[0].kernelEntry);
    // No kernel entry was made, so none is removed.
    EXPECT_EQ(Dalvo_TableDel("192.168.1.21"), DALVO_OK);
    // The third call is the refused add. Removing that entry must not reach the writer.
    EXPECT_EQ(g_writerCalls.size(), 3u);
}

TEST_F(DalvoWithInterfaces, LoopbackSelectionMakesNoKernelEntry)
{
    m_provider.interfaces = {Nic(1, "lo", kIfTypeLoopback, 0x7F000001, 0xFF000000)};
    // The record is filled by hand because the interface list leaves loopback out.
    DalvoIfInfo info{};
    info.index = 1;
    std::strcpy(info.ip, "127.0.0.1");
    ASSERT_EQ(Dalvo_SelectIFEx(1, &info, 1), DALVO_OK);
    // Makes sure loopback really is selected. With no selection the writer would stay unused too,
    // and the check at the end would prove nothing.
    ASSERT_TRUE(dalvo::Selection() && dalvo::Selection()->loopback);
    g_writerCalls.clear();
    dalvo::SetNeighbourWriter(RecordingWriter);
    EXPECT_EQ(Dalvo_TableAdd("127.0.0.2", kMac), DALVO_OK);
    EXPECT_TRUE(g_writerCalls.empty());
}

TEST(DalvoNotOffered, RestartAndResetAnswer0x8100)
{
    EXPECT_EQ(Dalvo_Restart(1), DALVO_ERR_NOT_SUPPORTED);
    EXPECT_EQ(Dalvo_Reset(1), DALVO_ERR_NOT_SUPPORTED);
}

} // namespace
