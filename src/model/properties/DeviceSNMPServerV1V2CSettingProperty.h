#pragma once
// The SNMP v1/v2c agent of a unit with its trap servers and the traps of its digital and analog
// channels. Its agent fields are kept under "ServiceConfiguration" like the SNMP agent kind's
// (without SNMPv3); traps and trap servers live only in the device text, whose last section
// "[8. SNMP Settings]" and closing "<END>" it writes and reads.

#include "SNMPTrapRecord.h"
#include "SNMPTrapServer.h"
#include "SNMPAgentPropertyBase.h"

#include <memory>
#include <vector>

class CDeviceIOProperty;

class CDeviceSNMPServerV1V2CSettingProperty : public CSNMPAgentPropertyBase {
public:
    CDeviceSNMPServerV1V2CSettingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CSNMPAgentPropertyBase(kPropSNMPV1V2C, 1, config, slot)
    {
    }
    ~CDeviceSNMPServerV1V2CSettingProperty() override;

    // The traps are made from the channels the slot's I/O property holds at this moment; runs
    // once, a second call changes nothing.
    int InitFromModelIni(const QString& modelKey) override;
    int LoadXML(CXMLNode* serviceConfiguration) override;
    int SaveXML(CXMLNode* serviceConfiguration) override;
    // Reads the rest of the text after "[8. SNMP Settings]".
    int ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader) override;
    // Writes "[8. SNMP Settings]" and "<END>"; enable 0 writes nothing.
    int ExportCfgSection(CDeviceTextWriter& file, int enable, int part) override;

    QStringList GetVersionEnableOptions() const { return m_agent.version.texts; }

    // The records themselves (pages change them in place); null out of range.
    int GetTrapServerCount() const { return static_cast<int>(m_trapServers.size()); }
    CSNMPTrapServer* GetTrapServer(int index) const;
    int GetTrapCount() const { return static_cast<int>(m_traps.size()); }
    CSNMPTrapRecord* GetTrap(int index) const;

private:
    // The trap behind each running number of the device text, in the order the export writes
    // them (a DIO channel's trap is written twice, so it has two numbers).
    std::vector<int> TrapsInTextOrder() const;
    CDeviceIOProperty* IOProperty() const;
    int ChannelCount() const;
    // The kind of the channel of that flat index in the slot's I/O property; -1 when there is none.
    int ChannelKindOf(int flatIndex) const;

    QString m_modelKey;
    std::vector<std::unique_ptr<CSNMPTrapServer>> m_trapServers;
    std::vector<std::unique_ptr<CSNMPTrapRecord>> m_traps;
    bool m_initialised = false;
};
