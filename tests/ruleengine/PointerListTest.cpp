/*
 * Checks a growing list of pointers: appending, reading by index, removing and destroying. The
 * tests fill a list with addresses from g_items and compare the entries, the count and the
 * capacity after each operation. Appending and removing size the block by different rules, so the
 * capacity depends on the order of calls. Each filled list ends in PointerList_Destroy, which
 * releases the block but not the entries.
 */
#include "PointerList.h"

#include "DataCenter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only the addresses matter; the numbers are never read.
int g_items[64];

// Reads through PointerList_Get, so the result shows what a caller sees, null entries included.
std::vector<void*> Entries(const PointerList& list)
{
    std::vector<void*> entries;
    for (uint32_t i = 0; i < list.count; ++i)
        entries.push_back(PointerList_Get(&list, i));
    return entries;
}

TEST(PointerListTest, FirstAppendMakesRoomForTenAndFullListsDouble)
{
    PointerList list{};
    struct Step {
        uint32_t appendsSoFar;
        uint32_t capacity;
    };
    // Room grows only when an append finds the list full: the tenth entry still fits in 10, the
    // eleventh makes it 20.
    const Step steps[] = {{1, 10}, {10, 10}, {11, 20}, {20, 20}, {21, 40}, {41, 80}};
    uint32_t appended = 0;
    for (const Step& step : steps) {
        while (appended < step.appendsSoFar)
            ASSERT_EQ(PointerList_Append(&list, &g_items[appended++]), 0);
        EXPECT_EQ(list.count, step.appendsSoFar);
        EXPECT_EQ(list.capacity, step.capacity) << "after " << step.appendsSoFar << " appends";
    }
    for (uint32_t i = 0; i < appended; ++i)
        EXPECT_EQ(PointerList_Get(&list, i), &g_items[i]);
    PointerList_Destroy(&list);
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.capacity, 0u);
}

TEST(PointerListTest, GetAtOrBeyondTheCountIsNull)
{
    PointerList list{};
    EXPECT_EQ(PointerList_Get(&list, 0), nullptr);
    EXPECT_EQ(PointerList_Get(nullptr, 0), nullptr);
    PointerList_Append(&list, &g_items[0]);
    PointerList_Append(&list, &g_items[1]);
    EXPECT_EQ(PointerList_Get(&list, 1), &g_items[1]);
    EXPECT_EQ(PointerList_Get(&list, 2), nullptr);
    EXPECT_EQ(PointerList_Get(&list, 0xFFFFFFFFu), nullptr);
    PointerList_Destroy(&list);
}

// A removal copies the rest into a new block with room for twice the count before it, so removing
// one of 4 leaves 3 entries and a capacity of 8.
TEST(PointerListTest, RemovalKeepsTheOrderAndRebuildsAtTwiceTheOldCount)
{
    struct Case {
        const char* name;
        uint32_t size;
        uint32_t removeAt;
        int rc;
        std::vector<int> remaining; // indexes into g_items
    };
    const Case cases[] = {
        {"first", 4, 0, 0, {1, 2, 3}},
        {"middle", 4, 2, 0, {0, 1, 3}},
        {"last", 4, 3, 0, {0, 1, 2}},
        {"only", 1, 0, 0, {}},
        {"beyond", 3, 3, DATACENTER_ERR_RANGE, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointerList list{};
        for (uint32_t i = 0; i < c.size; ++i)
            PointerList_Append(&list, &g_items[i]);
        EXPECT_EQ(PointerList_Remove(&list, c.removeAt), c.rc);
        std::vector<void*> expected;
        for (int i : c.remaining)
            expected.push_back(&g_items[i]);
        EXPECT_EQ(Entries(list), expected);
        // An index equal to the count is refused without a rebuild, so the rule applies to
        // successful removals only.
        if (c.rc == 0) {
            EXPECT_EQ(list.capacity, c.size * 2);
        }
        PointerList_Destroy(&list);
    }
}

// Removing entry 3 of four also drops the null at index 1, which leaves two entries. Twenty
// appends then make 22.
TEST(PointerListTest, RemovalLeavesOutNullEntries)
{
    PointerList list{};
    PointerList_Append(&list, &g_items[0]);
    PointerList_Append(&list, nullptr);
    PointerList_Append(&list, &g_items[2]);
    PointerList_Append(&list, &g_items[3]);
    ASSERT_EQ(PointerList_Remove(&list, 3), 0);
    EXPECT_EQ(Entries(list), (std::vector<void*>{&g_items[0], &g_items[2]}));
    // Appending after a removal keeps working with the rebuilt block.
    for (int i = 10; i < 30; ++i)
        PointerList_Append(&list, &g_items[i]);
    EXPECT_EQ(list.count, 22u);
    EXPECT_EQ(PointerList_Get(&list, 21), &g_items[29]);
    PointerList_Destroy(&list);
}

TEST(PointerListTest, AListRebuiltByARemovalDoublesFromItsNewRoom)
{
    PointerList list{};
    PointerList_Append(&list, &g_items[0]);
    PointerList_Append(&list, &g_items[1]);
    ASSERT_EQ(PointerList_Remove(&list, 0), 0);
    EXPECT_EQ(list.capacity, 4u);
    // The list starts with one entry and room for 4. The fifth entry doubles the room to 8 and the
    // ninth to 16.
    const uint32_t capacities[] = {4, 4, 4, 8, 8, 8, 8, 16};
    for (uint32_t i = 0; i < std::size(capacities); ++i) {
        PointerList_Append(&list, &g_items[2 + i]);
        EXPECT_EQ(list.capacity, capacities[i]) << "count " << list.count;
    }
    EXPECT_EQ(PointerList_Get(&list, 0), &g_items[1]);
    EXPECT_EQ(PointerList_Get(&list, 8), &g_items[9]);
    PointerList_Destroy(&list);
}

TEST(PointerListTest, NullListIsRefused)
{
    EXPECT_EQ(PointerList_Append(nullptr, &g_items[0]), DATACENTER_ERR_NULL);
    EXPECT_EQ(PointerList_Remove(nullptr, 0), DATACENTER_ERR_NULL);
    PointerList_Destroy(nullptr);
}

} // namespace
