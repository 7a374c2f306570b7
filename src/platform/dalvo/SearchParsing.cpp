/*
 * Turns a device's search answer into a MODULE_LIST record. The length is checked against the
 * fixed part and the slot list first, then the fields are decoded into a local copy, which
 * replaces the caller's record as the last step. A refused answer leaves that record untouched.
 */
#include "Dalvo.h"

#include <bit>
#include <cstddef>
#include <cstring>

static_assert(sizeof(MODULE_LIST) == 337, "MODULE_LIST is the 337-byte record of the search");
static_assert(offsetof(MODULE_LIST, IP2) == 108 && offsetof(MODULE_LIST, SlotCount) == 131
              && offsetof(MODULE_LIST, LockMode) == 133 && offsetof(MODULE_LIST, Slots) == 145,
              "MODULE_LIST field offsets");
static_assert(std::endian::native == std::endian::little, "the record's fields are stored little-endian");

namespace {

// The search answer as a device sends it (little-endian).
enum : size_t {
    kAnswerServerName = 0,
    kAnswerFwVersion = 60,
    kAnswerModHwId = 62,
    kAnswerIp = 64,
    kAnswerMac = 80,
    kAnswerIp2 = 86,
    kAnswerMac2 = 102,
    kAnswerUseSecond = 108,
    kAnswerSlotCount = 109,
    kAnswerFlags = 110,
    kAnswerSlots = 111, // SlotCount u16 product ids
};
enum : uint8_t { kFlagLockMode = 1, kFlagNewHardware = 2, kFlagExpansionMode = 4 };
constexpr int kStatusBytes = 2;

uint16_t ReadU16(const uint8_t* p)
{
    // The low byte comes first: the bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

template <size_t N>
void CopyText(char (&field)[N], const uint8_t* source)
{
    // The last byte of the field is reserved for the terminator, so a source text that fills its
    // whole width still ends inside the field.
    std::memcpy(field, source, N - 1);
    field[N - 1] = 0;
}

} // namespace

extern "C" int Dalvo_SearchParsing(const uint8_t* data, int length, MODULE_LIST* record)
{
    if (!data || !record || length < kStatusBytes)
        return DALVO_ERR_BAD_RECORD;
    // The two status bytes follow the payload and are not part of it. An answer with 3 slots needs
    // 111 + 2 * 3 = 117 payload bytes, so length must be at least 119.
    const size_t available = static_cast<size_t>(length - kStatusBytes);
    if (available < kAnswerSlots)
        return DALVO_ERR_BAD_RECORD;
    const uint8_t slotCount = data[kAnswerSlotCount];
    if (slotCount > DALVO_MAX_SLOTS || available < kAnswerSlots + 2u * slotCount)
        return DALVO_ERR_BAD_RECORD;

    // Starting from the caller's record keeps the fields that the answer does not carry.
    MODULE_LIST out;
    std::memcpy(&out, record, sizeof out);
    CopyText(out.ServerName, data + kAnswerServerName);
    out.FWVersion = ReadU16(data + kAnswerFwVersion);
    out.ModHwId = ReadU16(data + kAnswerModHwId);
    CopyText(out.IP, data + kAnswerIp);
    std::memcpy(out.MAC, data + kAnswerMac, sizeof out.MAC);
    CopyText(out.IP2, data + kAnswerIp2);
    std::memcpy(out.MAC2, data + kAnswerMac2, sizeof out.MAC2);
    out.UseSecond = data[kAnswerUseSecond];
    out.SlotCount = slotCount;
    const uint8_t flags = data[kAnswerFlags];
    out.LockMode = (flags & kFlagLockMode) ? 1 : 0;
    out.NewHW = (flags & kFlagNewHardware) ? 1 : 0;
    out.ExpMode = (flags & kFlagExpansionMode) ? 1 : 0;
    // Entries past slotCount are cleared, so ids from an earlier answer do not linger.
    for (int i = 0; i < DALVO_MAX_SLOTS; ++i)
        out.Slots[i].ModHwId = i < slotCount ? ReadU16(data + kAnswerSlots + 2 * i) : 0;
    std::memcpy(record, &out, sizeof out);
    return DALVO_OK;
}
