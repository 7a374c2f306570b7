#pragma once
// An ordered, growable list of pointers that the DataCenter store and its type modules are
// built on. Entries are owned by whoever put them in.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PointerList {
    void** items;
    uint32_t count;
    uint32_t capacity;
} PointerList;

/* Appends entry: room for 10 on the first append, doubled whenever the list is full. 0, or -2
   for a null list. */
int PointerList_Append(PointerList* list, void* entry);
/* The entry at index, or null at or beyond the count. */
void* PointerList_Get(const PointerList* list, uint32_t index);
/* Removes the entry at index keeping the order of the others; the block is rebuilt at twice the
   old count, leaving out null entries. 0, -2 for a null list, -1004 for an index beyond it. */
int PointerList_Remove(PointerList* list, uint32_t index);
/* Frees the block (not the entries) and leaves an empty list. */
void PointerList_Destroy(PointerList* list);

#ifdef __cplusplus
}
#endif
