/*
 * Sends requests to a device as numbered frames and turns the checked reply into a payload, left
 * in place or copied to the caller. Request and ForwardByGateway are copying shells around
 * RequestInPlace and ForwardInPlace. With forwarding on, RequestInPlace builds the inner frame and
 * hands it to ForwardInPlace, which calls RequestInPlace once more with 30700 and so ends in
 * Exchange. Replies to requests share m_received, so requests on one object must not overlap, and
 * a payload pointer lasts only until the next one.
 */
#include "RTUTCP.h"

#include <cstring>

using namespace korvu;

namespace {

int CopyOut(const uint8_t* bytes, size_t length, uint8_t* reply, size_t capacity,
            size_t* replyLength)
{
    // Nothing is written when the payload is too long: reply and *replyLength keep their old
    // values.
    if (length > capacity)
        return KORVU_E_BAD_REPLY;
    // Skipped for an empty payload, because memcpy must not get a null pointer even for zero
    // bytes.
    if (length)
        std::memcpy(reply, bytes, length);
    *replyLength = length;
    return KORVU_OK;
}

} // namespace

CRTUTCP::CRTUTCP(std::unique_ptr<CKorvuSockEIO> transport, uint16_t frameWord)
    : m_transport(std::move(transport)), m_frameWord(frameWord)
{
}

void CRTUTCP::SetTargetMac(const uint8_t* mac)
{
    std::memcpy(m_targetMac.data(), mac, m_targetMac.size());
}

int CRTUTCP::Request(uint16_t command, const uint8_t* payload, size_t length, uint8_t* reply,
                     size_t capacity, size_t* replyLength)
{
    const uint8_t* received = nullptr;
    size_t receivedLength = 0;
    int rc = RequestInPlace(command, payload, length, nullptr, 0, &received, &receivedLength);
    if (rc != KORVU_OK)
        return rc;
    return CopyOut(received, receivedLength, reply, capacity, replyLength);
}

int CRTUTCP::RequestInPlace(uint16_t command, const uint8_t* fields, size_t fieldsLength,
                            const uint8_t* data, size_t dataLength, const uint8_t** reply,
                            size_t* replyLength)
{
    // For these commands the caller's bytes are dropped, and the size check below sees a length of
    // 0.
    if (HasForcedEmptyPayload(command))
        fieldsLength = dataLength = 0;
    size_t length = fieldsLength + dataLength;
    // The 30700 frame itself must not be forwarded again, or RequestInPlace and ForwardInPlace
    // would call each other without end.
    bool forward = m_byGateway != 0 && command != kCmdGatewayForward;
    // Forwarding leaves room for the inner frame's overhead and the MAC: 4378 payload bytes, 14 of
    // overhead and 6 of MAC make exactly 4398.
    size_t limit = forward ? kMaxRequestPayload - kMacSize - kFrameOverhead : kMaxRequestPayload;
    if (length > limit)
        return KORVU_E_BAD_REPLY;
    // A forwarded request uses up two numbers, one for the inner frame and the next for the 30700
    // frame around it. After 65535 the counter wraps to 0.
    uint16_t sequence = m_sequence++;
    // Built in place: a transfer sends thousands of these, and the limit above bounds the size.
    uint8_t frame[kMaxRequestPayload + kFrameOverhead];
    size_t frameLength = BuildFrameInto(frame, m_frameWord, sequence, command, fields,
                                        fieldsLength, data, dataLength);
    if (forward)
        return ForwardInPlace(frame, frameLength, m_targetMac.data(), reply, replyLength);
    return Exchange(frame, frameLength, sequence, command, reply, replyLength);
}

