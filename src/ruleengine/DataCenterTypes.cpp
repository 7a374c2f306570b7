/*
 * Holds the objects behind the store's types and implements the operations called on them. A
 * catalogue row gives each type its subtypes and its module; ordinary types work on their own list
 * in g_tables, while types 11-34 work on whichever list in g_remoteTables was selected last. A
 * write-through changes an object's current value at once; an engine write goes to the staged
 * value and becomes current in OpCommit. Reads hand out copies, with extra steps for raw counters,
 * clock values and remote triggers. Tables, attributes and texts are owned here until the table is
 * destroyed or its type is initialised again or shut down.
 */
#include "DataCenterTypes.h"

#include "Clock.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// ---------------------------------------------------------------------------------------------
// Module state: per type its list of object tables and the store's dispatcher. The 24
// remote-action types share one module with one list per type and a selection.

// The tables of one type in creation order, with the first table of each slot at hand: every
// range call looks its table up, a thousand times a rule cycle.
struct TableList {
    PointerList tables; // DataCenterObjectTable*
    DataCenterObjectTable* firstOfSlot[256];
};

// Indexed by type number. The entries of types 11-34 stay empty, since their tables live in
// g_remoteTables.
TableList g_tables[kDataCenterTypeCount];
// Null until OpInit and again after OpDeinit, so callers test the entry before using it.
DataCenterDispatcher g_dispatcher[kDataCenterTypeCount];

TableList g_remoteTables[kDataCenterRemoteTypes];
uint32_t g_remoteContext[kDataCenterRemoteTypes];
int g_remoteSelected = -1; // survives DataCenter_Init: only a selection changes it

// The workstation clock reading at which the live time of the system table started.
int64_t g_liveTimeStartMs = 0;

// Gives 0x01 | 0x02 | 0x04 = 0x07, against 0x05 for outputs. The read-only bit is information for
// callers: WriteCurrent does not test it.
constexpr uint8_t kFlagsInput = DATACENTER_FLAG_ENABLED | DATACENTER_FLAG_READONLY | DATACENTER_FLAG_DEFAULT;
constexpr uint8_t kFlagsOutput = DATACENTER_FLAG_ENABLED | DATACENTER_FLAG_DEFAULT;

// Attribute ids as FindAttribute matches them. The scale pair and the burn-out limit are read as
// floats, the counter pair as unsigned 32-bit integers, so an attribute must be stored with the
// matching data type.
enum : uint8_t {
    kAttrScaleSlope = 1,
    kAttrScaleOffset = 2,
    kAttrBurnoutLimit = 4,
    kAttrCounterSlope = 6,
    kAttrCounterOffset = 7,
};

constexpr uint8_t kCounterSubtype = 1;
// Position of the burn-out entry in the type-4 row of the catalogue; the two have to move
// together.
constexpr uint8_t kBurnoutSubtype = 7;

// ---------------------------------------------------------------------------------------------
// Objects and tables

void FreeAttribute(DataCenterAttribute* attribute)
{
    // The payload is a pointer for data type 6 alone. For the other types the same bytes are a
    // number and must not reach free.
    if (attribute->dataType == DATACENTER_DT_STRING)
        free(attribute->value.text);
    free(attribute);
}

// The table must already be out of its list, or the list must be about to go: nothing here updates
// firstOfSlot. Texts and attributes are freed before the object array that holds their pointers.
void FreeTable(DataCenterObjectTable* table)
{
    for (uint32_t i = 0; i < table->count; ++i) {
        DataCenterObject& object = table->objects[i];
        DataCenter_FreeTexts(&object.current, 1);
        DataCenter_FreeTexts(&object.staged, 1);
        for (uint32_t a = 0; a < object.attributes.count; ++a)
            FreeAttribute(static_cast<DataCenterAttribute*>(object.attributes.items[a]));
        PointerList_Destroy(&object.attributes);
    }
    free(table->objects);
    free(table);
}

void FreeTables(TableList* list)
{
    for (uint32_t i = 0; i < list->tables.count; ++i)
        FreeTable(static_cast<DataCenterObjectTable*>(list->tables.items[i]));
    PointerList_Destroy(&list->tables);
    // Without this, lookups by slot would still return the freed tables.
    memset(list->firstOfSlot, 0, sizeof list->firstOfSlot);
}

// Lookups take the first table with the slot; a second create for a slot is never found.
DataCenterObjectTable* FindTable(const TableList* list, uint8_t slot)
{
    return list->firstOfSlot[slot];
}

// The table of a range call, or the code that refuses the call. first + count is computed
// in 32 bits: a range that wraps past 65535 is beyond every table.
int FindRange(const TableList* tables, uint8_t slot, uint16_t first, uint16_t count,
              DataCenterObjectTable** table)
{
    *table = FindTable(tables, slot);
    if (!*table)
        return DATACENTER_ERR_NOT_FOUND;
    // With 8 objects, first 6 and count 2 reach 8 and pass, while count 3 reaches 9 and is
    // refused. An empty range passes as long as first is not above the object count.
    if (uint32_t(first) + uint32_t(count) > (*table)->count)
        return DATACENTER_ERR_RANGE;
    return 0;
}

// Searches in the order the attributes were added, so the oldest one with the id wins. The result
// points into the object and stays valid until its table is freed.
const DataCenterAttribute* FindAttribute(const DataCenterObject& object, uint8_t id)
{
    for (uint32_t i = 0; i < object.attributes.count; ++i) {
        auto* attribute = static_cast<const DataCenterAttribute*>(object.attributes.items[i]);
        if (attribute->id == id)
            return attribute;
    }
    return nullptr;
}

// Expects value->subtype to be set and fills in the rest. A non-zero result means the subtype was
// refused.
typedef int (*ObjectInitialiser)(int type, DataCenterValue* value);

