/*
 * Reduces the channels of one slot, or of a whole configuration, to a set of bit flags and turns
 * that set into the entries of a combo box. CollectIoKindFlags gathers the bits, BuildTypeList
 * picks the string ids whose rules match, and FillTypeList shows them. The id travels as item
 * data, so SelectedTypeId returns it without reading the label.
 */
#include "TypeList.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "StringTable.h"
#include "properties/DeviceIOProperty.h"

#include <QComboBox>

// The table order must follow the terminal kinds. Entry 3 carries two bits, 0x0001 | 0x0002 =
// 0x0003, so one such terminal satisfies both input and output rules.
uint32_t IoKindFlags(int ioKind)
{
    // Indexed by the terminal kind, DI (0) to double-word register (13).
    static constexpr uint32_t kFlags[kIoKindCount] = {
        KindFlag::DI, KindFlag::DO,  KindFlag::Relay, KindFlag::DI | KindFlag::DO, KindFlag::AI,
        KindFlag::AO, KindFlag::RTD, KindFlag::TC,    KindFlag::VC,                KindFlag::IR,
        KindFlag::FIR, KindFlag::System, KindFlag::BIR, KindFlag::DWIR,
    };
    return ioKind >= 0 && ioKind < kIoKindCount ? kFlags[ioKind] : 0;
}

namespace {

uint32_t SlotFlags(const CDeviceConfigSlot& slot)
{
    const auto* io = dynamic_cast<const CDeviceIOProperty*>(slot.GetPropertyByType(kPropIO));
    if (!io)
        return 0;
    uint32_t flags = 0;
    for (uint32_t i = 0; i < io->GetChannelCount(); ++i) {
        if (const CIOChannelSetting* channel = io->GetChannel(i))
            flags |= IoKindFlags(channel->GetKind());
    }
    return flags;
}

} // namespace

uint32_t CollectIoKindFlags(const CDeviceConfig* config, const CDeviceConfigSlot* slot)
{
    if (slot)
        return SlotFlags(*slot);
    uint32_t flags = 0;
    // A null configuration ends the loop at once, which leaves the flags at 0.
    for (int position = 0; config && position < config->GetSlotCount(); ++position) {
        if (const CDeviceConfigSlot* s = config->GetSlotAt(position))
            flags |= SlotFlags(*s);
    }
    return flags;
}

std::vector<int> BuildTypeList(uint32_t flags, std::span<const TypeListRule> rules)
{
    std::vector<int> ids;
    for (const TypeListRule& rule : rules) {
        // With flags 0x0003, rules of 0x0001, 0x0004 and 0 offer the first and the third entry.
        if (rule.flags == 0 || (flags & rule.flags) != 0)
            ids.push_back(rule.stringId);
    }
    return ids;
}

void FillTypeList(QComboBox* list, const std::vector<int>& stringIds)
{
    list->clear();
    for (int id : stringIds)
        list->addItem(LoadStr(id), id);
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

int SelectedTypeId(const QComboBox* list)
{
    return list->currentIndex() < 0 ? -1 : list->currentData().toInt();
}
