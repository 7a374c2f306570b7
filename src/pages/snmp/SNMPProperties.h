#pragma once
// Where the SNMP pages find what they edit: the agent kinds of a configuration's main unit, the
// v1/v2c kind of a slot with its traps, and the I/O channel a trap record stands for. Null when
// the configuration, slot, kind or channel is missing.

class CDeviceConfig;
class CDeviceConfigSlot;
class CDeviceSNMPServerSettingProperty;
class CDeviceSNMPServerV1V2CSettingProperty;
class CIOChannelSetting;
class CSNMPTrapRecord;

CDeviceSNMPServerSettingProperty* SNMPAgentOf(const CDeviceConfig* config);
CDeviceSNMPServerV1V2CSettingProperty* SNMPV1V2COf(const CDeviceConfigSlot* slot);
CDeviceSNMPServerV1V2CSettingProperty* SNMPV1V2COf(const CDeviceConfig* config);
const CIOChannelSetting* TrapChannelOf(const CDeviceConfigSlot& slot, const CSNMPTrapRecord& record);