int CRTUTCP::Exchange(const uint8_t* frame, size_t frameLength, uint16_t sequence,
                      uint16_t command, const uint8_t** reply, size_t* replyLength)
{
    size_t count = 0;
    // While forwarding is on, only 30700 frames get here, and their replies may come in pieces.
    if (m_byGateway != 0) {
        // The bodies are joined in a separate vector because they are read from m_received and
        // then written back to its start.
        std::vector<uint8_t> joined;
        ReplyRule rule = [sequence](const uint8_t* bytes, size_t n) {
            return CheckForwardedReply(bytes, n, sequence);
        };
        int rc = m_transport->Exchange(frame, frameLength, true, rule, m_received.data(), &count);
        if (rc != KORVU_OK)
            return rc;
        if (CheckForwardedReply(m_received.data(), count, sequence, &joined)
            != FrameStatus::Complete)
            return KORVU_E_BAD_REPLY;
        // The joined bodies are shorter than the frames they came in, so they fit where those
        // were.
        std::memcpy(m_received.data(), joined.data(), joined.size());
        *reply = m_received.data();
        *replyLength = joined.size();
        return KORVU_OK;
    }
    // The check that accepted the reply is kept, so its CRC is not computed a second time.
    FrameCheck check;
    // The check records an offset and a length, not a pointer, so its result can be applied to
    // m_received after the exchange.
    ReplyRule rule = [&check, sequence, command](const uint8_t* bytes, size_t n) {
        check = CheckSingleFrame(bytes, n, &sequence, command);
        return check.status;
    };
    int rc = m_transport->Exchange(frame, frameLength, false, rule, m_received.data(), &count);
    if (rc != KORVU_OK)
        return rc;
    *reply = m_received.data() + check.payloadOffset;
    *replyLength = check.payloadLength;
    return KORVU_OK;
}

int CRTUTCP::ForwardByGateway(const uint8_t* innerFrame, size_t length, const uint8_t* mac,
                              uint8_t* reply, size_t capacity, size_t* replyLength)
{
    const uint8_t* inner = nullptr;
    size_t innerLength = 0;
    int rc = ForwardInPlace(innerFrame, length, mac, &inner, &innerLength);
    if (rc != KORVU_OK)
        return rc;
    return CopyOut(inner, innerLength, reply, capacity, replyLength);
}

int CRTUTCP::ForwardInPlace(const uint8_t* innerFrame, size_t length, const uint8_t* mac,
                            const uint8_t** reply, size_t* replyLength)
{
    // The MAC travels in the same payload as the inner frame, which leaves 4392 bytes for the
    // frame.
    if (length > kMaxRequestPayload - kMacSize)
        return KORVU_E_BAD_REPLY;
    std::vector<uint8_t> payload = BuildGatewayForward(mac, innerFrame, length);
    const uint8_t* joined = nullptr;
    size_t joinedLength = 0;
    int rc = RequestInPlace(kCmdGatewayForward, payload.data(), payload.size(), nullptr, 0,
                            &joined, &joinedLength);
    if (rc != KORVU_OK)
        return rc;
    size_t offset = 0, innerLength = 0;
    // Only the place of the inner payload is looked up, so *reply still points into m_received.
    rc = LocateInnerPayload(joined, joinedLength, mac, &offset, &innerLength);
    if (rc != KORVU_OK)
        return rc;
    *reply = joined + offset;
    *replyLength = innerLength;
    return KORVU_OK;
}

int CRTUTCP::SendKeepAlive()
{
    const uint8_t payload[2] = {0, 0};
    std::vector<uint8_t> frame = BuildFrame(m_frameWord, m_sequence++, kCmdProgress, payload, 2);
    return m_transport->SendAll(frame.data(), frame.size());
}

int CRTUTCP::ReceiveProgress(uint8_t* buffer, size_t capacity, size_t* length)
{
    FrameCheck check;
    ReplyRule rule = [&check](const uint8_t* bytes, size_t n) {
        check = CheckSingleFrame(bytes, n, nullptr, kCmdProgress);
        return check.status;
    };
    // A buffer of its own leaves m_received alone, so a payload pointer from an earlier
    // RequestInPlace stays good.
    uint8_t received[KORVU_MAX_REPLY];
    size_t count = 0;
    int rc = m_transport->ReceiveFrame(rule, received, &count);
    if (rc != KORVU_OK)
        return rc;
    return CopyOut(received + check.payloadOffset, check.payloadLength, buffer, capacity, length);
}
