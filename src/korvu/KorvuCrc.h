#pragma once
// The CRC-16/MODBUS of the frames (reflected polynomial 0xA001, start 0xFFFF, no final XOR).
// Every request and reply of a file transfer runs a whole chunk through it, so it takes eight
// bytes per step; the values are those of modbus_rtu_crc16_value, which tests check over every
// length and alignment a frame can have.

#include <cstddef>
#include <cstdint>

namespace korvu {

// The CRC over length bytes, first frame byte in the low half (0x4B37 for "123456789").
uint16_t FrameCrc16(const uint8_t* data, size_t length);

} // namespace korvu
