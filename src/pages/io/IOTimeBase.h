#pragma once
// Times the devices count in a model's time base (DI filters, pulse widths): the pages show and
// take a number of base units, the channel record keeps the time in microseconds in a signed
// 32-bit field. Products are formed in 64 bits, so a large base (relay pulse bases run in whole
// seconds) never wraps into a wrong stored time; a model without a base (0) counts in
// microseconds, as if its base were 1.

#include <QString>

#include <cstdint>
#include <optional>

// The base the pages compute with: the model's, or 1 when it declares none.
int EffectiveTimeBase(int base);
// "%d µs" below 1000, "%.1f ms" of base / 1000 from 1000 on (DI, counter and pulse pages).
QString TimeBaseText(int base);
// The relay pulse page's style: "%.1f s" from 1000000 on, "%d us" below 1000, else "%.1f ms".
QString RelayPulseTimeBaseText(int base);

// The stored time as base units (integer division).
int64_t TimeToCount(int32_t time, int base);
// The time of a count, when it fits the stored field.
std::optional<int32_t> CountToTime(uint64_t count, int base);
// The largest count at or below the bound whose time fits the stored field.
uint32_t HighestStorableCount(uint32_t upperBound, int base);
// A time in one base carried over to another, keeping its count: rowBase x time / sourceBase
// (multiplication first); none when the result does not fit the stored field.
std::optional<int32_t> ConvertTimeBase(int32_t time, int sourceBase, int rowBase);
