/*
 * Builds a popup whose actions carry command ids, and beside it a map from the channel ids to the
 * text they insert. BuildAll places the fixed items, then Build runs BuildSlot for each slot,
 * which sorts channels into groups by kind and gives each channel a status item and a name item.
 * RunKeywordMenu shows the popup and returns the chosen action's id; the caller resolves it
 * through the map or the fixed table. Submenus are children of the root popup and die with it.
 * Nothing is cleared between builds, so a second one on the same object appends.
 */
#include "TFKeywordMenu.h"

#include "ConstantTables.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "properties/DeviceIOProperty.h"

#include <QAction>
#include <QMenu>

#include <array>

namespace {

// Main units whose cellular mode is 20 or more have no cellular address of their own to offer.
constexpr int kFirstModeWithoutCellularIp = 20;
constexpr int kFixedItemCount = 5;
// Slot and channel numbers below these give the numbered ids, where none can collide.
constexpr int kNumberedSlots = 10;
constexpr int kNumberedChannels = 1000;

bool IsRegisterKind(int kind)
{
    return kind == kIoKindIR || kind == kIoKindFIR || kind == kIoKindBIR || kind == kIoKindDWIR;
}

// Aliases are the engineer's own text: an '&' stays a character, never a mnemonic.
QString MenuText(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'&', QStringLiteral("&&"));
    return escaped;
}

// A function-local static is constructed on first use, so a runner can be installed at any point
// of start-up.
TFKeywordMenuRunner& Runner()
{
    static TFKeywordMenuRunner runner;
    return runner;
}

} // namespace

TFKeywordMenu::TFKeywordMenu(CDeviceConfig* config) : m_root(std::make_unique<QMenu>()), m_config(config) {}

// Defined here because unique_ptr needs the complete QMenu type to delete it, and the header only
// declares it.
TFKeywordMenu::~TFKeywordMenu() = default;

void TFKeywordMenu::BuildAll()
{
    for (int i = 0; i < kFixedItemCount; ++i)
        InsertFixedItem(QString::fromUtf16(kInsertMenuLabels[static_cast<size_t>(i)]), i, InsertMenuCommandId(i));
    // Slot 0 is the main unit; without a configuration the cellular item is left out.
    CDeviceConfigSlot* mainUnit = m_config ? m_config->GetSlot(0) : nullptr;
    if (mainUnit && mainUnit->IsCellularEnabled() && mainUnit->GetCellularMode() < kFirstModeWithoutCellularIp)
        InsertFixedItem(QString::fromUtf16(kInsertMenuLabels[kFixedItemCount]), kFixedItemCount,
                        InsertMenuCommandId(kFixedItemCount));
    AppendSeparator();
    Build();
}

void TFKeywordMenu::InsertFixedItem(const QString& label, int position, int commandId)
{
    const QList<QAction*> actions = m_root->actions();
    auto* action = new QAction(MenuText(label), m_root.get());
    action->setData(commandId);
    // insertAction with a null reference action appends. BuildAll relies on this: item 3 meets a
    // menu of 3 actions, so its position is past the end and it goes last.
    m_root->insertAction(position >= 0 && position < actions.size() ? actions[position] : nullptr, action);
}

void TFKeywordMenu::AppendSeparator()
{
    m_root->addSeparator();
}

void TFKeywordMenu::Build()
{
    for (int slot = 0; m_config && slot < m_config->GetSlotCount(); ++slot)
        BuildSlot(slot);
}

QString TFKeywordMenu::MakeChannelKeyword(const CIOChannelSetting& channel, int slotIndex)
{
    int type = 0;
    int index = 0;
    channel.GetDataCenterParameter(type, index);
    // For type 7, slot 2, index 12 a register gives "$<IO070012>" and any other kind
    // "$<IO070212>": the register form spends the slot's two digits on a wider index.
    if (IsRegisterKind(channel.GetKind()))
        return QString::asprintf("$<IO%02d%04d>", type, index);
    return QString::asprintf("$<IO%02d%02d%02d>", type, slotIndex, index);
}

void TFKeywordMenu::AddStatusItem(ChannelGroup& group, const QString& label, const QString& keyword, int commandId)
{
    AddItem(group, &ChannelGroup::tags, label, keyword, commandId);
}

void TFKeywordMenu::AddNameItem(ChannelGroup& group, const QString& label, const QString& text, int commandId)
{
    AddItem(group, &ChannelGroup::names, label, text, commandId);
}

void TFKeywordMenu::EnsureGroupMenus(ChannelGroup& group)
{
    // BuildSlot attaches only groups marked here. Both menus are made together, so a group that
    // gets just one kind of item still has two valid pointers.
    group.used = true;
    if (!group.tags)
        group.tags = new QMenu(MenuText(group.label), m_root.get());
    if (!group.names)
        group.names = new QMenu(MenuText(group.label), m_root.get());
}

