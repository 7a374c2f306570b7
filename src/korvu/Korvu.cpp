// The exported functions: each checks its handle, runs its operation on the connection and
// returns one code of the table in Korvu.h.

#include "Korvu.h"

#include "CodePage.h"
#include "EdgeController.h"
#include "IPHelp.h"
#include "KorvuFileTransfer.h"
#include "KorvuIO.h"
#include "KorvuMd5.h"
#include "KorvuSecrets.h"
#include "TargetMac.h"
#include "WidePath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A narrow path is in the system code page; the file system takes UTF-8.
bool NarrowPathToNative(const char* path, std::string& native)
{
    // A null path ends here and reaches the caller as KORVU_E_FILE_ACCESS, before the device is
    // asked for anything.
    if (!path)
        return false;
    // Goes through UTF-16 so that narrow and wide paths end in the same conversion,
    // WidePathToNative.
    std::u16string wide = codepage::ToWide(path);
    return korvu::WidePathToNative(wide.c_str(), native);
}

// Building a std::string from a null pointer is undefined, so a null name is turned into an empty
// one here.
std::string NameOrEmpty(const char* name)
{
    return name ? std::string(name) : std::string();
}

// The file exports share one frame: handle, then the local path, then the transfer.
template <class F>
int WithTransfer(int handle, TransferCallback callback, F&& body)
{
    // The transfer object lives for this one call and refers to the device WithDevice hands over,
    // so body must not keep a reference to it. What body returns is the result of the export.
    return WithDevice(handle, [&](CKorvuDevice& device) {
        CKorvuFileTransfer transfer(device, callback);
        return body(transfer);
    });
}

} // namespace

