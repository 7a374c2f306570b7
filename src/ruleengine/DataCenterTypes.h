#pragma once
// The per-type object modules behind the DataCenter store: one operation set per object type
// 0-46 over that type's per-slot object tables, and the catalogue that says what each type
// holds. Reached only through the store's calls in DataCenter.cpp (and by the tests).

#include "DataCenter.h"
#include "PointerList.h"

#include <stdint.h>

// How a module reports a changed range (type, slot, first, last) back to the store.
typedef void (*DataCenterDispatcher)(int type, uint8_t slot, uint16_t first, uint16_t last);

struct DataCenterObject {
    DataCenterValue current;
    DataCenterValue staged;
    uint8_t pending;        // the staged value waits for the next commit
    PointerList attributes; // DataCenterAttribute*, in insertion order
    uint8_t locked;
};

struct DataCenterObjectTable {
    uint8_t slot;
    uint16_t count;
    uint8_t dirty; // some object holds a pending staged value
    DataCenterObject* objects;
};

// The operation set of one type; a missing operation is a null entry. Every operation gets the
// type number it was reached through.
struct DataCenterTypeModule {
    int (*init)(int type, DataCenterDispatcher dispatcher, const void* context);
    int (*deinit)(int type);
    int (*create)(int type, uint8_t slot, const DataCenterObjectDescriptor* descriptor);
    int (*destroy)(int type, uint8_t slot);
    int (*info)(int type, uint8_t slot, DataCenterInfo* info);
    int (*read)(int type, uint8_t slot, uint16_t first, uint16_t count, DataCenterValue* values);
    int (*writeThrough)(int type, uint8_t slot, uint16_t first, uint16_t count, const DataCenterValue* values);
    int (*silentWrite)(int type, uint8_t slot, uint16_t first, uint16_t count, const DataCenterValue* values);
    int (*getAttribute)(int type, uint8_t slot, uint16_t index, uint8_t id, DataCenterAttribute* out);
    int (*setAttribute)(int type, uint8_t slot, uint16_t index, const DataCenterAttribute* attribute);
    int (*dump)(int type, uint8_t slot, uint16_t index);
    int (*listView)(int type, uint8_t slot, PointerList* out); // DataCenterObject*, owned by the table
    int (*revert)(int type, uint8_t slot, uint16_t first, uint16_t count);
    int (*engineRead)(int type, uint8_t slot, uint16_t first, uint16_t count, DataCenterValue* values);
    int (*stagedWrite)(int type, uint8_t slot, uint16_t first, uint16_t count, const DataCenterValue* values);
    int (*commit)(int type, uint8_t slot);
};

// Data type and creation flags of one subtype; data type 0 marks a subtype the type refuses.
struct DataCenterSubtypeEntry {
    uint8_t dataType;
    uint8_t flags;
};

constexpr int kDataCenterTypeCount = DATACENTER_MAX_TYPE + 1;
constexpr int kDataCenterSubtypeEntrys = 23;   // the system type lists subtypes up to 22
constexpr int kDataCenterSubtypeNames = 20;
constexpr int kDataCenterNamedTypes = 45;     // the names table covers types 0-44
constexpr int kDataCenterFirstRemoteType = 11;
constexpr int kDataCenterRemoteTypes = 24;    // types 11-34

// Whether type is one of the remote-action types that share one module.
constexpr bool DataCenterIsRemoteType(int type)
{
    return type >= kDataCenterFirstRemoteType && type < kDataCenterFirstRemoteType + kDataCenterRemoteTypes;
}

// One row of the type catalogue.
struct DataCenterTypeEntry {
    const char* name;                   // null for types 45 and 46
    const DataCenterTypeModule* module; // null for the derived types 38 and 45
    bool anySubtype;                    // every subtype takes subtypes[0]'s data type and flags
    DataCenterSubtypeEntry subtypes[kDataCenterSubtypeEntrys];
    uint8_t attributeIds[3];            // the attributes the configuration model sets, 0-ended
    const char* subtypeNames[kDataCenterSubtypeNames];
};

// The catalogue row of a type 0-46, null for any other number.
const DataCenterTypeEntry* DataCenterTypeCatalogue(int type);
// The operation set of a type 0-46, null for any other number and for the derived types.
const DataCenterTypeModule* DataCenterModule(int type);
// The object at (type, slot, index) as the store keeps it, or null; for inspection only.
const DataCenterObject* DataCenterObjectAt(int type, uint8_t slot, uint16_t index);
// Points the remote-action module at the table list of type (11-34) for the calls that follow.
void DataCenterSelectRemote(int type);
// Forgets the remote-action selection, as at program start (for tests).
void DataCenterResetRemoteSelection();

// Value copies under the store's text ownership rules.
// Copies src into dst as a write replaces a value: dst's old text is freed, subtype, flags and
// data type are taken, the payload by src's data type, a text duplicated only from data type 6.
void DataCenterAssignValue(DataCenterValue* dst, const DataCenterValue* src);
// A copy for a caller: the whole record, its text duplicated.
void DataCenterCopyOut(DataCenterValue* dst, const DataCenterValue* src);
char* DataCenterDupText(const char* text);
// Prints one diagnostic line to standard output, flushed at once so it keeps its place among
// the lines of the engine and of the program around it.
void DataCenterPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
