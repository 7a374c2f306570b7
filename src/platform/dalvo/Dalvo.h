/* Dalvo: the workstation side of the device search, the interface choice, the address table
 * and the register session of K3100 devices. C interface; every call returns 0 or a code below.
 *
 * Search (Dalvo_AutoSearch): one UDP datagram, a device-protocol frame of command 30605 with the
 * payload u16 type, u8 value, u8 0, sent to port 10124 at the broadcast address of the selected
 * interface (only when one is selected, is not loopback and has a broadcast address) and to every
 * unicast address of Profile.ini [Dalvo] SearchTargets ("a.b.c.d" or "a.b.c.d:port", separated by
 * commas, semicolons or blanks). The request goes out again at half the time-out. A device answers
 * with a frame of the same sequence and command whose payload is 00 00 and its search answer. */
#ifndef PLEXARO_DALVO_H
#define PLEXARO_DALVO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. */
#define DALVO_OK 0
#define DALVO_ERR_BAD_RECORD 6006 /* a search answer that is short, inconsistent or missing */
#define DALVO_ERR_BAD_ADDRESS 6001 /* an IPv4 text that is missing or no dotted quad */
#define DALVO_ERR_NO_MAC 6002      /* the address-table entry lacks its MAC */
#define DALVO_ERR_KERNEL 5001      /* the system refused the neighbour entry */
#define DALVO_ERR_IF_TABLE 0x8050  /* the interface table cannot be read */
#define DALVO_ERR_IF_INDEX 0x8051  /* no interface with the given index */
#define DALVO_ERR_SOCKET 2003      /* a socket cannot be created or bound */
#define DALVO_ERR_ARGUMENT (-1)    /* a required pointer is null, or Exit without Init */
#define DALVO_ERR_HANDLE 4002      /* no open register session has this handle */
#define DALVO_ERR_PASSWORD 2007    /* the device refuses the session's password */
#define DALVO_ERR_NOT_SUPPORTED 0x8100 /* the call is not offered */
#define DALVO_ERR_SESSIONS 0x8110  /* every register session is in use */

#define DALVO_SEARCH_PORT 10124
#define DALVO_SEARCH_COMMAND 30605
#define DALVO_MAX_ANSWERS 256
#define DALVO_MAX_SESSIONS 16
#define DALVO_MAX_PASSWORD_REGS 16
#define DALVO_PASSWORD_REGISTER 0x8133 /* wire address of the password block */

#define DALVO_MAX_SLOTS 32

#pragma pack(push, 1)
/* One expansion slot of a search answer. */
typedef struct MODULE_SLOT {
    uint16_t ModHwId;     /* product id of the module */
    uint8_t Reserved[4];  /* carried unchanged */
} MODULE_SLOT;

/* The search answer of one device: 337 bytes, multi-byte fields little-endian, texts
 * NUL-terminated in the system code page. */
typedef struct MODULE_LIST {
    char ServerName[60];        /* @0 */
    uint16_t FWVersion;         /* @60 firmware version word */
    uint16_t ModHwId;           /* @62 product id */
    char IP[16];                /* @64 dotted IPv4 text of the first interface */
    uint8_t MAC[6];             /* @80 */
    uint8_t Reserved1[22];      /* @86 carried unchanged */
    char IP2[16];               /* @108 second interface */
    uint8_t MAC2[6];            /* @124 */
    uint8_t UseSecond;          /* @130 non-zero: the device is addressed by IP2 */
    uint16_t SlotCount;         /* @131 valid entries of Slots */
    int32_t LockMode;           /* @133 flag */
    int32_t NewHW;              /* @137 flag: new hardware */
    int32_t ExpMode;            /* @141 flag: expansion mode */
    MODULE_SLOT Slots[DALVO_MAX_SLOTS]; /* @145 */
} MODULE_LIST;

/* One usable interface address: the layout of Korvu's KorvuIfInfo without its padding. */
typedef struct DalvoIfInfo {
    uint32_t index;        /* @0 the system's interface index */
    char ip[16];           /* @4 dotted IPv4 text, zero-terminated */
    uint8_t mac[6];        /* @20 */
    char description[256]; /* @26 the interface's name, zero-terminated */
    uint32_t type;         /* @282 6 Ethernet, 71 IEEE 802.11 */
    uint16_t addressFlags; /* @286 0x1 primary, 0x4 dynamic */
} DalvoIfInfo;
#pragma pack(pop)

