#pragma once
// The rule engine's own clock and its table of time units (countdowns, holiday lists, weekly
// schedules), read from the TimeScheduler section and brought up to date once a rule cycle.
// The clock is simulated: it is set to a picked local time and then runs on with the
// workstation's clock (the clock seam, src/platform/Clock.h). Local time follows TZ.

#include <mxml.h>
#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { TF_UNIT_COUNTDOWN = 0, TF_UNIT_HOLIDAY = 1, TF_UNIT_PERIODIC = 2 };

/* Timer actions, as the set actions name them. */
enum { TF_TIMER_START = 2, TF_TIMER_STOP = 3, TF_TIMER_RESET = 4, TF_TIMER_RESTART = 5 };

typedef struct TFCountdown {
    uint32_t reload;
    int32_t remaining;
    uint32_t running;
    int32_t lastUpdate; /* a time value */
} TFCountdown;

/* Second, minute, hour, day of month and month (0-11) in use; no year. */
typedef struct TFHolidayRange {
    struct tm start;
    struct tm end;
    uint64_t startKey;    /* start and end in the form a tick compares, set with them */
    uint64_t endKey;
} TFHolidayRange;

typedef struct TFHoliday {
    uint32_t rangeCount;  /* ranges read so far */
    uint32_t capacity;    /* the holiday's qty */
    TFHolidayRange* ranges;
} TFHoliday;

typedef struct TFPeriodic {
    uint32_t noEnd;
    int32_t startDate;
    uint32_t startWeek;
    int32_t endDate;
    uint32_t weekPeriod;
    uint32_t weekMask;    /* bit n: day n of the week, 0 Sunday */
    uint32_t startHour, startMinute, startSecond;
    uint32_t endHour, endMinute, endSecond;
} TFPeriodic;

typedef struct TFTimeUnit {
    int32_t kind;         /* TF_UNIT_* */
    uint32_t key;
    void* data;           /* the kind's record, owned */
    uint8_t state;        /* 1 active or expired */
} TFTimeUnit;

/* Sets the clock to a local time (tm_isdst as mktime takes it; -1 lets the library decide).
   A time with no 32-bit time value prints "mktime error!!!" and sets 0. Running countdowns
   whose last update is not later than the new clock count on from it. */
void TF_SetTime(const struct tm* local);
/* Advances the clock by the workstation seconds since the last advance. */
void TF_UpdateTime(void);
int32_t TF_Now(void);
/* The clock as broken-down local time; does not advance it. */
void TF_GetTime(struct tm* out);

void TF_TimeSchedulerTick(void);
/* The unit's state; 0 for a key with no unit. */
uint8_t TF_GetTimeUnitState(uint32_t key);
/* Controls the countdown under key (a missing or other unit changes nothing), then calls the
   action callback with (key, action) for every action. */
void TF_TimerControl(uint32_t key, int action);
/* The same two, looking first at *position, where the caller's last look-up of key found its
   unit, and keeping there where it was found this time. Any value is a safe start. */
uint8_t TF_GetTimeUnitStateAt(uint32_t key, uint32_t* position);
void TF_TimerControlAt(uint32_t key, int action, uint32_t* position);

int TF_OnTimeSchedulerElement(mxml_node_t* element);

/* The table owns its units; a key already present is replaced and the old unit freed. */
void TF_AddTimeUnit(uint32_t key, TFTimeUnit* unit);
TFTimeUnit* TF_FindTimeUnit(uint32_t key);
uint32_t TF_GetTimeUnitCount(void);
void TF_NewTimeUnitTable(void);
void TF_FreeTimeUnits(void);
void TF_FreeTimeUnitTable(void);

/* Whole weeks since Sunday 1970-01-04 00:00 UTC. */
uint32_t TF_WeekNumber(int32_t t);

#ifdef __cplusplus
}
#endif
