#pragma once
// A fake device on its own loopback address that speaks the device side of the frame protocol:
// it records every request, answers from a handler table or a script, misbehaves on demand
// (one Fault at a time), relays 30700 as a gateway for virtual devices behind it, and can push
// frames on its own. Test-only, Qt-free.

#include "FakeFrame.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fakedev {

struct Request {
    Frame frame;                 // the frame as received, with its validity checks
    bool forwarded = false;      // a 30700 request, unwrapped below
    Mac mac{};                   // its target MAC
    std::optional<Frame> inner;  // its inner frame
};

// One piece of a raw reply: sent after waiting delayMs.
struct RawChunk {
    Bytes bytes;
    uint32_t delayMs = 0;
    bool closeAfter = false;
};

class CFakeDevice {
public:
    enum class Fault {
        None,
        WrongSequence, // reply sequence one above the request's
        WrongCommand,  // reply command one above the request's
        WrongMagic,
        WrongCrc,
        ShortReply,    // the last bytes never come
        ExtraBytes,    // one byte after the CRC
        SplitReply,    // pieces of SplitSize bytes, SplitDelayMs apart
        DelayedReply,  // the whole reply after DelayMs
        Silence,       // no reply at all
        CloseMidReply  // half the reply, then the connection closes
    };

    // Answers a request with a reply payload.
    using Handler = std::function<Bytes(const Request&)>;
    // Answers a request by writing the reply payload over payload, whose room is reused from
    // reply to reply (long transfers).
    using PayloadWriter = std::function<void(const Request&, Bytes& payload)>;
    // Raw mode: answers whatever bytes one read delivered.
    using RawHandler = std::function<std::vector<RawChunk>(const Bytes& request)>;

    explicit CFakeDevice(std::string address = "127.0.0.2", uint16_t port = 0);
    ~CFakeDevice();
    CFakeDevice(const CFakeDevice&) = delete;
    CFakeDevice& operator=(const CFakeDevice&) = delete;

    // Binds and listens; false (with Error()) when the address or port cannot be bound.
    bool Start();
    void Stop();
    const std::string& Address() const { return m_address; }
    uint16_t Port() const { return m_port; }
    const std::string& Error() const { return m_error; }

    // Replies: a scripted payload goes first, then the command's handler, then the default
    // (status 00 00).
    void SetHandler(uint16_t command, Handler handler);
    void SetPayloadWriter(uint16_t command, PayloadWriter writer);
    void QueueReply(Bytes payload);
    // The fault hits every reply after the first fromReply replies that follow this call (over
    // all connections), so a test can let a session open and fault the command that follows.
    void SetFault(Fault fault, size_t fromReply = 0);
    // Replies sent so far, over all connections.
    size_t ReplyCount() const;
    void SetSplit(size_t pieceSize, uint32_t delayMs);
    void SetDelay(uint32_t delayMs);
    void SetRawHandler(RawHandler handler);

    // Gateway role: 30700 requests for mac go to handler as the inner device; its reply goes
    // back in outer frames carrying at most pieceSize inner bytes each. Unknown MACs get a frame
    // of MAC and unknownStatus only.
    void AddInnerDevice(const Mac& mac, Handler handler);
    void SetRelayPieceSize(size_t pieceSize);
    void SetUnknownMacStatus(uint16_t status);

    // Sends bytes on the newest connection, unasked; false when none is open.
    bool Push(const Bytes& bytes);
    bool PushFrame(uint16_t sequence, uint16_t command, const Bytes& payload);
    // Closes every accepted connection.
    void CloseConnections();
    // Called from a handler: the request is recorded, not answered, and its connection closes.
    void DropConnectionAfterThisRequest() { m_dropAfterRequest = true; }
    // Called from a handler: the device restarts once this request is answered. Its listener
    // closes before the reply goes out and every connection after it; connections are refused
    // for awayMs (a real wait), then it listens again on its port, at returnAddress when one is
    // given (another 127.0.0.N), else at its own.
    void RestartAfterThisReply(uint32_t awayMs, std::string returnAddress = {});
    size_t RestartCount() const;

    // Off: requests are answered, not kept (long runs such as benchmarks).
    void SetRecording(bool on) { m_recording = on; }
    std::vector<Request> Requests() const;
    std::vector<Bytes> RawRequests() const;
    size_t RequestCount() const;
    // Waits (a bounded real wait) until at least count requests arrived.
    bool WaitForRequests(size_t count, uint32_t timeoutMs) const;
    size_t ConnectionCount() const;
    // The source address of every connection accepted so far.
    std::vector<std::string> PeerAddresses() const;

private:
    // What a connection keeps from frame to frame, so that a long transfer reuses its room.
    struct Connection {
        Bytes stream;   // received bytes not yet taken as frames
        Request request;
        Bytes payload;  // the reply payload
        Bytes reply;    // the reply frames
    };

    bool Listen();
    void GoAway();
    void AcceptLoop();
    void ServeConnection(int fd);
    // Answers the frame in connection.request.
    void Answer(int fd, Connection& connection, bool& close);
    void ReplyPayload(const Request& request, Bytes& payload);
    // The relayed reply's outer frames, one after the other, in reply; returns the first's size.
    size_t GatewayReply(Request& request, const Frame& outer, Bytes& reply);
    // Sends the frames in reply; faults that change contents hit the first, firstSize bytes.
    void SendReply(int fd, Bytes& reply, size_t firstSize, bool& close);
    void Record(Request request, Bytes raw);

    std::string m_address;
    uint16_t m_port;
    std::string m_error;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_dropAfterRequest{false};
    std::atomic<bool> m_recording{true};
    // Set with the raw handler and the first inner device, so a frame needs no lock to see them.
    std::atomic<bool> m_rawMode{false};
    std::atomic<bool> m_gateway{false};
    std::thread m_acceptThread;
    // The listener, the address and the restart's schedule; the accept loop holds it while it
    // polls.
    mutable std::mutex m_listenLock;
    std::atomic<bool> m_restartAfterReply{false};
    uint32_t m_awayMs = 0;
    std::string m_returnAddress;
    std::chrono::steady_clock::time_point m_backAt{};
    size_t m_restarts = 0;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_arrived;
    std::vector<std::thread> m_threads;
    std::vector<int> m_connections;
    std::vector<std::string> m_peers;
    std::vector<Request> m_requests;
    std::vector<Bytes> m_raw;
    std::map<uint16_t, PayloadWriter> m_handlers;
    std::vector<Bytes> m_scripted;
    Fault m_fault = Fault::None;
    size_t m_faultFrom = 0;
    size_t m_replies = 0;
    size_t m_splitSize = 5;
    uint32_t m_splitDelayMs = 5;
    uint32_t m_delayMs = 0;
    RawHandler m_rawHandler;
    std::map<Mac, Handler> m_inner;
    size_t m_relayPieceSize = 4096;
    uint16_t m_unknownMacStatus = 0x0001;
};

} // namespace fakedev
