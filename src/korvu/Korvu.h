#ifndef KORVU_H
#define KORVU_H
/*
 * Korvu: the device-protocol library. Every exchange between the workstation and a device
 * (framed commands over TCP, forwarding through gateways, file transfer, the edge controller's
 * login, a Modbus/TCP client) goes through the functions below.
 *
 * Conventions
 * - Every function returns an int: KORVU_OK (0) or one code of the result table below.
 * - Handles: 10001 and up name device connections, 20001 and up Modbus/TCP connections
 *   (ports 502). A closed handle may later name a newer connection.
 * - Every call blocks its thread until the device answers or the connection's time-out passes.
 *   One handle is used by one thread at a time; different handles run in parallel.
 * - Narrow text is zero-terminated text in the system code page; wide paths are UTF-16
 *   (const char16_t*). All multi-byte device-protocol fields are little-endian.
 * - Output arguments are written only as far as the operation got; on failure they may be
 *   partly written. Caller-owned buffers must be at least the size stated.
 * - The library starts nothing: Korvu_Init and Korvu_Exit only keep a start count.
 */

#include <stddef.h>
#include <stdint.h>
#if !defined(__cplusplus)
#if defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#include <uchar.h>
#else
/* C99 has no <uchar.h>; C11 defines char16_t as this same type. */
typedef uint_least16_t char16_t;
#endif
#endif

/* The library's version. The major number is the one in the shared library's name
 * (libkorvu.so.1); it changes only when a program built against an older header could break. */
#define KORVU_VERSION_MAJOR 1
#define KORVU_VERSION_MINOR 0
#define KORVU_VERSION_PATCH 0

#if defined(KORVU_BUILDING_LIBRARY)
#define KORVU_API __attribute__((visibility("default")))
#else
#define KORVU_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Result codes -------------------------------------------------------------------------- */
#define KORVU_OK 0
#define KORVU_E_INTERNAL (-1)              /* Korvu_Exit without Korvu_Init; out of memory */
#define KORVU_FILE_NOT_FOUND 1             /* the device has no such file (file transfer) */
#define KORVU_E_MODBUS_EXCEPTION_BASE 1000 /* 1000 + n: Modbus exception reply with code n */
#define KORVU_E_MODBUS_ADDRESS_ZERO 1002   /* Modbus addresses count from 1 */
#define KORVU_E_TIMEOUT 2001               /* connect, send or reply not complete in time */
#define KORVU_E_SOCKET_LAYER 2002          /* socket layer not available */
#define KORVU_E_SOCKET 2003                /* socket not created, made non-blocking or bound */
#define KORVU_E_BAD_REPLY 2004             /* reply malformed, unexpected or failure status;
                                              also a request too long to send */
#define KORVU_E_CLOSED 2005                /* peer closed the connection, or socket error */
#define KORVU_E_MODBUS_8133 2007           /* Modbus exception 1 to address bytes 0x81 0x33 */
#define KORVU_E_HANDLE 4002                /* handle out of range or naming no open connection */
#define KORVU_E_LIST_SHORT 4007            /* reply too short for its list */
#define KORVU_E_LIST_COUNT 4013            /* list count in a reply above its limit */
#define KORVU_E_FILE_ACCESS 0x8001         /* the local file cannot be opened, read or written */
#define KORVU_E_IF_TABLE 0x8050            /* local interface tables cannot be read */
#define KORVU_E_IF_INDEX 0x8051            /* no interface with the given index */
#define KORVU_E_NOT_SUPPORTED 0x8100       /* device: function not available */
#define KORVU_E_BUSY 0x8101                /* device: busy processing */
#define KORVU_E_Q8810_ACCOUNT 0x8013       /* edge controller refuses the account setting */
#define KORVU_E_Q8810_DECRYPT (-142)       /* edge-controller reply or file cannot be decrypted */
#define KORVU_E_Q8810_ENCRYPT (-143)       /* request cannot be encrypted; no encrypted record */
#define KORVU_E_Q8810_JSON (-144)          /* reply is no JSON object with an integer "result" */
#define KORVU_E_Q8810_LOGIN (-145)         /* the edge controller refuses the login */
/* Any other nonzero value is a device status word passed through unchanged (0x8000 to 0x8119). */

