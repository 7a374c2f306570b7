/*
 * Builds a kind-and-pointer pair from each sort of panel object and turns it back into a typed
 * configuration or slot. Null input gives the default pair, kNone with a null pointer, for which
 * both lookups here answer null.
 */
#include "ShellObject.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceMgr.h"
#include "Gateway.h"

ShellObject ShellObject::Of(CBaseObj* model)
{
    return model ? ShellObject{model->GetObjType(), model} : ShellObject{};
}

ShellObject ShellObject::Of(CDeviceMgr* library)
{
    return library ? ShellObject{CDeviceMgr::kObjType, library} : ShellObject{};
}

ShellObject ShellObject::Of(CDevice* device)
{
    return device ? ShellObject{CDevice::kObjType, device} : ShellObject{};
}

ShellObject ShellObject::Of(CGateway* gateway)
{
    return gateway ? ShellObject{CGateway::kObjType, gateway} : ShellObject{};
}

CDeviceConfig* ShellObject::Config() const
{
    // The pointer was stored from a CBaseObj*, so the way back from void* must pass through
    // CBaseObj* before the downcast.
    if (kind == kConfig)
        return static_cast<CDeviceConfig*>(static_cast<CBaseObj*>(object));
    if (kind == kSlot)
        return static_cast<CDeviceConfigSlot*>(static_cast<CBaseObj*>(object))->GetOwner();
    return nullptr;
}

CDeviceConfigSlot* ShellObject::Slot() const
{
    return kind == kSlot ? static_cast<CDeviceConfigSlot*>(static_cast<CBaseObj*>(object)) : nullptr;
}
