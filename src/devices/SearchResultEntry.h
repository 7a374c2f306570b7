#pragma once
// One device's search answer as the device panel lists it: the record, its title, the tree item
// made for it and the ports its web console and Modbus server use.

#include "Dalvo.h"

#include <QString>

#include <cstdint>

struct SearchResultEntry {
    MODULE_LIST record{};   // first, so a pointer to the entry serves as one to the record
    QString title;          // "%s %s (%02X-...)": model, address and MAC, set by the search
    uint32_t treeLink = 0;  // non-zero once the device panel made an item for it
    uint16_t webPort = 80;
    uint16_t modbusPort = 502;
};

// The Model text of the model whose profile carries the product id; empty when none does.
QString ModelDisplayName(uint16_t productId);
