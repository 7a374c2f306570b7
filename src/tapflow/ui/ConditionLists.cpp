/*
 * Collects what the rule pages offer for selection: module slots, channels, serial tags and the
 * named settings of each event or action kind. The functions read the device configuration or the
 * rule property and return fresh lists of entries, each pairing a display name with the number or
 * reference that identifies the item. A null configuration or rule property gives an empty or zero
 * result. Serial tags and the cellular state come from slot 0 alone, while channels may come from
 * any slot.
 */
#include "ConditionLists.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "MessageText.h"
#include "TFActionData.h"
#include "TFConditionSource.h"
#include "TFproperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/SerialPortSetting.h"
#include "properties/SerialTagList.h"
#include "properties/SerialTagSetting.h"

#include <algorithm>

namespace {

// Same boundary as in the simulation log: with cellular enabled, mode 19 still counts as cellular
// and mode 20 as WLAN.
constexpr int kFirstModeWithoutCellular = 20;
constexpr int kBooleanTag = 1;

// Null for a null slot or one without an IO property, so callers need a single test.
const CDeviceIOProperty* IOOf(const CDeviceConfigSlot* slot)
{
    return slot ? dynamic_cast<const CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
}

const CDeviceSerialSettingProperty* SerialOf(const CDeviceConfig* config)
{
    const CDeviceConfigSlot* main = config ? config->GetSlot(0) : nullptr;
    return main ? dynamic_cast<const CDeviceSerialSettingProperty*>(main->GetPropertyByType(kPropSerial)) : nullptr;
}

// Service names end in a kind character the pages do not show.
QString VisibleName(const QString& stored)
{
    // "Door2" is shown as "Door". The lower bound of 0 matters for an empty name, because left()
    // with a negative length would return the whole string.
    return stored.left(std::max<qsizetype>(0, stored.size() - 1));
}

// Works for any list head whose items have uniqueId and name. The head is used without a null
// test.
template <class Item>
void AddServices(std::vector<SettingEntry>& entries, const Item* head)
{
    for (const auto& item : head->list)
        entries.push_back({item->uniqueId, VisibleName(item->name)});
}

} // namespace

// Sums each kind over all slots; a slot without an IO property adds nothing.
SlotChannelCounts CountChannelKinds(const CDeviceConfig* config)
{
    SlotChannelCounts counts;
    for (int i = 0; config && i < config->GetSlotCount(); ++i) {
        if (const CDeviceIOProperty* io = IOOf(config->GetSlot(i))) {
            for (int kind = 0; kind < kIoKindCount; ++kind)
                counts.total[static_cast<size_t>(kind)] += io->GetTypeCount(kind);
        }
    }
    return counts;
}

// One channel of one of the kinds is enough. An empty list of kinds gives false, which is why
// ModuleSlots treats that case itself.
bool SlotHasKinds(const CDeviceConfigSlot* slot, const std::vector<int>& kinds)
{
    const CDeviceIOProperty* io = IOOf(slot);
    return io && std::any_of(kinds.begin(), kinds.end(), [io](int kind) { return io->GetTypeCount(kind) > 0; });
}

// The mode is looked at only when cellular is enabled; otherwise, or without slot 0, the result is
// None.
CellularState MainUnitCellular(const CDeviceConfig* config)
{
    const CDeviceConfigSlot* main = config ? config->GetSlot(0) : nullptr;
    if (!main || !main->IsCellularEnabled())
        return CellularState::None;
    return main->GetCellularMode() < kFirstModeWithoutCellular ? CellularState::Cellular : CellularState::Wlan;
}

std::vector<CDeviceConfigSlot*> ModuleSlots(const CDeviceConfig* config, const std::vector<int>& kinds)
{
    std::vector<CDeviceConfigSlot*> offered;
    for (int index = 0; config && index < config->GetSlotCount(); ++index) {
        CDeviceConfigSlot* slot = config->GetSlot(index);
        // No kinds means that the choice does not depend on channels, so slot 0 alone is offered.
        // Otherwise each slot with a matching channel is, in slot order. The pointers still belong
        // to the configuration.
        if (slot && (kinds.empty() ? index == 0 : SlotHasKinds(slot, kinds)))
            offered.push_back(slot);
    }
    return offered;
}

QString ModuleText(const CDeviceConfigSlot* slot)
{
    // The bytes from qUtf8Printable live until the end of this full expression, so they must be
    // used within the call and not kept. The slot must not be null.
    return FormatStringId(2109, "[Slot %02d Model: %s]", slot->GetSlotIndex(), qUtf8Printable(slot->GetModelName()));
}

