/*
 * Builds request frames and decides, from the bytes received so far, whether a reply is complete,
 * still needs bytes or can no longer become valid. The two check functions keep no state and start
 * again at the first byte on every call, so a reader can append to one buffer and ask again while
 * the answer is Incomplete. For a device behind a gateway, a finished frame is prefixed with the
 * MAC and framed again under 30700; its reply passes CheckForwardedReply, whose joined bytes
 * LocateInnerPayload then takes.
 */
#include "KorvuFrame.h"

#include "Korvu.h"
#include "Crc16.h"

#include <cstring>

namespace korvu {

namespace {

constexpr uint8_t kMagic[4] = {'Y', 'L', 'M', '?'};

// Needs 12 readable bytes at p, which both callers check first. A null sequence skips only that
// comparison; magic, frame word and command must still match.
bool HeaderMatches(const uint8_t* p, const uint16_t* sequence, uint16_t command)
{
    if (std::memcmp(p, kMagic, 4) != 0)
        return false;
    // These two bytes are the frame word 256 in little-endian order.
    if (p[4] != 0 || p[5] != 1)
        return false;
    if (sequence && ReadLe16(p + 8) != *sequence)
        return false;
    return ReadLe16(p + 10) == command;
}

// n is the frame's length field: n + 6 bytes cover header and payload, and the CRC follows them.
// The caller must already hold n + 8 bytes.
bool CrcMatches(const uint8_t* frame, size_t n)
{
    uint16_t crc = modbus_rtu_crc16_value(frame, n + 6);
    return frame[n + 6] == (crc & 0xFF) && frame[n + 7] == (crc >> 8);
}

} // namespace

uint16_t ReadLe16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void WriteLe16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Only answers the question: the builders below do not consult it, so a payload has to be dropped
// before they are called.
bool HasForcedEmptyPayload(uint16_t command)
{
    return command == 30002 || command == 30003 || command == 30009 || command == 30018;
}

size_t BuildFrameInto(uint8_t* frame, uint16_t frameWord, uint16_t sequence, uint16_t command,
                      const uint8_t* payload, size_t length, const uint8_t* more,
                      size_t moreLength)
{
    std::memcpy(frame, kMagic, 4);
    WriteLe16(&frame[4], frameWord);
    // Sequence, command and CRC count too: 4 payload bytes give n = 10 and a frame of 18 bytes.
    // The field has 16 bits, so both parts together must not exceed 65529 bytes.
    WriteLe16(&frame[6], static_cast<uint16_t>(length + moreLength + 6));
    WriteLe16(&frame[8], sequence);
    WriteLe16(&frame[10], command);
    // An empty part may come with a null pointer, which memcpy must not be given.
    if (length)
        std::memcpy(&frame[kFrameHeaderSize], payload, length);
    if (moreLength)
        std::memcpy(&frame[kFrameHeaderSize + length], more, moreLength);
    length += moreLength;
    // Computed last because it covers every byte written above.
    uint16_t crc = modbus_rtu_crc16_value(frame, length + kFrameHeaderSize);
    frame[length + 12] = static_cast<uint8_t>(crc & 0xFF);
    frame[length + 13] = static_cast<uint8_t>(crc >> 8);
    return length + kFrameOverhead;
}

std::vector<uint8_t> BuildFrame(uint16_t frameWord, uint16_t sequence, uint16_t command,
                                const uint8_t* payload, size_t length)
{
    std::vector<uint8_t> frame(length + kFrameOverhead);
    BuildFrameInto(frame.data(), frameWord, sequence, command, payload, length);
    return frame;
}

FrameCheck CheckSingleFrame(const uint8_t* bytes, size_t count, const uint16_t* sequence,
                            uint16_t command)
{
    FrameCheck check;
    if (count < kFrameHeaderSize)
        return check;
    if (!HeaderMatches(bytes, sequence, command)) {
        check.status = FrameStatus::Invalid;
        return check;
    }
    size_t n = ReadLe16(bytes + 6);
    // A length below 6 cannot hold sequence, command and CRC; one above the reply buffer can
    // never arrive whole.
    if (n < 6 || n + 8 > kMaxReplyFrame) {
        check.status = FrameStatus::Invalid;
        return check;
    }
    if (count < n + 8)
        return check;
    // With n = 10, 17 bytes are Incomplete, 18 go on to the CRC, and 19 are Invalid, since a reply
    // is exactly one frame.
    if (count > n + 8 || !CrcMatches(bytes, n)) {
        check.status = FrameStatus::Invalid;
        return check;
    }
    check.status = FrameStatus::Complete;
    check.payloadOffset = kFrameHeaderSize;
    check.payloadLength = n - 6;
    return check;
}

// joined is cleared on entry and filled along the way, so its content is a whole reply only when
// the result is Complete.
FrameStatus CheckForwardedReply(const uint8_t* bytes, size_t count, uint16_t sequence,
                                std::vector<uint8_t>* joined)
{
    std::vector<uint8_t> local;
    std::vector<uint8_t>& body = joined ? *joined : local;
    body.clear();
    size_t pos = 0;
    bool first = true;
    for (;;) {
        // pos advances only over frames that are present in full, so it never passes count and the
        // subtraction cannot wrap.
        if (count - pos < kFrameHeaderSize)
            return FrameStatus::Incomplete;
        const uint8_t* frame = bytes + pos;
        if (!HeaderMatches(frame, &sequence, kCmdGatewayForward))
            return FrameStatus::Invalid;
        size_t n = ReadLe16(frame + 6);
        // Every outer body starts with MAC and gateway status.
        if (n < 6 + kGatewayBodyHead || pos + n + 8 > kMaxReplyFrame)
            return FrameStatus::Invalid;
        if (count - pos < n + 8)
            return FrameStatus::Incomplete;
        if (!CrcMatches(frame, n))
            return FrameStatus::Invalid;
        const uint8_t* piece = frame + kFrameHeaderSize;
        size_t pieceLength = n - 6;
        if (first)
            body.insert(body.end(), piece, piece + pieceLength);
        else
            body.insert(body.end(), piece + kGatewayBodyHead, piece + pieceLength);
        pos += n + 8;
        // A gateway that answers with MAC and status alone sends one frame and nothing more.
        if (first && n == 6 + kGatewayBodyHead)
            return pos == count ? FrameStatus::Complete : FrameStatus::Invalid;
        first = false;
        size_t inner = body.size() - kGatewayBodyHead;
        if (inner < 8)
            continue;
        // Suppose the inner n is 10, so 18 inner bytes are due. A first outer body of 8 + 10 bytes
        // leaves 10 and the loop goes on; a second of 8 + 8 brings 18, and the reply is Complete
        // if nothing follows.
        size_t innerTotal = size_t(ReadLe16(&body[kGatewayBodyHead + 6])) + 8;
        if (inner < innerTotal)
            continue;
        // Whole frames hold the inner frame: nothing may follow, and the pieces must make up
        // exactly one inner frame, so a caller never receives bytes of another.
        if (pos != count || inner != innerTotal)
            return FrameStatus::Invalid;
        return FrameStatus::Complete;
    }
}

std::vector<uint8_t> BuildGatewayForward(const uint8_t* mac, const uint8_t* innerFrame,
                                         size_t length)
{
    std::vector<uint8_t> payload(kMacSize + length);
    std::memcpy(payload.data(), mac, kMacSize);
    if (length)
        std::memcpy(payload.data() + kMacSize, innerFrame, length);
    return payload;
}

int LocateInnerPayload(const uint8_t* joined, size_t count, const uint8_t* mac, size_t* offset,
                       size_t* length)
{
    if (count < kGatewayBodyHead || std::memcmp(joined, mac, kMacSize) != 0 || joined[6] != 0
        || joined[7] != 0)
        return KORVU_E_BAD_REPLY;
    // MAC, status, the inner header and the inner CRC.
    if (count < kGatewayBodyHead + kFrameOverhead)
        return KORVU_E_BAD_REPLY;
    // The inner frame is relayed unexamined, since the gateway may be the one that writes it;
    // only its length must agree with the bytes that came.
    size_t innerN = ReadLe16(joined + kGatewayBodyHead + 6);
    // For 26 joined bytes the inner n must be 10; the payload is then the 4 bytes at offset 20.
    // The outputs are written only after this last check.
    if (innerN + 8 != count - kGatewayBodyHead)
        return KORVU_E_BAD_REPLY;
    *offset = kGatewayBodyHead + kFrameHeaderSize;
    *length = count - kGatewayBodyHead - kFrameOverhead;
    return KORVU_OK;
}

} // namespace korvu
