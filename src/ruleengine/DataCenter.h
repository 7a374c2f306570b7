#pragma once
// DataCenter: the in-memory I/O data store that logic rules run against during a simulation.
// Plain C interface over process-wide state; every call comes from the user-interface thread.
//
// Objects are named by (slot, type 0-46, index). Every object holds a current value, a value
// staged by the rule engine (committed by DataCenter_CommitAll) and a list of attributes.
//
// Result codes (int, 32-bit):
//   0                     success
//   -2                    a required pointer argument is null
//   -1003                 the slot is not registered, or the type has no table for that slot
//   -1004                 first index + count exceeds the table's object count
//   -1005                 the subtype is not valid for the type
//   -1007                 a type module was given no object initialiser
//   -1010                 type number above 46
//   -1011                 the slot is already registered
//   -1012                 an object of a write-through range is locked and kept its value
//   E_FAIL (0x80004005)   the type has no such operation; an attribute or slot name was not
//                         found; an index is beyond the table in an attribute call
//
// Texts (data type 6) handed out by DataCenter_GetValues, DataCenter_Read and
// DataCenter_GetAttribute are copies owned by the caller; free them with DataCenter_FreeTexts /
// DataCenter_FreeAttributeTexts. Texts handed in are copied; the caller keeps its own.

#include <stdint.h>

#if !defined(E_FAIL) && !defined(PLEXARO_E_FAIL_DEFINED)
#define E_FAIL ((int32_t)0x80004005)
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
    DATACENTER_OK = 0,
    DATACENTER_ERR_NULL = -2,
    DATACENTER_ERR_NOT_FOUND = -1003,
    DATACENTER_ERR_RANGE = -1004,
    DATACENTER_ERR_SUBTYPE = -1005,
    DATACENTER_ERR_NO_INIT = -1007,
    DATACENTER_ERR_TYPE = -1010,
    DATACENTER_ERR_SLOT_EXISTS = -1011,
    DATACENTER_ERR_LOCKED = -1012
};

#define DATACENTER_MAX_TYPE 46
#define DATACENTER_SLOT_NAME_MAX 60
#define DATACENTER_SUBTYPE_NAME_MAX 30 /* a name buffer holds this many characters and a NUL */
#define DATACENTER_QUEUE_MAX 50
#define DATACENTER_CONTEXT_WORDS 24    /* the init context: one 32-bit word per remote-action table */

/* Value flags. */
#define DATACENTER_FLAG_ENABLED 0x01   /* enabled; for counters and pulse outputs: started */
#define DATACENTER_FLAG_READONLY 0x02
#define DATACENTER_FLAG_DEFAULT 0x04   /* set on every object at creation */
#define DATACENTER_FLAG_RAW 0x08       /* a type-0 counter value not yet scaled */
#define DATACENTER_FLAG_UNLOCK 0x10    /* write-through: clear the object's lock first */
#define DATACENTER_FLAG_LOCK 0x20      /* write-through: lock the object after writing */

/* Data types of a value or attribute payload. */
enum {
    DATACENTER_DT_NONE = 0,
    DATACENTER_DT_UINT8 = 1,
    DATACENTER_DT_UINT16 = 2,
    DATACENTER_DT_UINT32 = 3,
    DATACENTER_DT_INT32 = 4,
    DATACENTER_DT_FLOAT = 5,
    DATACENTER_DT_STRING = 6,
    DATACENTER_DT_DATE = 7,
    DATACENTER_DT_TIME = 8
};

typedef struct DataCenterDate {
    uint16_t year;
    uint8_t month; /* 1-12 */
    uint8_t day;   /* 1-31 */
} DataCenterDate;

typedef struct DataCenterTime {
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t reserved; /* 0 */
} DataCenterTime;

/* Four bytes of payload, or a pointer to a NUL-terminated narrow text for data type 6. */
typedef union DataCenterPayload {
    uint8_t u8;
    uint16_t u16;
    uint32_t u32;
    int32_t i32;
    float f32;
    char* text;
    DataCenterDate date;
    DataCenterTime time;
    uint8_t bytes[4];
} DataCenterPayload;

/* The value record exchanged with every caller; one per object. */
typedef struct DataCenterValue {
    uint8_t subtype;
    uint8_t flags;    /* DATACENTER_FLAG_*; in a queue record the mark byte */
    uint8_t dataType; /* DATACENTER_DT_* */
    DataCenterPayload value;
} DataCenterValue;

/* One attribute of an object (scaling, reset value, burn-out limit). */
typedef struct DataCenterAttribute {
    uint8_t id;
    uint8_t dataType;
    DataCenterPayload value;
} DataCenterAttribute;

