#pragma once
// One unit of a configuration: slot 0 is the main unit, 1 and up are expansion modules. Holds
// the model description's [General] values and the unit's setting areas (properties), which it
// builds from the model file when constructed.

#include "BaseObj.h"
#include "properties/DeviceConfigProperty.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CDeviceConfig;
class CXMLNode;

class CDeviceConfigSlot : public CBaseObj {
public:
    CDeviceConfigSlot(CDeviceConfig* owner, int slotIndex, const QString& modelKey, int isExpansion);
    ~CDeviceConfigSlot() override;

    int GetSlotIndex() const { return m_slotIndex; }
    void SetSlotIndex(int index) { m_slotIndex = index; }
    CDeviceConfig* GetOwner() const { return m_owner; }
    QString GetModelString() const { return m_modelKey; }
    QString GetModelName() const { return m_modelName; }
    QString GetModelIniPath() const { return m_iniPath; }
    QString GetModelConfigVersion() const { return m_modelConfigVersion; }
    QString GetHWID() const { return m_hwid; }
    QString GetWTHWID() const { return m_wthwid; }
    QString GetCHWID() const { return m_chwid; }
    QString GetCWTHWID() const { return m_cwthwid; }
    int IsTapflowEnabled() const { return m_tfEnable; }
    int IsP2PEnabled() const { return m_p2pEnable; }
    int IsCellularEnabled() const { return m_cellularEnable; }
    int GetCellularEnable() const { return m_cellularEnable; }
    int IsDSTEnabled() const { return m_dstEnable; }
    int IsNativeDataLogEnabled() const { return m_nativeDataLogEnable; }
    int GetModelType() const { return m_modelType; }
    int GetSupportExpansionCount() const { return m_supportExpansionCount; }
    int GetBrainModel() const { return m_brainModel; }
    uint16_t GetCellularMode() const { return m_cellularMode; }
    int GetSerialPortCount() const { return m_serialPortCount; }
    int IsExpansion() const { return m_isExpansion; }
    QString GetConfigVersion() const { return m_configVersion; }
    void SetConfigVersion(const QString& version) { m_configVersion = version; }
    int GetUserData() const { return m_userData; }
    void SetUserData(int value) { m_userData = value; }
    bool IsK3100Model() const;
    bool IsN3300Model() const;
    bool IsZ3100Model() const;

    int GetPropertyCount() const { return static_cast<int>(m_vProperty.size()); }
    CDeviceConfigProperty* GetPropertyByIndex(int position) const;
    CDeviceConfigProperty* GetPropertyByType(int type) const;
    // Appends a property; the factory's last step for every kind (tests add their own kinds).
    CDeviceConfigProperty* AppendProperty(std::unique_ptr<CDeviceConfigProperty> property);

    // The factory: the model's [Setting] list in order, then peer-to-peer and logic rules by the
    // [General] flags. E_FAIL at the first name it does not know: what was made so far stays, and
    // neither peer-to-peer nor logic rules are added.
    int32_t CreateProperties();

    // Renumbers the references of every property to a slot of the owner, peer-to-peer only when
    // asked to.
    void NotifySlotIndexChanged(int oldIndex, int newIndex, bool includeP2P);
    // The same for a new order of all expansion slots at once, (old, new) per slot; peer-to-peer
    // is left to the group's own renumbering.
    void NotifySlotsReordered(const std::vector<std::pair<int, int>>& changes);

    // Main unit: "Slot_0" under the DeviceConfiguration element, then every property under
    // "Slot_0" (module 0) or the ServiceConfiguration element (module 1).
    int SaveXML(CXMLNode* deviceConfiguration, CXMLNode* serviceConfiguration);
    // Expansion module: its "Slot_%d" element with the address, model name, device text and the
    // I/O property's "IoSetting". E_FAIL (after message 2145) when the device text could not be
    // made; the element keeps what was set so far.
    int32_t SaveExpansionXML(CXMLNode* deviceConfiguration, uint32_t address);
    // Reads the module's channels and aliases back from its element's device text.
    int32_t LoadExpansion(CXMLNode* element);

    // Writes the unit's device text; E_FAIL when the file cannot be written.
    int32_t SaveTextExport(const QString& path);
    // The device text itself.
    QByteArray MakeTextExport();

    // Registers the slot, its channels and its serial tags with the rule engine's data store.
    int RegisterWithDataCenter();

private:
    CDeviceConfig* m_owner = nullptr;
    QString m_modelKey;
    QString m_hwid;
    QString m_wthwid;
    QString m_chwid;
    QString m_cwthwid;
    int m_slotIndex = 0;
    QString m_iniPath;
    QString m_modelName;
    int m_tfEnable = 0;
    int m_p2pEnable = 0;
    int m_cellularEnable = 0;
    int m_dstEnable = 0;
    int m_nativeDataLogEnable = 0;
    int m_modelType = 0;
    int m_supportExpansionCount = 0;
    QString m_modelConfigVersion;
    int m_brainModel = 0;
    int m_isExpansion = 0;
    uint16_t m_cellularMode = 0;
    QString m_configVersion;
    std::vector<std::unique_ptr<CDeviceConfigProperty>> m_vProperty;
    int m_serialPortCount = 2;
    int m_userData = 0;
};
