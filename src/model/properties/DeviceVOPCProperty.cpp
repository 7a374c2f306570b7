/*
 * Keeps one slot's choice of I/O channels and serial tags to push to OPC servers, with the server
 * and schedule settings, and carries it to and from XML and a text section. InitFromModelIni must
 * come first: it creates a record for each channel and possible serial position, and loading or
 * importing fills in records that exist. For XML the main unit's instance handles the whole
 * configuration and calls SaveSlotTags or LoadSlotTags on each slot's own property. Records refer
 * to channels and serial entries by position, so the slot's I/O and serial properties must hold
 * their data before tags are saved or loaded.
 */
#include "DeviceVOPCProperty.h"

#include "ChannelModeLabel.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceIOProperty.h"
#include "DeviceSerialSettingProperty.h"
#include "DeviceTextReader.h"
#include "DeviceTextWriter.h"
#include "IONumbers.h"
#include "IPv4Text.h"
#include "MessageText.h"
#include "ModelProfiles.h"
#include "NumericText.h"
#include "ProfileIni.h"
#include "RuleScheduleNames.h"
#include "StringTable.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XmlChildren.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

namespace {

constexpr int kServiceMessageId = 7001;
// Tagged fills the first place with the service name and the second with the message text.
constexpr char kServiceMessage[] = "[%s] %s";
// The service's name in messages; data, not a translatable text.
const QString kServiceTag = QStringLiteral("VantroOPC");
const QString kTagSelected = QStringLiteral("The active tag is selected!");
const QString kSerialTagSelected = QStringLiteral("This serial tag is selected.");
// The first place takes the tag's name and the second the configuration's server name, which is
// empty when the property has no configuration.
const QString kTagUnselected = QStringLiteral("The active tag %s of the device configuration (%s) is unselected!");
// Carries its own place for the service name, so OnScheduleDeleted does not pass it through
// Tagged, which would add the name a second time.
const QString kScheduleDeleted = QStringLiteral("[%s]: %s - The schedule is deleted!");
// A heading for the list of services; the line after it names this service, and OnScheduleDeleted
// adds the heading only to an empty message list.
const QString kScheduleInUse = QStringLiteral("This schedule is selected by below service(s).");
const QString kScheduleUser = QStringLiteral("\u2022    VOPC");

// Starts with a bracket like other section headers, and that bracket is how ImportCfgSection
// recognises where a section ends.
const QString kSectionHeader = QStringLiteral("[6. Vantro OPC Server Settings]");

// A model file is product data, but a damaged count must not exhaust memory: the device serves
// two servers, and the rule engine's store counts serial tags in 16 bits.
constexpr int kMaxServers = 255;
constexpr int kMaxSerialTags = 65535;

QString Tagged(const QString& text)
{
    return FormatText(CheckedFormatOf(kServiceMessageId, kServiceMessage), {kServiceTag, text});
}

// Any nonzero number is written as 1, so the saved flags hold just two values whatever the field
// contains.
QString Flag(int value)
{
    return value != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

QString Number(int value)
{
    return QString::number(value);
}

// Reads a decimal attribute; a missing attribute leaves the field as it is.
bool ReadInt(CXMLNode* node, const char* name, int32_t& field)
{
    // A null node counts as a missing attribute, which lets LoadSlotTags pass on the result of
    // FindElement without testing it.
    const std::optional<int> value = node ? AttrInt(node, name) : std::nullopt;
    if (!value)
        return false;
    field = *value;
    return true;
}

// A flag is set when its number is greater than 0.
void ReadFlag(CXMLNode* node, const char* name, int32_t& field)
{
    // Read into a local first, so a missing attribute cannot disturb the field. A stored -1 clears
    // the flag, and a stored 5 sets it to 1.
    int32_t value = 0;
    if (ReadInt(node, name, value))
        field = value > 0 ? 1 : 0;
}

// The tags of a slot in the order of what each stands for (its channel, or its serial port and
// entry), the first in list order first, so a look-up finds what FindChannelTag and FindSerialTag
// find: a slot's file names hundreds of tags, and a search of the whole list for each cost more
// than the rest of reading them.
class CTagIndex {
public:
    // The index keeps plain pointers into the tag list, so it is valid only while no record is
    // added or removed; LoadSlotTags builds one as a local and changes just the records' values.
    explicit CTagIndex(const std::vector<std::unique_ptr<CTagSetting>>& tags)
    {
        m_sorted.reserve(tags.size());
        for (const auto& tag : tags) {
            // For a channel tag TypeOrIndex holds the channel's type, which a look-up by channel
            // does not know, so 0 takes its place in the key. It also means that a changed type
            // does not upset the sorted order.
            const bool serial = tag->IsSerial != 0;
            m_sorted.push_back({Key{serial, tag->ChannelOrPort, serial ? tag->TypeOrIndex : 0}, tag.get()});
        }
        // The sort has to be stable: among records with equal keys the one that came first in the
        // list stays first, and lower_bound lands on that one.
        std::stable_sort(m_sorted.begin(), m_sorted.end(),
                         [](const Entry& a, const Entry& b) { return a.key < b.key; });
    }

    CTagSetting* Channel(int flatIndex) const { return flatIndex < 0 ? nullptr : Find(Key{false, flatIndex, 0}); }
    CTagSetting* Serial(int port, int index) const { return Find(Key{true, port, index}); }

private:
    using Key = std::tuple<bool, int, int>;
    struct Entry {
        Key key;
        CTagSetting* tag;
    };

    CTagSetting* Find(const Key& key) const
    {
        // lower_bound gives the first entry that is not smaller than the key, which may belong to
        // another tag, so the key is compared again before the entry is returned.
        const auto found = std::lower_bound(m_sorted.begin(), m_sorted.end(), key,
                                            [](const Entry& entry, const Key& wanted) { return entry.key < wanted; });
        return found != m_sorted.end() && found->key == key ? found->tag : nullptr;
    }

    std::vector<Entry> m_sorted;
};

// Expects a channel type, not a channel kind. SaveSlotTags uses the answer to drop the periodic
// sending time of such tags.
bool IsDigitalType(int type)
{
    return type == kIoTypeDI || type == kIoTypeDO || type == kIoTypePulse || type == kIoTypeRelay ||
           type == kIoTypeRelayPulse;
}

// Kinds whose channel type never changes in a way that matters to a pushed tag.
bool IsFixedKind(int kind)
{
    // OnChannelTypeChanged returns early for these kinds, so their tags keep both selection and
    // values. Kinds not named here, DIO among them, go on to the tag check.
    return kind == kIoKindAI || kind == kIoKindAO || kind == kIoKindRTD || kind == kIoKindTC || kind == kIoKindVC ||
           kind == kIoKindIR || kind == kIoKindFIR;
}

QString RangeText(double value)
{
    return FixedText(value, 6);
}

// Only the main unit's instance writes and reads the element for the whole configuration.
bool IsMainUnit(const CDeviceConfigSlot* slot)
{
    // A property without a slot counts as the main unit, so it can still save and load itself on
    // its own.
    return !slot || !slot->IsExpansion();
}

// The configuration's main unit; a free-standing property's own slot.
CDeviceConfigSlot* MainSlot(CDeviceConfig* config, CDeviceConfigSlot* own)
{
    // Slot 0 is taken as the main unit when there is a configuration; without one the result may
    // be null, and the callers test for that.
    return config ? config->GetSlot(0) : own;
}

CDeviceVOPCProperty* VOPCOf(const CDeviceConfigSlot* slot)
{
    // Gives null both for a missing slot and for a slot without this property, so callers need a
    // single test.
    return slot ? dynamic_cast<CDeviceVOPCProperty*>(slot->GetPropertyByType(kPropVOPC)) : nullptr;
}

// One group of the device text's tag lines: the channel kinds it lists and its line prefixes.
struct TextBlock {
    // Channels of the listed kinds share one run of line numbers, which FindTagByKindIndex takes
    // apart again on import.
    std::array<int, 3> kinds; // -1 pads
    const char* enableKey;
};

// The selection blocks, in the order they are written.
constexpr TextBlock kSelectionBlocks[] = {
    {{kIoKindDI, kIoKindDIO, -1}, "DI_TAG_ENABLE"},
    {{kIoKindDO, kIoKindRelay, kIoKindDIO}, "DO_TAG_ENABLE"},
    {{kIoKindAI, -1, -1}, "AITAG_EN"},
    {{kIoKindAO, -1, -1}, "AOTAG_EN"},
    {{kIoKindRTD, -1, -1}, "RTD_TAG_ENABLE"},
    {{kIoKindTC, -1, -1}, "TC_TAG_ENABLE"},
};

// The detail lines of one analog kind; percentKey is null for AO, which has no percent line.
struct DetailGroup {
    int kind;
    // The percent, interval enable and interval time keys must also appear in kTextKeys with the
    // same spelling, or the written lines are passed over on import.
    const char* percentKey;
    const char* intervalEnableKey;
    const char* intervalTimeKey;
    const char* intervalUnitKey;
};

constexpr DetailGroup kDetailGroups[] = {
    {kIoKindAI, "UPDATE_AI_PERCENT2_Ch", "AI_INTERVAL_ENABLE", "AI_INTERVAL_TIME", "AI_INTERVAL_UNIT"},
    {kIoKindAO, nullptr, "AO_INTERVAL_ENABLE", "AO_INTERVAL_TIME", "AO_INTERVAL_UNIT"},
    {kIoKindRTD, "UPDATE_RTD_PERCENT2_Ch", "RTD_INTERVAL_ENABLE", "RTD_INTERVAL_TIME", "RTD_INTERVAL_UNIT"},
    {kIoKindTC, "UPDATE_TC_PERCENT2_Ch", "TC_INTERVAL_ENABLE", "TC_INTERVAL_TIME", "TC_INTERVAL_UNIT"},
};

// What a line of the section sets.
enum class TextField { Enable, ServerIp, ServerPort, Selected, Percentage, IntervalEnable, IntervalTime, Heartbeat };

struct TextKey {
    const char* key;
    TextField field;
    int kind; // the tag's channel kind, -1 for the module and server lines
};

// Tried in this order: the first key found anywhere in a line decides. The AO keys are read too,
// so an AO tag's selection and interval survive a reopen; the unit lines and the fixed digital
// lines carry no setting of their own and stay unread.
constexpr TextKey kTextKeys[] = {
    {"OPC_ENABLE", TextField::Enable, -1},
    {"IP", TextField::ServerIp, -1},
    {"Port", TextField::ServerPort, -1},
    {"DI_TAG_ENABLE", TextField::Selected, kIoKindDI},
    {"DO_TAG_ENABLE", TextField::Selected, kIoKindDO},
    {"AITAG_EN", TextField::Selected, kIoKindAI},
    {"UPDATE_AI_PERCENT2_Ch", TextField::Percentage, kIoKindAI},
    {"AI_INTERVAL_ENABLE", TextField::IntervalEnable, kIoKindAI},
    {"AI_INTERVAL_TIME", TextField::IntervalTime, kIoKindAI},
    {"RTD_TAG_ENABLE", TextField::Selected, kIoKindRTD},
    {"UPDATE_RTD_PERCENT2_Ch", TextField::Percentage, kIoKindRTD},
    {"RTD_INTERVAL_ENABLE", TextField::IntervalEnable, kIoKindRTD},
    {"RTD_INTERVAL_TIME", TextField::IntervalTime, kIoKindRTD},
    {"TC_TAG_ENABLE", TextField::Selected, kIoKindTC},
    {"UPDATE_TC_PERCENT2_Ch", TextField::Percentage, kIoKindTC},
    {"TC_INTERVAL_ENABLE", TextField::IntervalEnable, kIoKindTC},
    {"TC_INTERVAL_TIME", TextField::IntervalTime, kIoKindTC},
    {"AOTAG_EN", TextField::Selected, kIoKindAO},
    {"AO_INTERVAL_ENABLE", TextField::IntervalEnable, kIoKindAO},
    {"AO_INTERVAL_TIME", TextField::IntervalTime, kIoKindAO},
    {"HEARTBEAT_INTERVAL", TextField::Heartbeat, -1},
};

QString KeyLine(const char* key, int number, int value)
{
    // Puts a number of at least two digits straight after the key: DI_TAG_ENABLE with number 3 and
    // value 1 gives DI_TAG_ENABLE03, two tabs and =1. ImportCfgSection reads those two digits back
    // as the index.
    return IntText("%s%02d\t\t=%d", key, number, value);
}

} // namespace

CDeviceVOPCProperty::~CDeviceVOPCProperty() = default;

// ---- Model defaults ---------------------------------------------------------------------------

int CDeviceVOPCProperty::InitFromModelIni(const QString& modelKey)
{
    CDeviceConfigSlot* slot = GetOwnerSlot();
    // Only a main unit of this model is switched to dual servers here; otherwise the operating
    // mode stays as it was before the call.
    if (slot && !slot->IsExpansion() && slot->IsK3100Model())
        m_moduleSetting.OPMode = kVOPCDualServers;

    QString path;
    GetModelIniPath(modelKey, path);
    // Limits the count on both sides: -3 becomes 0 and 1000 becomes 255.
    const int servers = std::clamp(IniReadInt(QStringLiteral("VOPC"), QStringLiteral("ServerCount"), 0, path), 0, kMaxServers);
    m_servers.clear();
    for (int i = 0; i < servers; ++i)
        m_servers.push_back(std::make_unique<CVOPCServerEntry>());

    m_tags.clear();
    // The slot's I/O property must already hold its channels, because the records are made from
    // them. A slot without that property gets no channel tags.
    if (CDeviceIOProperty* io = SlotIO()) {
        for (uint32_t i = 0; i < io->GetChannelCount(); ++i) {
            const CIOChannelSetting* channel = io->GetChannel(i);
            auto tag = std::make_unique<CTagSetting>();
            // The flat index is the link back to the channel: later code passes it to GetChannel,
            // while the type saved beside it lets OnChannelTypeChanged see whether anything has
            // changed.
            tag->ChannelOrPort = channel->GetFlatIndex();
            tag->TypeOrIndex = channel->GetType();
            tag->ApplyTypeDefaults(channel->GetType());
            m_tags.push_back(std::move(tag));
        }
    }

    const QString serial = QStringLiteral("SerialPort");
    const int ports = std::max(0, IniReadInt(serial, QStringLiteral("PortCount"), 0, path));
    m_serialTagCount = std::max(0, IniReadInt(serial, QStringLiteral("SerialTagCount"), 0, path));
    // Dividing the limit avoids multiplying two numbers from the file, which could overflow. With
    // 4 ports each gets at most 16383 positions, since 65535 / 4 is rounded down. The test for
    // ports above 0 keeps the division valid.
    if (ports > 0 && m_serialTagCount > kMaxSerialTags / ports)
        m_serialTagCount = kMaxSerialTags / ports;
    // If there are more ports than the limit, the share of each is 0 and no serial records are
    // made.
    for (int p = 0; p < ports && m_serialTagCount > 0; ++p) {
        for (int i = 0; i < m_serialTagCount; ++i) {
            // A record is made for each position a port may hold, whether or not a serial tag is
            // there yet. SaveSlotTags later skips those whose entry does not exist.
            auto tag = std::make_unique<CTagSetting>();
            tag->IsSerial = 1;
            tag->ChannelOrPort = p;
            tag->TypeOrIndex = i;
            tag->EnableInterval = 1;
            m_tags.push_back(std::move(tag));
        }
    }
    return 0;
}

// ---- Accessors and look-ups -------------------------------------------------------------------

CVOPCServerEntry* CDeviceVOPCProperty::GetServer(uint32_t index) const
{
    // The index is unsigned, so one comparison covers both ends. The record stays owned by
    // m_servers, and a new InitFromModelIni destroys it.
    return index < m_servers.size() ? m_servers[index].get() : nullptr;
}

CTagSetting* CDeviceVOPCProperty::GetTag(uint32_t index) const
{
    return index < m_tags.size() ? m_tags[index].get() : nullptr;
}

int CDeviceVOPCProperty::SetUploadOption(int option)
{
    // Kept as given: SaveXML reduces it to 0 or 1, and OnScheduleDeleted merely asks whether it is
    // 0.
    m_uploadOption = option;
    return m_uploadOption;
}

int32_t* CDeviceVOPCProperty::GetSchedule(uint32_t index)
{
    // The pointer leads into the vector's storage, so it must not be kept across a LoadXML that
    // adds ids or an OnScheduleDeleted that erases one.
    return index < m_schedules.size() ? &m_schedules[index] : nullptr;
}

CTagSetting* CDeviceVOPCProperty::FindSerialTag(int port, int index) const
{
    for (const auto& tag : m_tags) {
        // The IsSerial test is needed because channel tags use the same two fields for other
        // things: channel 1 with type 2 would otherwise pass for entry 2 of port 1.
        if (tag->IsSerial && tag->ChannelOrPort == port && tag->TypeOrIndex == index)
            return tag.get();
    }
    return nullptr;
}

// Turns a line number of the device text into the tag it belongs to, by changing kind and index to
// the real channel kind first and then searching the slot's channel tags.
CTagSetting* CDeviceVOPCProperty::FindTagByKindIndex(int kind, int index) const
{
    CDeviceIOProperty* io = SlotIO();
    if (!io)
        return nullptr;
    // The device text numbers DI and DIO channels in one run, and DO, Relay and DIO in another.
    if (kind == kIoKindDI && index >= io->GetTypeCount(kIoKindDI)) {
        index -= io->GetTypeCount(kIoKindDI);
        kind = kIoKindDIO;
    } else if (kind == kIoKindDO && index >= io->GetTypeCount(kIoKindDO)) {
        index -= io->GetTypeCount(kIoKindDO);
        kind = kIoKindRelay;
        if (index >= io->GetTypeCount(kIoKindRelay)) {
            index -= io->GetTypeCount(kIoKindRelay);
            kind = kIoKindDIO;
        }
    }
    for (const auto& tag : m_tags) {
        if (tag->IsSerial)
            continue;
        const CIOChannelSetting* channel = io->GetChannel(static_cast<uint32_t>(tag->ChannelOrPort));
        // Compares the channel's own kind and its place within that kind, not the flat index, so
        // the search does not depend on where the channels of a kind stand in the slot.
        if (channel && channel->GetKind() == kind && channel->GetIndexInKind() == index)
            return tag.get();
    }
    return nullptr;
}

CDeviceIOProperty* CDeviceVOPCProperty::SlotIO() const
{
    CDeviceConfigSlot* slot = GetOwnerSlot();
    // Null when there is no slot, or when the slot has no property of the expected class. The
    // callers test for this before they use it.
    return slot ? dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
}

CDeviceSerialSettingProperty* CDeviceVOPCProperty::SlotSerial() const
{
    CDeviceConfigSlot* slot = GetOwnerSlot();
    return slot ? dynamic_cast<CDeviceSerialSettingProperty*>(slot->GetPropertyByType(kPropSerial)) : nullptr;
}

CTagSetting* CDeviceVOPCProperty::FindChannelTag(int flatIndex) const
{
    // A negative index means "no such channel" and ends the search at once, as in
    // CTagIndex::Channel.
    if (flatIndex < 0)
        return nullptr;
    for (const auto& tag : m_tags) {
        if (!tag->IsSerial && tag->ChannelOrPort == flatIndex)
            return tag.get();
    }
    return nullptr;
}

// ---- Configuration XML ------------------------------------------------------------------------

int CDeviceVOPCProperty::SaveXML(CXMLNode* element)
{
    CDeviceConfig* config = GetOwnerConfig();
    CDeviceConfigSlot* own = GetOwnerSlot();
    // For an expansion slot this returns without writing: its tags go out through the main unit's
    // loop over the slots below.
    if (!element || !IsMainUnit(own))
        return 0;

    CXMLNode* vopc = element->AddChild(QStringLiteral("VOPC"));
    vopc->AddAttr(QStringLiteral("ModuleEnable"), Flag(m_moduleSetting.ModuleEnable));
    const int mode = m_moduleSetting.OPMode;
    // Any other mode is left out of the element, and LoadXML then keeps the mode it has.
    if (mode == kVOPCSingleServer || mode == kVOPCDualServers || mode == kVOPCFailover)
        vopc->AddNumberAttr(QStringLiteral("OPMode"), mode);
    vopc->AddNumberAttr(QStringLiteral("Heartbeat"), m_moduleSetting.Heartbeat);
    vopc->AddNumberAttr(QStringLiteral("FailOverRetryTimes"), m_moduleSetting.FailOverRetryTimes);
    vopc->AddNumberAttr(QStringLiteral("FailOverRetryInterval"), m_moduleSetting.FailOverRetryInterval);

    CXMLNode* group = vopc->AddChild(QStringLiteral("OPCServerGroup"));
    // In single-server mode the count says 1, yet the loop below still writes all server records.
    // LoadXML goes by the child elements, not by this count, so the further addresses survive a
    // reopen.
    group->AddAttr(QStringLiteral("ServerCount"),
                   mode == kVOPCSingleServer ? QStringLiteral("1") : Number(static_cast<int>(m_servers.size())));
    for (const auto& server : m_servers) {
        CXMLNode* entry = group->AddChild(QStringLiteral("OPCServer"));
        QString ip;
        server->FormatIp(ip);
        entry->AddNumberAttr(QStringLiteral("Port"), server->Port);
        entry->AddAttr(QStringLiteral("IP"), ip);
    }

    CXMLNode* tagGroup = vopc->AddChild(QStringLiteral("TagGroup"));
    if (config) {
        const int slotCount = config->GetSlotCount();
        tagGroup->AddNumberAttr(QStringLiteral("SlotCount"), slotCount);
        for (int i = 0; i < slotCount; ++i) {
            CDeviceConfigSlot* slot = config->GetSlot(i);
            // A slot without this property gets no element, so there may be fewer slot elements
            // than SlotCount says. The slot number in the element's name keeps the rest
            // assignable.
            CDeviceVOPCProperty* property = VOPCOf(slot);
            if (!property)
                continue;
            CXMLNode* slotElement = tagGroup->AddChild(QStringLiteral("Slot%1").arg(slot->GetSlotIndex()));
            // The count is known only after the tags are written, because selected tags without a
            // channel or serial entry are skipped on the way.
            const int written = property->SaveSlotTags(slotElement);
            slotElement->AddNumberAttr(QStringLiteral("TagCount"), written);
        }
    } else {
        // Without a configuration the property stands for a single slot, written as Slot0, the one
        // number that LoadXML accepts in that case.
        tagGroup->AddAttr(QStringLiteral("SlotCount"), QStringLiteral("1"));
        CXMLNode* slotElement = tagGroup->AddChild(QStringLiteral("Slot0"));
        slotElement->AddAttr(QStringLiteral("TagCount"), Number(SaveSlotTags(slotElement)));
    }

    CDeviceConfigSlot* main = MainSlot(config, own);
    // The upload schedule is written just for this main unit model. LoadXML makes the same test,
    // so the element is ignored on other models.
    if (main && main->IsZ3100Model()) {
        CXMLNode* upload = vopc->AddChild(QStringLiteral("Upload"));
        upload->AddAttr(QStringLiteral("Option"), Flag(m_uploadOption));
        CXMLNode* schedule = upload->AddChild(QStringLiteral("Schedule"));
        schedule->AddAttr(QStringLiteral("Count"), Number(static_cast<int>(m_schedules.size())));
        // The attributes are numbered from 0 without gaps: Schedule0, Schedule1 and so on. The
        // loop in LoadXML relies on this, as it stops at the first number it cannot find.
        for (size_t i = 0; i < m_schedules.size(); ++i)
            schedule->AddAttr(QStringLiteral("Schedule%1").arg(i), Number(m_schedules[i]));
    }
    return 0;
}

// Writes this slot's selected tags under slotElement and returns how many were written. Being
// present is what marks a tag as selected: there is no attribute for it, and LoadSlotTags selects
// each tag it finds. For digital types the interval is set to 0 in the record itself, not just in
// the output.
int CDeviceVOPCProperty::SaveSlotTags(CXMLNode* slotElement)
{
    CDeviceIOProperty* io = SlotIO();
    CDeviceSerialSettingProperty* serial = SlotSerial();
    int written = 0;
    for (const auto& tag : m_tags) {
        if (!tag->selected)
            continue;
        // At most one of these two gets set, depending on the tag's source; from here on a null
        // channel means a serial tag.
        const CIOChannelSetting* channel = nullptr;
        const CSerialTagSetting* entry = nullptr;
        if (!tag->IsSerial) {
            channel = io ? io->GetChannel(static_cast<uint32_t>(tag->ChannelOrPort)) : nullptr;
        } else if (serial) {
            const CSerialPortSetting* port = serial->GetPort(tag->ChannelOrPort);
            entry = port ? port->GetTagList().GetAt(tag->TypeOrIndex) : nullptr;
        }
        // A tag is named by its place in the device's store; without its channel or serial entry
        // that place would be another tag's (a later port's entry), so it is not written.
        if (!channel && !entry)
            continue;
        CXMLNode* element = slotElement->AddChild(QStringLiteral("Tag"));
        // These limits stay for serial tags, for channel types without a range and for channels
        // whose range call does not return 0.
        QString minText = QStringLiteral("0.0");
        QString maxText = QStringLiteral("1.0");
        // Copied so that a system channel can put its own percentage in the output without
        // changing the tag's setting.
        int percentage = tag->Percentage;
        if (channel) {
            int type = 0;
            int index = 0;
            channel->GetDataCenterParameter(type, index);
            QString unit;
            channel->GetUnitText(unit);
            element->AddNumberAttr(QStringLiteral("DCType"), type);
            element->AddNumberAttr(QStringLiteral("DCTypeIndex"), index);
            element->AddAttr(QStringLiteral("Unit"), unit);
            element->AddAttr(QStringLiteral("Desc"), tag->Desc);
            element->AddAttr(QStringLiteral("Name"), channel->GetAlias());
            // The device sends digital values on change only.
            if (IsDigitalType(tag->TypeOrIndex))
                tag->Interval = 0;
            double minimum = 0.0;
            double maximum = 0.0;
            bool ranged = false;
            // Goes by the channel's present type rather than the type kept in the tag, so the
            // limits fit what the channel delivers now.
            switch (channel->GetType()) {
            case kIoTypeAI:
                ranged = channel->GetAiScaledRange(minimum, maximum) == 0;
                break;
            case kIoTypeAO:
                ranged = channel->GetAoScaledRange(minimum, maximum) == 0;
                break;
            case kIoTypeSystem: {
                ranged = channel->GetSystemRange(minimum, maximum) == 0;
                // A system channel supplies its percentage as well as its range; the tag's own
                // percentage is written only if that call does not return 0.
                uint16_t systemPercentage = 0;
                if (channel->GetSystemPercentage(systemPercentage) == 0)
                    percentage = systemPercentage;
                break;
            }
            default:
                break;
            }
            if (ranged) {
                minText = RangeText(minimum);
                maxText = RangeText(maximum);
            }
        } else {
            // A serial entry was found to get here, so the serial property is known to exist. The
            // call below fills in both numbers, counting the entries of the earlier ports: entry 2
            // of port 1 after 3 entries on port 0 is written as 5.
            int kind = CDeviceSerialSettingProperty::kDataCenterKind;
            int index = 0;
            serial->GetDataCenterParameter(tag->ChannelOrPort, tag->TypeOrIndex, kind, index);
            element->AddNumberAttr(QStringLiteral("DCType"), kind);
            element->AddNumberAttr(QStringLiteral("DCTypeIndex"), index);
            element->AddAttr(QStringLiteral("Unit"), QStringLiteral("Serial"));
            element->AddAttr(QStringLiteral("Desc"), tag->Desc);
            // The name comes from the serial entry at the moment of saving, so a renamed serial
            // tag needs no update here.
            element->AddAttr(QStringLiteral("Name"), entry->TagName);
        }
        CXMLNode* criterion = element->AddChild(QStringLiteral("Criterion"));
        CXMLNode* onChange = criterion->AddChild(QStringLiteral("OnChange"));
        onChange->AddNumberAttr(QStringLiteral("Percentage"), percentage);
        onChange->AddAttr(QStringLiteral("EnableOnChange"), Flag(tag->EnableOnChange));
        onChange->AddAttr(QStringLiteral("MinValue"), minText);
        onChange->AddAttr(QStringLiteral("MaxValue"), maxText);
        CXMLNode* interval = criterion->AddChild(QStringLiteral("Interval"));
        interval->AddNumberAttr(QStringLiteral("Interval"), tag->Interval);
        interval->AddAttr(QStringLiteral("EnableInterval"), Flag(tag->EnableInterval));
        ++written;
    }
    return written;
}

int CDeviceVOPCProperty::LoadXML(CXMLNode* element)
{
    CDeviceConfig* config = GetOwnerConfig();
    CDeviceConfigSlot* own = GetOwnerSlot();
    if (!element || !IsMainUnit(own))
        return 0;
    CXMLNode* vopc = element->FindElement(QStringLiteral("VOPC"));
    if (!vopc)
        return 0;

    ReadFlag(vopc, "ModuleEnable", m_moduleSetting.ModuleEnable);
    int32_t mode = 0;
    // A stored 0 means a single server and 1 means dual servers; any other number is taken as
    // failover. If the attribute is missing, the mode stays.
    if (ReadInt(vopc, "OPMode", mode))
        m_moduleSetting.OPMode = mode == 0 ? kVOPCSingleServer : mode == 1 ? kVOPCDualServers : kVOPCFailover;
    ReadInt(vopc, "Heartbeat", m_moduleSetting.Heartbeat);
    ReadInt(vopc, "FailOverRetryTimes", m_moduleSetting.FailOverRetryTimes);
    ReadInt(vopc, "FailOverRetryInterval", m_moduleSetting.FailOverRetryInterval);

    if (CXMLNode* group = vopc->FindElement(QStringLiteral("OPCServerGroup"))) {
        size_t position = 0;
        // Server elements are matched by position, not by name or number. The records made by
        // InitFromModelIni set the limit, so further elements are ignored and records without an
        // element keep their values.
        for (CXMLNode* child = group->GetFirstChild(); child && position < m_servers.size();
             child = group->GetNextChild(), ++position) {
            CVOPCServerEntry& server = *m_servers[position];
            ReadInt(child, "Port", server.Port);
            if (CXMLNodeAttr* ip = child->FindAttr(QStringLiteral("IP")))
                server.IP = IPv4FromText(ip->GetValue());
        }
    }

    if (CXMLNode* tagGroup = vopc->FindElement(QStringLiteral("TagGroup"))) {
        for (CXMLNode* child = tagGroup->GetFirstChild(); child; child = tagGroup->GetNextChild()) {
            const QString name = child->GetName();
            // "Slot" takes four characters, so a name of that length or shorter cannot hold a
            // number. The prefix itself is not compared: just the digits after it count, and
            // Slot12 gives 12.
            if (name.size() <= 4)
                continue;
            const int slotIndex = LeadingInt(QStringView(name).mid(4));
            // With a configuration the number picks the slot; without one just slot 0 is accepted,
            // which then means this property's own slot or, if it has none, the property itself.
            CDeviceConfigSlot* slot = config ? config->GetSlot(slotIndex) : (slotIndex == 0 ? own : nullptr);
            CDeviceVOPCProperty* property = slot ? VOPCOf(slot) : (slotIndex == 0 ? this : nullptr);
            if (property)
                property->LoadSlotTags(child);
        }
    }

    CDeviceConfigSlot* main = MainSlot(config, own);
    CXMLNode* upload = main && main->IsZ3100Model() ? vopc->FindElement(QStringLiteral("Upload")) : nullptr;
    if (upload) {
        int32_t option = 0;
        if (ReadInt(upload, "Option", option))
            m_uploadOption = option != 0 ? 1 : 0;
        if (CXMLNode* schedule = upload->FindElement(QStringLiteral("Schedule"))) {
            int32_t count = 0;
            ReadInt(schedule, "Count", count);
            // The count comes from the file: ids are read only as far as the element holds them.
            for (int32_t i = 0; i < count; ++i) {
                int32_t id = 0;
                const QByteArray name = "Schedule" + QByteArray::number(i);
                // A gap ends the list: if Schedule0 and Schedule2 exist but Schedule1 does not,
                // only the first is read, however large Count is.
                if (!ReadInt(schedule, name.constData(), id))
                    break;
                m_schedules.push_back(id);
            }
        }
    }
    return 0;
}

// Applies the stored tags to the records of this slot. The serial lists must be loaded by then,
// because a stored serial index can be turned into a port and entry only against the lists'
// present lengths.
int CDeviceVOPCProperty::LoadSlotTags(CXMLNode* slotElement)
{
    if (!slotElement)
        return 0;
    CDeviceIOProperty* io = SlotIO();
    CDeviceSerialSettingProperty* serial = SlotSerial();
    // Built once for the whole element, as the loop below neither adds nor removes records.
    const CTagIndex tags(m_tags);
    for (CXMLNode* element = slotElement->GetFirstChild(); element; element = slotElement->GetNextChild()) {
        int32_t type = -1;
        int32_t index = -1;
        // Both numbers are needed to find the tag, so an element lacking either is skipped and the
        // walk goes on.
        if (!ReadInt(element, "DCType", type) || !ReadInt(element, "DCTypeIndex", index))
            continue;
        CTagSetting* tag = nullptr;
        if (type == CDeviceSerialSettingProperty::kDataCenterKind) {
            // MapSerialTagIndex leaves these alone when the index fits no port. The pair of -1
            // then matches no record, since ports and entries are numbered from 0, and the element
            // is skipped.
            int port = -1;
            int entry = -1;
            if (serial)
                serial->MapSerialTagIndex(type, index, port, entry);
            tag = tags.Serial(port, entry);
        } else if (io) {
            const int flat = io->MapDataCenterIndex(type, index);
            // A negative result of the mapping gives no tag. The GetChannel call below is
            // therefore reached only with the flat index of an existing record, whose type is
            // brought up to date from the channel.
            tag = tags.Channel(flat);
            if (tag)
                tag->TypeOrIndex = io->GetChannel(static_cast<uint32_t>(flat))->GetType();
        }
        if (!tag)
            continue;
        tag->selected = 1;
        if (const std::optional<QString> desc = AttrText(element, "Desc"))
            tag->SetDesc(*desc);
        if (CXMLNode* criterion = element->FindElement(QStringLiteral("Criterion"))) {
            // Either element may be missing; the readers then leave the record's values as they
            // are, so a tag can be selected with its defaults.
            CXMLNode* onChange = criterion->FindElement(QStringLiteral("OnChange"));
            ReadInt(onChange, "Percentage", tag->Percentage);
            ReadFlag(onChange, "EnableOnChange", tag->EnableOnChange);
            CXMLNode* interval = criterion->FindElement(QStringLiteral("Interval"));
            ReadInt(interval, "Interval", tag->Interval);
            ReadFlag(interval, "EnableInterval", tag->EnableInterval);
        }
    }
    return 0;
}

// ---- K3100 device text ------------------------------------------------------------------------

int CDeviceVOPCProperty::ExportCfgSection(CDeviceTextWriter& file, int enable, int)
{
    // With enable at 0 no line is written, not even the header, and the result is still 0.
    if (enable == 0)
        return 0;
    CDeviceIOProperty* io = SlotIO();
    // The section names two servers; a model with fewer writes a fresh record's values for the
    // missing one.
    const CVOPCServerEntry fresh;
    // The references bind either to the stored records or to the fresh one above, which has to
    // live until the server lines are written.
    const CVOPCServerEntry& first = m_servers.size() > 0 ? *m_servers[0] : fresh;
    const CVOPCServerEntry& second = m_servers.size() > 1 ? *m_servers[1] : fresh;

    file.WriteLine(kSectionHeader);
    file.WriteLine(QString(30, u'-'));
    file.WriteLine(QString::asprintf("OPC_ENABLE\t\t=%d", m_moduleSetting.ModuleEnable));
    // The two digits after the key are the server's number, which ImportCfgSection uses to choose
    // the record.
    file.WriteLine(QStringLiteral("IP00\t\t\t=") + IPv4ToCString(first.IP));
    file.WriteLine(QStringLiteral("IP01\t\t\t=") + IPv4ToCString(second.IP));
    file.WriteLine(QString::asprintf("Port00\t\t\t=%d", first.Port));
    file.WriteLine(QString::asprintf("Port01\t\t\t=%d", second.Port));

    // The I/O tags of one channel kind set, in list order.
    auto tagsOf = [&](const std::array<int, 3>& kinds) {
        std::vector<const CTagSetting*> list;
        if (!io)
            return list;
        for (const auto& tag : m_tags) {
            if (tag->IsSerial)
                continue;
            // The channel's kind decides which block a tag belongs to. Serial tags were passed
            // over just before, so they have no lines in this section.
            const CIOChannelSetting* channel = io->GetChannel(static_cast<uint32_t>(tag->ChannelOrPort));
            if (channel && std::find(kinds.begin(), kinds.end(), channel->GetKind()) != kinds.end())
                list.push_back(tag.get());
        }
        return list;
    };

    for (const TextBlock& block : kSelectionBlocks) {
        const auto list = tagsOf(block.kinds);
        // The line number is the position within the filtered list, counted through all kinds of
        // the block. With 4 DI channels listed before the DIO ones, the first DIO tag gets number
        // 04.
        for (size_t n = 0; n < list.size(); ++n)
            file.WriteLine(KeyLine(block.enableKey, static_cast<int>(n), list[n]->selected));
        // The blank line only separates blocks, so an empty block leaves no trace in the text.
        if (!list.empty())
            file.WriteLine(QString());
    }

    file.WriteLine(QString::asprintf("HEARTBEAT_INTERVAL\t\t=%d", m_moduleSetting.Heartbeat));

    for (const DetailGroup& group : kDetailGroups) {
        const auto list = tagsOf({group.kind, -1, -1});
        // Lines are grouped by setting, not by tag: all percent lines of a kind come first, then
        // the enable lines, the times and the units. AO has no percent key and starts with its
        // enable lines.
        if (group.percentKey) {
            for (size_t n = 0; n < list.size(); ++n)
                file.WriteLine(KeyLine(group.percentKey, static_cast<int>(n), list[n]->Percentage));
        }
        for (size_t n = 0; n < list.size(); ++n)
            file.WriteLine(KeyLine(group.intervalEnableKey, static_cast<int>(n), list[n]->EnableInterval));
        for (size_t n = 0; n < list.size(); ++n)
            file.WriteLine(KeyLine(group.intervalTimeKey, static_cast<int>(n), list[n]->Interval));
        for (size_t n = 0; n < list.size(); ++n)
            file.WriteLine(KeyLine(group.intervalUnitKey, static_cast<int>(n), 1));
    }

    // These four lines are fixed values for the digital channels as a group and do not depend on
    // any tag's settings, so they are written once, not per channel.
    if (!tagsOf({kIoKindDI, kIoKindDO, kIoKindDIO}).empty()) {
        file.WriteLine(QStringLiteral("DIO_INTERVAL_ENABLE\t\t=0"));
        file.WriteLine(QStringLiteral("DIO_ONCHANGE_ENABLE\t\t=1"));
        file.WriteLine(QStringLiteral("DIO_INTERVAL_TIME\t\t=1"));
        file.WriteLine(QStringLiteral("DIO_INTERVAL_UNIT\t\t=1"));
    }
    file.WriteLine(QStringLiteral("VOPC_HBEAT_UNIT\t\t\t=1"));
    return 0;
}

int CDeviceVOPCProperty::ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader)
{
    // An empty header after the call tells the caller that the text ended without another section.
    // The section's own header must already have been read, since any line that starts with a
    // bracket ends the loop.
    nextHeader.clear();
    QString line;
    while (reader.ReadLine(line)) {
        // The next section's header ends this one; it is handed back so that section is read
        // even when the peer-to-peer section that normally follows is absent.
        if (line.startsWith(u'[')) {
            nextHeader = line;
            return 0;
        }
        const TextKey* match = nullptr;
        qsizetype at = -1;
        for (const TextKey& key : kTextKeys) {
            // The search is case-sensitive and accepts a match anywhere in the line, so a new key
            // that contains an existing one must be placed before it in the table.
            at = line.indexOf(QLatin1String(key.key));
            if (at >= 0) {
                match = &key;
                break;
            }
        }
        // Lines without a known key, such as the dashes, blank lines and unit lines, are skipped
        // without an error.
        if (!match)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        const QString valueText = equals >= 0 ? line.mid(equals + 1) : QString();
        const int value = LeadingInt(valueText);
        // Takes the two characters after the key: DI_TAG_ENABLE07 gives 7. For the module's own
        // lines the result is not used.
        const int index = LeadingInt(QStringView(line).mid(at + qsizetype(qstrlen(match->key)), 2));

        // Module and server lines are finished here and go straight to the next line through
        // continue; only the default case leaves the switch and reaches the tag look-up below.
        switch (match->field) {
        case TextField::Enable:
            m_moduleSetting.ModuleEnable = value;
            continue;
        case TextField::Heartbeat:
            m_moduleSetting.Heartbeat = value;
            continue;
        case TextField::ServerIp:
            // The sign is tested before the cast, and GetServer answers null for a number past the
            // last record, so a line for a server this model lacks is ignored.
            if (CVOPCServerEntry* server = index >= 0 ? GetServer(static_cast<uint32_t>(index)) : nullptr) {
                uint32_t address = 0;
                ParseIPv4(valueText, address);
                server->IP = address;
            }
            continue;
        case TextField::ServerPort:
            if (CVOPCServerEntry* server = index >= 0 ? GetServer(static_cast<uint32_t>(index)) : nullptr)
                server->Port = value;
            continue;
        default:
            break;
        }
        CTagSetting* tag = FindTagByKindIndex(match->kind, index);
        if (!tag)
            continue;
        switch (match->field) {
        case TextField::Selected:
            tag->selected = value;
            break;
        case TextField::Percentage:
            tag->Percentage = value;
            break;
        case TextField::IntervalEnable:
            tag->EnableInterval = value;
            break;
        case TextField::IntervalTime:
            tag->Interval = value;
            break;
        default:
            break;
        }
    }
    return 0;
}

