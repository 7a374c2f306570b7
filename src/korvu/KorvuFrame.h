#pragma once
// The device-protocol frame codec: pure functions over byte spans, so that framing, the reply
// rules and gateway relaying are tested without sockets.
//
// Frame: "YLM?" | frame word | n = payload + 6 | sequence | command | payload | CRC (low first),
// every field little-endian; a frame is n + 8 bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvu {

constexpr size_t kFrameHeaderSize = 12;
constexpr size_t kFrameOverhead = 14; // header and CRC
constexpr size_t kMaxReplyFrame = 4400;
constexpr size_t kMaxRequestPayload = 4398;
constexpr uint16_t kFrameWord = 256;
constexpr uint16_t kCmdGatewayForward = 30700;
constexpr uint16_t kCmdProgress = 30019;
constexpr size_t kMacSize = 6;
// Body of a relayed reply before the inner frame: the target MAC and the gateway status.
constexpr size_t kGatewayBodyHead = 8;

enum class FrameStatus { Incomplete, Complete, Invalid };

uint16_t ReadLe16(const uint8_t* p);
void WriteLe16(uint8_t* p, uint16_t v);

// One complete frame around payload and then more (a payload in two parts), written to frame
// (length + moreLength + 14 bytes); returns its size.
size_t BuildFrameInto(uint8_t* frame, uint16_t frameWord, uint16_t sequence, uint16_t command,
                      const uint8_t* payload, size_t length, const uint8_t* more = nullptr,
                      size_t moreLength = 0);
// The same frame in a vector of its own.
std::vector<uint8_t> BuildFrame(uint16_t frameWord, uint16_t sequence, uint16_t command,
                                const uint8_t* payload, size_t length);

// Commands whose request never carries a payload, whatever the caller passes.
bool HasForcedEmptyPayload(uint16_t command);

struct FrameCheck {
    FrameStatus status = FrameStatus::Incomplete;
    size_t payloadOffset = 0;
    size_t payloadLength = 0;
};

// The rule for one reply frame, applied to everything received so far. A null sequence is not
// compared (frames the device sends on its own).
FrameCheck CheckSingleFrame(const uint8_t* bytes, size_t count, const uint16_t* sequence,
                            uint16_t command);

// The rule for a reply a gateway relays in one or more outer 30700 frames: complete when the
// received bytes are whole outer frames that together hold the whole inner frame. The joined
// reply (first body, then each later body without its MAC and status) goes to joined.
FrameStatus CheckForwardedReply(const uint8_t* bytes, size_t count, uint16_t sequence,
                                std::vector<uint8_t>* joined = nullptr);

// The request payload of 30700: target MAC, then the inner frame.
std::vector<uint8_t> BuildGatewayForward(const uint8_t* mac, const uint8_t* innerFrame,
                                         size_t length);

// Checks a joined gateway reply (MAC, status 0 0, inner frame) and locates the inner frame's
// payload: 0, or 2004 for another MAC, a nonzero status, a reply too short, or an inner length
// field that does not match the inner bytes present.
int LocateInnerPayload(const uint8_t* joined, size_t count, const uint8_t* mac, size_t* offset,
                       size_t* length);

} // namespace korvu
