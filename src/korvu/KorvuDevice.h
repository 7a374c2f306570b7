#pragma once
// The command object of one device connection: the device commands (control, status,
// information, accounts, settings, pass-through), built on its frame layer, and the progress
// record that file transfers hand to their callback. Every method returns a code of Korvu.h.

#include "Korvu.h"
#include "RTUTCP.h"
#include "ReplyRules.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CKorvuDevice {
public:
    explicit CKorvuDevice(std::unique_ptr<CRTUTCP> rtu) : m_rtu(std::move(rtu)) {}

    CRTUTCP& Rtu() { return *m_rtu; }
    TransferProgress& Progress() { return m_progress; }

    // One request; the reply payload goes to reply (cleared first).
    int Request(uint16_t command, const std::vector<uint8_t>& payload, std::vector<uint8_t>& reply);
    // A request whose reply starts with a status word: 2004 for a reply under 2 bytes, else
    // the status word (0 when done).
    int RequestStatus(uint16_t command, const std::vector<uint8_t>& payload,
                      std::vector<uint8_t>& reply);
    // A chunk of a file transfer, as RequestStatus: the payload in two parts (fields, then
    // data) and the reply payload left in the connection's receive buffer, *reply valid until
    // the next request, so that neither is copied.
    int RequestChunk(uint16_t command, const uint8_t* fields, size_t fieldsLength,
                     const uint8_t* data, size_t dataLength, const uint8_t** reply,
                     size_t* replyLength);

    // Control and status.
    int StatusOnly(uint16_t command, const std::vector<uint8_t>& payload);
    int StatusAsResult(uint16_t command, const std::vector<uint8_t>& payload);
    int TimeSync(const DeviceDateTime& time);
    int CheckDeviceStatus(uint8_t query, uint8_t* state);
    int UpgradeModelInfo(uint16_t count, const uint8_t* items, uint16_t* status);
    int GetFwUpgradePercentage(uint8_t* payload);

    // Information.
    int ReadChannelStatus(uint8_t first, uint8_t second, uint16_t* value, uint8_t* data);
    int WriteChannelStatus(uint16_t count, const uint8_t* items, uint16_t* results);
    int GetFileAttribute(const char* name, KorvuFileAttribute* attribute);
    int SetFileAttribute(const char* name, const KorvuFileAttribute* attribute);
    int IecGetInfo(KorvuIecInfo* info);
    int IecGetInfoByIxl(KorvuIecInfoByIxl* info);
    int GetConfigErrors(KorvuConfigErrors* errors);
    int SystemLogGetEnable(KorvuSystemLogEnableList* list);
    int SystemLogSetEnable(const KorvuSystemLogSetting& setting);
    int GetVopcLogRetrieveFileIndex(const KorvuVopcLogQuery& query);
    int GetConfigReleaseDate(uint8_t* date);
    int CheckDeviceMacExist(const KorvuMacAddress& mac, uint16_t* result);

    // Accounts.
    int Credential(uint16_t command, uint8_t mode, uint8_t nameLength, uint8_t passwordLength,
                   const char* name, const char* password, uint16_t* status);
    int GetUserNamePwd(uint8_t selector, uint16_t* count, AccountEntry* entries);

    // Settings, pass-through and gateway.
    int SetNetworkSetting(uint8_t flag, uint8_t count, const SettingItem* items, uint16_t* status);
    int SetString(uint8_t count, const SettingItem* items, uint16_t* results);
    int SendCmdDirectly(uint16_t command, const uint8_t* payload, uint32_t payloadLength,
                        uint8_t* reply, uint32_t* replyLength);
    int SendCmdByGateway(const uint8_t* mac, const uint8_t* frame, uint32_t frameLength,
                         uint8_t* reply, uint32_t* replyLength);

private:
    // Mode byte 0, the count, count items of itemSize bytes; the reply must be replySize long.
    int ItemsRequest(uint16_t command, uint16_t count, const uint8_t* items, size_t itemSize,
                     size_t replySize, std::vector<uint8_t>& reply);
    // A list command: the request, then 4007 for a reply under shortBelow bytes, then the list
    // rule into record.
    int ListCommand(uint16_t command, const std::vector<uint8_t>& payload,
                    const korvu::ListShape& shape, void* record, size_t shortBelow = 0);

    TransferProgress m_progress{};
    std::unique_ptr<CRTUTCP> m_rtu;
};