/* ---- Library ---- */
/* Counts a start; always 0. Safe from several threads. */
int Dalvex_Init(void);
/* Counts a stop: 0, or -1 when there were more stops than starts. The last stop closes every
 * register session. */
int Dalvex_Exit(void);

/* ---- Interfaces: the same usable interfaces and texts as Korvu_ListIF / Korvu_GetIFInfoEx ---- */
/* Number of usable interfaces (0 when there is none): 0, -1 for a null count. */
int Dalvo_ListIF(uint16_t* count);
/* Fills at most count records (count * 288 bytes), one per usable address; unused records are
 * zeroed. 0 (also for count 0), -1 for a null array with a non-zero count. */
int Dalvo_GetIFInfoEx(uint16_t count, DalvoIfInfo* infos);
/* Selects the interface whose records carry index for later searches and table entries; the
 * selection is cleared first. 0, or 0x8051 when no record carries the index. */
int Dalvo_SelectIFEx(uint16_t count, const DalvoIfInfo* infos, uint32_t index);

/* ---- Search ---- */
/* Searches for timeoutMs (at least 1 ms) and writes up to 256 distinct answers (by MAC, in the
 * order received) to records, which has room for 256; *count is the number written. Malformed
 * answers, answers of another sequence or command, a nonzero status or an inconsistent record
 * are dropped. 0, -1 for a null argument, 2003 when no socket can be opened. */
int Dalvo_AutoSearch(uint16_t type, uint8_t value, uint32_t timeoutMs, uint16_t* count,
                     MODULE_LIST* records);

/* ---- Address table ---- */
/* Binds ip to the 6-byte mac: kept in the library's table and, when the selected interface is not
 * loopback and the process may change the system's neighbour table, as a permanent neighbour
 * entry there. 0, 6001 (ip no dotted quad), 6002 (mac null), 5001 (the system refused). */
int Dalvo_TableAdd(const char* ip, const uint8_t* mac);
/* Removes the entry of ip: 0, 6001, 5001. Removing an address that has no entry is 0. */
int Dalvo_TableDel(const char* ip);

/* ---- K3100 register session (Modbus/TCP) ----
 * A session is a Modbus/TCP connection of Korvu's connection table, spoken through Korvu's
 * client: its handle is one of Korvu's Modbus handles. Dalvo's calls take only the handles
 * Dalvo opened. Register numbers count from 1 as Korvu's do; register n is wire address n - 1. */
/* Connects to ip:port within timeoutMs and, when password is not empty, sends it (FC 16, two
 * ASCII characters per register, zero-padded, at most 16 registers) to the block at wire address
 * 0x8133. The password goes only to that peer. 0 and *handle, -1, 2001, 2003, 2004, 2005,
 * 2007 (the device refuses the password), 0x8110 (16 sessions open). */
int Dalvex_K3K_Connect(const char* ip, int port, uint32_t timeoutMs, int* handle,
                       const char* password);
/* Writes count (1 to 123) registers from firstRegister with FC 16: 0, 4002, -1, 1002 (register 0),
 * 1000 + exception code, 2001, 2004, 2005. */
int Dalvo_WriteRegs_Ex(int handle, uint16_t firstRegister, uint16_t count, const uint16_t* values);
/* Reads count (1 to 125) registers with FC 3 into values: codes as Dalvo_WriteRegs_Ex. */
int Dalvo_ReadRegs_Ex(int handle, uint16_t firstRegister, uint16_t count, uint16_t* values);
/* Closes the session: 0 or 4002. */
int Dalvex_Disconnect(int handle);
/* Not offered: 0x8100. */
int Dalvo_Restart(int handle);
int Dalvo_Reset(int handle);

/* Fills *record from a device's search answer (the payload of command 30605 after its two status
 * bytes). The length counts the reply as the device sent it, status bytes included, so at most
 * length - 2 bytes are read from data. Fields of the record that the answer does not carry
 * keep their bytes.
 * Returns DALVO_OK, or DALVO_ERR_BAD_RECORD (record untouched) for a null argument, an answer
 * shorter than its fixed part or its slot list, or more than 32 slots. Texts are cut to their
 * field with a terminating zero. */
int Dalvo_SearchParsing(const uint8_t* data, int length, MODULE_LIST* record);

#ifdef __cplusplus
}
#endif

#endif