extern "C" {

int Korvu_Init(void)
{
    return CKorvuIO::Instance().Init();
}

int Korvu_Exit(void)
{
    return CKorvuIO::Instance().Exit();
}

int Korvu_Connect(const char* ip, int port, uint32_t timeoutMs, int* handle)
{
    // Without a target MAC text, the connection is opened with no gateway address set.
    return Korvu_ConnectEx(ip, port, timeoutMs, handle, nullptr);
}

// Opens the socket, wraps it in the protocol its port calls for, and enters the result in the
// handle table. The steps are in this order so that a failed connect leaves nothing in the table.
// The caller's handle is written at the very end, so on an error it keeps its old value.
int Korvu_ConnectEx(const char* ip, int port, uint32_t timeoutMs, int* handle,
                    const char* targetMac)
{
    return GuardedCall([&] {
        // Tested before connecting, since a connection whose handle cannot be returned could not
        // be closed by the caller.
        if (!handle)
            return KORVU_E_INTERNAL;
        CKorvuIO& io = CKorvuIO::Instance();
        // The selection is read once, at this point; choosing another interface later does not
        // change what this connection was given.
        std::optional<KorvuIfInfo> bound = io.SelectedInterface();
        auto transport = std::make_unique<CKorvuSockEIO>(timeoutMs, bound ? &*bound : nullptr);
        // The connect runs without the table's lock, so other threads open and close meanwhile.
        int rc = transport->Connect(ip, port);
        if (rc != KORVU_OK)
            return rc;
        int added = 0;
        // The port alone decides the kind of connection. One on the Modbus port is served by the
        // exports that use WithModbus, any other by those that use WithDevice. The cast compares
        // the low 16 bits of port.
        if (static_cast<uint16_t>(port) == KORVU_MODBUS_PORT) {
            added = io.AddModbus(std::make_shared<CKorvuModbusTCP>(std::move(transport)));
        } else {
            auto rtu = std::make_unique<CRTUTCP>(std::move(transport), io.FrameWord());
            uint8_t mac[6];
            // Set before AddDevice makes the connection reachable by handle, so its first request
            // already has the gateway address. When the text does not parse, both calls are
            // skipped and the connect goes on without an error.
            if (korvu::ParseTargetMac(targetMac, mac)) {
                rtu->SetTargetMac(mac);
                rtu->SetByGateway(1);
            }
            added = io.AddDevice(std::make_shared<CKorvuDevice>(std::move(rtu)));
        }
        if (added == 0)
            return KORVU_E_INTERNAL; // every handle of the range is in use
        *handle = added;
        return KORVU_OK;
    });
}

int Korvu_Disconnect(int handle)
{
    return GuardedCall([&] { return CKorvuIO::Instance().Disconnect(handle); });
}

// Takes no handle: the secrets are not tied to one connection.
int Korvu_SetProtocolSecrets(int mask, const uint8_t* key, const uint8_t* iv)
{
    return GuardedCall([&] { return korvu::SetProtocolSecrets(mask, key, iv); });
}

// ---- Device control --------------------------------------------------------------------------

int Korvu_Restart(int handle)
{
    // The command number is the whole request here, with an empty payload. The simple commands
    // below follow the same scheme, and those with arguments list their bytes in the braces in the
    // order they are sent.
    return WithDevice(handle, [](CKorvuDevice& d) { return d.StatusOnly(30002, {}); });
}
int Korvu_Reset(int handle)
{
    return WithDevice(handle, [](CKorvuDevice& d) { return d.StatusOnly(30003, {}); });
}
int Korvu_WarmReset(int handle)
{
    return WithDevice(handle, [](CKorvuDevice& d) { return d.StatusOnly(30009, {}); });
}
int Korvu_RegisterToBootLoader(int handle)
{
    return WithDevice(handle, [](CKorvuDevice& d) { return d.StatusOnly(30018, {}); });
}
int Korvu_IECReset(int handle)
{
    // Uses StatusAsResult where the resets above use StatusOnly, so the return value follows the
    // rules of that method; keep the difference when copying one of these functions.
    return WithDevice(handle, [](CKorvuDevice& d) { return d.StatusAsResult(30010, {}); });
}
int Korvu_TimeSync(int handle, DeviceDateTime time)
{
    // The time goes on as the caller filled it in; no clock is read here, so the caller should
    // take the time shortly before the call.
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.TimeSync(time); });
}
int Korvu_CheckDeviceStatus(int handle, uint8_t query, uint8_t* state)
{
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.CheckDeviceStatus(query, state); });
}
int Korvu_Calibration(int handle, uint8_t first, uint8_t second)
{
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.StatusOnly(30008, {first, second}); });
}
int Korvu_UpgradeModelInfo(int handle, uint16_t count, const uint8_t* items, uint16_t* status)
{
    return WithDevice(handle,
                      [&](CKorvuDevice& d) { return d.UpgradeModelInfo(count, items, status); });
}
int Korvu_LocateDevice(int handle, uint8_t on)
{
    // The byte is passed on unchanged, not reduced to 0 or 1.
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.StatusOnly(30600, {on}); });
}
int Korvu_SendClientTypeToDevice(int handle, uint8_t clientType)
{
    return WithDevice(handle,
                      [&](CKorvuDevice& d) { return d.StatusAsResult(30604, {clientType}); });
}
int Korvu_ClearMemory(int handle, uint8_t area)
{
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.StatusOnly(30606, {area}); });
}
// The double p belongs to the exported name. With C linkage callers find the function by that
// exact spelling, so changing it would break them.
int Korvu_GetFwUpgradePpercentage(int handle, uint8_t* payload)
{
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.GetFwUpgradePercentage(payload); });
}

// ---- Device information ----------------------------------------------------------------------

int Korvu_ReadChannelStatus(int handle, uint8_t first, uint8_t second, uint16_t* value,
                            uint8_t* data)
{
    // The output pointers go to the device method as they came; this layer does not test them. The
    // same holds for the other information functions below, where the device method decides about
    // null.
    return WithDevice(handle, [&](CKorvuDevice& d) {
        return d.ReadChannelStatus(first, second, value, data);
    });
}
int Korvu_WriteChannelStatus(int handle, uint16_t count, const uint8_t* items, uint16_t* results)
{
    return WithDevice(handle,
                      [&](CKorvuDevice& d) { return d.WriteChannelStatus(count, items, results); });
}
int Korvu_GetFileAttribute(int handle, const char* name, KorvuFileAttribute* attribute)
{
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.GetFileAttribute(name, attribute); });
}
int Korvu_SetFileAttribute(int handle, const char* name, const KorvuFileAttribute* attribute)
{
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.SetFileAttribute(name, attribute); });
}
int Korvu_IECGetInfo(int handle, KorvuIecInfo* info)
{
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.IecGetInfo(info); });
}
int Korvu_IECGetInfoByIXL(int handle, KorvuIecInfoByIxl* info)
{
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.IecGetInfoByIxl(info); });
}
int Korvu_GetConfigErrors(int handle, KorvuConfigErrors* errors)
{
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.GetConfigErrors(errors); });
}
int Korvu_SystemLogGetEnable(int handle, KorvuSystemLogEnableList* list)
{
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.SystemLogGetEnable(list); });
}
int Korvu_SystemLogSetEnable(int handle, KorvuSystemLogSetting setting)
{
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.SystemLogSetEnable(setting); });
}
int Korvu_GetVOPCLogRetrieveFileIndex(int handle, KorvuVopcLogQuery query)
{
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.GetVopcLogRetrieveFileIndex(query); });
}
int Korvu_GetConfigReleaseDate(int handle, uint8_t* date)
{
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.GetConfigReleaseDate(date); });
}
int Korvu_CheckDeviceMACExist(int handle, KorvuMacAddress mac, uint16_t* result)
{
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.CheckDeviceMacExist(mac, result); });
}

