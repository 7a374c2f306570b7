/*
 * Formats a device's address and numbers its profiles by position; numbering must be repeated
 * after Profiles or Index changes.
 */
#include "ModbusMasterDevice.h"

#include "IPv4Text.h"

void CModbusMasterDevice::FormatIp(QString& text) const
{
    text = IPv4ToCString(IpAddress);
}

void CModbusMasterDevice::NumberProfiles()
{
    uint16_t position = 0;
    for (const auto& profile : Profiles) {
        profile->IndexInDevice = position++;
        profile->DeviceListIndex = Index;
    }
}
