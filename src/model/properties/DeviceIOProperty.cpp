/*
 * Holds one slot's I/O channels: it builds them from the model's ini file, moves their settings to
 * and from XML and creates the matching data-center objects. The channel list and the per-kind
 * counts are filled together from the model file, and look-ups, XML and object creation all rest
 * on both, so initialisation has to come first. Loading XML then fills the channels the model
 * gave. The slot events renumber the slot indices that channels hold, and report or clear virtual
 * channels whose source is removed or changes type. What a model file says is shared between
 * instances for as long as the file's content version stays the same.
 */
#include "DeviceIOProperty.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceSerialSettingProperty.h"
#include "IniReadBatch.h"
#include "MessageText.h"
#include "ModelProfiles.h"
#include "ProfileIni.h"
#include "ResultCodes.h"
#include "DataCenter.h"
#include "IONumbers.h"
#include "XMLNode.h"
#include "XmlChildren.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace {

const QString kIOSection = QStringLiteral("IOSetting");
const QString kAiRangeSection = QStringLiteral("AIInputRange");

// Labels of the default aliases "<label>-<index>", by kind. They are stored in the files as the
// channels' names, so they are data rather than translatable texts.
constexpr const char* kAliasLabels[kIoKindCount] = {
    "DI", "DO", "Relay", "DIO", "AI", "AO", "RTD", "TC", "Virtual Channel",
    "WORD Internal Register", "FLOAT Internal Register", "System", "BOOL Internal Register", "DWORD Internal Register",
};

// Element names of the kinds, by kind; kind order is also the order they are written in.
constexpr const char* kXmlKindNames[kIoKindCount] = {
    "DI", "DO", "Relay", "DIO", "AI", "AO", "RTD", "TC", "VC", "IR", "FIR", "SYS", "BIR", "DWIR",
};

// The index of a channel element's name as SaveXML writes it ("Set_%02d"), or -1 for any other
// name.
int SetIndexOf(std::string_view name)
{
    constexpr std::string_view kPrefix = "Set_";
    if (!name.starts_with(kPrefix))
        return -1;
    // The view is not null-terminated, so the parse below is bounded by its size.
    const std::string_view digits = name.substr(kPrefix.size());
    int index = 0;
    const std::from_chars_result end = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // An empty remainder or a value too large for int sets ec, and trailing characters as in
    // "Set_01a" leave ptr short of the end. from_chars accepts a minus sign, hence the test for a
    // negative index.
    if (end.ec != std::errc() || end.ptr != digits.data() + digits.size() || index < 0)
        return -1;
    // Two digits at least and no other leading zero: "5" or "005" is no name the writer makes.
    char written[16];
    const size_t length = static_cast<size_t>(std::to_chars(written, written + sizeof written, index).ptr - written);
    // "07" parses to 7, whose own length is 1; raised to 2 it equals the two digits given, so 7 is
    // returned. "100" has length 3 and passes, while "005" has three digits against 2 and gives
    // -1.
    return digits.size() == std::max<size_t>(length, 2) ? index : -1;
}

// Each message id is paired with a built-in text. The "Check" texts describe a change that is only
// being asked about, the "Apply" texts one that has just cleared the source.
constexpr int kIdsServiceMessage = 7001;
constexpr char kServiceMessage[] = "[%s] %s";
constexpr int kIdsSlotRemovedApply = 65121;
constexpr char kSlotRemovedApply[] = "%s: source slot removed, source cleared.";
constexpr int kIdsSlotRemovedCheck = 65122;
constexpr char kSlotRemovedCheck[] = "%s reads a channel of this slot.";
constexpr int kIdsTypeChangedCheck = 65123;
constexpr char kTypeChangedCheck[] = "%s reads this channel.";
constexpr int kIdsTypeChangedApply = 65124;
constexpr char kTypeChangedApply[] = "%s: source channel changed, source cleared.";
constexpr char kVirtualChannelTag[] = "Virtual Channel";

