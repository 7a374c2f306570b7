#pragma once
// A device answering the UDP search on its own loopback address: it records every request and
// answers each with its search-answer record, encoded here apart from the library's parser.
// Faults change one thing of an answer. Test-only, Qt-free.

#include "FakeFrame.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fakedev {

// The fields of a device's search answer.
struct SearchAnswer {
    std::string serverName;
    uint16_t fwVersion = 0x0102;
    uint16_t modHwId = 0;
    std::string ip;
    Mac mac{};
    std::string ip2;
    Mac mac2{};
    uint8_t useSecond = 0;
    bool lockMode = false;
    bool newHardware = false;
    bool expansionMode = false;
    std::vector<uint16_t> slotIds;
};

// The record bytes as a device sends them after its status 00 00.
Bytes EncodeSearchAnswer(const SearchAnswer& answer);

class CFakeSearchResponder {
public:
    enum class Fault {
        None,
        WrongCrc,
        WrongSequence,
        WrongCommand,
        BadStatus,       // status 00 01
        ShortRecord,     // the record ends before its slot list
        TooManySlots,    // a slot count of 33
        IgnoreFirst,     // the first request gets no answer
        Twice,           // every answer is sent twice
    };

    // port 0 takes a free port.
    explicit CFakeSearchResponder(std::string address, uint16_t port = 0);
    ~CFakeSearchResponder();
    CFakeSearchResponder(const CFakeSearchResponder&) = delete;
    CFakeSearchResponder& operator=(const CFakeSearchResponder&) = delete;

    void SetAnswer(const SearchAnswer& answer);
    // Several answers to each request (one datagram each), as many devices behind one address.
    void SetAnswers(std::vector<SearchAnswer> answers);
    void SetFault(Fault fault);
    bool Start();
    void Stop();
    uint16_t Port() const { return m_port; }
    const std::string& Address() const { return m_address; }
    // "address:port" for the SearchTargets setting.
    std::string Target() const;
    std::vector<Frame> Requests() const;

private:
    void Serve();

    std::string m_address;
    uint16_t m_port;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_lock;
    std::vector<SearchAnswer> m_answers;
    Fault m_fault = Fault::None;
    std::vector<Frame> m_requests;
};

} // namespace fakedev
