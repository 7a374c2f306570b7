/*
 * Runs the rule engine tests against the store's C interface: the fixture starts the store before
 * each test and shuts it down afterwards, and free functions build records and read single objects
 * back. A test adds slots, creates tables in them and then writes values. Changes reach it through
 * a callback that appends to the fixture's vector, from the moment RecordChanges is called.
 */
#include "DataCenterTestSupport.h"

#include "DataCenterTypes.h"

#include <cstring>
#include <ostream>

void PrintTo(const RecordedChange& change, std::ostream* os)
{
    *os << "{event " << change.event << ", type " << change.type << ", slot " << change.slot << ", "
        << change.first << ".." << change.last << "}";
}

namespace {

// The context is the vector that RecordChanges registered. The fields are copied out, so nothing
// keeps the change pointer after the call.
void RecordChange(int event, DataCenterChange* change, void* context)
{
    static_cast<std::vector<RecordedChange>*>(context)->push_back(
        {event, change->type, change->slot, change->first, change->last});
}

} // namespace

void DataCenterTest::SetUp()
{
    // Done apart from the store's start, so that a selection made by one test does not reach the
    // next one in the same process.
    DataCenterResetRemoteSelection();
    Restart();
}

void DataCenterTest::Restart()
{
    const uint32_t context[DATACENTER_CONTEXT_WORDS] = {};
    ASSERT_EQ(DataCenter_Init(context), 0);
}

void DataCenterTest::TearDown()
{
    // The result is ignored because a test may already have shut the store down itself.
    DataCenter_Deinit();
}

void DataCenterTest::AddSlots(int count)
{
    for (int slot = 0; slot < count; ++slot)
        ASSERT_EQ(DataCenter_AddSlot(uint8_t(slot), "Slot"), 0);
}

int DataCenterTest::Create(uint8_t slot, int type, std::initializer_list<uint8_t> subtypes)
{
    return Create(slot, type, std::vector<uint8_t>(subtypes));
}

int DataCenterTest::Create(uint8_t slot, int type, const std::vector<uint8_t>& subtypes)
{
    // Borrows the vector's memory, which has to last only for the call below.
    const DataCenterObjectDescriptor descriptor{uint16_t(subtypes.size()), subtypes.data()};
    return DataCenter_CreateObjects(slot, type, &descriptor);
}

void DataCenterTest::SetAttribute(uint8_t slot, int type, uint16_t index, uint8_t id, uint32_t value)
{
    DataCenterAttribute attribute{id, DATACENTER_DT_UINT32, {}};
    attribute.value.u32 = value;
    ASSERT_EQ(DataCenter_SetAttribute(slot, type, index, &attribute), 0);
}

void DataCenterTest::SetFloatAttribute(uint8_t slot, int type, uint16_t index, uint8_t id, float value)
{
    DataCenterAttribute attribute{id, DATACENTER_DT_FLOAT, {}};
    attribute.value.f32 = value;
    ASSERT_EQ(DataCenter_SetAttribute(slot, type, index, &attribute), 0);
}

void DataCenterTest::RecordChanges()
{
    // The store keeps the address of this member; TearDown shuts the store down before the fixture
    // is destroyed.
    ASSERT_EQ(DataCenter_RegisterCallback(RecordChange, -1, &changes), 0);
}

namespace {

DataCenterValue MakeValue(uint8_t dataType, uint8_t flags, uint8_t subtype)
{
    // Zeroed first, so the payload bytes a narrower value does not set are 0.
    DataCenterValue v{};
    v.subtype = subtype;
    v.flags = flags;
    v.dataType = dataType;
    return v;
}

} // namespace

DataCenterValue U8Value(uint8_t value, uint8_t flags, uint8_t subtype)
{
    DataCenterValue v = MakeValue(DATACENTER_DT_UINT8, flags, subtype);
    v.value.u8 = value;
    return v;
}

DataCenterValue U32Value(uint32_t value, uint8_t flags, uint8_t subtype)
{
    DataCenterValue v = MakeValue(DATACENTER_DT_UINT32, flags, subtype);
    v.value.u32 = value;
    return v;
}

DataCenterValue FloatValue(float value, uint8_t flags, uint8_t subtype)
{
    DataCenterValue v = MakeValue(DATACENTER_DT_FLOAT, flags, subtype);
    v.value.f32 = value;
    return v;
}

DataCenterValue TextValue(const char* text, uint8_t flags, uint8_t subtype)
{
    DataCenterValue v = MakeValue(DATACENTER_DT_STRING, flags, subtype);
    // The record only borrows the text: the caller keeps it alive and must not pass the record to
    // DataCenter_FreeTexts.
    v.value.text = const_cast<char*>(text);
    return v;
}

std::vector<uint8_t> SystemSubtypes()
{
    std::vector<uint8_t> subtypes;
    for (uint8_t i = 0; i < 26; ++i)
        subtypes.push_back(i);
    return subtypes;
}

namespace {

DataCenterValue ReadOne(int (*read)(uint8_t, int, uint16_t, uint16_t, DataCenterValue*), uint8_t slot, int type,
                        uint16_t index, int* rc)
{
    DataCenterValue value{};
    const int result = read(slot, type, index, 1, &value);
    if (rc)
        *rc = result;
    // The text is released before the record is returned, so its text pointer must not be used;
    // ReadText is there for texts.
    DataCenter_FreeTexts(&value, 1);
    return value;
}

} // namespace

DataCenterValue GetOne(uint8_t slot, int type, uint16_t index, int* rc)
{
    return ReadOne(DataCenter_GetValues, slot, type, index, rc);
}

DataCenterValue EngineReadOne(uint8_t slot, int type, uint16_t index, int* rc)
{
    return ReadOne(DataCenter_Read, slot, type, index, rc);
}

std::string ReadText(uint8_t slot, int type, uint16_t index)
{
    DataCenterValue value{};
    if (DataCenter_GetValues(slot, type, index, 1, &value) != 0 || value.dataType != DATACENTER_DT_STRING)
        return "<not a text>";
    // Copied before the buffer is released below.
    std::string text = value.value.text ? value.value.text : "<null>";
    DataCenter_FreeTexts(&value, 1);
    return text;
}

StdoutCapture::StdoutCapture()
{
    // Sends output buffered earlier to the real stdout, so it does not end up in the capture.
    fflush(stdout);
    testing::internal::CaptureStdout();
}

StdoutCapture::~StdoutCapture()
{
    // Ends the capture when a failed ASSERT left the test before Take; googletest allows one
    // stdout capture at a time.
    if (!m_taken)
        (void)testing::internal::GetCapturedStdout();
}

std::string StdoutCapture::Take()
{
    // Keeps the destructor from ending the capture a second time.
    m_taken = true;
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