// "<label>-<index>", the index in two digits at least, made in one go: there is one per channel
// of every I/O slot on each load.
QString DefaultAlias(int kind, int index)
{
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    // A single digit is shifted right to make room for the zero: kind 0 gives "DI-03" for index 3,
    // "DI-12" for 12 and "DI-100" for 100.
    if (end - digits == 1) {
        digits[1] = digits[0];
        digits[0] = '0';
        end = digits + 2;
    }
    const std::string_view label(kAliasLabels[kind]);
    // The string is allocated at its exact length without being filled, so the loops below must
    // write every position: "DI-03" needs 2 + 1 + 2 = 5 characters. A change to the format has to
    // change this sum too.
    QString alias(qsizetype(label.size() + 1 + size_t(end - digits)), Qt::Uninitialized);
    QChar* out = alias.data();
    for (const char c : label)
        *out++ = QLatin1Char(c);
    *out++ = u'-';
    for (const char* d = digits; d != end; ++d)
        *out++ = QLatin1Char(*d);
    return alias;
}

// Gives the built-in text that goes with an id from ReportVirtualChannels. The type-changed apply
// text is the default branch, so a new id needs its own case or it gets that wording.
const char* BuiltInText(int id)
{
    switch (id) {
    case kIdsSlotRemovedApply:
        return kSlotRemovedApply;
    case kIdsSlotRemovedCheck:
        return kSlotRemovedCheck;
    case kIdsTypeChangedCheck:
        return kTypeChangedCheck;
    default:
        return kTypeChangedApply;
    }
}

} // namespace

CDeviceIOProperty::~CDeviceIOProperty() = default;

int CDeviceIOProperty::GetSlotIndex() const
{
    // Without an owner slot the result is 0, the same index as the main unit's.
    const CDeviceConfigSlot* slot = GetOwnerSlot();
    return slot ? slot->GetSlotIndex() : 0;
}

int CDeviceIOProperty::InitFromModelIni(const QString& modelKey)
{
    QString path;
    GetModelIniPath(modelKey, path);
    return InitFromIniPath(modelKey, path);
}

// The only place where the list and the counts grow, which keeps them in step. The flat index
// passed to the channel is the list's size before the push, so it equals the channel's position
// and GetChannel can use it directly.
void CDeviceIOProperty::AppendChannel(int kind, int indexInKind, const QString& alias)
{
    auto channel = std::make_unique<CIOChannelSetting>(this, GetSlotIndex(), static_cast<int>(m_channels.size()),
                                                       indexInKind, kind);
    channel->SetAlias(alias);
    ++m_counts[kind];
    m_channels.push_back(std::move(channel));
}

