/*
 * Serves TCP connections with real threads: one accepts, and one per connection reads bytes, cuts
 * them into frames and answers them in order. Answer builds a reply through ReplyPayload or
 * GatewayReply, records the request and passes the reply to SendReply, which applies the faults.
 * m_lock guards records, handlers and settings, m_listenLock guards the listener and the restart
 * schedule, and atomic flags carry signals between threads. Handlers run with neither lock held,
 * so they may change the device's settings. m_stop is not reset, so a stopped device does not
 * serve again.
 */
#include "FakeDevice.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fakedev {

namespace {

constexpr uint16_t kGateway = 30700;
constexpr uint16_t kKeepAlive = 30019;
constexpr int kPollMs = 10;

void SleepMs(uint32_t ms)
{
    if (ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Loops because send may take part of the data. MSG_NOSIGNAL turns a write to a closed connection
// into an error return; without it SIGPIPE would end the test process.
bool SendBytes(int fd, const uint8_t* data, size_t size)
{
    size_t sent = 0;
    while (sent < size) {
        ssize_t r = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (r > 0)
            sent += size_t(r);
        else if (r < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        else
            return false;
    }
    return true;
}

} // namespace

CFakeDevice::CFakeDevice(std::string address, uint16_t port)
    : m_address(std::move(address)), m_port(port)
{
}

CFakeDevice::~CFakeDevice()
{
    Stop();
}

bool CFakeDevice::Start()
{
    if (!Listen())
        return false;
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    return true;
}

// Runs on the starting thread before the accept thread exists, and later on the accept thread
// under m_listenLock when a restart is over. On failure m_listener is -1 again, which the accept
// loop reads as not listening.
bool CFakeDevice::Listen()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) {
        m_error = "socket: " + std::string(std::strerror(errno));
        return false;
    }
    // A restart binds the same port again while old connections may still linger in the system,
    // which bind would otherwise refuse.
    int one = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(m_port);
    if (inet_pton(AF_INET, m_address.c_str(), &local.sin_addr) != 1
        || (ntohl(local.sin_addr.s_addr) >> 24) != 127) {
        m_error = "the fake device only listens on loopback, not " + m_address;
        ::close(m_listener);
        m_listener = -1;
        return false;
    }
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0
        || ::listen(m_listener, 64) != 0) {
        m_error = "cannot bind " + m_address + ":" + std::to_string(m_port) + ": "
            + std::strerror(errno);
        ::close(m_listener);
        m_listener = -1;
        return false;
    }
    // Port 0 lets the system choose, so the real number is read back. Keeping it in m_port also
    // makes a restarted device return on the same port.
    socklen_t size = sizeof(local);
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&local), &size);
    m_port = ntohs(local.sin_port);
    return true;
}

// Leaves a note for Answer, which takes it with an exchange once the handler has returned. The
// flag is set last, after the values that GoAway will use.
void CFakeDevice::RestartAfterThisReply(uint32_t awayMs, std::string returnAddress)
{
    std::lock_guard<std::mutex> lock(m_listenLock);
    m_awayMs = awayMs;
    m_returnAddress = std::move(returnAddress);
    m_restartAfterReply = true;
}

size_t CFakeDevice::RestartCount() const
{
    std::lock_guard<std::mutex> lock(m_listenLock);
    return m_restarts;
}

// Runs on a serving thread just before the reply is sent. It does not open the listener again: the
// -1 and m_backAt tell AcceptLoop to do that when the time has passed, at m_address, which may
// have changed here.
void CFakeDevice::GoAway()
{
    std::lock_guard<std::mutex> lock(m_listenLock);
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
    m_backAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_awayMs);
    if (!m_returnAddress.empty())
        m_address = m_returnAddress;
    ++m_restarts;
}

// The order matters. The accept thread is joined first, so no further serving thread can appear.
// The others are swapped out and joined without m_lock, since each needs that lock to take its
// connection off the list before it ends. A second call finds nothing left to join or close.
void CFakeDevice::Stop()
{
    m_stop = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        threads.swap(m_threads);
    }
    for (std::thread& t : threads)
        t.join();
    std::lock_guard<std::mutex> lock(m_listenLock);
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
}

