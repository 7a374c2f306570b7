/*
 * Routes store calls to the operation set of the object type they name, and keeps the state that
 * belongs to no single type: registered slots, change callbacks and command queues. A range call
 * passes CheckRangeCall, selects the table list if the type is a remote-action one, and then
 * reaches the type's module through CallOperation. Types 38 and 45 hold no objects of their own;
 * their values are worked out from the counters of types 0 and 2. DataCenter_Init has to come
 * before slots, callbacks and queue records are added, because it clears those lists and hands
 * Dispatch to the modules.
 */
#include "DataCenter.h"

#include "DataCenterTypes.h"
#include "PointerList.h"

#include <cstdlib>
#include <cstring>

namespace {

// Allocated by DataCenter_RegisterCallback and owned by g_callbacks until FreeStoreLists. The
// context pointer stays the registrant's and is not freed here.
struct CallbackRegistration {
    void* context;
    DataCenterChangeCallback fn;
    int userValue; // kept for the registrant, never passed on
};

struct SlotRecord {
    uint8_t slot;
    char name[DATACENTER_SLOT_NAME_MAX + 1];
};

// Created by QueueOf on first use. The queue owns its records and the texts inside them.
struct CommandQueue {
    int type;
    PointerList records; // DataCenterValue*, oldest first
};

// Lets DataCenter_Deinit return at once when no store is running, so calling it twice does no
// harm.
bool g_initialised = false;
PointerList g_callbacks;
PointerList g_slots;
PointerList g_queues;
// Which slots g_slots holds: every range call checks its slot, several thousand times a cycle.
bool g_slotRegistered[256] = {};

constexpr int kDerivedCounterStart = 38; // started state of the type-0 counters
constexpr int kDerivedDioCounterStart = 45; // the same for the type-2 counters
constexpr uint8_t kCounterSubtype = 1;

// The types a commit walks, in this order; virtual channels (35) are left staged.
constexpr int kCommittedTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 43};

// Modules receive this function in their init and call it with an inclusive range. It runs the
// callbacks synchronously in registration order, so the write or commit that caused the change
// waits until the last one returns.
void Dispatch(int type, uint8_t slot, uint16_t first, uint16_t last)
{
    DataCenterChange change{type, slot, first, last};
    // Indexed afresh each time: a callback may register another.
    for (uint32_t i = 0; i < g_callbacks.count; ++i) {
        auto* registration = static_cast<CallbackRegistration*>(g_callbacks.items[i]);
        registration->fn(1, &change, registration->context);
    }
}

void FreeRecord(DataCenterValue* record)
{
    // The text goes first, since its pointer is lost once the record is freed.
    DataCenter_FreeTexts(record, 1);
    free(record);
}

void FreeStoreLists()
{
    for (uint32_t i = 0; i < g_callbacks.count; ++i)
        free(g_callbacks.items[i]);
    PointerList_Destroy(&g_callbacks);
    for (uint32_t i = 0; i < g_slots.count; ++i)
        free(g_slots.items[i]);
    PointerList_Destroy(&g_slots);
    // Cleared together with g_slots: a flag left set would make DataCenter_AddSlot refuse a slot
    // that has no record any more.
    memset(g_slotRegistered, 0, sizeof g_slotRegistered);
    for (uint32_t i = 0; i < g_queues.count; ++i) {
        auto* queue = static_cast<CommandQueue*>(g_queues.items[i]);
        for (uint32_t r = 0; r < queue->records.count; ++r)
            FreeRecord(static_cast<DataCenterValue*>(queue->records.items[r]));
        PointerList_Destroy(&queue->records);
        free(queue);
    }
    PointerList_Destroy(&g_queues);
}

bool SlotRegistered(uint8_t slot)
{
    return g_slotRegistered[slot];
}

bool TypeInRange(int type)
{
    return type >= 0 && type <= DATACENTER_MAX_TYPE;
}

// These two types have no module in the catalogue. DataCenter_GetValues and DataCenter_SetValues
// test for them before CallOperation, which would answer E_FAIL.
bool IsDerived(int type)
{
    return type == kDerivedCounterStart || type == kDerivedDioCounterStart;
}

int DerivedBase(int type)
{
    // Expects a type that passed IsDerived: 38 maps to type 0, and 45 to type 2.
    return type == kDerivedCounterStart ? 0 : 2;
}

