#pragma once
// The configuration directory of the open project: a found device's ConfigGUID names a
// configuration of group 0 of the process-wide group manager. The shell installs it with
// SetConfigDirectory once the group manager exists.

#include "ConfigLink.h"

class CGroupConfigDirectory final : public IConfigDirectory {
public:
    CDeviceConfig* FindByGUID(const GuidBytes& guid) override;
    GuidBytes GetGUID(const CDeviceConfig* config) override;
};
