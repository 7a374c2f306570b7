#include "KorvuSockEIO.h"

#include "Clock.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Waits are cut into short slices and the deadline is read again after each, so the clock seam
// alone decides when time is up (a test's clock may run faster than the real one).
constexpr uint32_t kWaitSliceMs = 10;

bool IsTransient(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

} // namespace

// Start of an operation on the 32-bit millisecond tick. A tick below the start means the
// counter wrapped; the start then becomes 0, so a wrap can only lengthen the wait, never end it
// early.
class CKorvuSockEIO::Deadline {
public:
    explicit Deadline(uint32_t timeoutMs) : m_start(Clock().TickMs()), m_timeoutMs(timeoutMs) {}
    bool Remaining(uint32_t& left)
    {
        uint32_t now = Clock().TickMs();
        if (now < m_start)
            m_start = 0;
        uint32_t elapsed = now - m_start;
        if (elapsed >= m_timeoutMs)
            return false;
        left = m_timeoutMs - elapsed;
        return true;
    }
    void Restart() { m_start = Clock().TickMs(); }

private:
    uint32_t m_start;
    uint32_t m_timeoutMs;
};

CKorvuSockEIO::CKorvuSockEIO(uint32_t timeoutMs, const KorvuIfInfo* boundInterface)
    : m_timeoutMs(timeoutMs)
{
    if (boundInterface)
        m_boundInterface = *boundInterface;
}

CKorvuSockEIO::~CKorvuSockEIO()
{
    Close();
}

void CKorvuSockEIO::Close()
{
    if (m_socket != -1)
        ::close(m_socket);
    m_socket = -1;
    m_sliced = false;
    m_sliceMs = 0;
}

int CKorvuSockEIO::BindLocal()
{
    char ip[sizeof(m_boundInterface->ip)];
    std::memcpy(ip, m_boundInterface->ip, sizeof(ip));
    ip[sizeof(ip) - 1] = 0;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = 0;
    if (inet_pton(AF_INET, ip, &local.sin_addr) != 1)
        return KORVU_E_SOCKET;
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0)
        return KORVU_E_SOCKET;
    return KORVU_OK;
}

int CKorvuSockEIO::Connect(const char* ip, int port)
{
    Close();
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket == -1)
        return KORVU_E_SOCKET;
    int flags = fcntl(m_socket, F_GETFL, 0);
    if (flags == -1 || fcntl(m_socket, F_SETFL, flags | O_NONBLOCK) == -1) {
        Close();
        return KORVU_E_SOCKET;
    }
    if (m_boundInterface && BindLocal() != KORVU_OK) {
        Close();
        return KORVU_E_SOCKET;
    }
    // Requests are small and answered one at a time; do not hold them back.
    int one = 1;
    setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));

    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(port));
    if (!ip || inet_pton(AF_INET, ip, &peer.sin_addr) != 1)
        return KORVU_E_TIMEOUT; // no address to reach: the connect cannot complete
    Deadline deadline(m_timeoutMs);
    if (::connect(m_socket, reinterpret_cast<sockaddr*>(&peer), sizeof(peer)) == 0)
        return WaitInSlices();
    // A connect refused at once is as unconnected as one that never completes.
    if (errno != EINPROGRESS && errno != EINTR)
        return KORVU_E_TIMEOUT;
    if (WaitReady(POLLOUT, deadline) != KORVU_OK)
        return KORVU_E_TIMEOUT;
    // On Linux a failed connect also reports the socket writable; its error tells them apart.
    int error = 0;
    socklen_t size = sizeof(error);
    if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
        return KORVU_E_TIMEOUT;
    return WaitInSlices();
}

int CKorvuSockEIO::WaitInSlices()
{
    // Connected, the socket blocks in each send and receive for at most one slice: the call
    // itself waits, where a poll before it would cost every request and reply a system call.
    int flags = fcntl(m_socket, F_GETFL, 0);
    if (flags == -1 || fcntl(m_socket, F_SETFL, flags & ~O_NONBLOCK) == -1
        || !SetSlice(kWaitSliceMs)) {
        Close();
        return KORVU_E_SOCKET;
    }
    m_sliced = true;
    return KORVU_OK;
}

bool CKorvuSockEIO::SetSlice(uint32_t ms)
{
    if (ms == m_sliceMs)
        return true;
    timeval slice{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
    if (setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof(slice)) != 0
        || setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof(slice)) != 0)
        return false;
    m_sliceMs = ms;
    return true;
}

int CKorvuSockEIO::BeforeCall(short events, Deadline& deadline)
{
    if (!m_sliced)
        return WaitReady(events, deadline);
    uint32_t left = 0;
    if (!deadline.Remaining(left))
        return KORVU_E_TIMEOUT;
    // The last slice ends with the deadline, as a poll's would.
    return SetSlice(std::min(left, kWaitSliceMs)) ? KORVU_OK : KORVU_E_TIMEOUT;
}