// Builds a table from the descriptor, lets the initialiser fill each object from its subtype byte,
// and adds the table to the list. The arguments are checked before anything is allocated, so a
// refused call leaves the list as it was.
int CreateTable(TableList* tables, int type, uint8_t slot, const DataCenterObjectDescriptor* descriptor,
                ObjectInitialiser initialiser)
{
    if (!tables || !descriptor)
        return DATACENTER_ERR_NULL;
    if (!initialiser)
        return DATACENTER_ERR_NO_INIT;
    // An empty table needs no subtype array, so a null pointer is accepted when count is 0.
    if (descriptor->count > 0 && !descriptor->subtypes)
        return DATACENTER_ERR_NULL;
    auto* table = static_cast<DataCenterObjectTable*>(calloc(1, sizeof(DataCenterObjectTable)));
    if (!table)
        abort();
    table->slot = slot;
    table->count = descriptor->count;
    table->dirty = 0;
    if (descriptor->count > 0) {
        // Zeroed memory matters here: staged values start with data type 0 and no enabled flag, so
        // OpEngineRead falls back to the current values until something is staged.
        table->objects = static_cast<DataCenterObject*>(calloc(descriptor->count, sizeof(DataCenterObject)));
        if (!table->objects)
            abort();
    }
    for (uint32_t i = 0; i < descriptor->count; ++i) {
        DataCenterObject& object = table->objects[i];
        object.current.subtype = descriptor->subtypes[i];
        // A refused subtype leaves the object without a value (data type 0); creation goes on.
        (void)initialiser(type, &object.current);
    }
    PointerList_Append(&tables->tables, table);
    // The first table of a slot keeps its place. A second one is stored and freed with the list,
    // but lookups reach it only after DestroyTable has removed the first.
    if (!tables->firstOfSlot[slot])
        tables->firstOfSlot[slot] = table;
    return 0;
}

// Removes the table that lookups find for the slot. Calling it again removes the next table of
// that slot, and E_FAIL says none is left.
int DestroyTable(TableList* list, uint8_t slot)
{
    DataCenterObjectTable* table = list->firstOfSlot[slot];
    if (!table)
        return E_FAIL;
    list->firstOfSlot[slot] = nullptr;
    PointerList& tables = list->tables;
    for (uint32_t i = 0; i < tables.count; ++i) {
        // Compares pointers instead of slot numbers, as several tables in the list can carry the
        // same slot.
        if (tables.items[i] == table) {
            PointerList_Remove(&tables, i);
            break;
        }
    }
    // A later table of the same slot is found from now on.
    for (uint32_t i = 0; i < tables.count; ++i) {
        auto* other = static_cast<DataCenterObjectTable*>(tables.items[i]);
        if (other && other->slot == slot) {
            list->firstOfSlot[slot] = other;
            break;
        }
    }
    // Freed last, when neither the list nor firstOfSlot refers to it any longer.
    FreeTable(table);
    return 0;
}

int TableInfo(const TableList* tables, int type, uint8_t slot, DataCenterInfo* info)
{
    if (!info)
        return DATACENTER_ERR_NULL;
    const DataCenterObjectTable* table = FindTable(tables, slot);
    // Info stays unwritten on failure, so callers have to look at the result before they use the
    // count.
    if (!table)
        return DATACENTER_ERR_NOT_FOUND;
    info->type = uint16_t(type);
    info->count = table->count;
    info->reserved = 0xFFFF;
    return 0;
}

// Copies the current values of a range into the caller's records. The range is checked as a whole
// first, so a refused call writes nothing. A caller that goes on working on the objects passes
// found to receive the table; others pass null.
int ReadCurrent(const TableList* tables, uint8_t slot, uint16_t first, uint16_t count, DataCenterValue* values,
                DataCenterObjectTable** found)
{
    if (!values)
        return DATACENTER_ERR_NULL;
    DataCenterObjectTable* table = nullptr;
    if (int rc = FindRange(tables, slot, first, count, &table))
        return rc;
    for (uint32_t i = 0; i < count; ++i)
        DataCenterCopyOut(&values[i], &table->objects[first + i].current);
    if (found)
        *found = table;
    return 0;
}

// Runs after an object of a write-through took its new value; position counts from the start of
// the written range.
typedef void (*AfterWrite)(DataCenterObject* object, uint32_t position);

// Write-through of a range without notification: unlock request, lock check, copy, lock request.
int WriteCurrent(const TableList* tables, uint8_t slot, uint16_t first, uint16_t count,
                 const DataCenterValue* values, AfterWrite after)
{
    if (!values)
        return DATACENTER_ERR_NULL;
    DataCenterObjectTable* table = nullptr;
    if (int rc = FindRange(tables, slot, first, count, &table))
        return rc;
    int result = 0;
    for (uint32_t i = 0; i < count; ++i) {
        DataCenterObject& object = table->objects[first + i];
        const DataCenterValue& record = values[i];
        // Looked at before the lock, so one record can unlock, write and lock again: with 0x10 and
        // 0x20 both set the object takes the value and ends up locked.
        if (record.flags & DATACENTER_FLAG_UNLOCK)
            object.locked = 0;
        if (object.locked) {
            // The loop goes on after a locked object. With object 1 of 0-2 locked, objects 0 and 2
            // are written and the call still returns -1012.
            result = DATACENTER_ERR_LOCKED;
            continue;
        }
        // Both sides must be texts for this branch. If just one is, DataCenterAssignValue replaces
        // the whole value, including the data type.
        if (object.current.dataType == DATACENTER_DT_STRING && record.dataType == DATACENTER_DT_STRING) {
            // A text object takes the new text and keeps its own subtype, flags and data type.
            free(object.current.value.text);
            object.current.value.text = DataCenterDupText(record.value.text);
        } else {
            DataCenterAssignValue(&object.current, &record);
        }
        if (record.flags & DATACENTER_FLAG_LOCK)
            object.locked = 1;
        // Runs for written objects alone, as locked ones have already left the loop body.
        if (after)
            after(&object, i);
    }
    return result;
}

void Notify(int type, uint8_t slot, uint16_t first, uint16_t count)
{
    // An empty range names no object; its "last" would wrap to before the first.
    if (g_dispatcher[type] && count > 0)
        g_dispatcher[type](type, slot, first, uint16_t(first + count - 1));
}

