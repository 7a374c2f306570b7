#pragma once
// One block a Modbus/TCP master device polls from its remote device, and the run of the main
// unit's internal registers it fills.

#include <QString>

#include <cstdint>

class CModbusMasterProfile {
public:
    // The devices keep a name of at most this many characters.
    static constexpr int kNameMaxLength = 31;

    int DeviceListIndex = 0;
    uint16_t DeviceId = 0;
    uint16_t FunctionTextId = 0; // 6048 to 6051, the texts of the four read functions
    QString ProfileName = QStringLiteral("Profile_0");
    int StartAddress = 0;
    uint16_t Length = 1;
    uint16_t RegisterQuantity = 1;
    uint16_t RegisterKind = 0; // channel kind 9 WORD, 10 FLOAT, 12 BOOL or 13 DWORD
    uint16_t RegisterStart = 0;
    uint16_t DataFormat = 0;
    uint16_t IndexInDevice = 0;

    void SetProfileName(const QString& name) { ProfileName = name.left(kNameMaxLength); }
};
