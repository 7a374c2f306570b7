// Writes, the rule cycle (staged writes, engine reads, commit), command queues and the derived
// counter-start types.
#include "DataCenterTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using DataCenterWriteTest = DataCenterTest;

// Request bits, OR-ed onto the ordinary flags 5 in the records below, so that one write carries
// both a payload and a lock or unlock request.
constexpr uint8_t kLock = DATACENTER_FLAG_LOCK;
constexpr uint8_t kUnlock = DATACENTER_FLAG_UNLOCK;

// The steps share one object, so each result rests on the lock state the step before left behind;
// reordering them changes the expectations. A lock request takes effect after its own write (2 is
// stored, then 3 is refused), an unlock request before it (5 is stored at once). With both bits, 7
// gets through and the object ends up locked, so 8 is refused.
TEST_F(DataCenterWriteTest, LockAndUnlockRequestsSteerTheWriteThrough)
{
    AddSlots(1);
    ASSERT_EQ(Create(0, 1, {0}), 0);
    RecordChanges();
    struct Step {
        const char* name;
        uint8_t value;
        uint8_t flags;
        int rc;
        uint8_t stored;
    };
    const Step steps[] = {
        {"PlainWrite", 1, 5, 0, 1},
        {"WriteAndLock", 2, 5 | kLock, 0, 2},
        {"LockedKeepsItsValue", 3, 5, -1012, 2},
        {"StillLocked", 4, 5 | kLock, -1012, 2},
        {"UnlockWrites", 5, 5 | kUnlock, 0, 5},
        {"UnlockedStaysUnlocked", 6, 5, 0, 6},
        {"UnlockAndLockInOneWrite", 7, 5 | kUnlock | kLock, 0, 7},
        {"LockedAgain", 8, 5, -1012, 7},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const DataCenterValue record = U8Value(step.value, step.flags);
        // Return code and stored value are checked together: a refused write has to answer -1012
        // and also leave the old value in place.
        EXPECT_EQ(DataCenter_SetValues(0, 1, 0, 1, &record), step.rc);
        EXPECT_EQ(GetOne(0, 1, 0).value.u8, step.stored);
    }
    // Every write-through notifies, also one that met a locked object.
    EXPECT_EQ(changes.size(), std::size(steps));
}

// A lock inside a range does not stop the write. Objects 1 and 3 take 11 and 13, object 2 keeps
// 50, and the call as a whole answers -1012, so a caller must not read that code as "nothing was
// written".
TEST_F(DataCenterWriteTest, ALockedObjectInARangeKeepsItsValueWhileTheOthersAreWritten)
{
    AddSlots(1);
    ASSERT_EQ(Create(0, 8, {3, 3, 3, 3}), 0);
    const DataCenterValue lock = U32Value(50, 5 | kLock, 3);
    ASSERT_EQ(DataCenter_SetValues(0, 8, 2, 1, &lock), 0);
    // Recording starts after the locking write, which would otherwise add its own notification for
    // object 2.
    RecordChanges();
    const DataCenterValue range[3] = {U32Value(11, 5, 3), U32Value(12, 5, 3), U32Value(13, 5, 3)};
    EXPECT_EQ(DataCenter_SetValues(0, 8, 1, 3, range), -1012);
    DataCenterValue values[4]{};
    ASSERT_EQ(DataCenter_GetValues(0, 8, 0, 4, values), 0);
    // Object 0 lies outside the written range and still has the value it was created with.
    EXPECT_EQ(values[0].value.u32, 0u);
    EXPECT_EQ(values[1].value.u32, 11u);
    EXPECT_EQ(values[2].value.u32, 50u);
    EXPECT_EQ(values[3].value.u32, 13u);
    // A write-through reports its range as one change, 1..3, with the locked object 2 included
    // although its value did not change.
    EXPECT_EQ(changes, (std::vector<RecordedChange>{{1, 8, 0, 1, 3}}));
}

