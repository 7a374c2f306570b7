/*
 * Runs the rule engine's cycle. TF_RunCycle brings the clock and time units up to date, marks the
 * queues, freezes the store, evaluates the rules in table order, then commits the store and drops
 * the marks. Each evaluation descends from rule to part, to group, to object; a non-zero code
 * climbs back up and ends that rule alone. The IF part's result picks the THEN or the ELSE part.
 * Edge and repeat memory lives in the loaded objects themselves (previous, compSlot, lastCycle),
 * so evaluating an object more or less often changes what it reports later.
 */
#include "Clock.h"
#include "DataCenter.h"
#include "TapflowEngine.h"
#include "TapflowParse.h"
#include "TapflowScheduler.h"

#include <cstdio>
#include <cstring>

namespace {

// Raised before the rules run, so the first cycle evaluates as number 1. Wrapping to 0 does no
// harm, as EvaluateRepeatMessage only looks at the unsigned difference.
uint32_t g_cycleCount = 0;

// Within a rule cycle the repeated messages share one reading of the wall clock, taken when the
// first of them needs it: they fall due as they would if the cycle took no time, and a cycle
// with many of them pays one read instead of one each (a read costs more than a message's
// whole evaluation). Outside a cycle each evaluation reads the clock itself.
bool g_inCycle = false;
// TF_RunCycle clears this at the start of a cycle; left set, the messages would go on using the
// previous cycle's second.
bool g_haveCycleSeconds = false;
uint32_t g_cycleSeconds = 0;

uint32_t MessageSeconds()
{
    if (g_inCycle && g_haveCycleSeconds)
        return g_cycleSeconds;
    // Milliseconds are cut down to whole seconds: 1999 gives 1.
    const uint32_t now = static_cast<uint32_t>(Clock().NowUnixMs() / 1000);
    if (g_inCycle) {
        g_cycleSeconds = now;
        g_haveCycleSeconds = true;
    }
    return now;
}

// These two codes share the return path with the store's own error codes, so callers may only test
// for non-zero.
constexpr int kRefused = 1;
constexpr int kMissing = 2;

// The store names objects by an 8-bit slot and a 16-bit index; a larger number from the file
// names no object rather than another one.
int CheckAddress(uint32_t slot, uint32_t index)
{
    // Without these tests the casts in ReadOne would wrap: slot 256 would read slot 0, and index
    // 65536 would read index 0.
    if (slot > 0xFF)
        return DATACENTER_ERR_NOT_FOUND;
    if (index > 0xFFFF)
        return DATACENTER_ERR_RANGE;
    return 0;
}

// DataCenter_Read and DataCenter_GetValues both fit this type, which lets ReadOne serve either.
typedef int (*StoreReader)(uint8_t, int, uint16_t, uint16_t, DataCenterValue*);

// One value record into value (zeroed first, and its text freed: the engine reads no texts).
int ReadOne(StoreReader reader, uint32_t slot, int32_t dataType, uint32_t index, DataCenterValue* value)
{
    *value = DataCenterValue{};
    // The record is zeroed before this test, so a refused address leaves the caller zeros and not
    // stack contents.
    if (int rc = CheckAddress(slot, index))
        return rc;
    int rc = reader(static_cast<uint8_t>(slot), dataType, static_cast<uint16_t>(index), 1, value);
    // Done before the code is returned, so a text that came with an error is released too. Callers
    // may look at the type afterwards but must not follow the text pointer.
    if (value->dataType == DATACENTER_DT_STRING)
        DataCenter_FreeTexts(value, 1);
    return rc;
}

// Relies on the string, date and time types being numbered without other types between them.
bool IsTextDateOrTime(const DataCenterValue& value)
{
    return value.dataType >= DATACENTER_DT_STRING && value.dataType <= DATACENTER_DT_TIME;
}

// False means the type has no numeric form; the operand is then left zeroed. Otherwise isFloat
// tells which of the two number fields counts.
bool ToOperand(const DataCenterValue& value, TFCompareOperand* out)
{
    *out = TFCompareOperand{};
    switch (value.dataType) {
    case DATACENTER_DT_UINT8: out->integer = value.value.u8; return true;
    case DATACENTER_DT_NONE:
    case DATACENTER_DT_UINT16:
    case DATACENTER_DT_UINT32: out->integer = value.value.u32; return true;
    case DATACENTER_DT_INT32: out->integer = value.value.i32; return true;
    case DATACENTER_DT_FLOAT:
        out->isFloat = 1;
        out->real = value.value.f32;
        return true;
    default: return false;
    }
}

float AsFloat(const TFCompareOperand& operand)
{
    // A float holds whole numbers exactly only up to 16777216, so 16777217 compares equal to it
    // once the other side is a float.
    return operand.isFloat ? operand.real : static_cast<float>(operand.integer);
}

// One operand code in one form; a comparison with a NaN is false by the float rules.
template <typename T>
int CompareInForm(T a, T b, uint32_t operand, const char* error)
{
    switch (operand) {
    case 0: return a < b;
    case 1: return a <= b;
    case 2: return a == b;
    case 3: return a > b;
    case 4: return a >= b;
    default: printf("%s", error); return 0;
    }
}

// Kinds 0 and 3 compare the stored value with a constant, kind 2 with a second stored value. On an
// error neither the result nor the hysteresis latch is touched, so both keep their last state.
int EvaluateComparison(TFComparison* comparison, uint8_t* result)
{
    DataCenterValue firstValue;
    int rc = ReadOne(DataCenter_GetValues, comparison->slot, comparison->dataType, comparison->index, &firstValue);
    TFCompareOperand first{};
    TFCompareOperand second{};
    switch (comparison->compKind) {
    case 0:
    case 3:
        // A store error takes precedence over the refusal, so the log shows the read's own code.
        if (comparison->constantKind == TF_CONST_NONE)
            return rc ? rc : kRefused;
        // Both forms of the constant are copied; isFloat decides which one TF_CompareValues uses.
        second.isFloat = comparison->constantKind == TF_CONST_FLOAT;
        second.integer = comparison->constant;
        second.real = comparison->constantFloat;
        break;
    case 2: {
        DataCenterValue secondValue;
        rc = ReadOne(DataCenter_GetValues, comparison->compSlot, comparison->compDataType, comparison->compIndex,
                     &secondValue);
        if (rc)
            return rc;
        if (!ToOperand(secondValue, &second))
            return kRefused;
        break;
    }
    case 1:
        return rc ? rc : kRefused; // percentages are turned into constants by the writer
    default:
        printf("[Tapflow]wrong compared data type (not percentage,other io or constant)\r\n");
        return rc ? rc : kRefused;
    }
    if (rc)
        return rc;
    if (!ToOperand(firstValue, &first))
        return kRefused;
    uint8_t outcome = static_cast<uint8_t>(TF_CompareValues(&first, &second, comparison->operand));
    // In kind 3, compSlot is a latch and not an address: 0 is armed, 1 has fired. With "> 50" and
    // hysteresis 2, a value of 51 gives 1 and latches; 49 gives 0 and stays latched; 47 is below
    // 48, so it gives 0 and rearms; the next 51 gives 1 again.
    if (comparison->compKind == 3) {
        if (comparison->compSlot == 1) {
            // A latched comparison reports 0 even on the evaluation that rearms it, so one
            // crossing yields a single 1.
            outcome = 0;
            float value = AsFloat(first);
            float constant = AsFloat(second);
            bool rearm;
            // The band lies on the far side of the constant: "< 10" with hysteresis 1 rearms above
            // 11, and exactly 11 stays latched.
            if (comparison->operand == 0)
                rearm = value > constant + comparison->hysteresis;
            else if (comparison->operand == 3)
                rearm = value < constant - comparison->hysteresis;
            else {
                printf("[Hysteresis] wrong operand!!!\r\n");
                // For the other operands the hysteresis is not used: the latch opens as soon as
                // the comparison stops holding.
                rearm = TF_CompareValues(&first, &second, comparison->operand) == 0;
            }
            if (rearm)
                comparison->compSlot = 0;
        } else if (outcome) {
            comparison->compSlot = 1;
        }
    }
    *result = outcome;
    return 0;
}

// Sends at once when the message starts running, then again after each servicePeriod seconds while
// it runs in consecutive cycles. With period 10, a send at second 1000 is followed by one at 1010;
// a skipped cycle makes the next run a new start. Period 0 sends once per unbroken run.
int EvaluateRepeatMessage(TFRepeatMessage* message)
{
    uint32_t cycle = TF_GetCycleCount();
    // hasRun guards the very first run: in cycle 1 a zeroed lastCycle also gives a difference of
    // 1, and a message without a period would then be taken as already sent.
    if (message->hasRun && cycle - message->lastCycle == 1) {
        if (message->servicePeriod == 0) {
            // Noted although nothing is sent. Otherwise a message sent in cycle 5 would show a gap
            // of 2 in cycle 7 and go out again.
            message->lastCycle = cycle;
            return 0;
        }
    } else {
        // Measured from 0, the elapsed time is the whole Unix time, so the message falls due at
        // once.
        message->lastSend = 0;
    }
    message->lastCycle = cycle;
    message->hasRun = 1;
    // Read only here: a message without a period that ran on the cycle before needs no clock.
    uint32_t now = MessageSeconds();
    if (now - message->lastSend >= message->servicePeriod) {
        void* context = nullptr;
        TFEventCallback callback = TF_CurrentEventCallback(&context);
        // lastSend is not moved here, so a message with a period is still due on the next cycle.
        if (!callback)
            return kRefused;
        callback(message->text, 9, context);
        message->lastSend = now;
    }
    return 0;
}

// A null text still demands a registered callback but raises no event, which is how TF_OBJ_NOTHING
// uses it.
int RaiseEvent(const char* text, int kind)
{
    void* context = nullptr;
    TFEventCallback callback = TF_CurrentEventCallback(&context);
    if (!callback)
        return kRefused;
    if (text)
        callback(text, kind, context);
    return 0;
}

bool IsCounterAction(uint32_t action)
{
    // The numbers 2, 3, 4 and 5 are start, stop, reset and restart.
    return action >= 2 && action <= 5;
}

// Actions 2-5 refuse data types from 54 on (except the timer) with their own message.
bool RefuseUnboundDataType(const TFSetAction* action)
{
    if (!IsCounterAction(action->action) || action->dataType == static_cast<int32_t>(TF_TIMER_DATA_TYPE))
        return false;
    uint32_t dataType = static_cast<uint32_t>(action->dataType);
    // The sign is tested apart from the bound. A type of -1, as TF_AttrDataType gives for numbers
    // outside int32, is refused here and printed as 4294967295.
    if (action->dataType >= 0 && dataType < TF_SET_DATA_TYPE_BOUND)
        return false;
    switch (action->action) {
    case 2: printf("[Tapflow][E_ACT_SETTING_START] mis-matched datatype:%u(%u)\n", dataType, TF_SET_DATA_TYPE_BOUND); break;
    case 3: printf("[Tapflow][E_ACT_SETTING_STOP] mis-matched datatype:%u(%u)\n", dataType, TF_SET_DATA_TYPE_BOUND); break;
    case 4: printf("[Tapflow][E_ACT_SETTING_RESET] mis-matched datatype:%u(%u)\n", dataType, TF_SET_DATA_TYPE_BOUND); break;
    default: printf("[Tapflow][E_ACT_SETTING_RESTART] mis-matched datatype:%u(total:%u)\n", dataType, TF_SET_DATA_TYPE_BOUND); break;
    }
    return true;
}

// The casts here and in SetOne lose nothing only because StoreSetAction has run CheckAddress
// first.
int StageOne(const TFSetAction* action, const DataCenterValue* value)
{
    return DataCenter_WriteStaged(static_cast<uint8_t>(action->slot), action->dataType,
                                  static_cast<uint16_t>(action->index), 1, value);
}

int SetOne(const TFSetAction* action, const DataCenterValue* value)
{
    return DataCenter_SetValues(static_cast<uint8_t>(action->slot), action->dataType,
                                static_cast<uint16_t>(action->index), 1, value);
}

// Reads the record, changes part of it and writes it back, so that what an action does not mean to
// change survives. Actions 0 to 4 go through the staged write, 6 to 8 through
// DataCenter_SetValues.
int StoreSetAction(TFSetAction* action)
{
    if (int rc = CheckAddress(action->slot, action->index))
        return rc;
    DataCenterValue value;
    switch (action->action) {
    case 0:
    case 1: {
        ReadOne(DataCenter_Read, action->slot, action->dataType, action->index, &value);
        if (IsTextDateOrTime(value))
            return kRefused;
        value.value.bytes[0] = action->action == 0 ? 1 : 0;
        return StageOne(action, &value);
    }
    case 2:
    case 3: {
        const bool start = action->action == 2;
        int rc = ReadOne(DataCenter_Read, action->slot, action->dataType, action->index, &value);
        if (rc) {
            printf(start ? "[Tapflow]start counter set object error" : "[Tapflow]stop counter set object error");
            return rc;
        }
        // Start and stop change a single flag bit; the count goes back as it was read.
        if (start)
            value.flags |= DATACENTER_FLAG_ENABLED;
        else
            value.flags &= static_cast<uint8_t>(~DATACENTER_FLAG_ENABLED);
        return StageOne(action, &value);
    }
    case 4: {
        int rc = ReadOne(DataCenter_Read, action->slot, action->dataType, action->index, &value);
        if (rc) {
            printf("[Tapflow]reset counter set object error");
            return rc;
        }
        if (IsTextDateOrTime(value))
            return kRefused;
        DataCenterAttribute attribute{};
        // Reset takes its new value from the object's attribute 2. The raw bytes are copied, while
        // the record keeps its own type and flags.
        rc = DataCenter_GetAttribute(static_cast<uint8_t>(action->slot), action->dataType,
                                     static_cast<uint16_t>(action->index), 2, &attribute);
        if (rc) {
            printf("[Tapflow]reset counter set attribute error");
            return rc;
        }
        // A text attribute comes with memory of its own, which has to be freed before the refusal.
        if (attribute.dataType == DATACENTER_DT_STRING) {
            DataCenter_FreeAttributeTexts(&attribute, 1);
            return kRefused;
        }
        memcpy(value.value.bytes, attribute.value.bytes, sizeof value.value.bytes);
        rc = StageOne(action, &value);
        if (rc)
            printf("[Tapflow]reset counter set DC error\r\n");
        return rc;
    }
    case 5:
        // Restart exists for timers only, and TF_ExecuteSetAction has handled those before coming
        // here.
        return kRefused;
    case 6:
    case 7:
    case 8: {
        ReadOne(DataCenter_GetValues, action->slot, action->dataType, action->index, &value);
        if (IsTextDateOrTime(value))
            return kRefused;
        // Action 6 cuts the number to the register's type: 300 into an 8-bit register leaves 44,
        // and 70000 into a 16-bit one leaves 4464. Actions 7 and 8 store all 32 bits whatever the
        // type.
        if (action->action == 6) {
            // The register's own width: a DWORD register set to 70000 keeps 70000.
            if (value.dataType == DATACENTER_DT_UINT8)
                value.value.u8 = static_cast<uint8_t>(action->value);
            else if (value.dataType == DATACENTER_DT_UINT16)
                value.value.u16 = static_cast<uint16_t>(action->value);
            else
                value.value.u32 = action->value;
        } else {
            value.value.u32 = action->value;
        }
        return SetOne(action, &value);
    }
    default:
        printf("[Tapflow]setting action type error\r\n");
        return kRefused;
    }
}

} // namespace