#define KORVU_DEVICE_HANDLE_FIRST 10001
#define KORVU_DEVICE_HANDLE_LAST 19999
#define KORVU_MODBUS_HANDLE_FIRST 20001
#define KORVU_MODBUS_HANDLE_LAST 29999
#define KORVU_MODBUS_PORT 502

#define KORVU_MAX_REPLY 4400           /* the largest reply frame, and reply areas of this size */
#define KORVU_MAX_REQUEST_PAYLOAD 4398 /* the largest request payload */
#define KORVU_CHANNEL_DATA_MIN 4387    /* data area of Korvu_ReadChannelStatus */
#define KORVU_PROGRESS_PAYLOAD 32      /* payload area of Korvu_GetFwUpgradePpercentage */
#define KORVU_RELEASE_DATE_SIZE 50
#define KORVU_ACCOUNT_ENTRIES 32
#define KORVU_LIST_LIMIT 50
#define KORVU_VOPC_LIST_LIMIT 10

/* ---- Records --------------------------------------------------------------------------------
 * Records without pointers have the same size on every platform; their sizes are asserted
 * below. SettingItem, KorvuSystemLogSetting and KorvuVopcLogQuery hold a pointer and so are
 * larger on 64-bit systems than in the 32-bit form (8, 756 and 88 bytes there).
 */

/* Laid out like SYSTEMTIME; the day of week is not sent. */
typedef struct DeviceDateTime {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
} DeviceDateTime;

typedef struct KorvuMacAddress {
    uint8_t bytes[6];
} KorvuMacAddress;

/* State byte and percent byte handed to a TransferCallback. States: 1 running with more to
 * come, 0 finished, 2 question whether to transfer an identical file again; the callback answers
 * by writing 0xF1 (transfer again) or anything else (keep) into state. */
typedef struct TransferProgress {
    uint8_t state;
    uint8_t percent;
} TransferProgress;

/* Called on the caller's thread inside the transfer; size is always 2. */
typedef void (*TransferCallback)(TransferProgress* progress, int size);

/* TransferDecision values of Korvu_GetFileInfo. */
#define KORVU_TRANSFER_CONTINUE 0
#define KORVU_TRANSFER_IDENTICAL 1
#define KORVU_TRANSFER_FROM_START 2

typedef struct AccountEntry {
    uint8_t nameLength;
    uint8_t passwordLength;
    char name[65];
    char password[65];
} AccountEntry;

/* One setting for Korvu_SetNetworkSetting and Korvu_SetString; holds a pointer. */
typedef struct SettingItem {
    uint8_t id;
    uint8_t length;
    const uint8_t* data;
} SettingItem;

typedef struct KorvuFileAttribute {
    uint16_t value;
    uint8_t flag;
} KorvuFileAttribute;

/* Reply lists, copied from the device's reply with the same layout. */
typedef struct KorvuIecInfo {
    uint16_t status;
    uint16_t count;
    uint8_t entries[KORVU_LIST_LIMIT][8];
} KorvuIecInfo;

typedef struct KorvuIecInfoByIxl {
    uint16_t status;
    uint16_t count;
    uint8_t entries[KORVU_LIST_LIMIT][265];
} KorvuIecInfoByIxl;

typedef struct KorvuConfigErrors {
    uint16_t count;
    uint8_t entries[KORVU_LIST_LIMIT][6];
} KorvuConfigErrors;

typedef struct KorvuSystemLogEnableList {
    uint16_t status;
    uint16_t value;
    uint16_t count;
    uint8_t entries[KORVU_LIST_LIMIT][14];
} KorvuSystemLogEnableList;

typedef struct KorvuSystemLogEnableResult {
    uint16_t status;
    uint16_t value;
    uint16_t count;
    uint8_t entries[KORVU_LIST_LIMIT][4];
} KorvuSystemLogEnableResult;

/* Passed by value; holds a pointer to the caller's result record. */
typedef struct KorvuSystemLogSetting {
    uint16_t count;
    uint8_t entries[KORVU_LIST_LIMIT][15];
    KorvuSystemLogEnableResult* result;
} KorvuSystemLogSetting;

