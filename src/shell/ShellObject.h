#pragma once
// What a tree item of the device panel stands for, as the settings form is handed it: the object
// and its kind (0 group manager, 1 group, 2 configuration, 3 slot, 4 device library, 5 device,
// 6 device slot, 7 gateway). The device objects carry their kind without sharing the model's base
// class, so the kind travels beside the pointer. Never owns the object.

#include "BaseObj.h"

class CDevice;
class CDeviceConfig;
class CDeviceConfigSlot;
class CDeviceMgr;
class CGateway;
class CGroupMgr;

struct ShellObject {
    enum Kind : int {
        kNone = -1,
        kGroupMgr = 0,
        kGroup = 1,
        kConfig = 2,
        kSlot = 3,
        kDeviceLibrary = 4,
        kDevice = 5,
        kDeviceSlot = 6,
        kGateway = 7,
    };

    int kind = kNone;
    void* object = nullptr;

    static ShellObject Of(CBaseObj* model);
    static ShellObject Of(CDeviceMgr* library);
    static ShellObject Of(CDevice* device);
    static ShellObject Of(CGateway* gateway);

    bool IsNull() const { return object == nullptr; }
    // The configuration of a configuration or slot (its owner); null for any other kind.
    CDeviceConfig* Config() const;
    CDeviceConfigSlot* Slot() const;
    CDevice* Device() const { return kind == kDevice || kind == kDeviceSlot ? static_cast<CDevice*>(object) : nullptr; }
    CDeviceMgr* DeviceLibrary() const { return kind == kDeviceLibrary ? static_cast<CDeviceMgr*>(object) : nullptr; }

    friend bool operator==(const ShellObject& a, const ShellObject& b)
    {
        return a.kind == b.kind && a.object == b.object;
    }
};
