/*
 * Reads a MAC text of fixed layout into six bytes.
 */
#include "TargetMac.h"

#include <cstring>

namespace korvu {

namespace {

uint8_t HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    return 0;
}

} // namespace

bool ParseTargetMac(const char* text, uint8_t* mac)
{
    if (!text || std::strlen(text) != 17)
        return false;
    // Pair i starts at 3 * i, so the last one takes characters 15 and 16, the end of the text.
    for (int i = 0; i < 6; ++i)
        mac[i] = static_cast<uint8_t>(HexDigit(text[i * 3]) << 4 | HexDigit(text[i * 3 + 1]));
    return true;
}

} // namespace korvu
