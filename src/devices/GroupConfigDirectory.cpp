/*
 * Resolves configurations by GUID in group 0, fetched anew on each call; a missing group gives
 * null and a null configuration a value-initialised GUID.
 */
#include "GroupConfigDirectory.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "GroupMgr.h"

CDeviceConfig* CGroupConfigDirectory::FindByGUID(const GuidBytes& guid)
{
    CDeviceConfigGroup* group = CGroupMgr::GetInstance()->GetGroup(0);
    return group ? group->FindByGUID(guid) : nullptr;
}

GuidBytes CGroupConfigDirectory::GetGUID(const CDeviceConfig* config)
{
    return config ? config->GetGUID() : GuidBytes{};
}
