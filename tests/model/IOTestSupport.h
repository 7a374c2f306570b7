#pragma once
// Model files with [IOSetting] for the I/O tests, written into the test's own Model folder, and
// the fixture with every channel kind that most of them share.

#include "DeviceConfigGroup.h"
#include "ModelTestSupport.h"
#include "properties/DeviceIOProperty.h"

#include <QString>

#include <memory>

// Every kind: DI 0-1, DO 0-1, Relay 0-1, DIO 0-3, AI 0-1, AO 0-1, RTD 0-1, TC 0-1, an entry of kind
// 9 that makes no record, VC 0-2, SYSTEM "RSSI" (index 0), "I/O Expansion Status Slot 1" (index 3)
// and an unnamed one (index 5), then IR 0-2, FIR 0-1, BIR 0-1, DWIR 0-1 (33 channels).
QString EveryKindIOSection();
inline constexpr int kEveryKindChannels = 33;
// [AIInputRange] listing ranges 6, 5 and 7.
QString AiRangeSection();

class IOTest : public ModelTest {
protected:
    // A model whose [Setting] list has only the I/O property.
    void AddIOModel(const QString& key, const QString& sections, int k3100 = 0, int expansion = 0);
    // A free-standing I/O property built from the model file.
    std::unique_ptr<CDeviceIOProperty> BuildIO(const QString& key);
    static CDeviceIOProperty* IOOf(CDeviceConfig* config, int slot);

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
};

// Gives every channel of the fixture distinctive settings: DI 0 DI, DI 1 Counter, DO 0 DO, DO 1
// Pulse, Relay 0 Relay, Relay 1 Relay Pulse, DIO 0-3 DI, Counter, DO, Pulse, every analog,
// sensor, virtual and register channel something other than its defaults. Pulse widths and
// filters are whole milliseconds (multiples of 1000) so the device text can carry them.
void PopulateEveryKind(CDeviceIOProperty& io);
// What the configuration XML carries of a channel, at its printed precision.
QString XmlSettingsText(const CIOChannelSetting& channel);