void CFakeDevice::AcceptLoop()
{
    while (!m_stop) {
        // Held over poll and accept4 so that GoAway cannot close the descriptor while it is in use
        // here. The 10 ms poll lets m_stop be seen and gives the lock back between turns.
        std::unique_lock<std::mutex> listening(m_listenLock);
        if (m_listener < 0) {
            // Restarting: refused until the device is back, then on its (new) address.
            if (std::chrono::steady_clock::now() < m_backAt || !Listen()) {
                // A Listen that fails lands here too, so a port that cannot be bound yet is tried
                // again after 10 ms.
                listening.unlock();
                SleepMs(kPollMs);
                continue;
            }
        }
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        sockaddr_in peer{};
        socklen_t size = sizeof(peer);
        int fd = ::accept4(m_listener, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC);
        listening.unlock();
        if (fd < 0)
            continue;
        // Replies go out at once, as a device's small answers do.
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        // Reads wait in recv itself, a slice at a time so that Stop is seen: a poll before each
        // read would cost every request a system call.
        timeval slice{0, kPollMs * 1000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof(slice));
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &peer.sin_addr, text, sizeof(text));
        // The descriptor is listed before its thread starts, so the thread will find it there when
        // it ends and closes it.
        std::lock_guard<std::mutex> lock(m_lock);
        m_peers.push_back(text);
        m_connections.push_back(fd);
        m_threads.emplace_back([this, fd] { ServeConnection(fd); });
    }
}

// One thread's whole life: it reads until the peer closes, an error comes, Stop is called or an
// answer asks for the close. A receive timeout is the normal way to come round and look at m_stop.
void CFakeDevice::ServeConnection(int fd)
{
    Connection connection;
    Bytes& stream = connection.stream;
    bool close = false;
    while (!m_stop && !close) {
        uint8_t buffer[8192];
        ssize_t r = ::recv(fd, buffer, sizeof(buffer), 0);
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (r <= 0)
            break;
        // Copied under the lock and called outside it, so a raw handler may itself use methods
        // that take m_lock. If it was removed since the flag was read, the copy is empty and the
        // bytes go the framed way.
        RawHandler raw;
        if (m_rawMode) {
            std::lock_guard<std::mutex> lock(m_lock);
            raw = m_rawHandler;
        }
        if (raw) {
            Bytes request(buffer, buffer + r);
            {
                std::lock_guard<std::mutex> lock(m_lock);
                // Raw requests are kept whatever SetRecording says, one entry for each read rather
                // than each frame.
                m_raw.push_back(request);
            }
            m_arrived.notify_all();
            for (const RawChunk& chunk : raw(request)) {
                SleepMs(chunk.delayMs);
                SendBytes(fd, chunk.bytes.data(), chunk.bytes.size());
                if (chunk.closeAfter) {
                    close = true;
                    break;
                }
            }
            continue;
        }
        stream.insert(stream.end(), buffer, buffer + r);
        // One read can hold several frames or part of one, so frames are taken until more bytes
        // are needed; the rest waits in stream for the next read.
        for (;;) {
            Take taken = TakeFrame(stream, connection.request.frame);
            if (taken == Take::NeedMore)
                break;
            if (taken == Take::Garbage) {
                // Bytes that form no frame are recorded with whatever Decode makes of them, then
                // dropped without a reply. The connection stays open.
                Request bad;
                Decode(stream, bad.frame);
                Record(bad, stream);
                stream.clear();
                break;
            }
            Answer(fd, connection, close);
            if (close)
                break;
        }
    }
    // Taken off the list and closed under one lock. Otherwise Push or CloseConnections could use a
    // number that the system had already given to another connection.
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        if (*it == fd) {
            m_connections.erase(it);
            ::close(fd);
            break;
        }
}

// Adds to both lists under one lock, so a framed request and its bytes appear together, then wakes
// the waiters after the lock is released.
void CFakeDevice::Record(Request request, Bytes raw)
{
    if (!m_recording)
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_requests.push_back(std::move(request));
        m_raw.push_back(std::move(raw));
    }
    m_arrived.notify_all();
}

void CFakeDevice::ReplyPayload(const Request& request, Bytes& payload)
{
    // The writer is copied out and called after the lock is gone: m_lock is not recursive, so a
    // handler that called QueueReply or SetFault would otherwise deadlock.
    PayloadWriter handler;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_scripted.empty()) {
            payload = std::move(m_scripted.front());
            m_scripted.erase(m_scripted.begin());
            return;
        }
        auto it = m_handlers.find(request.frame.command);
        if (it != m_handlers.end())
            handler = it->second;
    }
    if (handler)
        handler(request, payload);
    else
        payload.assign({0x00, 0x00});
}