TEST_F(DataCenterWriteTest, AWriteTakesSubtypeFlagsAndDataTypeWithThePayload)
{
    AddSlots(1);
    ASSERT_EQ(Create(0, 9, {0}), 0);
    // Subtype 2 and flags 1 differ from what the object was created with or usually carries, so
    // the checks below can tell a taken-over field from a kept one.
    DataCenterValue record = U32Value(0xDDCCBBAA, 1, 2);
    ASSERT_EQ(DataCenter_SetValues(0, 9, 0, 1, &record), 0);
    DataCenterValue stored = GetOne(0, 9, 0);
    EXPECT_EQ(stored.subtype, 2);
    EXPECT_EQ(stored.flags, 1);
    EXPECT_EQ(stored.dataType, DATACENTER_DT_UINT32);
    EXPECT_EQ(stored.value.u32, 0xDDCCBBAAu);
    // A one-byte record copies one byte; the rest of the payload stays.
    record = U8Value(0x11, 5, 0);
    // A marker in the second byte: if the write copied more than the one byte that UINT8 stands
    // for, 0x99 would turn up in the stored value.
    record.value.bytes[1] = 0x99;
    ASSERT_EQ(DataCenter_SetValues(0, 9, 0, 1, &record), 0);
    stored = GetOne(0, 9, 0);
    EXPECT_EQ(stored.dataType, DATACENTER_DT_UINT8);
    // Only the lowest byte changed, AA to 11, while DDCCBB is left from the earlier 32-bit write.
    // Code that reads u32 from a one-byte object therefore sees old bytes.
    EXPECT_EQ(stored.value.u32, 0xDDCCBB11u);
}

// System objects 2-5 and 7 hold texts.
TEST_F(DataCenterWriteTest, TextPayloadsAreReplacedAndOnlyTextRecordsAreTakenAsTexts)
{
    AddSlots(1);
    const std::vector<uint8_t> subtypes = SystemSubtypes();
    ASSERT_EQ(Create(0, 10, subtypes), 0);
    char first[] = "192.168.1.10";
    // Flags 1 and subtype 9 are deliberately unlike the object's own 5 and 2, to show below that a
    // text written into a text object leaves both alone.
    DataCenterValue record = TextValue(first, 1, 9);
    ASSERT_EQ(DataCenter_SetValues(0, 10, 2, 1, &record), 0);
    first[0] = 'X'; // the store holds its own copy
    EXPECT_EQ(ReadText(0, 10, 2), "192.168.1.10");
    // GetOne releases the text before it returns, so only subtype and flags may be looked at here;
    // texts are read through ReadText.
    DataCenterValue stored = GetOne(0, 10, 2);
    // Text into a text object: only the text changes.
    EXPECT_EQ(stored.subtype, 2);
    EXPECT_EQ(stored.flags, 5);

    record = TextValue("10.0.0.2");
    ASSERT_EQ(DataCenter_SetValues(0, 10, 2, 1, &record), 0);
    EXPECT_EQ(ReadText(0, 10, 2), "10.0.0.2");

    // A number written into a text object replaces the text as a plain value.
    record = U32Value(0x01020304, 5, 2);
    ASSERT_EQ(DataCenter_SetValues(0, 10, 2, 1, &record), 0);
    stored = GetOne(0, 10, 2);
    EXPECT_EQ(stored.dataType, DATACENTER_DT_UINT32);
    EXPECT_EQ(stored.value.u32, 0x01020304u);

    // A text written into a number object makes it a text object.
    record = TextValue("fw 1.2", 5, 9);
    ASSERT_EQ(DataCenter_SetValues(0, 10, 9, 1, &record), 0);
    EXPECT_EQ(ReadText(0, 10, 9), "fw 1.2");

    // A null text is kept as no text.
    record = TextValue(nullptr);
    ASSERT_EQ(DataCenter_SetValues(0, 10, 3, 1, &record), 0);
    // ReadText gives this answer only for a record of string type with a null pointer, so the
    // check also shows that the object is still a text object.
    EXPECT_EQ(ReadText(0, 10, 3), "<null>");

    // Reads hand out copies; each is the caller's.
    DataCenterValue copies[2]{};
    ASSERT_EQ(DataCenter_GetValues(0, 10, 9, 1, &copies[0]), 0);
    ASSERT_EQ(DataCenter_GetValues(0, 10, 9, 1, &copies[1]), 0);
    // Both copies are still held at this point, so different pointers prove separate buffers. They
    // go back through DataCenter_FreeTexts afterwards, one release for each read.
    EXPECT_NE(copies[0].value.text, copies[1].value.text);
    DataCenter_FreeTexts(copies, 2);
}

