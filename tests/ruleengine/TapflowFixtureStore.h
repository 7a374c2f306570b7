#pragma once
// Stand-ins for what the configuration model does before a simulation, shared by the rule
// engine's tests and benchmark: the DataCenter registration of a configuration's slots, and the
// rule XML the model writes for the largest rule set a model allows. No GoogleTest here.

#include <cstdint>
#include <string>
#include <vector>

// The channels of one slot, as one subtype byte per object in index order.
struct FixtureSlot {
    uint8_t slot = 0;
    std::vector<uint8_t> di;     // type 0: 0 DI, 1 counter
    std::vector<uint8_t> dout;   // type 1: 0 DO, 1 pulse
    std::vector<uint8_t> dio;    // type 2: 0 DI, 1 counter, 2 DO, 3 pulse
    std::vector<uint8_t> relay;  // types 3, 43 and 44: 0 relay, 1 relay pulse
    std::vector<uint8_t> ai, ao, rtd, tc; // types 4-7: range or sensor codes
    uint16_t virtualChannels = 0; // type 35
    uint16_t wir = 0, fir = 0, bir = 0, dwir = 0; // type 8, in this order
    std::vector<uint8_t> serial; // type 9: 0 BOOL, 1 WORD, 2 DWORD, 4 FLOAT, 3 int
    uint32_t initialCount = 0;   // reset value of every counter
};

// Initialises the store and registers the slots the way the configuration model does: the slot,
// its channel types, 43 and 44 beside the relays, counter reset values on types 0 and 2, and on
// slot 0 the system values and the 24 remote-action tables. With relayCountResetValues the
// relay current counters (type 43) get their reset value too, as the model's registration must
// for a relay-count reset to work. 0 when every call succeeded.
int RegisterFixtureStore(const std::vector<FixtureSlot>& slots, bool relayCountResetValues = true);

// The main unit of the AllKinds fixture (slot 0) and an expansion module (slot 1).
std::vector<FixtureSlot> AllKindsStoreLayout();
// A main unit and `expansions` expansion modules, for the benchmark.
std::vector<FixtureSlot> LargeStoreLayout(int expansions);

// Limits of the rule property when a model sets none of its own.
struct RuleLimits {
    int rules = 48;
    int timers = 48;
    int schedules = 48;
};
// The rule XML the model writes with every rule full: 8 conditions of mixed kinds through three
// gate layers, 8 THEN and 8 ELSE actions; every timer and schedule configured. The objects it
// names exist in LargeStoreLayout(expansions >= 1).
std::string MaximalConfigXml(const RuleLimits& limits = RuleLimits{});

// Writes text to path; false on failure.
bool WriteTextFile(const std::string& path, const std::string& text);
