/* Dalvo: the workstation side of the device search and address table. C interface.
 * This header holds the search-answer parsing; the search itself, the interface choice and the
 * address table join it with the device tools. */
#ifndef PLEXARO_DALVO_H
#define PLEXARO_DALVO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. */
#define DALVO_OK 0
#define DALVO_ERR_BAD_RECORD 6006 /* a search answer that is short, inconsistent or missing */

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
#pragma pack(pop)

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
