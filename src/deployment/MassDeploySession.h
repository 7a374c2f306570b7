#pragma once
// The device session of one mass-deployment job: the worker opens and verifies it, the
// user-interface thread closes it once the job's result is shown.

#include "MassDeployJob.h"

class ILogSink;

// The text of a Korvu call's status as the job lines carry it, with the call's name from the
// string table.
QString JobReturnText(int status, int callNameId);

// On the worker: adds the address-table entry and connects to the job's device (for a device
// behind a gateway, to the gateway at its port, forwarding to the device's MAC), announces the
// client and logs in with the stored login. True when the worker may go on; otherwise result
// holds the failing step's code and log its line, loginFailed tells a refused login.
bool ConnectDeviceAndVerify(MassDeployJob& job);

// On the user-interface thread: closes the job's connection, if any, with its line in the log.
void DisConnectDevice(MassDeployJob& job, ILogSink* log);
