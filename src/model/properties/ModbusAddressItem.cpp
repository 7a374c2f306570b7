/*
 * Works out how a group of Modbus addresses is shown, reset and compared with another.
 * StartAddress counts from 0, while the number and text forms shown to users count from 1 and
 * carry the function code in front.
 */
#include "ModbusAddressItem.h"

#include "DeviceConfigSlot.h"

#include <algorithm>

int CModbusAddressItem::GetReferenceNumber() const
{
    // Held as an int, so 65535 becomes 65536 instead of wrapping to 0. With function code 3,
    // StartAddress 1024 gives 41025.
    const int reference = StartAddress + 1;
    switch (FuncCode) {
    case 2:
        return reference + 10000;
    case 3:
        return reference + 40000;
    case 4:
        return reference + 30000;
    default:
        return reference;
    }
}

uint16_t CModbusAddressItem::GetOwnSlotIndex() const
{
    return Slot ? static_cast<uint16_t>(Slot->GetSlotIndex()) : 0;
}

void CModbusAddressItem::RestoreDefault()
{
    FuncCode = OrgFuncCode;
    // The sum is cut to 16 bits: slot 2 with default 48 gives 6048.
    StartAddress = static_cast<uint16_t>(SlotIndex * kModbusSlotAddressStride + DefaultStartAddress);
}

void FormatModbusAddress(const CModbusAddressItem& item, QString& text)
{
    char prefix = 0;
    switch (item.FuncCode) {
    case 1:
        prefix = '0';
        break;
    case 2:
        prefix = '1';
        break;
    case 3:
        prefix = '4';
        break;
    case 4:
        prefix = '3';
        break;
    default:
        return;
    }
    // Four digits are the least, not the most: a StartAddress of 9999 with function code 3 gives
    // "410000".
    text = QString::asprintf("%c%04d", prefix, item.StartAddress + 1);
}

bool ModbusItemsOverlap(const CModbusAddressItem& a, const CModbusAddressItem& b)
{
    constexpr int64_t kSpace = 65536;
    if (a.FuncCode != b.FuncCode || a.AddressSpan() == 0 || b.AddressSpan() == 0)
        return false;
    const int64_t a0 = a.StartAddress;
    // A span is capped at one full turn of the address space, which already covers every address.
    const int64_t a1 = a0 + std::min<int64_t>(a.AddressSpan(), kSpace) - 1;
    const int64_t b0 = b.StartAddress;
    const int64_t b1 = b0 + std::min<int64_t>(b.AddressSpan(), kSpace) - 1;
    // Either range may run past the top; comparing b also one address space lower and higher
    // finds every shared address.
    for (const int64_t shift : {-kSpace, int64_t(0), kSpace}) {
        // For example, 65530 to 65539 and 0 to 4 meet only once b is moved up by 65536, to 65536
        // to 65540.
        if (a0 <= b1 + shift && b0 + shift <= a1)
            return true;
    }
    return false;
}