int GetAttributeOf(const TableList* tables, uint8_t slot, uint16_t index, uint8_t id, DataCenterAttribute* out)
{
    if (!out)
        return DATACENTER_ERR_NULL;
    const DataCenterObjectTable* table = FindTable(tables, slot);
    if (!table)
        return DATACENTER_ERR_NOT_FOUND;
    if (index >= table->count)
        return E_FAIL;
    const DataCenterAttribute* attribute = FindAttribute(table->objects[index], id);
    if (!attribute)
        return E_FAIL;
    *out = *attribute;
    // The struct copy above duplicated just the pointer. The caller frees what it receives, so it
    // needs a text of its own.
    if (attribute->dataType == DATACENTER_DT_STRING)
        out->value.text = DataCenterDupText(attribute->value.text);
    return 0;
}

int SetAttributeOf(const TableList* tables, uint8_t slot, uint16_t index, const DataCenterAttribute* attribute)
{
    if (!attribute)
        return DATACENTER_ERR_NULL;
    DataCenterObjectTable* table = FindTable(tables, slot);
    if (!table)
        return DATACENTER_ERR_NOT_FOUND;
    if (index >= table->count)
        return E_FAIL;
    auto* copy = static_cast<DataCenterAttribute*>(malloc(sizeof(DataCenterAttribute)));
    if (!copy)
        abort();
    *copy = *attribute;
    // The object keeps this attribute until its table is freed, so it must not depend on the
    // caller's text.
    if (attribute->dataType == DATACENTER_DT_STRING)
        copy->value.text = DataCenterDupText(attribute->value.text);
    // A repeated id is appended; lookups keep answering with the first.
    PointerList_Append(&table->objects[index].attributes, copy);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Operations shared by the ordinary types (everything but 11-34)

int ObjectInitFromCatalogue(int type, DataCenterValue* value);

// Starts the type without tables, dropping those of an earlier run, and stores where changes are
// reported. The context argument concerns the remote-action module and is ignored here.
int OpInit(int type, DataCenterDispatcher dispatcher, const void*)
{
    FreeTables(&g_tables[type]);
    g_dispatcher[type] = dispatcher;
    return 0;
}

int OpDeinit(int type)
{
    FreeTables(&g_tables[type]);
    // With the dispatcher gone, Notify and OpCommit skip the report for this type.
    g_dispatcher[type] = nullptr;
    return 0;
}

int OpCreate(int type, uint8_t slot, const DataCenterObjectDescriptor* descriptor)
{
    return CreateTable(&g_tables[type], type, slot, descriptor, ObjectInitFromCatalogue);
}

int OpDestroy(int type, uint8_t slot)
{
    return DestroyTable(&g_tables[type], slot);
}

int OpInfo(int type, uint8_t slot, DataCenterInfo* info)
{
    return TableInfo(&g_tables[type], type, slot, info);
}

int OpRead(int type, uint8_t slot, uint16_t first, uint16_t count, DataCenterValue* values)
{
    return ReadCurrent(&g_tables[type], slot, first, count, values, nullptr);
}

// Writes the range, then reports it once. A range with locked objects is reported in full, so
// listeners have to read the values to learn which of them changed. Other errors mean nothing was
// written, and nothing is reported.
int OpWrite(int type, uint8_t slot, uint16_t first, uint16_t count, const DataCenterValue* values)
{
    int rc = WriteCurrent(&g_tables[type], slot, first, count, values, nullptr);
    if (rc == 0 || rc == DATACENTER_ERR_LOCKED)
        Notify(type, slot, first, count);
    return rc;
}

// The same write as OpWrite, but no callback runs.
int OpSilentWrite(int type, uint8_t slot, uint16_t first, uint16_t count, const DataCenterValue* values)
{
    return WriteCurrent(&g_tables[type], slot, first, count, values, nullptr);
}

int OpGetAttribute(int type, uint8_t slot, uint16_t index, uint8_t id, DataCenterAttribute* out)
{
    return GetAttributeOf(&g_tables[type], slot, index, id, out);
}

int OpSetAttribute(int type, uint8_t slot, uint16_t index, const DataCenterAttribute* attribute)
{
    return SetAttributeOf(&g_tables[type], slot, index, attribute);
}

// Prints the attributes of one object, not its value. Anything that is not a text appears as its
// raw 32 bits, so a float 1.0 shows as 0x3F800000.
int OpDump(int type, uint8_t slot, uint16_t index)
{
    const DataCenterObjectTable* table = FindTable(&g_tables[type], slot);
    if (!table)
        return DATACENTER_ERR_NOT_FOUND;
    if (index >= table->count)
        return E_FAIL;
    const DataCenterObject& object = table->objects[index];
    for (uint32_t i = 0; i < object.attributes.count; ++i) {
        auto* attribute = static_cast<const DataCenterAttribute*>(object.attributes.items[i]);
        if (attribute->dataType == DATACENTER_DT_STRING)
            DataCenterPrint("[DataCenter] type %d slot %d object %d attribute %d: %s\n", type, slot, index,
                            attribute->id, attribute->value.text ? attribute->value.text : "");
        else
            DataCenterPrint("[DataCenter] type %d slot %d object %d attribute %d: 0x%08X\n", type, slot, index,
                            attribute->id, attribute->value.u32);
    }
    return 0;
}

// Appends pointers to the stored objects themselves, not copies. They belong to the table and
// become invalid when it is freed. The caller's list is not emptied first.
int OpListView(int type, uint8_t slot, PointerList* out)
{
    if (!out)
        return DATACENTER_ERR_NULL;
    DataCenterObjectTable* table = FindTable(&g_tables[type], slot);
    if (!table)
        return DATACENTER_ERR_NOT_FOUND;
    for (uint32_t i = 0; i < table->count; ++i)
        PointerList_Append(out, &table->objects[i]);
    return 0;
}

// Throws away staged values by copying the current ones over them. The table's dirty mark is left
// alone, so the next commit may still walk the table, but it finds nothing pending in this range.
int OpRevert(int type, uint8_t slot, uint16_t first, uint16_t count)
{
    DataCenterObjectTable* table = nullptr;
    if (int rc = FindRange(&g_tables[type], slot, first, count, &table))
        return rc;
    for (uint32_t i = 0; i < count; ++i) {
        DataCenterObject& object = table->objects[first + i];
        DataCenterAssignValue(&object.staged, &object.current);
        object.pending = 0;
    }
    return 0;
}

// The engine reads what it staged itself while every staged value of the range is enabled;
// otherwise it reads like everybody else, through the type's own read.
int OpEngineRead(int type, uint8_t slot, uint16_t first, uint16_t count, DataCenterValue* values)
{
    if (!values)
        return DATACENTER_ERR_NULL;
    DataCenterObjectTable* table = nullptr;
    if (int rc = FindRange(&g_tables[type], slot, first, count, &table))
        return rc;
    // One staged value that is not enabled sends the whole range to the ordinary read, so a result
    // does not mix staged and current values. An empty range counts as staged and returns 0
    // without copying.
    bool allStaged = true;
    for (uint32_t i = 0; i < count && allStaged; ++i)
        allStaged = (table->objects[first + i].staged.flags & DATACENTER_FLAG_ENABLED) != 0;
    // Goes through the module instead of calling OpRead, because types 0 and 10 have reads of
    // their own that scale counters or fill in the clock.
    if (!allStaged)
        return DataCenterModule(type)->read(type, slot, first, count, values);
    for (uint32_t i = 0; i < count; ++i)
        DataCenterCopyOut(&values[i], &table->objects[first + i].staged);
    return 0;
}

int OpStagedWrite(int type, uint8_t slot, uint16_t first, uint16_t count, const DataCenterValue* values)
{
    if (!values)
        return DATACENTER_ERR_NULL;
    DataCenterObjectTable* table = nullptr;
    if (int rc = FindRange(&g_tables[type], slot, first, count, &table))
        return rc;
    for (uint32_t i = 0; i < count; ++i) {
        DataCenterObject& object = table->objects[first + i];
        DataCenterAssignValue(&object.staged, &values[i]);
        // Two marks work together: pending picks the objects a commit copies, and dirty on the
        // table lets a commit without staged values return without walking the objects.
        object.pending = 1;
    }
    table->dirty = 1;
    return 0;
}

// Makes the pending staged values of one table current, in index order. Each object is reported on
// its own: staging objects 2 and 5 gives the ranges 2-2 and 5-5, not 2-5.
int OpCommit(int type, uint8_t slot)
{
    DataCenterObjectTable* table = FindTable(&g_tables[type], slot);
    if (!table)
        return DATACENTER_ERR_NOT_FOUND;
    if (!table->dirty)
        return 0;
    for (uint32_t i = 0; i < table->count; ++i) {
        DataCenterObject& object = table->objects[i];
        if (!object.pending)
            continue;
        object.pending = 0;
        // The staged value is copied, not moved. It stays in place, so a later OpEngineRead still
        // answers from it while its enabled flag is set.
        DataCenterAssignValue(&object.current, &object.staged);
        // A callback may read the store here; the table and its objects stay where they are.
        if (g_dispatcher[type])
            g_dispatcher[type](type, slot, uint16_t(i), uint16_t(i));
    }
    table->dirty = 0;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Digital inputs (type 0): counters are scaled on the way out and keep the scaled value.

void ScaleCounters(DataCenterObjectTable* table, uint16_t first, uint16_t count, DataCenterValue* values)
{
    for (uint32_t i = 0; i < count; ++i) {
        DataCenterValue& value = values[i];
        // The raw flag marks a count that came from a write and has not been converted yet.
        // Without it the stored value is already scaled and is passed on as it is.
        if (value.subtype != kCounterSubtype || !(value.flags & DATACENTER_FLAG_RAW))
            continue;
        DataCenterObject& object = table->objects[first + i];
        const DataCenterAttribute* slope = FindAttribute(object, kAttrCounterSlope);
        // The count goes out unscaled and its raw flag stays set, so a read after the attribute
        // has been added will scale it.
        if (!slope) {
            DataCenterPrint("[Error][DataCenter][DI_GetValueImp] Fail to get object %d the slope\n", int(first + i));
            continue;
        }
        const DataCenterAttribute* offset = FindAttribute(object, kAttrCounterOffset);
        if (!offset) {
            DataCenterPrint("[Error][DataCenter][DI_GetValueImp] Fail to get object %d the offset\n", int(first + i));
            continue;
        }
        // 32-bit integer arithmetic: the device's counter wraps the same way.
        value.value.u32 = value.value.u32 * slope->value.u32 + offset->value.u32;
        // Clearing the flag here and in the stored object makes the scaling happen once. A raw 10
        // with slope 2 and offset 5 becomes 25; scaling it again on the next read would give 55.
        value.flags &= uint8_t(~DATACENTER_FLAG_RAW);
        object.current.value.u32 = value.value.u32;
        object.current.flags = value.flags;
    }
}

// Fetches the values like OpRead, then scales raw counters in the caller's copies and in the
// table. A read of type 0 can therefore change stored objects, though no callback is told.
int DiRead(int type, uint8_t slot, uint16_t first, uint16_t count, DataCenterValue* values)
{
    DataCenterObjectTable* table = nullptr;
    int rc = ReadCurrent(&g_tables[type], slot, first, count, values, &table);
    if (rc == 0)
        ScaleCounters(table, first, count, values);
    return rc;
}

// ---------------------------------------------------------------------------------------------
// Analog inputs (type 4): a burn-out input below its limit reads 0.

void ClampBurnout(DataCenterObject* object, uint32_t position)
{
    // Other subtypes need no burn-out attributes, so they leave before the lookups that would
    // print an error.
    if (object->current.subtype != kBurnoutSubtype)
        return;
    const DataCenterAttribute* limit = FindAttribute(*object, kAttrBurnoutLimit);
    if (!limit) {
        DataCenterPrint("[Error][DataCenter] Fail to get object %d the burn out mode\n", int(position));
        return;
    }
    const DataCenterAttribute* slope = FindAttribute(*object, kAttrScaleSlope);
    const DataCenterAttribute* offset = FindAttribute(*object, kAttrScaleOffset);
    if (!slope || !offset) {
        DataCenterPrint("[Error][DataCenter] Fail to get the scale value\n");
        return;
    }
    // The limit is in unscaled units, so it is scaled before the comparison. With slope 2, offset
    // 1 and limit 4 the threshold is 9: a value of 8.5 becomes 0, while exactly 9 is kept.
    if (slope->value.f32 * limit->value.f32 + offset->value.f32 > object->current.value.f32)
        object->current.value.f32 = 0.0f;
}

// Differs from OpWrite in passing ClampBurnout, which adjusts each object straight after its copy.
// The notification comes later, so callbacks already read the adjusted values.
int AiWrite(int type, uint8_t slot, uint16_t first, uint16_t count, const DataCenterValue* values)
{
    int rc = WriteCurrent(&g_tables[type], slot, first, count, values, ClampBurnout);
    if (rc == 0 || rc == DATACENTER_ERR_LOCKED)
        Notify(type, slot, first, count);
    return rc;
}

// Applies the same burn-out rule without telling the callbacks.
int AiSilentWrite(int type, uint8_t slot, uint16_t first, uint16_t count, const DataCenterValue* values)
{
    return WriteCurrent(&g_tables[type], slot, first, count, values, ClampBurnout);
}

// ---------------------------------------------------------------------------------------------
// System values (type 10): date, time and live time come from the workstation clock on every
// read; the stored objects keep their creation values.

constexpr int kSystemType = 10;
// This and the next two constants are object indexes in the type-10 table, while the two after
// them are subtypes. Live time happens to use 6 for both, but the values are compared with
// different things.
constexpr uint16_t kSystemDate = 0;
constexpr uint16_t kSystemTime = 1;
constexpr uint16_t kSystemLiveTime = 6;
constexpr uint8_t kSystemLiveTimeSubtype = 6;
constexpr uint8_t kSystemTemperatureSubtype = 11;

void FillSystemValues(uint16_t first, uint16_t count, DataCenterValue* values)
{
    const int64_t nowMs = Clock().NowUnixMs();
    int64_t seconds = nowMs / 1000;
    // Division rounds towards zero, so times before 1970 need a correction: -500 ms gives 0 with
    // remainder -500, and the right second is -1.
    if (nowMs % 1000 < 0)
        --seconds;
    const time_t now = time_t(seconds);
    struct tm local {};
    // If the conversion fails, date and time keep the stored values copied by ReadCurrent. Live
    // time does not depend on it.
    const bool haveLocal = localtime_r(&now, &local) != nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t index = first + i;
        DataCenterValue& value = values[i];
        // The data type is checked as well as the index, because the descriptor decides which
        // subtype sits at index 0. If a text were there, writing a date would destroy its pointer.
        if (index == kSystemDate && value.dataType == DATACENTER_DT_DATE && haveLocal) {
            // The C library counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0
            // mean January 2024.
            value.value.date.year = uint16_t(local.tm_year + 1900);
            value.value.date.month = uint8_t(local.tm_mon + 1);
            value.value.date.day = uint8_t(local.tm_mday);
        } else if (index == kSystemTime && value.dataType == DATACENTER_DT_TIME && haveLocal) {
            value.value.time.hour = uint8_t(local.tm_hour);
            value.value.time.minute = uint8_t(local.tm_min);
            value.value.time.second = uint8_t(local.tm_sec);
            value.value.time.reserved = 0;
        } else if (index == kSystemLiveTime && value.dataType == DATACENTER_DT_UINT32) {
            const int64_t elapsedMs = nowMs - g_liveTimeStartMs;
            // Whole seconds, rounded down: 61999 ms gives 61. If the clock was set back behind the
            // start, the result is 0 instead of a huge unsigned number.
            value.value.u32 = elapsedMs > 0 ? uint32_t(elapsedMs / 1000) : 0;
        }
    }
}

// The clock values go into the caller's copies alone, so the objects in the table do not change.
// OpEngineRead gets here too, unless the whole range is staged.
int SystemRead(int type, uint8_t slot, uint16_t first, uint16_t count, DataCenterValue* values)
{
    int rc = ReadCurrent(&g_tables[type], slot, first, count, values, nullptr);
    if (rc == 0)
        FillSystemValues(first, count, values);
    return rc;
}

// ---------------------------------------------------------------------------------------------
// Remote-action server triggers (types 11-34): one module, one table list per type, and the
// list the store selected last. Each object counts the triggers not yet seen by a read.

TableList* SelectedRemoteTables()
{
    // Null until a first selection has been made; the operations below turn that into E_FAIL.
    return g_remoteSelected < 0 ? nullptr : &g_remoteTables[g_remoteSelected];
}

// Clears the lists of all the remote-action types in one go, which is why a single catalogue row
// carries it. The dispatcher is not kept, as remote writes send no notifications.
int RemoteInit(int, DataCenterDispatcher, const void* context)
{
    for (TableList& tables : g_remoteTables)
        FreeTables(&tables);
    // Copies one 32-bit word per remote-action type, so context must point to at least that many.
    if (context)
        memcpy(g_remoteContext, context, sizeof(g_remoteContext));
    return 0;
}

int RemoteDeinit(int)
{
    for (TableList& tables : g_remoteTables)
        FreeTables(&tables);
    return 0;
}

// The type picks the catalogue row, the selection picks the list. They agree as long as the caller
// selects the same type just before, as DataCenter_CreateObjects does.
int RemoteCreate(int type, uint8_t slot, const DataCenterObjectDescriptor* descriptor)
{
    TableList* tables = SelectedRemoteTables();
    if (!tables)
        return E_FAIL;
    return CreateTable(tables, type, slot, descriptor, ObjectInitFromCatalogue);
}

int RemoteDestroy(int, uint8_t slot)
{
    TableList* tables = SelectedRemoteTables();
    return tables ? DestroyTable(tables, slot) : E_FAIL;
}

int RemoteInfo(int, uint8_t slot, DataCenterInfo* info)
{
    TableList* tables = SelectedRemoteTables();
    if (!tables)
        return E_FAIL;
    // Reports the type of the selected list and ignores the argument: with selection 3 the answer
    // names type 11 + 3 = 14.
    return TableInfo(tables, kDataCenterFirstRemoteType + g_remoteSelected, slot, info);
}

// A read hands out the pending counts and consumes one trigger of each.
int RemoteRead(int, uint8_t slot, uint16_t first, uint16_t count, DataCenterValue* values)
{
    TableList* tables = SelectedRemoteTables();
    if (!tables)
        return E_FAIL;
    DataCenterObjectTable* table = nullptr;
    // The copies are taken before the counts go down, so the caller sees the trigger that this
    // read consumes.
    int rc = ReadCurrent(tables, slot, first, count, values, &table);
    if (rc != 0)
        return rc;
    for (uint32_t i = 0; i < count; ++i) {
        DataCenterValue& current = table->objects[first + i].current;
        // A count of 3 is read as 3, 2, 1 and then 0. The test stops it at 0, where a further step
        // would wrap to 255.
        if (current.value.u8 > 0)
            --current.value.u8;
    }
    return 0;
}

// A write raises the pending count of each object by one; what is written does not matter.
int RemoteWrite(int, uint8_t slot, uint16_t first, uint16_t count, const DataCenterValue* values)
{
    TableList* tables = SelectedRemoteTables();
    if (!tables)
        return E_FAIL;
    // The content of values is not used, yet a null pointer is refused as in the other writes.
    if (!values)
        return DATACENTER_ERR_NULL;
    DataCenterObjectTable* table = nullptr;
    if (int rc = FindRange(tables, slot, first, count, &table))
        return rc;
    for (uint32_t i = 0; i < count; ++i) {
        DataCenterValue& current = table->objects[first + i].current;
        // Held at 255 rather than wrapping to 0, which would lose every pending trigger.
        if (current.dataType == DATACENTER_DT_UINT8 && current.value.u8 < 0xFF)
            ++current.value.u8;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The operation sets

constexpr DataCenterTypeModule kFullModule = {
    OpInit, OpDeinit, OpCreate, OpDestroy, OpInfo, OpRead, OpWrite, OpSilentWrite, OpGetAttribute,
    OpSetAttribute, OpDump, OpListView, OpRevert, OpEngineRead, OpStagedWrite, OpCommit,
};

// The entries are matched by position, so they must follow the member order of
// DataCenterTypeModule. This set differs from kFullModule in its read, which scales counters.
constexpr DataCenterTypeModule kDiModule = {
    OpInit, OpDeinit, OpCreate, OpDestroy, OpInfo, DiRead, OpWrite, OpSilentWrite, OpGetAttribute,
    OpSetAttribute, OpDump, OpListView, OpRevert, OpEngineRead, OpStagedWrite, OpCommit,
};

// Both writes carry the burn-out rule. A commit does not pass through them, so staged values of
// type 4 become current without it.
constexpr DataCenterTypeModule kAiModule = {
    OpInit, OpDeinit, OpCreate, OpDestroy, OpInfo, OpRead, AiWrite, AiSilentWrite, OpGetAttribute,
    OpSetAttribute, OpDump, OpListView, OpRevert, OpEngineRead, OpStagedWrite, OpCommit,
};

// All but dump.
constexpr DataCenterTypeModule kFullNoDumpModule = {
    OpInit, OpDeinit, OpCreate, OpDestroy, OpInfo, OpRead, OpWrite, OpSilentWrite, OpGetAttribute,
    OpSetAttribute, nullptr, OpListView, OpRevert, OpEngineRead, OpStagedWrite, OpCommit,
};

// Inputs read by the engine that it never writes.
constexpr DataCenterTypeModule kNoStageModule = {
    OpInit, OpDeinit, OpCreate, OpDestroy, OpInfo, OpRead, OpWrite, nullptr, OpGetAttribute,
    OpSetAttribute, OpDump, OpListView, OpRevert, OpEngineRead, nullptr, nullptr,
};

// For values outside the rule cycle: without staging entries, DataCenter_Read and
// DataCenter_WriteStaged answer E_FAIL for these types, while ordinary reads and writes work.
constexpr DataCenterTypeModule kPlainModule = {
    OpInit, OpDeinit, OpCreate, OpDestroy, OpInfo, OpRead, OpWrite, nullptr, OpGetAttribute,
    OpSetAttribute, nullptr, OpListView, nullptr, nullptr, nullptr, nullptr,
};

// Supports the full staging cycle, but leaves out the silent write, the dump and the list view.
constexpr DataCenterTypeModule kRegisterModule = {
    OpInit, OpDeinit, OpCreate, OpDestroy, OpInfo, OpRead, OpWrite, nullptr, OpGetAttribute,
    OpSetAttribute, nullptr, nullptr, OpRevert, OpEngineRead, OpStagedWrite, OpCommit,
};

// The register set with SystemRead as its read, so date, time and live time are taken from the
// clock.
constexpr DataCenterTypeModule kSystemModule = {
    OpInit, OpDeinit, OpCreate, OpDestroy, OpInfo, SystemRead, OpWrite, nullptr, OpGetAttribute,
    OpSetAttribute, nullptr, nullptr, OpRevert, OpEngineRead, OpStagedWrite, OpCommit,
};

// Type 11 holds init and deinit for all 24 remote-action types.
constexpr DataCenterTypeModule kRemoteFirstModule = {
    RemoteInit, RemoteDeinit, RemoteCreate, RemoteDestroy, RemoteInfo, RemoteRead, RemoteWrite, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// The store skips null init and deinit entries. Type 11 has already done that work for types
// 12-34.
constexpr DataCenterTypeModule kRemoteModule = {
    nullptr, nullptr, RemoteCreate, RemoteDestroy, RemoteInfo, RemoteRead, RemoteWrite, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// ---------------------------------------------------------------------------------------------
// The type catalogue: per type its name, operation set, subtypes with data type and creation
// flags, the attributes the configuration model sets, and the subtype names.

constexpr DataCenterSubtypeEntry In(uint8_t dataType) { return {dataType, kFlagsInput}; }
constexpr DataCenterSubtypeEntry Out(uint8_t dataType) { return {dataType, kFlagsOutput}; }
// Data type 0 marks a subtype number that the type does not have. Entries a row leaves out are
// zero as well and are refused in the same way.
constexpr DataCenterSubtypeEntry kRefused = {0, 0};

constexpr uint8_t U8 = DATACENTER_DT_UINT8;
constexpr uint8_t U16 = DATACENTER_DT_UINT16;
constexpr uint8_t U32 = DATACENTER_DT_UINT32;
constexpr uint8_t I32 = DATACENTER_DT_INT32;
constexpr uint8_t F32 = DATACENTER_DT_FLOAT;
constexpr uint8_t STR = DATACENTER_DT_STRING;
constexpr uint8_t DATE = DATACENTER_DT_DATE;
constexpr uint8_t TIME = DATACENTER_DT_TIME;

// The row number becomes part of both names through the # operator, so n = 5 gives "Remote action
// 5". The module is a parameter because the first row needs the set with init and deinit.
#define DC_REMOTE_ROW(module, n) \
    {"Remote action " #n, &module, false, {Out(U8)}, {0}, {"Remote action " #n}}

// The position of a row is its type number, so rows must not be reordered or left out. Within a
// row, the position of a subtype entry is the subtype number stored in the objects, and the names
// follow the same numbering.
constexpr DataCenterTypeEntry kCatalogue[kDataCenterTypeCount] = {
    /* 0 */ {"DI", &kDiModule, false, {In(U8), In(U32)}, {2, 6, 7}, {"DI", "Counter"}},
    /* 1 */ {"DO", &kFullModule, false, {Out(U8), Out(U8)}, {0}, {"DO", "Pulse"}},
    /* 2 */ {"DIO", &kFullModule, false, {In(U8), In(U32), Out(U8), Out(U8)}, {2}, {"DI", "Counter", "DO", "Pulse"}},
    /* 3 */ {"Relay", &kFullModule, false, {Out(U8), Out(U8)}, {0}, {"DO", "Pulse"}},
    /* 4 */ {"AI", &kAiModule, false,
             {In(F32), In(F32), In(F32), In(F32), In(F32), In(F32), In(F32), In(F32)}, {1, 2, 4},
             {"+/-150mV", "+/-500mV", "+/-5V", "+/-10V", "0-20mA", "4-20mA", "0-10V", "4-20mA (Burnout)"}},
    /* 5 */ {"AO", &kFullModule, false, {Out(F32), Out(F32)}, {0}, {"4-20mA", "0-10V"}},
    /* 6 */ {"RTD", &kNoStageModule, false,
             {Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32),
              Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32)},
             {0},
             {"PT100", "PT200", "PT500", "PT1000", "JPT100", "JPT200", "JPT500", "JPT1000", "NI100", "NI200",
              "NI500", "NI1000", "Res 310", "Res 620", "Res 1250", "Res 2200", "PT50"}},
    /* 7 */ {"TC", &kNoStageModule, false,
             {Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32),
              Out(F32), Out(F32)},
             {0},
             {"J", "K", "T", "E", "R", "S", "B", "N", "Vol 78126", "Vol 39062", "Vol 19532"}},
    /* 8 */ {"IR", &kRegisterModule, false, {Out(U16), Out(F32), Out(U8), Out(U32)}, {0},
             {"WIR", "FIR", "BIR", "DWIR"}},
    /* 9 */ {"Serial", &kRegisterModule, false, {Out(U8), Out(U16), Out(U32), Out(I32), Out(F32)}, {0},
             {"Serial (BYTE)", "Serial (WORD)", "Serial (DWORD)", "Serial (int)", "Serial (float)"}},
    /* 10 */ {"System", &kSystemModule, false,
              {In(DATE), In(TIME), Out(STR), Out(STR), Out(STR), Out(STR), Out(U32), Out(STR), Out(U8),
               Out(U32), Out(U8), Out(F32), Out(U8), Out(U8), kRefused, kRefused, kRefused, kRefused, kRefused,
               kRefused, kRefused, kRefused, Out(U8)},
              {0},
              {"Date", "Time", "IP", "Name", "Location", "Firmware Version", "Live Time"}},
    DC_REMOTE_ROW(kRemoteFirstModule, 1),
    DC_REMOTE_ROW(kRemoteModule, 2),
    DC_REMOTE_ROW(kRemoteModule, 3),
    DC_REMOTE_ROW(kRemoteModule, 4),
    DC_REMOTE_ROW(kRemoteModule, 5),
    DC_REMOTE_ROW(kRemoteModule, 6),
    DC_REMOTE_ROW(kRemoteModule, 7),
    DC_REMOTE_ROW(kRemoteModule, 8),
    DC_REMOTE_ROW(kRemoteModule, 9),
    DC_REMOTE_ROW(kRemoteModule, 10),
    DC_REMOTE_ROW(kRemoteModule, 11),
    DC_REMOTE_ROW(kRemoteModule, 12),
    DC_REMOTE_ROW(kRemoteModule, 13),
    DC_REMOTE_ROW(kRemoteModule, 14),
    DC_REMOTE_ROW(kRemoteModule, 15),
    DC_REMOTE_ROW(kRemoteModule, 16),
    DC_REMOTE_ROW(kRemoteModule, 17),
    DC_REMOTE_ROW(kRemoteModule, 18),
    DC_REMOTE_ROW(kRemoteModule, 19),
    DC_REMOTE_ROW(kRemoteModule, 20),
    DC_REMOTE_ROW(kRemoteModule, 21),
    DC_REMOTE_ROW(kRemoteModule, 22),
    DC_REMOTE_ROW(kRemoteModule, 23),
    DC_REMOTE_ROW(kRemoteModule, 24),
    /* 35 */ {"Virtual Channel", &kRegisterModule, true, {In(F32)}, {0}, {"Virtual channel"}},
    /* 36 */ {"AI MIN value", &kPlainModule, false,
              {In(F32), In(F32), In(F32), In(F32), In(F32), In(F32), In(F32), In(F32)}, {0}, {"AI MIN value"}},
    /* 37 */ {"AI MAX value", &kPlainModule, false,
              {In(F32), In(F32), In(F32), In(F32), In(F32), In(F32), In(F32), In(F32)}, {0}, {"AI MAX value"}},
    /* 38 */ {"DI counter start value", nullptr, false, {}, {0}, {}},
    /* 39 */ {"RTD MIN value", &kPlainModule, false,
              {Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32),
               Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32)},
              {0}, {}},
    /* 40 */ {"RTD MAX value", &kPlainModule, false,
              {Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32),
               Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32)},
              {0}, {}},
    /* 41 */ {"OT TC MIN value", &kPlainModule, false,
              {Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32),
               Out(F32), Out(F32)},
              {0}, {"TC MIN value"}},
    /* 42 */ {"TC MAX value", &kPlainModule, false,
              {Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32), Out(F32),
               Out(F32), Out(F32)},
              {0}, {}},
    /* 43 */ {"Relay current count value", &kFullNoDumpModule, true, {Out(U32)}, {0},
              {"Relay current count value", "Relay current count value"}},
    /* 44 */ {"Relay total count value", &kPlainModule, true, {Out(U32)}, {0},
              {"Relay current count value", "Relay current count value"}},
    /* 45 */ {nullptr, nullptr, false, {}, {0}, {}},
    /* 46 */ {nullptr, &kPlainModule, false, {Out(U8)}, {0}, {}},
};

