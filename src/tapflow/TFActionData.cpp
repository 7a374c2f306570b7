#include "TFActionData.h"

#include "TFSlotLookups.h"

#include <bit>

CIOChannelSetting* TFActionData::GetOutputChannel() const
{
    return TFChannelOf(TargetSlot, Word5);
}

CIOChannelSetting* TFActionData::GetRegisterChannel() const
{
    return TFChannelOf(TargetSlot, Word2);
}

CIOChannelSetting* TFActionData::GetAnalogOutputChannel() const
{
    return TFChannelOf(TargetSlot, Word4);
}

void TFActionData::InitDo()
{
    Word1 = 2;
    Word2 = 0;
    Word3 = 0;
    TargetSlot = nullptr;
    Word5 = 0;
}

void TFActionData::InitCounter()
{
    Word1 = 1;
    Word2 = 4;
    Word3 = 0;
    TargetSlot = nullptr;
    Word4 = 0;
    Word5 = 0;
}

void TFActionData::InitPulse()
{
    Word1 = 3;
    Word2 = 2;
    Word3 = 0;
    TargetSlot = nullptr;
    Word5 = 0;
}

void TFActionData::InitRelayCount()
{
    Word1 = 4;
    Word2 = 4;
    Word3 = 0;
    TargetSlot = nullptr;
    Word5 = 0;
}

void TFActionData::InitRelayPulse()
{
    Word1 = 5;
    Word2 = 2;
    Word3 = 0;
    TargetSlot = nullptr;
    Word5 = 0;
}

void TFActionData::InitRelay()
{
    Word1 = 4;
    Word2 = 0;
    Word3 = 0;
    TargetSlot = nullptr;
    Word4 = 0;
    Word5 = 0;
}

void TFActionData::InitTimer()
{
    Word1 = 0;
    Word2 = 3;
}

void TFActionData::ClearTarget()
{
    Word2 = 0;
    Word3 = 0;
    TargetSlot = nullptr;
}

void TFActionData::InitDataLog()
{
    Word1 = 0;
    Word2 = 0;
    Word3 = 2;
    Word4 = 0;
}

void TFActionData::InitFtpUpload()
{
    Word1 = 0;
    Word2 = 1;
    Word3 = 0;
    Word4 = 0;
}

void TFActionData::InitAnalogOutput()
{
    Word4 = 0;
    Word6 = 0;
}

float TFActionData::FloatOf(int32_t word)
{
    return std::bit_cast<float>(word);
}

int32_t TFActionData::WordOf(float value)
{
    return std::bit_cast<int32_t>(value);
}
