#pragma once
// One TCP connection of the library: a non-blocking IPv4 socket, optionally bound to the
// selected local interface, whose every operation ends at the connection's time-out counted
// from the operation's start.

#include "Korvu.h"
#include "KorvuFrame.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// Decides, after each read, whether the bytes received so far are a whole valid reply.
using ReplyRule = std::function<korvu::FrameStatus(const uint8_t* bytes, size_t count)>;

class CKorvuSockEIO {
public:
    CKorvuSockEIO(uint32_t timeoutMs, const KorvuIfInfo* boundInterface);
    virtual ~CKorvuSockEIO();
    CKorvuSockEIO(const CKorvuSockEIO&) = delete;
    CKorvuSockEIO& operator=(const CKorvuSockEIO&) = delete;

    // 0, 2001 (not connected within the time-out, refused) or 2003 (socket, option or bind).
    int Connect(const char* ip, int port);
    void Close();
    // 0, 2001 or 2005.
    int SendAll(const uint8_t* bytes, size_t length);
    // Sends request and reads until rule accepts the reply: 0 with the whole reply in reply
    // (KORVU_MAX_REPLY bytes), or 2001, 2004, 2005. In multi-frame mode the time-out bounds the
    // silence between pieces instead of the whole reply.
    int Exchange(const uint8_t* request, size_t length, bool multiFrame, const ReplyRule& rule,
                 uint8_t* reply, size_t* replyLength);
    // Reads one frame the device sends on its own; as Exchange without the send.
    int ReceiveFrame(const ReplyRule& rule, uint8_t* reply, size_t* replyLength);
    // Sends a Modbus/TCP request and returns the data after the function code (at most
    // capacity bytes): 0, 1000 + exception code, 2001, 2004, 2005 or 2007.
    int ModbusExchange(const uint8_t* request, size_t length, uint8_t* data, size_t capacity,
                       size_t* dataLength);

    uint32_t TimeoutMs() const { return m_timeoutMs; }
    bool IsOpen() const { return m_socket != -1; }

private:
    class Deadline;
    int BindLocal();
    int WaitReady(short events, Deadline& deadline);
    // The connected socket made blocking, each call waiting at most one slice: 0 or 2003.
    int WaitInSlices();
    bool SetSlice(uint32_t ms);
    // Before each send or receive: a poll until ready while connecting, else the slice the
    // call itself may wait (shorter at the end of the time-out). 0 or 2001.
    int BeforeCall(short events, Deadline& deadline);
    int SendWithin(const uint8_t* bytes, size_t length, Deadline& deadline);
    int ReadReply(const ReplyRule& rule, bool multiFrame, Deadline& deadline, uint8_t* reply,
                  size_t* replyLength);

    int m_socket = -1;
    bool m_sliced = false;
    uint32_t m_sliceMs = 0;
    uint32_t m_timeoutMs;
    std::optional<KorvuIfInfo> m_boundInterface;
};