// ---- Accounts and settings -------------------------------------------------------------------

int Korvu_VerifyUserNamePwd(int handle, uint8_t mode, uint8_t nameLength, uint8_t passwordLength,
                            const char* name, const char* password, uint16_t* status)
{
    // Verify, set and add share Credential and differ in the command number alone: 30400, 30402
    // and 30403. The two lengths come from the caller and are not measured here, so they must
    // match the texts passed with them.
    return WithDevice(handle, [&](CKorvuDevice& d) {
        return d.Credential(30400, mode, nameLength, passwordLength, name, password, status);
    });
}
int Korvu_SetUserNamePwd(int handle, uint8_t mode, uint8_t nameLength, uint8_t passwordLength,
                         const char* name, const char* password, uint16_t* status)
{
    return WithDevice(handle, [&](CKorvuDevice& d) {
        return d.Credential(30402, mode, nameLength, passwordLength, name, password, status);
    });
}
int Korvu_AddUserNamePwd(int handle, uint8_t mode, uint8_t nameLength, uint8_t passwordLength,
                         const char* name, const char* password, uint16_t* status)
{
    return WithDevice(handle, [&](CKorvuDevice& d) {
        return d.Credential(30403, mode, nameLength, passwordLength, name, password, status);
    });
}
int Korvu_GetUserNamePwd(int handle, uint8_t selector, uint16_t* count, AccountEntry* entries)
{
    return WithDevice(handle,
                      [&](CKorvuDevice& d) { return d.GetUserNamePwd(selector, count, entries); });
}

int Korvu_SetNetworkSetting(int handle, uint8_t flag, uint8_t count, const SettingItem* items,
                            uint16_t* status)
{
    // The count is a single byte, so one call carries at most 255 items, and items must point to
    // that many.
    return WithDevice(handle, [&](CKorvuDevice& d) {
        return d.SetNetworkSetting(flag, count, items, status);
    });
}
int Korvu_SetString(int handle, uint8_t count, const SettingItem* items, uint16_t* results)
{
    return WithDevice(handle, [&](CKorvuDevice& d) { return d.SetString(count, items, results); });
}

// ---- Pass-through and gateway ----------------------------------------------------------------

int Korvu_SendCmdDirectly(int handle, uint16_t command, const uint8_t* payload,
                          uint32_t payloadLength, uint8_t* reply, uint32_t* replyLength)
{
    return WithDevice(handle, [&](CKorvuDevice& d) {
        return d.SendCmdDirectly(command, payload, payloadLength, reply, replyLength);
    });
}
int Korvu_SendCmdByGateway(int handle, const uint8_t* mac, const uint8_t* frame,
                           uint32_t frameLength, uint8_t* reply, uint32_t* replyLength)
{
    return WithDevice(handle, [&](CKorvuDevice& d) {
        return d.SendCmdByGateway(mac, frame, frameLength, reply, replyLength);
    });
}
int Korvu_SetByGatewayEnable(int handle, int32_t enable)
{
    // Changes how this connection addresses its requests and sends nothing itself, so KORVU_OK
    // does not mean that a device has answered. The address is set separately, through
    // Korvu_SetByGatewayMacAddress; Korvu_ConnectEx does both when given a MAC text.
    return WithDevice(handle, [&](CKorvuDevice& d) {
        d.Rtu().SetByGateway(enable);
        return KORVU_OK;
    });
}
int Korvu_SetByGatewayMacAddress(int handle, const uint8_t* mac)
{
    return WithDevice(handle, [&](CKorvuDevice& d) {
        // Tested inside the call, so that a bad handle is reported ahead of a missing address. On
        // null the address set earlier stays in force.
        if (!mac)
            return KORVU_E_INTERNAL;
        d.Rtu().SetTargetMac(mac);
        return KORVU_OK;
    });
}