typedef struct KorvuVopcLogIndexResult {
    uint16_t status;
    uint16_t count;
    uint8_t entries[KORVU_VOPC_LIST_LIMIT][4];
} KorvuVopcLogIndexResult;

/* Passed by value; holds a pointer to the caller's result record. */
typedef struct KorvuVopcLogQuery {
    uint16_t count;
    uint8_t entries[KORVU_VOPC_LIST_LIMIT][8];
    KorvuVopcLogIndexResult* result;
} KorvuVopcLogQuery;

/* One usable local interface address. */
typedef struct KorvuIfInfo {
    uint32_t index;          /* the system's interface index */
    char ip[16];             /* dotted IPv4 text, zero-terminated */
    uint8_t mac[6];          /* the interface's physical address */
    char description[256];   /* the interface's name, zero-terminated */
    uint32_t type;           /* 6 Ethernet, 71 IEEE 802.11 */
    uint16_t addressFlags;   /* 0x1 primary, 0x4 dynamic */
} KorvuIfInfo;

/* Incremental MD5 state; the caller owns it. */
typedef struct KorvuMd5Context {
    uint32_t bitCountLow;
    uint32_t bitCountHigh;
    uint32_t state[4];
    uint8_t buffer[64];
    uint8_t digest[16]; /* copy of the last result */
} KorvuMd5Context;

#if defined(__cplusplus)
#define KORVU_STATIC_ASSERT(c, m) static_assert(c, m)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define KORVU_STATIC_ASSERT(c, m) _Static_assert(c, m)
#else
/* C99: an array type of negative size stops the compile. */
#define KORVU_STATIC_ASSERT_JOIN2(a, b) a##b
#define KORVU_STATIC_ASSERT_JOIN(a, b) KORVU_STATIC_ASSERT_JOIN2(a, b)
#define KORVU_STATIC_ASSERT(c, m) \
    typedef char KORVU_STATIC_ASSERT_JOIN(korvu_static_assert_, __LINE__)[(c) ? 1 : -1]
#endif
KORVU_STATIC_ASSERT(sizeof(DeviceDateTime) == 16, "DeviceDateTime is 16 bytes");
KORVU_STATIC_ASSERT(sizeof(TransferProgress) == 2, "TransferProgress is 2 bytes");
KORVU_STATIC_ASSERT(sizeof(AccountEntry) == 132, "AccountEntry is 132 bytes");
KORVU_STATIC_ASSERT(sizeof(KorvuIfInfo) == 292, "KorvuIfInfo is 292 bytes");
KORVU_STATIC_ASSERT(sizeof(KorvuMd5Context) == 104, "KorvuMd5Context is 104 bytes");
KORVU_STATIC_ASSERT(sizeof(KorvuMacAddress) == 6, "KorvuMacAddress is 6 bytes");
KORVU_STATIC_ASSERT(sizeof(KorvuIecInfo) == 404, "KorvuIecInfo matches the reply layout");
KORVU_STATIC_ASSERT(sizeof(KorvuIecInfoByIxl) == 13254, "KorvuIecInfoByIxl matches the reply");
KORVU_STATIC_ASSERT(sizeof(KorvuConfigErrors) == 302, "KorvuConfigErrors matches the reply");
KORVU_STATIC_ASSERT(sizeof(KorvuSystemLogEnableList) == 706, "matches the reply layout");
KORVU_STATIC_ASSERT(sizeof(KorvuSystemLogEnableResult) == 206, "matches the reply layout");
KORVU_STATIC_ASSERT(sizeof(KorvuVopcLogIndexResult) == 44, "matches the reply layout");

/* ---- Library --------------------------------------------------------------------------------*/

/* Counts a start. Always 0. */
KORVU_API int Korvu_Init(void);
/* Counts a stop: 0, or -1 when there were more stops than starts. Closes no connection. */
KORVU_API int Korvu_Exit(void);
/* Opens a connection to ip:port, waiting at most timeoutMs for it; writes the handle to *handle.
 * Port 502 gives a Modbus/TCP connection (unit id 1), any other a device connection. Binds to the
 * interface chosen with Korvu_SelectIFEx, if any. 0, 2001 (not connected in time, refused),
 * 2003 (socket or bind failed), -1 (handle null, or every handle of the range in use). */
