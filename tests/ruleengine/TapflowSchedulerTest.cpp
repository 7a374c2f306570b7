/*
 * Checks countdowns, weekly schedules and holiday lists against a simulated time of day. A test
 * loads units from XML, picks a local time with TF_SetTime, advances the fixture's clock where
 * time must pass, and calls TF_TimeSchedulerTick before it reads a state, because the tick is what
 * brings states up to date. The scheduler suite runs once in UTC and once in a zone with daylight
 * saving. Times in the XML are computed with mktime, so they have to be built in the test body,
 * after the zone is set.
 */
#include "TapflowTestSupport.h"

#include "TapflowScheduler.h"

#include <ctime>

namespace {

// A zone with daylight saving that needs no zone database: CET, CEST from the last Sunday of
// March 02:00 to the last Sunday of October 03:00.
const char kBerlin[] = "CET-1CEST,M3.5.0,M10.5.0/3";

// Values go in unnormalised, so a day past the month's end is allowed: March 32 becomes April 1
// once mktime sees it. The -1 for tm_isdst lets mktime work out whether summer time applies.
struct tm Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    struct tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return t;
}

// The result depends on the zone in force at the moment of the call. It fits 32 bits for dates up
// to January 2038.
int32_t LocalSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    struct tm t = Local(year, month, day, hour, minute, second);
    return static_cast<int32_t>(mktime(&t));
}

// The tests pass 0 as start or end for a schedule without that bound. Bit 0 of the mask is Sunday,
// so 0x02 is Monday and 0x7F is every day.
std::string Periodic(int index, int32_t start, int32_t end, int period, int mask, const char* from, const char* to)
{
    // Takes two characters at offset 3 * n of "HH:MM:SS", so n = 1 starts at 3 and gives the
    // minutes. Leading zeros stay, so hours such as "08" reach the parser as written.
    auto part = [](const char* hms, int n) { return std::string(hms + 3 * n, 2); };
    return "<periodic index=\"" + std::to_string(index) + "\" ID=\"S\" type=\"2\" startDateSec=\"" + std::to_string(start) +
           "\" endDateSec=\"" + std::to_string(end) + "\" weekPeriod=\"" + std::to_string(period) + "\" weekMask=\"" +
           std::to_string(mask) + "\" startHour=\"" + part(from, 0) + "\" startMin=\"" + part(from, 1) +
           "\" startSec=\"" + part(from, 2) + "\" endHour=\"" + part(to, 0) + "\" endMin=\"" + part(to, 1) +
           "\" endSec=\"" + part(to, 2) + "\"><UIInformation EndMethod=\"0\" EndAfterCount=\"1\"/></periodic>\n";
}

std::string Holiday(int index, const std::vector<std::string>& days)
{
    std::string out = "<holiday index=\"" + std::to_string(index) + "\" ID=\"H\" type=\"1\" qty=\"" +
                      std::to_string(days.size()) + "\">\n";
    for (size_t i = 0; i < days.size(); ++i)
        out += "<day index=\"" + std::to_string(i) + "\" " + days[i] + "/>\n";
    return out + "</holiday>\n";
}

// "12-24 00:00:00" to "12-26 23:59:59" as the attributes of a day element.
std::string Range(int startMonth, int startDay, const char* from, int endMonth, int endDay, const char* to)
{
    // Unlike the helper for weekly schedules, this one goes through stoi, which turns "08" into
    // "8".
    auto part = [](const char* hms, int n) { return std::to_string(std::stoi(std::string(hms + 3 * n, 2))); };
    return "startMonth=\"" + std::to_string(startMonth) + "\" startDay=\"" + std::to_string(startDay) +
           "\" startHour=\"" + part(from, 0) + "\" startMin=\"" + part(from, 1) + "\" startSec=\"" + part(from, 2) +
           "\" endMonth=\"" + std::to_string(endMonth) + "\" endDay=\"" + std::to_string(endDay) + "\" endHour=\"" +
           part(to, 0) + "\" endMin=\"" + part(to, 1) + "\" endSec=\"" + part(to, 2) + "\"";
}

