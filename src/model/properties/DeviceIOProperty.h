#pragma once
// The I/O channels of one slot, built from the model description's [IOSetting]: the number of
// channels of each kind, the model's filter and pulse-width defaults and limits, the look-ups
// through which every other area reaches a channel, the hooks that keep virtual channels
// consistent, their XML ("IoSetting" under the slot's element), their two device-text sections
// and their registration with the rule engine's data store.

#include "DeviceConfigProperty.h"
#include "IOChannelSetting.h"
#include "IOLimits.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CDeviceIOProperty : public CDeviceConfigProperty {
public:
    CDeviceIOProperty(CDeviceConfig* config, CDeviceConfigSlot* slot) : CDeviceConfigProperty(kPropIO, 0, config, slot) {}
    ~CDeviceIOProperty() override;

    // Finds the model file by key and builds the channels from it; 0.
    int InitFromModelIni(const QString& modelKey) override;
    // The same from a model file given by path (tests, and callers that already hold the path).
    int InitFromIniPath(const QString& modelKey, const QString& iniPath);
    int LoadXML(CXMLNode* element) override;
    int SaveXML(CXMLNode* element) override;
    int ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader) override;
    int ExportCfgSection(CDeviceTextWriter& file, int enable, int part) override;
    void OnChannelTypeChanged(int checkOnly, const ConfigGuid* guid, int slotIndex, int channelIndex, int newType,
                              QStringList& messages) override;
    void OnSlotRemoved(int checkOnly, CDeviceConfig* config, int slotIndex, QStringList& messages) override;
    void OnSlotIndexChanged(CDeviceConfig* config, int oldIndex, int newIndex) override;
    void OnSlotsReordered(CDeviceConfig* config, const std::vector<std::pair<int, int>>& changes) override;

    // Reads "[5. Alias Settings]" like ImportCfgSection reads the channel section.
    virtual int ImportAliasSection(CDeviceTextReader& reader, QString& nextHeader);
    // Creates the slot's channel objects in the data store; 0 (a failed type does not stop the
    // next).
    virtual int RegisterDataCenterObjects();

    QString GetModelName() const { return m_modelName; }
    // The slot index the channels carry: the owning slot's, 0 without one.
    int GetSlotIndex() const;

    uint32_t GetChannelCount() const { return static_cast<uint32_t>(m_channels.size()); }
    // Null when the index is not below the count.
    CIOChannelSetting* GetChannel(uint32_t flatIndex) const;
    // The first channel of that kind and index within kind, or null.
    CIOChannelSetting* FindChannel(int kind, int indexInKind) const;
    // The kind's count; 0 for a value outside 0-13.
    int GetTypeCount(int kind) const;
    int GetIRCount() const { return m_counts[kIoKindIR]; }
    int GetFIRCount() const { return m_counts[kIoKindFIR]; }
    int GetBIRCount() const { return m_counts[kIoKindBIR]; }
    int GetDWIRCount() const { return m_counts[kIoKindDWIR]; }
    int GetDIFilter() const { return m_diFilter; }
    int GetDOWidth() const { return m_doWidth; }
    int GetRelayPulseWidth() const { return m_relayPulseWidth; }
    // A DO, DIO, Relay or AO channel exists.
    bool HasOutputChannels() const;
    const IOLimits& GetLimits() const { return m_limits; }

    // The flat index of the channel at that data-store address, or -1 (the inverse of
    // CIOChannelSetting::GetDataCenterParameter).
    int MapDataCenterIndex(int type, int index) const;

    // Appends [AIInputRange] InputRange1 … InputRange<Count>; 0, or E_FAIL with the list unchanged
    // when Count is absent.
    int LoadAiInputRanges(std::vector<int>& ranges) const;
    // 1 when the model lists the range, 0 when not, E_FAIL when it lists none (callers take that
    // as allowed).
    int IsAiRangeAllowed(int rangeCode) const;

private:
    // The main unit's virtual channels keep their source slot as a number.
    static void RenumberVirtualSources(CDeviceConfig* config, int oldIndex, int newIndex);
    // The moved slot's own channels, found through the slot that still has the old index.
    static void RenumberOwnChannels(CDeviceConfig* config, int oldIndex, int newIndex);

    void AppendChannel(int kind, int indexInKind, const QString& alias);
    void ExportChannelSection(CDeviceTextWriter& file) const;
    void ExportAliasSection(CDeviceTextWriter& file) const;
    // Walks the VC channels whose source matches, with one message per match.
    void ReportVirtualChannels(int checkOnly, int slotIndex, int channelIndex, int checkText, int applyText,
                               QStringList& messages);

    QString m_modelName;
    QString m_iniPath;
    std::array<int, kIoKindCount> m_counts{};
    int m_diFilter = 0;
    int m_doWidth = 0;
    int m_relayPulseWidth = 0;
    std::vector<std::unique_ptr<CIOChannelSetting>> m_channels;
    IOLimits m_limits = DefaultIOLimits();
};

// True when a channel of the slot other than the one at flatIndex has the alias, or a serial tag
// of the slot (with its continuation names "<tag>_<k>") is called so.
bool IsChannelNameInUse(CDeviceConfigSlot* slot, const QString& name, int flatIndex);
