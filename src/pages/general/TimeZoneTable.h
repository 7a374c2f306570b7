#pragma once
// The time zones a main unit's clock can be set to, in the order the time-zone list shows them:
// sorted by offset, each with the code the device stores. Moscow (code 36) stands before Tehran
// (code 35); every other row's code is its position. The texts are program texts, one string-table
// id per code.

#include <cstdint>
#include <span>

struct TimeZoneRow {
    int stringId;
    uint16_t code;
};

inline constexpr int kTimeZoneCount = 63;

std::span<const TimeZoneRow> TimeZoneRows();
// The list position of the row with that code, -1 when no row has it.
int TimeZonePosition(int code);
