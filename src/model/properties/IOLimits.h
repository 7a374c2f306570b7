#pragma once
// The per-model bounds the I/O setting pages check every edited channel value against, read from
// the model description's [IOSetting]; a model file names only the bounds in which it differs.
// The pages address the entries by position.

#include <QString>

#include <array>
#include <cstdint>

enum IOLimitKind : int32_t { kLimitLength = 0, kLimitInteger = 1, kLimitReal = 2 };

struct IOLimit {
    int32_t kind = kLimitInteger;
    int32_t intMinimum = 0;
    int32_t intMaximum = 0;
    double realMinimum = 0.0;
    double realMaximum = 0.0;
};

enum IOLimitPosition : int {
    kLimitAliasLength = 0,
    kLimitDIFilter = 1,
    kLimitCounterFilter = 2,
    kLimitCounterSlope = 3,
    kLimitCounterSlope2 = 4,
    kLimitCounterOffset = 5,
    kLimitCounterInterval = 6,
    kLimitDOPowerOnDelay = 7,
    kLimitPulseOnWidth = 8,
    kLimitPulseOffWidth = 9,
    kLimitPulseCount = 10,
    kLimitPulsePowerOnDelay = 11,
    kLimitRelayPowerOnDelay = 12,
    kLimitRelayPulseOnWidth = 13,
    kLimitRelayPulseOffWidth = 14,
    kLimitRelayPulseCount = 15,
    kLimitRelayPulsePowerOnDelay = 16,
    kLimitAIBurnout = 17,
    kLimitAISlope = 18,
    kLimitAIOffset = 19,
    kLimitAIUnitLength = 20,
    kLimitAOSlope = 21,
    kLimitAOOffset = 22,
    kLimitAOUnitLength = 23,
    kLimitReserved24 = 24,
    kLimitReserved25 = 25,
    kLimitRTDSlope = 26,
    kLimitRTDOffset = 27,
    kLimitTCSlope = 28,
    kLimitTCOffset = 29,
    kLimitVCInterval = 30,
};
inline constexpr int kIOLimitCount = 31;

using IOLimits = std::array<IOLimit, kIOLimitCount>;

// The defaults alone (what a model file without any limit key gives).
IOLimits DefaultIOLimits();
// Every entry from the model file's [IOSetting], missing keys taking their defaults.
IOLimits ReadIOLimits(const QString& iniPath);
