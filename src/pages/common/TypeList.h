#pragma once
// The "Select Type" / "I/O Type" lists of the host pages: which kinds of channel a slot has,
// as one flag per terminal kind its model declares (a DIO terminal counts as input and output),
// and the entries a host offers for those flags, each named by the string id of its label.

#include <cstdint>
#include <span>
#include <vector>

class CDeviceConfig;
class CDeviceConfigSlot;
class QComboBox;

namespace KindFlag {
inline constexpr uint32_t DI = 0x0001;
inline constexpr uint32_t DO = 0x0002;
inline constexpr uint32_t Relay = 0x0004;
inline constexpr uint32_t AI = 0x0010;
inline constexpr uint32_t AO = 0x0020;
inline constexpr uint32_t RTD = 0x0040;
inline constexpr uint32_t TC = 0x0080;
inline constexpr uint32_t VC = 0x0100;
inline constexpr uint32_t IR = 0x0200;
inline constexpr uint32_t FIR = 0x0400;
inline constexpr uint32_t Serial = 0x0800;
inline constexpr uint32_t System = 0x1000;
inline constexpr uint32_t BIR = 0x2000;
inline constexpr uint32_t DWIR = 0x4000;
} // namespace KindFlag

// The flags of one terminal kind (IoKind); none for a kind outside the table.
uint32_t IoKindFlags(int ioKind);
// The flags of every I/O channel of the slot, or of every slot of the configuration when the
// slot is null. Slots without an I/O property add nothing.
uint32_t CollectIoKindFlags(const CDeviceConfig* config, const CDeviceConfigSlot* slot);

// One entry of a host's list: offered when any of its flags is set; flags 0 offers it always.
struct TypeListRule {
    int stringId;
    uint32_t flags;
};
// The string ids of the entries offered, in rule order.
std::vector<int> BuildTypeList(uint32_t flags, std::span<const TypeListRule> rules);
// Empties the list, adds the entries (label from the string table, item data the string id) and
// selects the first.
void FillTypeList(QComboBox* list, const std::vector<int>& stringIds);
// The string id of the selected entry, -1 when nothing is selected.
int SelectedTypeId(const QComboBox* list);