// The payload is a 6-byte MAC and then a complete inner frame; the caller has checked that the MAC
// is there. The inner reply is cut into pieces, and each goes into an outer frame behind the MAC
// and a zero status. With 4096-byte pieces a 10000-byte inner reply makes three frames carrying
// 4096, 4096 and 1808 bytes. An unknown MAC gives one frame without inner bytes.
size_t CFakeDevice::GatewayReply(Request& request, const Frame& outer, Bytes& reply)
{
    const Bytes& body = outer.payload;
    std::copy(body.begin(), body.begin() + 6, request.mac.begin());
    Frame inner;
    Decode(Bytes(body.begin() + 6, body.end()), inner);
    request.inner = inner;
    Handler handler;
    size_t pieceSize;
    uint16_t unknownStatus;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_inner.find(request.mac);
        if (it != m_inner.end())
            handler = it->second;
        pieceSize = m_relayPieceSize;
        unknownStatus = m_unknownMacStatus;
    }
    Bytes head(request.mac.begin(), request.mac.end());
    if (!handler) {
        PutLe16(head, unknownStatus);
        reply = Encode(outer.sequence, kGateway, head);
        return reply.size();
    }
    Request innerRequest;
    innerRequest.frame = inner;
    Bytes innerReply = Encode(inner.sequence, inner.command, handler(innerRequest));
    PutLe16(head, 0);
    reply.clear();
    size_t firstSize = 0;
    // Advances by pieceSize, which SetRelayPieceSize keeps at 1 or more; a zero would never end.
    for (size_t at = 0; at < innerReply.size(); at += pieceSize) {
        Bytes outerBody = head;
        size_t end = std::min(innerReply.size(), at + pieceSize);
        outerBody.insert(outerBody.end(), innerReply.begin() + static_cast<std::ptrdiff_t>(at),
                         innerReply.begin() + static_cast<std::ptrdiff_t>(end));
        Bytes frame = Encode(outer.sequence, kGateway, outerBody);
        reply.insert(reply.end(), frame.begin(), frame.end());
        if (at == 0)
            firstSize = frame.size();
    }
    return firstSize;
}

// Builds the reply first, then records, then sends. When WaitForRequests wakes a test, the handler
// has therefore already run, but the reply may still be on its way. A firstSize of 0 means there
// is nothing to send, as for an invalid frame.
void CFakeDevice::Answer(int fd, Connection& connection, bool& close)
{
    Request& request = connection.request;
    const Frame& frame = request.frame;
    // The connection reuses one Request, so what the last gateway frame left in it must go before
    // a handler sees it.
    request.forwarded = false;
    request.mac = {};
    request.inner.reset();
    Bytes& reply = connection.reply;
    size_t firstSize = 0;
    if (frame.Valid() && frame.command == kGateway && m_gateway && frame.payload.size() >= 6) {
        request.forwarded = true;
        firstSize = GatewayReply(request, frame, reply);
    } else if (frame.Valid() && frame.command == kKeepAlive) {
        // A keep-alive during a firmware upgrade is never answered.
    } else if (frame.Valid()) {
        ReplyPayload(request, connection.payload);
        EncodeInto(reply, frame.sequence, frame.command, connection.payload.data(),
                   connection.payload.size());
        firstSize = reply.size();
    }
    if (m_recording) {
        // A copy, because the recorded request keeps its own raw bytes. After the move the request
        // is emptied, and frame, which refers into it, no longer holds the received data.
        Bytes raw = request.frame.raw;
        Record(std::move(request), std::move(raw));
        request = Request{};
    }
    // The exchange clears the flag, so one call from a handler costs one connection. The request
    // is already recorded by now.
    if (m_dropAfterRequest.exchange(false)) {
        close = true;
        return;
    }
    // The listener closes before the reply goes out, so no connection made after the answer
    // reaches the device that is going away.
    const bool restart = m_restartAfterReply.exchange(false);
    if (restart)
        GoAway();
    if (firstSize)
        SendReply(fd, reply, firstSize, close);
    if (restart) {
        close = true;
        CloseConnections();
    }
}

