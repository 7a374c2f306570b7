#pragma once
// One device configuration of the project: the main unit (slot 0, always present) and its
// expansion modules, in slot order (slot index = position), with the configuration-wide
// connection watchdog and host time-out, its GUID, its XML and device-text forms, and the
// broadcasts that keep cross-references between settings consistent.

#include "BaseObj.h"
#include "ConfigGuid.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class CDeviceConfigGroup;
class CDeviceConfigSlot;
class CDeviceP2PPropertyEx;
class CXMLNode;
class IDeviceFormLink;
class QWidget;

class CDeviceConfig : public CBaseObj {
public:
    CDeviceConfig(const QString& modelKey, CDeviceConfigGroup* group);
    ~CDeviceConfig() override;

    // Inserted at position 1 when insert is set and two slots exist already, else appended.
    CDeviceConfigSlot* AddDeviceConfigSlot(const QString& modelKey, int slotIndex, bool insert, int isExpansion);
    // The new module takes the place of before (an expansion slot of this configuration); null,
    // with nothing sent, when before is not one of its expansion slots.
    CDeviceConfigSlot* InsertExpansionSlot(CDeviceConfigSlot* before, const QString& modelKey);
    // 0, or E_FAIL for index 0 or an index no slot has.
    int32_t RemoveExpansionSlot(int slotIndex);
    // Moves every expansion slot to the index stored in its user data.
    void ApplyExpansionOrder();
    void DeleteAllSlots();

    CDeviceConfigSlot* GetSlot(int slotIndex) const;
    CDeviceConfigSlot* GetSlotAt(int position) const;
    int GetSlotCount() const { return static_cast<int>(m_slots.size()); }
    CDeviceConfigSlot* GetSlotByUserData(int value) const;
    int GetSupportExpansionCount() const;
    bool SupportsExpansion() const;

    void GetConnectionWatchdog(int& enabled, int& seconds, int& autoClear) const;
    void SetConnectionWatchdog(int enabled, int seconds, int autoClear);
    void GetHostConnectionTimeout(int& enabled, int& seconds) const;
    void SetHostConnectionTimeout(int enabled, int seconds);

    CDeviceConfigGroup* GetGroup() const { return m_group; }
    void GetGUID(ConfigGuid& guid) const { guid = m_guid; }
    const ConfigGuid& GetGUID() const { return m_guid; }
    QString GetServerName() const;
    void UpdateTreeLabel();

    // Windows of the shell, stored for it and never used here.
    void SetMainView(QWidget* view) { m_mainView = view; }
    QWidget* GetMainView() const { return m_mainView; }
    void SetSettingWindow(QWidget* window) { m_settingWindow = window; }
    QWidget* GetSettingWindow() const { return m_settingWindow; }
    void SetDeviceForm(IDeviceFormLink* form) { m_deviceForm = form; }
    IDeviceFormLink* GetDeviceForm() const { return m_deviceForm; }

    // The configuration XML (or, for a K3100 main unit, its device text) written to the path.
    // E_FAIL when the file or a module's device text could not be written.
    int32_t SaveXML(const QString& path);
    // The document bytes SaveXML writes for a unit outside the K3100 series; empty on failure.
    QByteArray MakeXML();
    // Replaces the slots and settings with the document's; readGuid takes the stored GUID.
    int LoadXML(CXMLNode* root, int ignored, int readGuid);
    // The second pass of a project load: slot 0's peer-to-peer rules only.
    int LoadServiceConfiguration(CXMLNode* root);
    // Reads a device text into slot 0's properties; E_FAIL when the file cannot be read.
    int32_t LoadTextExport(const QString& path);

    void BroadcastChannelTypeChanged(int checkOnly, int slotIndex, int channelIndex, int newType, QStringList& messages);
    void BroadcastSerialTagRemoved(int checkOnly, int port, int tagIndex, QStringList& messages);
    void BroadcastShiftSerialTags(int port, int firstIndex, int delta);
    void BroadcastSlotRemoved(int checkOnly, int slotIndex, QStringList& messages);
    void BroadcastScheduleDeleted(int checkOnly, int scheduleId, QStringList& messages);

    // The rule simulator's data store: started afresh and filled with every slot; shut down.
    int InitDataCenter();
    int ExitDataCenter();

private:
    void RenumberSlots();
    // Tells the peer-to-peer property of slot 0 of every configuration of group 0 that slot
    // from[i] of this configuration becomes to[i], then clears their marks.
    void NotifyGroupP2P(const std::vector<std::pair<int, int>>& changes);
    // The peer-to-peer property of slot 0 of every configuration of the group, this one's included.
    std::vector<CDeviceP2PPropertyEx*> GroupP2PProperties();

    QWidget* m_mainView = nullptr;
    QWidget* m_settingWindow = nullptr;
    CDeviceConfigGroup* m_group = nullptr;
    std::vector<std::unique_ptr<CDeviceConfigSlot>> m_slots;
    int m_watchdogEnabled = 0;
    int m_watchdogSeconds = 30;
    int m_watchdogAutoClear = 0;
    int m_hostTimeoutEnabled = 0;
    int m_hostTimeoutSeconds = 60;
    IDeviceFormLink* m_deviceForm = nullptr;
    ConfigGuid m_guid{};
};