// ---- Dependencies -----------------------------------------------------------------------------

void CDeviceVOPCProperty::OnChannelTypeChanged(int checkOnly, const ConfigGuid*, int slotIndex, int channelIndex,
                                               int newType, QStringList& messages)
{
    CDeviceConfigSlot* slot = GetOwnerSlot();
    CDeviceIOProperty* io = SlotIO();
    // The change of a channel is passed with its slot number, and a property reacts just to its
    // own slot.
    if (!slot || !io || slot->GetSlotIndex() != slotIndex)
        return;
    const CIOChannelSetting* channel = channelIndex >= 0 ? io->GetChannel(static_cast<uint32_t>(channelIndex)) : nullptr;
    if (!channel || IsFixedKind(channel->GetKind()))
        return;
    for (const auto& tag : m_tags) {
        // Tags that already have the new type are left alone, so a second call with the same type
        // neither resets values nor adds a message.
        if (tag->IsSerial || tag->ChannelOrPort != channelIndex || tag->TypeOrIndex == newType)
            continue;
        if (!tag->selected) {
            tag->TypeOrIndex = newType;
            tag->ApplyTypeDefaults(newType);
            continue;
        }
        // A check only reports that the selected tag stands in the way and leaves the tag as it
        // is; the call without the check makes the change below.
        if (checkOnly) {
            messages.append(Tagged(kTagSelected));
            return;
        }
        // The old trigger values belong to the old type, so the tag takes the new type's defaults
        // and loses its selection; the user has to choose it again.
        tag->TypeOrIndex = newType;
        tag->ApplyTypeDefaults(newType);
        tag->selected = 0;
        // A type without a label gives an empty text, so the name then starts with the dash. With
        // the label DO and index 3 the name is DO-03.
        const int labelId = ChannelModeLabelId(newType);
        const QString label = labelId >= 0 ? LoadStr(labelId) : QString();
        const QString name = QString::asprintf("%s-%02d", qUtf8Printable(label), channel->GetIndexInKind());
        CDeviceConfig* config = GetOwnerConfig();
        messages.append(Tagged(FormatText(kTagUnselected, {name, config ? config->GetServerName() : QString()})));
        return;
    }
}

