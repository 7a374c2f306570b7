#pragma once
// How the main unit pushes its tags to the OPC servers: whether the push runs, the server mode,
// the heartbeat and the failover retries. The pages and the service list read and write the
// fields in place.

#include <cstdint>

// Server modes.
enum VOPCServerMode : int32_t { kVOPCSingleServer = 0, kVOPCDualServers = 1, kVOPCFailover = 2 };

class CVOPCModuleSetting {
public:
    int32_t ModuleEnable = 0;
    int32_t OPMode = kVOPCSingleServer;
    int32_t Heartbeat = 30;           // seconds
    int32_t FailOverRetryTimes = 3;
    int32_t FailOverRetryInterval = 3; // seconds
};