void CFakeDevice::SendReply(int fd, Bytes& all, size_t firstSize, bool& close)
{
    Fault fault;
    size_t splitSize;
    uint32_t splitDelay, delay;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The counter includes silenced replies. With 5 replies counted, SetFault(fault, 2) sets
        // m_faultFrom to 7: replies 5 and 6, counted from 0, go out whole and number 7 is the
        // first to be hit.
        fault = m_replies++ >= m_faultFrom ? m_fault : Fault::None;
        splitSize = std::max<size_t>(1, m_splitSize);
        splitDelay = m_splitDelayMs;
        delay = m_delayMs;
    }
    // Faults that change the contents apply to the first frame, and its CRC is made right
    // again unless the CRC is the fault.
    uint8_t* first = all.data();
    // The CRC covers all but the frame's last two bytes and is stored low byte first: 0x1234 is
    // written as 34 12.
    auto reseal = [&] {
        uint16_t crc = Crc16(first, firstSize - 2);
        first[firstSize - 2] = static_cast<uint8_t>(crc % 256);
        first[firstSize - 1] = static_cast<uint8_t>(crc / 256);
    };
    switch (fault) {
    case Fault::WrongSequence:
        // The byte wraps from 255 to 0, which still differs from the request's.
        first[8] = static_cast<uint8_t>(first[8] + 1);
        reseal();
        break;
    case Fault::WrongCommand:
        first[10] = static_cast<uint8_t>(first[10] + 1);
        reseal();
        break;
    case Fault::WrongMagic:
        first[0] = 'X';
        reseal();
        break;
    case Fault::WrongCrc:
        // XOR with a value other than zero changes the byte whatever it was.
        first[firstSize - 1] ^= 0x5A;
        break;
    default:
        break;
    }
    // Content faults were handled above and fall to the default here, so they are sent normally.
    // This switch resizes the buffer, which can move it, so first must not be used from here on.
    switch (fault) {
    case Fault::Silence:
        return;
    case Fault::ShortReply:
        all.resize(all.size() > 3 ? all.size() - 3 : 0);
        break;
    case Fault::ExtraBytes:
        all.push_back(0x00);
        break;
    case Fault::CloseMidReply:
        all.resize(all.size() / 2);
        SendBytes(fd, all.data(), all.size());
        close = true;
        return;
    case Fault::DelayedReply:
        SleepMs(delay);
        break;
    case Fault::SplitReply:
        // 12 bytes in pieces of 5 go out as 5, 5 and 2, with a wait before the second and the
        // third.
        for (size_t at = 0; at < all.size(); at += splitSize) {
            if (at)
                SleepMs(splitDelay);
            SendBytes(fd, all.data() + at, std::min(splitSize, all.size() - at));
        }
        return;
    default:
        break;
    }
    SendBytes(fd, all.data(), all.size());
}

void CFakeDevice::SetHandler(uint16_t command, Handler handler)
{
    PayloadWriter writer;
    // An empty handler is stored as an empty writer, which ReplyPayload treats like no entry, so
    // the default reply returns.
    if (handler)
        writer = [handler = std::move(handler)](const Request& request, Bytes& payload) {
            payload = handler(request);
        };
    SetPayloadWriter(command, std::move(writer));
}

void CFakeDevice::SetPayloadWriter(uint16_t command, PayloadWriter writer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_handlers[command] = std::move(writer);
}

void CFakeDevice::QueueReply(Bytes payload)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_scripted.push_back(std::move(payload));
}

void CFakeDevice::SetFault(Fault fault, size_t fromReply)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_fault = fault;
    m_faultFrom = m_replies + fromReply;
}

size_t CFakeDevice::ReplyCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_replies;
}

void CFakeDevice::SetSplit(size_t pieceSize, uint32_t delayMs)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_splitSize = pieceSize;
    m_splitDelayMs = delayMs;
}

void CFakeDevice::SetDelay(uint32_t delayMs)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_delayMs = delayMs;
}

void CFakeDevice::SetRawHandler(RawHandler handler)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_rawHandler = std::move(handler);
    m_rawMode = bool(m_rawHandler);
}

void CFakeDevice::AddInnerDevice(const Mac& mac, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_inner[mac] = std::move(handler);
    // Until the first inner device is added, 30700 is answered like any other command.
    m_gateway = true;
}

void CFakeDevice::SetRelayPieceSize(size_t pieceSize)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_relayPieceSize = std::max<size_t>(1, pieceSize);
}

void CFakeDevice::SetUnknownMacStatus(uint16_t status)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_unknownMacStatus = status;
}

// Holding m_lock over the send keeps the serving thread from closing this descriptor meanwhile.
bool CFakeDevice::Push(const Bytes& bytes)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_connections.empty())
        return false;
    return SendBytes(m_connections.back(), bytes.data(), bytes.size());
}

bool CFakeDevice::PushFrame(uint16_t sequence, uint16_t command, const Bytes& payload)
{
    return Push(Encode(sequence, command, payload));
}

void CFakeDevice::CloseConnections()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Shut down only: each serving thread closes its own descriptor when it sees the end.
    for (int fd : m_connections)
        ::shutdown(fd, SHUT_RDWR);
}

std::vector<Request> CFakeDevice::Requests() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

std::vector<Bytes> CFakeDevice::RawRequests() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_raw;
}

// Raw mode puts its requests in m_raw and not in m_requests, so they are added while a raw handler
// is set.
size_t CFakeDevice::RequestCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests.size() + (m_rawHandler ? m_raw.size() : 0);
}

bool CFakeDevice::WaitForRequests(size_t count, uint32_t timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    // Counts here instead of calling RequestCount, which would lock m_lock a second time. On a
    // timeout the result is the condition's last value.
    return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return m_requests.size() + (m_rawHandler ? m_raw.size() : 0) >= count;
    });
}

std::vector<std::string> CFakeDevice::PeerAddresses() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_peers;
}

// Falls when a serving thread ends, whereas the list of peer addresses keeps growing.
size_t CFakeDevice::ConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_connections.size();
}

} // namespace fakedev
