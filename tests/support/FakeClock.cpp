/*
 * Registers the clock through SetClock on construction and clears it on destruction.
 */
#include "FakeClock.h"

CFakeClock::CFakeClock(uint32_t startTick, int64_t startUnixMs)
    : m_tick(startTick), m_unixMs(startUnixMs)
{
    SetClock(this);
}

CFakeClock::~CFakeClock()
{
    SetClock(nullptr);
}
