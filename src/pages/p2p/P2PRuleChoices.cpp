/*
 * Works out the choices of a peer-to-peer rule from the main unit, the model table and the
 * configured slots. The constructor settles whether the K3100 rules apply and which peer-to-peer
 * abilities the main unit has, and the list methods branch on that. The remote methods give slots,
 * then modules, then channel kinds; the remote kind picked there decides the local kinds, and a
 * local kind decides the free channels. Nothing is cached beyond those flags, so each call sees
 * the channels and rules as they are then.
 */
#include "P2PRuleChoices.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "ModelProfiles.h"
#include "ModuleList.h"
#include "TFSlotLookups.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceP2PPropertyEx.h"
#include "properties/IOChannelSetting.h"
#include "properties/P2PRule.h"

namespace {

// Inclusive: RemoteSlots counts up to and including it, giving nine entries, 0 to 8.
constexpr int kLastRemoteSlot = 8;

// What a K3100 main unit's rule can name on the remote side, whatever the module (no DIO: see
// the class comment).
constexpr CP2PRuleChoices::ChannelKind kK3100RemoteKinds[] = {
    {kP2PKindDI, 16}, {kP2PKindDO, 16}, {kP2PKindRelay, 6}, {kP2PKindAI, 8}, {kP2PKindAO, 4}};

// A kind of -1, which the dialog passes when nothing is selected, is not digital here.
bool IsDigitalInputKind(int kind)
{
    return kind == kP2PKindDI || kind == kP2PKindDIO;
}

// The local kinds in list order, with the remote kinds each one follows.
struct LocalKindRule {
    int kind;
    bool k3100Only;
    bool (*follows)(int remoteKind);
};
// The order here is the order in the dialog's list. Remote DI, for instance, gives DO, DIO and
// Relay on a slot that has all three, and DO and Relay on a K3100 main unit.
constexpr LocalKindRule kLocalKinds[] = {
    {kP2PKindDI, true, [](int r) { return r == kP2PKindDO || r == kP2PKindDIO; }},
    {kP2PKindDO, false, IsDigitalInputKind},
    {kP2PKindDIO, false, IsDigitalInputKind},
    {kP2PKindRelay, false, IsDigitalInputKind},
    {kP2PKindAI, true, [](int r) { return r == kP2PKindAO; }},
    {kP2PKindAO, false, [](int r) { return r == kP2PKindAI; }},
};

// The channel mode a local channel of the kind must be in to be driven by a rule.
int OutputModeOf(int localKind)
{
    switch (localKind) {
    case kP2PKindDI:
        return kIoTypeDI;
    case kP2PKindDO:
    case kP2PKindDIO:
        return kIoTypeDO;
    case kP2PKindRelay:
        return kIoTypeRelay;
    case kP2PKindAI:
        return kIoTypeAI;
    case kP2PKindAO:
        return kIoTypeAO;
    default:
        return -1;
    }
}

} // namespace

CP2PRuleChoices::CP2PRuleChoices(const CDeviceConfig* config, const CDeviceP2PPropertyEx* property,
                                 const CP2PRule* editedRule)
    : m_config(config)
    , m_property(property)
    , m_editedRule(editedRule)
{
    // Without a configuration or a slot 0 the flags keep their defaults, so the choices are those
    // of a unit outside the K3100 series.
    const CDeviceConfigSlot* main = config ? config->GetSlot(0) : nullptr;
    m_k3100 = main && main->IsK3100Model();
    // A model missing from the table leaves both abilities at 0, and RemoteModules then demands
    // neither.
    if (const ModelProfile* profile = main ? FindModelProfile(main->GetModelString()) : nullptr) {
        m_mainDIP2P = profile->DIP2PEnable;
        m_mainAIP2P = profile->AIP2PEnable;
    }
}

std::vector<int> CP2PRuleChoices::RemoteSlots() const
{
    std::vector<int> offered{0};
    if (!m_k3100) {
        for (int slot = 1; slot <= kLastRemoteSlot; ++slot)
            offered.push_back(slot);
    }
    return offered;
}

std::vector<const ModelProfile*> CP2PRuleChoices::RemoteModules(int remoteSlot) const
{
    std::vector<const ModelProfile*> modules;
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        if (!profile || !HasP2PInputChannels(profile->Name))
            continue;
        bool fits = false;
        // Each ability is demanded only if the main unit has it. With DI enabled and AI not, a
        // K3100 profile needs DIP2PEnable, while its AIP2PEnable may be anything.
        if (m_k3100)
            fits = profile->IsK3100Device && (!m_mainDIP2P || profile->DIP2PEnable) && (!m_mainAIP2P || profile->AIP2PEnable);
        else
            fits = remoteSlot == 0 ? profile->BrainModel != 0 : profile->BrainModel == 0;
        if (fits)
            modules.push_back(profile);
    }
    return modules;
}

