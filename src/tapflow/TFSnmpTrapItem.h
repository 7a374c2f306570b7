#pragma once
// One SNMP trap a rule action sends, with up to three variable bindings.

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CDeviceConfigSlot;
class CIOChannelSetting;

// One variable binding: in use, data-center type, slot number, object index, the channel it
// resolves to in the configuration (none when the slot is missing) and that channel's type.
struct TFSnmpTrapVariable {
    int enabled = 0;
    int dataType = 0;
    int slot = 0;
    int objectIndex = 0;
    int words[4] = {0, 0, 0, 0}; // kept for the trap page
    CDeviceConfigSlot* slotObject = nullptr;
    int channelIndex = 0;
    CIOChannelSetting* channel = nullptr;
    // The channel type the binding was made for; a type change of its channel breaks it.
    int channelType = 0;
};

struct TFSnmpTrapItem {
    QString name = QStringLiteral("SNMP_Trap0");
    QString server1;
    QString server2;
    QString community1 = QStringLiteral("public");
    QString community2 = QStringLiteral("public");
    int interval = 0;
    int further = 1;
    int version = 0;
    std::array<TFSnmpTrapVariable, 3> variables{};
    int specificTrap = 0;
    QString stringValue;
    int uniqueId = 0;
    uint32_t sendCount = 0;
    std::vector<std::unique_ptr<TFSnmpTrapItem>> list;
};
