/*
 * Opens, verifies and closes the connection a job works on, and words its failures for the job's
 * log. ConnectDeviceAndVerify takes one of two paths: the edge controller gets a direct connect
 * and its own password login, other devices first pass CDevice::CheckConnection and then log in
 * with user name and password. On success the handle stays open in the job for the worker's own
 * call. Later DisConnectDevice closes it, while CloseJobConnection serves a worker that must drop
 * its session midway.
 */
#include "MassDeploySession.h"

#include "ConnectionCheck.h"
#include "Device.h"
#include "DeviceSession.h"
#include "KorvuReturnText.h"
#include "LogSink.h"
#include "ModelProfiles.h"
#include "ModuleQuery.h"
#include "ProgramSettings.h"
#include "StringTable.h"
#include "TextHelpers.h"

#include <QFile>

#include <cstring>

namespace {

enum {
    IDS_KORVU_CONNECT = 5321,
    IDS_KORVU_DISCONNECT = 5332,
    IDS_KORVU_VERIFY = 6057,
    IDS_ADD_ROUTING_TABLE = 6056,
    IDS_LOGIN_REQUIRED = 6088,
};
constexpr uint8_t kClientTypeUtility = 0;
constexpr uint8_t kCredentialMode = 2;
// Our own codes of the job's steps.
constexpr int32_t kNoLogin = 2007;
constexpr int32_t kAddressTableRefused = 5001;

QString ModelOf(const MODULE_LIST& record)
{
    return FindModelNameByProductId(QString::asprintf("0x%x", record.ModHwId));
}

// Gateway forwarding and the client announcement, shared by both kinds of device.
bool Announce(MassDeployJob& job, const CDevice& device, const MODULE_LIST& record)
{
    // Set for direct devices too, as 0, so the handle's forwarding state is stated either way.
    Korvu_SetByGatewayEnable(job.handle, device.IsFromGateway() ? 1 : 0);
    if (device.IsFromGateway())
        job.result = Korvu_SetByGatewayMacAddress(job.handle, record.MAC);
    job.result = Korvu_SendClientTypeToDevice(job.handle, kClientTypeUtility);
    return job.result == 0;
}

// Opens the job's session at the address, with the connect line when it cannot.
bool Connect(MassDeployJob& job, const char* address, int port)
{
    job.result = Korvu_Connect(address, port, job.timeoutMs, &job.handle);
    if (job.result != 0)
        job.AddLine(JobReturnText(job.result, IDS_KORVU_CONNECT));
    return job.result == 0;
}

// Sets loginFailed besides the line, so a refused login can be told from a connection failure.
void LoginRefused(MassDeployJob& job)
{
    job.AddLine(JobReturnText(job.result, IDS_KORVU_VERIFY));
    job.loginFailed = 1;
}

} // namespace

// Copies the clock fields as they stand in the given time's own zone; the caller picks local time
// or UTC beforehand. Fields not set here stay 0.
DeviceDateTime DeployTimeOf(const QDateTime& time)
{
    DeviceDateTime out{};
    out.year = static_cast<uint16_t>(time.date().year());
    out.month = static_cast<uint16_t>(time.date().month());
    out.day = static_cast<uint16_t>(time.date().day());
    out.hour = static_cast<uint16_t>(time.time().hour());
    out.minute = static_cast<uint16_t>(time.time().minute());
    out.second = static_cast<uint16_t>(time.time().second());
    return out;
}

void MassDeployJob::AddLine(const QString& text)
{
    // The row goes in before the text, so a "%1" inside the text is not taken for a placeholder.
    // Row 3 with "Done" gives "No.3 Done" and a line end.
    log += QStringLiteral("No.%1 %2\r\n").arg(row).arg(text);
}

QString JobReturnText(int status, int callNameId)
{
    return GetKorvuReturnText(status, LoadStr(callNameId));
}

void CloseJobConnection(MassDeployJob& job)
{
    if (job.handle == 0)
        return;
    // The disconnect's code replaces the job's earlier result, so a caller that still needs that
    // one must save it first.
    job.result = Korvu_Disconnect(job.handle);
    if (job.result == 0)
        job.handle = 0;
    else
        job.AddLine(JobReturnText(job.result, IDS_KORVU_DISCONNECT));
}