// ---------------------------------------------------------------------------------------------

using DataCenterCommitTest = DataCenterTest;

// Staging is silent and leaves the current value alone; the commit makes the values current and
// reports them. Objects 1 and 2 are staged in one call but reported as 1..1 and 2..2, unlike a
// write-through, which reports its range once. Object 3 was never staged and is not reported.
TEST_F(DataCenterCommitTest, CommitNotifiesOncePerPendingObjectAndNothingTheSecondTime)
{
    AddSlots(1);
    ASSERT_EQ(Create(0, 1, {0, 0, 0, 0, 0}), 0);
    RecordChanges();
    const DataCenterValue on[2] = {U8Value(1), U8Value(1)};
    ASSERT_EQ(DataCenter_WriteStaged(0, 1, 1, 2, on), 0);
    ASSERT_EQ(DataCenter_WriteStaged(0, 1, 4, 1, on), 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(GetOne(0, 1, 1).value.u8, 0); // not current before the commit
    // The other commit tests in this file leave this call out and still see their values
    // committed, so the commit does not depend on it.
    ASSERT_EQ(DataCenter_FreezeAll(), 0);
    ASSERT_EQ(DataCenter_CommitAll(), 0);
    EXPECT_EQ(changes, (std::vector<RecordedChange>{{1, 1, 0, 1, 1}, {1, 1, 0, 2, 2}, {1, 1, 0, 4, 4}}));
    EXPECT_EQ(GetOne(0, 1, 2).value.u8, 1);
    EXPECT_EQ(GetOne(0, 1, 3).value.u8, 0);
    // Emptied so that what the second commit reports cannot be confused with the first one's
    // changes.
    changes.clear();
    ASSERT_EQ(DataCenter_CommitAll(), 0);
    EXPECT_TRUE(changes.empty());
}

// Fixes the order in which listeners hear about a commit: all types of slot 0 first, then those of
// slot 1, whatever order the values were staged in. Eleven types on two slots make 22 staged
// objects but 20 notifications, because type 35 is left out on both.
TEST_F(DataCenterCommitTest, SlotsAreWalkedByNumberAndTypesZeroToTenThen43)
{
    AddSlots(2);
    // Descending, and the slots below are staged from 1 to 0, so a commit that simply replayed the
    // staging order would fail the comparison.
    const std::vector<int> types = {43, 35, 10, 9, 8, 5, 4, 3, 2, 1, 0};
    for (uint8_t slot = 0; slot < 2; ++slot) {
        for (int type : types)
            ASSERT_EQ(Create(slot, type, {0, 0}), 0);
    }
    RecordChanges();
    // Staged in an order unlike the commit's.
    for (int slot = 1; slot >= 0; --slot) {
        for (int type : types) {
            const DataCenterValue value = U32Value(1);
            ASSERT_EQ(DataCenter_WriteStaged(uint8_t(slot), type, 1, 1, &value), 0);
        }
    }
    ASSERT_EQ(DataCenter_CommitAll(), 0);
    std::vector<RecordedChange> expected;
    for (int slot = 0; slot < 2; ++slot) {
        for (int type : {0, 1, 2, 3, 4, 5, 8, 9, 10, 43})
            expected.push_back({1, type, slot, 1, 1});
    }
    EXPECT_EQ(changes, expected);
    // Virtual channels stay staged: the engine sees them, everybody else does not.
    EXPECT_EQ(GetOne(0, 35, 1).value.u32, 0u);
    EXPECT_EQ(EngineReadOne(0, 35, 1).value.u32, 1u);
}

// The commit walks slot numbers from 0 up to the slot count. With slots 0 and 2 the count is 2, so
// numbers 0 and 1 are visited and slot 2 is not reached: its staged value does not become current.
// Slot numbers need to run without gaps for staged values to arrive.
TEST_F(DataCenterCommitTest, OnlyTheFirstSlotCountNumbersAreCommitted)
{
    ASSERT_EQ(DataCenter_AddSlot(0, "Slot"), 0);
    ASSERT_EQ(DataCenter_AddSlot(2, "Slot"), 0);
    ASSERT_EQ(Create(0, 1, {0}), 0);
    ASSERT_EQ(Create(2, 1, {0}), 0);
    RecordChanges();
    const DataCenterValue on = U8Value(1);
    ASSERT_EQ(DataCenter_WriteStaged(0, 1, 0, 1, &on), 0);
    ASSERT_EQ(DataCenter_WriteStaged(2, 1, 0, 1, &on), 0);
    ASSERT_EQ(DataCenter_CommitAll(), 0);
    EXPECT_EQ(changes, (std::vector<RecordedChange>{{1, 1, 0, 0, 0}}));
    EXPECT_EQ(GetOne(2, 1, 0).value.u8, 0);
}

TEST_F(DataCenterCommitTest, StagedTextsAreCopiedAndCommitted)
{
    AddSlots(1);
    ASSERT_EQ(Create(0, 10, {2, 3}), 0);
    char text[] = "staged";
    DataCenterValue record = TextValue(text);
    ASSERT_EQ(DataCenter_WriteStaged(0, 10, 0, 1, &record), 0);
    record = TextValue("staged again");
    // The same object is staged twice before the commit; the later text wins.
    ASSERT_EQ(DataCenter_WriteStaged(0, 10, 0, 1, &record), 0);
    text[0] = 'X';
    // A number staged over a text replaces it.
    record = TextValue("gone");
    ASSERT_EQ(DataCenter_WriteStaged(0, 10, 1, 1, &record), 0);
    record = U8Value(3);
    ASSERT_EQ(DataCenter_WriteStaged(0, 10, 1, 1, &record), 0);
    ASSERT_EQ(DataCenter_CommitAll(), 0);
    EXPECT_EQ(ReadText(0, 10, 0), "staged again");
    const DataCenterValue second = GetOne(0, 10, 1);
    EXPECT_EQ(second.dataType, DATACENTER_DT_UINT8);
    EXPECT_EQ(second.value.u8, 3);
    // Nothing is pending any more. Reading the text once again checks that an empty commit neither
    // clears nor releases the text committed before.
    ASSERT_EQ(DataCenter_CommitAll(), 0);
    EXPECT_EQ(ReadText(0, 10, 0), "staged again");
}

// Context of ReadChangedObject: the values it read back, in the order of the notifications.
struct ReadingCallback {
    std::vector<uint32_t> seen;
};

// Calls back into the store from inside a notification, which would hang if the store notified
// while holding a lock that the same thread cannot take twice. It reads just the first object of a
// change; that is enough here because a commit reports objects one by one. A failed read adds
// nothing, so the list comes out short.
void ReadChangedObject(int, DataCenterChange* change, void* context)
{
    DataCenterValue value{};
    if (DataCenter_GetValues(change->slot, change->type, change->first, 1, &value) == 0)
        static_cast<ReadingCallback*>(context)->seen.push_back(value.value.u32);
}

// Also shows the order within the commit: each object is already current when its notification
// goes out, since the callback reads 7, 8 and 9 and not the initial zeros.
TEST_F(DataCenterCommitTest, ACallbackMayReadTheStoreWhileACommitNotifies)
{
    AddSlots(1);
    ASSERT_EQ(Create(0, 43, {0, 0, 0}), 0);
    ReadingCallback callback;
    ASSERT_EQ(DataCenter_RegisterCallback(ReadChangedObject, -1, &callback), 0);
    const DataCenterValue counts[3] = {U32Value(7), U32Value(8), U32Value(9)};
    ASSERT_EQ(DataCenter_WriteStaged(0, 43, 0, 3, counts), 0);
    ASSERT_EQ(DataCenter_CommitAll(), 0);
    EXPECT_EQ(callback.seen, (std::vector<uint32_t>{7, 8, 9}));
}

// Follows one pair of objects through staging, commit and a later write. Each step builds on the
// values left by the one before.
TEST_F(DataCenterCommitTest, EngineReadsTheStagedValuesWhileTheyAreEnabled)
{
    AddSlots(1);
    ASSERT_EQ(Create(0, 8, {0, 0}), 0);
    // The buffer starts zeroed, so a read of one object leaves 0 in second place; hence
    // expectations such as {11, 0}. It uses EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    auto engineRead = [](uint16_t first, uint16_t count) {
        DataCenterValue values[2]{};
        EXPECT_EQ(DataCenter_Read(0, 8, first, count, values), 0);
        return std::vector<uint32_t>{values[0].value.u32, values[1].value.u32};
    };
    // Writes through to the current value. A failing ASSERT in these lambdas leaves only the
    // lambda, and the test goes on.
    auto write = [](uint16_t index, uint16_t value) {
        DataCenterValue record{};
        record.flags = 5;
        record.dataType = DATACENTER_DT_UINT16;
        record.value.u16 = value;
        ASSERT_EQ(DataCenter_SetValues(0, 8, index, 1, &record), 0);
    };
    // Changes only the staged value. The flags decide whether the engine may use it: 5 enables it,
    // 4 does not.
    auto stage = [](uint16_t index, uint16_t value, uint8_t flags) {
        DataCenterValue record{};
        record.flags = flags;
        record.dataType = DATACENTER_DT_UINT16;
        record.value.u16 = value;
        ASSERT_EQ(DataCenter_WriteStaged(0, 8, index, 1, &record), 0);
    };

    write(0, 10);
    write(1, 20);
    EXPECT_EQ(engineRead(0, 2), (std::vector<uint32_t>{10, 20})) << "nothing staged: current values";
    stage(0, 11, 5);
    EXPECT_EQ(engineRead(0, 1), (std::vector<uint32_t>{11, 0})) << "staged and enabled";
    // A range read is all or nothing: object 0 has 11 staged, yet 10 is answered because object 1
    // has nothing staged. The engine can thus get different values for one object, depending on
    // the range it asks for.
    EXPECT_EQ(engineRead(0, 2), (std::vector<uint32_t>{10, 20})) << "one object of the range not staged";
    stage(1, 21, 5);
    EXPECT_EQ(engineRead(0, 2), (std::vector<uint32_t>{11, 21})) << "whole range staged";
    ASSERT_EQ(DataCenter_CommitAll(), 0);
    // The commit ends the pending state but keeps the staged value. This write makes 12 current,
    // and the engine goes on reading 11 until something new is staged.
    write(0, 12);
    EXPECT_EQ(GetOne(0, 8, 0).value.u16, 12);
    EXPECT_EQ(engineRead(0, 2), (std::vector<uint32_t>{11, 21})) << "after the commit the staged value still answers";
    stage(0, 13, 4);
    // Neither the disabled 13 nor the earlier staged 11 is answered, but the current 12 from the
    // write-through.
    EXPECT_EQ(engineRead(0, 1), (std::vector<uint32_t>{12, 0})) << "a disabled staged value gives the current one";
}