KORVU_API int Korvu_Connect(const char* ip, int port, uint32_t timeoutMs, int* handle);
/* As Korvu_Connect; a targetMac of exactly 17 characters ("12:34:56:ab:cd:EF") switches
 * forwarding on: every request is relayed by the gateway at ip to that device. Any other text,
 * or null, leaves forwarding off. */
KORVU_API int Korvu_ConnectEx(const char* ip, int port, uint32_t timeoutMs, int* handle,
                              const char* targetMac);
/* Closes a connection of either range: 0 or 4002. */
KORVU_API int Korvu_Disconnect(int handle);

/* Replaces the protocol secrets that are build settings by default: the mask byte of credential
 * mode 2 and the edge controller's AES-256 key (32 bytes) and initialisation vector (16 bytes).
 * mask -1, a null key or a null iv keeps that value's build default. Never logged; the library
 * keeps its own copy. 0, or -1 for a mask outside -1 to 255. Outside the device table: the
 * program calls it once at start with its settings. */
KORVU_API int Korvu_SetProtocolSecrets(int mask, const uint8_t* key, const uint8_t* iv);

/* ---- Device control (device handles; 4002 for any other) -------------------------------------
 * Unless stated: 0, 4002, or a transport code 2001, 2004, 2005. */
KORVU_API int Korvu_Restart(int handle);                  /* 30002; nonzero status: 2004 */
KORVU_API int Korvu_Reset(int handle);                    /* 30003, factory defaults */
KORVU_API int Korvu_WarmReset(int handle);                /* 30009 */
KORVU_API int Korvu_RegisterToBootLoader(int handle);     /* 30018 */
KORVU_API int Korvu_IECReset(int handle);                 /* 30010; nonzero status is the result */
KORVU_API int Korvu_TimeSync(int handle, DeviceDateTime time); /* 30001 */
/* 30004: *state receives the device's state byte. */
KORVU_API int Korvu_CheckDeviceStatus(int handle, uint8_t query, uint8_t* state);
KORVU_API int Korvu_Calibration(int handle, uint8_t first, uint8_t second); /* 30008 */
/* 30007: count items of 4 bytes each; *status receives the 2-byte reply. */
KORVU_API int Korvu_UpgradeModelInfo(int handle, uint16_t count, const uint8_t* items,
                                     uint16_t* status);
KORVU_API int Korvu_LocateDevice(int handle, uint8_t on);                    /* 30600 */
KORVU_API int Korvu_SendClientTypeToDevice(int handle, uint8_t clientType);  /* 30604 */
KORVU_API int Korvu_ClearMemory(int handle, uint8_t area);                   /* 30606 */
/* Waits for the progress frame 30019 the device sends during a firmware upgrade; payload area of
 * KORVU_PROGRESS_PAYLOAD bytes. */
KORVU_API int Korvu_GetFwUpgradePpercentage(int handle, uint8_t* payload);

/* ---- Device information --------------------------------------------------------------------*/
/* 30100: data area of at least KORVU_CHANNEL_DATA_MIN bytes. */
KORVU_API int Korvu_ReadChannelStatus(int handle, uint8_t first, uint8_t second, uint16_t* value,
                                      uint8_t* data);
/* 30101: count items of 8 bytes; results receives count 16-bit item results. */
KORVU_API int Korvu_WriteChannelStatus(int handle, uint16_t count, const uint8_t* items,
                                       uint16_t* results);
KORVU_API int Korvu_GetFileAttribute(int handle, const char* name, KorvuFileAttribute* attribute);
KORVU_API int Korvu_SetFileAttribute(int handle, const char* name,
                                     const KorvuFileAttribute* attribute);