bool ConnectDeviceAndVerify(MassDeployJob& job)
{
    const CDevice& device = *job.device;
    const MODULE_LIST& record = *job.record;
    int port = GetNetworkPort() & 0xFFFF;
    // A working copy: CheckConnection writes the address it settled on into it, while job.address
    // stays as the job was given it.
    char address[MassDeployJob::kAddressBytes];
    CopyFixedText(address, job.address);

    // A job may arrive with an open connection, as after the probe in RestartAndReconnect.
    CloseJobConnection(job);
    if (device.IsFromGateway())
        port = device.GetGatewayPort();
    // Checked before any network work, so a device without a stored login fails at once with 2007.
    if (!device.HasLogin()) {
        job.AddLine(LoadStr(IDS_LOGIN_REQUIRED));
        job.result = kNoLogin;
        return false;
    }
    // Any nonzero status ends the job here, whereas CheckConnection ignores the same call's status
    // and lets the connect decide. The job reports 5001 in place of the call's own code.
    job.result = AddArpEntryOnInterface(address, record.MAC, nullptr);
    if (job.result != 0) {
        job.AddLine(LoadStr(IDS_ADD_ROUTING_TABLE));
        job.result = kAddressTableRefused;
        return false;
    }

    const QString model = ModelOf(record);
    if (IsiQ8810Model(model)) {
        // Behind a gateway the controller is reached like every other device: through the
        // gateway's address and port, which forwards to its MAC.
        if (device.IsFromGateway())
            CopyFixedText(address, device.GetGatewayIP());
        if (!Connect(job, address, port) || !Announce(job, device, record))
            return false;
        job.result = Korvu_LoginQ8810(job.handle, device.GetPassword());
        if (job.result != 0) {
            LoginRefused(job);
            return false;
        }
        return true;
    }

    // CheckConnection reads this value as well as writing it: with 0, a device behind a gateway
    // passes as soon as its gateway address proves valid, and the connect below is the first real
    // contact.
    job.result = 0;
    if (!device.CheckConnection(&job.result, address, port)) {
        // A login the device refused during the check is told as such: the row shows it locked.
        if (job.result == CDeviceSession::kLoginFailed || job.result == CDeviceSession::kLoginNoAccess)
            LoginRefused(job);
        else
            job.AddLine(JobReturnText(job.result, IDS_KORVU_CONNECT));
        return false;
    }
    // The check closed its own connection, so the job opens one here, at the address the check
    // left in the buffer.
    if (!Connect(job, address, port) || !Announce(job, device, record))
        return false;
    uint16_t status = 0;
    const char* user = device.GetUserName();
    const char* password = device.GetPassword();
    // The lengths are bounded by kLoginMax, so a field filled to its end without a terminator is
    // not read past that limit.
    job.result = Korvu_VerifyUserNamePwd(job.handle, kCredentialMode,
                                         static_cast<uint8_t>(strnlen(user, CDevice::kLoginMax)),
                                         static_cast<uint8_t>(strnlen(password, CDevice::kLoginMax)), user, password,
                                         &status);
    if (job.result != 0) {
        LoginRefused(job);
        return false;
    }
    // These models must also answer a module query. Firmware without that command still passes,
    // and the answer's content is not used.
    if (IsCellularClassBModel(model)) {
        MODULE_LIST answer{};
        job.result = GetModuleListBySearchCmd(job.handle, &answer);
        if (job.result == DALVO_ERR_NOT_SUPPORTED)
            job.result = 0;
        if (job.result != 0)
            return false;
    }
    return true;
}

// Leaves job.result alone, unlike CloseJobConnection, and logs the disconnect's outcome whether it
// worked or not. A refused disconnect keeps the handle.
void DisConnectDevice(MassDeployJob& job, ILogSink* log)
{
    if (job.handle == 0)
        return;
    const int status = Korvu_Disconnect(job.handle);
    if (log)
        log->AddLog(QStringLiteral("No.%1 %2\r\n").arg(job.row).arg(JobReturnText(status, IDS_KORVU_DISCONNECT)));
    if (status == 0)
        job.handle = 0;
}

void EmptyTransferCallback(TransferProgress*, int)
{
}

QByteArray ReadFileToBuffer(const QString& path)
{
    QFile file(path);
    // An empty file and one that cannot be opened look the same to the caller.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
