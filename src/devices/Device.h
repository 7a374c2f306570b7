#pragma once
// One device the workstation knows: its search answer, the logins the user gave for it, the
// gateway it is reached through, its ports and its link to a configuration of the project.
// Saved into a "Device.cfg" of its own.

#include "DeviceProtocol.h"
#include "GuidText.h"
#include "SearchResultEntry.h"

#include <QString>

#include <cstdint>
#include <memory>

class CDeviceConfig;
class CXMLNode;

class CDevice {
public:
    static constexpr int kObjType = 5;
    static constexpr int kLoginMax = 64;
    static constexpr int kGatewayIpMax = 15;

    explicit CDevice(const SearchResultEntry& entry);
    // A device read from a Device.cfg root element; null when the element lacks a required
    // attribute or holds one that cannot be read.
    static std::unique_ptr<CDevice> FromDatabase(CXMLNode* root);
    ~CDevice();
    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;

    int GetObjType() const { return kObjType; }
    const CDeviceProtocol& GetProtocol() const { return *m_protocol; }

    // Copy min(length, 64) bytes; length 0 clears the field.
    void SetUserName(const char* text, int length);
    void SetPassword(const char* text, int length);
    void SetUserName2(const char* text, int length);
    void SetPassword2(const char* text, int length);
    const char* GetUserName() const { return m_userName; }
    const char* GetPassword() const { return m_password; }
    const char* GetUserName2() const { return m_userName2; }
    const char* GetPassword2() const { return m_password2; }
    bool HasLogin() const { return m_userName[0] && m_password[0]; }

    SearchResultEntry* GetSearchRecord() { return &m_entry; }
    const SearchResultEntry& GetEntry() const { return m_entry; }
    const MODULE_LIST& GetRecord() const { return m_entry.record; }
    void UpdateFromSearchEntry(const SearchResultEntry& entry);

    void SetConfig(CDeviceConfig* config) { m_config = config; }
    CDeviceConfig* GetConfig() const { return m_config; }
    void SetConfigGUID(uint32_t data1, uint32_t data2, uint32_t data3, uint32_t data4);
    void GetConfigGUID(uint8_t guid[16]) const;

    int GetStateFlag() const { return m_stateFlag; }
    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    QString GetKeyFilePath() const { return m_keyFilePath; }
    void SetKeyFilePath(const QString& path) { m_keyFilePath = path; }
    void SetConfiguredIP(const QString& ip) { m_configuredIp = ip; }

    bool IsFromGateway() const { return m_findFromGateway != 0; }
    void SetFromGateway(int fromGateway) { m_findFromGateway = fromGateway; }
    const char* GetGatewayIP() const { return m_gatewayIp; }
    // Copy min(length, 15) characters; length 0 clears the field.
    void SetGatewayIP(const char* text, int length);
    int GetGatewayPort() const { return m_gatewayPort; }
    void SetGatewayPort(int port) { m_gatewayPort = port; }
    QString GetGatewayName() const { return m_gatewayName; }
    void SetGatewayName(const QString& name) { m_gatewayName = name; }
    int GetGatewayUniqueID() const { return m_gatewayUniqueId; }
    void SetGatewayUniqueID(int id) { m_gatewayUniqueId = id; }
    void SetWebPort(int port) { m_webPort = port; }
    void SetModbusPort(int port) { m_modbusPort = port; }

    // A gateway device: "http://" and the gateway address, with ":port" for a web port other
    // than 80. A direct device: its IP2 text when it is addressed by the second interface, else
    // its IP text.
    void GetWebAddress(QString& address) const;

    // Proves that the device answers at its address and is the device that was found: makes its
    // address-table entry, connects to port, announces the client, verifies the stored login and
    // compares the MAC of its search answer (class B cellular models get a try on their second
    // address and a last one without an entry). The caller sets *status to 0. On return address
    // (16 bytes) holds the address used, *status 0 or the code of the last failing step
    // (6001 no valid address, 6005 no search answer, 6007 another device, else Korvu's code).
    // True exactly when *status is 0. No connection stays open; the entry of the successful try
    // stays for the caller to remove with Dalvo_TableDel. A device behind a gateway passes without
    // contact: the operation that follows reaches it through the gateway.
    bool CheckConnection(int32_t* status, char* address, int port) const;

    // Writes "Device.cfg" into the folder: 0, or the XML layer's negative code.
    int SaveDatabase(const QString& folder) const;
    // Reads the element into the device: false when a required attribute is missing or unreadable
    // (the device is then not to be used).
    bool LoadDatabase(CXMLNode* root);

private:
    CDevice();
    bool LoadModuleList(CXMLNode* root);
    void ChooseProtocol();

    std::unique_ptr<CDeviceProtocol> m_protocol;
    CDeviceConfig* m_config = nullptr; // owned by the configuration model
    int32_t m_stateFlag = 1;
    char m_userName[kLoginMax + 1] = {};
    char m_password[kLoginMax + 1] = {};
    char m_userName2[kLoginMax + 1] = {};
    char m_password2[kLoginMax + 1] = {};
    QString m_name;
    SearchResultEntry m_entry;
    GuidBytes m_configGuid{};
    int32_t m_findFromGateway = 0;
    char m_gatewayIp[kGatewayIpMax + 1] = "0.0.0.0";
    int32_t m_gatewayPort = 9400;
    QString m_gatewayName;
    int32_t m_gatewayUniqueId = 0;
    QString m_keyFilePath;
    int32_t m_webPort = 80;
    int32_t m_modbusPort = 502;
    QString m_configuredIp;
};
