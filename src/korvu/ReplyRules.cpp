/*
 * Turns a reply payload into a result code, by its status word alone or by checking the shape of a
 * list before copying it out.
 */
#include "ReplyRules.h"

#include "Korvu.h"
#include "KorvuFrame.h"

#include <algorithm>
#include <cstring>

namespace korvu {

namespace {

uint16_t StatusWord(const uint8_t* reply, size_t length)
{
    // A missing byte reads as 0, so an empty reply gives status 0; bytes 01 02 give 0x0201.
    uint8_t low = length > 0 ? reply[0] : 0;
    uint8_t high = length > 1 ? reply[1] : 0;
    return static_cast<uint16_t>(low | high << 8);
}

} // namespace

int StatusOnlyRule(const uint8_t* reply, size_t length)
{
    return StatusWord(reply, length) != 0 ? KORVU_E_BAD_REPLY : KORVU_OK;
}

int StatusAsResultRule(const uint8_t* reply, size_t length)
{
    return StatusWord(reply, length);
}

int ListRule(const uint8_t* reply, size_t length, const ListShape& shape, uint8_t* record)
{
    if (shape.statusWord && length >= 2 && StatusWord(reply, length) != 0)
        return KORVU_E_BAD_REPLY;
    // The count field must be present whatever minimum the command names.
    if (length < std::max(shape.minimum, shape.head))
        return KORVU_E_BAD_REPLY;
    size_t count = ReadLe16(reply + shape.head - 2);
    if (count > shape.limit)
        return KORVU_E_LIST_COUNT;
    // With head 4, entries of 8 bytes and count 3, only a reply of 28 bytes passes.
    if (length != shape.head + count * shape.entrySize)
        return KORVU_E_BAD_REPLY;
    std::memcpy(record, reply, length);
    return KORVU_OK;
}

} // namespace korvu
