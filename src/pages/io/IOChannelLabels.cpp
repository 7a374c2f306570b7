/*
 * Looks up string ids for stored codes in constant tables and hands the same tables out as spans
 * for filling drop-down lists. LabelIdOf scans a table for the code, and LabelOf builds on it,
 * turning a missing row into an empty text.
 */
#include "IOChannelLabels.h"

#include "StringTable.h"

#include <QString>

namespace {

constexpr CodeLabel kIoKinds[] = {{0, 2030}, {1, 2031}, {2, 2061}, {3, 2032}, {4, 2033},
                                  {5, 2034}, {6, 2035}, {7, 2036}, {8, 2126}};
constexpr CodeLabel kAiRanges[] = {{0, 2074}, {1, 2075}, {2, 2076}, {3, 2077},
                                   {4, 2078}, {5, 2079}, {6, 2135}, {7, 8009}};
constexpr CodeLabel kAoRanges[] = {{0, 2081}, {1, 2080}};
// Position and code differ here: code 16 comes first, position 1 holds code 0, and codes 4 to 11
// have no row. Look rows up by code, not by index.
constexpr CodeLabel kRtdSensors[] = {{16, 562}, {0, 2082}, {1, 2083}, {2, 2084}, {3, 2085},
                                     {12, 563}, {13, 564}, {14, 565}, {15, 566}};
constexpr CodeLabel kTcSensors[] = {{0, 2097}, {1, 2098}, {2, 2099}, {3, 2100}, {4, 2101}, {5, 2102},
                                    {6, 2103}, {7, 2104}, {8, 2166}, {9, 2167}, {10, 2168}};
constexpr CodeLabel kRtdUnits[] = {{0, 2094}, {1, 2095}, {2, 2096}};
constexpr CodeLabel kTcUnits[] = {{0, 2105}, {1, 2106}, {2, 2107}};
constexpr CodeLabel kVcFunctions[] = {{0, 2120}, {1, 2121}, {2, 2122}, {3, 2123}, {4, 2124}, {5, 2125}};

} // namespace

int IoTypeLabelId(int ioKind)
{
    return LabelIdOf(kIoKinds, ioKind);
}

// The spans view constants with static storage, so callers may keep them.
std::span<const CodeLabel> AiRangeLabels() { return kAiRanges; }
std::span<const CodeLabel> AoRangeLabels() { return kAoRanges; }
std::span<const CodeLabel> RtdSensorLabels() { return kRtdSensors; }
std::span<const CodeLabel> TcSensorLabels() { return kTcSensors; }
std::span<const CodeLabel> RtdUnitLabels() { return kRtdUnits; }
std::span<const CodeLabel> TcUnitLabels() { return kTcUnits; }
std::span<const CodeLabel> VcFunctionLabels() { return kVcFunctions; }

int LabelIdOf(std::span<const CodeLabel> table, int code)
{
    // The first matching row wins, so a code should appear once per table.
    for (const CodeLabel& row : table) {
        if (row.code == code)
            return row.stringId;
    }
    return -1;
}

QString LabelOf(std::span<const CodeLabel> table, int code)
{
    const int id = LabelIdOf(table, code);
    return id < 0 ? QString() : LoadStr(id);
}

bool VcFunctionUsesInterval(int operation)
{
    // Both ends count: 0 and 2 give true, -1 and 3 give false.
    return operation >= 0 && operation <= 2;
}
