#pragma once
// The Modbus/TCP slave view of a configuration and, on the main unit, its Modbus TCP master.
// Every slot's instance holds that slot's address items; the main unit's instance speaks for the
// whole configuration: it writes and reads every slot's items ("Modbus_Slave"), runs the overlap
// check over all of them, and alone holds the master devices ("ModbusTcpMaster").

#include "DeviceConfigProperty.h"
#include "ModbusAddressItem.h"
#include "ModbusFreeRange.h"
#include "ModbusMasterDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDeviceModbusSettingProperty : public CDeviceConfigProperty {
public:
    CDeviceModbusSettingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot);
    ~CDeviceModbusSettingProperty() override;

    int InitFromModelIni(const QString& modelKey) override;
    int LoadXML(CXMLNode* element) override;
    int SaveXML(CXMLNode* element) override;
    int ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader) override;
    int ExportCfgSection(CDeviceTextWriter& file, int enable, int part) override;
    void OnSlotIndexChanged(CDeviceConfig* config, int oldIndex, int newIndex) override;

    // ---- Slave address items ----
    int GetAddressItemCount() const { return static_cast<int>(m_items.size()); }
    CModbusAddressItem* GetAddressItem(int index) const;
    // Copies FuncCode and StartAddress of the copy into item [index]; 0 (nothing for an index
    // past the list).
    int UpdateAddressItem(int index, const CModbusAddressItem& copy);
    int GetModuleEnable() const { return m_moduleEnable; }
    void SetModuleEnable(int enable) { m_moduleEnable = enable; }
    int GetModbusOverLapped() const { return m_modbusOverLapped; }
    void SetModbusOverLapped(int overlapped) { m_modbusOverLapped = overlapped; }
    uint16_t GetOwnSlotIndex() const;
    // The report over every slot of the configuration; empty when nothing overlaps. Sets the
    // overlap flag to whether the report is not empty.
    QString CheckAddressOverlap();
    // Every item of every slot back to the model's function code and start address, then the
    // overlap check; returns its report.
    QString RestoreDefaultAddresses();

    // ---- Modbus TCP master (main unit) ----
    int GetMasterDeviceCount() const { return static_cast<int>(m_masterDevices.size()); }
    CModbusMasterDevice* GetMasterDevice(int index) const;
    // The devices stay this property's; callers edit them and their profile lists in place.
    std::vector<CModbusMasterDevice*> GetMasterDeviceList() const;
    // The most profiles one master device may have.
    uint16_t GetMasterProfileMaxCount() const { return m_masterProfileMaxCount; }
    // 1 when another profile of the device has exactly this name. isNew 0 leaves the profile at
    // profilePosition out of the comparison (it is the one being renamed).
    int IsProfileNameUsed(int isNew, const QString& name, int devicePosition, int profilePosition) const;
    // The free runs of internal registers of the kind, leaving out the registers of the edited
    // profile record (null: none) so that it may keep or move its own.
    void BuildFreeRegisterRanges(uint16_t registerKind, const CModbusMasterProfile* edited);
    std::vector<CModbusFreeRange> GetFreeRegisterRanges() const { return m_freeRanges; }
    void UpdateRegisterQuantity(CModbusMasterProfile& profile) const;

private:
    void ReadMasterSettings(const QString& iniPath);
    void SaveMasterXML(CXMLNode* parent) const;
    void LoadMasterXML(CXMLNode* parent);
    // The Modbus property of the slot, this one for the own slot; null when the slot has none.
    CDeviceModbusSettingProperty* PropertyOfSlot(const CDeviceConfigSlot* slot) const;
    // The configuration's slots in index order (the own slot alone without a configuration).
    std::vector<CDeviceConfigSlot*> SlotsInOrder() const;
    int RegisterCountOfKind(uint16_t registerKind) const;

    std::vector<CModbusFreeRange> m_freeRanges;
    QString m_modelName;
    std::vector<std::unique_ptr<CModbusAddressItem>> m_items;
    std::vector<std::unique_ptr<CModbusMasterDevice>> m_masterDevices;
    uint16_t m_masterProfileMaxCount = 0;
    int m_moduleEnable = 0;
    int m_modbusOverLapped = 0;
};
