#pragma once
// What the Dalvo exports share inside the library, and the views tests take of it.

#include "Dalvo.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dalvo {

// The interface chosen with Dalvo_SelectIFEx, as the interface provider reported it then.
struct SelectedInterface {
    uint32_t index = 0;
    uint32_t address = 0; // host byte order
    uint32_t netmask = 0;
    bool loopback = false;
};
std::optional<SelectedInterface> Selection();

// The directed broadcast of an address and mask; none for loopback, /31 and /32.
std::optional<uint32_t> BroadcastAddress(uint32_t address, uint32_t netmask);

// The record of one received datagram when it is exactly one frame of the sequence and the
// search command with status 0; false for anything else (record then undefined).
bool ReadSearchAnswer(const uint8_t* bytes, size_t count, uint16_t sequence, MODULE_LIST& record);

// One unicast search target of Profile.ini [Dalvo] SearchTargets.
struct SearchTarget {
    uint32_t address = 0; // host byte order
    uint16_t port = DALVO_SEARCH_PORT;
};
// Parses the setting; entries that are no dotted quad (or carry a bad port) are skipped.
std::vector<SearchTarget> ParseSearchTargets(const std::string& text);

// An entry of the library's own address table.
struct TableEntry {
    std::string ip;
    uint8_t mac[6] = {};
    uint32_t interfaceIndex = 0; // 0 without a selected interface
    bool kernelEntry = false;    // also made in the system's neighbour table
};
// Test-only view of the table, in the order the entries were made.
std::vector<TableEntry> TableSnapshot();
void ClearTable();

// Writes or removes a permanent neighbour entry: 0, or 5001 when the system refuses.
using NeighbourWriter = int (*)(bool add, uint32_t interfaceIndex, uint32_t ipHostOrder,
                                const uint8_t* mac);
// Replaces the system's writer (tests); null restores it.
void SetNeighbourWriter(NeighbourWriter writer);
// Whether the process may change the system's neighbour table (CAP_NET_ADMIN in effect).
bool MayChangeNeighbours();

// Closes every register session (the last Dalvex_Exit).
void CloseAllSessions();
int OpenSessionCount();

} // namespace dalvo