// The checks of every range call, in this order; 0 when the call may go on. The engine takes
// slot and type from a configuration file, so its read and write get them too.
int CheckRangeCall(uint8_t slot, int type, const DataCenterValue* values)
{
    if (!SlotRegistered(slot))
        return DATACENTER_ERR_NOT_FOUND;
    if (!values)
        return DATACENTER_ERR_NULL;
    if (!TypeInRange(type))
        return DATACENTER_ERR_TYPE;
    return 0;
}

// The operation sets by type, taken from the catalogue once: every range call needs its own.
struct ModuleTable {
    const DataCenterTypeModule* modules[kDataCenterTypeCount] = {};
    ModuleTable()
    {
        for (int type = 0; type < kDataCenterTypeCount; ++type)
            modules[type] = DataCenterModule(type);
    }
};
// Filled during static initialisation. That works whatever the order of the source files, because
// the catalogue it reads is a constexpr table.
const ModuleTable g_modules;

const DataCenterTypeModule* ModuleOf(int type)
{
    return TypeInRange(type) ? g_modules.modules[type] : nullptr;
}

// Calls one operation of a type's module; E_FAIL when the type lacks it.
template <auto Operation, typename... Args>
int CallOperation(int type, Args... args)
{
    const DataCenterTypeModule* module = ModuleOf(type);
    // Both cases end in E_FAIL: a type without a module, such as 38, and a module whose entry for
    // this operation is null, such as a staged write on type 6.
    if (!module || !(module->*Operation))
        return E_FAIL;
    return (module->*Operation)(type, args...);
}

// Types 11-34 share one module that works on the list selected last.
void SelectForCall(int type)
{
    // The selection is shared state that outlives the call, so it must be made immediately before
    // the module is entered.
    if (DataCenterIsRemoteType(type))
        DataCenterSelectRemote(type);
}

void ZeroValues(DataCenterValue* values, uint16_t count)
{
    // The engine reads one object at a time: a single record is cleared in place.
    if (count == 1)
        *values = DataCenterValue{};
    else if (count > 0)
        memset(values, 0, sizeof(DataCenterValue) * count);
}

// Started state of the counters of the base type, as 0 or 1 in a uint8 value.
int DerivedGetValues(int type, uint8_t slot, uint16_t first, uint16_t count, DataCenterValue* values)
{
    const int base = DerivedBase(type);
    const DataCenterTypeModule* module = ModuleOf(base);
    if (!module || !module->read)
        return E_FAIL;
    (void)module->read(base, slot, first, count, values);
    // The result of the read is not passed on. When it fails, the records are still zeroed from
    // DataCenter_GetValues, so each turns into a uint8 0 and the call returns 0.
    for (uint32_t i = 0; i < count; ++i) {
        DataCenterValue& value = values[i];
        // A counter with flags 0x07 gives 1 and one with 0x06 gives 0. An object of another
        // subtype gives 0 whatever its flags are.
        const bool started = value.subtype == kCounterSubtype && (value.flags & DATACENTER_FLAG_ENABLED);
        // The read may have handed out a text copy. It has to be freed before the payload is
        // cleared, or its only pointer would be gone.
        DataCenter_FreeTexts(&value, 1);
        memset(&value.value, 0, sizeof(value.value));
        value.dataType = DATACENTER_DT_UINT8;
        value.value.u8 = started ? 1 : 0;
    }
    return 0;
}

// Starts or stops the counters of the base type one object at a time; other objects are skipped.
int DerivedSetValues(int type, uint8_t slot, uint16_t first, uint16_t count, const DataCenterValue* values)
{
    const int base = DerivedBase(type);
    const DataCenterTypeModule* module = ModuleOf(base);
    if (!module || !module->read || !module->writeThrough)
        return E_FAIL;
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t index = uint16_t(first + i);
        DataCenterValue object{};
        // Reading the whole object first lets the write put the same count back with just the
        // enabled bit changed. On type 0 this read also scales a raw count.
        if (module->read(base, slot, index, 1, &object) == 0 && object.subtype == kCounterSubtype) {
            if (values[i].value.u8)
                object.flags |= DATACENTER_FLAG_ENABLED;
            else
                object.flags &= uint8_t(~DATACENTER_FLAG_ENABLED);
            (void)module->writeThrough(base, slot, index, 1, &object);
        }
        DataCenter_FreeTexts(&object, 1);
    }
    return 0;
}