namespace {

// What a model file says of a slot's channels. Every load of a configuration builds its slots'
// properties again, so each file's is kept and taken again while the file reads the same.
struct ModelChannels {
    struct Channel {
        int kind;
        // For system channels this comes from the file rather than from counting, so it can be
        // equal to or above the number of channels of that kind.
        int indexInKind;
        QString alias;
    };
    // The file's content version at the time of reading; ModelChannelsOf compares it with the
    // present one to decide whether this record still holds.
    uint64_t version = 0;
    IOLimits limits = DefaultIOLimits();
    int diFilter = 0;
    int doWidth = 0;
    int relayPulseWidth = 0;
    std::vector<Channel> channels;
};

std::shared_ptr<const ModelChannels> ReadModelChannels(const QString& iniPath)
{
    // One check of the file on disk for all its keys, and for the version they belong to.
    const CIniReadBatch batch;
    auto model = std::make_shared<ModelChannels>();
    model->version = IniContentVersion(iniPath);
    model->limits = ReadIOLimits(iniPath);

    int channelCount = IniReadInt(kIOSection, QStringLiteral("ChannelCount"), 0, iniPath);
    // A negative count becomes 0 and a huge one is cut to the limit, so a damaged file cannot make
    // the loop below run away.
    channelCount = qBound(0, channelCount, kMaxModelChannelCount);
    model->diFilter = IniReadInt(kIOSection, QStringLiteral("DIFilter"), 0, iniPath);
    model->doWidth = IniReadInt(kIOSection, QStringLiteral("DOWidth"), 0, iniPath);
    model->relayPulseWidth = IniReadInt(kIOSection, QStringLiteral("RelayPulseWidth"), 0, iniPath);

    int previousKind = -1;
    int runIndex = 0;
    for (int n = 1; n <= channelCount; ++n) {
        const QString channelKey = QLatin1String("Channel") + QString::number(n);
        const int kind = IniReadInt(kIOSection, channelKey, 0, iniPath);
        // Channels of one kind are listed together; the index restarts when the kind changes.
        runIndex = (n > 1 && kind == previousKind) ? runIndex + 1 : 0;
        // Set before unlisted kinds are skipped, so a skipped entry also ends a run. Kinds DI, DI,
        // DO, DO give the indices 0, 1, 0, 1.
        previousKind = kind;
        // Register kinds are not accepted among the numbered entries; they come from their own
        // count keys further down.
        const bool listed = (kind >= kIoKindDI && kind <= kIoKindVC) || kind == kIoKindSystem;
        if (!listed)
            continue;
        if (kind == kIoKindSystem) {
            // The default alias uses the position within the run, while the stored index comes
            // from the "_Index" key, so the two numbers may differ.
            const QString name = IniReadString(kIOSection, channelKey + QLatin1String("_Name"),
                                               DefaultAlias(kind, runIndex), iniPath);
            const int index = IniReadInt(kIOSection, channelKey + QLatin1String("_Index"), 0, iniPath);
            model->channels.push_back({kind, index, name});
        } else {
            model->channels.push_back({kind, runIndex, DefaultAlias(kind, runIndex)});
        }
    }

    struct RegisterKey {
        int kind;
        const char* key;
    };
    // Registers are appended after all numbered channels and in this order, which gives them the
    // highest flat indices.
    static constexpr RegisterKey kRegisters[] = {
        {kIoKindIR, "IRCount"}, {kIoKindFIR, "FIRCount"}, {kIoKindBIR, "BIRCount"}, {kIoKindDWIR, "DWIRCount"}};
    for (const RegisterKey& reg : kRegisters) {
        const int count = qBound(0, IniReadInt(kIOSection, QLatin1String(reg.key), 0, iniPath), kMaxModelChannelCount);
        for (int i = 0; i < count; ++i)
            model->channels.push_back({reg.kind, i, DefaultAlias(reg.kind, i)});
    }
    return model;
}

// Returns the cached record when its version matches the file, else reads the file and replaces
// the entry. The lock is not held during the read, so two threads may both read the same file; the
// later insert wins. Replacing an entry leaves records already handed out intact, because callers
// share ownership of them.
std::shared_ptr<const ModelChannels> ModelChannelsOf(const QString& iniPath)
{
    static std::mutex lock;
    static QHash<QString, std::shared_ptr<const ModelChannels>> known;
    const uint64_t version = IniContentVersion(iniPath);
    {
        const std::lock_guard guard(lock);
        const auto found = known.constFind(iniPath);
        if (found != known.cend() && (*found)->version == version)
            return *found;
    }
    std::shared_ptr<const ModelChannels> model = ReadModelChannels(iniPath);
    const std::lock_guard guard(lock);
    known.insert(iniPath, model);
    return model;
}

} // namespace

// Destroys the existing channels before building new ones, so pointers obtained earlier from
// GetChannel or FindChannel are invalid afterwards, and settings loaded from XML are lost until
// LoadXML runs again.
int CDeviceIOProperty::InitFromIniPath(const QString& modelKey, const QString& iniPath)
{
    // The channels come from the model file alone; a second call rebuilds them.
    m_channels.clear();
    m_counts.fill(0);
    m_modelName = modelKey;
    // Kept because LoadAiInputRanges goes back to the file on each call instead of using the
    // cached record.
    m_iniPath = iniPath;
    const std::shared_ptr<const ModelChannels> model = ModelChannelsOf(iniPath);
    m_limits = model->limits;
    m_diFilter = model->diFilter;
    m_doWidth = model->doWidth;
    m_relayPulseWidth = model->relayPulseWidth;
    m_channels.reserve(model->channels.size());
    for (const ModelChannels::Channel& channel : model->channels)
        AppendChannel(channel.kind, channel.indexInKind, channel.alias);
    return 0;
}

CIOChannelSetting* CDeviceIOProperty::GetChannel(uint32_t flatIndex) const
{
    return flatIndex < m_channels.size() ? m_channels[flatIndex].get() : nullptr;
}

// A linear search that returns the first match, or null when there is none. The index counts
// within the kind and is not the flat index GetChannel takes.
CIOChannelSetting* CDeviceIOProperty::FindChannel(int kind, int indexInKind) const
{
    for (const auto& channel : m_channels) {
        if (channel->GetKind() == kind && channel->GetIndexInKind() == indexInKind)
            return channel.get();
    }
    return nullptr;
}

