/*
 * Grows and rebuilds a caller's list in place, touching the pointer block and never what the
 * entries point to. A list of all zeros is a valid empty one, and running out of memory ends the
 * program instead of returning a code.
 */
#include "PointerList.h"

#include "DataCenter.h"

#include <cstdlib>

extern "C" {

int PointerList_Append(PointerList* list, void* entry)
{
    if (!list)
        return DATACENTER_ERR_NULL;
    if (!list->items || list->count >= list->capacity) {
        uint32_t capacity = list->items ? list->capacity * 2 : 10;
        // A block with a recorded capacity of 0 would stay at 0 however often it was doubled.
        if (capacity == 0)
            capacity = 10;
        void** grown = static_cast<void**>(realloc(list->items, capacity * sizeof(void*)));
        if (!grown)
            abort();
        list->items = grown;
        list->capacity = capacity;
    }
    list->items[list->count++] = entry;
    return 0;
}

void* PointerList_Get(const PointerList* list, uint32_t index)
{
    if (!list || index >= list->count)
        return nullptr;
    return list->items[index];
}

int PointerList_Remove(PointerList* list, uint32_t index)
{
    if (!list)
        return DATACENTER_ERR_NULL;
    if (index >= list->count)
        return DATACENTER_ERR_RANGE;
    // The count can fall by more than one: removing index 0 from {a, null, b} leaves {b}, count 1,
    // capacity 6.
    uint32_t capacity = list->count * 2;
    void** rebuilt = static_cast<void**>(malloc(capacity * sizeof(void*)));
    if (!rebuilt)
        abort();
    uint32_t kept = 0;
    for (uint32_t i = 0; i < list->count; ++i) {
        if (i != index && list->items[i])
            rebuilt[kept++] = list->items[i];
    }
    free(list->items);
    list->items = rebuilt;
    list->count = kept;
    list->capacity = capacity;
    return 0;
}

void PointerList_Destroy(PointerList* list)
{
    if (!list)
        return;
    free(list->items);
    list->items = nullptr;
    list->count = 0;
    list->capacity = 0;
}

} // extern "C"
