#pragma once
// What a condition watches or compares: its kind, its source (a channel, serial tag, setting or
// fixed code), its state or operator, and for a comparison what it is compared with. The
// condition dialog resets and fills this part in one go; the names follow the XML attributes
// that carry the fields.

#include <cstdint>

class CDeviceConfigSlot;
class CIOChannelSetting;

// Condition kinds of an event condition (TriggerType 0).
enum TFEventKind : int {
    kTFEventDI = 0,
    kTFEventDO = 1,
    kTFEventRelay = 2,
    kTFEventStartUp = 3,
    kTFEventSchedule = 4,
    kTFEventTimer = 5,
    kTFEventRemoteAction = 6,
    kTFEventModbusHostFail = 7,
    kTFEventSerialTag = 8,
    kTFEventCgiServer = 9,
    kTFEventSmsServer = 10,
    kTFEventLinkUp = 11,
    kTFEventSmsRestart = 12,
    kTFEventBIR = 13,
};

// Condition kinds of a comparison (TriggerType 1); also the comparand kinds (OtherDataType).
enum TFCompareKind : int {
    kTFCompareAI = 0,
    kTFCompareRelayCurrent = 1,
    kTFCompareIR = 2,
    kTFCompareFIR = 3,
    kTFCompareVC = 4,
    kTFCompareCounter = 5,
    kTFCompareSerialTag = 6,
    kTFCompareRelayTotal = 7,
    kTFComparePowerVoltage = 8,
    kTFCompareRTD = 9,
    kTFCompareTC = 10,
    kTFCompareDWIR = 11,
};

// CompareType.
enum TFCompareType : int {
    kTFCompareConstant = 0,
    kTFComparePercentage = 1,
    kTFCompareOtherData = 2,
};

// Serial-tag state codes (Comparison of event kind 8).
inline constexpr int kTFSerialTagTrue = 10;
inline constexpr int kTFSerialTagFalse = 11;

struct TFConditionSource {
    int32_t Kind = 0;        // DigitalType or AnalogType
    int32_t SourceRef = 0;   // source channel type, referenced setting id, or a fixed code
    int32_t Comparison = 0;  // state code (conditionType) or operator (operand)
    CDeviceConfigSlot* SourceSlot = nullptr;
    int32_t slot = 0;        // source slot index
    int32_t SourceChannel = 0; // flat channel index in the source slot's I/O property
    int32_t dataType = 0;
    int32_t dataID = 0;
    int32_t SerialPort = 0;
    int32_t SerialTag = 0;
    int32_t CompareType = 0; // TFCompareType
    // The constant (a float's bits for float kinds, an unsigned number for integer kinds), the
    // percentage, or with CompareType 2 the comparand's kind (OtherDataType).
    int32_t Value = 0;
    CDeviceConfigSlot* CompSlot = nullptr;
    int32_t slotComp = 0;
    int32_t CompChannel = 0;
    int32_t dataTypeComp = 0;
    int32_t dataIDComp = 0;
    int32_t CompSerialPort = 0;
    int32_t CompSerialTag = 0;

    bool operator==(const TFConditionSource&) const = default;

    // The source channel in the source slot's I/O property; null without one.
    CIOChannelSetting* GetChannel() const;
    // The comparand channel in the comparand slot's I/O property; null without one.
    CIOChannelSetting* GetComparandChannel() const;

    // Channel sources: SourceRef 0, 2, 4, 4 or 14, Comparison 16, no source slot, channel 0,
    // serial port and tag 0.
    void ResetDi();
    void ResetDo();
    void ResetRelay();
    void ResetSerialTag();
    void ResetBir();
    // SourceRef 0.
    void ClearSettingRef();
    // The defaults of a comparison; Kind and slotComp stay as they are.
    void ResetComparison();

    // The constant read as the 32-bit float whose bits Value holds.
    float ValueAsFloat() const;
    void SetValueFloat(float value);

private:
    void ResetChannelSource(int sourceRef);
};
