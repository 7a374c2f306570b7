#pragma once
// One I/O channel of a slot: what the hardware point is (its kind, fixed by the model), how it is
// used (its type, which may change within the kind), its alias and the settings of its current
// type, with the fixed range and sensor tables, the scaling rules and its address in the rule
// engine's data store. Owned by the slot's I/O property, which outlives it.

#include <QString>

#include <array>
#include <cstdint>

class CDeviceConfig;
class CDeviceIOProperty;
class CXMLNode;

enum ChannelKind : int {
    kIoKindDI = 0,
    kIoKindDO = 1,
    kIoKindRelay = 2,
    kIoKindDIO = 3,
    kIoKindAI = 4,
    kIoKindAO = 5,
    kIoKindRTD = 6,
    kIoKindTC = 7,
    kIoKindVC = 8,
    kIoKindIR = 9,
    kIoKindFIR = 10,
    kIoKindSystem = 11,
    kIoKindBIR = 12,
    kIoKindDWIR = 13,
};
inline constexpr int kIoKindCount = 14;

enum ChannelType : int {
    kIoTypeDI = 0,
    kIoTypeCounter = 1,
    kIoTypeDO = 2,
    kIoTypePulse = 3,
    kIoTypeRelay = 4,
    kIoTypeRelayPulse = 5,
    kIoTypeAI = 6,
    kIoTypeAO = 7,
    kIoTypeRTD = 8,
    kIoTypeTC = 9,
    kIoTypeVC = 10,
    kIoTypeIR = 11,
    kIoTypeFIR = 12,
    kIoTypeSystem = 13,
    kIoTypeBIR = 14,
    kIoTypeDWIR = 15,
};
inline constexpr int kIoTypeCount = 16;

// Alias and unit texts hold at most this many UTF-16 units (a 60-unit field with its terminator).
inline constexpr int kIoTextMax = 59;

// Counter trigger modes.
enum : int { kTriggerBoth = 0, kTriggerRising = 1, kTriggerFalling = 2 };
// RTD and TC units.
enum : int { kUnitCelsius = 0, kUnitFahrenheit = 1, kUnitRaw = 2 };
// AI range code whose burn-out value is used ("4-20 mA (Burnout)").
inline constexpr int kAiRangeBurnout = 7;

// DI (filter only) and Counter.
struct IOInputSettings {
    int32_t filter = 0;
    uint32_t initialCount = 0;
    int32_t trigger = kTriggerRising;
    int32_t powerOnStatus = 0; // 0 stop, 1 start
    int32_t powerFailSave = 0;
    uint32_t powerOnCount = 0;
    int32_t scalingEnable = 0;
    int32_t scalingSlope = 1;
    int32_t scalingOffset = 0;
    int32_t scalingInterval = 5; // seconds
};

// DO and Relay (power-on, safe mode, delay), Pulse and Relay Pulse (all six).
struct IOOutputSettings {
    int32_t onWidth = 0;
    int32_t offWidth = 0;
    int32_t outputCount = 0;
    int32_t powerOnStatus = 0;  // DO: 0 off, 1 on; pulse: 0 stop, 1 start
    int32_t safeModeStatus = 0; // 0 off, 1 on, 2 hold last
    int32_t powerOnDelay = 0;   // seconds
};

// AI and AO.
struct IOAnalogSettings {
    int32_t enable = 1;
    int32_t rangeCode = 0;
    float slope = 1.0f;
    float offset = 0.0f;
    QString unitText;
    float burnoutValue = 2.0f;  // AI
    float powerOnValue = 0.0f;  // AO, engineering units
    int32_t holdLast = 0;       // AO
    float safeModeValue = 0.0f; // AO, engineering units
};

// RTD and TC.
struct IOSensorSettings {
    int32_t enable = 1;
    int32_t sensorCode = 0;
    int32_t unit = kUnitCelsius;
    QString unitText;
    float slope = 1.0f;
    float offset = 0.0f;
};

// Virtual channel: a value derived from another channel of the configuration.
struct IOVirtualSettings {
    int32_t enable = 0;
    int32_t sourceSlot = 0;
    int32_t sourceChannel = -1; // flat index in the source slot's I/O property; -1 none
    int32_t operation = 0;      // 0 max, 1 min, 2 average, 3 accumulation, 4 instantaneous, 5 incremental
    int32_t timeInterval = 1;   // minutes
};

// IR, SYSTEM and BIR (value), DWIR (unsignedValue), FIR (realValue).
struct IORegisterSettings {
    int32_t value = 0;
    uint32_t unsignedValue = 0;
    double realValue = 0.0;
};

// One row of the AI or AO range table.
struct IORangeRow {
    int code;
    int deviceCode; // K3100 text code; -1 where that series has no such range
    const char* name;
    double minimum;
    double maximum;
    const char* unitText;
};

// One row of the RTD or TC sensor table.
struct IOSensorRow {
    int code;
    int deviceCode;
    const char* name;
    const char* unitText;
};

// One row of the system channel table, found by the channel's alias.
struct IOSystemRow {
    const char* alias;
    double minimum;
    double maximum;
    uint16_t percentage;
};

