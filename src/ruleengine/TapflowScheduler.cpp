#include "TapflowScheduler.h"

#include "Clock.h"
#include "TapflowEngine.h"
#include "TapflowParse.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int32_t g_clock = 0;
int64_t g_wallNoted = 0;

// Units sorted by key, so a look-up is a binary search; a cycle looks units up per condition.
// The keys are kept apart in the same order, so the search reads one small array, not a unit
// per step.
TFTimeUnit** g_units = nullptr;
uint32_t* g_unitKeys = nullptr;
uint32_t g_unitCount = 0;
uint32_t g_unitCapacity = 0;

TFHoliday* g_currentHoliday = nullptr;

int64_t WallSeconds()
{
    return Clock().NowUnixMs() / 1000;
}

// A 64-bit sum kept in the 32-bit range of the engine's time values and counts.
int32_t Clamp32(int64_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

void Advance()
{
    int64_t wall = WallSeconds();
    g_clock = Clamp32(static_cast<int64_t>(g_clock) + (wall - g_wallNoted));
    g_wallNoted = wall;
}

struct tm LocalTime(int32_t t)
{
    time_t value = t;
    struct tm out{};
    localtime_r(&value, &out);
    return out;
}

// The first position whose key is not below key. The halving picks its half without a branch:
// the keys a cycle looks up follow no pattern a branch predictor could learn.
uint32_t Position(uint32_t key)
{
    if (g_unitCount == 0)
        return 0;
    const uint32_t* base = g_unitKeys;
    for (uint32_t n = g_unitCount; n > 1; n -= n / 2)
        base = base[n / 2] < key ? base + n / 2 : base;
    return static_cast<uint32_t>(base - g_unitKeys) + (*base < key ? 1 : 0);
}

// The unit at position when it is the one under key, else null.
TFTimeUnit* UnitAt(uint32_t at, uint32_t key)
{
    return at < g_unitCount && g_unitKeys[at] == key ? g_units[at] : nullptr;
}

// The unit under key, tried first where the caller found it last: the table changes only when
// a configuration loads, so a rule cycle's look-ups are one comparison each instead of a search.
TFTimeUnit* FindFrom(uint32_t key, uint32_t* position)
{
    if (TFTimeUnit* unit = UnitAt(*position, key))
        return unit;
    *position = Position(key);
    return UnitAt(*position, key);
}

void ControlCountdown(TFTimeUnit* unit, int action)
{
    if (!unit || unit->kind != TF_UNIT_COUNTDOWN)
        return;
    auto* countdown = static_cast<TFCountdown*>(unit->data);
    switch (action) {
    case TF_TIMER_START:
        if (!countdown->running) {
            countdown->lastUpdate = TF_Now();
            countdown->running = 1;
        }
        break;
    case TF_TIMER_RESTART:
        countdown->remaining = Clamp32(countdown->reload);
        countdown->lastUpdate = TF_Now();
        unit->state = 0;
        countdown->running = 1;
        break;
    case TF_TIMER_STOP:
    case TF_TIMER_RESET:
        countdown->running = 0;
        countdown->remaining = Clamp32(countdown->reload);
        unit->state = 0;
        break;
    default:
        break;
    }
}

void FreeUnit(TFTimeUnit* unit)
{
    if (!unit)
        return;
    if (unit->kind == TF_UNIT_HOLIDAY) {
        auto* holiday = static_cast<TFHoliday*>(unit->data);
        if (holiday == g_currentHoliday)
            g_currentHoliday = nullptr;
        if (holiday)
            free(holiday->ranges);
    } else if (unit->kind != TF_UNIT_COUNTDOWN && unit->kind != TF_UNIT_PERIODIC) {
        printf("[Tapflow]wrong time scheduler type to free\r\n");
    }
    free(unit->data);
    free(unit);
}

TFTimeUnit* NewUnit(int32_t kind, uint32_t key, void* data)
{
    auto* unit = static_cast<TFTimeUnit*>(calloc(1, sizeof(TFTimeUnit)));
    unit->kind = kind;
    unit->key = key;
    unit->data = data;
    return unit;
}

uint8_t TickCountdown(TFCountdown* countdown, int32_t now)
{
    if (countdown->running && countdown->lastUpdate != now) {
        int64_t remaining = static_cast<int64_t>(countdown->remaining) + countdown->lastUpdate - now;
        if (now < countdown->lastUpdate)
            remaining = countdown->reload; // the clock went back: start over
        countdown->remaining = Clamp32(remaining);
        countdown->lastUpdate = now;
    }
    if (countdown->remaining > 0)
        return 0;
    countdown->running = 0;
    return 1;
}

uint64_t HolidayKey(const struct tm& t)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(t.tm_mon + 1)) << 24) +
           (static_cast<uint64_t>(static_cast<uint32_t>(t.tm_mday)) << 18) +
           (static_cast<uint64_t>(static_cast<uint32_t>(t.tm_hour)) << 12) +
           (static_cast<uint64_t>(static_cast<uint32_t>(t.tm_min)) << 6) + static_cast<uint32_t>(t.tm_sec);
}