class TapflowScheduler : public TapflowTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // The zone is set after the base fixture is ready and released after its teardown, so it
        // stays in force for the whole life of the loaded units.
        TapflowTest::SetUp();
        zone = std::make_unique<ScopedTimeZone>(GetParam());
    }
    void TearDown() override
    {
        TapflowTest::TearDown();
        zone.reset();
    }

    // The assertion leaves only this function when a load fails; the calling test carries on.
    void LoadUnits(const std::string& timers, const std::string& schedules, std::string* output = nullptr)
    {
        ASSERT_EQ(Load(ConfigXml(GroupSection("Trigger_Group", 0, {}), GroupSection("Event_Group", 1, {}), RuleList({}),
                                 Scheduler(timers, schedules)),
                       output),
                  0);
    }

    // A countdown of that many seconds alone in the table, started at 2024-03-01 08:00 local.
    TFCountdown* StartedCountdown(int seconds)
    {
        LoadUnits(CountdownElement(0, seconds, 0), "");
        // The time is picked before the start action, so the countdown measures from 08:00 and not
        // from the time of loading. The returned pointer refers to the scheduler's own data and
        // should not be used after another load.
        struct tm start = Local(2024, 3, 1, 8);
        TF_SetTime(&start);
        TF_TimerControl(0, TF_TIMER_START);
        return static_cast<TFCountdown*>(TF_FindTimeUnit(0)->data);
    }

    // The unit's state after a tick at that local time.
    int StateAt(uint32_t key, struct tm local)
    {
        // Jumps straight to the given moment, so calls may go forwards or backwards in time. The
        // tick must come between setting the time and reading the state.
        TF_SetTime(&local);
        TF_TimeSchedulerTick();
        return TF_GetTimeUnitState(key);
    }

    std::unique_ptr<ScopedTimeZone> zone;
};

TEST_P(TapflowScheduler, TheClockRunsOnWithTheWorkstationsClock)
{
    struct tm start = Local(2024, 3, 1, 8, 0, 0);
    TF_SetTime(&start);
    clock->Advance(5000);
    // Takes the advanced clock over into the broken-down time that TF_GetTime returns. Without
    // this call that time stands still, as the second half of the test shows: after 3 more seconds
    // it still reads 5, while TF_Now already gives 8.
    TF_UpdateTime();
    struct tm now{};
    TF_GetTime(&now);
    EXPECT_EQ(now.tm_hour, 8);
    EXPECT_EQ(now.tm_min, 0);
    EXPECT_EQ(now.tm_sec, 5);
    EXPECT_EQ(now.tm_year, 124);
    EXPECT_EQ(now.tm_mday, 1);
    EXPECT_EQ(now.tm_wday, 5); // a Friday
    clock->Advance(3000);
    TF_GetTime(&now); // reading does not advance
    EXPECT_EQ(now.tm_sec, 5);
    EXPECT_EQ(TF_Now(), LocalSeconds(2024, 3, 1, 8, 0, 8));
}

TEST_P(TapflowScheduler, ATimeBeforeNineteenSeventyIsAnError)
{
    struct tm old = Local(1960, 1, 1);
    StdoutCapture out;
    // 1960 lies before the epoch and gives negative seconds, which are reported like a failed
    // mktime and leave the time at 0.
    TF_SetTime(&old);
    EXPECT_EQ(out.Take(), "mktime error!!!\r\n");
    EXPECT_EQ(TF_Now(), 0);
}

