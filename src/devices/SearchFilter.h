#pragma once
// Which answers of a local-network search the search tab keeps: those of a product series or a
// model, the one with a MAC address (the maker's prefix and three typed bytes), or those in an
// IPv4 range or under a mask. A pure function of the filter, the record and the model profiles.

#include "Dalvo.h"

#include <QString>

#include <array>
#include <cstdint>

struct SearchFilter {
    enum class Kind { Series, Model, MacAddress, IpAddress };
    enum class IpMode { Range, Mask };

    Kind kind = Kind::Series;
    bool allSeries = true; // the combo's "All"
    QString series;        // a SeriesName, when not all
    bool allModels = true;
    QString model;         // a Model text, when not all
    std::array<uint8_t, 6> mac{};
    IpMode ipMode = IpMode::Range;
    // IPv4 values, first octet in the most significant byte; a blank last address is 0.
    uint32_t first = 0;
    uint32_t last = 0;
    uint32_t mask = 0;
};

// True when the record's answer is kept.
bool PassesSearchFilter(const SearchFilter& filter, const MODULE_LIST& record);

// The six bytes the MAC filter compares: the prefix, then the three edits read as hexadecimal
// numbers (an empty or unreadable edit reads as 0).
std::array<uint8_t, 6> FilterMacBytes(const std::array<uint8_t, 3>& prefix, const QString& fourth,
                                      const QString& fifth, const QString& sixth);

// The prefix as label 1419 shows it: each byte as two upper-case hexadecimal digits followed by
// " : ".
QString MakerPrefixLabel(const std::array<uint8_t, 3>& prefix);