int CDeviceIOProperty::GetTypeCount(int kind) const
{
    return kind >= 0 && kind < kIoKindCount ? m_counts[kind] : 0;
}

bool CDeviceIOProperty::HasOutputChannels() const
{
    // DIO channels count as outputs whatever their present type, since only the model's channel
    // counts are looked at.
    return m_counts[kIoKindDO] != 0 || m_counts[kIoKindDIO] != 0 || m_counts[kIoKindRelay] != 0 ||
           m_counts[kIoKindAO] != 0;
}

// Turns a data-center type and object index into a flat channel index, or -1 when nothing matches.
// It undoes the layout of RegisterDataCenterObjects, where the four register kinds lie end to end
// under one type.
int CDeviceIOProperty::MapDataCenterIndex(int type, int index) const
{
    int kind = -1;
    for (int k = 0; k < kIoKindCount; ++k) {
        if (CIOChannelSetting::DataCenterTypeOfKind(k) == type) {
            kind = k;
            break;
        }
    }
    if (kind < 0)
        return -1;
    // The register kinds follow one another as IR, FIR, BIR, DWIR. With counts of 4, 2 and 3 for
    // the first three, index 5 is FIR 1, index 7 is BIR 1 and index 9 is DWIR 0. This order must
    // stay the same as in RegisterDataCenterObjects.
    if (kind == kIoKindIR) {
        const int ir = GetIRCount();
        const int fir = GetFIRCount();
        const int bir = GetBIRCount();
        if (index >= ir + fir + bir) {
            kind = kIoKindDWIR;
            index -= ir + fir + bir;
        } else if (index >= ir + fir) {
            kind = kIoKindBIR;
            index -= ir + fir;
        } else if (index >= ir) {
            kind = kIoKindFIR;
            index -= ir;
        }
    }
    const CIOChannelSetting* channel = FindChannel(kind, index);
    return channel ? channel->GetFlatIndex() : -1;
}

int CDeviceIOProperty::LoadAiInputRanges(std::vector<int>& ranges) const
{
    // Read as text first to tell a missing or empty count, which fails, from a count of 0, which
    // succeeds with no ranges. Values are appended, so the caller passes an empty vector.
    const QString countText = IniReadString(kAiRangeSection, QStringLiteral("Count"), QString(), m_iniPath);
    if (countText.isEmpty())
        return E_FAIL;
    const int count = qBound(0, IniReadInt(kAiRangeSection, QStringLiteral("Count"), 0, m_iniPath), kMaxModelChannelCount);
    for (int i = 1; i <= count; ++i)
        ranges.push_back(IniReadInt(kAiRangeSection, QStringLiteral("InputRange%1").arg(i), 0, m_iniPath));
    return 0;
}

// Has three outcomes: 1 when the range is listed, 0 when it is not, and E_FAIL when the model file
// gives no list. Callers must compare with 1, because E_FAIL is not zero either.
int CDeviceIOProperty::IsAiRangeAllowed(int rangeCode) const
{
    std::vector<int> ranges;
    if (LoadAiInputRanges(ranges) != 0)
        return E_FAIL;
    for (const int range : ranges) {
        if (range == rangeCode)
            return 1;
    }
    return 0;
}

// Goes through this slot's virtual channels and adds one message for each that reads the given
// source; a negative channelIndex matches every channel of the slot. With checkOnly set nothing is
// changed, otherwise the source is also reset.
void CDeviceIOProperty::ReportVirtualChannels(int checkOnly, int slotIndex, int channelIndex, int checkText,
                                              int applyText, QStringList& messages)
{
    for (int i = 0; i < m_counts[kIoKindVC]; ++i) {
        CIOChannelSetting* vc = FindChannel(kIoKindVC, i);
        if (!vc)
            continue;
        const IOVirtualSettings& source = vc->Virtual();
        if (source.sourceSlot != slotIndex)
            continue;
        if (channelIndex >= 0 && source.sourceChannel != channelIndex)
            continue;
        // Virtual channel 2 with alias "Pump" gives "2: Pump", which the built-in texts turn into
        // "[Virtual Channel] 2: Pump reads this channel."
        const QString entry = QStringLiteral("%1: %2").arg(i).arg(vc->GetAlias());
        const int id = checkOnly ? checkText : applyText;
        const QString text = FormatStringId(id, BuiltInText(id), qUtf8Printable(entry));
        messages.append(
            FormatStringId(kIdsServiceMessage, kServiceMessage, kVirtualChannelTag, qUtf8Printable(text)));
        if (!checkOnly)
            vc->ResetVirtualChannelSource();
    }
}

