#pragma once
// One ticked device of a mass-deployment run: what its worker needs to reach the device, and
// what the worker leaves for the user-interface thread to show. The worker writes only this
// record, never the device's; it writes state last (release), the user-interface thread reads it
// first (acquire), so every other field is complete when state changes.

#include "Korvu.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <cstdint>

class CDevice;
struct MODULE_LIST;

// The operation of a run: decides the output file and what a success changes in the record.
enum MassFunction : int32_t {
    MassFunction_UpdateConfig = 0,
    MassFunction_GetConfig = 1,
    MassFunction_UpdateFirmware = 2,
    MassFunction_ChangeIP = 4,
    MassFunction_ChangeName = 5,
    MassFunction_ModifyAccount = 6,
    MassFunction_FactoryDefault = 7,
    MassFunction_Restart = 8,
    MassFunction_SystemLog = 9,
    MassFunction_Certificate = 11,
};

struct MassDeployJob {
    enum State : int32_t { kPending = -1, kDone = 1, kCancelled = 2 };
    static constexpr int kAddressBytes = 16;

    int32_t type = 0;
    // The device's row, also the number of its log lines.
    int32_t row = 0;
    // Work area of the page's worker.
    char16_t buffer[260] = {};
    // The device's search record, written by the user-interface thread only.
    const MODULE_LIST* record = nullptr;
    CDevice* device = nullptr;
    uint32_t timeoutMs = 10000;
    // The output file, or the page's new value.
    QString path;
    // Lines for the log pane, each "No.<row> <text>\r\n".
    QString log;
    int32_t result = 0;
    int32_t handle = 0;
    int32_t loginFailed = 0;
    int32_t overwriteNetwork = 1;
    std::atomic<int32_t> state{kPending};
    DeviceDateTime deployTime{};
    char oldIp[kAddressBytes] = {};
    // The address the worker connects to: the record's when the job is made. A worker that moves
    // its device keeps the new address here; the record follows when the job is reported.
    char address[kAddressBytes] = {};

    int32_t State() const { return state.load(std::memory_order_acquire); }
    void SetState(int32_t value) { state.store(value, std::memory_order_release); }
    // Appends "No.<row> <text>\r\n".
    void AddLine(const QString& text);
};

// The clock record of the moment as the date and time show it; day of week and milliseconds 0,
// as the clock pages send them.
DeviceDateTime DeployTimeOf(const QDateTime& time);