uint32_t TF_GetCycleCount(void)
{
    return g_cycleCount;
}

int TF_CompareValues(const TFCompareOperand* first, const TFCompareOperand* second, uint32_t operand)
{
    if (!first || !second)
        return 0;
    // One float operand is enough to compare both as floats, so integer 3 against 2.5 is not cut
    // to 3 against 2. Two integers stay exact.
    if (first->isFloat || second->isFloat)
        return CompareInForm(AsFloat(*first), AsFloat(*second), operand, "[Tapflow]float compare error\r\n");
    return CompareInForm(first->integer, second->integer, operand, "[Tapflow]long long compare error\r\n");
}

// Works out one condition and keeps the answer in condition->result. The types that look for a
// change use previous as their memory, so they depend on being evaluated regularly.
int TF_EvaluateCondition(TFLogicCondition* condition)
{
    if (!condition)
        return kMissing;
    DataCenterValue value;
    int rc = 0;
    uint32_t v = 0;
    uint8_t result = 0;
    switch (condition->conditionType) {
    case 0: case 1: case 2: case 3: case 4: case 9: case 10: case 11:
        rc = ReadOne(DataCenter_Read, condition->slot, condition->dataType, condition->index, &value);
        if (rc == 0 && IsTextDateOrTime(value))
            return kRefused;
        v = value.value.u32;
        // With previous starting at 0, the values 0, 5, 5, 0 give 0, 0, 0, 1 for type 2, 0, 1, 0,
        // 0 for type 3 and 0, 1, 0, 1 for type 4. The result must be worked out before previous is
        // overwritten. Types 0, 9 and 10 take the default.
        switch (condition->conditionType) {
        case 1:
        case 11: result = v == 0; break;
        case 2: result = v == 0 && condition->previous != 0; condition->previous = v; break;
        case 3: result = v != 0 && condition->previous == 0; condition->previous = v; break;
        case 4: result = v != condition->previous; condition->previous = v; break;
        default: result = v != 0; break;
        }
        break;
    case 5:
    case 6:
        // index is the time unit's key, and unitPosition remembers where it was last found. The
        // state was set by this cycle's scheduler tick; an unknown key counts as 0.
        result = TF_GetTimeUnitStateAt(condition->index, &condition->unitPosition);
        break;
    case 7:
        // True on the first evaluation only: nothing here sets previous back to 0.
        result = condition->previous == 0;
        condition->previous = 1;
        break;
    case 8:
    case 14:
        // Type 8 reads slot 0 whatever slot the condition carries.
        rc = ReadOne(DataCenter_GetValues, condition->conditionType == 8 ? 0 : condition->slot, condition->dataType,
                     condition->index, &value);
        if (rc == 0 && IsTextDateOrTime(value))
            return kRefused;
        v = value.value.u32;
        if (condition->conditionType == 8) {
            result = v != 0;
        } else if (v == 0) {
            result = 0;
            condition->previous = 0;
        } else {
            // Type 14 fires once per non-zero stretch: 7, 9, 0, 4 give 1, 0, 0, 1. Here previous
            // is a plain fired mark and not the last value.
            result = condition->previous == 0;
            condition->previous = 1;
        }
        break;
    case 12:
    case 13:
    case 15:
        // dataType is passed as the first argument of the queue search, and 0xFF is its answer for
        // no match. A condition without text is false and does not search.
        result = condition->text && DataCenter_QueueFind(condition->dataType, condition->text) != 0xFF;
        break;
    default:
        printf("[Tapflow]logic condition type error:%d\r\n", static_cast<int>(condition->conditionType));
        return kRefused;
    }
    // Stored even when the read failed; TF_EvaluateObject passes it on only if the code is 0.
    condition->result = result;
    return rc;
}