// ---- Files -----------------------------------------------------------------------------------

int Korvu_GetFileInfo(int handle, const char* localPath, const char* deviceName, uint8_t kind,
                      uint16_t* decision)
{
    // No callback is passed, as this function takes none from its caller.
    return WithTransfer(handle, nullptr, [&](CKorvuFileTransfer& t) {
        std::string path;
        if (!NarrowPathToNative(localPath, path))
            return KORVU_E_FILE_ACCESS;
        return t.GetFileInfo(path, NameOrEmpty(deviceName), kind, decision);
    });
}
int Korvu_DownloadFile(int handle, const char* localPath, const char* deviceName, uint8_t kind,
                       TransferCallback callback)
{
    // Errors come in a fixed order: the handle, then the local path, then the transfer itself. A
    // path that cannot be converted therefore fails before the transfer starts.
    return WithTransfer(handle, callback, [&](CKorvuFileTransfer& t) {
        std::string path;
        if (!NarrowPathToNative(localPath, path))
            return KORVU_E_FILE_ACCESS;
        return t.Download(path, NameOrEmpty(deviceName), kind);
    });
}
int Korvu_UploadFile(int handle, const char* localPath, const char* deviceName, uint8_t kind,
                     TransferCallback callback)
{
    return WithTransfer(handle, callback, [&](CKorvuFileTransfer& t) {
        std::string path;
        if (!NarrowPathToNative(localPath, path))
            return KORVU_E_FILE_ACCESS;
        return t.Upload(path, NameOrEmpty(deviceName), kind);
    });
}
int Korvu_DownloadFile_Ex(int handle, const char16_t* localPath, const char* deviceName,
                          uint8_t kind, TransferCallback callback)
{
    // Takes the wide path straight to the native form, without the system code page, so file names
    // with characters outside that page can be used. The device name is still narrow.
    return WithTransfer(handle, callback, [&](CKorvuFileTransfer& t) {
        std::string path;
        if (!korvu::WidePathToNative(localPath, path))
            return KORVU_E_FILE_ACCESS;
        return t.Download(path, NameOrEmpty(deviceName), kind);
    });
}
int Korvu_UploadFile_Ex(int handle, const char16_t* localPath, const char* deviceName,
                        uint8_t kind, TransferCallback callback)
{
    return WithTransfer(handle, callback, [&](CKorvuFileTransfer& t) {
        std::string path;
        if (!korvu::WidePathToNative(localPath, path))
            return KORVU_E_FILE_ACCESS;
        return t.Upload(path, NameOrEmpty(deviceName), kind);
    });
}
int Korvu_UploadFile_Ormet_Ex(int handle, const char16_t* localPath, const char* deviceName,
                              uint8_t kind, TransferCallback callback)
{
    // Same frame as Korvu_UploadFile_Ex, but the file is fetched by UploadStreamed instead of
    // Upload.
    return WithTransfer(handle, callback, [&](CKorvuFileTransfer& t) {
        std::string path;
        if (!korvu::WidePathToNative(localPath, path))
            return KORVU_E_FILE_ACCESS;
        return t.UploadStreamed(path, NameOrEmpty(deviceName), kind);
    });
}
int Korvu_DownloadFile_Retrieve_Log(int handle, const char16_t* localPath,
                                    const char16_t* deviceName, uint8_t kind, uint16_t chunkSize,
                                    uint32_t* firstValue, uint32_t* secondValue,
                                    TransferCallback callback)
{
    return WithTransfer(handle, callback, [&](CKorvuFileTransfer& t) {
        // '?' for a character the page lacks would name another file: refused instead.
        std::string name;
        // A null name skips the conversion and goes on as an empty one. The name is tested before
        // the path, so when both are bad the result is KORVU_E_BAD_REPLY and not
        // KORVU_E_FILE_ACCESS.
        if (deviceName && !codepage::ToNarrowStrict(std::u16string_view(deviceName), name))
            return KORVU_E_BAD_REPLY;
        std::string path;
        if (!korvu::WidePathToNative(localPath, path))
            return KORVU_E_FILE_ACCESS;
        return t.DownloadLog(path, name, kind, chunkSize, firstValue, secondValue);
    });
}
int Korvu_DeleteFileAndFolder(int handle, const char* deviceName)
{
    // Works on the device's files alone, so there is no local path to convert; a null name reaches
    // Delete as an empty string.
    return WithTransfer(handle, nullptr,
                        [&](CKorvuFileTransfer& t) { return t.Delete(NameOrEmpty(deviceName)); });
}