#undef DC_REMOTE_ROW

// Sets flags, data type and a zero payload as the catalogue says; -1005 leaves the value as it
// was (all zero at creation).
int ObjectInitFromCatalogue(int type, DataCenterValue* value)
{
    const DataCenterTypeEntry* entry = DataCenterTypeCatalogue(type);
    if (!entry || !value)
        return DATACENTER_ERR_NULL;
    DataCenterSubtypeEntry subtype = kRefused;
    // Such a type uses its first entry for whatever subtype byte the descriptor gives; the byte
    // itself stays in the object.
    if (entry->anySubtype)
        subtype = entry->subtypes[0];
    else if (value->subtype < kDataCenterSubtypeEntrys)
        subtype = entry->subtypes[value->subtype];
    // Returns before anything is written, so the caller's object keeps data type 0 and is treated
    // as having no value.
    if (subtype.dataType == DATACENTER_DT_NONE)
        return DATACENTER_ERR_SUBTYPE;
    value->flags = subtype.flags;
    value->dataType = subtype.dataType;
    memset(&value->value, 0, sizeof(value->value));
    // The one subtype whose payload does not start at zero.
    if (type == kSystemType && value->subtype == kSystemTemperatureSubtype)
        value->value.f32 = 24.0f;
    // Live time counts from the creation of this object. The start is a single process-wide value,
    // so creating another live-time object, even for a different slot, restarts the count for them
    // all.
    if (type == kSystemType && value->subtype == kSystemLiveTimeSubtype)
        g_liveTimeStartMs = Clock().NowUnixMs();
    return 0;
}

} // namespace

