#pragma once
// The properties of a configuration's main unit (slot 0) that pages and commands reach most:
// its general information and its network settings. Null when the configuration, its main unit
// or the kind is missing.

class CDeviceConfig;
class CDeviceGeneralInfoProperty;
class CDeviceNetworkSettingProperty;

CDeviceGeneralInfoProperty* GeneralInfoOf(const CDeviceConfig* config);
CDeviceNetworkSettingProperty* NetworkOf(const CDeviceConfig* config);