// ---- Edge controller -------------------------------------------------------------------------

int Korvu_LoginQ8810(int handle, const char* password)
{
    // The type chooses more than the request: EdgeRequest also derives from it the answer type to
    // expect and the code for a refusal, KORVU_E_Q8810_LOGIN here and KORVU_E_Q8810_ACCOUNT for
    // the account setting.
    return WithDevice(handle, [&](CKorvuDevice& d) {
        return korvu::EdgeRequest(d, korvu::kEdgeLogin, password);
    });
}
int Korvu_GetAccountCfgQ8810(int handle, void*)
{
    return WithDevice(handle, [](CKorvuDevice&) { return KORVU_OK; });
}
int Korvu_SetAccountCfgQ8810(int handle, const char* password)
{
    return WithDevice(handle, [&](CKorvuDevice& d) {
        return korvu::EdgeRequest(d, korvu::kEdgeAccount, password);
    });
}
int Korvu_GetCfgIpAddress(int handle, const char16_t* path, char* ip)
{
    // The file is on the workstation and the device is not asked for anything; the handle still
    // has to be valid for the call to run.
    return WithDevice(handle, [&](CKorvuDevice&) {
        std::string native;
        std::vector<uint8_t> file;
        // A missing or unreadable file reads as empty: no encrypted record.
        if (korvu::WidePathToNative(path, native)) {
            // O_CLOEXEC keeps the descriptor from being inherited by a program the process starts
            // meanwhile.
            int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                struct stat info {};
                // Asks the open descriptor, not the path, so the size belongs to the very file
                // being read. Anything but a regular file below 64 MiB (1 << 26 bytes) leaves the
                // buffer empty, and ConfigIpAddress answers that with KORVU_E_Q8810_ENCRYPT.
                if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < (1 << 26)) {
                    file.resize(size_t(info.st_size));
                    size_t got = 0;
                    // read may return fewer bytes than asked for, so it is repeated from where the
                    // last one stopped.
                    while (got < file.size()) {
                        ssize_t r = ::read(fd, file.data() + got, file.size() - got);
                        // A signal interrupted the call before it read anything; this is not an
                        // error of the file, so the read is tried again.
                        if (r < 0 && errno == EINTR)
                            continue;
                        // Zero means the file ended earlier than its size promised, a negative
                        // value a read error; both keep what has arrived so far.
                        if (r <= 0)
                            break;
                        got += size_t(r);
                    }
                    // Cuts off the zeros that were never overwritten: if 600 of 1000 bytes
                    // arrived, the parser sees 600 and its range checks catch a record that is cut
                    // short.
                    file.resize(got);
                }
                ::close(fd);
            }
        }
        // On success ip receives up to 16 bytes including the terminating zero, so the caller's
        // buffer must be at least that large.
        return korvu::ConfigIpAddress(file, ip);
    });
}

// ---- Modbus/TCP ------------------------------------------------------------------------------

