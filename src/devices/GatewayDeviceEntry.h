#pragma once
// One device of a gateway's device list, with the search record the gateway import turns into a
// device reached through the gateway.

#include "SearchResultEntry.h"

#include <cstdint>

struct GatewayDeviceEntry {
    int32_t checked = 0;     // the device's tick in the gateway tab
    uint16_t productId = 0;
    uint8_t mac[6] = {};
    uint32_t address = 0;    // IPv4, first octet in the most significant byte
    int32_t uniqueId = 0;    // the device's id in the gateway's list
    char serverName[60] = {};
    SearchResultEntry entry;
};