// ---------------------------------------------------------------------------------------------

using DataCenterQueueTest = DataCenterTest;

// A queue holds 50 records. cmd0 to cmd49 fill positions 0 to 49; each of the two further pushes
// removes the front record and moves the rest down by one, so cmd2 ends at 0 and cmd51 at 49.
TEST_F(DataCenterQueueTest, TheFiftyFirstPushDropsTheOldestWithAWarning)
{
    // All strings are built before a pointer is taken: TextValue keeps only the pointer, and a
    // growing vector may move its strings.
    std::vector<std::string> texts;
    for (int i = 0; i < 52; ++i)
        texts.push_back("cmd" + std::to_string(i));
    for (int i = 0; i < 50; ++i) {
        const DataCenterValue record = TextValue(texts[i].c_str());
        ASSERT_EQ(DataCenter_QueuePush(1, &record), 0);
    }
    EXPECT_EQ(DataCenter_QueueFind(1, "cmd0"), 0);
    EXPECT_EQ(DataCenter_QueueFind(1, "cmd49"), 49);
    StdoutCapture capture;
    DataCenterValue record = TextValue(texts[50].c_str());
    // The push still answers 0 although a record was lost; the warning on stdout is the only sign
    // of it.
    ASSERT_EQ(DataCenter_QueuePush(1, &record), 0);
    record = TextValue(texts[51].c_str());
    ASSERT_EQ(DataCenter_QueuePush(1, &record), 0);
    EXPECT_EQ(capture.Take(), "[Warning][DataCenter][FIFO] The first object at queue type 1 is removed\n"
                              "[Warning][DataCenter][FIFO] The first object at queue type 1 is removed\n");
    EXPECT_EQ(DataCenter_QueueFind(1, "cmd0"), 0xFF);
    EXPECT_EQ(DataCenter_QueueFind(1, "cmd1"), 0xFF);
    EXPECT_EQ(DataCenter_QueueFind(1, "cmd2"), 0);
    EXPECT_EQ(DataCenter_QueueFind(1, "cmd51"), 49);
    EXPECT_EQ(DataCenter_QueueFind(0, "cmd2"), 0xFF) << "queues are separate";
}