int Korvu_ReadCoils(int handle, uint8_t functionCode, uint16_t address, uint16_t count,
                    uint8_t* bits)
{
    // The caller picks the function code; in Modbus, 1 reads coils and 2 reads discrete inputs.
    return WithModbus(handle, [&](CKorvuModbusTCP& m) {
        return m.ReadBits(functionCode, address, count, bits);
    });
}
int Korvu_ReadRegs(int handle, uint8_t functionCode, uint16_t address, uint16_t count,
                   uint16_t* values)
{
    // As with the bits, the code selects the table: in Modbus, 3 reads holding registers and 4
    // reads input registers. values needs room for count entries.
    return WithModbus(handle, [&](CKorvuModbusTCP& m) {
        return m.ReadRegisters(functionCode, address, count, values);
    });
}
int Korvu_WriteCoils(int handle, uint16_t address, uint16_t count, const uint8_t* bits)
{
    return WithModbus(handle, [&](CKorvuModbusTCP& m) {
        // One coil goes out as a single write, other counts as a multiple write. A count of 0 also
        // takes the second path and is left to WriteMultipleCoils.
        return count == 1 ? m.WriteSingleCoil(address, bits)
                          : m.WriteMultipleCoils(address, count, bits);
    });
}
int Korvu_WriteRegs(int handle, uint16_t address, uint16_t count, const uint16_t* values)
{
    return WithModbus(handle, [&](CKorvuModbusTCP& m) {
        // The single write needs the value itself, so values is read here and has to be tested for
        // null first. The multiple write receives the pointer unchanged.
        if (count == 1)
            return values ? m.WriteSingleRegister(address, values[0]) : KORVU_E_INTERNAL;
        return m.WriteMultipleRegisters(address, count, values);
    });
}
int Korvu_SetUnitID(int handle, uint8_t unitId)
{
    return WithModbus(handle, [&](CKorvuModbusTCP& m) {
        // The unit id belongs to the connection, so it affects the other users of the same handle
        // too. No request is made here.
        m.SetUnitId(unitId);
        return KORVU_OK;
    });
}
int Korvu_GetUnitID(int handle, uint8_t* unitId)
{
    return WithModbus(handle, [&](CKorvuModbusTCP& m) {
        // Reads back the id held by the connection, not one reported by the device.
        if (!unitId)
            return KORVU_E_INTERNAL;
        *unitId = m.UnitId();
        return KORVU_OK;
    });
}

// ---- Local interfaces and MD5 ----------------------------------------------------------------

int Korvu_ListIF(uint16_t* count)
{
    // Needs no handle and can run before any connect. The usual order is to count here, fill an
    // array with Korvu_GetIFInfoEx, pass that array with the chosen index to Korvu_SelectIFEx, and
    // then connect, since Korvu_ConnectEx picks up the selection.
    return GuardedCall([&] { return korvu::ListInterfaces(count); });
}

int Korvu_GetIFInfoEx(uint16_t count, KorvuIfInfo* infos)
{
    return GuardedCall([&] { return korvu::GetInterfaceInfos(count, infos); });
}

int Korvu_SelectIFEx(uint16_t count, const KorvuIfInfo* infos, uint32_t index)
{
    // Connections already open are not touched; the selection counts for the connects that follow.
    return GuardedCall([&] { return korvu::SelectInterface(count, infos, index); });
}

int Korvu_MD5Gen(const uint8_t* data, uint32_t length, uint8_t* digest)
{
    // Hashes the data in one call. An MD5 digest has 16 bytes, so digest must have room for them.
    // The result is KORVU_OK in every case, here and in the stepwise functions below.
    korvu::Md5Digest(data, length, digest);
    return KORVU_OK;
}

int Korvu_MD5Gen_4_Ormet_Init(KorvuMd5Context* context)
{
    // Starts a digest computed in steps. The state lives in the caller's context, and nothing is
    // kept here between calls, so separate contexts can be worked on side by side.
    korvu::Md5Init(context);
    return KORVU_OK;
}

int Korvu_MD5Gen_4_Ormet_Set_Len(KorvuMd5Context* context, uint32_t* index, uint32_t length)
{
    // The index is the caller's variable as well, and Korvu_MD5Gen_4_Ormet_Update takes the same
    // one; pass it along between the two calls.
    korvu::Md5SetLength(context, index, length);
    return KORVU_OK;
}

int Korvu_MD5Gen_4_Ormet_Update(KorvuMd5Context* context, uint32_t* index, const uint8_t* data,
                                uint32_t length)
{
    korvu::Md5Update(context, index, data, length);
    return KORVU_OK;
}

int Korvu_MD5Gen_4_Ormet_Final(KorvuMd5Context* context, uint8_t* digest)
{
    // Ends the sequence and delivers the 16-byte digest; run Korvu_MD5Gen_4_Ormet_Init again
    // before using the context for other data.
    korvu::Md5Final(context, digest);
    return KORVU_OK;
}

} // extern "C"
