/*
 * Builds the entries as plain data first, then copies them into a combo box whose item data
 * carries each slot as an untyped pointer for SelectedModule to read back. The slots are not owned
 * here, so a list must be refilled when its configuration's slots change.
 */
#include "ModuleList.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceForm.h"
#include "StringTable.h"

#include <QComboBox>

namespace {

constexpr int kAllModulesId = 2133;

} // namespace

std::vector<ModuleListEntry> ModuleListEntries(const CDeviceConfig* config)
{
    std::vector<ModuleListEntry> entries{{LoadStr(kAllModulesId), nullptr}};
    if (!config)
        return entries;
    for (int position = 0; position < config->GetSlotCount(); ++position) {
        CDeviceConfigSlot* slot = config->GetSlotAt(position);
        // An empty position adds no entry, so an entry's row cannot stand in for a slot position.
        if (!slot)
            continue;
        // The main unit is named with its configuration's server name, as the configuration tree does.
        entries.push_back({position == 0 ? CDeviceForm::ConfigLabel(*config) : CDeviceForm::SlotLabel(*slot), slot});
    }
    return entries;
}

void FillModuleList(QComboBox* list, const CDeviceConfig* config)
{
    list->clear();
    for (const ModuleListEntry& entry : ModuleListEntries(config))
        list->addItem(entry.text, QVariant::fromValue(static_cast<void*>(entry.slot)));
    list->setCurrentIndex(0);
}

CDeviceConfigSlot* SelectedModule(const QComboBox* list)
{
    if (list->currentIndex() < 0)
        return nullptr;
    return static_cast<CDeviceConfigSlot*>(list->currentData().value<void*>());
}
