#pragma once
/* The progress record and callback type of the device-protocol library's file transfers, as its
 * C interface defines them. Plain C, no Qt: the transfer callback of the device tools and the
 * test stand-in for the library share it. */

#include <stdint.h>

#ifndef KORVU_TRANSFER_TYPES_DEFINED
#define KORVU_TRANSFER_TYPES_DEFINED
#ifdef __cplusplus
extern "C" {
#endif
/* The two-byte record a file transfer hands to its callback: state 1 running, 0 finished,
 * 2 asking whether an identical file is to be sent again (answered by writing 0xF1 into state). */
typedef struct TransferProgress {
    uint8_t state;
    uint8_t percent;
} TransferProgress;

/* Called on the caller's thread, inside the transfer; size is always 2. */
typedef void (*TransferCallback)(TransferProgress* progress, int size);
#ifdef __cplusplus
}
#endif
#endif