// Finds the queue by a linear search and creates an empty one when the type is new, so callers get
// a valid pointer even for a lookup or a drop. Any int is accepted as a queue type.
CommandQueue* QueueOf(int queueType)
{
    for (uint32_t i = 0; i < g_queues.count; ++i) {
        auto* queue = static_cast<CommandQueue*>(g_queues.items[i]);
        if (queue->type == queueType)
            return queue;
    }
    auto* queue = static_cast<CommandQueue*>(calloc(1, sizeof(CommandQueue)));
    if (!queue)
        abort();
    queue->type = queueType;
    PointerList_Append(&g_queues, queue);
    return queue;
}

// Value and attribute records carry their texts alike.
template <typename Record>
void FreeRecordTexts(Record* records, uint32_t count)
{
    if (!records)
        return;
    for (uint32_t i = 0; i < count; ++i) {
        if (records[i].dataType == DATACENTER_DT_STRING) {
            free(records[i].value.text);
            // With the pointer cleared, a second call on the same records frees nothing twice.
            records[i].value.text = nullptr;
        }
    }
}

} // namespace

extern "C" {

int DataCenter_Init(const void* context)
{
    if (!context)
        return DATACENTER_ERR_NULL;
    DataCenter_Deinit();
    // DataCenter_Deinit does nothing on a store that is not running, so whatever was registered
    // before the first Init is dropped here.
    FreeStoreLists();
    for (int type = 0; type <= DATACENTER_MAX_TYPE; ++type) {
        const DataCenterTypeModule* module = ModuleOf(type);
        if (module && module->init)
            module->init(type, Dispatch, context);
    }
    g_initialised = true;
    return 0;
}

int DataCenter_Deinit(void)
{
    if (!g_initialised)
        return 0;
    // The callbacks go before the modules shut down, so nothing can be notified about tables that
    // are being freed.
    FreeStoreLists();
    for (int type = 0; type <= DATACENTER_MAX_TYPE; ++type) {
        const DataCenterTypeModule* module = ModuleOf(type);
        if (module && module->deinit)
            module->deinit(type);
    }
    g_initialised = false;
    return 0;
}

int DataCenter_AddSlot(uint8_t slot, const char* name)
{
    if (!name)
        return DATACENTER_ERR_NULL;
    // Slot numbers are unique in g_slots. A second registration is refused and the first name
    // stays.
    if (SlotRegistered(slot))
        return DATACENTER_ERR_SLOT_EXISTS;
    auto* record = static_cast<SlotRecord*>(calloc(1, sizeof(SlotRecord)));
    if (!record)
        abort();
    record->slot = slot;
    strncpy(record->name, name, DATACENTER_SLOT_NAME_MAX);
    record->name[DATACENTER_SLOT_NAME_MAX] = '\0';
    PointerList_Append(&g_slots, record);
    // Set together with the list entry: range calls look at this flag, while the slot count and
    // name come from g_slots.
    g_slotRegistered[slot] = true;
    return 0;
}

int DataCenter_GetSlotCount(void)
{
    return int(g_slots.count);
}

int DataCenter_GetSlotName(uint8_t slot, char* dst)
{
    if (!dst)
        return DATACENTER_ERR_NULL;
    for (uint32_t i = 0; i < g_slots.count; ++i) {
        auto* record = static_cast<const SlotRecord*>(g_slots.items[i]);
        if (record->slot == slot) {
            // Copies the full 61 bytes whatever the length of the name, so a shorter dst would be
            // overrun.
            memcpy(dst, record->name, sizeof(record->name));
            return 0;
        }
    }
    return E_FAIL;
}

int DataCenter_CreateObjects(uint8_t slot, int type, const DataCenterObjectDescriptor* descriptor)
{
    if (!descriptor)
        return DATACENTER_ERR_NULL;
    if (!TypeInRange(type))
        return DATACENTER_ERR_TYPE;
    // Must precede the create: the remote-action modules put the new table into the selected list,
    // not into one chosen by the type argument.
    SelectForCall(type);
    return CallOperation<&DataCenterTypeModule::create>(type, slot, descriptor);
}

int DataCenter_GetInfo(uint8_t slot, int type, DataCenterInfo* info)
{
    if (!SlotRegistered(slot))
        return DATACENTER_ERR_NOT_FOUND;
    if (!info)
        return DATACENTER_ERR_NULL;
    if (!TypeInRange(type))
        return DATACENTER_ERR_TYPE;
    // No selection here: the remote-action types answer for the list selected last.
    return CallOperation<&DataCenterTypeModule::info>(type, slot, info);
}

int DataCenter_GetValues(uint8_t slot, int type, uint16_t first, uint16_t count, DataCenterValue* values)
{
    if (int rc = CheckRangeCall(slot, type, values))
        return rc;
    // Texts still held in values are overwritten here without being freed, so a caller that reuses
    // its array calls DataCenter_FreeTexts first.
    ZeroValues(values, count);
    SelectForCall(type);
    if (IsDerived(type))
        return DerivedGetValues(type, slot, first, count, values);
    return CallOperation<&DataCenterTypeModule::read>(type, slot, first, count, values);
}

int DataCenter_SetValues(uint8_t slot, int type, uint16_t first, uint16_t count, const DataCenterValue* values)
{
    if (int rc = CheckRangeCall(slot, type, values))
        return rc;
    SelectForCall(type);
    if (IsDerived(type))
        return DerivedSetValues(type, slot, first, count, values);
    return CallOperation<&DataCenterTypeModule::writeThrough>(type, slot, first, count, values);
}

int DataCenter_Read(uint8_t slot, int type, uint16_t first, uint16_t count, DataCenterValue* values)
{
    if (int rc = CheckRangeCall(slot, type, values))
        return rc;
    ZeroValues(values, count);
    SelectForCall(type);
    // Types 38 and 45 are not derived on this path. They have no module, so the engine gets E_FAIL
    // and zeroed records.
    return CallOperation<&DataCenterTypeModule::engineRead>(type, slot, first, count, values);
}

int DataCenter_WriteStaged(uint8_t slot, int type, uint16_t first, uint16_t count, const DataCenterValue* values)
{
    if (int rc = CheckRangeCall(slot, type, values))
        return rc;
    SelectForCall(type);
    return CallOperation<&DataCenterTypeModule::stagedWrite>(type, slot, first, count, values);
}

int DataCenter_SetAttribute(uint8_t slot, int type, uint16_t index, const DataCenterAttribute* attribute)
{
    if (!attribute)
        return DATACENTER_ERR_NULL;
    if (!TypeInRange(type))
        return DATACENTER_ERR_TYPE;
    SelectForCall(type);
    return CallOperation<&DataCenterTypeModule::setAttribute>(type, slot, index, attribute);
}

int DataCenter_GetAttribute(uint8_t slot, int type, uint16_t index, uint8_t id, DataCenterAttribute* out)
{
    if (!out)
        return DATACENTER_ERR_NULL;
    if (!TypeInRange(type))
        return DATACENTER_ERR_TYPE;
    SelectForCall(type);
    const DataCenterTypeModule* module = ModuleOf(type);
    // Tested before out is cleared: when the type has no attributes at all, out keeps its content,
    // whereas an id that is not found leaves it zeroed.
    if (!module || !module->getAttribute)
        return E_FAIL;
    memset(out, 0, sizeof(*out));
    return module->getAttribute(type, slot, index, id, out);
}

int DataCenter_FreezeAll(void)
{
    // Reads during a cycle see the store as it is; there is nothing to freeze.
    return 0;
}

int DataCenter_CommitAll(void)
{
    // Slots are visited by number, so they must be numbered densely from 0.
    const int slotCount = int(g_slots.count % 256);
    for (int slot = 0; slot < slotCount; ++slot) {
        if (!SlotRegistered(uint8_t(slot)))
            continue;
        for (int type : kCommittedTypes) {
            const DataCenterTypeModule* module = ModuleOf(type);
            // Types 6 and 7 are in the list, but their module has no commit, so they are passed
            // over here.
            if (!module || !module->info || !module->commit)
                continue;
            DataCenterInfo info{};
            // A slot without a table of this type answers with an error, which is normal and not
            // reported.
            if (module->info(type, uint8_t(slot), &info) != 0 || info.count == 0)
                continue;
            module->commit(type, uint8_t(slot));
        }
    }
    return 0;
}

int DataCenter_RegisterCallback(DataCenterChangeCallback fn, int userValue, void* context)
{
    if (!fn)
        return DATACENTER_ERR_NULL;
    auto* registration = static_cast<CallbackRegistration*>(malloc(sizeof(CallbackRegistration)));
    if (!registration)
        abort();
    registration->context = context;
    registration->fn = fn;
    registration->userValue = userValue;
    PointerList_Append(&g_callbacks, registration);
    return 0;
}

int DataCenter_QueuePush(int queueType, const DataCenterValue* record)
{
    if (!record)
        return DATACENTER_ERR_NULL;
    CommandQueue* queue = QueueOf(queueType);
    // A full queue loses its oldest record to make room: the 51st push removes position 0, and the
    // others move up by one.
    if (queue->records.count >= DATACENTER_QUEUE_MAX) {
        DataCenterPrint("[Warning][DataCenter][FIFO] The first object at queue type %d is removed\n", queueType);
        FreeRecord(static_cast<DataCenterValue*>(queue->records.items[0]));
        PointerList_Remove(&queue->records, 0);
    }
    auto* copy = static_cast<DataCenterValue*>(malloc(sizeof(DataCenterValue)));
    if (!copy)
        abort();
    // The copy gets its own text, so the caller may free or change its record afterwards.
    DataCenterCopyOut(copy, record);
    PointerList_Append(&queue->records, copy);
    return 0;
}

uint8_t DataCenter_QueueFind(int queueType, const char* text)
{
    const CommandQueue* queue = QueueOf(queueType);
    if (!text)
        return 0xFF;
    for (uint32_t i = 0; i < queue->records.count; ++i) {
        auto* record = static_cast<const DataCenterValue*>(queue->records.items[i]);
        // Bit 0 of the mark must be set: a record marked 3 can match, one marked 2 cannot.
        if (record->dataType == DATACENTER_DT_STRING && (record->flags & 0x01) && record->value.text
            && strcmp(record->value.text, text) == 0)
            return uint8_t(i);
    }
    // Cannot be mistaken for a position, as a queue holds at most 50 records and the highest
    // position is 49.
    return 0xFF;
}

int DataCenter_QueueMark(int queueType, uint8_t mark)
{
    CommandQueue* queue = QueueOf(queueType);
    for (uint32_t i = 0; i < queue->records.count; ++i)
        static_cast<DataCenterValue*>(queue->records.items[i])->flags = mark;
    return 0;
}

int DataCenter_QueueDrop(int queueType, uint8_t mark)
{
    CommandQueue* queue = QueueOf(queueType);
    uint32_t i = 0;
    while (i < queue->records.count) {
        auto* record = static_cast<DataCenterValue*>(queue->records.items[i]);
        if (record->flags == mark) {
            FreeRecord(record);
            // The index stays put after a removal because the next record has moved into this
            // place. With marks 2, 2, 1 and a drop of 2, both removals happen at position 0.
            PointerList_Remove(&queue->records, i);
        } else {
            ++i;
        }
    }
    return 0;
}

void DataCenter_GetSubtypeName(int type, int subtype, char* dst)
{
    if (!dst || type < 0 || type >= kDataCenterNamedTypes)
        return;
    // Emptied before the subtype is checked, so an unknown subtype of a named type gives an empty
    // text instead of the old content of dst.
    dst[0] = '\0';
    if (subtype < 0 || subtype >= kDataCenterSubtypeNames)
        return;
    const char* name = DataCenterTypeCatalogue(type)->subtypeNames[subtype];
    if (!name)
        return;
    // A name of 30 or more characters would be copied without a terminator; the next line supplies
    // it.
    strncpy(dst, name, DATACENTER_SUBTYPE_NAME_MAX);
    dst[DATACENTER_SUBTYPE_NAME_MAX] = '\0';
}

void DataCenter_FreeTexts(DataCenterValue* records, uint32_t count)
{
    FreeRecordTexts(records, count);
}

void DataCenter_FreeAttributeTexts(DataCenterAttribute* records, uint32_t count)
{
    FreeRecordTexts(records, count);
}

} // extern "C"
