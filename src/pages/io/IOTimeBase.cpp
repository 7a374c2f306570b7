/*
 * Converts between stored 32-bit microsecond times and counts of a model's base units, and writes
 * the base as text. Each function takes its divisor or factor from EffectiveTimeBase, so a base of
 * zero or less cannot cause a division by zero.
 */
#include "IOTimeBase.h"

#include <limits>

namespace {

constexpr int64_t kHighestTime = std::numeric_limits<int32_t>::max();

} // namespace

int EffectiveTimeBase(int base)
{
    return base > 0 ? base : 1;
}

QString TimeBaseText(int base)
{
    const int units = EffectiveTimeBase(base);
    if (units < 1000)
        return QStringLiteral("%1 %2s").arg(units).arg(QChar(0x00B5));
    return QString::asprintf("%.1f ms", units / 1000.0);
}

QString RelayPulseTimeBaseText(int base)
{
    const int units = EffectiveTimeBase(base);
    if (units >= 1000000)
        return QString::asprintf("%.1f s", units / 1000000.0);
    if (units < 1000)
        return QStringLiteral("%1 us").arg(units);
    return QString::asprintf("%.1f ms", units / 1000.0);
}

int64_t TimeToCount(int32_t time, int base)
{
    return time / EffectiveTimeBase(base);
}

std::optional<int32_t> CountToTime(uint64_t count, int base)
{
    const int64_t units = EffectiveTimeBase(base);
    // Testing against the quotient first keeps the product below inside 32 bits: base 1000 admits
    // counts up to 2147483.
    if (count > static_cast<uint64_t>(kHighestTime / units))
        return std::nullopt;
    return static_cast<int32_t>(static_cast<int64_t>(count) * units);
}

uint32_t HighestStorableCount(uint32_t upperBound, int base)
{
    const int64_t highest = kHighestTime / EffectiveTimeBase(base);
    return upperBound < highest ? upperBound : static_cast<uint32_t>(highest);
}

std::optional<int32_t> ConvertTimeBase(int32_t time, int sourceBase, int rowBase)
{
    // Multiplying first preserves the count: 5000 at source base 1000 becomes 500 at row base 100,
    // still 5 units.
    const int64_t converted = static_cast<int64_t>(EffectiveTimeBase(rowBase)) * time / EffectiveTimeBase(sourceBase);
    if (converted > kHighestTime || converted < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return static_cast<int32_t>(converted);
}
