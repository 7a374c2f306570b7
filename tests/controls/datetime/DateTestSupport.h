#pragma once
// Helpers of the date kit's tests: dates written plainly, and "now" put on a local date and time.

#include "FakeClock.h"
#include "OleDateTime.h"

#include <ostream>

COleDateTime Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// The fake clock stands at that local date and time.
void SetLocalNow(CFakeClock& clock, int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
// "2025-03-31 14:05:00", or the status for a value that is not valid.
std::string Describe(const COleDateTime& value);

inline void PrintTo(const COleDateTime& value, std::ostream* os)
{
    *os << Describe(value);
}
