#pragma once
// The one Korvu export the common layer calls directly. It is provided by whichever library
// the program links: the device-protocol library itself, or a test's stand-in.

#include <cstdint>

extern "C" {
// Sends a command with its payload and receives the reply. reply must hold 4400 bytes: the
// library copies up to that many (nothing when the reply has 8192 bytes or more). *replyLen gets
// the whole reply length, status bytes included. 0 for the device status 00 00, 0x8100 and
// 0x8101 for 00 81 and 01 81, 4002 for an unknown handle, 2004 for any other status.
int Korvu_SendCmdDirectly(int handle, uint16_t cmd, const uint8_t* payload, uint32_t payloadLen, uint8_t* reply,
                          uint32_t* replyLen);
}