void CDeviceIOProperty::OnChannelTypeChanged(int checkOnly, const ConfigGuid*, int slotIndex, int channelIndex, int,
                                             QStringList& messages)
{
    // Any change of a source's type is reported: the VC's operation may no longer fit it.
    if (channelIndex < 0)
        return;
    // The guard above is needed because ReportVirtualChannels takes a negative channel index as
    // the whole slot, which would clear the sources of unrelated channels.
    ReportVirtualChannels(checkOnly, slotIndex, channelIndex, kIdsTypeChangedCheck, kIdsTypeChangedApply, messages);
}

void CDeviceIOProperty::OnSlotRemoved(int checkOnly, CDeviceConfig*, int slotIndex, QStringList& messages)
{
    ReportVirtualChannels(checkOnly, slotIndex, -1, kIdsSlotRemovedCheck, kIdsSlotRemovedApply, messages);
}

void CDeviceIOProperty::OnSlotIndexChanged(CDeviceConfig* config, int oldIndex, int newIndex)
{
    RenumberVirtualSources(config, oldIndex, newIndex);
    RenumberOwnChannels(config, oldIndex, newIndex);
}

void CDeviceIOProperty::OnSlotsReordered(CDeviceConfig* config, const std::vector<std::pair<int, int>>& changes)
{
    // Applying the pairs directly one after another would go wrong on a swap: with 1 to 2 and 2 to
    // 1, a source in slot 1 would become 2 and then 1 again.
    RenumberSlotValues(changes, [config](int from, int to) { RenumberVirtualSources(config, from, to); });
    for (const auto& [from, to] : changes)
        RenumberOwnChannels(config, from, to);
}

void CDeviceIOProperty::RenumberVirtualSources(CDeviceConfig* config, int oldIndex, int newIndex)
{
    if (!config)
        return;
    // Only the main unit's virtual channels are updated, whichever slot this is called for.
    if (CDeviceConfigSlot* mainUnit = config->GetSlot(0)) {
        if (auto* io = dynamic_cast<CDeviceIOProperty*>(mainUnit->GetPropertyByType(kPropIO))) {
            for (const auto& channel : io->m_channels) {
                if (channel->GetKind() == kIoKindVC && channel->Virtual().sourceSlot == oldIndex)
                    channel->Virtual().sourceSlot = newIndex;
            }
        }
    }
}

void CDeviceIOProperty::RenumberOwnChannels(CDeviceConfig* config, int oldIndex, int newIndex)
{
    if (!config)
        return;
    // The slot is looked up under its old index, so this has to run while the configuration still
    // holds it there.
    if (CDeviceConfigSlot* moved = config->GetSlot(oldIndex)) {
        if (auto* io = dynamic_cast<CDeviceIOProperty*>(moved->GetPropertyByType(kPropIO))) {
            for (const auto& channel : io->m_channels)
                channel->SetSlotIndex(newIndex);
        }
    }
}

int CDeviceIOProperty::SaveXML(CXMLNode* element)
{
    if (!element)
        return -1;
    CXMLNode* ioSetting = element->AddChild(QStringLiteral("IoSetting"));
    // Every kind gets its element and count, even when the count is 0, and all of them exist
    // before the first channel is saved, because each channel is handed the whole array.
    std::array<CXMLNode*, kIoKindCount> kinds{};
    for (int kind = 0; kind < kIoKindCount; ++kind) {
        kinds[kind] = ioSetting->AddChild(QLatin1String(kXmlKindNames[kind]));
        kinds[kind]->AddAttr(QStringLiteral("Count"), QString::number(m_counts[kind]));
    }
    for (const auto& channel : m_channels)
        channel->SaveXML(GetOwnerConfig(), kinds);
    return 0;
}

