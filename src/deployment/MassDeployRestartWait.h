#pragma once
// What a worker does once it has written new settings or a new firmware image into its device:
// the edge controller restarts to take them and is reached and logged in again, and every device
// is asked for its state until it reports the new settings in force. One routine for every page
// that needs it; the waits and attempts are the page's.

#include "MassDeployJob.h"

#include <cstdint>

struct MODULE_LIST;

// The edge controller (Q8810): it restarts to take new settings and is reached again.
bool IsEdgeControllerRecord(const MODULE_LIST& record);
// The first series' devices whose firmware up to 1.1.0 applies a setting at once, without a
// restart and without reporting a state.
bool IsEarlyFirstSeriesFirmware(const MODULE_LIST& record);

// How the worker waits for the device's state '2' after a write.
struct StatusWaitPlan {
    uint32_t firstWaitMs = 1000;
    uint32_t pollIntervalMs = 1010;
    // Polls per pass, and passes before the device is given up: about five minutes in all.
    int pollsPerPass = 100;
    int passes = 3;
    // Failed queries tolerated; the next one ends the wait with its code.
    int queryRetries = 3;
};

// How the edge controller is restarted and reached again.
struct EdgeRestartPlan {
    // The wait after the restart before the first attempt.
    uint32_t settleMs = 3000;
    int attempts = 10;
    // The connect time-out of each attempt.
    uint32_t attemptTimeoutMs = 3000;
    // The device may come back at another address (job.address): the entry of its address before
    // the write goes from the workstation's address table and the new one comes.
    bool renewAddressEntry = false;
    // A device that refuses the client announcement ends the attempts at once; otherwise the
    // next attempt follows.
    bool stopOnRefusedClientType = false;
};

// Restarts the device on the job's open connection, closes that, waits, reconnects at
// job.address and the program's network port (a device behind a gateway: the gateway's address
// and port, forwarding to its MAC) and logs in again on a fresh session. previousAddress is the
// address the job reached the device at before (for renewAddressEntry). False when the job has
// failed: result and log tell why. A refused restart adds its line and goes on.
bool RestartAndReconnect(MassDeployJob& job, const EdgeRestartPlan& plan, const char* previousAddress);

// Asks the device's state until it is '2'. result: 0 then; 0x8007 for a state above '2' or none
// within the polls; the query's code after too many failed queries or for a handle the library no
// longer knows. Nothing happens when result is not 0 already.
void WaitForDeviceReady(MassDeployJob& job, const StatusWaitPlan& plan = {});
