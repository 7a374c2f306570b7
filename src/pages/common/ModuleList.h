#pragma once
// The "Select Module" lists of the host pages: "All" first, then one entry per slot of the
// configuration in slot order, the main unit with its server name ("[Slot 00 Model: %s] - %s"),
// every other slot as "[Slot %02d Model: %s]". An entry's item data is its slot, none for "All".

#include <QString>

#include <vector>

class CDeviceConfig;
class CDeviceConfigSlot;
class QComboBox;

struct ModuleListEntry {
    QString text;
    CDeviceConfigSlot* slot = nullptr; // null for "All"
};

// The entries for the configuration; only "All" without one.
std::vector<ModuleListEntry> ModuleListEntries(const CDeviceConfig* config);
// Empties the list, adds the entries and selects "All".
void FillModuleList(QComboBox* list, const CDeviceConfig* config);
// The slot of the selected entry; null for "All" and when nothing is selected.
CDeviceConfigSlot* SelectedModule(const QComboBox* list);
