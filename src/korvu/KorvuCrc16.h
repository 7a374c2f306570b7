#ifndef KORVU_CRC16_H
#define KORVU_CRC16_H
/* CRC-16/MODBUS (reflected polynomial 0xA001, initial value 0xFFFF, no final inversion), the
 * check value of every device-protocol frame. Qt-free C, shared by the frame layer. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The CRC of length bytes; on the wire its low byte goes first. */
uint16_t Crc16Modbus(const uint8_t* bytes, size_t length);

#ifdef __cplusplus
}
#endif

#endif