// -------------------------------------------------------------------------------------------------

const DataCenterTypeEntry* DataCenterTypeCatalogue(int type)
{
    if (type < 0 || type >= kDataCenterTypeCount)
        return nullptr;
    return &kCatalogue[type];
}

const DataCenterTypeModule* DataCenterModule(int type)
{
    // Null has two causes: a type number outside the catalogue, or a row without a module, as for
    // types 38 and 45.
    const DataCenterTypeEntry* entry = DataCenterTypeCatalogue(type);
    return entry ? entry->module : nullptr;
}

// Gives direct access to a stored object, without a copy and without consuming a remote trigger.
// The pointer belongs to the store and is valid until the table is freed.
const DataCenterObject* DataCenterObjectAt(int type, uint8_t slot, uint16_t index)
{
    if (type < 0 || type >= kDataCenterTypeCount)
        return nullptr;
    // Takes the remote list from the type itself, so the current selection neither matters nor
    // changes.
    const TableList* tables = DataCenterIsRemoteType(type) ? &g_remoteTables[type - kDataCenterFirstRemoteType]
                                                           : &g_tables[type];
    const DataCenterObjectTable* table = FindTable(tables, slot);
    if (!table || index >= table->count)
        return nullptr;
    return &table->objects[index];
}

void DataCenterSelectRemote(int type)
{
    // Other types are ignored, so the previous selection stays in force after a call for an
    // ordinary type.
    if (DataCenterIsRemoteType(type))
        g_remoteSelected = type - kDataCenterFirstRemoteType;
}