uint8_t TickHoliday(const TFHoliday* holiday, const struct tm& t)
{
    uint64_t key = HolidayKey(t);
    for (uint32_t i = 0; i < holiday->rangeCount; ++i) {
        if (holiday->ranges[i].startKey <= key && key <= holiday->ranges[i].endKey)
            return 1;
    }
    return 0;
}

uint64_t TimeOfDay(uint32_t hour, uint32_t minute, uint32_t second)
{
    return static_cast<uint64_t>(hour) * 4096 + static_cast<uint64_t>(minute) * 64 + second;
}

uint8_t TickPeriodic(const TFPeriodic* periodic, int32_t now, const struct tm& t)
{
    if (now < periodic->startDate || (!periodic->noEnd && now > periodic->endDate))
        return 0;
    if (periodic->weekPeriod == 0) {
        printf("[Tapflow]periodic event week period error\r\n");
        return 0;
    }
    if ((TF_WeekNumber(now) - periodic->startWeek) % periodic->weekPeriod != 0)
        return 0;
    if (t.tm_wday < 0 || t.tm_wday > 6 || !((periodic->weekMask >> t.tm_wday) & 1u))
        return 0;
    uint64_t tod = TimeOfDay(static_cast<uint32_t>(t.tm_hour), static_cast<uint32_t>(t.tm_min),
                             static_cast<uint32_t>(t.tm_sec));
    return tod >= TimeOfDay(periodic->startHour, periodic->startMinute, periodic->startSecond) &&
                   tod <= TimeOfDay(periodic->endHour, periodic->endMinute, periodic->endSecond)
               ? 1
               : 0;
}

bool IsNamed(mxml_node_t* element, const char* name)
{
    const char* elementName = mxmlGetElement(element);
    return elementName && strcmp(elementName, name) == 0;
}

void ReadRangeEnd(mxml_node_t* element, int first, struct tm* out)
{
    out->tm_mon = static_cast<int>(TF_AttrInteger(element, first)) - 1;
    out->tm_mday = static_cast<int>(TF_AttrInteger(element, first + 1));
    out->tm_hour = static_cast<int>(TF_AttrInteger(element, first + 2));
    out->tm_min = static_cast<int>(TF_AttrInteger(element, first + 3));
    out->tm_sec = static_cast<int>(TF_AttrInteger(element, first + 4));
}

} // namespace

uint32_t TF_WeekNumber(int32_t t)
{
    return (static_cast<uint32_t>(t) - 259200u) / 604800u;
}

void TF_SetTime(const struct tm* local)
{
    if (!local)
        return;
    struct tm copy = *local;
    time_t value = mktime(&copy);
    if (value < 0 || value > INT32_MAX) {
        printf("mktime error!!!\r\n");
        g_clock = 0;
    } else {
        g_clock = static_cast<int32_t>(value);
    }
    g_wallNoted = WallSeconds();
    // A countdown loaded running noted the workstation's clock; counted from there, a run
    // started at a later picked date would expire at once.
    for (uint32_t i = 0; i < g_unitCount; ++i) {
        if (g_units[i]->kind != TF_UNIT_COUNTDOWN)
            continue;
        auto* countdown = static_cast<TFCountdown*>(g_units[i]->data);
        if (countdown->running && countdown->lastUpdate <= g_clock)
            countdown->lastUpdate = g_clock;
    }
}

