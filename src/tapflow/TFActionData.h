#pragma once
// The parameter record of one rule action: device action or message action, its kind and eight
// words whose meaning depends on the kind. Owned by its action; the action dialog edits it in
// place after applying the kind's default setter.
//
// The word that names the target slot of a device action (Word3 of kinds 0 to 5 and 12, Word1
// of kinds 7, 8, 15 and 16) cannot hold a pointer on this platform: the slot itself is held in
// TargetSlot and that word stays 0.

#include <QString>

#include <cstdint>

class CDeviceConfigSlot;
class CIOChannelSetting;

enum TFEventType : int {
    kTFEventDevice = 0,
    kTFEventMessage = 1,
};

// Action kinds (PropertyType).
enum TFActionKind : int {
    kTFActionDO = 0,
    kTFActionCounter = 1,
    kTFActionPulse = 2,
    kTFActionRelayCount = 3,
    kTFActionRelayPulse = 4,
    kTFActionRelay = 5,
    kTFActionTimer = 6,
    kTFActionWordRegister = 7,
    kTFActionFloatRegister = 8,
    kTFActionDataLog = 9,
    kTFActionFtpUpload = 10,
    kTFActionRemoteAction = 11,
    kTFActionAnalogOutput = 12,
    kTFActionTagPush = 13,
    kTFActionReboot = 14,
    kTFActionBoolRegister = 15,
    kTFActionDWordRegister = 16,
    kTFActionSnmpTrap = 50,
    kTFActionTcpUdpMessage = 51,
    kTFActionEmail = 52,
    kTFActionCgiCommand = 53,
    kTFActionSms = 54,
    kTFActionNone = 55,
};

// The data-log profile id of the automatic tag-push rule.
inline constexpr int kTFTagPushProfileId = 60000;

struct TFActionData {
    // Kind 54: the key of the SMS setting's per-rule copy; kind 10: the FTP upload's cargo id
    // after each save; empty otherwise.
    QString Text;
    int32_t EventType = kTFEventDevice;
    int32_t PropertyType = kTFActionNone;
    int32_t Word1 = 0;
    int32_t Word2 = 0;
    int32_t Word3 = 0;
    int32_t Word4 = 0;
    int32_t Word5 = 0;
    int32_t Word6 = 0;
    int32_t Word7 = 0;
    int32_t Word8 = 0;
    CDeviceConfigSlot* TargetSlot = nullptr;

    bool operator==(const TFActionData&) const = default;

    // The target channel from the target slot's I/O property by the kind's channel word: output
    // kinds 0 to 5 Word5, register kinds 7, 8, 15, 16 Word2, analog output (12) Word4. Null
    // without a target slot or channel.
    CIOChannelSetting* GetOutputChannel() const;
    CIOChannelSetting* GetRegisterChannel() const;
    CIOChannelSetting* GetAnalogOutputChannel() const;

    // Default setters applied before a kind's words are filled; a "none" target word is 0 and
    // the target slot is cleared with it.
    void InitDo();
    void InitCounter();
    void InitPulse();
    void InitRelayCount();
    void InitRelayPulse();
    void InitRelay();
    void InitTimer();
    void ClearTarget();
    void InitDataLog();
    void InitFtpUpload();
    void InitAnalogOutput();

    // The words of a float value (kind 8 Word3, kind 12 Word6) hold the float's bits.
    static float FloatOf(int32_t word);
    static int32_t WordOf(float value);

private:
    // The output kinds' common defaults: the channel type and mode words, no target channel.
    void InitOutput(int32_t channelType, int32_t mode);
};
