#pragma once
// The target-MAC text of Korvu_ConnectEx ("12:34:56:ab:cd:EF").

#include <cstdint>

namespace korvu {

// True for a text of exactly 17 characters, read as hex pairs at 0, 3, 6, 9, 12 and 15 (the
// separators are not looked at; a character that is no hex digit counts as 0).
bool ParseTargetMac(const char* text, uint8_t* mac);

} // namespace korvu
