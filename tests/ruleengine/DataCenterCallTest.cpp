// The store's calls one by one: every answer of the code table, the order of the checks, and
// what each failure leaves in the caller's buffer.
#include "DataCenterTestSupport.h"

#include <cstring>
#include <string>

namespace {

// The four calls share one parameter list, so a single table can drive them all.
enum class RangeCall { GetValues, Read, SetValues, WriteStaged };
// What the caller's buffer must hold after the call. Input marks the writing calls: the buffer is
// filled with values beforehand and is not examined afterwards.
enum class Buffer { Untouched, Zeroed, Filled, Input };

struct RangeCase {
    const char* name;
    RangeCall call;
    uint8_t slot;
    int type;
    uint16_t first;
    uint16_t count;
    // Passes a null pointer to the call; the local buffer still exists, so the checks on it run as
    // usual.
    bool nullBuffer;
    int rc;
    Buffer buffer;
    // Number of change records expected from the call, which is one for a whole range and not one
    // for each object.
    int notifications;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Slots 0 and 1 registered; slot 0 and the unregistered slot 5 have a type-0 table of four
// objects (plain, counter, plain, counter); slot 1 has none.
class DataCenterRangeCallTest : public DataCenterTest, public ::testing::WithParamInterface<RangeCase> {
protected:
    void SetUp() override
    {
        DataCenterTest::SetUp();
        AddSlots(2);
        ASSERT_EQ(Create(0, 0, {0, 1, 0, 1}), 0);
        // Slot 5 gets a table but is not added, so its -1003 can only come from the missing
        // registration and not from a missing table.
        ASSERT_EQ(Create(5, 0, {0, 1, 0, 1}), 0);
        // Recording starts after the tables are made, so that the count belongs to the call under
        // test.
        RecordChanges();
    }
};

// A value that is neither zero nor any expected field value, so untouched bytes can be told from
// zeroed ones.
constexpr uint8_t kSentinel = 0xAB;

TEST_P(DataCenterRangeCallTest, AnswersItsCodeTable)
{
    const RangeCase& c = GetParam();
    DataCenterValue buffer[4];
    if (c.buffer == Buffer::Input) {
        // The writing calls need valid records, because a pattern of sentinel bytes would also be
        // taken for a data type and a text pointer.
        for (int i = 0; i < 4; ++i)
            buffer[i] = U32Value(100 + i, 5, 1);
    } else {
        memset(buffer, kSentinel, sizeof(buffer));
    }
    DataCenterValue* values = c.nullBuffer ? nullptr : buffer;
    int rc = 0;
    switch (c.call) {
    case RangeCall::GetValues: rc = DataCenter_GetValues(c.slot, c.type, c.first, c.count, values); break;
    case RangeCall::Read: rc = DataCenter_Read(c.slot, c.type, c.first, c.count, values); break;
    case RangeCall::SetValues: rc = DataCenter_SetValues(c.slot, c.type, c.first, c.count, values); break;
    case RangeCall::WriteStaged: rc = DataCenter_WriteStaged(c.slot, c.type, c.first, c.count, values); break;
    }
    EXPECT_EQ(rc, c.rc);
    const auto* bytes = reinterpret_cast<const uint8_t*>(buffer);
    switch (c.buffer) {
    case Buffer::Untouched:
        // The whole buffer is compared, including records beyond the requested count.
        for (size_t i = 0; i < sizeof(buffer); ++i)
            ASSERT_EQ(bytes[i], kSentinel) << "byte " << i;
        break;
    case Buffer::Zeroed:
        // Only the requested records have to be zeroed: a count of 2 checks the first two and says
        // nothing about the rest.
        for (size_t i = 0; i < sizeof(DataCenterValue) * c.count; ++i)
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
        break;
    case Buffer::Filled:
        for (uint16_t i = 0; i < c.count; ++i) {
            // The table alternates plain and counter objects, so the object's own index decides
            // and not its place in the buffer. With first 1 and count 2, buffer[0] is object 1, a
            // counter, and buffer[1] is object 2, a plain one.
            const bool counter = (c.first + i) % 2 == 1;
            EXPECT_EQ(buffer[i].subtype, counter ? 1 : 0);
            EXPECT_EQ(buffer[i].dataType, counter ? DATACENTER_DT_UINT32 : DATACENTER_DT_UINT8);
            // These are the flags and value of objects that nobody has written since they were
            // created.
            EXPECT_EQ(buffer[i].flags, 7);
            EXPECT_EQ(buffer[i].value.u32, 0u);
        }
        break;
    case Buffer::Input:
        break;
    }
    EXPECT_EQ(int(changes.size()), c.notifications);
}

// The rows fix the order of the checks. An unregistered slot is answered before a null buffer, and
// Read refuses type 36 for its missing operation although slot 0 has no table for it either. For
// the reading calls the buffer is zeroed once slot, pointer and type have passed, so later
// failures leave zeros. The end of a range must be computed in more than 16 bits: 0xFFFF + 2 would
// wrap to 1 and seem to fit a table of four. An empty range starting at 4 ends at 4 and is still
// valid.
const RangeCase kRangeCases[] = {
    // GetValues
    {"GetValuesUnregisteredSlot", RangeCall::GetValues, 5, 0, 0, 2, false, -1003, Buffer::Untouched, 0},
    {"GetValuesUnregisteredSlotBeforeNull", RangeCall::GetValues, 5, 0, 0, 2, true, -1003, Buffer::Untouched, 0},
    {"GetValuesNullBuffer", RangeCall::GetValues, 0, 0, 0, 2, true, -2, Buffer::Untouched, 0},
    {"GetValuesTypeAbove46", RangeCall::GetValues, 0, 47, 0, 2, false, -1010, Buffer::Untouched, 0},
    {"GetValuesNegativeType", RangeCall::GetValues, 0, -1, 0, 2, false, -1010, Buffer::Untouched, 0},
    {"GetValuesNoTable", RangeCall::GetValues, 1, 0, 0, 2, false, -1003, Buffer::Zeroed, 0},
    {"GetValuesTypeNeverCreated", RangeCall::GetValues, 0, 36, 0, 2, false, -1003, Buffer::Zeroed, 0},
    {"GetValuesRangeToTheEnd", RangeCall::GetValues, 0, 0, 0, 4, false, 0, Buffer::Filled, 0},
    {"GetValuesRangeInside", RangeCall::GetValues, 0, 0, 1, 2, false, 0, Buffer::Filled, 0},
    {"GetValuesOnePastTheEnd", RangeCall::GetValues, 0, 0, 1, 4, false, -1004, Buffer::Zeroed, 0},
    {"GetValuesRangeWrapping16Bits", RangeCall::GetValues, 0, 0, 0xFFFF, 2, false, -1004, Buffer::Zeroed, 0},
    {"GetValuesEmptyRangeAtTheEnd", RangeCall::GetValues, 0, 0, 4, 0, false, 0, Buffer::Untouched, 0},
    // Read: the same checks as GetValues
    {"ReadUnregisteredSlot", RangeCall::Read, 5, 0, 0, 2, false, -1003, Buffer::Untouched, 0},
    {"ReadNullBuffer", RangeCall::Read, 0, 0, 0, 2, true, -2, Buffer::Untouched, 0},
    {"ReadTypeAbove46", RangeCall::Read, 0, 47, 0, 2, false, -1010, Buffer::Untouched, 0},
    {"ReadTypeFarAbove46", RangeCall::Read, 0, 6000, 0, 2, false, -1010, Buffer::Untouched, 0},
    {"ReadNoEngineReadOperation", RangeCall::Read, 0, 36, 0, 2, false, E_FAIL, Buffer::Zeroed, 0},
    {"ReadDerivedType", RangeCall::Read, 0, 38, 0, 2, false, E_FAIL, Buffer::Zeroed, 0},
    {"ReadRemoteActionType", RangeCall::Read, 0, 12, 0, 2, false, E_FAIL, Buffer::Zeroed, 0},
    {"ReadNoTable", RangeCall::Read, 1, 0, 0, 2, false, -1003, Buffer::Zeroed, 0},
    {"ReadRangeToTheEnd", RangeCall::Read, 0, 0, 0, 4, false, 0, Buffer::Filled, 0},
    {"ReadOnePastTheEnd", RangeCall::Read, 0, 0, 1, 4, false, -1004, Buffer::Zeroed, 0},
    {"ReadRangeWrapping16Bits", RangeCall::Read, 0, 0, 0xFFFF, 2, false, -1004, Buffer::Zeroed, 0},
    // SetValues
    {"SetValuesUnregisteredSlot", RangeCall::SetValues, 5, 0, 0, 2, false, -1003, Buffer::Input, 0},
    {"SetValuesNullBuffer", RangeCall::SetValues, 0, 0, 0, 2, true, -2, Buffer::Input, 0},
    {"SetValuesTypeAbove46", RangeCall::SetValues, 0, 47, 0, 2, false, -1010, Buffer::Input, 0},
    {"SetValuesNoTable", RangeCall::SetValues, 1, 0, 0, 2, false, -1003, Buffer::Input, 0},
    {"SetValuesRangeToTheEnd", RangeCall::SetValues, 0, 0, 0, 4, false, 0, Buffer::Input, 1},
    {"SetValuesOnePastTheEnd", RangeCall::SetValues, 0, 0, 1, 4, false, -1004, Buffer::Input, 0},
    {"SetValuesRangeWrapping16Bits", RangeCall::SetValues, 0, 0, 0xFFFF, 2, false, -1004, Buffer::Input, 0},
    {"SetValuesEmptyRangeNotifiesNothing", RangeCall::SetValues, 0, 0, 0, 0, false, 0, Buffer::Input, 0},
    // WriteStaged: the same checks, and never a notification
    {"WriteStagedUnregisteredSlot", RangeCall::WriteStaged, 5, 0, 0, 2, false, -1003, Buffer::Input, 0},
    {"WriteStagedNullBuffer", RangeCall::WriteStaged, 0, 0, 0, 2, true, -2, Buffer::Input, 0},
    {"WriteStagedTypeAbove46", RangeCall::WriteStaged, 0, 47, 0, 2, false, -1010, Buffer::Input, 0},
    {"WriteStagedNoStagedWriteOperation", RangeCall::WriteStaged, 0, 6, 0, 2, false, E_FAIL, Buffer::Input, 0},
    {"WriteStagedPlainType", RangeCall::WriteStaged, 0, 44, 0, 2, false, E_FAIL, Buffer::Input, 0},
    {"WriteStagedDerivedType", RangeCall::WriteStaged, 0, 45, 0, 2, false, E_FAIL, Buffer::Input, 0},
    {"WriteStagedNoTable", RangeCall::WriteStaged, 1, 0, 0, 2, false, -1003, Buffer::Input, 0},
    {"WriteStagedRangeToTheEnd", RangeCall::WriteStaged, 0, 0, 0, 4, false, 0, Buffer::Input, 0},
    {"WriteStagedOnePastTheEnd", RangeCall::WriteStaged, 0, 0, 1, 4, false, -1004, Buffer::Input, 0},
    {"WriteStagedRangeWrapping16Bits", RangeCall::WriteStaged, 0, 0, 0xFFFF, 2, false, -1004, Buffer::Input, 0},
};

// The case name becomes part of the test name, so it must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Calls, DataCenterRangeCallTest, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

using DataCenterCallTest = DataCenterTest;

TEST_F(DataCenterCallTest, CreateObjectsAnswersItsCodeTable)
{
    AddSlots(1);
    const uint8_t subtypes[] = {0, 1, 0};
    const DataCenterObjectDescriptor three{3, subtypes};
    // A count without subtype bytes is refused, while the empty descriptor below may have a null
    // pointer because there is nothing to read.
    const DataCenterObjectDescriptor noBytes{3, nullptr};
    const DataCenterObjectDescriptor empty{0, nullptr};
    // The cases run in order against one store, and the tables made by the successful ones are
    // examined after the loop. NullDescriptorBeforeType uses type 99 to show that the pointer is
    // checked before the type.
    struct Case {
        const char* name;
        uint8_t slot;
        int type;
        const DataCenterObjectDescriptor* descriptor;
        int rc;
    };
    const Case cases[] = {
        {"NullDescriptor", 0, 0, nullptr, -2},
        {"NullDescriptorBeforeType", 0, 99, nullptr, -2},
        {"TypeAbove46", 0, 47, &three, -1010},
        {"NegativeType", 0, -5, &three, -1010},
        {"DerivedCounterStart", 0, 38, &three, E_FAIL},
        {"DerivedDioCounterStart", 0, 45, &three, E_FAIL},
        {"CountWithoutSubtypeBytes", 0, 1, &noBytes, -2},
        {"EmptyTable", 0, 3, &empty, 0},
        {"UnregisteredSlot", 9, 0, &three, 0},
        {"Success", 0, 0, &three, 0},
        {"NeverMadeByTheModelButComplete", 0, 46, &three, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataCenter_CreateObjects(c.slot, c.type, c.descriptor), c.rc);
    }
    DataCenterInfo info{};
    ASSERT_EQ(DataCenter_GetInfo(0, 0, &info), 0);
    EXPECT_EQ(info.count, 3);
    // An empty table is a real table: it answers with a count of 0 and not with the -1003 of a
    // missing one.
    ASSERT_EQ(DataCenter_GetInfo(0, 3, &info), 0);
    EXPECT_EQ(info.count, 0);
    // The store knows the slot-9 table, but answers only for registered slots.
    EXPECT_EQ(DataCenter_GetInfo(9, 0, &info), -1003);
    // Registering the slot is enough to make the table created earlier visible; no second create
    // is needed.
    ASSERT_EQ(DataCenter_AddSlot(9, "Slot"), 0);
    ASSERT_EQ(DataCenter_GetInfo(9, 0, &info), 0);
    EXPECT_EQ(info.count, 3);
}

TEST_F(DataCenterCallTest, ASecondCreateForTheSameSlotIsNeverFound)
{
    AddSlots(1);
    ASSERT_EQ(Create(0, 1, {0, 0}), 0);
    // The second create reports success, yet lookups keep finding the first table. The count
    // therefore stays 2, and a range of five is past the end.
    ASSERT_EQ(Create(0, 1, {0, 0, 0, 0, 0}), 0);
    DataCenterInfo info{};
    ASSERT_EQ(DataCenter_GetInfo(0, 1, &info), 0);
    EXPECT_EQ(info.count, 2);
    DataCenterValue values[5]{};
    EXPECT_EQ(DataCenter_GetValues(0, 1, 0, 5, values), -1004);
}

TEST_F(DataCenterCallTest, GetInfoAnswersItsCodeTable)
{
    AddSlots(2);
    ASSERT_EQ(Create(0, 2, {0, 1, 2, 3, 0}), 0);
    // Slot 7 has a table but is not registered, so its refusals below come from the registration
    // check.
    ASSERT_EQ(Create(7, 2, {0}), 0);
    struct Case {
        const char* name;
        uint8_t slot;
        int type;
        bool nullInfo;
        int rc;
    };
    // UnregisteredSlotBeforeNull breaks two rules at once and pins which is reported: the slot
    // comes first, as in GetValues.
    const Case cases[] = {
        {"UnregisteredSlot", 7, 2, false, -1003},
        {"UnregisteredSlotBeforeNull", 7, 2, true, -1003},
        {"NullInfo", 0, 2, true, -2},
        {"TypeAbove46", 0, 47, false, -1010},
        {"DerivedTypeHasNoInfo", 0, 38, false, E_FAIL},
        {"RemoteActionBeforeAnySelection", 0, 20, false, E_FAIL},
        {"NoTable", 1, 2, false, -1003},
        {"Success", 0, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fields start at 1, which is not an expected value for any of them, so a success that
        // left one unwritten would show.
        DataCenterInfo info{1, 1, 1};
        EXPECT_EQ(DataCenter_GetInfo(c.slot, c.type, c.nullInfo ? nullptr : &info), c.rc);
        if (c.rc == 0) {
            EXPECT_EQ(info.type, 2);
            EXPECT_EQ(info.count, 5);
            EXPECT_EQ(info.reserved, 0xFFFF);
        }
    }
}

TEST_F(DataCenterCallTest, AddSlotRefusesADuplicateAndCutsTheName)
{
    // Sixty characters is the longest name kept whole. The X at the end of the longer one would
    // show up in the stored name if the cut came too late.
    const std::string sixty(60, 'n');
    const std::string sixtyOne = sixty + "X";
    struct Case {
        const char* name;
        uint8_t slot;
        const char* slotName;
        int rc;
        const char* stored; // null: nothing stored for the slot by this call
    };
    // The order matters. Slot 1 is first refused for its null name and then added, which shows
    // that the refusal left no entry behind. The duplicate of slot 0 must leave the first name in
    // place. Slot 255 is the highest number that the type can hold.
    const Case cases[] = {
        {"First", 0, "Slot", 0, "Slot"},
        {"Duplicate", 0, "Other", -1011, "Slot"},
        {"NullName", 1, nullptr, -2, nullptr},
        {"SixtyCharacters", 1, sixty.c_str(), 0, sixty.c_str()},
        {"SixtyOneCharactersCutToSixty", 2, sixtyOne.c_str(), 0, sixty.c_str()},
        {"EmptyName", 255, "", 0, ""},
    };
    // Counts the successes so far, so each refusal is also checked for not changing the slot
    // count.
    int registered = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataCenter_AddSlot(c.slot, c.slotName), c.rc);
        if (c.rc == 0)
            ++registered;
        EXPECT_EQ(DataCenter_GetSlotCount(), registered);
        // One more than the longest name, for the terminator.
        char stored[DATACENTER_SLOT_NAME_MAX + 1];
        const int found = DataCenter_GetSlotName(c.slot, stored);
        if (c.stored) {
            ASSERT_EQ(found, 0);
            EXPECT_STREQ(stored, c.stored);
        } else {
            EXPECT_EQ(found, E_FAIL);
        }
    }
    EXPECT_EQ(DataCenter_GetSlotName(0, nullptr), -2);
}

TEST_F(DataCenterCallTest, SetAttributeAnswersItsCodeTable)
{
    AddSlots(2);
    ASSERT_EQ(Create(0, 0, {1, 1}), 0);
    // Unlike the range calls and GetInfo, SetAttribute does not ask whether the slot is
    // registered. The table in slot 5 is there to show that the call succeeds.
    ASSERT_EQ(Create(5, 0, {1}), 0);
    // With a table in place for type 12, its E_FAIL comes from the type having no attributes and
    // not from a missing table.
    ASSERT_EQ(Create(0, 12, {0}), 0);
    DataCenterAttribute attribute{};
    attribute.id = 2;
    attribute.dataType = DATACENTER_DT_UINT32;
    attribute.value.u32 = 77;
    struct Case {
        const char* name;
        uint8_t slot;
        int type;
        uint16_t index;
        bool nullAttribute;
        int rc;
    };
    // An index past the table gives E_FAIL here, where the range calls answer -1004. The table has
    // two objects, so index 2 is the first one outside.
    const Case cases[] = {
        {"NullAttribute", 0, 0, 0, true, -2},
        {"TypeAbove46", 0, 47, 0, false, -1010},
        {"RemoteActionHasNoAttributes", 0, 12, 0, false, E_FAIL},
        {"DerivedType", 0, 38, 0, false, E_FAIL},
        {"NoTable", 1, 0, 0, false, -1003},
        {"IndexBeyondTheTable", 0, 0, 2, false, E_FAIL},
        {"IndexFarBeyondTheTable", 0, 0, 0xFFFF, false, E_FAIL},
        {"UnregisteredSlotWithATable", 5, 0, 0, false, 0},
        {"Success", 0, 0, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataCenter_SetAttribute(c.slot, c.type, c.index, c.nullAttribute ? nullptr : &attribute), c.rc);
    }
    DataCenterAttribute out{};
    ASSERT_EQ(DataCenter_GetAttribute(0, 0, 1, 2, &out), 0);
    EXPECT_EQ(out.value.u32, 77u);
    // Object 0 was named just once for this table, with a null attribute. It must still have none,
    // which also shows that the success on object 1 did not spill over.
    EXPECT_EQ(DataCenter_GetAttribute(0, 0, 0, 2, &out), E_FAIL);
}

TEST_F(DataCenterCallTest, GetAttributeAnswersItsCodeTable)
{
    AddSlots(2);
    ASSERT_EQ(Create(0, 2, {1, 0}), 0);
    SetAttribute(0, 2, 0, 2, 1234);
    SetAttribute(0, 2, 0, 2, 9999); // a repeated id is kept, the first one answers
    struct Case {
        const char* name;
        uint8_t slot;
        int type;
        uint16_t index;
        uint8_t id;
        bool nullOut;
        int rc;
        bool zeroed; // out zeroed (else untouched) when the call fails
    };
    // The failures fall into two groups. A null pointer, a bad type or a type without attributes
    // returns before out is touched; from the missing table onwards out has already been cleared.
    // A caller can therefore not rely on out being zero after every failure.
    const Case cases[] = {
        {"NullOut", 0, 2, 0, 2, true, -2, false},
        {"TypeAbove46", 0, 47, 0, 2, false, -1010, false},
        {"NoAttributeOperation", 0, 11, 0, 2, false, E_FAIL, false},
        {"NoTable", 1, 2, 0, 2, false, -1003, true},
        {"IndexBeyondTheTable", 0, 2, 2, 2, false, E_FAIL, true},
        {"NoAttributeWithThatId", 0, 2, 0, 6, false, E_FAIL, true},
        {"ObjectWithoutAttributes", 0, 2, 1, 2, false, E_FAIL, true},
        {"FirstOfARepeatedId", 0, 2, 0, 2, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataCenterAttribute out;
        // Filled with the sentinel so that an output left alone differs from one that was cleared.
        memset(&out, kSentinel, sizeof(out));
        EXPECT_EQ(DataCenter_GetAttribute(c.slot, c.type, c.index, c.id, c.nullOut ? nullptr : &out), c.rc);
        if (c.rc == 0) {
            EXPECT_EQ(out.id, 2);
            EXPECT_EQ(out.dataType, DATACENTER_DT_UINT32);
            EXPECT_EQ(out.value.u32, 1234u);
        } else if (c.zeroed) {
            EXPECT_EQ(out.id, 0);
            EXPECT_EQ(out.dataType, 0);
            EXPECT_EQ(out.value.u32, 0u);
        } else {
            // The id alone stands for the whole record. In the NullOut case it holds trivially,
            // since the call never gets this variable.
            EXPECT_EQ(out.id, kSentinel);
        }
    }
}

TEST_F(DataCenterCallTest, TextAttributesAreCopiedBothWays)
{
    AddSlots(1);
    ASSERT_EQ(Create(0, 4, {7}), 0);
    // An array and not a literal, because the test changes it after the store has taken the
    // attribute.
    char text[] = "limit";
    DataCenterAttribute attribute{};
    attribute.id = 9;
    attribute.dataType = DATACENTER_DT_STRING;
    attribute.value.text = text;
    ASSERT_EQ(DataCenter_SetAttribute(0, 4, 0, &attribute), 0);
    text[0] = 'L'; // the store kept its own copy
    DataCenterAttribute out[2]{};
    ASSERT_EQ(DataCenter_GetAttribute(0, 4, 0, 9, &out[0]), 0);
    ASSERT_EQ(DataCenter_GetAttribute(0, 4, 0, 9, &out[1]), 0);
    EXPECT_STREQ(out[0].value.text, "limit");
    // Each read hands out a separate copy, so the two outputs can be freed independently of each
    // other and of the store.
    EXPECT_NE(out[0].value.text, out[1].value.text);
    // The caller owns the texts it has read and gives them back here; the pointers are set to null
    // afterwards.
    DataCenter_FreeAttributeTexts(out, 2);
    EXPECT_EQ(out[0].value.text, nullptr);
}

// Counts invocations and not changed objects. The context pointer must refer to an int that
// outlives the registration's last call.
void CountCalls(int, DataCenterChange*, void* context)
{
    ++*static_cast<int*>(context);
}

TEST_F(DataCenterCallTest, RegisterCallbackRefusesANullFunction)
{
    AddSlots(1);
    ASSERT_EQ(Create(0, 1, {0}), 0);
    int calls = 0;
    EXPECT_EQ(DataCenter_RegisterCallback(nullptr, -1, &calls), -2);
    const DataCenterValue on = U8Value(1);
    ASSERT_EQ(DataCenter_SetValues(0, 1, 0, 1, &on), 0); // the refused registration is not called
    EXPECT_EQ(DataCenter_RegisterCallback(CountCalls, -1, &calls), 0);
    // Registering the same function again does not replace the first entry. Both are called for
    // the one change below, which makes two calls.
    EXPECT_EQ(DataCenter_RegisterCallback(CountCalls, 7, &calls), 0);
    ASSERT_EQ(DataCenter_SetValues(0, 1, 0, 1, &on), 0);
    EXPECT_EQ(calls, 2);
}

TEST_F(DataCenterCallTest, SubtypeNamesComeFromTheNamesTable)
{
    struct Case {
        int type;
        int subtype;
        const char* expected; // null: dst is left as it was
    };
    // There are three outcomes: a name, an empty string for a type in the table without such a
    // subtype, and an untouched dst for a type outside it. Type 38 gives an empty string while 45
    // and 46 write nothing, so a caller must set dst beforehand. Types 11 to 34 are numbered from
    // one: 11 is action 1 and 34 is action 24.
    const Case cases[] = {
        {0, 0, "DI"},
        {0, 1, "Counter"},
        {0, 2, ""},
        {2, 3, "Pulse"},
        {4, 7, "4-20mA (Burnout)"},
        {6, 16, "PT50"},
        {7, 10, "Vol 19532"},
        {8, 0, "WIR"},
        {9, 3, "Serial (int)"},
        {10, 6, "Live Time"},
        {10, 7, ""},
        {10, 22, ""},
        {11, 0, "Remote action 1"},
        {34, 0, "Remote action 24"},
        {35, 0, "Virtual channel"},
        {35, 1, ""},
        {36, 0, "AI MIN value"},
        {38, 0, ""},
        {41, 0, "TC MIN value"},
        {43, 1, "Relay current count value"},
        {44, 0, "Relay current count value"},
        {0, 19, ""},
        {0, 20, ""},
        {0, -1, ""},
        {45, 0, nullptr},
        {46, 0, nullptr},
        {-1, 0, nullptr},
        {1000, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " subtype " << c.subtype);
        // Preset so that an empty answer and no answer at all can be told apart.
        char dst[DATACENTER_SUBTYPE_NAME_MAX + 1] = "unchanged";
        DataCenter_GetSubtypeName(c.type, c.subtype, dst);
        EXPECT_STREQ(dst, c.expected ? c.expected : "unchanged");
    }
    // A null destination has to be tolerated; reaching the end of the test is the whole check.
    DataCenter_GetSubtypeName(0, 0, nullptr);
}

TEST_F(DataCenterCallTest, FreeTextsFreesOnlyTexts)
{
    DataCenterValue records[3] = {U32Value(5), TextValue(nullptr), U8Value(1)};
    // The text must come from malloc because FreeTexts releases it; a literal could not be freed.
    // Its contents are not read, so they stay unset.
    records[1].value.text = static_cast<char*>(malloc(4));
    DataCenter_FreeTexts(records, 3);
    EXPECT_EQ(records[1].value.text, nullptr);
    // The value shares its storage with the text pointer. Only the data type tells that 5 is a
    // number and must be neither freed nor cleared.
    EXPECT_EQ(records[0].value.u32, 5u);
    // A null array is accepted even with a count of 3.
    DataCenter_FreeTexts(nullptr, 3);
    DataCenter_FreeAttributeTexts(nullptr, 3);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

TEST(DataCenterLifecycleTest, InitTwiceStartsOverAndDeinitIsSafeWhenNotInitialised)
{
    const uint32_t context[DATACENTER_CONTEXT_WORDS] = {};
    EXPECT_EQ(DataCenter_Deinit(), 0);
    EXPECT_EQ(DataCenter_Deinit(), 0);
    EXPECT_EQ(DataCenter_Init(nullptr), -2);
    ASSERT_EQ(DataCenter_Init(context), 0);

    int calls = 0;
    ASSERT_EQ(DataCenter_AddSlot(0, "Slot"), 0);
    // Two objects of type 10: the first takes a direct value and the second a staged one.
    const uint8_t subtypes[] = {2, 3};
    const DataCenterObjectDescriptor descriptor{2, subtypes};
    ASSERT_EQ(DataCenter_CreateObjects(0, 10, &descriptor), 0);
    char ip[] = "10.0.0.1";
    const DataCenterValue text = TextValue(ip);
    // From here to the queue push the store is given something of each kind to lose: a text value,
    // a staged text, a callback and a queued entry. The second Init then has to drop them all.
    ASSERT_EQ(DataCenter_SetValues(0, 10, 0, 1, &text), 0);
    ASSERT_EQ(DataCenter_WriteStaged(0, 10, 1, 1, &text), 0);
    ASSERT_EQ(DataCenter_RegisterCallback(CountCalls, -1, &calls), 0);
    ASSERT_EQ(DataCenter_QueuePush(0, &text), 0);

    // A null context refuses the call and leaves the running store alone.
    EXPECT_EQ(DataCenter_Init(nullptr), -2);
    EXPECT_EQ(DataCenter_GetSlotCount(), 1);
    // The result is a position in the queue, so 0 means found at the front; 0xFF below means not
    // found.
    EXPECT_EQ(DataCenter_QueueFind(0, "10.0.0.1"), 0);

    ASSERT_EQ(DataCenter_Init(context), 0);
    EXPECT_EQ(DataCenter_GetSlotCount(), 0);
    EXPECT_EQ(DataCenter_QueueFind(0, "10.0.0.1"), 0xFF);
    ASSERT_EQ(DataCenter_AddSlot(0, "Slot"), 0);
    DataCenterInfo info{};
    // The slot is registered again, so -1003 can only mean that its old table is gone.
    EXPECT_EQ(DataCenter_GetInfo(0, 10, &info), -1003);
    // The descriptor and its subtype bytes belong to the test and can be used again for the new
    // store.
    ASSERT_EQ(DataCenter_CreateObjects(0, 1, &descriptor), 0);
    const DataCenterValue on = U8Value(1);
    ASSERT_EQ(DataCenter_SetValues(0, 1, 0, 1, &on), 0);
    EXPECT_EQ(calls, 0); // the earlier registration went with the first store

    EXPECT_EQ(DataCenter_Deinit(), 0);
    // The count can still be asked for after Deinit and is 0.
    EXPECT_EQ(DataCenter_GetSlotCount(), 0);
    EXPECT_EQ(DataCenter_Deinit(), 0);
}

} // namespace
