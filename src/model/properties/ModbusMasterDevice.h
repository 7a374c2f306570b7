#pragma once
// One remote Modbus/TCP device that the main unit polls: its address, timing and the polling
// profiles that place its values into internal registers.

#include "ModbusMasterProfile.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CModbusMasterDevice {
public:
    int EnableDataCollection = 0;
    QString DeviceName = QStringLiteral("ModbusTCPDevice_0");
    uint32_t IpAddress = 0; // first octet most significant
    int Port = 502;
    int DelayBetweenPolls = 1000;
    QString StatusTagName = QStringLiteral("ModbusTCPMasterDeviceStatus_0");
    uint16_t Index = 0;
    int ConnectionTimeout = 3000;
    int ReconnectDelay = 3000;
    int ReconnectCycles = 3;
    int CycleDelay = 3;
    int PollingTimeout = 3000;
    int PollingRetries = 3;
    int DeclaredProfileCount = 0;
    std::vector<std::unique_ptr<CModbusMasterProfile>> Profiles;

    void FormatIp(QString& text) const;
    // IndexInDevice = position, DeviceListIndex = the device's Index, for every profile.
    void NumberProfiles();
};