void CDeviceVOPCProperty::OnSerialTagRemoved(int checkOnly, int port, int tagIndex, QStringList& messages)
{
    for (const auto& tag : m_tags) {
        // Only a selected record at exactly this port and position matters; for any other the
        // method ends without a message.
        if (!tag->IsSerial || !tag->selected || tag->ChannelOrPort != port || tag->TypeOrIndex != tagIndex)
            continue;
        if (checkOnly) {
            messages.append(Tagged(kSerialTagSelected));
            return;
        }
        // Just the selection is cleared here. Moving the values of later positions is the separate
        // task of ShiftSerialTags.
        tag->selected = 0;
        CDeviceConfig* config = GetOwnerConfig();
        // Both numbers are shown as stored, counted from 0: entry 2 of port 1 reads "Port 1-2".
        const QString name = QStringLiteral("Port %1-%2").arg(port).arg(tagIndex);
        messages.append(Tagged(FormatText(kTagUnselected, {name, config ? config->GetServerName() : QString()})));
        return;
    }
}

// Moves tag values along when serial entries are inserted or removed. firstIndex is the first
// position whose values move, and delta is the distance, positive towards higher positions.
void CDeviceVOPCProperty::ShiftSerialTags(int port, int firstIndex, int delta)
{
    // Only the values move: each (port, index) record keeps naming the same serial tag position.
    auto move = [&](int target, int source) {
        CTagSetting* to = FindSerialTag(port, target);
        CTagSetting* from = FindSerialTag(port, source);
        // A position outside the port's range has no record, so that step does nothing; this also
        // covers targets that would fall below 0.
        if (!to || !from)
            return;
        to->CopyFrom(*from);
        // The source is cleared after the copy so that the freed positions end up with reset
        // values. A source that is also the target of the next step is simply filled again.
        from->ResetValues();
    };
    if (delta > 0) {
        // Runs from the top down, so that a record is copied before it is overwritten. With 8
        // positions, firstIndex 2 and delta 1, it copies 6 to 7, then 5 to 6, down to 2 to 3, and
        // position 2 ends up reset.
        for (int i = m_serialTagCount - 1; i >= firstIndex + delta && i >= 0; --i)
            move(i, i - delta);
    } else if (delta < 0) {
        // Runs upwards for the same reason. With firstIndex 3 and delta -1 it copies 3 to 2, then
        // 4 to 3 and so on, and the last position ends up reset.
        for (int i = std::max(firstIndex, 0); i < m_serialTagCount; ++i)
            move(i + delta, i);
    }
}