std::vector<CP2PRuleChoices::ChannelKind> CP2PRuleChoices::RemoteKinds(const ModelProfile* module) const
{
    if (m_k3100)
        return {std::begin(kK3100RemoteKinds), std::end(kK3100RemoteKinds)};
    std::vector<ChannelKind> kinds;
    if (!module)
        return kinds;
    for (const ChannelKind& kind : {ChannelKind{kP2PKindDI, module->DICount}, ChannelKind{kP2PKindDIO, module->DIOCount},
                                    ChannelKind{kP2PKindAI, module->AICount}}) {
        if (kind.count > 0)
            kinds.push_back(kind);
    }
    return kinds;
}

std::vector<CP2PRuleChoices::LocalSlot> CP2PRuleChoices::LocalSlots() const
{
    std::vector<LocalSlot> offered;
    for (const ModuleListEntry& entry : ModuleListEntries(m_config)) {
        if (!entry.slot)
            continue; // "All"
        // On a K3100 main unit a slot is listed even without IO properties; LocalKinds then
        // returns nothing for it.
        const CDeviceIOProperty* io = TFIOOf(entry.slot);
        if (m_k3100 || (io && io->HasOutputChannels()))
            offered.push_back({entry.text, entry.slot});
    }
    return offered;
}

std::vector<int> CP2PRuleChoices::LocalKinds(int remoteKind, const CDeviceConfigSlot* slot) const
{
    std::vector<int> kinds;
    const CDeviceIOProperty* io = TFIOOf(slot);
    if (!io)
        return kinds;
    for (const LocalKindRule& rule : kLocalKinds) {
        if (rule.k3100Only && !m_k3100)
            continue;
        if (m_k3100 && rule.kind == kP2PKindDIO)
            continue;
        // Both tests are needed: the kind must suit the remote one and the slot must have channels
        // of it. Remote AI with four AO channels gives AO alone; with none the list is empty.
        if (rule.follows(remoteKind) && io->GetTypeCount(rule.kind) > 0)
            kinds.push_back(rule.kind);
    }
    return kinds;
}

bool CP2PRuleChoices::LocalKindStillFits(int remoteKind, int localKind)
{
    // Judges by the two kinds alone, without looking at the slot, so it suits a local kind that
    // was already picked from that slot's list.
    if (IsDigitalInputKind(remoteKind))
        return localKind == kP2PKindDO || localKind == kP2PKindDIO || localKind == kP2PKindRelay;
    return remoteKind == kP2PKindAI && localKind == kP2PKindAO;
}

std::vector<int> CP2PRuleChoices::LocalChannels(const CDeviceConfigSlot* slot, int localKind) const
{
    std::vector<int> channels;
    const CDeviceIOProperty* io = TFIOOf(slot);
    // No selection (-1) has no mode, so it ends in an empty list.
    const int mode = OutputModeOf(localKind);
    if (!io || mode < 0)
        return channels;
    const int count = io->GetTypeCount(localKind);
    for (int index = 0; index < count; ++index) {
        const CIOChannelSetting* channel = io->FindChannel(localKind, index);
        // The index counts within the kind. Of four DIO channels with 1 and 3 set to DO, and
        // another rule driving 3, only 1 is offered.
        if (channel && channel->GetType() == mode && !IsUsedByOtherRule(slot->GetSlotIndex(), localKind, index))
            channels.push_back(index);
    }
    return channels;
}

bool CP2PRuleChoices::IsUsedByOtherRule(int slotIndex, int localKind, int channel) const
{
    if (!m_property)
        return false;
    for (int i = 0; i < m_property->GetRuleCount(); ++i) {
        const CP2PRule* rule = m_property->GetRule(i);
        // The edited rule is told apart by its address, so it must be the object held by the
        // property and not a copy. For a new rule the pointer is null and every matching rule
        // counts.
        if (rule && rule != m_editedRule && rule->LocalSlot == slotIndex && rule->OutputType == localKind &&
            rule->OutputChannel == channel)
            return true;
    }
    return false;
}

CP2PRuleChoices::DisconnectionModes CP2PRuleChoices::DisconnectionModesFor(int localKind)
{
    // The numbers index the dialog's label table, so they must stay within 0 to 3. The default has
    // to be in the list as well, since the dialog selects it by value.
    if (localKind == kP2PKindAO)
        return {{3, 2}, 2};
    return {{0, 1, 2}, 2};
}

bool CP2PRuleChoices::ShowsPercentage(int remoteKind)
{
    return !IsDigitalInputKind(remoteKind);
}
