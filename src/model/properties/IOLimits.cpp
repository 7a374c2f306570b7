/*
 * Builds the table of I/O bounds, one entry per IOLimitPosition, from built-in rows and, on
 * request, a model file. DefaultIOLimits copies the rows as they stand. ReadIOLimits starts from
 * that copy and then overwrites, in each row that has keys, the pair of bounds its kind uses,
 * handing the row's own value to the reader as the fallback, so a missing key leaves the default
 * in place. No result is kept between calls.
 */
#include "IOLimits.h"

#include "IONumbers.h"
#include "ProfileIni.h"

#include <limits>

namespace {

constexpr double kScaleMinimum = -2147483.648;
constexpr double kScaleMaximum = 2147483.647;
constexpr double kFloatLargest = std::numeric_limits<float>::max();

// The kind decides which pair of bounds counts: the integer pair for lengths and integers, the
// real pair for reals. The pair not in use is zero in the table and is copied along unchanged.
struct LimitRow {
    int32_t kind;
    const char* minKey; // null: fixed, never read from the model file
    const char* maxKey;
    int32_t intMinimum;
    int32_t intMaximum;
    double realMinimum;
    double realMaximum;
};

// Position order. Two entries share their keys with another: the second counter-slope entry and
// the relay pulse power-on delay, which the model files bound with the pulse keys.
constexpr LimitRow kRows[kIOLimitCount] = {
    {kLimitLength, "NameLenLimit_Min", "NameLenLimit_Max", 1, 30, 0, 0},
    {kLimitInteger, "DIFilterLimit_Min", "DIFilterLimit_Max", 1, 65535, 0, 0},
    {kLimitInteger, "CounterFilterLimit_Min", "CounterFilterLimit_Max", 1, 65535, 0, 0},
    {kLimitInteger, "CounterSlopeLimit_Min", "CounterSlopeLimit_Max", 0, -1, 0, 0},
    {kLimitInteger, "CounterSlopeLimit_Min", "CounterSlopeLimit_Max", 0, -1, 0, 0},
    {kLimitInteger, "CounterOffsetLimit_Min", "CounterOffsetLimit_Max", 0, -1, 0, 0},
    {kLimitInteger, "CounterIntervalLimit_Min", "CounterIntervalLimit_Max", 1, 65535, 0, 0},
    {kLimitInteger, "DOPowerOnDelayLimit_Min", "DOPowerOnDelayLimit_Max", 0, 65535, 0, 0},
    {kLimitInteger, "PulseOnWidthLimit_Min", "PulseOnWidthLimit_Max", 1, 65535, 0, 0},
    {kLimitInteger, "PulseOffWidthLimit_Min", "PulseOffWidthLimit_Max", 1, 65535, 0, 0},
    {kLimitInteger, "PulseCountLimit_Min", "PulseCountLimit_Max", 0, 65535, 0, 0},
    {kLimitInteger, "PulsePowerOnDelayLimit_Min", "PulsePowerOnDelayLimit_Max", 0, 65535, 0, 0},
    {kLimitInteger, "RelayPowerOnDelayLimit_Min", "RelayPowerOnDelayLimit_Max", 0, 65535, 0, 0},
    {kLimitInteger, "RelayPulseOnWidthLimit_Min", "RelayPulseOnWidthLimit_Max", 1, 65535, 0, 0},
    {kLimitInteger, "RelayPulseOffWidthLimit_Min", "RelayPulseOffWidthLimit_Max", 1, 65535, 0, 0},
    {kLimitInteger, "RelayPulseCountLimit_Min", "RelayPulseCountLimit_Max", 0, 65535, 0, 0},
    {kLimitInteger, "PulsePowerOnDelayLimit_Min", "PulsePowerOnDelayLimit_Max", 0, 65535, 0, 0},
    {kLimitReal, "AIBurnOutLimit_Min", "AIBurnOutLimit_Max", 0, 0, 0.0, static_cast<double>(3.999f)},
    {kLimitReal, nullptr, nullptr, 0, 0, kScaleMinimum, kScaleMaximum},
    {kLimitReal, nullptr, nullptr, 0, 0, kScaleMinimum, kScaleMaximum},
    {kLimitLength, "AIUnitLimit_Min", "AIUnitLimit_Max", 1, 30, 0, 0},
    {kLimitReal, nullptr, nullptr, 0, 0, kScaleMinimum, kScaleMaximum},
    {kLimitReal, nullptr, nullptr, 0, 0, kScaleMinimum, kScaleMaximum},
    {kLimitLength, "AOUnitLimit_Min", "AOUnitLimit_Max", 1, 30, 0, 0},
    {kLimitReal, nullptr, nullptr, 0, 0, -kFloatLargest, kFloatLargest},
    {kLimitReal, nullptr, nullptr, 0, 0, -kFloatLargest, kFloatLargest},
    {kLimitReal, nullptr, nullptr, 0, 0, kScaleMinimum, kScaleMaximum},
    {kLimitReal, nullptr, nullptr, 0, 0, kScaleMinimum, kScaleMaximum},
    {kLimitReal, nullptr, nullptr, 0, 0, kScaleMinimum, kScaleMaximum},
    {kLimitReal, nullptr, nullptr, 0, 0, kScaleMinimum, kScaleMaximum},
    {kLimitInteger, "VCIntervalLimit_Min", "VCIntervalLimit_Max", 1, 65535, 0, 0},
};

const QString kSection = QStringLiteral("IOSetting");

// The real bounds the model file gives as text: empty or absent keeps the default; the value is
// held at single precision, as the pages compare it.
double ReadRealKey(const QString& iniPath, const char* key, double defaultValue)
{
    // Trimming first makes a value of nothing but white space count as empty, so it takes the
    // default as well.
    const QString text = IniReadString(kSection, QLatin1String(key), QString(), iniPath).trimmed();
    if (text.isEmpty())
        return static_cast<double>(static_cast<float>(defaultValue));
    // Narrowing to float makes a bound from the file equal to one written as a float constant: the
    // text "3.999" gives the same double as the 3.999f of the burn-out row. Text that is present
    // but starts with no number gives 0, not the default.
    return static_cast<double>(static_cast<float>(LeadingReal(text)));
}

} // namespace

