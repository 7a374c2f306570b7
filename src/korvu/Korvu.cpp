// The exported functions: each checks its handle, runs its operation on the connection and
// returns one code of the table in Korvu.h.

#include "Korvu.h"

#include "IPHelp.h"
#include "KorvuIO.h"
#include "KorvuMd5.h"
#include "TargetMac.h"

#include <cstring>

namespace {

// Commands still to come on this connection kind: the handle is checked as for every command.
int DeviceCommandNotAvailable(int handle)
{
    return WithDevice(handle, [](CKorvuDevice&) { return KORVU_E_NOT_SUPPORTED; });
}

int ModbusCommandNotAvailable(int handle)
{
    return WithModbus(handle, [](CKorvuModbusTCP&) { return KORVU_E_NOT_SUPPORTED; });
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
    return Korvu_ConnectEx(ip, port, timeoutMs, handle, nullptr);
}

int Korvu_ConnectEx(const char* ip, int port, uint32_t timeoutMs, int* handle,
                    const char* targetMac)
{
    return GuardedCall([&] {
        if (!handle)
            return KORVU_E_INTERNAL;
        CKorvuIO& io = CKorvuIO::Instance();
        std::optional<KorvuIfInfo> bound = io.SelectedInterface();
        auto transport = std::make_unique<CKorvuSockEIO>(timeoutMs, bound ? &*bound : nullptr);
        // The connect runs without the table's lock, so other threads open and close meanwhile.
        int rc = transport->Connect(ip, port);
        if (rc != KORVU_OK)
            return rc;
        int added = 0;
        if (static_cast<uint16_t>(port) == KORVU_MODBUS_PORT) {
            added = io.AddModbus(std::make_shared<CKorvuModbusTCP>(std::move(transport)));
        } else {
            auto rtu = std::make_unique<CRTUTCP>(std::move(transport), io.FrameWord());
            uint8_t mac[6];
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

// ---- Device commands -------------------------------------------------------------------------

int Korvu_Restart(int handle) { return DeviceCommandNotAvailable(handle); }
int Korvu_Reset(int handle) { return DeviceCommandNotAvailable(handle); }
int Korvu_WarmReset(int handle) { return DeviceCommandNotAvailable(handle); }
int Korvu_RegisterToBootLoader(int handle) { return DeviceCommandNotAvailable(handle); }
int Korvu_IECReset(int handle) { return DeviceCommandNotAvailable(handle); }
int Korvu_TimeSync(int handle, DeviceDateTime) { return DeviceCommandNotAvailable(handle); }
int Korvu_CheckDeviceStatus(int handle, uint8_t, uint8_t*)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_Calibration(int handle, uint8_t, uint8_t) { return DeviceCommandNotAvailable(handle); }
int Korvu_UpgradeModelInfo(int handle, uint16_t, const uint8_t*, uint16_t*)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_LocateDevice(int handle, uint8_t) { return DeviceCommandNotAvailable(handle); }
int Korvu_SendClientTypeToDevice(int handle, uint8_t) { return DeviceCommandNotAvailable(handle); }
int Korvu_ClearMemory(int handle, uint8_t) { return DeviceCommandNotAvailable(handle); }
int Korvu_GetFwUpgradePpercentage(int handle, uint8_t*) { return DeviceCommandNotAvailable(handle); }

int Korvu_ReadChannelStatus(int handle, uint8_t, uint8_t, uint16_t*, uint8_t*)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_WriteChannelStatus(int handle, uint16_t, const uint8_t*, uint16_t*)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_GetFileAttribute(int handle, const char*, KorvuFileAttribute*)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_SetFileAttribute(int handle, const char*, const KorvuFileAttribute*)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_IECGetInfo(int handle, KorvuIecInfo*) { return DeviceCommandNotAvailable(handle); }
int Korvu_IECGetInfoByIXL(int handle, KorvuIecInfoByIxl*) { return DeviceCommandNotAvailable(handle); }
int Korvu_GetConfigErrors(int handle, KorvuConfigErrors*) { return DeviceCommandNotAvailable(handle); }
int Korvu_SystemLogGetEnable(int handle, KorvuSystemLogEnableList*)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_SystemLogSetEnable(int handle, KorvuSystemLogSetting)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_GetVOPCLogRetrieveFileIndex(int handle, KorvuVopcLogQuery)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_GetConfigReleaseDate(int handle, uint8_t*) { return DeviceCommandNotAvailable(handle); }
int Korvu_CheckDeviceMACExist(int handle, KorvuMacAddress, uint16_t*)
{
    return DeviceCommandNotAvailable(handle);
}

int Korvu_VerifyUserNamePwd(int handle, uint8_t, uint8_t, uint8_t, const char*, const char*,
                            uint16_t*)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_SetUserNamePwd(int handle, uint8_t, uint8_t, uint8_t, const char*, const char*, uint16_t*)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_AddUserNamePwd(int handle, uint8_t, uint8_t, uint8_t, const char*, const char*, uint16_t*)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_GetUserNamePwd(int handle, uint8_t, uint16_t*, AccountEntry*)
{
    return DeviceCommandNotAvailable(handle);
}

int Korvu_SetNetworkSetting(int handle, uint8_t, uint8_t, const SettingItem*, uint16_t*)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_SetString(int handle, uint8_t, const SettingItem*, uint16_t*)
{
    return DeviceCommandNotAvailable(handle);
}

int Korvu_SendCmdDirectly(int handle, uint16_t, const uint8_t*, uint32_t, uint8_t*, uint32_t*)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_SendCmdByGateway(int handle, const uint8_t*, const uint8_t*, uint32_t, uint8_t*, uint32_t*)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_SetByGatewayEnable(int handle, int32_t) { return DeviceCommandNotAvailable(handle); }
int Korvu_SetByGatewayMacAddress(int handle, const uint8_t*)
{
    return DeviceCommandNotAvailable(handle);
}

int Korvu_GetFileInfo(int handle, const char*, const char*, uint8_t, uint16_t*)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_DownloadFile(int handle, const char*, const char*, uint8_t, TransferCallback)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_UploadFile(int handle, const char*, const char*, uint8_t, TransferCallback)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_DownloadFile_Ex(int handle, const char16_t*, const char*, uint8_t, TransferCallback)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_UploadFile_Ex(int handle, const char16_t*, const char*, uint8_t, TransferCallback)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_UploadFile_Ormet_Ex(int handle, const char16_t*, const char*, uint8_t, TransferCallback)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_DownloadFile_Retrieve_Log(int handle, const char16_t*, const char16_t*, uint8_t, uint16_t,
                                    uint32_t*, uint32_t*, TransferCallback)
{
    return DeviceCommandNotAvailable(handle);
}
int Korvu_DeleteFileAndFolder(int handle, const char*) { return DeviceCommandNotAvailable(handle); }

int Korvu_LoginQ8810(int handle, const char*) { return DeviceCommandNotAvailable(handle); }
int Korvu_GetAccountCfgQ8810(int handle, void*) { return DeviceCommandNotAvailable(handle); }
int Korvu_SetAccountCfgQ8810(int handle, const char*) { return DeviceCommandNotAvailable(handle); }
int Korvu_GetCfgIpAddress(int handle, const char16_t*, char*)
{
    return DeviceCommandNotAvailable(handle);
}

// ---- Modbus/TCP ------------------------------------------------------------------------------

int Korvu_ReadCoils(int handle, uint8_t, uint16_t, uint16_t, uint8_t*)
{
    return ModbusCommandNotAvailable(handle);
}
int Korvu_ReadRegs(int handle, uint8_t, uint16_t, uint16_t, uint16_t*)
{
    return ModbusCommandNotAvailable(handle);
}
int Korvu_WriteCoils(int handle, uint16_t, uint16_t, const uint8_t*)
{
    return ModbusCommandNotAvailable(handle);
}
int Korvu_WriteRegs(int handle, uint16_t, uint16_t, const uint16_t*)
{
    return ModbusCommandNotAvailable(handle);
}
int Korvu_SetUnitID(int handle, uint8_t) { return ModbusCommandNotAvailable(handle); }
int Korvu_GetUnitID(int handle, uint8_t*) { return ModbusCommandNotAvailable(handle); }

// ---- Local interfaces and MD5 ----------------------------------------------------------------

int Korvu_ListIF(uint16_t* count)
{
    return GuardedCall([&] { return korvu::ListInterfaces(count); });
}

int Korvu_GetIFInfoEx(uint16_t count, KorvuIfInfo* infos)
{
    return GuardedCall([&] { return korvu::GetInterfaceInfos(count, infos); });
}

int Korvu_SelectIFEx(uint16_t count, const KorvuIfInfo* infos, uint32_t index)
{
    return GuardedCall([&] { return korvu::SelectInterface(count, infos, index); });
}

int Korvu_MD5Gen(const uint8_t* data, uint32_t length, uint8_t* digest)
{
    korvu::Md5Digest(data, length, digest);
    return KORVU_OK;
}

int Korvu_MD5Gen_4_Ormet_Init(KorvuMd5Context* context)
{
    korvu::Md5Init(context);
    return KORVU_OK;
}

int Korvu_MD5Gen_4_Ormet_Set_Len(KorvuMd5Context* context, uint32_t* index, uint32_t length)
{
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
    korvu::Md5Final(context, digest);
    return KORVU_OK;
}

} // extern "C"