// The position counts every record, also those the search passes over: the number at 0 and the
// unmarked "open" at 1 still take up places, so the match is at 3. The equal record at 4 is not
// reported, as the first match wins.
TEST_F(DataCenterQueueTest, FindWantsAMarkedTextRecordEqualByteForByte)
{
    const DataCenterValue records[] = {
        U32Value(7, 5),            // not a text
        TextValue("open", 4),      // not marked
        TextValue("Open", 5),      // another text
        TextValue("open", 5),      // the one
        TextValue("open", 1),
    };
    for (const DataCenterValue& record : records)
        ASSERT_EQ(DataCenter_QueuePush(0, &record), 0);
    struct Case {
        const char* text;
        uint8_t position;
    };
    // "ope" and "open " differ from the record only in length, which rules out a prefix comparison
    // in either direction; "Open" shows that case counts.
    const Case cases[] = {{"open", 3}, {"Open", 2}, {"ope", 0xFF}, {"open ", 0xFF}, {"", 0xFF}, {nullptr, 0xFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "<null>");
        EXPECT_EQ(DataCenter_QueueFind(0, c.text), c.position);
    }
    EXPECT_EQ(DataCenter_QueueFind(7, "open"), 0xFF) << "a queue type never used";
    EXPECT_EQ(DataCenter_QueuePush(0, nullptr), -2);
}