int CDeviceIOProperty::LoadXML(CXMLNode* element)
{
    CXMLNode* ioSetting = FirstChildNamed(element, QStringLiteral("IoSetting"));
    if (!ioSetting)
        return 0;
    // Each kind's channel elements are found in one walk of its children, the first of each name
    // as a look-up by name finds it: a look-up for each channel walked the children again.
    std::array<CXMLNode*, kIoKindCount> kinds{};
    std::array<std::vector<CXMLNode*>, kIoKindCount> sets;
    for (int kind = 0; kind < kIoKindCount; ++kind) {
        kinds[kind] = FirstChildNamed(ioSetting, QLatin1String(kXmlKindNames[kind]));
        std::vector<CXMLNode*>& set = sets[kind];
        // Sized by the model's count, not by the file's "Count" attribute, so elements for
        // channels this model lacks are ignored.
        set.resize(static_cast<size_t>(m_counts[kind]));
        // The parent node keeps the position of the walk, so the loop body must not start another
        // walk over the same parent.
        for (CXMLNode* child = kinds[kind] ? kinds[kind]->GetFirstChild() : nullptr; child;
             child = kinds[kind]->GetNextChild()) {
            const int index = SetIndexOf(child->NameView());
            if (index >= 0 && static_cast<size_t>(index) < set.size() && !set[static_cast<size_t>(index)])
                set[static_cast<size_t>(index)] = child;
        }
    }
    for (const auto& channel : m_channels) {
        const int kind = channel->GetKind();
        const int index = channel->GetIndexInKind();
        if (kind < 0 || kind >= kIoKindCount)
            continue;
        // A channel numbered beyond its kind's count (a system channel's index comes from the
        // model file) is looked up by its name.
        const std::vector<CXMLNode*>& set = sets[kind];
        CXMLNode* own = index >= 0 && static_cast<size_t>(index) < set.size()
                            ? set[static_cast<size_t>(index)]
                            : FirstChildNamed(kinds[kind], IntText("Set_%02d", index));
        channel->LoadXML(GetOwnerConfig(), own);
    }
    return 0;
}

namespace {

// The store's initial-count attribute: id 2 with an unsigned 32-bit value.
constexpr uint8_t kCountAttributeId = 2;

int CreateObjects(uint8_t slot, int type, const std::vector<uint8_t>& bytes)
{
    const DataCenterObjectDescriptor descriptor{static_cast<uint16_t>(bytes.size()), bytes.data()};
    return DataCenter_CreateObjects(slot, type, &descriptor);
}

void SetCount(uint8_t slot, int type, int index, uint32_t count)
{
    DataCenterAttribute attribute{};
    attribute.id = kCountAttributeId;
    attribute.dataType = DATACENTER_DT_UINT32;
    attribute.value.u32 = count;
    DataCenter_SetAttribute(slot, type, static_cast<uint16_t>(index), &attribute);
}

} // namespace