void TF_UpdateTime(void)
{
    Advance();
}

int32_t TF_Now(void)
{
    Advance();
    return g_clock;
}

void TF_GetTime(struct tm* out)
{
    if (out)
        *out = LocalTime(g_clock);
}

void TF_TimeSchedulerTick(void)
{
    // The clock advances once for the whole tick, and its local time is worked out once: the
    // units then see the second a tick taking no time would show them all, which is what a
    // read per unit shows unless a second turns within the few microseconds of the tick (then
    // the later units catch up on the next tick). A wall-clock read costs more than a unit's
    // update, and the tick has a hundred units and more.
    if (g_unitCount == 0)
        return;
    Advance();
    const int32_t now = g_clock;
    const struct tm t = LocalTime(now);
    for (uint32_t i = 0; i < g_unitCount; ++i) {
        TFTimeUnit* unit = g_units[i];
        switch (unit->kind) {
        case TF_UNIT_COUNTDOWN: unit->state = TickCountdown(static_cast<TFCountdown*>(unit->data), now); break;
        case TF_UNIT_HOLIDAY: unit->state = TickHoliday(static_cast<TFHoliday*>(unit->data), t); break;
        case TF_UNIT_PERIODIC: unit->state = TickPeriodic(static_cast<TFPeriodic*>(unit->data), now, t); break;
        default: printf("[Tapflow]time scheduler unit parsing error!!!\r\n"); break;
        }
    }
}

uint8_t TF_GetTimeUnitState(uint32_t key)
{
    TFTimeUnit* unit = TF_FindTimeUnit(key);
    return unit ? unit->state : 0;
}

void TF_TimerControl(uint32_t key, int action)
{
    ControlCountdown(TF_FindTimeUnit(key), action);
    TF_CallActionCallback(key, action);
}

uint8_t TF_GetTimeUnitStateAt(uint32_t key, uint32_t* position)
{
    TFTimeUnit* unit = FindFrom(key, position);
    return unit ? unit->state : 0;
}

void TF_TimerControlAt(uint32_t key, int action, uint32_t* position)
{
    ControlCountdown(FindFrom(key, position), action);
    TF_CallActionCallback(key, action);
}