TEST_F(DataCenterQueueTest, ARuleCycleSeesARecordOnceAndKeepsOnePushedAfterTheMark)
{
    const DataCenterValue early = TextValue("early", 5);
    const DataCenterValue late = TextValue("late", 5);
    ASSERT_EQ(DataCenter_QueuePush(0, &early), 0);

    // Cycle 1: mark, conditions look, (commit), drop.
    ASSERT_EQ(DataCenter_QueueMark(0, 1), 0);
    ASSERT_EQ(DataCenter_QueueMark(1, 1), 0);
    EXPECT_EQ(DataCenter_QueueFind(0, "early"), 0);
    ASSERT_EQ(DataCenter_QueuePush(0, &late), 0); // pushed during the cycle: flags 5 count as marked
    EXPECT_EQ(DataCenter_QueueFind(0, "late"), 1);
    // The drop compares marks for equality. QueueMark gave early the mark 1, so it goes; late
    // still carries the 5 it was pushed with and stays, although find accepts both. Without that
    // difference a record arriving in mid-cycle would be lost before the next cycle's conditions
    // could see it.
    ASSERT_EQ(DataCenter_QueueDrop(0, 1), 0);
    ASSERT_EQ(DataCenter_QueueDrop(1, 1), 0);
    EXPECT_EQ(DataCenter_QueueFind(0, "early"), 0xFF);
    EXPECT_EQ(DataCenter_QueueFind(0, "late"), 0);

    // Cycle 2: the late record takes part once more, then it is gone.
    ASSERT_EQ(DataCenter_QueueMark(0, 1), 0);
    EXPECT_EQ(DataCenter_QueueFind(0, "late"), 0);
    ASSERT_EQ(DataCenter_QueueDrop(0, 1), 0);
    EXPECT_EQ(DataCenter_QueueFind(0, "late"), 0xFF);
}