int CKorvuSockEIO::WaitReady(short events, Deadline& deadline)
{
    for (;;) {
        uint32_t left = 0;
        if (!deadline.Remaining(left))
            return KORVU_E_TIMEOUT;
        pollfd p{m_socket, events, 0};
        int r = ::poll(&p, 1, static_cast<int>(std::min(left, kWaitSliceMs)));
        if (r > 0)
            return KORVU_OK; // errors and hang-ups show in the following send or receive
        if (r < 0 && errno != EINTR)
            return KORVU_E_TIMEOUT;
    }
}

int CKorvuSockEIO::SendWithin(const uint8_t* bytes, size_t length, Deadline& deadline)
{
    if (m_socket == -1)
        return KORVU_E_CLOSED;
    size_t sent = 0;
    while (sent < length) {
        int rc = BeforeCall(POLLOUT, deadline);
        if (rc != KORVU_OK)
            return rc;
        // MSG_NOSIGNAL: a peer that has gone gives 2005, never SIGPIPE.
        ssize_t r = ::send(m_socket, bytes + sent, length - sent, MSG_NOSIGNAL);
        if (r > 0)
            sent += static_cast<size_t>(r);
        else if (r == 0 || !IsTransient(errno))
            return KORVU_E_CLOSED;
    }
    return KORVU_OK;
}

int CKorvuSockEIO::SendAll(const uint8_t* bytes, size_t length)
{
    Deadline deadline(m_timeoutMs);
    return SendWithin(bytes, length, deadline);
}

int CKorvuSockEIO::ReadReply(const ReplyRule& rule, bool multiFrame, Deadline& deadline,
                             uint8_t* reply, size_t* replyLength)
{
    size_t received = 0;
    for (;;) {
        // The rule wants more, but the reply buffer is full: no valid reply is that long.
        if (received == KORVU_MAX_REPLY)
            return KORVU_E_BAD_REPLY;
        int rc = BeforeCall(POLLIN, deadline);
        if (rc != KORVU_OK)
            return rc;
        ssize_t r = ::recv(m_socket, reply + received, KORVU_MAX_REPLY - received, 0);
        if (r == 0)
            return KORVU_E_CLOSED;
        if (r < 0) {
            if (IsTransient(errno))
                continue;
            return KORVU_E_CLOSED;
        }
        received += static_cast<size_t>(r);
        // A gateway relays long replies in pieces: the time-out then bounds the silence after
        // the last piece, not the whole reply.
        if (multiFrame)
            deadline.Restart();
        switch (rule(reply, received)) {
        case korvu::FrameStatus::Incomplete:
            continue;
        case korvu::FrameStatus::Invalid:
            return KORVU_E_BAD_REPLY;
        case korvu::FrameStatus::Complete:
            *replyLength = received;
            return KORVU_OK;
        }
    }
}

int CKorvuSockEIO::Exchange(const uint8_t* request, size_t length, bool multiFrame,
                            const ReplyRule& rule, uint8_t* reply, size_t* replyLength)
{
    Deadline deadline(m_timeoutMs);
    int rc = SendWithin(request, length, deadline);
    if (rc != KORVU_OK)
        return rc;
    return ReadReply(rule, multiFrame, deadline, reply, replyLength);
}

int CKorvuSockEIO::ReceiveFrame(const ReplyRule& rule, uint8_t* reply, size_t* replyLength)
{
    if (m_socket == -1)
        return KORVU_E_CLOSED;
    Deadline deadline(m_timeoutMs);
    return ReadReply(rule, false, deadline, reply, replyLength);
}

int CKorvuSockEIO::ModbusExchange(const uint8_t* request, size_t length, uint8_t* data,
                                  size_t capacity, size_t* dataLength)
{
    if (length < 8)
        return KORVU_E_BAD_REPLY;
    Deadline deadline(m_timeoutMs);
    int rc = SendWithin(request, length, deadline);
    if (rc != KORVU_OK)
        return rc;
    uint8_t response[KORVU_MAX_REPLY];
    for (;;) {
        rc = BeforeCall(POLLIN, deadline);
        if (rc != KORVU_OK)
            return rc;
        // The whole response must come in one read.
        ssize_t r = ::recv(m_socket, response, sizeof(response), 0);
        if (r < 0 && IsTransient(errno))
            continue;
        if (r <= 0)
            return KORVU_E_CLOSED;
        size_t count = static_cast<size_t>(r);
        if (count <= 8)
            return KORVU_E_BAD_REPLY;
        // The answer to an earlier request that gave up: drop it and wait for ours.
        if (response[0] != request[0] || response[1] != request[1])
            continue;
        if (response[3] != request[3] || response[6] != request[6])
            return KORVU_E_BAD_REPLY;
        if (count != size_t((response[4] << 8) | response[5]) + 6)
            return KORVU_E_BAD_REPLY;
        if (response[7] == request[7]) {
            if (count - 8 > capacity)
                return KORVU_E_BAD_REPLY;
            std::memcpy(data, response + 8, count - 8);
            *dataLength = count - 8;
            return KORVU_OK;
        }
        if (response[7] == (request[7] | 0x80)) {
            uint8_t code = response[8];
            if (code == 1 && length >= 10 && request[8] == 0x81 && request[9] == 0x33)
                return KORVU_E_MODBUS_8133;
            return KORVU_E_MODBUS_EXCEPTION_BASE + code;
        }
        return KORVU_E_BAD_REPLY;
    }
}