KORVU_API int Korvu_IECGetInfo(int handle, KorvuIecInfo* info);             /* 30011 */
KORVU_API int Korvu_IECGetInfoByIXL(int handle, KorvuIecInfoByIxl* info);   /* 30015 */
KORVU_API int Korvu_GetConfigErrors(int handle, KorvuConfigErrors* errors); /* 30014 */
KORVU_API int Korvu_SystemLogGetEnable(int handle, KorvuSystemLogEnableList* list); /* 30012 */
KORVU_API int Korvu_SystemLogSetEnable(int handle, KorvuSystemLogSetting setting); /* 30013 */
KORVU_API int Korvu_GetVOPCLogRetrieveFileIndex(int handle, KorvuVopcLogQuery query); /* 30016 */
/* 30017: date area of KORVU_RELEASE_DATE_SIZE bytes. */
KORVU_API int Korvu_GetConfigReleaseDate(int handle, uint8_t* date);
KORVU_API int Korvu_CheckDeviceMACExist(int handle, KorvuMacAddress mac, uint16_t* result);

/* ---- Accounts -------------------------------------------------------------------------------
 * Mode 2 masks name and password with a byte shared with the device firmware: obfuscation only,
 * not protection. Name and password hold at most 65 bytes each (longer: 2004, nothing sent);
 * a reply other than 2 bytes is 2004; a nonzero status word is the result and *status. */
KORVU_API int Korvu_VerifyUserNamePwd(int handle, uint8_t mode, uint8_t nameLength,
                                      uint8_t passwordLength, const char* name,
                                      const char* password, uint16_t* status);
KORVU_API int Korvu_SetUserNamePwd(int handle, uint8_t mode, uint8_t nameLength,
                                   uint8_t passwordLength, const char* name, const char* password,
                                   uint16_t* status);
KORVU_API int Korvu_AddUserNamePwd(int handle, uint8_t mode, uint8_t nameLength,
                                   uint8_t passwordLength, const char* name, const char* password,
                                   uint16_t* status);
/* entries: KORVU_ACCOUNT_ENTRIES records; at most that many are filled, *count receives the
 * count the device announced. An entry whose name or password is longer than 65 bytes: 2004. */
KORVU_API int Korvu_GetUserNamePwd(int handle, uint8_t selector, uint16_t* count,
                                   AccountEntry* entries);

/* ---- Settings -------------------------------------------------------------------------------*/
KORVU_API int Korvu_SetNetworkSetting(int handle, uint8_t flag, uint8_t count,
                                      const SettingItem* items, uint16_t* status);
KORVU_API int Korvu_SetString(int handle, uint8_t count, const SettingItem* items,
                              uint16_t* results);

/* ---- Pass-through and gateway ---------------------------------------------------------------*/
/* reply: at least KORVU_MAX_REPLY bytes; receives the reply payload, status bytes first, also on
 * failure. 0; 0x8100 (not supported, or a reply under 2 bytes); 0x8101 (busy); 2004 (any other
 * nonzero status, or a payload over KORVU_MAX_REQUEST_PAYLOAD bytes). */
KORVU_API int Korvu_SendCmdDirectly(int handle, uint16_t command, const uint8_t* payload,
                                    uint32_t payloadLength, uint8_t* reply, uint32_t* replyLength);
/* mac: 6 bytes; frame: one complete inner frame; reply: at least KORVU_MAX_REPLY bytes. */
KORVU_API int Korvu_SendCmdByGateway(int handle, const uint8_t* mac, const uint8_t* frame,
                                     uint32_t frameLength, uint8_t* reply, uint32_t* replyLength);
KORVU_API int Korvu_SetByGatewayEnable(int handle, int32_t enable);
KORVU_API int Korvu_SetByGatewayMacAddress(int handle, const uint8_t* mac);

/* ---- Files ----------------------------------------------------------------------------------
 * Transfers resume: the device's length and MD5 digest of its copy decide whether to continue
 * after the shared part, start again, or (files identical) ask the callback. Downloads write each
 * chunk to the local file as it arrives, so an interrupted download keeps what came. Results
 * beyond the common ones: 1 (the device has no such file), 0x8001 (the local file cannot be
 * opened, read or written; an upload then sends nothing), 2004 (a download that ends before the
 * device's length arrived: the part is kept for the next call), a device status word. */
KORVU_API int Korvu_GetFileInfo(int handle, const char* localPath, const char* deviceName,
                                uint8_t kind, uint16_t* decision);
KORVU_API int Korvu_DownloadFile(int handle, const char* localPath, const char* deviceName,
                                 uint8_t kind, TransferCallback callback);
KORVU_API int Korvu_UploadFile(int handle, const char* localPath, const char* deviceName,
                               uint8_t kind, TransferCallback callback);
