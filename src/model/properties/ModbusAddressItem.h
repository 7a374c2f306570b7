#pragma once
// One published group of consecutive Modbus/TCP slave addresses of a slot: the channels of one
// object type with their function code, as the Modbus slave page shows and edits them.

#include <QString>

#include <cstdint>

class CDeviceConfigSlot;

// Every expansion slot shifts its default addresses by this much per slot index.
inline constexpr int kModbusSlotAddressStride = 3000;

class CModbusAddressItem {
public:
    QString Description;
    uint16_t StartAddress = 0;
    uint16_t DefaultStartAddress = 0;
    uint16_t FuncCode = 0;
    uint16_t OrgFuncCode = 0;
    uint16_t DataSize = 1;
    uint16_t TotalChannel = 0;
    uint16_t SlotIndex = 0;
    uint16_t ObjectType = 0;
    uint16_t VectorIndex = 0;
    uint16_t Attribute = 0;
    uint16_t ChannelIndexOffset = 0;
    CDeviceConfigSlot* Slot = nullptr; // not owned

    // StartAddress + 1 with the function code's reference base (10000, 30000, 40000; none for 1).
    int GetReferenceNumber() const;
    // The owning slot's index, 0 without one.
    uint16_t GetOwnSlotIndex() const;
    // Addresses the group covers: DataSize per channel.
    uint32_t AddressSpan() const { return uint32_t(DataSize) * TotalChannel; }
    // Function code and start address as the model file gives them for the item's slot index.
    void RestoreDefault();
};

// The reference as the users know it ("4%04d" of StartAddress + 1 for holding registers); the
// text stays as it is for a function code outside 1 to 4.
void FormatModbusAddress(const CModbusAddressItem& item, QString& text);
// Both items have one function code and their ranges share an address. A range runs on past
// 65535 from address 0 again, as the device's 16-bit addresses do; a group of no addresses
// shares none.
bool ModbusItemsOverlap(const CModbusAddressItem& a, const CModbusAddressItem& b);
