#include "DeviceIOProperty.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "MessageText.h"
#include "ModelProfiles.h"
#include "ProfileIni.h"
#include "ResultCodes.h"

namespace {

const QString kIOSection = QStringLiteral("IOSetting");
const QString kAiRangeSection = QStringLiteral("AIInputRange");

// Labels of the default aliases "<label>-<index>", by kind. They are stored in the files as the
// channels' names, so they are data rather than translatable texts.
constexpr const char* kAliasLabels[kIoKindCount] = {
    "DI", "DO", "Relay", "DIO", "AI", "AO", "RTD", "TC", "Virtual Channel",
    "WORD Internal Register", "FLOAT Internal Register", "System", "BOOL Internal Register", "DWORD Internal Register",
};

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

QString DefaultAlias(int kind, int index)
{
    return QString::asprintf("%s-%02d", kAliasLabels[kind], index);
}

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
    const CDeviceConfigSlot* slot = GetOwnerSlot();
    return slot ? slot->GetSlotIndex() : 0;
}

int CDeviceIOProperty::InitFromModelIni(const QString& modelKey)
{
    QString path;
    GetModelIniPath(modelKey, path);
    return InitFromIniPath(modelKey, path);
}

void CDeviceIOProperty::AppendChannel(int kind, int indexInKind, const QString& alias)
{
    auto channel = std::make_unique<CIOChannelSetting>(this, GetSlotIndex(), static_cast<int>(m_channels.size()),
                                                       indexInKind, kind);
    channel->SetAlias(alias);
    ++m_counts[kind];
    m_channels.push_back(std::move(channel));
}

int CDeviceIOProperty::InitFromIniPath(const QString& modelKey, const QString& iniPath)
{
    // The channels come from the model file alone; a second call rebuilds them.
    m_channels.clear();
    m_counts.fill(0);
    m_modelName = modelKey;
    m_iniPath = iniPath;
    m_limits = ReadIOLimits(iniPath);

    int channelCount = IniReadInt(kIOSection, QStringLiteral("ChannelCount"), 0, iniPath);
    channelCount = qBound(0, channelCount, kMaxModelChannelCount);
    m_diFilter = IniReadInt(kIOSection, QStringLiteral("DIFilter"), 0, iniPath);
    m_doWidth = IniReadInt(kIOSection, QStringLiteral("DOWidth"), 0, iniPath);
    m_relayPulseWidth = IniReadInt(kIOSection, QStringLiteral("RelayPulseWidth"), 0, iniPath);

    int previousKind = -1;
    int runIndex = 0;
    for (int n = 1; n <= channelCount; ++n) {
        const int kind = IniReadInt(kIOSection, QStringLiteral("Channel%1").arg(n), 0, iniPath);
        // Channels of one kind are listed together; the index restarts when the kind changes.
        runIndex = (n > 1 && kind == previousKind) ? runIndex + 1 : 0;
        previousKind = kind;
        const bool listed = (kind >= kIoKindDI && kind <= kIoKindVC) || kind == kIoKindSystem;
        if (!listed)
            continue;
        if (kind == kIoKindSystem) {
            const QString name = IniReadString(kIOSection, QStringLiteral("Channel%1_Name").arg(n),
                                               DefaultAlias(kind, runIndex), iniPath);
            const int index = IniReadInt(kIOSection, QStringLiteral("Channel%1_Index").arg(n), 0, iniPath);
            AppendChannel(kind, index, name);
        } else {
            AppendChannel(kind, runIndex, DefaultAlias(kind, runIndex));
        }
    }

    struct RegisterKey {
        int kind;
        const char* key;
    };
    static constexpr RegisterKey kRegisters[] = {
        {kIoKindIR, "IRCount"}, {kIoKindFIR, "FIRCount"}, {kIoKindBIR, "BIRCount"}, {kIoKindDWIR, "DWIRCount"}};
    for (const RegisterKey& reg : kRegisters) {
        const int count = qBound(0, IniReadInt(kIOSection, QLatin1String(reg.key), 0, iniPath), kMaxModelChannelCount);
        for (int i = 0; i < count; ++i)
            AppendChannel(reg.kind, i, DefaultAlias(reg.kind, i));
    }
    return 0;
}

CIOChannelSetting* CDeviceIOProperty::GetChannel(uint32_t flatIndex) const
{
    return flatIndex < m_channels.size() ? m_channels[flatIndex].get() : nullptr;
}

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
    return m_counts[kIoKindDO] != 0 || m_counts[kIoKindDIO] != 0 || m_counts[kIoKindRelay] != 0 ||
           m_counts[kIoKindAO] != 0;
}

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
    const QString countText = IniReadString(kAiRangeSection, QStringLiteral("Count"), QString(), m_iniPath);
    if (countText.isEmpty())
        return E_FAIL;
    const int count = qBound(0, IniReadInt(kAiRangeSection, QStringLiteral("Count"), 0, m_iniPath), kMaxModelChannelCount);
    for (int i = 1; i <= count; ++i)
        ranges.push_back(IniReadInt(kAiRangeSection, QStringLiteral("InputRange%1").arg(i), 0, m_iniPath));
    return 0;
}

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
    ReportVirtualChannels(checkOnly, slotIndex, channelIndex, kIdsTypeChangedCheck, kIdsTypeChangedApply, messages);
}

void CDeviceIOProperty::OnSlotRemoved(int checkOnly, CDeviceConfig*, int slotIndex, QStringList& messages)
{
    ReportVirtualChannels(checkOnly, slotIndex, -1, kIdsSlotRemovedCheck, kIdsSlotRemovedApply, messages);
}

void CDeviceIOProperty::OnSlotIndexChanged(CDeviceConfig* config, int oldIndex, int newIndex)
{
    if (!config)
        return;
    if (CDeviceConfigSlot* mainUnit = config->GetSlot(0)) {
        if (auto* io = dynamic_cast<CDeviceIOProperty*>(mainUnit->GetPropertyByType(kPropIO))) {
            for (const auto& channel : io->m_channels) {
                if (channel->GetKind() == kIoKindVC && channel->Virtual().sourceSlot == oldIndex)
                    channel->Virtual().sourceSlot = newIndex;
            }
        }
    }
    if (CDeviceConfigSlot* moved = config->GetSlot(oldIndex)) {
        if (auto* io = dynamic_cast<CDeviceIOProperty*>(moved->GetPropertyByType(kPropIO))) {
            for (const auto& channel : io->m_channels)
                channel->SetSlotIndex(newIndex);
        }
    }
}

int CDeviceIOProperty::LoadXML(CXMLNode*)
{
    return 0;
}

int CDeviceIOProperty::SaveXML(CXMLNode*)
{
    return 0;
}

int CDeviceIOProperty::ImportCfgSection(CDeviceTextReader&, QString& nextHeader)
{
    nextHeader.clear();
    return 0;
}

int CDeviceIOProperty::ExportCfgSection(CDeviceTextWriter&, int, int)
{
    return 0;
}

int CDeviceIOProperty::ImportAliasSection(CDeviceTextReader&, QString& nextHeader)
{
    nextHeader.clear();
    return 0;
}

int CDeviceIOProperty::RegisterDataCenterObjects()
{
    return 0;
}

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
    return false;
}
