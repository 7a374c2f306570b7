#pragma once
// Tag push ("VantroOPC") of one slot: the tags of the slot's own channels and serial tags. The
// main unit's instance also holds the module settings, the OPC servers and the upload schedules,
// and alone writes and reads the "VOPC" element for every slot of the configuration and the
// "[6. Vantro OPC Server Settings]" section of the K3100 device text. The server and tag lists
// get their length once, from the model file; afterwards only their values change.

#include "DeviceConfigProperty.h"
#include "TagSetting.h"
#include "VOPCModuleSetting.h"
#include "VOPCServerEntry.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDeviceIOProperty;
class CDeviceSerialSettingProperty;

class CDeviceVOPCProperty : public CDeviceConfigProperty {
public:
    CDeviceVOPCProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CDeviceConfigProperty(kPropVOPC, 1, config, slot)
    {
    }
    ~CDeviceVOPCProperty() override;

    // Servers from [VOPC] ServerCount, one tag per channel of the slot's I/O property (which the
    // factory has built before), then [SerialPort] SerialTagCount serial tags for each of its
    // PortCount ports.
    int InitFromModelIni(const QString& modelKey) override;
    // element: the ServiceConfiguration element. Main unit only; fills the other slots' tags too.
    int LoadXML(CXMLNode* element) override;
    int SaveXML(CXMLNode* element) override;
    int ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader) override;
    int ExportCfgSection(CDeviceTextWriter& file, int enable, int part) override;
    void OnChannelTypeChanged(int checkOnly, const ConfigGuid* guid, int slotIndex, int channelIndex, int newType,
                              QStringList& messages) override;
    void OnSerialTagRemoved(int checkOnly, int port, int tagIndex, QStringList& messages) override;
    void ShiftSerialTags(int port, int firstIndex, int delta) override;
    void OnScheduleDeleted(int checkOnly, int scheduleId, QStringList& messages) override;

    // The pages keep no copies: they change the records through these pointers at once.
    CVOPCModuleSetting* GetModuleSetting() { return &m_moduleSetting; }
    uint32_t GetServerCount() const { return static_cast<uint32_t>(m_servers.size()); }
    // Null when the index is not below the count.
    CVOPCServerEntry* GetServer(uint32_t index) const;
    uint32_t GetTagCount() const { return static_cast<uint32_t>(m_tags.size()); }
    // Null when the index is not below the count.
    CTagSetting* GetTag(uint32_t index) const;
    // Serial tags per port, as the model file gives them.
    int GetSerialTagCount() const { return m_serialTagCount; }
    int GetUploadOption() const { return m_uploadOption; }
    // Stores the value and returns it.
    int SetUploadOption(int option);
    // Ids of the rule schedules during which tags are uploaded (Z3100 series); the page adds and
    // removes ids on the list directly.
    std::vector<int32_t>* GetScheduleList() { return &m_schedules; }
    // Null when the index is not below the count.
    int32_t* GetSchedule(uint32_t index);

    // The first serial tag of that port and index, or null.
    CTagSetting* FindSerialTag(int port, int index) const;
    // The first I/O tag whose channel has that kind and index within kind, where the device
    // text's numbering runs on from DI into DIO, and from DO into Relay and then DIO; null when
    // none.
    CTagSetting* FindTagByKindIndex(int kind, int index) const;
    // Reads one "Slot%d" element of the "TagGroup" into this property's tags; elements that
    // match no tag are skipped. 0.
    int LoadSlotTags(CXMLNode* slotElement);

private:
    CDeviceIOProperty* SlotIO() const;
    CDeviceSerialSettingProperty* SlotSerial() const;
    // The first I/O tag of the channel, or null.
    CTagSetting* FindChannelTag(int flatIndex) const;
    // The "Tag" elements of this slot's selected tags under its "Slot%d" element; their count.
    int SaveSlotTags(CXMLNode* slotElement);

    CVOPCModuleSetting m_moduleSetting;
    std::vector<std::unique_ptr<CVOPCServerEntry>> m_servers;
    std::vector<std::unique_ptr<CTagSetting>> m_tags;
    int m_serialTagCount = 0;
    int m_uploadOption = 0;
    std::vector<int32_t> m_schedules;
};
