#pragma once
// One setting area of a slot (general information, network, I/O, Modbus, tag push, data logging,
// SNMP, logic rules, serial ports, peer-to-peer, SNMP v1/v2c, security). The configuration drives
// every kind through this interface: model defaults, the XML and device-text forms, and the
// dependency operations that keep cross-references consistent. Check mode (checkOnly 1) only
// appends one line per affected setting to the caller's message list; apply mode (0) changes the
// data and may append lines for the log pane. A kind without a use for an operation keeps the
// empty one here, which returns 0 or does nothing.

#include "ConfigGuid.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class CDeviceConfig;
class CDeviceConfigSlot;
class CDeviceTextReader;
class CDeviceTextWriter;
class CXMLNode;

enum PropertyType : int {
    kPropGeneralInfo = 0,
    kPropNetwork = 1,
    kPropIO = 2,
    kPropModbus = 3,
    kPropVOPC = 4,
    kPropDataLogging = 5,
    kPropSNMP = 6,
    kPropTapflow = 7,
    kPropSerial = 8,
    kPropP2P = 9,
    kPropSNMPV1V2C = 10,
    kPropSecurity = 11,
};

class CDeviceConfigProperty {
public:
    // module 0: the XML lives under the main unit's "Slot_0"; 1: under "ServiceConfiguration".
    CDeviceConfigProperty(int type, int module, CDeviceConfig* config, CDeviceConfigSlot* slot)
        : m_type(type), m_module(module), m_config(config), m_slot(slot)
    {
    }
    virtual ~CDeviceConfigProperty() = default;
    CDeviceConfigProperty(const CDeviceConfigProperty&) = delete;
    CDeviceConfigProperty& operator=(const CDeviceConfigProperty&) = delete;

    int GetType() const { return m_type; }
    int IsModule() const { return m_module; }
    CDeviceConfig* GetOwnerConfig() const { return m_config; }
    CDeviceConfigSlot* GetOwnerSlot() const { return m_slot; }

    // Defaults and limits from the model's description file (found by the model key).
    virtual int InitFromModelIni(const QString& modelKey);
    virtual int LoadXML(CXMLNode* element);
    virtual int SaveXML(CXMLNode* element);
    // Called just after the section header; reads up to the header of the next section and hands
    // that line back through nextHeader (empty when the text ended).
    virtual int ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader);
    // enable 0 writes nothing; part picks the I/O property's section (0 channels, 1 aliases).
    virtual int ExportCfgSection(CDeviceTextWriter& file, int enable, int part);

    // guid: the configuration that owns the channel, or null from the configuration's broadcast.
    virtual void OnChannelTypeChanged(int checkOnly, const ConfigGuid* guid, int slotIndex, int channelIndex,
                                      int newType, QStringList& messages);
    virtual void OnSerialTagRemoved(int checkOnly, int port, int tagIndex, QStringList& messages);
    virtual void OnSlotRemoved(int checkOnly, CDeviceConfig* config, int slotIndex, QStringList& messages);
    virtual void OnSlotIndexChanged(CDeviceConfig* config, int oldIndex, int newIndex);
    // The expansion slots took a new order at once; changes holds (old index, new index) per slot,
    // before any slot object moved. By default one OnSlotIndexChanged per pair in the given
    // order, which suits a kind that reaches the moved slot through its object. A kind that keeps
    // slot numbers as values overrides this with RenumberSlotValues: renumbering pair by pair by
    // equality would take a number a pair has just written again at a later pair (a swap).
    virtual void OnSlotsReordered(CDeviceConfig* config, const std::vector<std::pair<int, int>>& changes);
    virtual void ShiftSerialTags(int port, int firstIndex, int delta);
    virtual void OnScheduleDeleted(int checkOnly, int scheduleId, QStringList& messages);

protected:
    // Runs renumber(old, new) so that every old number reaches its new one exactly once: first
    // each old number to a number no slot has, then from there to the new one.
    static void RenumberSlotValues(const std::vector<std::pair<int, int>>& changes,
                                   const std::function<void(int oldIndex, int newIndex)>& renumber);

private:
    const int m_type;
    const int m_module;
    CDeviceConfig* m_config = nullptr;
    CDeviceConfigSlot* m_slot = nullptr;
};
