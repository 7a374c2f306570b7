/*
 * Builds the table at compile time from the list positions and searches it to turn a stored code
 * back into a position.
 */
#include "TimeZoneTable.h"

#include <array>

namespace {

constexpr int kFirstTextId = 6300; // the text of code c is 6300 + c

constexpr std::array<TimeZoneRow, kTimeZoneCount> MakeRows()
{
    std::array<TimeZoneRow, kTimeZoneCount> rows{};
    for (int position = 0; position < kTimeZoneCount; ++position) {
        int code = position;
        // The two rows trade codes: position 35 gets code 36 and text 6336, position 36 gets code
        // 35 and text 6335.
        if (position == 35)
            code = 36;
        else if (position == 36)
            code = 35;
        rows[static_cast<size_t>(position)] = {kFirstTextId + code, static_cast<uint16_t>(code)};
    }
    return rows;
}

constexpr std::array<TimeZoneRow, kTimeZoneCount> kRows = MakeRows();

} // namespace

std::span<const TimeZoneRow> TimeZoneRows()
{
    return kRows;
}

// Searches by code because position and code can differ: code 36 gives 35.
int TimeZonePosition(int code)
{
    for (int position = 0; position < kTimeZoneCount; ++position) {
        if (kRows[static_cast<size_t>(position)].code == code)
            return position;
    }
    return -1;
}
