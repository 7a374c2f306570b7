#pragma once
// How rule items reach what a slot holds: its I/O property and channels, its serial ports.
// Every look-up answers null (or -1) for a missing slot, property or entry, so an item that
// names something no longer there writes and shows nothing for it instead of failing.

class CDeviceConfigSlot;
class CDeviceIOProperty;
class CDeviceSerialSettingProperty;
class CIOChannelSetting;

CDeviceIOProperty* TFIOOf(const CDeviceConfigSlot* slot);
CDeviceSerialSettingProperty* TFSerialOf(const CDeviceConfigSlot* slot);
// The channel at that flat index of the slot's I/O property.
CIOChannelSetting* TFChannelOf(const CDeviceConfigSlot* slot, int channel);
// The flat index of the channel at that data-center address, or -1.
int TFChannelAt(const CDeviceConfigSlot* slot, int type, int index);
// The channel's data-center address; 0 and 0 without a channel.
void TFChannelParameters(const CIOChannelSetting* channel, int& type, int& index);
// The data-center address of the serial tag entry (port, tag) of the slot; 0 and 0 without the
// slot's serial property.
void TFSerialTagParameters(const CDeviceConfigSlot* slot, int port, int tag, int& type, int& index);
// The inverse: port and tag of the entry at that flat index; unchanged when none holds it.
void TFSerialTagAt(const CDeviceConfigSlot* slot, int type, int index, int& port, int& tag);
// Whether the store object of that type and sub-type is a pulse-mode output (DO, DIO or relay),
// which the simulator lists no input row for.
bool TFIsPulseOutput(int type, int subtype);