int TF_OnTimeSchedulerElement(mxml_node_t* element)
{
    if (TF_IsRefused())
        return 1;
    if (IsNamed(element, "countdown")) {
        auto* countdown = static_cast<TFCountdown*>(calloc(1, sizeof(TFCountdown)));
        countdown->reload = TF_AttrUnsigned(element, 3);
        countdown->remaining = Clamp32(countdown->reload);
        countdown->running = TF_AttrUnsigned(element, 4);
        countdown->lastUpdate = Clamp32(WallSeconds());
        uint32_t key = TF_AttrUnsigned(element, 0);
        TF_AddTimeUnit(key, NewUnit(TF_UNIT_COUNTDOWN, key, countdown));
        return 0;
    }
    if (IsNamed(element, "periodic")) {
        auto* periodic = static_cast<TFPeriodic*>(calloc(1, sizeof(TFPeriodic)));
        periodic->startDate = Clamp32(TF_AttrInteger(element, 3));
        periodic->startWeek = TF_WeekNumber(periodic->startDate);
        periodic->endDate = Clamp32(TF_AttrInteger(element, 4));
        periodic->noEnd = periodic->endDate == 0 ? 1 : 0;
        periodic->weekPeriod = TF_AttrUnsigned(element, 5);
        periodic->weekMask = TF_AttrUnsigned(element, 6);
        periodic->startHour = TF_AttrUnsigned(element, 7);
        periodic->startMinute = TF_AttrUnsigned(element, 8);
        periodic->startSecond = TF_AttrUnsigned(element, 9);
        periodic->endHour = TF_AttrUnsigned(element, 10);
        periodic->endMinute = TF_AttrUnsigned(element, 11);
        periodic->endSecond = TF_AttrUnsigned(element, 12);
        uint32_t key = TF_AttrUnsigned(element, 0);
        TF_AddTimeUnit(key, NewUnit(TF_UNIT_PERIODIC, key, periodic));
        return 0;
    }
    if (IsNamed(element, "holiday")) {
        uint32_t qty = 0;
        g_currentHoliday = nullptr;
        if (!TF_ReadCount(element, 3, &qty))
            return 1;
        auto* holiday = static_cast<TFHoliday*>(calloc(1, sizeof(TFHoliday)));
        holiday->capacity = qty;
        holiday->ranges = static_cast<TFHolidayRange*>(calloc(qty ? qty : 1, sizeof(TFHolidayRange)));
        uint32_t key = TF_AttrUnsigned(element, 0);
        TF_AddTimeUnit(key, NewUnit(TF_UNIT_HOLIDAY, key, holiday));
        g_currentHoliday = holiday;
        return 0;
    }
    if (IsNamed(element, "day")) {
        TFHoliday* holiday = g_currentHoliday;
        if (!holiday || holiday->rangeCount >= holiday->capacity)
            return 1;
        TFHolidayRange* range = &holiday->ranges[holiday->rangeCount++];
        ReadRangeEnd(element, 1, &range->start);
        ReadRangeEnd(element, 6, &range->end);
        // Worked out once here: every tick compares the clock with every range.
        range->startKey = HolidayKey(range->start);
        range->endKey = HolidayKey(range->end);
        return 0;
    }
    return 1;
}

void TF_AddTimeUnit(uint32_t key, TFTimeUnit* unit)
{
    if (!unit)
        return;
    unit->key = key;
    uint32_t at = Position(key);
    if (at < g_unitCount && g_unitKeys[at] == key) {
        FreeUnit(g_units[at]);
        g_units[at] = unit;
    } else {
        if (g_unitCount == g_unitCapacity) {
            uint32_t capacity = g_unitCapacity ? g_unitCapacity * 2 : 16;
            auto* grown = static_cast<TFTimeUnit**>(realloc(g_units, capacity * sizeof(TFTimeUnit*)));
            if (grown)
                g_units = grown;
            auto* grownKeys = static_cast<uint32_t*>(realloc(g_unitKeys, capacity * sizeof(uint32_t)));
            if (grownKeys)
                g_unitKeys = grownKeys;
            if (!grown || !grownKeys) {
                FreeUnit(unit);
                printf("[Tapflow]time scheduler hash set error@@@\r\n ");
                return;
            }
            g_unitCapacity = capacity;
        }
        memmove(&g_units[at + 1], &g_units[at], (g_unitCount - at) * sizeof(TFTimeUnit*));
        memmove(&g_unitKeys[at + 1], &g_unitKeys[at], (g_unitCount - at) * sizeof(uint32_t));
        g_units[at] = unit;
        g_unitKeys[at] = key;
        ++g_unitCount;
    }
    if (TF_FindTimeUnit(key) != unit)
        printf("[Tapflow]time scheduler hash set error@@@\r\n ");
}

TFTimeUnit* TF_FindTimeUnit(uint32_t key)
{
    return UnitAt(Position(key), key);
}

uint32_t TF_GetTimeUnitCount(void)
{
    return g_unitCount;
}

void TF_NewTimeUnitTable(void)
{
    TF_FreeTimeUnits();
    TF_FreeTimeUnitTable();
}

void TF_FreeTimeUnits(void)
{
    for (uint32_t i = 0; i < g_unitCount; ++i)
        FreeUnit(g_units[i]);
    g_unitCount = 0;
    g_currentHoliday = nullptr;
}

void TF_FreeTimeUnitTable(void)
{
    TF_FreeTimeUnits();
    free(g_units);
    g_units = nullptr;
    free(g_unitKeys);
    g_unitKeys = nullptr;
    g_unitCapacity = 0;
}
