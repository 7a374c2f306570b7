/*
 * Answers UDP search requests from a background thread. Start binds the socket and launches Serve,
 * which decodes each datagram, records the valid ones and sends one datagram per configured answer
 * back to the sender, altered as the chosen fault demands. Answers, fault and recorded requests
 * are shared with the calling thread under m_lock; Stop ends the loop through an atomic flag.
 */
#include "FakeSearchResponder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace fakedev {

namespace {

void PutText(Bytes& out, const std::string& text, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

} // namespace

Bytes EncodeSearchAnswer(const SearchAnswer& answer)
{
    Bytes out;
    PutText(out, answer.serverName, 60);
    PutLe16(out, answer.fwVersion);
    PutLe16(out, answer.modHwId);
    PutText(out, answer.ip, 16);
    out.insert(out.end(), answer.mac.begin(), answer.mac.end());
    PutText(out, answer.ip2, 16);
    out.insert(out.end(), answer.mac2.begin(), answer.mac2.end());
    out.push_back(answer.useSecond);
    out.push_back(static_cast<uint8_t>(answer.slotIds.size()));
    // One bit per flag: lockMode with expansionMode gives 5.
    out.push_back(static_cast<uint8_t>((answer.lockMode ? 1 : 0) | (answer.newHardware ? 2 : 0)
                                       | (answer.expansionMode ? 4 : 0)));
    for (uint16_t slot : answer.slotIds)
        PutLe16(out, slot);
    return out;
}

CFakeSearchResponder::CFakeSearchResponder(std::string address, uint16_t port)
    : m_address(std::move(address)), m_port(port)
{
}

CFakeSearchResponder::~CFakeSearchResponder()
{
    // A std::thread destroyed while still joinable terminates the program, so it is joined here.
    Stop();
}

void CFakeSearchResponder::SetAnswer(const SearchAnswer& answer)
{
    SetAnswers({answer});
}

void CFakeSearchResponder::SetAnswers(std::vector<SearchAnswer> answers)
{
    // Serve copies the list under the same lock, so a change applies from the next request on, not
    // halfway through one.
    std::lock_guard<std::mutex> hold(m_lock);
    m_answers = std::move(answers);
}

void CFakeSearchResponder::SetFault(Fault fault)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_fault = fault;
}

bool CFakeSearchResponder::Start()
{
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(m_port);
    if (::inet_pton(AF_INET, m_address.c_str(), &local.sin_addr) != 1
        || ::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    // With port 0 the system picks the port; reading it back before the thread starts lets Port()
    // and Target() report the real one.
    socklen_t size = sizeof local;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &size);
    m_port = ntohs(local.sin_port);
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void CFakeSearchResponder::Stop()
{
    m_stop = true;
    // Joined before the close, so Serve never polls a closed descriptor. A second call finds
    // nothing to join or close.
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::string CFakeSearchResponder::Target() const
{
    return m_address + ":" + std::to_string(m_port);
}

std::vector<Frame> CFakeSearchResponder::Requests() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_requests;
}

void CFakeSearchResponder::Serve()
{
    uint8_t buffer[2048];
    while (!m_stop) {
        pollfd ready{m_fd, POLLIN, 0};
        // The 20 ms timeout bounds how long an idle loop takes to notice m_stop.
        if (::poll(&ready, 1, 20) <= 0)
            continue;
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t received = ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (received <= 0)
            continue;
        Frame request;
        // Invalid datagrams are neither recorded nor counted. One longer than the buffer arrives
        // cut, so its length field no longer fits and it lands here too.
        if (!Decode(Bytes(buffer, buffer + received), request))
            continue;
        std::vector<SearchAnswer> answers;
        Fault fault;
        size_t number;
        {
            // The lock covers only the copying, so sleeping and sending below do not hold up the
            // setters or Requests().
            std::lock_guard<std::mutex> hold(m_lock);
            m_requests.push_back(request);
            answers = m_answers;
            fault = m_fault;
            number = m_requests.size();
        }
        // The number includes the request just stored, so the first is 1; it stays in Requests()
        // though it gets no answer.
        if (fault == Fault::IgnoreFirst && number == 1)
            continue;
        size_t sent = 0;
        for (const SearchAnswer& answer : answers) {
            // A crowd of devices answers over some time, not in one burst.
            if (++sent % 32 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Bytes payload{0, static_cast<uint8_t>(fault == Fault::BadStatus ? 1 : 0)};
            Bytes record = EncodeSearchAnswer(answer);
            if (fault == Fault::ShortRecord)
                record.resize(100);
            if (fault == Fault::TooManySlots) {
                // Offset 109 is the slot count. The record is sized to match, 111 + 33 * 2 = 177
                // bytes, so the count itself is what stands out.
                record[109] = 33;
                record.resize(111 + 66, 0);
            }
            payload.insert(payload.end(), record.begin(), record.end());
            // Changed before encoding, so the CRC still fits and only this field is wrong; 65535
            // wraps to 0.
            const uint16_t sequence = static_cast<uint16_t>(request.sequence + (fault == Fault::WrongSequence ? 1 : 0));
            const uint16_t command = static_cast<uint16_t>(request.command + (fault == Fault::WrongCommand ? 1 : 0));
            Bytes frame = Encode(sequence, command, payload);
            // Flipping all bits of the last byte is certain to change the CRC.
            if (fault == Fault::WrongCrc)
                frame.back() ^= 0xFF;
            const int copies = fault == Fault::Twice ? 2 : 1;
            for (int i = 0; i < copies; ++i)
                ::sendto(m_fd, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*>(&from), fromSize);
        }
    }
}

} // namespace fakedev
