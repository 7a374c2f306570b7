#pragma once
// How a found device reaches the configuration of the project it is linked to. The configuration
// model installs the directory; until it does, devices keep the GUID they read and link nothing.

#include "GuidText.h"

class CDeviceConfig;

class IConfigDirectory {
public:
    virtual ~IConfigDirectory() = default;
    // The configuration of group 0 with that GUID, or null.
    virtual CDeviceConfig* FindByGUID(const GuidBytes& guid) = 0;
    // The GUID the configuration reports for itself.
    virtual GuidBytes GetGUID(const CDeviceConfig* config) = 0;
};

// Installs the directory (owned by the caller); null removes it.
void SetConfigDirectory(IConfigDirectory* directory);
IConfigDirectory* ConfigDirectory();
