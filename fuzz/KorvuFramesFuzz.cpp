// The checks every device reply passes, as the transport applies them: the single-frame rule
// on each growing prefix, the gateway's relayed frames and their joined inner frame, the reply
// rules of the commands, and the edge controller's encrypted answer. The first input byte picks
// the sequence and command; with bit 7 set, the edge check gets the rest encrypted as the
// controller encrypts it (type, text length and JSON text in the clear here), so it reaches the
// JSON reader.

#include "FuzzSupport.h"

#include "EdgeController.h"
#include "Korvu.h"
#include "KorvuFrame.h"
#include "KorvuSecrets.h"
#include "ReplyRules.h"

#include <vector>

namespace {

constexpr uint16_t kCommands[] = {30605, 30011, 30012, 30013, 30015, 30016, 30405, korvu::kCmdProgress,
                                  korvu::kCmdGatewayForward};

void CheckFrames(const uint8_t* bytes, size_t count, uint8_t choice)
{
    const uint16_t sequence = static_cast<uint16_t>(choice & 0x0F);
    const uint16_t command = kCommands[(choice >> 4) % std::size(kCommands)];
    // The transport asks again with every piece received, so each prefix is a case of its own.
    for (size_t n = 0; n <= count && n <= korvu::kMaxReplyFrame; n += (n < 64 ? 1 : 97)) {
        const korvu::FrameCheck check = korvu::CheckSingleFrame(bytes, n, &sequence, command);
        if (check.status == korvu::FrameStatus::Complete
            && (check.payloadOffset + check.payloadLength > n || check.payloadOffset < korvu::kFrameHeaderSize))
            std::abort();
        (void)korvu::CheckSingleFrame(bytes, n, nullptr, korvu::kCmdProgress);
    }
    std::vector<uint8_t> joined;
    if (korvu::CheckForwardedReply(bytes, count, sequence, &joined) == korvu::FrameStatus::Complete) {
        size_t offset = 0, length = 0;
        const uint8_t* mac = joined.size() >= korvu::kMacSize ? joined.data() : bytes;
        if (count >= korvu::kMacSize
            && korvu::LocateInnerPayload(joined.data(), joined.size(), mac, &offset, &length) == KORVU_OK
            && offset + length > joined.size())
            std::abort();
    }
    size_t offset = 0, length = 0;
    if (count >= korvu::kMacSize && korvu::LocateInnerPayload(bytes, count, bytes, &offset, &length) == KORVU_OK
        && offset + length > count)
        std::abort();
}

void CheckRules(const uint8_t* reply, size_t length)
{
    (void)korvu::StatusOnlyRule(reply, length);
    (void)korvu::StatusAsResultRule(reply, length);
    // The shapes of the list commands, each with a record as large as its caller's.
    const korvu::ListShape shapes[] = {{4, 8, KORVU_LIST_LIMIT, 4, true},
                                       {4, 265, KORVU_LIST_LIMIT, 4, true},
                                       {6, 14, KORVU_LIST_LIMIT, 6, true},
                                       {6, 4, KORVU_LIST_LIMIT, 4, true},
                                       {4, 4, KORVU_VOPC_LIST_LIMIT, 4, true}};
    for (const korvu::ListShape& shape : shapes) {
        std::vector<uint8_t> record(shape.head + shape.limit * shape.entrySize);
        (void)korvu::ListRule(reply, length, shape, record.data());
    }
}

std::vector<uint8_t> Encrypted(const uint8_t* bytes, size_t count)
{
    fuzz::CInput input(bytes, count);
    uint8_t header[15] = {input.Byte(), 0, input.Byte(), input.Byte(), input.Byte(), input.Byte()};
    const QByteArray text = input.Rest();
    const korvu::EdgeCipherKey secret = korvu::EdgeKey();
    std::vector<uint8_t> head, body;
    if (!korvu::AesCbc(true, secret.key.data(), secret.iv.data(), header, sizeof header, head)
        || !korvu::AesCbc(true, secret.key.data(), secret.iv.data(), reinterpret_cast<const uint8_t*>(text.data()),
                          static_cast<size_t>(text.size()), body))
        std::abort();
    std::vector<uint8_t> reply = {0, 0};
    reply.insert(reply.end(), head.begin(), head.end());
    reply.insert(reply.end(), body.begin(), body.end());
    return reply;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    const uint8_t* bytes = data + 1;
    const size_t count = size - 1;
    CheckFrames(bytes, count, choice);
    CheckRules(bytes, count);
    const std::vector<uint8_t> edge = (choice & 0x80) ? Encrypted(bytes, count)
                                                      : std::vector<uint8_t>(bytes, bytes + count);
    for (uint8_t type : {korvu::kEdgeLoginAnswer, korvu::kEdgeAccountAnswer})
        (void)korvu::CheckEdgeReply(edge.data(), edge.size(), type, KORVU_E_Q8810_LOGIN);
    return 0;
}
