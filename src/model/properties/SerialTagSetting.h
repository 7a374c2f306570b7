#pragma once
// One entry of a serial port's Modbus tag list. A tag of length L occupies L consecutive
// entries: its head (IsHead 1, Length L) and L - 1 continuation entries named "<head>_<k>" that
// repeat the head's Modbus settings. Other settings name an entry by its position in the list,
// so the fields are the record's public surface, as the pages and the I/O name check read them.

#include <QString>

#include <cstdint>
#include <memory>

class CSerialTagSetting {
public:
    QString TagName = QStringLiteral("Tag");
    int TagType = 1;        // 1 BOOL, 3 WORD, 4 DWORD, 6 FLOAT
    int DataConversion = 3; // 0 HiWord & LoWord, 1 LoWord & HiWord, 2 HiByte & LoByte, 3 LoByte & HiByte
    int FunctionCode = 1;   // Modbus read function 1-4
    uint16_t StartAddr = 0;
    int DeviceID = 1;       // Modbus unit id
    int IsHead = 1;
    int Length = 1;         // entries the tag occupies; 1 on continuation entries

    // Everything but IsHead.
    void CopyTo(CSerialTagSetting& target) const;
    // Continuation entry k (1 .. Length - 1) of this head.
    std::unique_ptr<CSerialTagSetting> MakeContinuation(int k) const;
};
