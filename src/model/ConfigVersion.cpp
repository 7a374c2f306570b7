/*
 * Compares the version held by a configuration's main slot with a given text, and treats a missing
 * slot as older.
 */
#include "ConfigVersion.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "Versions.h"

int CompareConfigVersion(const CDeviceConfig* config, const QString& version)
{
    const CDeviceConfigSlot* main = config ? config->GetSlot(0) : nullptr;
    if (!main)
        return -1;
    return CompareVersionStrings(main->GetConfigVersion(), version);
}
