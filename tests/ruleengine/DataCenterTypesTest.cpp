// The object types: what each creates, which operations it has, and the behaviours single types
// add (counter scaling, analog burn-out, system values, remote-action trigger counts).
#include "DataCenterTestSupport.h"

#include "DataCenterTypes.h"
#include "FakeClock.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using DataCenterTypesTest = DataCenterTest;

// Each row makes a table of one object, reads it back and destroys the table again. A refused
// subtype does not fail the create call: for type 0 with subtype 2, DataCenter_CreateObjects still
// answers 0 and the object keeps its subtype 2, but data type, flags and value stay zero.
TEST_F(DataCenterTypesTest, ObjectsTakeDataTypeAndFlagsFromTheirSubtype)
{
    struct Case {
        int type;
        uint8_t subtype;
        uint8_t dataType; // 0: the subtype is refused and the object stays zero
        uint8_t flags;
    };
    // Where a type has an upper bound, the rows sit on both sides of it: type 4 takes subtype 7
    // and refuses 8, type 6 takes 16 and refuses 17. Type 10 has no row, because its table is
    // checked as a whole in the next test.
    const Case cases[] = {
        {0, 0, 1, 7}, {0, 1, 3, 7}, {0, 2, 0, 0},
        {1, 0, 1, 5}, {1, 1, 1, 5}, {1, 2, 0, 0},
        {2, 0, 1, 7}, {2, 1, 3, 7}, {2, 2, 1, 5}, {2, 3, 1, 5}, {2, 4, 0, 0},
        {3, 0, 1, 5}, {3, 1, 1, 5}, {3, 2, 0, 0},
        {4, 0, 5, 7}, {4, 7, 5, 7}, {4, 8, 0, 0},
        {5, 0, 5, 5}, {5, 1, 5, 5}, {5, 2, 0, 0},
        {6, 0, 5, 5}, {6, 16, 5, 5}, {6, 17, 0, 0},
        {7, 0, 5, 5}, {7, 10, 5, 5}, {7, 11, 0, 0},
        {8, 0, 2, 5}, {8, 1, 5, 5}, {8, 2, 1, 5}, {8, 3, 3, 5}, {8, 4, 0, 0},
        {9, 0, 1, 5}, {9, 1, 2, 5}, {9, 2, 3, 5}, {9, 3, 4, 5}, {9, 4, 5, 5}, {9, 5, 0, 0},
        {11, 0, 1, 5}, {11, 1, 0, 0}, {23, 0, 1, 5}, {34, 0, 1, 5}, {34, 1, 0, 0},
        {35, 0, 5, 7}, {35, 200, 5, 7},
        {36, 0, 5, 7}, {36, 7, 5, 7}, {36, 8, 0, 0},
        {37, 7, 5, 7}, {37, 8, 0, 0},
        {39, 16, 5, 5}, {39, 17, 0, 0}, {40, 0, 5, 5},
        {41, 10, 5, 5}, {41, 11, 0, 0}, {42, 0, 5, 5}, {42, 11, 0, 0},
        {43, 0, 3, 5}, {43, 9, 3, 5}, {44, 1, 3, 5}, {44, 255, 3, 5},
        {46, 0, 1, 5}, {46, 1, 0, 0},
    };
    AddSlots(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " subtype " << int(c.subtype));
        const uint8_t slot = 0;
        // The descriptor is a count and a pointer to that many subtype bytes. Here it points at
        // the single byte of the case, so the count must stay 1.
        DataCenterObjectDescriptor descriptor{1, &c.subtype};
        ASSERT_EQ(DataCenter_CreateObjects(slot, c.type, &descriptor), 0);
        DataCenterValue value{};
        ASSERT_EQ(DataCenter_GetValues(slot, c.type, 0, 1, &value), 0);
        EXPECT_EQ(value.subtype, c.subtype);
        EXPECT_EQ(value.dataType, c.dataType);
        EXPECT_EQ(value.flags, c.flags);
        // Comparing the payload as u32 covers the narrower types too, and a float of 0.0 also has
        // all its bits clear.
        EXPECT_EQ(value.value.u32, 0u);
        // Later creates for the slot are never found: take the table away for the next case.
        ASSERT_EQ(DataCenterModule(c.type)->destroy(c.type, slot), 0);
    }
}