void CDeviceVOPCProperty::OnScheduleDeleted(int checkOnly, int scheduleId, QStringList& messages)
{
    CDeviceConfig* config = GetOwnerConfig();
    CDeviceConfigSlot* main = MainSlot(config, GetOwnerSlot());
    // A schedule counts as used only on this main unit model, with the service enabled and the
    // upload option on; otherwise the list is left untouched and no message is added.
    if (!main || !main->IsZ3100Model() || m_moduleSetting.ModuleEnable == 0 || m_uploadOption == 0)
        return;
    const auto found = std::find(m_schedules.begin(), m_schedules.end(), scheduleId);
    if (found == m_schedules.end())
        return;
    if (checkOnly) {
        // An empty list means no other service has reported yet, so the heading is added just
        // once, before the first service's line.
        if (messages.isEmpty())
            messages.append(kScheduleInUse);
        messages.append(kScheduleUser);
        return;
    }
    // Removes the first occurrence of the id; the ids after it move up, so their Schedule numbers
    // in the next saved document change.
    m_schedules.erase(found);
    // The name is asked for through an interface of the main unit's rule property. If that
    // property is missing or does not offer it, the message is still added, with an empty name.
    const auto* rules = dynamic_cast<const IRuleScheduleNames*>(main->GetPropertyByType(kPropTapflow));
    const QString scheduleName = rules ? rules->RuleScheduleName(scheduleId) : QString();
    messages.append(FormatText(kScheduleDeleted, {kServiceTag, scheduleName}));
}