// Timers are split off before the store is addressed, since their index is a time unit key and may
// exceed the store's 16 bits.
int TF_ExecuteSetAction(TFSetAction* action)
{
    if (!action)
        return kMissing;
    if (RefuseUnboundDataType(action))
        return kRefused;
    if (action->dataType == static_cast<int32_t>(TF_TIMER_DATA_TYPE)) {
        if (!IsCounterAction(action->action))
            return kRefused; // ON, OFF and the set actions name no countdown state
        // The action number is handed over unchanged, so 2 to 5 must keep the meaning the
        // scheduler gives them. If the key names no countdown, no timer changes, yet the action
        // callback is still called and the result is 0.
        TF_TimerControlAt(action->index, static_cast<int>(action->action), &action->unitPosition);
        return 0;
    }
    // Data types past the store's last type but under the bound reach no object.
    if (action->dataType > DATACENTER_MAX_TYPE && static_cast<uint32_t>(action->dataType) < TF_SET_DATA_TYPE_BOUND)
        return kRefused;
    return StoreSetAction(action);
}

// objectType decides how payload is cast, so the two must be set together. The object's result is
// written only for conditions and comparisons that succeed; after an error it keeps its earlier
// value.
int TF_EvaluateObject(TFEngineObject* object)
{
    if (!object)
        return kMissing;
    switch (object->objectType) {
    case TF_OBJ_CONDITION: {
        auto* condition = static_cast<TFLogicCondition*>(object->payload);
        int rc = TF_EvaluateCondition(condition);
        // A null payload has already come back as kMissing, so condition is followed only after
        // success.
        if (rc == 0)
            object->result = condition->result;
        return rc;
    }
    case TF_OBJ_COMPARISON: {
        auto* comparison = static_cast<TFComparison*>(object->payload);
        if (!comparison)
            return kMissing;
        uint8_t result = 0;
        int rc = EvaluateComparison(comparison, &result);
        if (rc == 0) {
            comparison->result = result;
            object->result = result;
        }
        return rc;
    }
    case TF_OBJ_SET_ACTION:
        return TF_ExecuteSetAction(static_cast<TFSetAction*>(object->payload));
    case TF_OBJ_REPEAT_MESSAGE: {
        auto* message = static_cast<TFRepeatMessage*>(object->payload);
        return message ? EvaluateRepeatMessage(message) : kMissing;
    }
    case TF_OBJ_MESSAGE:
    case TF_OBJ_STATUS_MESSAGE: {
        auto* message = static_cast<TFMessageAction*>(object->payload);
        return message ? RaiseEvent(message->text, message->kind) : kMissing;
    }
    case TF_OBJ_NOTHING:
        return RaiseEvent(nullptr, 0);
    default:
        return kRefused;
    }
}

