#pragma once
// The frame layer of one device connection: turns a command and its payload into a frame,
// checks the reply and hands back its payload; with forwarding on, wraps every frame in 30700
// for the device behind the gateway at the connected address.

#include "KorvuSockEIO.h"

#include <array>
#include <cstdint>
#include <memory>

class CRTUTCP {
public:
    CRTUTCP(std::unique_ptr<CKorvuSockEIO> transport, uint16_t frameWord);

    // Sends command with payload and writes the reply payload (at most capacity bytes): 0, or
    // 2001, 2004, 2005. A payload over 4398 bytes (4378 when forwarded) is refused with 2004
    // before anything is sent.
    int Request(uint16_t command, const uint8_t* payload, size_t length, uint8_t* reply,
                size_t capacity, size_t* replyLength);
    // As Request, for a payload in two parts (fields, then data) and a reply payload left in
    // the connection's receive buffer: *reply points into it until the next request. The
    // chunks of a file transfer go this way, so that neither their data nor a reply's are
    // copied on the way.
    int RequestInPlace(uint16_t command, const uint8_t* fields, size_t fieldsLength,
                       const uint8_t* data, size_t dataLength, const uint8_t** reply,
                       size_t* replyLength);
    // Relays one complete inner frame through the gateway to mac (6 bytes) and writes the inner
    // reply's payload.
    int ForwardByGateway(const uint8_t* innerFrame, size_t length, const uint8_t* mac,
                         uint8_t* reply, size_t capacity, size_t* replyLength);
    // The keep-alive frame 30019 with payload 00 00; no reply is read.
    int SendKeepAlive();
    // Waits for one 30019 frame the device sends on its own and writes its payload.
    int ReceiveProgress(uint8_t* buffer, size_t capacity, size_t* length);

    void SetByGateway(int32_t flag) { m_byGateway = flag; }
    int32_t ByGateway() const { return m_byGateway; }
    void SetTargetMac(const uint8_t* mac);
    const std::array<uint8_t, 6>& TargetMac() const { return m_targetMac; }
    uint16_t Sequence() const { return m_sequence; }
    void SetSequence(uint16_t sequence) { m_sequence = sequence; }
    CKorvuSockEIO& Transport() { return *m_transport; }

private:
    // The reply payload goes to the receive buffer, as for RequestInPlace.
    int Exchange(const uint8_t* frame, size_t frameLength, uint16_t sequence, uint16_t command,
                 const uint8_t** reply, size_t* replyLength);
    int ForwardInPlace(const uint8_t* innerFrame, size_t length, const uint8_t* mac,
                       const uint8_t** reply, size_t* replyLength);

    int32_t m_byGateway = 0;
    std::unique_ptr<CKorvuSockEIO> m_transport;
    uint16_t m_sequence = 0;
    uint16_t m_frameWord;
    std::array<uint8_t, 6> m_targetMac{};
    // Every reply of the connection arrives here.
    std::array<uint8_t, KORVU_MAX_REPLY> m_received{};
};
