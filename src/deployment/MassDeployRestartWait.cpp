/*
 * Brings a device back into use after a write: one routine restarts it and logs in again, the
 * other polls its state. Both work on the job's handle and report through its result.
 * RestartAndReconnect first probes with short connections until the device accepts the client
 * announcement, then leaves the lasting login to ConnectDeviceAndVerify. WaitForDeviceReady needs
 * an open handle and a result of 0, so it belongs after a successful reconnect when both are used.
 */
#include "MassDeployRestartWait.h"

#include "MassDeploySession.h"

#include "Device.h"
#include "ModelProfiles.h"
#include "ProgramSettings.h"
#include "SearchResultEntry.h"

#include "Clock.h"
#include "Dalvo.h"
#include "Korvu.h"

#include <algorithm>
#include <iterator>

namespace {

enum { IDS_KORVU_CONNECT = 5321, IDS_KORVU_RESTART = 5333 };
constexpr uint8_t kClientTypeUtility = 0;
constexpr uint8_t kStateQuery = 1;
constexpr uint8_t kReadyState = '2';
constexpr int32_t kNotApplied = 0x8007;
constexpr uint16_t kFirstSeriesProducts[] = {0x250, 0x258, 0x350, 0x358, 0x450, 0x458, 0x550, 0x558};
constexpr uint16_t kLastEarlyFirmware = 0x110;

// Closes the connection of a failed attempt; a refusal keeps the handle.
void CloseAttempt(MassDeployJob& job)
{
    if (job.handle != 0 && Korvu_Disconnect(job.handle) == 0)
        job.handle = 0;
}

} // namespace

bool IsEdgeControllerRecord(const MODULE_LIST& record)
{
    return IsiQ8810Model(FindModelNameByProductId(QString::asprintf("0x%x", record.ModHwId))) != 0;
}

// Both conditions must hold: product 0x250 with firmware 0x110 counts, with 0x111 it does not.
bool IsEarlyFirstSeriesFirmware(const MODULE_LIST& record)
{
    return std::find(std::begin(kFirstSeriesProducts), std::end(kFirstSeriesProducts), record.ModHwId)
               != std::end(kFirstSeriesProducts)
           && record.FWVersion <= kLastEarlyFirmware;
}

bool RestartAndReconnect(MassDeployJob& job, const EdgeRestartPlan& plan, const char* previousAddress)
{
    const CDevice& device = *job.device;
    const MODULE_LIST& record = *job.record;
    const bool viaGateway = device.IsFromGateway();
    int port = GetNetworkPort() & 0xFFFF;

    job.result = Korvu_Restart(job.handle);
    if (job.result != 0)
        job.AddLine(JobReturnText(job.result, IDS_KORVU_RESTART));
    CloseJobConnection(job);
    if (plan.renewAddressEntry) {
        if (viaGateway) {
            Dalvo_TableDel(device.GetGatewayIP());
        } else {
            // Without a previous address there is no old entry to remove, and the new one is still
            // added.
            if (previousAddress)
                Dalvo_TableDel(previousAddress);
            Dalvo_TableAdd(job.address, record.MAC);
        }
    }
    // Behind a gateway the device is reached as at first: through the gateway's address and port.
    const char* address = viaGateway ? device.GetGatewayIP() : job.address;
    if (viaGateway)
        port = device.GetGatewayPort();
    // With the default plan a silent device is given up after about 33 seconds: 3000 ms here, then
    // ten connects that each use their full 3000 ms.
    Clock().SleepMs(plan.settleMs);

    bool reached = false;
    for (int attempt = 1; attempt <= plan.attempts && !reached; ++attempt) {
        job.result = Korvu_Connect(address, port, plan.attemptTimeoutMs, &job.handle);
        if (job.result != 0)
            continue;
        Korvu_SetByGatewayEnable(job.handle, viaGateway ? 1 : 0);
        if (viaGateway)
            job.result = Korvu_SetByGatewayMacAddress(job.handle, record.MAC);
        job.result = Korvu_SendClientTypeToDevice(job.handle, kClientTypeUtility);
        if (job.result == 0) {
            reached = true;
            break;
        }
        const int refused = job.result;
        CloseAttempt(job);
        job.result = refused;
        if (plan.stopOnRefusedClientType)
            break;
    }
    if (!reached) {
        job.AddLine(JobReturnText(job.result, IDS_KORVU_CONNECT));
        return false;
    }
    // The login goes on a session of its own, as at the job's start.
    return ConnectDeviceAndVerify(job);
}

void WaitForDeviceReady(MassDeployJob& job, const StatusWaitPlan& plan)
{
    if (job.result != 0)
        return;
    Clock().SleepMs(plan.firstWaitMs);
    uint8_t state = 0;
    // Failures add up over the whole wait, and a good answer does not reset them: with three
    // tolerated, the fourth ends it.
    int retries = 0;
    int tick = 0;
    int pass = 0;
    while (state < kReadyState) {
        job.result = Korvu_CheckDeviceStatus(job.handle, kStateQuery, &state);
        if (job.result != 0) {
            ++retries;
            if (retries > plan.queryRetries || job.result == KORVU_E_HANDLE)
                break;
        }
        // tick counts the polls of one pass from 0. With the defaults the 100th poll closes a pass
        // and the third pass ends the wait, so 300 polls at 1010 ms take about 303 seconds.
        if (tick < plan.pollsPerPass - 1) {
            ++tick;
        } else {
            tick = 0;
            if (++pass >= plan.passes) {
                job.result = kNotApplied;
                break;
            }
        }
        Clock().SleepMs(plan.pollIntervalMs);
    }
    // A state above '2' also ends the loop, so it has to be told apart from ready here.
    if (state > kReadyState)
        job.result = kNotApplied;
}