// Evaluates every object in order before looking at any path, so edge memory advances even for
// objects that cannot change the outcome. The first error skips the remaining objects.
int TF_EvaluateGroup(TFEngineGroup* group)
{
    if (!group)
        return kMissing;
    if (group->objectCount == 0)
        return kRefused;
    for (uint32_t i = 0; i < group->objectCount; ++i) {
        int rc = TF_EvaluateObject(&group->objects[i]);
        if (rc) {
            // The code ends only the current rule: TF_RunCycle discards it and goes on to the next
            // one.
            printf("[Tapflow] type %d group :%d parsing error\r\n", static_cast<int>(group->type),
                   static_cast<int>(group->index));
            printf("[Tapflow]error code = %d\r\n", rc);
            printf("[Tapflow] Stop Tapflow engine\r\n");
            return rc;
        }
    }
    // Only groups of type 0 have a logical result; for the others, running the objects was the
    // whole job.
    if (group->type != 0)
        return 0;
    group->result = 0;
    // Paths are alternatives and the terms within one must all hold. With object results 1, 0, 1,
    // the path {0, 1} fails and the path {2} makes the group true. A path without terms holds.
    for (uint32_t p = 0; p < group->pathCount && !group->result; ++p) {
        const TFEnginePath& path = group->paths[p];
        bool holds = true;
        for (uint32_t t = 0; t < path.termCount && holds; ++t) {
            uint32_t index = path.terms[t].index;
            if (index >= group->objectCount)
                return kMissing;
            holds = group->objects[index].result == 1;
        }
        if (holds)
            group->result = 1;
    }
    return 0;
}

