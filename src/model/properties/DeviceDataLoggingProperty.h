#pragma once
// Data logging of a main unit ("DataLog" under "ServiceConfiguration"): the user's logging
// profiles, the log storage and timestamps, the buffer that keeps the tag-push tags while the
// network is down, the two remote FTP servers that log files are uploaded to, the login of the
// device's own FTP server, and the FTP upload records the logic rules ask for. Every slot's
// instance keeps a pool of choosable tags from that slot's channels and serial tags; the rest
// lives in the main unit's instance, which alone writes and reads the XML and answers the
// dependency operations. FTP logins are held as typed, stored in the Base64 form the device
// reads, and never logged.

#include "DataLogCargoSetting.h"
#include "DataLogFtpAccount.h"
#include "DataLogFtpClientSetting.h"
#include "DataLogProfile.h"
#include "DeviceConfigProperty.h"
#include "TagSetting.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class CDeviceDataLoggingProperty : public CDeviceConfigProperty {
public:
    // The model files' section, a fixed name whatever the language of the string table.
    static const QString& ModelSection();
    // Said by an FTP upload that names no profile or no FTP client; the rule action keeps it.
    static const QString& FtpFailText();

    CDeviceDataLoggingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CDeviceConfigProperty(kPropDataLogging, 1, config, slot)
    {
    }
    ~CDeviceDataLoggingProperty() override;

    // Two FTP clients, the disabled login "admin" with the factory default password, the model's
    // [DataLogging] ProfileMaxCounter and VOPC_MaxRecordsPerFile, then the tag pool.
    int InitFromModelIni(const QString& modelKey) override;
    // element: the ServiceConfiguration element.
    int LoadXML(CXMLNode* element) override;
    int SaveXML(CXMLNode* element) override;

    void OnChannelTypeChanged(int checkOnly, const ConfigGuid* guid, int slotIndex, int channelIndex, int newType,
                              QStringList& messages) override;
    void OnSerialTagRemoved(int checkOnly, int port, int tagIndex, QStringList& messages) override;
    void OnSlotRemoved(int checkOnly, CDeviceConfig* config, int slotIndex, QStringList& messages) override;
    void OnSlotIndexChanged(CDeviceConfig* config, int oldIndex, int newIndex) override;
    void OnSlotsReordered(CDeviceConfig* config, const std::vector<std::pair<int, int>>& changes) override;
    void ShiftSerialTags(int port, int firstIndex, int delta) override;
    void OnScheduleDeleted(int checkOnly, int scheduleId, QStringList& messages) override;

    // Rebuilds the tag pool from the slot's channels and serial tags as they stand; records
    // handed out before are freed.
    virtual void InitvTag();
    int GetTagCount() const { return static_cast<int>(m_tags.size()); }
    // Null when out of range.
    CTagSetting* GetTag(uint32_t index) const;

    int GetProfileCount() const { return static_cast<int>(m_profiles.size()); }
    // Null when out of range.
    CDataLogProfile* GetProfile(uint32_t index) const;
    void AddProfile(std::unique_ptr<CDataLogProfile> profile);
    // Frees the profile with its tags: 1, or 0 when the index is out of range.
    int RemoveProfile(int index);
    // Renames later duplicates of a profile name (a candidate character before the final "6").
    void MakeProfileNamesUnique();
    int GetProfileMaxCounter() const { return m_profileMaxCounter; }

    int GetVOPCProfileSize() const { return m_vopcProfileSize; }
    void SetVOPCProfileSize(int size) { m_vopcProfileSize = size; }
    int GetVOPCRecordsPerFile() const { return m_vopcRecordsPerFile; }
    int GetVOPCProfileStorage() const { return m_vopcProfileStorage; }
    int GetFtpServerStorage() const { return m_ftpServerStorage; }
    int GetFSType() const { return m_fsType; }
    // Storage, FTP server storage, VOPC profile storage and every profile's FSType := value;
    // the number of profiles.
    int SetFSType(int value);
    // Held in memory only: no XML carries it.
    int GetExternalMemorySize() const { return m_externalMemorySize; }
    void SetExternalMemorySize(int gigabytes) { m_externalMemorySize = gigabytes; }
    int GetTSType() const { return m_tsType; }
    int SetTSType(int value)
    {
        m_tsType = value;
        return value;
    }

    int GetFtpServerCount() const { return static_cast<int>(m_ftpClients.size()); }
    // The FTP client record; null when out of range.
    CDataLogFtpClientSetting* GetFtpServer(uint32_t index) const;
    // 1 when that FTP client's URL, Port, Username and Password are all given, else 0 (also for
    // an index no client has).
    int IsFtpServerComplete(int index) const;
    int GetFtpAccountCount() const { return static_cast<int>(m_ftpAccounts.size()); }
    // The FTP server login; null when out of range.
    CDataLogFtpAccount* GetFtpAccount(uint32_t index) const;

    // Appends the upload record of a rule action and returns its Cargo_ID, or FtpFailText()
    // with nothing added when no user profile has the number or no FTP client the index.
    QString MakeFtpFileName(int ruleId, int branch, int actionIndex, int profileNumber, int clientIndex,
                            int timeRange);
    // One "Cargo" with its "FTP" element per record under the "LogisticsCenter" node. 0.
    int SaveCargoXml(CXMLNode* logisticsCenter) const;
    void ClearCargoList();
    // Frees the first record with that Cargo_ID.
    void RemoveCargo(const QString& cargoId);
    int GetCargoCount() const { return static_cast<int>(m_cargos.size()); }
    // Null when out of range.
    const CDataLogCargoSetting* GetCargo(uint32_t index) const;

    QString GetModelName() const { return m_modelName; }

private:
    // Profiles, logins and the XML live in the main unit's instance only.
    bool IsMainUnit() const;
    CDeviceConfigSlot* MainSlot() const;
    // The main unit's tag push is enabled.
    bool IsVOPCEnabled() const;
    bool IsMainZ3100() const;
    // The name of the first rule schedule with the id; empty when none.
    QString ScheduleName(int scheduleId) const;
    void LoadFtpClients(CXMLNode* metaData);
    void LoadFtpServer(CXMLNode* ftpServer);
    void LoadProfiles(CXMLNode* profileGroup);

    std::vector<std::unique_ptr<CTagSetting>> m_tags;
    QString m_modelName;
    std::vector<std::unique_ptr<CDataLogProfile>> m_profiles;
    std::vector<std::unique_ptr<CDataLogFtpClientSetting>> m_ftpClients;
    std::vector<std::unique_ptr<CDataLogFtpAccount>> m_ftpAccounts;
    std::vector<std::unique_ptr<CDataLogCargoSetting>> m_cargos;
    int m_profileMaxCounter = 0;
    int m_vopcRecordsPerFile = 10000;
    int m_vopcProfileSize = 2000;
    int m_vopcProfileStorage = 1;
    int m_ftpServerStorage = 1;
    int m_fsType = 1;
    int m_externalMemorySize = 1;
    int m_tsType = 0;
};