class CIOChannelSetting {
public:
    // The type at creation is the kind's first type, with its defaults (owner may be null for
    // scratch records: the model defaults are then 0).
    CIOChannelSetting(CDeviceIOProperty* owner, int slotIndex, int flatIndex, int indexInKind, int kind);

    CDeviceIOProperty* GetOwner() const { return m_owner; }
    int GetSlotIndex() const { return m_slotIndex; }
    void SetSlotIndex(int index) { m_slotIndex = index; }
    int GetFlatIndex() const { return m_flatIndex; }
    int GetIndexInKind() const { return m_indexInKind; }
    int GetKind() const { return m_kind; }
    int GetType() const { return m_type; }
    QString GetAlias() const { return m_alias; }
    // Cut to kIoTextMax units.
    void SetAlias(const QString& alias);

    // The settings of the current type; only the fields of that type have meaning.
    IOInputSettings& Input() { return m_input; }
    const IOInputSettings& Input() const { return m_input; }
    IOOutputSettings& Output() { return m_output; }
    const IOOutputSettings& Output() const { return m_output; }
    IOAnalogSettings& Analog() { return m_analog; }
    const IOAnalogSettings& Analog() const { return m_analog; }
    IOSensorSettings& Sensor() { return m_sensor; }
    const IOSensorSettings& Sensor() const { return m_sensor; }
    IOVirtualSettings& Virtual() { return m_virtual; }
    const IOVirtualSettings& Virtual() const { return m_virtual; }
    IORegisterSettings& Register() { return m_register; }
    const IORegisterSettings& Register() const { return m_register; }

    // Stores the type and resets the settings to its defaults; a type outside 0-15 is stored
    // and nothing is reset.
    void SetType(int type);
    void SetAiRange(int code);
    void SetAoRange(int code);
    void SetRtdSensor(int code);
    void SetTcSensor(int code);
    // The unit text of the sensor table row of the current code (nothing for a code the table
    // lacks); the stored forms keep only the code.
    void RefreshSensorUnitText();
    void ResetVirtualChannelSource();
    // Copies the source's type-specific settings (not kind, type, alias or indices). 1, or
    // E_FAIL (nothing changed) when this AI channel's model does not accept the source's range.
    int CopySettings(const CIOChannelSetting& source);

    // The channel's address in the data store: the kind's type code and, for the four register
    // kinds, one numbering IR, FIR, BIR, DWIR. 0.
    int GetDataCenterParameter(int& type, int& index) const;
    // The unit shown for the channel in tag lists. 0.
    int GetUnitText(QString& text) const;
    // Range minimum and maximum of the channel's code, scaled; E_FAIL (outputs untouched) for a
    // code not in the table.
    int GetAiScaledRange(double& minimum, double& maximum) const;
    int GetAoScaledRange(double& minimum, double& maximum) const;
    int GetAiBurnoutRange(double& lower, double& upper) const;
    double ScaleValue(double raw) const;
    // The system channel row named by the alias; E_FAIL when none.
    int GetSystemRange(double& minimum, double& maximum) const;
    int GetSystemPercentage(uint16_t& percentage) const;

    // The channel's "Set_%02d" element under its kind element; kindElements in kind order.
    int SaveXML(CDeviceConfig* config, const std::array<CXMLNode*, kIoKindCount>& kindElements) const;
    // Reads the channel from its own element, the one SaveXML writes; a null element leaves the
    // channel as it is.
    int LoadXML(CDeviceConfig* config, CXMLNode* element);

    // The fixed tables (in table order) and their look-ups; null when no row matches.
    static const IORangeRow* FindAiRange(int code);
    static const IORangeRow* FindAiRangeByDevice(int deviceCode);
    static const IORangeRow* FindAoRange(int code);
    static const IORangeRow* FindAoRangeByDevice(int deviceCode);
    static const IOSensorRow* FindRtdSensor(int code);
    static const IOSensorRow* FindRtdSensorByDevice(int deviceCode);
    static const IOSensorRow* FindTcSensor(int code);
    static const IOSensorRow* FindTcSensorByDevice(int deviceCode);
    static const IOSystemRow* FindSystemRow(const QString& alias);
    // 12-bit device values over a row's range: raw clamped to 0-4095 and truncated.
    static int ToRaw12(const IORangeRow& row, double value);
    static double FromRaw12(const IORangeRow& row, int raw);
    // VC operation codes stored and written: identity on 0-5, -1 otherwise.
    static int MapVcOperation(int code);
    // The data-store type code of a kind; -1 outside 0-13.
    static int DataCenterTypeOfKind(int kind);
    // The type a kind starts with; -1 outside 0-13.
    static int InitialTypeOfKind(int kind);
    // Texts of the 59-unit fields.
    static QString FitText(const QString& text);

private:
    void SetSensor(int code, const IOSensorRow* row, bool raw);

    CDeviceIOProperty* m_owner = nullptr;
    int m_slotIndex = 0;
    int m_flatIndex = 0;
    int m_indexInKind = 0;
    int m_kind = 0;
    int m_type = 0;
    QString m_alias;
    IOInputSettings m_input;
    IOOutputSettings m_output;
    IOAnalogSettings m_analog;
    IOSensorSettings m_sensor;
    IOVirtualSettings m_virtual;
    IORegisterSettings m_register;
};