// The group a part names: trigger groups for IF, event groups for THEN and ELSE.
static TFEngineGroup* PartGroup(const TFRuleTables& tables, const TFEnginePart* part, uint32_t index)
{
    // An index beyond its table gives null, which TF_EvaluatePart reports as kMissing.
    if (part->kind == TF_PART_IF)
        return index < tables.triggerGroupCount ? &tables.triggerGroups[index] : nullptr;
    return index < tables.eventGroupCount ? &tables.eventGroups[index] : nullptr;
}

int TF_EvaluatePart(TFEnginePart* part)
{
    if (!part)
        return kMissing;
    const TFRuleTables& tables = *TF_GetRuleList();
    // All used groups run first, because the paths below only read the results these evaluations
    // leave behind.
    for (uint32_t i = 0; i < part->usedGroupCount; ++i) {
        TFEngineGroup* group = PartGroup(tables, part, part->usedGroups[i]);
        if (!group || !group->present)
            return kMissing;
        if (int rc = TF_EvaluateGroup(group))
            return rc;
    }
    // For THEN and ELSE the actions have now run, and there is no result to combine.
    if (part->kind != TF_PART_IF)
        return 0;
    part->result = 0;
    for (uint32_t p = 0; p < part->pathCount && !part->result; ++p) {
        const TFEnginePath& path = part->paths[p];
        bool holds = true;
        for (uint32_t t = 0; t < path.termCount && holds; ++t) {
            // A term names its group by table index, not by its place in usedGroups. A group
            // missing from usedGroups would contribute its result from an earlier evaluation.
            TFEngineGroup* group = PartGroup(tables, part, path.terms[t].index);
            if (!group || !group->present)
                return kMissing;
            // The exclusive or flips the result of a negated term: a group result of 0 with
            // negated 1 holds, 1 with 1 does not.
            holds = (group->result ^ path.terms[t].negated) != 0;
        }
        if (holds)
            part->result = 1;
    }
    return 0;
}