// Marks 5 and 3 contain bit 0 as well, so a drop that tested bits would also take b and e. Only a
// and c carry exactly 1; the survivors close up to positions 0, 1 and 2.
TEST_F(DataCenterQueueTest, DropRemovesExactlyTheRecordsWithThatMarkInOrder)
{
    const char* names[] = {"a", "b", "c", "d", "e"};
    const uint8_t marks[] = {1, 5, 1, 0, 3};
    for (int i = 0; i < 5; ++i) {
        const DataCenterValue record = TextValue(names[i], marks[i]);
        ASSERT_EQ(DataCenter_QueuePush(0, &record), 0);
    }
    ASSERT_EQ(DataCenter_QueueDrop(0, 1), 0);
    // Survivors b (5), d (0), e (3); find sees only marks with bit 0 set.
    EXPECT_EQ(DataCenter_QueueFind(0, "b"), 0);
    EXPECT_EQ(DataCenter_QueueFind(0, "d"), 0xFF);
    EXPECT_EQ(DataCenter_QueueFind(0, "e"), 2);
    // Marking overwrites the mark of every queued record. This makes d visible to find, and the
    // following drop with 3 empties the queue.
    ASSERT_EQ(DataCenter_QueueMark(0, 3), 0);
    EXPECT_EQ(DataCenter_QueueFind(0, "d"), 1);
    ASSERT_EQ(DataCenter_QueueDrop(0, 3), 0);
    EXPECT_EQ(DataCenter_QueueFind(0, "b"), 0xFF);
    EXPECT_EQ(DataCenter_QueueDrop(9, 1), 0) << "an unused queue type";
}

// ---------------------------------------------------------------------------------------------

struct DerivedCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    // Has no table of its own here; reads and writes of this type work on the counters of the base
    // type.
    int derived;
    // The type the table is created for, and the one that notifications name.
    int base;
};