/* The objects of a new table: count subtype bytes, one per object in index order. */
typedef struct DataCenterObjectDescriptor {
    uint16_t count;
    const uint8_t* subtypes;
} DataCenterObjectDescriptor;

typedef struct DataCenterInfo {
    uint16_t type;
    uint16_t count;
    uint16_t reserved; /* 0xFFFF */
} DataCenterInfo;

/* A changed range of objects, both indexes inclusive. */
typedef struct DataCenterChange {
    int32_t type;
    uint8_t slot;
    uint16_t first;
    uint16_t last;
} DataCenterChange;

/* Called for every change; event is always 1. */
typedef void (*DataCenterChangeCallback)(int event, DataCenterChange* change, void* context);

/* Lifecycle. context: DATACENTER_CONTEXT_WORDS 32-bit words (kept, never read); -2 when null.
   Init first shuts down a store that is running. Deinit frees everything; 0 always. */
int DataCenter_Init(const void* context);
int DataCenter_Deinit(void);

/* Registers a slot with the first 60 characters of name; -1011 when registered already,
   -2 for a null name. */
int DataCenter_AddSlot(uint8_t slot, const char* name);
int DataCenter_GetSlotCount(void);
/* Copies a registered slot's name into dst (DATACENTER_SLOT_NAME_MAX + 1 bytes); -2 for a null
   dst, E_FAIL when the slot is not registered. */
int DataCenter_GetSlotName(uint8_t slot, char* dst);

/* Appends a table of descriptor->count objects; the slot need not be registered. */
int DataCenter_CreateObjects(uint8_t slot, int type, const DataCenterObjectDescriptor* descriptor);
/* Fills info with the type code and object count of the (slot, type) table. */
int DataCenter_GetInfo(uint8_t slot, int type, DataCenterInfo* info);

/* Current values of objects first .. first + count - 1 into values (count records, zeroed
   first; left zeroed on failure once the slot, pointer and type checks have passed). */
int DataCenter_GetValues(uint8_t slot, int type, uint16_t first, uint16_t count, DataCenterValue* values);
/* Write-through of a range with one change notification; -1012 when a locked object kept its
   value (the others are written). */
int DataCenter_SetValues(uint8_t slot, int type, uint16_t first, uint16_t count, const DataCenterValue* values);
/* The engine's read: the staged values when every object of the range has an enabled staged
   value, else the current values. Checked like DataCenter_GetValues. */
int DataCenter_Read(uint8_t slot, int type, uint16_t first, uint16_t count, DataCenterValue* values);
/* The engine's write: stages the values; nothing is notified before DataCenter_CommitAll. */
int DataCenter_WriteStaged(uint8_t slot, int type, uint16_t first, uint16_t count, const DataCenterValue* values);

/* Appends a copy of attribute to object index; the slot need not be registered. */
int DataCenter_SetAttribute(uint8_t slot, int type, uint16_t index, const DataCenterAttribute* attribute);
/* Copies the first attribute with that id into out (zeroed first); E_FAIL when none. */
int DataCenter_GetAttribute(uint8_t slot, int type, uint16_t index, uint8_t id, DataCenterAttribute* out);

/* Rule cycle: Freeze marks its start and changes nothing; Commit makes the staged values of
   types 0-10 and 43 current, one notification per committed object. Both return 0. */
int DataCenter_FreezeAll(void);
int DataCenter_CommitAll(void);

/* Appends a change callback; -2 when fn is null. userValue is kept and never passed on. */
int DataCenter_RegisterCallback(DataCenterChangeCallback fn, int userValue, void* context);

/* Command queues (0 CGI server commands, 1 SMS server commands), at most 50 records each;
   a record's flags byte is its mark byte. */
int DataCenter_QueuePush(int queueType, const DataCenterValue* record);
/* Position of the first text record equal to text whose mark has bit 0 set; 0xFF when none. */
uint8_t DataCenter_QueueFind(int queueType, const char* text);
int DataCenter_QueueMark(int queueType, uint8_t mark);
int DataCenter_QueueDrop(int queueType, uint8_t mark);

/* Copies the subtype's name (at most 30 characters and a NUL, so dst holds 31 bytes) for types
   0-44; an empty text for a subtype without a name; dst unchanged for other types. */
void DataCenter_GetSubtypeName(int type, int subtype, char* dst);

/* Frees and clears the texts of an array of records. */
void DataCenter_FreeTexts(DataCenterValue* records, uint32_t count);
void DataCenter_FreeAttributeTexts(DataCenterAttribute* records, uint32_t count);

#ifdef __cplusplus
}
#endif
