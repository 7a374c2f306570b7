#pragma once
// The device session of one mass-deployment job: the worker opens and verifies it, the
// user-interface thread closes it once the job's result is shown.

#include "MassDeployJob.h"

#include "Korvu.h"

#include <QByteArray>
#include <QString>

class ILogSink;

// The text of a Korvu call's status as the job lines carry it, with the call's name from the
// string table.
QString JobReturnText(int status, int callNameId);

// On the worker: adds the address-table entry and connects to the job's device (for a device
// behind a gateway, to the gateway at its port, forwarding to the device's MAC), announces the
// client and logs in with the stored login. True when the worker may go on; otherwise result
// holds the failing step's code and log its line, loginFailed tells a refused login.
bool ConnectDeviceAndVerify(MassDeployJob& job);

// On the worker: closes the job's connection, if any (result: the call's code); one the library
// does not close stays in the job, with its "Korvu_Disconnect" line.
void CloseJobConnection(MassDeployJob& job);

// On the user-interface thread: closes the job's connection, if any, with its line in the log.
void DisConnectDevice(MassDeployJob& job, ILogSink* log);

// The transfer callback of a job's file transfers: it reports nothing, so that a batch shows its
// own progress only.
void EmptyTransferCallback(TransferProgress* progress, int size);

// The whole file; empty when it cannot be opened or read.
QByteArray ReadFileToBuffer(const QString& path);