void TFKeywordMenu::AddItem(ChannelGroup& group, QMenu* ChannelGroup::*menu, const QString& label,
                            const QString& text, int commandId)
{
    // Must come before the member pointer is followed, as the submenu it selects may not exist
    // yet.
    EnsureGroupMenus(group);
    QAction* action = (group.*menu)->addAction(MenuText(label));
    action->setData(commandId);
    // emplace keeps the first text if an id is added twice.
    m_keywords.emplace(commandId, text);
}

int TFKeywordMenu::NextItemId(int firstNumberedId, int slotIndex, int channelIndex)
{
    // Slot 3, channel 25 gets status id 37768 + 3025 = 40793 and name id 47768 + 3025 = 50793. The
    // highest status id is 37768 + 9999 = 47767, just below the first name id, so the blocks
    // cannot overlap.
    if (slotIndex < kNumberedSlots && channelIndex < kNumberedChannels)
        return firstNumberedId + slotIndex * kNumberedChannels + channelIndex;
    // Status and name items draw from this one counter, so a channel outside the block uses up two
    // ids. At the end of the range 0 tells BuildSlot to leave the item out.
    return m_nextExtraId <= kLastCommandId ? m_nextExtraId++ : 0;
}

// Works in two passes: the first creates items in groups that hang nowhere yet, the second
// attaches the groups in kind order, whatever order the channels came in.
void TFKeywordMenu::BuildSlot(int slotIndex)
{
    CDeviceConfigSlot* slot = m_config->GetSlot(slotIndex);
    auto* io = slot ? dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
    if (!io || io->GetChannelCount() == 0)
        return;
    std::array<ChannelGroup, kIoKindCount> groups;
    for (int kind = 0; kind < kIoKindCount; ++kind)
        groups[static_cast<size_t>(kind)].label = ChannelGroupLabel(kind);
    std::array<std::vector<ChannelGroup>, kIoKindCount> ranges;

    auto* tags = new QMenu(QString::asprintf("Slot-%02d Channel Tags", slotIndex), m_root.get());
    auto* names = new QMenu(QString::asprintf("Slot-%02d Channel Alias Name", slotIndex), m_root.get());
    for (uint32_t i = 0; i < io->GetChannelCount(); ++i) {
        const CIOChannelSetting* channel = io->GetChannel(i);
        const int kind = channel ? channel->GetKind() : -1;
        // The kind indexes the arrays below, so a missing channel or an unknown kind has to be
        // dropped here.
        if (kind < 0 || kind >= kIoKindCount)
            continue;
        ChannelGroup& group = groups[static_cast<size_t>(kind)];
        ChannelGroup* target = &group;
        if (IsRegisterKind(kind)) {
            // Register items go into range menus, but those hang from the kind's own menus, which
            // must exist as well.
            EnsureGroupMenus(group);
            std::vector<ChannelGroup>& kindRanges = ranges[static_cast<size_t>(kind)];
            // Ranges follow the running count within the kind, not the channel index: the 17th
            // register has count 16 and opens range 1, labelled "16-31".
            const size_t range = static_cast<size_t>(group.count / kRangeSize);
            while (kindRanges.size() <= range) {
                const int first = static_cast<int>(kindRanges.size()) * kRangeSize;
                kindRanges.push_back({0, false, QStringLiteral("%1-%2").arg(first).arg(first + kRangeSize - 1)});
            }
            // Valid for this iteration only, since a later push_back may move the elements.
            target = &kindRanges[range];
        }
        const QString alias = channel->GetAlias();
        const int channelIndex = static_cast<int>(i);
        if (const int id = NextItemId(kFirstStatusId, slotIndex, channelIndex))
            AddStatusItem(*target, QStringLiteral("<%1> Status").arg(alias), MakeChannelKeyword(*channel, slotIndex), id);
        if (const int id = NextItemId(kFirstNameId, slotIndex, channelIndex))
            AddNameItem(*target, QStringLiteral("<%1> Name").arg(alias), alias, id);
        ++group.count;
    }

    m_root->addMenu(tags);
    m_root->addMenu(names);
    m_root->addSeparator();
    for (int kind = 0; kind < kIoKindCount; ++kind) {
        const ChannelGroup& group = groups[static_cast<size_t>(kind)];
        if (!group.used)
            continue;
        tags->addMenu(group.tags);
        names->addMenu(group.names);
        for (const ChannelGroup& range : ranges[static_cast<size_t>(kind)]) {
            // A range whose channels got no ids has no menus, and its pointers are still null.
            if (!range.used)
                continue;
            group.tags->addMenu(range.tags);
            group.names->addMenu(range.names);
        }
    }
}

void SetKeywordMenuRunner(TFKeywordMenuRunner runner)
{
    Runner() = std::move(runner);
}

int RunKeywordMenu(QMenu& menu, const QPoint& globalPosition)
{
    if (Runner())
        return Runner()(menu, globalPosition);
    const QAction* chosen = menu.exec(globalPosition);
    // Dismissing the popup gives a null action, reported as 0 like an action without an id.
    return chosen ? chosen->data().toInt() : 0;
}
