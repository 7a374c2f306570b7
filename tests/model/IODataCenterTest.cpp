// The channels' registration with the rule engine's data store, and the rule engine running
// against a store the configuration registered.

#include "DataCenter.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "IOTestSupport.h"
#include "TapflowEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets up a configuration with the EVERY model in slot 0 and the expansion module XMOD in slot 1.
// Each test calls InitDataCenter itself, so it can still alter channels before they are
// registered.
class IODataCenterTest : public IOTest {
protected:
    IODataCenterTest()
    {
        AddIOModel(QStringLiteral("EVERY"), EveryKindIOSection());
        AddIOModel(QStringLiteral("XMOD"), QStringLiteral("\n[IOSetting]\nChannelCount=3\nChannel1=0\nChannel2=2\nChannel3=4\n"),
                   0, 1);
        m_config = m_group.AddDeviceConfig(QStringLiteral("EVERY"));
        m_config->AddDeviceConfigSlot(QStringLiteral("XMOD"), 1, false, 1);
        // Gives the channels distinct types, ranges and counts before registration, so that the
        // store's contents can be traced back to single channels.
        PopulateEveryKind(*IOOf(m_config, 0));
    }
    // The store and the rule engine are global and outlive the fixture, so both are cleared even
    // when a test stops early. The engine goes first, because its rules work on the store.
    ~IODataCenterTest() override
    {
        TF_Reset();
        DataCenter_Deinit();
    }
    // Returns -1 when the slot has no table of this type, which differs from a table with 0
    // entries: the expansion module gives 0 for type 1 but -1 for type 10.
    static int Count(uint8_t slot, int type)
    {
        DataCenterInfo info{};
        return DataCenter_GetInfo(slot, type, &info) == 0 ? info.count : -1;
    }
    static std::vector<int> Subtypes(uint8_t slot, int type)
    {
        const int n = Count(slot, type);
        // Count may be -1, which must not turn into a huge vector size. A missing table, an empty
        // one and a failed read all yield an empty list.
        std::vector<DataCenterValue> values(n > 0 ? n : 0);
        std::vector<int> out;
        if (n > 0 && DataCenter_GetValues(slot, type, 0, static_cast<uint16_t>(n), values.data()) == 0) {
            for (const DataCenterValue& v : values)
                out.push_back(v.subtype);
        }
        return out;
    }
    // The 64-bit result leaves room for -1 as "no attribute" beside the full unsigned 32-bit
    // range, which counts such as 4000000001 need.
    static int64_t Attribute(uint8_t slot, int type, uint16_t index)
    {
        DataCenterAttribute attribute{};
        if (DataCenter_GetAttribute(slot, type, index, 2, &attribute) != 0)
            return -1;
        EXPECT_EQ(attribute.dataType, DATACENTER_DT_UINT32);
        return attribute.value.u32;
    }

    CDeviceConfig* m_config = nullptr;
};

