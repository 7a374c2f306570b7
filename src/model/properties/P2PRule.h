#pragma once
// One peer-to-peer rule: a remote device's input (address, slot, module, kind and channel)
// drives one of this configuration's outputs (slot, kind and channel), sent on change or at an
// interval, with what the output does when the link is lost.

#include <QString>

#include <cstdint>

// Channel kinds a rule names (the I/O property's kind codes).
inline constexpr int kP2PKindDI = 0;
inline constexpr int kP2PKindDO = 1;
inline constexpr int kP2PKindRelay = 2;
inline constexpr int kP2PKindDIO = 3;
inline constexpr int kP2PKindAI = 4;
inline constexpr int kP2PKindAO = 5;

class CP2PRule {
public:
    uint32_t RemoteIp = 0; // first octet most significant
    int RemoteSlot = 0;
    QString RemoteModule;
    int InputType = kP2PKindDI;
    int InputChannel = 0;
    int LocalSlot = 0;
    int OutputType = kP2PKindDO;
    int OutputChannel = 0;
    int OnChange = 0;
    int OnChangePercentage = 50;
    int IntervalEnable = 1;
    int IntervalMSec = 1000;
    // 0, 1, 2 for digital outputs; 2 or 3 for an AO, 3 meaning it takes DisconnectionValue.
    int DisconnectionMode = 2;
    float DisconnectionValue = 0.0f;
    // Set while a slot renumbering pass has already moved the rule.
    int RenumberMark = 0;
};

// The device text names a channel by one number: DI n, DO and relay 16 + n, AI 32 + n,
// AO 48 + n; any other kind is 0.
int EncodeP2PChannel(int kind, int channel);
// The reverse for 0 to 63; false (outputs untouched) for a number outside that.
bool DecodeP2PChannel(int number, int& kind, int& channel);
