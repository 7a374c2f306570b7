/*
 * Resolves the two channels a condition names and puts its fields back to defaults before they are
 * filled again. The getters look the channel up from slot pointer and flat index at each call, so
 * no channel pointer is held here.
 */
#include "TFConditionSource.h"

#include "TFSlotLookups.h"

#include <bit>

CIOChannelSetting* TFConditionSource::GetChannel() const
{
    return TFChannelOf(SourceSlot, SourceChannel);
}

CIOChannelSetting* TFConditionSource::GetComparandChannel() const
{
    return TFChannelOf(CompSlot, CompChannel);
}

void TFConditionSource::ResetChannelSource(int sourceRef)
{
    SourceRef = sourceRef;
    Comparison = 16;
    SourceSlot = nullptr;
    SourceChannel = 0;
    SerialPort = 0;
    SerialTag = 0;
}

void TFConditionSource::ResetDi() { ResetChannelSource(0); }
void TFConditionSource::ResetDo() { ResetChannelSource(2); }
void TFConditionSource::ResetRelay() { ResetChannelSource(4); }
void TFConditionSource::ResetSerialTag() { ResetChannelSource(4); }
void TFConditionSource::ResetBir() { ResetChannelSource(14); }

void TFConditionSource::ClearSettingRef()
{
    SourceRef = 0;
}

void TFConditionSource::ResetComparison()
{
    SourceRef = 8;
    Comparison = 6;
    SourceSlot = nullptr;
    slot = 0;
    SourceChannel = 0;
    dataType = 6;
    dataID = 0;
    SerialPort = 0;
    SerialTag = 0;
    // 3 and 12 lie one past the last TFCompareType and TFCompareKind values, so neither matches a
    // listed choice.
    CompareType = 3;
    Value = 12;
    CompSlot = nullptr;
    CompChannel = 0;
    dataTypeComp = 6;
    dataIDComp = 0;
    CompSerialPort = 0;
    CompSerialTag = 0;
}

// Reinterprets the bits instead of converting: 1.0f is held as 1065353216, not as 1.
float TFConditionSource::ValueAsFloat() const
{
    return std::bit_cast<float>(Value);
}

void TFConditionSource::SetValueFloat(float value)
{
    Value = std::bit_cast<int32_t>(value);
}