KORVU_API int Korvu_DownloadFile_Ex(int handle, const char16_t* localPath, const char* deviceName,
                                    uint8_t kind, TransferCallback callback);
KORVU_API int Korvu_UploadFile_Ex(int handle, const char16_t* localPath, const char* deviceName,
                                  uint8_t kind, TransferCallback callback);
KORVU_API int Korvu_UploadFile_Ormet_Ex(int handle, const char16_t* localPath,
                                        const char* deviceName, uint8_t kind,
                                        TransferCallback callback);
KORVU_API int Korvu_DownloadFile_Retrieve_Log(int handle, const char16_t* localPath,
                                              const char16_t* deviceName, uint8_t kind,
                                              uint16_t chunkSize, uint32_t* firstValue,
                                              uint32_t* secondValue, TransferCallback callback);
KORVU_API int Korvu_DeleteFileAndFolder(int handle, const char* deviceName);

/* ---- Edge controller ------------------------------------------------------------------------*/
KORVU_API int Korvu_LoginQ8810(int handle, const char* password);
KORVU_API int Korvu_GetAccountCfgQ8810(int handle, void* ignored);
KORVU_API int Korvu_SetAccountCfgQ8810(int handle, const char* password);
/* ip: at least 16 bytes; receives a dotted IPv4 address of at most 15 characters and a zero.
 * -143 for a file without an encrypted record, a malformed file or no valid address in it;
 * -142 when no encrypted record could be decrypted. */
KORVU_API int Korvu_GetCfgIpAddress(int handle, const char16_t* path, char* ip);

/* ---- Modbus/TCP (Modbus handles; 4002 for any other) ----------------------------------------*/
KORVU_API int Korvu_ReadCoils(int handle, uint8_t functionCode, uint16_t address, uint16_t count,
                              uint8_t* bits);
KORVU_API int Korvu_ReadRegs(int handle, uint8_t functionCode, uint16_t address, uint16_t count,
                             uint16_t* values);
KORVU_API int Korvu_WriteCoils(int handle, uint16_t address, uint16_t count, const uint8_t* bits);
KORVU_API int Korvu_WriteRegs(int handle, uint16_t address, uint16_t count,
                              const uint16_t* values);
KORVU_API int Korvu_SetUnitID(int handle, uint8_t unitId);
KORVU_API int Korvu_GetUnitID(int handle, uint8_t* unitId);

/* ---- Local interfaces (no handle) -----------------------------------------------------------
 * Usable: not loopback, running, with an IPv4 address. */
/* Number of usable interfaces, each once however many addresses it has: 0 or 0x8050. */
KORVU_API int Korvu_ListIF(uint16_t* count);
/* Fills at most count records, one per usable address: 0 or 0x8050. */
KORVU_API int Korvu_GetIFInfoEx(uint16_t count, KorvuIfInfo* infos);
/* Chooses the interface whose records carry index for connections opened afterwards. The
 * selection is cleared first; a null array leaves it cleared (0); no match: 0x8051. */
KORVU_API int Korvu_SelectIFEx(uint16_t count, const KorvuIfInfo* infos, uint32_t index);

/* ---- MD5 (RFC 1321; no handle, always 0) ----------------------------------------------------*/
KORVU_API int Korvu_MD5Gen(const uint8_t* data, uint32_t length, uint8_t* digest /* 16 */);
/* Digest of data whose total length is known first: Init, Set_Len(total) once, Update with the
 * bytes in order (passing back the index Set_Len wrote), Final. */
KORVU_API int Korvu_MD5Gen_4_Ormet_Init(KorvuMd5Context* context);
KORVU_API int Korvu_MD5Gen_4_Ormet_Set_Len(KorvuMd5Context* context, uint32_t* index,
                                           uint32_t length);
KORVU_API int Korvu_MD5Gen_4_Ormet_Update(KorvuMd5Context* context, uint32_t* index,
                                          const uint8_t* data, uint32_t length);
KORVU_API int Korvu_MD5Gen_4_Ormet_Final(KorvuMd5Context* context, uint8_t* digest /* 16 */);

#ifdef __cplusplus
}
#endif

#endif /* KORVU_H */
