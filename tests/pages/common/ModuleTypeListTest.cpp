// The module and type lists of the host pages against real configurations: "All" and every slot
// in slot order with the main unit's server name, the kind flags of the channels' terminals (a
// DIO terminal is input and output whatever it is used as), and the entries those flags offer.

#include "ModuleList.h"
#include "TypeList.h"

#include "IOTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "StringTable.h"

#include <gtest/gtest.h>

namespace {

// The I/O host's type entries: string ids and the flags that offer them.
constexpr TypeListRule kIoHostRules[] = {
    {2003, 0},           {2004, KindFlag::DI},   {2005, KindFlag::DI}, {2006, KindFlag::DO},
    {2007, KindFlag::DO}, {2062, KindFlag::Relay}, {2063, KindFlag::Relay}, {2008, KindFlag::AI},
    {2009, KindFlag::AO}, {2010, KindFlag::RTD}, {2011, KindFlag::TC}, {2110, KindFlag::VC},
    {3036, KindFlag::System},
};

class ModuleTypeListTest : public IOTest {
protected:
    ModuleTypeListTest()
    {
        AddIOModel(QStringLiteral("T-MAIN"), EveryKindIOSection());
        AddIOModel(QStringLiteral("T-DI"), QStringLiteral("\n[IOSetting]\nChannelCount=2\nChannel1=0\nChannel2=0\n"), 0, 1);
        AddIOModel(QStringLiteral("T-DIO"), QStringLiteral("\n[IOSetting]\nChannelCount=1\nChannel1=3\n"), 0, 1);
        m_config = m_group.AddDeviceConfig(QStringLiteral("T-MAIN"));
        m_config->AddDeviceConfigSlot(QStringLiteral("T-DI"), 1, false, 1);
        m_config->AddDeviceConfigSlot(QStringLiteral("T-DIO"), 2, false, 1);
    }

    CDeviceConfig* m_config = nullptr;
};

TEST_F(ModuleTypeListTest, AllThenEverySlotInSlotOrder)
{
    const std::vector<ModuleListEntry> entries = ModuleListEntries(m_config);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].text, LoadStr(2133));
    EXPECT_EQ(entries[0].slot, nullptr);
    // The main unit has no general information here: its server name is empty, the dash stays.
    EXPECT_EQ(entries[1].text, "[Slot 00 Model: T-MAIN] - " + m_config->GetServerName());
    EXPECT_EQ(entries[1].slot, m_config->GetSlot(0));
    EXPECT_EQ(entries[2].text, "[Slot 01 Model: T-DI]");
    EXPECT_EQ(entries[3].text, "[Slot 02 Model: T-DIO]");
    EXPECT_EQ(entries[3].slot, m_config->GetSlot(2));
    EXPECT_EQ(ModuleListEntries(nullptr).size(), 1u);
}

TEST(KindFlagsTest, OneFlagPerTerminalKind)
{
    const uint32_t expected[] = {0x0001, 0x0002, 0x0004, 0x0003, 0x0010, 0x0020, 0x0040,
                                 0x0080, 0x0100, 0x0200, 0x0400, 0x1000, 0x2000, 0x4000};
    for (int kind = 0; kind < 14; ++kind)
        EXPECT_EQ(IoKindFlags(kind), expected[kind]) << "kind " << kind;
    EXPECT_EQ(IoKindFlags(-1), 0u);
    EXPECT_EQ(IoKindFlags(14), 0u);
}

TEST_F(ModuleTypeListTest, TypesOfaSlotOrOfEverySlot)
{
    const auto ids = [&](const CDeviceConfigSlot* slot) {
        return BuildTypeList(CollectIoKindFlags(m_config, slot), kIoHostRules);
    };
    EXPECT_EQ(ids(m_config->GetSlot(1)), (std::vector<int>{2003, 2004, 2005}));
    // Used as a digital input or not, a DIO terminal offers the output pages too.
    IOOf(m_config, 2)->GetChannel(0)->SetType(kIoTypeDI);
    EXPECT_EQ(ids(m_config->GetSlot(2)), (std::vector<int>{2003, 2004, 2005, 2006, 2007}));
    EXPECT_EQ(ids(nullptr).size(), std::size(kIoHostRules));
    EXPECT_EQ(CollectIoKindFlags(m_config, nullptr) & KindFlag::Serial, 0u);
}

TEST(TypeListTest, EntriesOfferedInRuleOrder)
{
    EXPECT_EQ(BuildTypeList(0, kIoHostRules), std::vector<int>{2003});
    EXPECT_EQ(BuildTypeList(KindFlag::System | KindFlag::AI, kIoHostRules), (std::vector<int>{2003, 2008, 3036}));
    constexpr TypeListRule kNoneAlways[] = {{7, KindFlag::DI}};
    EXPECT_TRUE(BuildTypeList(KindFlag::AO, kNoneAlways).empty());
}

} // namespace