// Found by googletest through the argument's namespace, so it has to stay beside DerivedCase;
// otherwise failures would print raw bytes.
void PrintTo(const DerivedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DataCenterDerivedTest : public DataCenterTest, public ::testing::WithParamInterface<DerivedCase> {};

// Objects: 0 plain input, 1 counter (stopped), 2 counter (started), 3 plain input.
TEST_P(DataCenterDerivedTest, ReportsAndSetsTheStartedStateOfTheCounters)
{
    const DerivedCase& c = GetParam();
    AddSlots(1);
    ASSERT_EQ(Create(0, c.base, {0, 1, 1, 0}), 0);
    DataCenterValue started = U32Value(0, 7 | DATACENTER_FLAG_ENABLED, 1);
    DataCenterValue stopped = U32Value(0, 6, 1);
    ASSERT_EQ(DataCenter_SetValues(0, c.base, 1, 1, &stopped), 0);
    ASSERT_EQ(DataCenter_SetValues(0, c.base, 2, 1, &started), 0);

    DataCenterValue values[4];
    // Garbage in the buffer shows whether the read sets the whole payload: if it wrote just one
    // byte, a 0 would come back as 0xCDCDCD00 in the u32 check.
    memset(values, 0xCD, sizeof(values));
    ASSERT_EQ(DataCenter_GetValues(0, c.derived, 0, 4, values), 0);
    const uint8_t expected[] = {0, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(values[i].dataType, DATACENTER_DT_UINT8) << i;
        EXPECT_EQ(values[i].value.u32, expected[i]) << i;
    }

    RecordChanges();
    // Swaps the two counters, starting 1 and stopping 2, and asks the plain inputs to start as
    // well, which has to have no effect.
    const DataCenterValue startAll[4] = {U8Value(1), U8Value(1), U8Value(0), U8Value(1)};
    ASSERT_EQ(DataCenter_SetValues(0, c.derived, 0, 4, startAll), 0);
    // One notification per counter, naming the base type; plain inputs are skipped.
    EXPECT_EQ(changes, (std::vector<RecordedChange>{{1, c.base, 0, 1, 1}, {1, c.base, 0, 2, 2}}));
    EXPECT_TRUE(GetOne(0, c.base, 1).flags & DATACENTER_FLAG_ENABLED);
    EXPECT_FALSE(GetOne(0, c.base, 2).flags & DATACENTER_FLAG_ENABLED);
    EXPECT_EQ(GetOne(0, c.base, 0).flags, 7) << "plain input untouched";
    ASSERT_EQ(DataCenter_GetValues(0, c.derived, 0, 4, values), 0);
    EXPECT_EQ(values[1].value.u8, 1);
    EXPECT_EQ(values[2].value.u8, 0);
}

// A derived read or write hides the errors of the base table: without a table, or past its end,
// the answer is still 0 and a read gives zeros. Callers cannot detect a missing table this way;
// only the unregistered slot is reported.
TEST_P(DataCenterDerivedTest, AnswersZeroWhateverTheUnderlyingReadAnswered)
{
    const DerivedCase& c = GetParam();
    AddSlots(2);
    ASSERT_EQ(Create(0, c.base, {1}), 0);
    DataCenterValue values[2];
    memset(values, 0xCD, sizeof(values));
    EXPECT_EQ(DataCenter_GetValues(1, c.derived, 0, 2, values), 0) << "no table";
    EXPECT_EQ(values[0].dataType, DATACENTER_DT_UINT8);
    EXPECT_EQ(values[0].value.u32, 0u);
    EXPECT_EQ(DataCenter_GetValues(0, c.derived, 0, 2, values), 0) << "range past the table";
    const DataCenterValue on[2] = {U8Value(1), U8Value(1)};
    EXPECT_EQ(DataCenter_SetValues(0, c.derived, 0, 2, on), 0) << "range past the table";
    // The range covers two objects and the table has one. The counter that exists is started all
    // the same.
    EXPECT_TRUE(GetOne(0, c.base, 0).flags & DATACENTER_FLAG_ENABLED);
    EXPECT_EQ(DataCenter_GetValues(3, c.derived, 0, 1, values), -1003) << "unregistered slot";
}

const DerivedCase kDerivedCases[] = {
    {"CounterStartOfDigitalInputs", 38, 0},
    {"CounterStartOfDigitalInputOutputs", 45, 2},
};

INSTANTIATE_TEST_SUITE_P(Types, DataCenterDerivedTest, ::testing::ValuesIn(kDerivedCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