int CDeviceIOProperty::RegisterDataCenterObjects()
{
    const uint8_t slot = static_cast<uint8_t>(GetSlotIndex());
    // One byte per channel of the kinds, in index order, from the code the channel gives.
    const auto bytesOf = [this](std::initializer_list<int> kinds, auto code) {
        std::vector<uint8_t> bytes;
        for (const int kind : kinds) {
            for (int i = 0; i < m_counts[kind]; ++i) {
                const CIOChannelSetting* channel = FindChannel(kind, i);
                bytes.push_back(channel ? static_cast<uint8_t>(code(*channel)) : 0);
            }
        }
        return bytes;
    };
    const auto typeCode = [](const CIOChannelSetting& c) { return c.GetType(); };
    // Counters start from their initial count.
    const auto setCounts = [this, slot](int kind, int type) {
        for (int i = 0; i < m_counts[kind]; ++i) {
            const CIOChannelSetting* channel = FindChannel(kind, i);
            if (channel && channel->GetType() == kIoTypeCounter)
                SetCount(slot, type, i, channel->Input().initialCount);
        }
    };

    // Initial counts are set only once the objects exist, as they are attributes of those objects.
    if (CreateObjects(slot, 0, bytesOf({kIoKindDI}, typeCode)) == 0)
        setCounts(kIoKindDI, 0);
    CreateObjects(slot, 1, bytesOf({kIoKindDO}, [](const CIOChannelSetting& c) { return c.GetType() == kIoTypePulse ? 1 : 0; }));
    if (CreateObjects(slot, 2, bytesOf({kIoKindDIO}, typeCode)) == 0)
        setCounts(kIoKindDIO, 2);

    const std::vector<uint8_t> relays =
        bytesOf({kIoKindRelay}, [](const CIOChannelSetting& c) { return c.GetType() == kIoTypeRelayPulse ? 1 : 0; });
    // Type 43 is tried only if type 3 was created, and type 44 only after both.
    if (CreateObjects(slot, 3, relays) == 0 && CreateObjects(slot, 43, relays) == 0) {
        // The rule engine's relay-count reset reads the reset value from attribute 2 of the
        // current-count object; without it every reset fails in a simulation.
        for (size_t i = 0; i < relays.size(); ++i)
            SetCount(slot, 43, static_cast<int>(i), 0);
        CreateObjects(slot, 44, relays);
    }

    CreateObjects(slot, 4, bytesOf({kIoKindAI}, [](const CIOChannelSetting& c) { return c.Analog().rangeCode; }));
    CreateObjects(slot, 5, bytesOf({kIoKindAO}, [](const CIOChannelSetting& c) { return c.Analog().rangeCode; }));
    CreateObjects(slot, 6, bytesOf({kIoKindRTD}, [](const CIOChannelSetting& c) { return c.Sensor().sensorCode; }));
    CreateObjects(slot, 7, bytesOf({kIoKindTC}, [](const CIOChannelSetting& c) { return c.Sensor().sensorCode; }));
    CreateObjects(slot, 35, std::vector<uint8_t>(static_cast<size_t>(m_counts[kIoKindVC]), 0));

    std::vector<uint8_t> registers;
    const int registerKinds[] = {kIoKindIR, kIoKindFIR, kIoKindBIR, kIoKindDWIR};
    // Each register's byte is its kind's position in the list: counts of 2, 1, 0 and 1 give the
    // bytes 0, 0, 1, 3.
    for (int code = 0; code < 4; ++code)
        registers.insert(registers.end(), static_cast<size_t>(m_counts[registerKinds[code]]), static_cast<uint8_t>(code));
    CreateObjects(slot, 8, registers);

    // These objects are created once, for the main unit only. The types from 11 to 34 get 24
    // zeroed objects each, and the first failure ends the series.
    if (slot == 0) {
        std::vector<uint8_t> system(26);
        for (size_t i = 0; i < system.size(); ++i)
            system[i] = static_cast<uint8_t>(i);
        CreateObjects(slot, 10, system);
        const std::vector<uint8_t> table(24, 0);
        for (int type = 11; type <= 34; ++type) {
            if (CreateObjects(slot, type, table) != 0)
                break;
        }
    }
    return 0;
}

// Tells whether a channel or serial tag of the slot already has the name. The channel at flatIndex
// is left out, so keeping its own name is no clash; a negative flatIndex leaves out none. The
// comparison is case-sensitive.
bool IsChannelNameInUse(CDeviceConfigSlot* slot, const QString& name, int flatIndex)
{
    if (!slot)
        return false;
    if (auto* io = dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO))) {
        for (uint32_t i = 0; i < io->GetChannelCount(); ++i) {
            const CIOChannelSetting* channel = io->GetChannel(i);
            if (channel->GetFlatIndex() != flatIndex && channel->GetAlias() == name)
                return true;
        }
    }
    // A serial tag of L registers is known to the rules under its name and "<name>_1" to
    // "<name>_<L-1>".
    if (auto* serial = dynamic_cast<CDeviceSerialSettingProperty*>(slot->GetPropertyByType(kPropSerial))) {
        for (int p = 0; p < serial->GetPortCount(); ++p) {
            const CSerialTagList& tags = serial->GetPort(p)->GetTagList();
            for (int t = 0; t < tags.GetCount(); ++t) {
                const CSerialTagSetting* tag = tags.GetAt(t);
                if (tag->TagName == name)
                    return true;
                // A head tag "Temp" of length 3 takes "Temp", "Temp_1" and "Temp_2". A tag that is
                // not a head takes only its own name.
                for (int k = 1; tag->IsHead && k < tag->Length; ++k) {
                    if (QStringLiteral("%1_%2").arg(tag->TagName).arg(k) == name)
                        return true;
                }
            }
        }
    }
    return false;
}
