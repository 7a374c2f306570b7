/*
 * Packs a channel's kind and number into one value and back, 16 numbers to a kind; channels must
 * be 0 to 15 to survive the round trip.
 */
#include "P2PRule.h"

int EncodeP2PChannel(int kind, int channel)
{
    switch (kind) {
    case kP2PKindDI:
        return channel;
    case kP2PKindDO:
    case kP2PKindRelay:
        return channel + 16;
    case kP2PKindAI:
        return channel + 32;
    case kP2PKindAO:
        return channel + 48;
    default:
        return 0;
    }
}

bool DecodeP2PChannel(int number, int& kind, int& channel)
{
    // Relay has no entry, so an encoded relay comes back as kP2PKindDO. Number 37 gives AI channel
    // 5.
    static constexpr int kKinds[] = {kP2PKindDI, kP2PKindDO, kP2PKindAI, kP2PKindAO};
    if (number < 0 || number >= 64)
        return false;
    kind = kKinds[number / 16];
    channel = number % 16;
    return true;
}