TEST_F(IODataCenterTest, EveryKindIsRegisteredWithItsCodes)
{
    CDeviceIOProperty* io = IOOf(m_config, 0);
    // Replaces two values that PopulateEveryKind chose, and has to happen before InitDataCenter
    // for the registered subtypes to show it: AI becomes {3, 7} instead of {5, 7}, and RTD {3, 16}
    // instead of {3, 14}.
    io->FindChannel(kIoKindAI, 0)->SetAiRange(3);
    io->FindChannel(kIoKindRTD, 1)->SetRtdSensor(16);
    ASSERT_EQ(m_config->InitDataCenter(), 0);

    struct Row {
        int type;
        std::vector<int> subtypes;
    };
    // For the analog and sensor types the subtype is the range or sensor code. In type 8 it tells
    // the registers apart: three IR as 0, two FIR as 1, two BIR as 2 and two DWIR as 3.
    const Row rows[] = {
        {0, {0, 1}},
        {1, {0, 1}},
        {2, {0, 1, 2, 3}},
        {3, {0, 1}},
        {43, {0, 1}},
        {44, {0, 1}},
        {4, {3, 7}},
        {5, {1, 0}},
        {6, {3, 16}},
        {7, {4, 10}},
        {35, {0, 0, 0}},
        {8, {0, 0, 0, 1, 1, 2, 2, 3, 3}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Subtypes(0, row.type), row.subtypes) << "type " << row.type;
    // The table has 26 entries although the model declares three system channels, and here the
    // subtype of the last entry equals its index.
    EXPECT_EQ(Count(0, 10), 26);
    EXPECT_EQ(Subtypes(0, 10)[25], 25);
    for (int type = 11; type <= 34; ++type)
        EXPECT_EQ(Count(0, type), 24) << type;

    // Counters start from their initial counts.
    EXPECT_EQ(Attribute(0, 0, 1), 4000000001);
    // PopulateEveryKind adds the flat index to 4000000000. DIO 1 is flat channel 7, after two DI,
    // two DO, two relays and DIO 0, hence the 7 at the end.
    EXPECT_EQ(Attribute(0, 2, 1), 4000000007);
    EXPECT_EQ(Attribute(0, 0, 0), -1) << "a plain DI has no count";
    // The relay counters carry the reset value the rule engine reads.
    EXPECT_EQ(Attribute(0, 43, 0), 0);
    EXPECT_EQ(Attribute(0, 43, 1), 0);

    // An expansion module: its own channels, no system or main-unit tables.
    EXPECT_EQ(Subtypes(1, 0), std::vector<int>{0});
    EXPECT_EQ(Subtypes(1, 3), std::vector<int>{0});
    EXPECT_EQ(Count(1, 4), 1);
    EXPECT_EQ(Count(1, 1), 0);
    EXPECT_EQ(Count(1, 10), -1);
    EXPECT_EQ(Count(1, 11), -1);
}

// The leading space lets attributes be strung together directly. The value is not escaped, so it
// must not contain quotes or other XML markup characters.
std::string Quote(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + value + "\"";
}

// Here dataType is the store's type number and index the position inside that type, so a register
// needs its place in the shared type 8 and not its index in kind.
std::string Action(int slot, int index, int dataType, int action, const std::string& constant = "0")
{
    return "<Object" + Quote("index", "0") + Quote("type", "2") + Quote("slot", std::to_string(slot)) +
           Quote("dataID", std::to_string(index)) + Quote("dataType", std::to_string(dataType)) +
           Quote("action", std::to_string(action)) + Quote("constant", constant) + Quote("servicePeriod", "0") + "/>";
}

// One rule on the start-up condition whose THEN runs every action given, one group each.
std::string StartUpRules(const std::vector<std::string>& actions)
{
    std::string events = "<Event_Group Qty=\"" + std::to_string(actions.size()) + "\">\n";
    std::string used;
    for (size_t i = 0; i < actions.size(); ++i) {
        events += "<Group index=\"" + std::to_string(i) + "\" type=\"1\"><Object_list qty=\"1\">" + actions[i] +
                  "</Object_list><Path Qty=\"1\" path1=\"0\"/><MetaData><UIInformation OwnID=\"0\"/></MetaData></Group>\n";
        // Collects the group numbers as "0,1,2" for the rule's THEN part. They must match the
        // index attributes written just above, since the rule names its groups by them.
        used += (i ? "," : "") + std::to_string(i);
    }
    events += "</Event_Group>\n";
    const std::string triggers =
        "<Trigger_Group Qty=\"1\">\n<Group index=\"0\" type=\"0\"><Object_list qty=\"1\"><Object index=\"0\" type=\"0\" "
        "slot=\"0\" dataID=\"0\" dataType=\"6000\" conditionType=\"7\"/></Object_list><Path Qty=\"1\" path1=\"0\"/>"
        "<MetaData><UIInformation OwnID=\"0\"/></MetaData></Group>\n</Trigger_Group>\n";
    const std::string rules = "<Rule_list Qty=\"1\">\n<Rule index=\"0\">\n<if usedGrpQty=\"1\" usedGrpList=\"0\" Qty=\"1\" "
                              "path0=\"\"/>\n<then usedGrpQty=\"" + std::to_string(actions.size()) + "\" usedGrpList=\"" +
                              used + "\" Qty=\"0\" path0=\"0\"/>\n<else usedGrpQty=\"0\" usedGrpList=\"\" Qty=\"0\" "
                              "path0=\"0\"/>\n</Rule>\n</Rule_list>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project ConfigVersion=\"2.1\">\n<Product>\n"
           "<DeviceConfiguration SlotQuantity=\"1\"><Slot_0/></DeviceConfiguration>\n<ServiceConfiguration>\n<Tapflow>\n"
           "<TimeScheduler>\n<Timer Qty=\"0\">\n</Timer>\n<Schedule Qty=\"0\">\n</Schedule>\n</TimeScheduler>\n" +
           triggers + events + rules + "</Tapflow>\n</ServiceConfiguration>\n</Product>\n</Project>\n";
}

// Reads a single entry. A failed read is recorded as a test failure and gives an all-zero value,
// so the test can go on.
DataCenterValue One(uint8_t slot, int type, uint16_t index)
{
    DataCenterValue value{};
    EXPECT_EQ(DataCenter_GetValues(slot, type, index, 1, &value), 0);
    return value;
}

TEST_F(IODataCenterTest, TheRuleEngineRunsCleanOnTheConfigurationsStore)
{
    // The store has to be filled before the rules are loaded and run, as their actions address its
    // entries.
    ASSERT_EQ(m_config->InitDataCenter(), 0);
    // Relay 1 has counted; the reset takes it back to the reset value the registration set.
    DataCenterValue counted = One(0, 43, 1);
    // Only the count is changed in the entry just read, so its other fields go back into the store
    // as they were.
    counted.value.u32 = 12;
    ASSERT_EQ(DataCenter_SetValues(0, 43, 1, 1, &counted), 0);

    const QString path = m_folders.WriteFile(QStringLiteral("rules/config.xml"),
                                             QByteArray::fromStdString(StartUpRules({
                                                 Action(0, 1, 43, 4),     // reset relay 1's count
                                                 Action(0, 0, 1, 0),      // DO 0 on
                                                 Action(0, 1, 0, 3),      // stop counter DI 1
                                                 Action(0, 0, 8, 6, "5"), // IR 0 := 5
                                                 Action(0, 8, 8, 6, "7"), // DWIR 1 := 7
                                             })));
    testing::internal::CaptureStdout();
    mxml_node_t* tree = TF_LoadConfigFile(path.toLocal8Bit().constData());
    ASSERT_NE(tree, nullptr);
    const int parsed = TF_ParseConfig(tree);
    // The tree is released once parsing is over and before the result is checked, so a failed
    // parse does not leak it. The rules keep running afterwards without it.
    TF_FreeConfigTree(tree);
    const std::string loadOutput = testing::internal::GetCapturedStdout();
    ASSERT_EQ(parsed, 0) << loadOutput;

    // Any output during a cycle counts as a complaint from the engine. Several cycles are run so
    // that trouble after the first pass shows too.
    for (int cycle = 0; cycle < 3; ++cycle) {
        testing::internal::CaptureStdout();
        TF_RunCycle();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "cycle " << cycle;
    }
    EXPECT_EQ(One(0, 43, 1).value.u32, 0u);
    EXPECT_EQ(One(0, 1, 0).value.u8, 1);
    // Only the low 16 bits of the IR entry are compared, while the DWIR entry is compared at full
    // width. DWIR 1 sits at 8, after three IR, two FIR, two BIR and DWIR 0.
    EXPECT_EQ(One(0, 8, 0).value.u32 & 0xFFFF, 5u);
    EXPECT_EQ(One(0, 8, 8).value.u32, 7u);

    // The engine lets go of its rules before the configuration takes the store down, in the same
    // order as in the fixture's destructor.
    TF_Reset();
    EXPECT_EQ(TF_IsLoaded(), 0);
    EXPECT_EQ(m_config->ExitDataCenter(), 0);
    EXPECT_EQ(DataCenter_GetSlotCount(), 0);
    // A second simulation starts from a fresh store.
    ASSERT_EQ(m_config->InitDataCenter(), 0);
    // DO 0 was switched on by the rules, so a 0 here proves that nothing is carried over from the
    // earlier store.
    EXPECT_EQ(One(0, 1, 0).value.u8, 0);
}

} // namespace
