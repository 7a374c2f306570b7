#pragma once
// What the peer-to-peer rule dialog offers at each of its lists, worked out from the main unit's
// series, the model table and this configuration's channels and rules, without widgets. A K3100
// main unit keeps its rules in device text, which numbers a DIO channel as DI 0, so there no
// side offers DIO.

#include <QString>

#include <vector>

class CDeviceConfig;
class CDeviceConfigSlot;
class CDeviceP2PPropertyEx;
class CP2PRule;
struct ModelProfile;

class CP2PRuleChoices {
public:
    struct ChannelKind {
        int kind;  // the rule's channel kind (kP2PKindDI ... kP2PKindAO)
        int count; // channels 0 to count - 1
    };
    struct LocalSlot {
        QString text;
        CDeviceConfigSlot* slot;
    };
    struct DisconnectionModes {
        std::vector<int> modes;
        int defaultMode;
    };

    // The rule being edited (null for a new one) is the one whose own local channel stays free.
    CP2PRuleChoices(const CDeviceConfig* config, const CDeviceP2PPropertyEx* property, const CP2PRule* editedRule);

    bool IsK3100() const { return m_k3100; }

    // Remote "Slot Index": 0 alone on a K3100 main unit, else 0 to 8.
    std::vector<int> RemoteSlots() const;
    // Remote "Module Type": the model profiles with DI, DIO or AI channels that fit the slot (main
    // units at slot 0, the others at 1 to 8), in table order; on a K3100 main unit the K3100
    // profiles that have every peer-to-peer ability the main unit has, whatever the slot.
    std::vector<const ModelProfile*> RemoteModules(int remoteSlot) const;
    // Remote "Channel Type": fixed on a K3100 main unit, else DI, DIO and AI of the module's
    // counts (those it has); none without a module.
    std::vector<ChannelKind> RemoteKinds(const ModelProfile* module) const;

    // Local "Slot Index": every slot in slot order, on units outside the K3100 series only those
    // with output channels.
    std::vector<LocalSlot> LocalSlots() const;
    // Local "Channel Type" for the remote kind: the kinds the slot has that can follow it.
    std::vector<int> LocalKinds(int remoteKind, const CDeviceConfigSlot* slot) const;
    // Whether a local kind chosen before still follows a changed remote kind.
    static bool LocalKindStillFits(int remoteKind, int localKind);
    // Local "Channel Index": the kind's channels in the mode a peer-to-peer output needs, but for
    // those another rule drives already.
    std::vector<int> LocalChannels(const CDeviceConfigSlot* slot, int localKind) const;

    // "Disconnection Mode" for a local kind: the AO list, or the digital list for every other.
    static DisconnectionModes DisconnectionModesFor(int localKind);
    // The "%" edit is for analog remote values only.
    static bool ShowsPercentage(int remoteKind);

private:
    bool IsUsedByOtherRule(int slotIndex, int localKind, int channel) const;

    const CDeviceConfig* m_config = nullptr;
    const CDeviceP2PPropertyEx* m_property = nullptr;
    const CP2PRule* m_editedRule = nullptr;
    bool m_k3100 = false;
    int m_mainDIP2P = 0;
    int m_mainAIP2P = 0;
};