// byKind selects whether channelType is compared with the channel's kind or with its type. Each
// entry keeps the channel's position among all channels: if only channels 0 and 2 match, the
// entries carry 0 and 2, not 0 and 1.
std::vector<ChannelEntry> ChannelsOfType(const CDeviceConfigSlot* slot, int channelType, bool byKind)
{
    std::vector<ChannelEntry> entries;
    const CDeviceIOProperty* io = IOOf(slot);
    for (uint32_t i = 0; io && i < io->GetChannelCount(); ++i) {
        const CIOChannelSetting* channel = io->GetChannel(i);
        if (channel && (byKind ? channel->GetKind() : channel->GetType()) == channelType)
            entries.push_back({static_cast<int>(i), channel->GetAlias()});
    }
    return entries;
}

// Timers and schedules are identified by index and shown with their full name. The server kinds go
// through AddServices, which uses uniqueId and cuts the kind character. Other event kinds have no
// settings and give an empty list.
std::vector<SettingEntry> SettingsOfKind(CTFproperty* rules, int eventKind)
{
    std::vector<SettingEntry> entries;
    if (!rules)
        return entries;
    switch (eventKind) {
    case kTFEventTimer:
        for (const auto& timer : rules->GetTimerList()->list)
            entries.push_back({timer->index, timer->name});
        break;
    case kTFEventSchedule:
        for (const auto& schedule : rules->GetScheduleList()->list)
            entries.push_back({schedule->index, schedule->name});
        break;
    case kTFEventRemoteAction:
        AddServices(entries, rules->GetRemoteActionServerList());
        break;
    case kTFEventCgiServer:
        AddServices(entries, rules->GetCgiServerList());
        break;
    case kTFEventSmsServer:
        AddServices(entries, rules->GetSmsServerList());
        break;
    default:
        break;
    }
    return entries;
}

// The counterpart for actions. Timers come from the same list as for events, but the remote action
// and CGI kinds read the sending side's lists here, not the servers'.
std::vector<SettingEntry> ActionSettingsOfKind(CTFproperty* rules, int actionKind)
{
    std::vector<SettingEntry> entries;
    if (!rules)
        return entries;
    switch (actionKind) {
    case kTFActionTimer:
        for (const auto& timer : rules->GetTimerList()->list)
            entries.push_back({timer->index, timer->name});
        break;
    case kTFActionRemoteAction:
        AddServices(entries, rules->GetRemoteActionList());
        break;
    case kTFActionSnmpTrap:
        AddServices(entries, rules->GetSnmpTrapList());
        break;
    case kTFActionTcpUdpMessage:
        AddServices(entries, rules->GetTcpUdpMessageList());
        break;
    case kTFActionEmail:
        AddServices(entries, rules->GetEmailList());
        break;
    case kTFActionCgiCommand:
        AddServices(entries, rules->GetCgiCommandList());
        break;
    default:
        break;
    }
    return entries;
}

// Translates the uniqueId carried by a list entry into the server's id. The first match wins, and
// 0 is returned when there is none.
int RemoteActionServerActionId(CTFproperty* rules, int uniqueId)
{
    if (!rules)
        return 0;
    for (const auto& server : rules->GetRemoteActionServerList()->list) {
        if (server->uniqueId == uniqueId)
            return server->id;
    }
    return 0;
}

// The same lookup for CGI servers, giving queueObjectId instead, again with 0 for no match.
int CgiServerQueueId(CTFproperty* rules, int uniqueId)
{
    if (!rules)
        return 0;
    for (const auto& server : rules->GetCgiServerList()->list) {
        if (server->uniqueId == uniqueId)
            return server->queueObjectId;
    }
    return 0;
}

std::vector<SerialTagEntry> SerialTagsOf(const CDeviceConfig* config, bool booleans)
{
    std::vector<SerialTagEntry> entries;
    const CDeviceSerialSettingProperty* serial = SerialOf(config);
    for (int port = 0; serial && port < serial->GetPortCount(); ++port) {
        const CSerialTagList& tags = serial->GetPort(port)->GetTagList();
        for (int tag = 0; tag < tags.GetCount(); ++tag) {
            const CSerialTagSetting* setting = tags.GetAt(tag);
            // Comparing the two truth values lets one test serve both lists: with booleans true
            // only tags of type 1 pass, with false only the others. The reference keeps the tag's
            // position in its port's full list.
            if (setting && (setting->TagType == kBooleanTag) == booleans)
                entries.push_back({SerialTagRef(port, tag), setting->TagName, setting->TagType});
        }
    }
    return entries;
}

// Without a serial property, type and index are left as the caller set them, so the caller must
// initialise both.
void SerialTagDataCenter(const CDeviceConfig* config, const QPoint& ref, int& type, int& index)
{
    if (const CDeviceSerialSettingProperty* serial = SerialOf(config))
        serial->GetDataCenterParameter(ref.x(), ref.y(), type, index);
}