TEST_P(TapflowScheduler, ACountdownExpiresAfterItsSecondsAndTimerActionsControlIt)
{
    // Has to come before the countdown is started, because that start is the first entry in the
    // list compared at the end.
    RecordCallbacks();
    TFCountdown* countdown = StartedCountdown(5);
    std::vector<int> states;
    // The tick comes before the advance, so entry i is the state after i seconds. With 5 seconds
    // loaded, entry 5 is the first 1: the countdown expires on reaching zero, not one tick later.
    for (int second = 0; second <= 6; ++second) {
        TF_TimeSchedulerTick();
        states.push_back(TF_GetTimeUnitState(0));
        clock->Advance(1000);
    }
    EXPECT_EQ(states, (std::vector<int>{0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(countdown->running, 0u);

    // Reset clears the state and refills the time but does not start the countdown, so the 10
    // seconds that follow take nothing off.
    TF_TimerControl(0, TF_TIMER_RESET);
    EXPECT_EQ(TF_GetTimeUnitState(0), 0);
    EXPECT_EQ(countdown->remaining, 5);
    EXPECT_EQ(countdown->running, 0u);
    clock->Advance(10000);
    TF_TimeSchedulerTick();
    EXPECT_EQ(countdown->remaining, 5); // not running: keeps its time

    TF_TimerControl(0, TF_TIMER_START);
    clock->Advance(2000);
    TF_TimeSchedulerTick();
    EXPECT_EQ(countdown->remaining, 3);
    TF_TimerControl(0, TF_TIMER_START); // starting a running countdown changes nothing
    clock->Advance(1000);
    TF_TimeSchedulerTick();
    EXPECT_EQ(countdown->remaining, 2);

    // Stop refills too: 2 seconds were left and the full 5 come back, so it cannot serve as a
    // pause.
    TF_TimerControl(0, TF_TIMER_STOP);
    EXPECT_EQ(countdown->remaining, 5);
    EXPECT_EQ(countdown->running, 0u);
    TF_TimerControl(0, TF_TIMER_RESTART);
    EXPECT_EQ(countdown->running, 1u);
    // Restart also moves the reference time to now; otherwise the next tick would subtract time
    // from before the restart.
    EXPECT_EQ(countdown->lastUpdate, TF_Now());
    TF_TimerControl(0, 7);
    TF_TimerControl(42, TF_TIMER_START); // no such unit
    EXPECT_EQ(countdown->running, 1u);
    EXPECT_EQ(countdown->remaining, 5);
    // The list includes calls without effect: the start while running, the unknown action 7 and
    // the unit 42 that does not exist. The callback reports the request, not its outcome.
    EXPECT_EQ(timerActions, (std::vector<RecordedTimerAction>{{0, 2}, {0, 4}, {0, 2}, {0, 2}, {0, 3}, {0, 5}, {0, 7},
                                                              {42, 2}}));
}

TEST_P(TapflowScheduler, AnExpiredCountdownStartedWithoutResetExpiresAgain)
{
    StartedCountdown(1);
    clock->Advance(1000);
    TF_TimeSchedulerTick();
    ASSERT_EQ(TF_GetTimeUnitState(0), 1);
    // Start does not refill the time as reset does. The clock stands still between here and the
    // tick, and the state reads 1 again at once.
    TF_TimerControl(0, TF_TIMER_START);
    TF_TimeSchedulerTick();
    EXPECT_EQ(TF_GetTimeUnitState(0), 1);
}

TEST_P(TapflowScheduler, AClockSetBackRestartsARunningCountdownFromItsFullTime)
{
    TFCountdown* countdown = StartedCountdown(10);
    clock->Advance(4000);
    TF_TimeSchedulerTick();
    ASSERT_EQ(countdown->remaining, 6);
    struct tm earlier = Local(2024, 2, 1, 8);
    // Going back a month would make the elapsed time negative. The countdown takes its full 10
    // seconds again and counts on from the new time, as the 9 after one more second shows.
    TF_SetTime(&earlier);
    TF_TimeSchedulerTick();
    EXPECT_EQ(countdown->remaining, 10);
    EXPECT_EQ(TF_GetTimeUnitState(0), 0);
    clock->Advance(1000);
    TF_TimeSchedulerTick();
    EXPECT_EQ(countdown->remaining, 9);
}

TEST_P(TapflowScheduler, ACountdownLoadedRunningCountsFromThePickedTimeNotTheLoadingTime)
{
    // Loaded at the workstation's clock (2026), run from a date picked two years later.
    LoadUnits(CountdownElement(0, 10, 1), "");
    struct tm picked = Local(2028, 6, 1, 12);
    TF_SetTime(&picked);
    // The first tick only sets the reference time. Measured from loading, two years would have
    // passed and the 10 seconds would be gone at once.
    TF_TimeSchedulerTick();
    auto* countdown = static_cast<TFCountdown*>(TF_FindTimeUnit(0)->data);
    EXPECT_EQ(TF_GetTimeUnitState(0), 0);
    EXPECT_EQ(countdown->remaining, 10);
    clock->Advance(3000);
    TF_TimeSchedulerTick();
    EXPECT_EQ(countdown->remaining, 7);
}

TEST_P(TapflowScheduler, AWeeklyScheduleIsActiveOnItsDaysWithinItsInclusiveWindow)
{
    LoadUnits("", Periodic(100, 0, 0, 1, 0x02, "08:00:00", "17:00:00"));
    EXPECT_EQ(StateAt(100, Local(2024, 3, 4, 8, 0, 0)), 1);   // Monday
    EXPECT_EQ(StateAt(100, Local(2024, 3, 4, 17, 0, 0)), 1);
    EXPECT_EQ(StateAt(100, Local(2024, 3, 4, 17, 0, 1)), 0);
    EXPECT_EQ(StateAt(100, Local(2024, 3, 4, 7, 59, 59)), 0);
    EXPECT_EQ(StateAt(100, Local(2024, 3, 5, 8, 0, 0)), 0);   // Tuesday
    EXPECT_EQ(StateAt(100, Local(2024, 7, 1, 12, 0, 0)), 1);  // a Monday in summer time
    EXPECT_EQ(StateAt(100, Local(2024, 3, 3, 12, 0, 0)), 0);  // Sunday
}

TEST_P(TapflowScheduler, AScheduleWithPeriodTwoRunsEverySecondWeekFromItsStart)
{
    int32_t start = LocalSeconds(2024, 3, 4); // midnight of a Monday
    LoadUnits("", Periodic(100, start, 0, 2, 0x02, "08:00:00", "17:00:00"));
    std::vector<int> mondays;
    // The week of the start counts as week 0, so weeks 0, 2 and 4 are active. The last Monday is
    // April 1, after the switch to summer time in the second zone, so the hour lost must not shift
    // the week count.
    for (int week = 0; week < 5; ++week)
        mondays.push_back(StateAt(100, Local(2024, 3, 4 + 7 * week, 9)));
    EXPECT_EQ(mondays, (std::vector<int>{1, 0, 1, 0, 1}));
}

TEST_P(TapflowScheduler, AScheduleIsInactiveBeforeItsStartAndAfterItsEnd)
{
    // Both bounds are local times turned into seconds, so the edges fall on local midnight in
    // either zone. They are inclusive to the second.
    int32_t start = LocalSeconds(2024, 3, 4);
    int32_t end = LocalSeconds(2024, 3, 18, 23, 59, 59);
    LoadUnits("", Periodic(100, start, end, 1, 0x7F, "00:00:00", "23:59:59"));
    EXPECT_EQ(StateAt(100, Local(2024, 3, 3, 23, 59, 59)), 0);
    EXPECT_EQ(StateAt(100, Local(2024, 3, 4, 0, 0, 0)), 1);
    EXPECT_EQ(StateAt(100, Local(2024, 3, 18, 23, 59, 59)), 1);
    EXPECT_EQ(StateAt(100, Local(2024, 3, 19, 0, 0, 0)), 0);
}

TEST_P(TapflowScheduler, AWeekPeriodOfZeroIsReportedAndInactive)
{
    LoadUnits("", Periodic(100, 0, 0, 0, 0x7F, "00:00:00", "23:59:59"));
    struct tm monday = Local(2024, 3, 4, 9);
    TF_SetTime(&monday);
    // The capture starts after loading, so the message is shown to come from the tick. The load
    // accepts a period of 0 and returns 0.
    StdoutCapture out;
    TF_TimeSchedulerTick();
    EXPECT_EQ(out.Take(), "[Tapflow]periodic event week period error\r\n");
    EXPECT_EQ(TF_GetTimeUnitState(100), 0);
}

TEST_P(TapflowScheduler, TheDaylightSavingSwitchKeepsTheLocalWindow)
{
    // Sunday 2024-03-31: the switch to summer time in the zone with daylight saving.
    LoadUnits("", Periodic(100, 0, 0, 1, 0x01, "09:00:00", "10:00:00"));
    // With daylight saving, 09:30 on this day is only 8.5 hours after midnight, and 10.5 hours on
    // October 27. Counting seconds from midnight would miss the window both times, so the clock
    // reading has to be compared.
    EXPECT_EQ(StateAt(100, Local(2024, 3, 31, 9, 30)), 1);
    EXPECT_EQ(StateAt(100, Local(2024, 3, 31, 8, 30)), 0);
    EXPECT_EQ(StateAt(100, Local(2024, 10, 27, 9, 30)), 1);
}

TEST_P(TapflowScheduler, HolidayRangesMatchWithinOneYear)
{
    LoadUnits("", Holiday(101, {Range(12, 24, "00:00:00", 12, 26, "23:59:59")}) +
                      Holiday(102, {Range(12, 31, "00:00:00", 1, 1, "23:59:59")}));
    EXPECT_EQ(StateAt(101, Local(2024, 12, 25, 12)), 1);
    // The range has no year, so it holds in 2031 as in 2024.
    EXPECT_EQ(StateAt(101, Local(2031, 12, 25, 0)), 1);
    EXPECT_EQ(StateAt(101, Local(2024, 12, 26, 23, 59, 59)), 1);
    EXPECT_EQ(StateAt(101, Local(2024, 12, 23, 23, 59, 59)), 0);
    EXPECT_EQ(StateAt(101, Local(2024, 12, 27, 0, 0, 0)), 0);
    // December 31 to January 1 has its start after its end within a single year, so neither day
    // matches.
    EXPECT_EQ(StateAt(102, Local(2024, 12, 31, 12)), 0);
    EXPECT_EQ(StateAt(102, Local(2025, 1, 1, 12)), 0);
}

TEST_P(TapflowScheduler, AHolidayChecksEveryRange)
{
    LoadUnits("", Holiday(101, {Range(1, 1, "00:00:00", 1, 1, "23:59:59"), Range(5, 1, "08:00:00", 5, 1, "12:00:00")}));
    // The first range does not match this day, so the result has to come from the second. One
    // matching range is enough.
    EXPECT_EQ(StateAt(101, Local(2024, 5, 1, 9)), 1);
    EXPECT_EQ(StateAt(101, Local(2024, 5, 1, 13)), 0);
    EXPECT_EQ(StateAt(101, Local(2024, 1, 1, 13)), 1);
}

TEST_P(TapflowScheduler, ALaterUnitWithTheSameKeyReplacesTheEarlier)
{
    LoadUnits(CountdownElement(5, 10, 0) + CountdownElement(5, 20, 0), "");
    EXPECT_EQ(TF_GetTimeUnitCount(), 1u);
    EXPECT_EQ(static_cast<TFCountdown*>(TF_FindTimeUnit(5)->data)->reload, 20u);
    // Countdowns, schedules and holidays share one set of keys. The holiday comes later in the
    // document and takes key 100 from the countdown.
    LoadUnits(CountdownElement(100, 10, 0), Holiday(100, {Range(1, 1, "00:00:00", 1, 1, "23:59:59")}));
    EXPECT_EQ(TF_FindTimeUnit(100)->kind, TF_UNIT_HOLIDAY);
}

TEST_P(TapflowScheduler, AMissingUnitReadsInactive)
{
    LoadUnits("", "");
    // A state of 0 therefore does not tell a missing unit from an inactive one.
    EXPECT_EQ(TF_GetTimeUnitState(7), 0);
}

TEST(TapflowWeeks, WeeksStartOnSundayInUtc)
{
    // 1970-01-01 was a Thursday, so the first Sunday starts 3 * 86400 = 259200 seconds later. A
    // week has 604800 seconds: 604799 later is still week 0, one more second is week 1.
    EXPECT_EQ(TF_WeekNumber(259200), 0u);            // Sunday 1970-01-04 00:00 UTC
    EXPECT_EQ(TF_WeekNumber(259200 + 604799), 0u);
    EXPECT_EQ(TF_WeekNumber(259200 + 604800), 1u);
}

INSTANTIATE_TEST_SUITE_P(Zones, TapflowScheduler, testing::Values("UTC0", kBerlin),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the zone strings cannot be used. The name goes by
                             // position and must follow the order of the values.
                             return std::string(info.index == 0 ? "Utc" : "DaylightSaving");
                         });

} // namespace
