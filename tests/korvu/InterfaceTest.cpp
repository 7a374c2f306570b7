// Local interfaces through a replaced interface-table provider, and the selection that later
// connections bind to.

#include "InterfaceTable.h"
#include "Korvu.h"
#include "KorvuIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

uint32_t Ip(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(c) << 8 | d;
}

class CTableOfFive final : public IInterfaceTableProvider {
public:
    std::vector<NetInterface> List() override
    {
        NetInterface lo{1, "lo", kIfTypeLoopback, true, {}, {{Ip(127, 0, 0, 1), 0xFF000000, true}}};
        NetInterface eth0{2, "eth0", kIfTypeEthernet, true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E},
                          {{Ip(10, 0, 0, 9), 0xFFFFFF00, false}, {Ip(10, 0, 0, 5), 0xFFFFFF00, true}}};
        // It has an address, so only its stopped state can keep it out of the list.
        NetInterface down{3, "eth1", kIfTypeEthernet, false, {}, {{Ip(10, 1, 0, 2), 0xFFFF0000, true}}};
        NetInterface wlan{4, std::string(300, 'w'), kIfTypeWireless, true, {1, 2, 3, 4, 5, 6},
                          {{Ip(192, 168, 1, 20), 0xFFFFFF00, true}}};
        NetInterface bare{5, "eth2", kIfTypeEthernet, true, {}, {}};
        return {lo, eth0, down, wlan, bare};
    }
};

class KorvuInterfaces : public ::testing::Test {
protected:
    void SetUp() override { SetInterfaceTableProvider(&m_table); }
    void TearDown() override
    {
        SetInterfaceTableProvider(nullptr);
        Korvu_SelectIFEx(0, nullptr, 0);
    }
    CTableOfFive m_table;
};

} // namespace

TEST_F(KorvuInterfaces, CountsEachUsableInterfaceOnce)
{
    // Starts at a wrong value, so a call that returns 0 without writing the count fails.
    uint16_t count = 99;
    EXPECT_EQ(Korvu_ListIF(&count), 0);
    EXPECT_EQ(count, 2); // eth0 with two addresses, and the wireless one
}

TEST_F(KorvuInterfaces, OneRecordPerAddressInInterfaceAndAddressOrder)
{
    KorvuIfInfo records[5];
    // The filler makes the later check for index 0 in the spare records prove that the call
    // cleared them.
    std::memset(records, 0x5A, sizeof(records));
    ASSERT_EQ(Korvu_GetIFInfoEx(5, records), 0);
    EXPECT_EQ(records[0].index, 2u);
    EXPECT_STREQ(records[0].ip, "10.0.0.5");
    EXPECT_EQ(records[0].addressFlags, 0x1);
    EXPECT_EQ(records[1].index, 2u);
    EXPECT_STREQ(records[1].ip, "10.0.0.9");
    EXPECT_EQ(records[1].addressFlags, 0x1 | 0x4);
    EXPECT_STREQ(records[0].description, "eth0");
    EXPECT_EQ(records[0].type, 6u);
    const uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    EXPECT_EQ(std::memcmp(records[0].mac, mac, 6), 0);
    EXPECT_EQ(records[2].index, 4u);
    EXPECT_EQ(records[2].type, 71u);
    EXPECT_STREQ(records[2].ip, "192.168.1.20");
    EXPECT_EQ(std::strlen(records[2].description), 255u); // cut, always terminated
    // The rest of the area is cleared, and loopback, the stopped interface and the one without
    // an address are never listed.
    for (int i = 3; i < 5; ++i)
        EXPECT_EQ(records[i].index, 0u);
}

TEST_F(KorvuInterfaces, FillsNoMoreThanTheCount)
{
    KorvuIfInfo records[2];
    std::memset(records, 0x5A, sizeof(records));
    ASSERT_EQ(Korvu_GetIFInfoEx(1, records), 0);
    EXPECT_STREQ(records[0].ip, "10.0.0.5");
    EXPECT_EQ(records[1].index, 0x5A5A5A5Au); // untouched
    EXPECT_EQ(Korvu_GetIFInfoEx(0, records), 0);
}

TEST_F(KorvuInterfaces, SelectionFollowsTheIndexAndClearsOnAMiss)
{
    KorvuIfInfo records[3] = {};
    ASSERT_EQ(Korvu_GetIFInfoEx(3, records), 0);
    ASSERT_EQ(Korvu_SelectIFEx(3, records, 2), 0);
    std::optional<KorvuIfInfo> selected = CKorvuIO::Instance().SelectedInterface();
    ASSERT_TRUE(selected);
    EXPECT_STREQ(selected->ip, "10.0.0.9"); // the last record of the index wins

    // No record has index 77; the failed call also drops the earlier selection.
    EXPECT_EQ(Korvu_SelectIFEx(3, records, 77), KORVU_E_IF_INDEX);
    EXPECT_FALSE(CKorvuIO::Instance().SelectedInterface());

    // Selects something first, so that the call with null records has a selection to clear.
    ASSERT_EQ(Korvu_SelectIFEx(3, records, 4), 0);
    EXPECT_EQ(Korvu_SelectIFEx(3, nullptr, 4), 0);
    EXPECT_FALSE(CKorvuIO::Instance().SelectedInterface());
}
