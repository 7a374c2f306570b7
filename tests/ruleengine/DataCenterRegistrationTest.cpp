// The store as the configuration model fills it before a simulation, and a run of rule cycles
// over a configuration of simulation size.
#include "DataCenterTestSupport.h"

#include <string>
#include <vector>

namespace {

constexpr uint8_t kCounterResetValue = 2;

// One slot's channels as the configuration model registers them: per kind the channel modes.
struct SlotChannels {
    std::vector<uint8_t> di;    // 0 plain, 1 counter
    std::vector<uint8_t> dout;
    std::vector<uint8_t> dio;   // 0 DI, 1 counter, 2 DO, 3 pulse
    std::vector<uint8_t> relay;
    std::vector<uint8_t> ai;
    std::vector<uint8_t> ao;
    std::vector<uint8_t> rtd;
    std::vector<uint8_t> tc;
    std::vector<uint8_t> vc;
    int registers[4];           // WIR, FIR, BIR, DWIR
    std::vector<uint8_t> serial;
};

int CreateTable(uint8_t slot, int type, const std::vector<uint8_t>& subtypes)
{
    const DataCenterObjectDescriptor descriptor{uint16_t(subtypes.size()), subtypes.data()};
    return DataCenter_CreateObjects(slot, type, &descriptor);
}

// The sequence of the configuration model: slot, channel tables (relays with 43 and 44), the
// register table, counter reset values, the serial tags, and on slot 0 the system and the 24
// remote-action tables.
void RegisterSlot(uint8_t slot, const SlotChannels& channels)
{
    ASSERT_EQ(DataCenter_AddSlot(slot, "Slot"), 0);
    const std::pair<int, const std::vector<uint8_t>*> kinds[] = {
        {0, &channels.di}, {1, &channels.dout}, {2, &channels.dio}, {3, &channels.relay},
        {43, &channels.relay}, {44, &channels.relay}, {4, &channels.ai}, {5, &channels.ao},
        {6, &channels.rtd}, {7, &channels.tc}, {35, &channels.vc},
    };
    for (const auto& [type, subtypes] : kinds)
        ASSERT_EQ(CreateTable(slot, type, *subtypes), 0) << type;
    std::vector<uint8_t> registers;
    for (uint8_t kind = 0; kind < 4; ++kind)
        registers.insert(registers.end(), channels.registers[kind], kind);
    ASSERT_EQ(CreateTable(slot, 8, registers), 0);
    for (int type : {0, 2}) {
        const std::vector<uint8_t>& subtypes = type == 0 ? channels.di : channels.dio;
        for (size_t i = 0; i < subtypes.size(); ++i) {
            if (subtypes[i] != 1)
                continue;
            DataCenterAttribute reset{};
            reset.id = kCounterResetValue;
            reset.dataType = DATACENTER_DT_UINT32;
            reset.value.u32 = uint32_t(1000 + i);
            ASSERT_EQ(DataCenter_SetAttribute(slot, type, uint16_t(i), &reset), 0);
        }
    }
    if (!channels.serial.empty()) {
        ASSERT_EQ(CreateTable(slot, 9, channels.serial), 0);
    }
    if (slot == 0) {
        const std::vector<uint8_t> system = SystemSubtypes();
        ASSERT_EQ(CreateTable(0, 10, system), 0);
        for (int type = 11; type <= 34; ++type)
            ASSERT_EQ(CreateTable(0, type, std::vector<uint8_t>(24, 0)), 0);
    }
}

const SlotChannels kMainUnit = {
    {0, 1, 0, 1, 0, 0},
    {0, 1},
    {0, 1, 2, 3},
    {0, 1, 0},
    {0, 5, 7, 3},
    {0, 1},
    {},
    {},
    {0, 0},
    {4, 2, 3, 1},
    {0, 1, 2, 3, 4, 1},
};

const SlotChannels kExpansion = {
    {1, 1}, {}, {}, {}, {}, {}, {0, 16, 3}, {1, 10}, {}, {0, 0, 0, 0}, {},
};

using DataCenterRegistrationTest = DataCenterTest;

TEST_F(DataCenterRegistrationTest, TablesOfTheModelsSequenceReadBack)
{
    RegisterSlot(0, kMainUnit);
    RegisterSlot(1, kExpansion);
    ASSERT_EQ(DataCenter_GetSlotCount(), 2);

    struct Expect {
        uint8_t slot;
        int type;
        int count; // -1: no table
    };
    const Expect tables[] = {
        {0, 0, 6}, {0, 1, 2}, {0, 2, 4}, {0, 3, 3}, {0, 43, 3}, {0, 44, 3}, {0, 4, 4}, {0, 5, 2},
        {0, 6, 0}, {0, 35, 2}, {0, 8, 10}, {0, 9, 6}, {0, 10, 26}, {0, 11, 24}, {0, 34, 24},
        {1, 0, 2}, {1, 6, 3}, {1, 7, 2}, {1, 8, 0}, {1, 9, -1}, {1, 10, -1}, {0, 36, -1},
    };
    for (const Expect& e : tables) {
        SCOPED_TRACE(testing::Message() << "slot " << int(e.slot) << " type " << e.type);
        if (e.type >= 11 && e.type <= 34) {
            DataCenterValue select{};
            ASSERT_EQ(DataCenter_GetValues(e.slot, e.type, 0, 1, &select), 0); // selects the list
        }
        DataCenterInfo info{};
        const int rc = DataCenter_GetInfo(e.slot, e.type, &info);
        if (e.count < 0) {
            EXPECT_EQ(rc, -1003);
            continue;
        }
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(info.count, e.count);
    }

    // Registers in the order WIR, FIR, BIR, DWIR.
    DataCenterValue registers[10]{};
    ASSERT_EQ(DataCenter_GetValues(0, 8, 0, 10, registers), 0);
    const uint8_t registerTypes[10] = {2, 2, 2, 2, 5, 5, 1, 1, 1, 3};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(registers[i].dataType, registerTypes[i]) << i;

    // Serial tags by data format; relay counters beside the relays.
    DataCenterValue serial[6]{};
    ASSERT_EQ(DataCenter_GetValues(0, 9, 0, 6, serial), 0);
    const uint8_t serialTypes[6] = {1, 2, 3, 4, 5, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(serial[i].dataType, serialTypes[i]) << i;
    EXPECT_EQ(GetOne(0, 43, 2).dataType, DATACENTER_DT_UINT32);

    // Counter reset values on the counters, nothing on plain inputs.
    DataCenterAttribute reset{};
    ASSERT_EQ(DataCenter_GetAttribute(0, 0, 3, kCounterResetValue, &reset), 0);
    EXPECT_EQ(reset.dataType, DATACENTER_DT_UINT32);
    EXPECT_EQ(reset.value.u32, 1003u);
    ASSERT_EQ(DataCenter_GetAttribute(0, 2, 1, kCounterResetValue, &reset), 0);
    EXPECT_EQ(reset.value.u32, 1001u);
    EXPECT_EQ(DataCenter_GetAttribute(0, 0, 0, kCounterResetValue, &reset), E_FAIL);
    ASSERT_EQ(DataCenter_GetAttribute(1, 0, 1, kCounterResetValue, &reset), 0);
    EXPECT_EQ(reset.value.u32, 1001u);

    // The burn-out input and the expansion's sensors.
    EXPECT_EQ(GetOne(0, 4, 2).subtype, 7);
    EXPECT_EQ(GetOne(1, 6, 1).dataType, DATACENTER_DT_FLOAT);
}

// A rule cycle as the simulation bridge drives it, over and over, with every kind of write and
// every text path, then shut down; the sanitizer build checks that nothing leaks or strays.
TEST_F(DataCenterRegistrationTest, ASimulationSizedRunCyclesAndShutsDownClean)
{
    RegisterSlot(0, kMainUnit);
    for (uint8_t slot = 1; slot < 8; ++slot)
        RegisterSlot(slot, kExpansion);
    std::vector<RecordedChange> seen;
    RecordChanges();

    for (int cycle = 0; cycle < 200; ++cycle) {
        // Commands arrive between cycles.
        const std::string command = "cmd" + std::to_string(cycle % 7);
        const DataCenterValue pushed = TextValue(command.c_str(), 5);
        ASSERT_EQ(DataCenter_QueuePush(cycle % 2, &pushed), 0);
        DataCenterValue trigger = U8Value(0);
        ASSERT_EQ(DataCenter_SetValues(0, 11 + cycle % 24, uint16_t(cycle % 24), 1, &trigger), 0);

        ASSERT_EQ(DataCenter_QueueMark(0, 1), 0);
        ASSERT_EQ(DataCenter_QueueMark(1, 1), 0);
        ASSERT_EQ(DataCenter_FreezeAll(), 0);
        // Rules: conditions read, actions stage and write through.
        DataCenterValue inputs[6]{};
        ASSERT_EQ(DataCenter_Read(0, 0, 0, 6, inputs), 0);
        (void)DataCenter_QueueFind(0, "cmd3");
        DataCenterValue pending{};
        ASSERT_EQ(DataCenter_GetValues(0, 11 + cycle % 24, uint16_t(cycle % 24), 1, &pending), 0);
        const DataCenterValue out = U8Value(uint8_t(cycle & 1));
        ASSERT_EQ(DataCenter_WriteStaged(0, 1, 0, 1, &out), 0);
        const DataCenterValue count = U32Value(uint32_t(cycle), 5, 0);
        ASSERT_EQ(DataCenter_WriteStaged(0, 43, uint16_t(cycle % 3), 1, &count), 0);
        const std::string name = "name" + std::to_string(cycle);
        const DataCenterValue text = TextValue(name.c_str());
        ASSERT_EQ(DataCenter_WriteStaged(0, 10, 3, 1, &text), 0);
        ASSERT_EQ(DataCenter_SetValues(0, 10, 4, 1, &text), 0);
        DataCenterValue reg{};
        reg.flags = 5;
        reg.dataType = DATACENTER_DT_UINT16;
        reg.value.u16 = uint16_t(cycle);
        ASSERT_EQ(DataCenter_WriteStaged(uint8_t(1 + cycle % 7), 8, 0, 1, &reg), -1004)
            << "the expansions have no registers";
        const DataCenterValue start[2] = {U8Value(1), U8Value(uint8_t(cycle & 1))};
        ASSERT_EQ(DataCenter_SetValues(uint8_t(cycle % 8), 38, 0, 2, start), 0);
        ASSERT_EQ(DataCenter_CommitAll(), 0);
        ASSERT_EQ(DataCenter_QueueDrop(0, 1), 0);
        ASSERT_EQ(DataCenter_QueueDrop(1, 1), 0);

        DataCenterValue system[26]{};
        ASSERT_EQ(DataCenter_GetValues(0, 10, 0, 26, system), 0);
        EXPECT_STREQ(system[3].value.text, name.c_str());
        DataCenter_FreeTexts(system, 26);
    }
    EXPECT_GT(changes.size(), 600u);
    EXPECT_EQ(DataCenter_QueueFind(0, "cmd3"), 0xFF);
    EXPECT_EQ(DataCenter_Deinit(), 0);
    EXPECT_EQ(DataCenter_GetSlotCount(), 0);
}

} // namespace
