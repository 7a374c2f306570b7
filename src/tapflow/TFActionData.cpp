/*
 * Resolves an action's target channel from its slot and channel word, and writes the default words
 * for each kind. A setter changes only the words it names, so the others keep what an earlier kind
 * left there.
 */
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

// Word4 is not touched here; the counter and relay setters clear it themselves after this call.
void TFActionData::InitOutput(int32_t channelType, int32_t mode)
{
    Word1 = channelType;
    Word2 = mode;
    Word3 = 0;
    TargetSlot = nullptr;
    Word5 = 0;
}

void TFActionData::InitDo() { InitOutput(2, 0); }

void TFActionData::InitCounter()
{
    InitOutput(1, 4);
    Word4 = 0;
}

void TFActionData::InitPulse() { InitOutput(3, 2); }

void TFActionData::InitRelayCount() { InitOutput(4, 4); }

void TFActionData::InitRelayPulse() { InitOutput(5, 2); }

void TFActionData::InitRelay()
{
    InitOutput(4, 0);
    Word4 = 0;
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

// Copies the bits without converting the number: 1.0 becomes 0x3F800000, not 1. FloatOf is the
// exact inverse.
int32_t TFActionData::WordOf(float value)
{
    return std::bit_cast<int32_t>(value);
}
