#pragma once
/* CRC-16/MODBUS (reflected polynomial 0x8005, initial value 0xFFFF, no final XOR).
 * C linkage, no Qt: the configuration container and the device-protocol frames share it. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The check bytes over length bytes of data in the order Modbus RTU transmits them:
 * *bytCRCHi gets the byte sent first (the CRC value's low byte), *bytCRCLo the second (its high
 * byte). For the ASCII digits "123456789" they are 0x37 and 0x4B. Either output may be null. */
void modbus_rtu_crc16(const uint8_t* data, size_t length, uint8_t* bytCRCHi, uint8_t* bytCRCLo);

/* The same CRC as one value (first byte in the low half): 0x4B37 for "123456789". */
uint16_t modbus_rtu_crc16_value(const uint8_t* data, size_t length);

#ifdef __cplusplus
}
#endif