void DataCenterResetRemoteSelection()
{
    // Back to the state before the first selection, in which the remote operations answer E_FAIL.
    g_remoteSelected = -1;
}

// Returns a malloc copy that the caller must free, or null for null. Running out of memory ends
// the process, so callers need no check of their own.
char* DataCenterDupText(const char* text)
{
    if (!text)
        return nullptr;
    const size_t size = strlen(text) + 1;
    char* copy = static_cast<char*>(malloc(size));
    if (!copy)
        abort();
    memcpy(copy, text, size);
    return copy;
}

// Replaces a value that already lives in the store. Since dst may own a text, it must be
// initialised, at least to zeros; for fresh memory DataCenterCopyOut is the one to use.
void DataCenterAssignValue(DataCenterValue* dst, const DataCenterValue* src)
{
    if (dst->dataType == DATACENTER_DT_STRING) {
        free(dst->value.text);
        // Clears the whole union, because a payload of 1 to 4 bytes would otherwise leave parts of
        // the freed pointer behind.
        memset(&dst->value, 0, sizeof(dst->value));
    }
    dst->subtype = src->subtype;
    dst->flags = src->flags;
    dst->dataType = src->dataType;
    // Copies just the bytes that the data type uses. Other payload bytes keep what they had, so
    // readers must go by dataType when choosing a union member.
    switch (src->dataType) {
    case DATACENTER_DT_UINT8:
        dst->value.bytes[0] = src->value.bytes[0];
        break;
    case DATACENTER_DT_UINT16:
        memcpy(dst->value.bytes, src->value.bytes, 2);
        break;
    case DATACENTER_DT_TIME:
        // Hour, minute and second; the reserved fourth byte is not taken over.
        memcpy(dst->value.bytes, src->value.bytes, 3);
        break;
    case DATACENTER_DT_UINT32:
    case DATACENTER_DT_INT32:
    case DATACENTER_DT_FLOAT:
    case DATACENTER_DT_DATE:
        memcpy(dst->value.bytes, src->value.bytes, 4);
        break;
    case DATACENTER_DT_STRING:
        dst->value.text = DataCenterDupText(src->value.text);
        break;
    // A value with data type 0 has no payload, so nothing beyond the three header bytes is copied.
    default:
        break;
    }
}

// Overwrites dst without looking at it, so dst may be uninitialised memory, as in
// DataCenter_QueuePush. A text it still owned would leak.
void DataCenterCopyOut(DataCenterValue* dst, const DataCenterValue* src)
{
    *dst = *src;
    if (src->dataType == DATACENTER_DT_STRING)
        dst->value.text = DataCenterDupText(src->value.text);
}

void DataCenterPrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    // Flushed after each message, so the text appears at once even when stdout is a pipe or a
    // file.
    fflush(stdout);
}
