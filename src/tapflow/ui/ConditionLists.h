#pragma once
// What the rule item dialogs list from the configuration and the rule property: the channel kinds
// of all slots, the main unit's cellular function, a slot's Module text, a slot's channels of one
// type, the service settings a condition can watch or an action can use and the serial tags of
// the main unit. A serial
// tag travels as (port, tag) in a QPoint.

#include <QPoint>
#include <QString>

#include <array>
#include <vector>

class CDeviceConfig;
class CDeviceConfigSlot;
class CTFproperty;

// Channels of each I/O kind (0-13), summed over the slots.
struct SlotChannelCounts {
    std::array<int, 14> total{};
};
SlotChannelCounts CountChannelKinds(const CDeviceConfig* config);
bool SlotHasKinds(const CDeviceConfigSlot* slot, const std::vector<int>& kinds);

// Cellular enabled with a cellular mode below 20, enabled with 20 or more (Wi-Fi), or neither.
enum class CellularState { None, Cellular, Wlan };
CellularState MainUnitCellular(const CDeviceConfig* config);

// The slots a Module list offers: those with channels of any of the I/O kinds, or the main unit
// alone when no kinds are named.
std::vector<CDeviceConfigSlot*> ModuleSlots(const CDeviceConfig* config, const std::vector<int>& kinds);

// "[Slot %02d Model: %s]" of the slot.
QString ModuleText(const CDeviceConfigSlot* slot);

struct ChannelEntry {
    int flatIndex;
    QString alias;
};
// The slot's channels whose type is channelType (or, with byKind, whose I/O kind is that value).
std::vector<ChannelEntry> ChannelsOfType(const CDeviceConfigSlot* slot, int channelType, bool byKind = false);

struct SettingEntry {
    int id;
    QString text;
};
// The entries an event kind of timer, schedule, remote-action, CGI or SMS server lists: timers and
// schedules by name and id, the servers by their stored name less its last character and their
// unique id.
std::vector<SettingEntry> SettingsOfKind(CTFproperty* rules, int eventKind);
// The entries an action kind of timer, remote action, SNMP trap, TCP/UDP message, e-mail or CGI
// command lists: timers by name and id, the others by their stored name less its last character
// and their unique id.
std::vector<SettingEntry> ActionSettingsOfKind(CTFproperty* rules, int actionKind);
// The action id of the remote-action server, the queue object id of the CGI command server with
// that unique id; 0 when there is none.
int RemoteActionServerActionId(CTFproperty* rules, int uniqueId);
int CgiServerQueueId(CTFproperty* rules, int uniqueId);

struct SerialTagEntry {
    QPoint ref; // (port, tag)
    QString name;
    int tagType;
};
inline QPoint SerialTagRef(int port, int tag) { return {port, tag}; }
// The main unit's serial tags in port and tag order: the Boolean ones (tag type 1) when
// booleans is set, else every other.
std::vector<SerialTagEntry> SerialTagsOf(const CDeviceConfig* config, bool booleans);
// The data-store type and index of the main unit's serial tag.
void SerialTagDataCenter(const CDeviceConfig* config, const QPoint& ref, int& type, int& index);
