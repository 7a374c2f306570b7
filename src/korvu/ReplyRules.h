#pragma once
// The reply rules the device commands share, as pure functions over a reply payload, so every
// case is tested without a socket.

#include <cstddef>
#include <cstdint>

namespace korvu {

// Status-only: 2004 when either status byte is nonzero (the device's value is not returned);
// a reply under 2 bytes counts as status 0.
int StatusOnlyRule(const uint8_t* reply, size_t length);
// Status-as-result: the nonzero status word itself; a reply under 2 bytes counts as status 0.
int StatusAsResultRule(const uint8_t* reply, size_t length);

struct ListShape {
    size_t head;      // bytes before the entries; the count is its last 16-bit field
    size_t entrySize;
    size_t limit;     // most entries the caller's record holds
    size_t minimum;   // shortest acceptable reply
    bool statusWord;  // the head starts with a status word
};

// List rule: 2004 for a nonzero status or a short reply, 4013 for a count above the limit
// (checked before anything is copied), 2004 when the length is not head + count x entry size;
// then the head and the entries go to record (at least head + limit x entrySize bytes).
int ListRule(const uint8_t* reply, size_t length, const ListShape& shape, uint8_t* record);

} // namespace korvu
