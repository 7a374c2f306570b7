#pragma once
// Asks a connected device for its own search answer, for devices added by address and for
// mass deployment.

#include "Dalvo.h"

#include <cstddef>
#include <cstdint>

inline constexpr uint16_t kCmdGetSearchRecord = 30605;
// The most reply bytes Korvu copies into the caller's area, and the reply length from which
// it copies nothing.
inline constexpr size_t kKorvuReplyArea = 4400;
inline constexpr uint32_t kKorvuNoCopyLength = 8192;

// Sends command 30605 on the open connection and parses the reply into *record.
// A non-zero Korvu status is returned as it is, with the record untouched. Otherwise the
// record is cleared and filled by Dalvo_SearchParsing from the reply's third byte, and the
// parser's result is returned (0 when the record is filled). A reply longer than Korvu copies
// is parsed only as far as it was copied; one it did not copy at all, and a null record, give
// DALVO_ERR_BAD_RECORD.
int GetModuleListBySearchCmd(int handle, MODULE_LIST* record);
