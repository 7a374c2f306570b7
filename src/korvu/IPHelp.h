#pragma once
// The workstation's usable IPv4 interfaces, as the interface-table provider reports them, and
// the choice of the one that later connections bind to.

#include "Korvu.h"

#include <cstdint>

namespace korvu {

// Number of usable interfaces, each once: 0 or 0x8050.
int ListInterfaces(uint16_t* count);
// One record per usable address, at most count of them: 0 or 0x8050.
int GetInterfaceInfos(uint16_t count, KorvuIfInfo* infos);
// Selects the interface whose records carry index: 0 or 0x8051 (the selection is then clear).
int SelectInterface(uint16_t count, const KorvuIfInfo* infos, uint32_t index);

} // namespace korvu