TEST_F(DataCenterTypesTest, SystemTableLeavesUnlistedSubtypesWithoutAValue)
{
    AddSlots(1);
    const std::vector<uint8_t> subtypes = SystemSubtypes();
    ASSERT_EQ(Create(0, 10, subtypes), 0);
    // The table is created with subtypes 0 to 25 in order, so the position is the object index and
    // the subtype at once. A 0 marks a subtype without a value (14 to 21 and 23 to 25); such an
    // object must have zero flags as well.
    const uint8_t expected[26] = {7, 8, 6, 6, 6, 6, 3, 6, 1, 3, 1, 5, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    DataCenterValue values[26]{};
    ASSERT_EQ(DataCenter_GetValues(0, 10, 0, 26, values), 0);
    for (int i = 0; i < 26; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(values[i].dataType, expected[i]);
        EXPECT_EQ(values[i].flags, expected[i] == 0 ? 0 : (i < 2 ? 7 : 5));
    }
    EXPECT_FLOAT_EQ(values[11].value.f32, 24.0f);
    // Reading hands out texts that the caller has to free, and the leak checker would notice any
    // left over. Freeing comes last because the checks above still use the array.
    DataCenter_FreeTexts(values, 26);
}

// Operations 1-16 as the type catalogue gives them, written out per operation class.
TEST_F(DataCenterTypesTest, EveryTypeHasTheOperationsOfItsClass)
{
    // Character i of each string stands for entry i of the entries array below, starting with init
    // and ending with commit. For example, noStage has zeros at positions 7, 14 and 15: no
    // silentWrite, no stagedWrite and no commit. Type 11 differs from the other remote types only
    // in having init and deinit.
    const std::string full = "1111111111111111";
    const std::string fullNoDump = "1111111111011111";
    const std::string noStage = "1111111011111100";
    const std::string plain = "1111111011010000";
    const std::string reg = "1111111011001111";
    const std::string remoteFirst = "1111111000000000";
    const std::string remote = "0011111000000000";
    const std::string none = "0000000000000000";
    // The lambda returns references to the strings above, so they must outlive its use. Types
    // without a case of their own fall through to the remote class, so a newly added type would be
    // expected to look like one until it gets a case.
    auto classOf = [&](int type) -> const std::string& {
        switch (type) {
        case 0: case 1: case 2: case 3: case 4: case 5: return full;
        case 6: case 7: return noStage;
        case 8: case 9: case 10: case 35: return reg;
        case 11: return remoteFirst;
        case 38: case 45: return none;
        case 43: return fullNoDump;
        case 36: case 37: case 39: case 40: case 41: case 42: case 44: case 46: return plain;
        default: return remote; // 12-34
        }
    };
    for (int type = 0; type <= DATACENTER_MAX_TYPE; ++type) {
        SCOPED_TRACE(type);
        const DataCenterTypeModule* m = DataCenterModule(type);
        // Starting from the class without operations lets a null module compare like a module
        // whose entries are all null, which is what types 38 and 45 are expected to give.
        std::string ops = none;
        if (m) {
            // The order has to match the strings above. The casts to void* serve only the null
            // test; nothing is called through them.
            const void* entries[16] = {
                (void*)m->init, (void*)m->deinit, (void*)m->create, (void*)m->destroy,
                (void*)m->info, (void*)m->read, (void*)m->writeThrough, (void*)m->silentWrite,
                (void*)m->getAttribute, (void*)m->setAttribute, (void*)m->dump, (void*)m->listView,
                (void*)m->revert, (void*)m->engineRead, (void*)m->stagedWrite, (void*)m->commit};
            for (int i = 0; i < 16; ++i)
                ops[i] = entries[i] ? '1' : '0';
        }
        EXPECT_EQ(ops, classOf(type));
    }
    EXPECT_EQ(DataCenterModule(47), nullptr);
    EXPECT_EQ(DataCenterModule(-1), nullptr);
}

// Every type that can be created gets two objects first, so that the calls below have a table to
// work on and E_FAIL can be put down to the operation itself. DataCenter_Read depends on
// engineRead and DataCenter_WriteStaged on stagedWrite, while DataCenter_GetValues depends on
// read; that is why type 12 answers GetValues but not Read.
TEST_F(DataCenterTypesTest, AMissingOperationAnswersEFailThroughTheCheckedCalls)
{
    AddSlots(1);
    for (int type = 0; type <= DATACENTER_MAX_TYPE; ++type) {
        // These two belong to the class without operations, so they have no create to call.
        if (type != 38 && type != 45) {
            ASSERT_EQ(Create(0, type, {0, 0}), 0) << type;
        }
    }
    // The GetAttr case of type 1 asks for attribute 2 of object 0, which has to hold something
    // before it can be read.
    SetAttribute(0, 1, 0, 2, 5);
    enum Call { Read, Stage, GetAttr, SetAttr, Info, GetValues, SetValues };
    struct Case {
        int type;
        Call call;
        bool missing;
    };
    const Case cases[] = {
        {1, Read, false}, {1, Stage, false}, {1, GetAttr, false},
        {6, Read, false}, {6, Stage, true}, {7, Stage, true},
        {10, Read, false}, {10, Stage, false},
        {35, Read, false}, {35, Stage, false},
        {36, Read, true}, {36, Stage, true}, {36, SetAttr, false}, {36, GetValues, false},
        {43, Read, false}, {43, Stage, false},
        {44, Read, true}, {44, Stage, true}, {44, Info, false},
        {12, Read, true}, {12, Stage, true}, {12, GetAttr, true}, {12, SetAttr, true},
        {12, Info, false}, {12, GetValues, false}, {12, SetValues, false},
        {38, Info, true}, {38, Read, true}, {38, GetAttr, true}, {45, Stage, true}, {45, SetAttr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " call " << int(c.call));
        // Built anew for each case, because a read overwrites the records and the next case may
        // write them.
        DataCenterValue values[2] = {U8Value(0), U8Value(0)};
        DataCenterAttribute attribute{};
        attribute.id = 2;
        DataCenterInfo info{};
        int rc = 0;
        switch (c.call) {
        case Read: rc = DataCenter_Read(0, c.type, 0, 2, values); break;
        case Stage: rc = DataCenter_WriteStaged(0, c.type, 0, 2, values); break;
        case GetAttr: rc = DataCenter_GetAttribute(0, c.type, 0, 2, &attribute); break;
        case SetAttr: rc = DataCenter_SetAttribute(0, c.type, 0, &attribute); break;
        case Info: rc = DataCenter_GetInfo(0, c.type, &info); break;
        case GetValues: rc = DataCenter_GetValues(0, c.type, 0, 2, values); break;
        case SetValues: rc = DataCenter_SetValues(0, c.type, 0, 2, values); break;
        }
        if (c.missing) {
            EXPECT_EQ(rc, E_FAIL);
        } else {
            // Only the code for a missing operation is ruled out here; a call that is refused for
            // another reason passes as well.
            EXPECT_NE(rc, E_FAIL);
        }
    }
}

// ---------------------------------------------------------------------------------------------

TEST_F(DataCenterTypesTest, CounterScalingIsWrittenBackOrReportsWhatIsMissing)
{
    // A counter of subtype 1 whose flags contain 8 holds a raw value. Reading it computes raw *
    // slope + offset from attributes 6 and 7, stores the result and clears the 8, so the scaling
    // happens once: 100 becomes 2 * 100 + 10 = 210 and the flags go from 15 to 7. If an attribute
    // is missing, value and flags stay as they were and a line is printed.
    struct Case {
        const char* name;
        bool slope;
        bool offset;
        uint8_t subtype;
        uint8_t flags;
        uint32_t raw;
        uint32_t expected;
        uint8_t expectedFlags;
        const char* output;
    };
    // The wrapping case computes 0x80000001 * 2 + 10 in 32 bits: the doubling leaves 2, so 12 is
    // expected. With neither attribute set only the slope is reported, as it is looked up first.
    const Case cases[] = {
        {"Scaled", true, true, 1, 7 | 8, 100, 2 * 100 + 10, 7, ""},
        {"NotRaw", true, true, 1, 7, 100, 100, 7, ""},
        {"PlainInput", true, true, 0, 7 | 8, 100, 100, 7 | 8, ""},
        {"WrapsLike32BitIntegers", true, true, 1, 7 | 8, 0x80000001u, 0x80000001u * 2u + 10u, 7, ""},
        {"NoSlope", false, true, 1, 7 | 8, 100, 100, 7 | 8,
         "[Error][DataCenter][DI_GetValueImp] Fail to get object 2 the slope\n"},
        {"NoOffset", true, false, 1, 7 | 8, 100, 100, 7 | 8,
         "[Error][DataCenter][DI_GetValueImp] Fail to get object 2 the offset\n"},
        {"NoSlopeNorOffset", false, false, 1, 7 | 8, 100, 100, 7 | 8,
         "[Error][DataCenter][DI_GetValueImp] Fail to get object 2 the slope\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A slot's table cannot simply be created again, so each case gets a new store. It also
        // drops the attributes that the previous case set.
        Restart();
        AddSlots(1);
        // The counter under test is the last of three, so that the "object 2" in the messages
        // tells its position from that of its neighbours.
        ASSERT_EQ(Create(0, 0, {1, 1, c.subtype}), 0);
        if (c.slope)
            SetAttribute(0, 0, 2, 6, 2);
        if (c.offset)
            SetAttribute(0, 0, 2, 7, 10);
        const DataCenterValue record = U32Value(c.raw, c.flags, c.subtype);
        ASSERT_EQ(DataCenter_SetValues(0, 0, 2, 1, &record), 0);
        // Capturing starts after the setup, so only what the read prints is compared.
        StdoutCapture capture;
        DataCenterValue values[3]{};
        ASSERT_EQ(DataCenter_GetValues(0, 0, 0, 3, values), 0);
        EXPECT_EQ(capture.Take(), c.output);
        EXPECT_EQ(values[2].value.u32, c.expected);
        EXPECT_EQ(values[2].flags, c.expectedFlags);
        // The scaled value was written back: the next reads, also the engine's, agree.
        EXPECT_EQ(GetOne(0, 0, 2).value.u32, c.expected);
        EXPECT_EQ(EngineReadOne(0, 0, 2).value.u32, c.expected);
    }
}

// An input of subtype 7 that is written with less than its limit is stored as 0. The limit is
// attribute 4, scaled with slope (attribute 1) and offset (attribute 2); here 3.6 * 1 + 0 = 3.6,
// so 3.0 becomes 0 while 3.6 itself stays. If the limit or either scale attribute is missing, the
// written value is kept and a message is printed.
TEST_F(DataCenterTypesTest, BurnoutInputsBelowTheirLimitReadZero)
{
    struct Case {
        const char* name;
        uint8_t subtype;
        bool limit;
        bool slope;
        bool offset;
        float written;
        float expected;
        const char* output;
    };
    // The position counts from the start of the written range (object 1 is its first).
    const char* noLimit = "[Error][DataCenter] Fail to get object 0 the burn out mode\n";
    // One message serves for a missing slope, a missing offset or both, and it names no object.
    const char* noScale = "[Error][DataCenter] Fail to get the scale value\n";
    const Case cases[] = {
        {"BelowTheLimit", 7, true, true, true, 3.0f, 0.0f, ""},
        {"AboveTheLimit", 7, true, true, true, 4.0f, 4.0f, ""},
        {"AtTheLimit", 7, true, true, true, 3.6f, 3.6f, ""},
        {"OtherRange", 5, true, true, true, 3.0f, 3.0f, ""},
        {"NoLimit", 7, false, true, true, 3.0f, 3.0f, noLimit},
        {"NoSlope", 7, true, false, true, 3.0f, 3.0f, noScale},
        {"NoOffset", 7, true, true, false, 3.0f, 3.0f, noScale},
        {"NoScaleAtAll", 7, true, false, false, 3.0f, 3.0f, noScale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        AddSlots(1);
        // The tested input sits between two others and the write starts at index 1. That makes the
        // object's index differ from its position in the range.
        ASSERT_EQ(Create(0, 4, {0, c.subtype, 0}), 0);
        if (c.limit)
            SetFloatAttribute(0, 4, 1, 4, 3.6f);
        if (c.slope)
            SetFloatAttribute(0, 4, 1, 1, 1.0f);
        if (c.offset)
            SetFloatAttribute(0, 4, 1, 2, 0.0f);
        // The recorder belongs to the fixture and lives on through Restart, so entries of the
        // previous case have to be dropped before counting.
        changes.clear();
        RecordChanges();
        const DataCenterValue records[2] = {FloatValue(c.written, 7, c.subtype), FloatValue(1.0f, 7, 0)};
        StdoutCapture capture;
        ASSERT_EQ(DataCenter_SetValues(0, 4, 1, 2, records), 0);
        EXPECT_EQ(capture.Take(), c.output);
        EXPECT_FLOAT_EQ(GetOne(0, 4, 1).value.f32, c.expected);
        // Two records in one call give one notification, and replacing a value by 0 does not add
        // another.
        EXPECT_EQ(changes.size(), 1u);
    }
}

// The limit is given in the unit of the raw signal and goes through the same scale as the input:
// 3.6 * 6.25 - 25 = -2.5. Comparing with 3.6 directly would turn the valid -2.0 into 0.
TEST_F(DataCenterTypesTest, BurnoutUsesTheScaledLimit)
{
    AddSlots(1);
    ASSERT_EQ(Create(0, 4, {7}), 0);
    SetFloatAttribute(0, 4, 0, 4, 3.6f);
    SetFloatAttribute(0, 4, 0, 1, 6.25f);  // 0-100 over 4-20 mA
    SetFloatAttribute(0, 4, 0, 2, -25.0f);
    struct Case {
        float written;
        float expected;
    };
    // -2.6 lies just below the scaled limit and reads 0; -2.5 is the limit itself and is kept,
    // since only smaller values count as burn-out.
    const Case cases[] = {{-3.0f, 0.0f}, {-2.6f, 0.0f}, {-2.5f, -2.5f}, {-2.0f, -2.0f}, {50.0f, 50.0f}};
    for (const Case& c : cases) {
        const DataCenterValue record = FloatValue(c.written, 7, 7);
        ASSERT_EQ(DataCenter_SetValues(0, 4, 0, 1, &record), 0);
        EXPECT_FLOAT_EQ(GetOne(0, 4, 0).value.f32, c.expected) << c.written;
    }
}

// The first record carries the lock in its own flags, so its 5.0 is still accepted and the object
// is locked from then on. The second write is refused with -1012. Its 1.0 is below the limit of
// 3.6, so a burn-out step that ran in spite of the refusal would show as 0 instead of 5.0.
TEST_F(DataCenterTypesTest, BurnoutDoesNotTouchALockedObject)
{
    AddSlots(1);
    ASSERT_EQ(Create(0, 4, {7}), 0);
    SetFloatAttribute(0, 4, 0, 4, 3.6f);
    SetFloatAttribute(0, 4, 0, 1, 1.0f);
    SetFloatAttribute(0, 4, 0, 2, 0.0f);
    // Locked while the store held 0 (below the limit) is no reason to rewrite it later.
    DataCenterValue record = FloatValue(5.0f, 7 | DATACENTER_FLAG_LOCK, 7);
    ASSERT_EQ(DataCenter_SetValues(0, 4, 0, 1, &record), 0);
    record = FloatValue(1.0f, 7, 7);
    EXPECT_EQ(DataCenter_SetValues(0, 4, 0, 1, &record), -1012);
    EXPECT_FLOAT_EQ(GetOne(0, 4, 0).value.f32, 5.0f);
}

// ---------------------------------------------------------------------------------------------

class DataCenterSystemTest : public DataCenterTest {
protected:
    // The expected hours are in UTC, so the zone is switched before the store starts and put back
    // after it has shut down.
    void SetUp() override
    {
        const char* tz = getenv("TZ");
        m_hadTz = tz != nullptr;
        // Copied, because the pointer from getenv may no longer be valid once setenv changes the
        // variable.
        if (tz)
            m_tz = tz;
        setenv("TZ", "UTC", 1);
        // The C library takes over a changed TZ reliably only through tzset, hence the call after
        // each change.
        tzset();
        DataCenterTest::SetUp();
    }
    void TearDown() override
    {
        DataCenterTest::TearDown();
        if (m_hadTz)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // 2026-03-14 15:09:26 UTC
    CFakeClock clock{1000, 1773500966000};

private:
    // Tells a TZ that was not set from one set to an empty text; the first has to be removed
    // again, the second restored.
    bool m_hadTz = false;
    std::string m_tz;
};

// Objects 0, 1 and 6 are filled in at read time. The clock starts at 15:09:26, so 5000 ms later
// the time reads second 31 and the live time is 5 seconds; another 1000 ms give 32 and 6.
TEST_F(DataCenterSystemTest, DateTimeAndLiveTimeComeFromTheClockOnEveryRead)
{
    AddSlots(1);
    const std::vector<uint8_t> subtypes = SystemSubtypes();
    ASSERT_EQ(Create(0, 10, subtypes), 0);
    clock.Advance(5000);

    DataCenterValue values[7]{};
    ASSERT_EQ(DataCenter_GetValues(0, 10, 0, 7, values), 0);
    EXPECT_EQ(values[0].value.date.year, 2026);
    EXPECT_EQ(values[0].value.date.month, 3);
    EXPECT_EQ(values[0].value.date.day, 14);
    EXPECT_EQ(values[1].value.time.hour, 15);
    EXPECT_EQ(values[1].value.time.minute, 9);
    EXPECT_EQ(values[1].value.time.second, 31);
    EXPECT_EQ(values[1].value.time.reserved, 0);
    EXPECT_EQ(values[6].value.u32, 5u);
    // The read included objects 2 to 5, which hold texts, and the array is used again below.
    DataCenter_FreeTexts(values, 7);

    clock.Advance(1000);
    const DataCenterValue time = GetOne(0, 10, 1);
    EXPECT_EQ(time.value.time.second, 32);
    EXPECT_EQ(EngineReadOne(0, 10, 6).value.u32, 6u) << "the engine's read gets it too";

    // A range that starts later still finds object 6 by its index.
    ASSERT_EQ(DataCenter_GetValues(0, 10, 6, 1, values), 0);
    EXPECT_EQ(values[0].value.u32, 6u);

    // The store keeps the creation values.
    for (uint16_t index : {0, 1, 6}) {
        const DataCenterObject* object = DataCenterObjectAt(10, 0, index);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->current.value.u32, 0u) << index;
    }
}

// Live time is in whole seconds since the last creation of a live-time object: 90000 ms give 90.
// Creating one on slot 1 restarts the count for slot 0 too, so 2000 ms later slot 0 reads 2, not
// 92.
TEST_F(DataCenterSystemTest, LiveTimeStartsWhenTheSystemObjectsAreCreated)
{
    AddSlots(2);
    ASSERT_EQ(Create(0, 10, {0, 1, 2, 3, 4, 5, 6}), 0);
    clock.Advance(90000);
    EXPECT_EQ(GetOne(0, 10, 6).value.u32, 90u);
    // Creating another live-time object restarts the one clock of the store.
    ASSERT_EQ(Create(1, 10, {6}), 0);
    clock.Advance(2000);
    EXPECT_EQ(GetOne(0, 10, 6).value.u32, 2u);
    // Only object 6 of its data type is live time; a live-time subtype elsewhere stays stored.
    EXPECT_EQ(GetOne(1, 10, 0).value.u32, 0u);
}

TEST_F(DataCenterSystemTest, AWrittenDataTypeDecidesWhetherTheClockAnswers)
{
    AddSlots(1);
    ASSERT_EQ(Create(0, 10, {0, 1}), 0);
    // The record brings its own data type, which replaces the date type of object 0. The clock no
    // longer answers for that object, and the stored 77 is returned; object 1 keeps its type and
    // still reads the time.
    const DataCenterValue number = U32Value(77, 5, 0);
    ASSERT_EQ(DataCenter_SetValues(0, 10, 0, 1, &number), 0);
    EXPECT_EQ(GetOne(0, 10, 0).value.u32, 77u);
    EXPECT_EQ(GetOne(0, 10, 1).value.time.hour, 15);
}

// ---------------------------------------------------------------------------------------------

class DataCenterRemoteTest : public DataCenterTest {
protected:
    void SetUp() override
    {
        DataCenterTest::SetUp();
        AddSlots(1);
        for (int type = 11; type <= 34; ++type)
            ASSERT_EQ(Create(0, type, std::vector<uint8_t>(24, 0)), 0);
    }
    // Writing counts as a trigger whatever the record holds, so zeros are enough to raise the
    // count of each object in the range by one.
    static void Trigger(int type, uint16_t first, uint16_t count)
    {
        std::vector<DataCenterValue> records(count, U8Value(0, 0, 0));
        ASSERT_EQ(DataCenter_SetValues(0, type, first, count, records.data()), 0);
    }
};

// A read returns the pending count and then takes one off: after three writes the reads give 3 and
// 2. A count of 0 stays 0 when read. Each type has 24 objects, so index 24 is out of range, and a
// range that only ends there is refused as a whole.
TEST_F(DataCenterRemoteTest, WritesRaiseTheCountAndReadsConsumeOne)
{
    RecordChanges();
    Trigger(12, 5, 1);
    Trigger(12, 5, 1);
    Trigger(12, 5, 1);
    EXPECT_TRUE(changes.empty()) << "trigger writes are not notified";
    EXPECT_EQ(GetOne(0, 12, 5).value.u8, 3);
    EXPECT_EQ(GetOne(0, 12, 5).value.u8, 2);
    EXPECT_EQ(GetOne(0, 12, 4).value.u8, 0);
    EXPECT_EQ(GetOne(0, 12, 4).value.u8, 0);
    EXPECT_EQ(GetOne(0, 11, 5).value.u8, 0) << "each type counts on its own";
    Trigger(13, 0, 2);
    DataCenterValue pair[2]{};
    ASSERT_EQ(DataCenter_GetValues(0, 13, 0, 2, pair), 0);
    EXPECT_EQ(pair[0].value.u8, 1);
    EXPECT_EQ(pair[1].value.u8, 1);
    ASSERT_EQ(DataCenter_GetValues(0, 13, 0, 2, pair), 0);
    EXPECT_EQ(pair[0].value.u8, 0);
    EXPECT_EQ(pair[1].value.u8, 0);
    const DataCenterValue one = U8Value(0);
    EXPECT_EQ(DataCenter_SetValues(0, 12, 24, 1, &one), -1004);
    EXPECT_EQ(DataCenter_GetValues(0, 12, 23, 2, pair), -1004);
}

// 300 triggers leave 255; a count that wrapped in its byte would read 300 - 256 = 44.
TEST_F(DataCenterRemoteTest, CountsStopAt255)
{
    for (int i = 0; i < 300; ++i)
        Trigger(20, 0, 1);
    EXPECT_EQ(GetOne(0, 20, 0).value.u8, 255);
}

// The remote types share one selection, set by a successful create or access, and
// DataCenter_GetInfo answers for it whatever remote type is asked for. That is why asking for type
// 30, which has no table here, returns type 11 with its 24 objects.
TEST_F(DataCenterRemoteTest, GetInfoAnswersForTheListSelectedLast)
{
    Restart();
    AddSlots(1);
    ASSERT_EQ(Create(0, 11, std::vector<uint8_t>(24, 0)), 0);
    ASSERT_EQ(Create(0, 12, std::vector<uint8_t>(3, 0)), 0);
    DataCenterInfo info{};
    ASSERT_EQ(DataCenter_GetInfo(0, 11, &info), 0);
    EXPECT_EQ(info.count, 3) << "type 12 was selected last";
    EXPECT_EQ(info.type, 12);
    ASSERT_EQ(DataCenter_GetValues(0, 11, 0, 1, nullptr), -2) << "a refused call selects nothing";
    DataCenterValue value{};
    ASSERT_EQ(DataCenter_GetValues(0, 11, 0, 1, &value), 0);
    ASSERT_EQ(DataCenter_GetInfo(0, 30, &info), 0);
    EXPECT_EQ(info.count, 24);
    EXPECT_EQ(info.type, 11);
}

TEST_F(DataCenterRemoteTest, TheSelectionSurvivesInitAndNothingWorksBeforeTheFirst)
{
    DataCenter_Deinit();
    // The selection outlives Deinit and Init, so without this reset one left by an earlier test
    // would answer.
    DataCenterResetRemoteSelection();
    const uint32_t context[DATACENTER_CONTEXT_WORDS] = {};
    ASSERT_EQ(DataCenter_Init(context), 0);
    AddSlots(1);
    DataCenterInfo info{};
    EXPECT_EQ(DataCenter_GetInfo(0, 11, &info), E_FAIL);
    // The entries are called directly to see what they answer themselves. Even create fails on
    // this path, while the Create helper further down succeeds and sets the selection.
    const DataCenterTypeModule* remote = DataCenterModule(15);
    DataCenterValue value{};
    EXPECT_EQ(remote->read(15, 0, 0, 1, &value), E_FAIL);
    EXPECT_EQ(remote->writeThrough(15, 0, 0, 1, &value), E_FAIL);
    EXPECT_EQ(remote->destroy(15, 0), E_FAIL);
    const DataCenterObjectDescriptor descriptor{0, nullptr};
    EXPECT_EQ(remote->create(15, 0, &descriptor), E_FAIL);

    ASSERT_EQ(Create(0, 15, {0}), 0);
    ASSERT_EQ(DataCenter_Init(context), 0);
    AddSlots(1);
    EXPECT_EQ(DataCenter_GetInfo(0, 11, &info), -1003) << "selected, but the tables went with Init";
}

} // namespace