IOLimits DefaultIOLimits()
{
    IOLimits limits;
    for (int i = 0; i < kIOLimitCount; ++i) {
        // The loop index is both the row and the IOLimitPosition, so a new position needs its row
        // at the same place in kRows. A row left out at the end would still compile, as a
        // zero-filled entry without keys.
        const LimitRow& row = kRows[i];
        limits[i] = IOLimit{row.kind, row.intMinimum, row.intMaximum, row.realMinimum, row.realMaximum};
    }
    return limits;
}

IOLimits ReadIOLimits(const QString& iniPath)
{
    IOLimits limits = DefaultIOLimits();
    for (int i = 0; i < kIOLimitCount; ++i) {
        const LimitRow& row = kRows[i];
        // A null minKey stands for the pair, since the table leaves out both keys or neither.
        // Skipping here also keeps the scale bounds in double precision; as a float, -2147483.648
        // would become -2147483.75.
        if (!row.minKey)
            continue;
        if (row.kind == kLimitReal) {
            limits[i].realMinimum = ReadRealKey(iniPath, row.minKey, row.realMinimum);
            limits[i].realMaximum = ReadRealKey(iniPath, row.maxKey, row.realMaximum);
        } else {
            // Lengths share this branch with integers. Positions that share keys, 3 with 4 and 11
            // with 16, read the same values here, so one changed key moves both entries.
            limits[i].intMinimum = IniReadInt(kSection, QLatin1String(row.minKey), row.intMinimum, iniPath);
            limits[i].intMaximum = IniReadInt(kSection, QLatin1String(row.maxKey), row.intMaximum, iniPath);
        }
    }
    return limits;
}
