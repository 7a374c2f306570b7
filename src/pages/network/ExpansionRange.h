#pragma once
// The 32 addresses the expansion modules of a main unit take, counted up from the first module's
// address in its last number. The device address must lie outside them; both the LAN page and
// the network general page check it, each from its own side.

#include <QString>

#include <array>

inline constexpr int kExpansionAddressCount = 32;

// a.b.c.(d + i) for i from 0 to 31, formatted with "%d.%d.%d.%d"; the last number is not
// wrapped, so past 255 the texts name no address and match no typed one.
bool IsInExpansionRange(const std::array<int, 4>& first, const QString& address);
// The first module's stored dotted text read as four numbers: with fewer than two parts there
// is no range (false); missing parts count as 0.
bool ParseExpansionStart(const QString& stored, std::array<int, 4>& first);

// "Device IP address cannot be in the range of expansion slot IP address."
QString ExpansionRangeMessage();
