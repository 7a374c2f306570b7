#pragma once
// One run of unused internal registers of one kind: [Start, End), Length = End - Start.

#include <cstdint>

struct CModbusFreeRange {
    uint16_t Start = 0;
    uint16_t End = 0;
    uint16_t Length = 0;

    bool operator==(const CModbusFreeRange&) const = default;
};
