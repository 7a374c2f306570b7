#pragma once
// The link settings every peer-to-peer rule of a device shares; the page edits them in place.

#include <cstdint>

struct CP2PLinkSettings {
    uint32_t Port = 9300;
    uint32_t HeartbeatSec = 5;
    uint32_t NetDelayToleranceSec = 10;
};
