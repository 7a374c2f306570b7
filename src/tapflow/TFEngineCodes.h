#pragma once
// Data-center types and indexes that the rule items write for the engine's fixed sources and
// targets, beside the types of channels and serial tags.

inline constexpr int kTFDcRelay = 3;          // a relay channel's type
inline constexpr int kTFDcSystem = 10;        // the main unit's system values
inline constexpr int kTFDcRemoteServer = 11;  // first type of the remote-action server sources
inline constexpr int kTFDcRelayCurrent = 43;  // a relay's current counter
inline constexpr int kTFDcRelayTotal = 44;    // a relay's total counter
inline constexpr int kTFDcConstant = 6000;    // no data-center object: a constant or setting id

// System values (type 10) the conditions watch.
inline constexpr int kTFSystemPowerVoltage = 11;
inline constexpr int kTFSystemModbusHostFail = 13;
inline constexpr int kTFSystemLinkUp = 22;