int TF_EvaluateRule(TFEngineRule* rule)
{
    if (!rule)
        return kMissing;
    // A null IF part returns kMissing here, which is what makes reading its result below possible.
    // On an error neither THEN nor ELSE runs.
    if (int rc = TF_EvaluatePart(rule->ifPart))
        return rc;
    return TF_EvaluatePart(rule->ifPart->result ? rule->thenPart : rule->elsePart);
}

void TF_RunCycle(void)
{
    // Time moves first, so the time conditions of this cycle see the states of the current second.
    TF_UpdateTime();
    TF_TimeSchedulerTick();
    DataCenter_QueueMark(0, 1);
    DataCenter_QueueMark(1, 1);
    // A failed freeze is only reported; the rules still run.
    if (DataCenter_FreezeAll() != 0)
        printf("[Tapflow]data center freeze error!!!\r\n");
    ++g_cycleCount;
    TFRuleTables* tables = TF_GetRuleList();
    g_inCycle = true;
    g_haveCycleSeconds = false;
    // Return codes are dropped on purpose of the loop: one failing rule must not keep the later
    // ones from running.
    for (uint32_t i = 0; i < tables->ruleCount; ++i)
        (void)TF_EvaluateRule(&tables->rules[i]);
    // Cleared so that evaluations outside a cycle read the clock again.
    g_inCycle = false;
    // Comes after the last rule, so the commit covers the staged writes of the whole cycle. The
    // queue drops then use the same numbers as the marks above.
    DataCenter_CommitAll();
    DataCenter_QueueDrop(0, 1);
    DataCenter_QueueDrop(1, 1);
}
