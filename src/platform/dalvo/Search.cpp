// The UDP search: one request frame to the broadcast of the selected interface and to the
// configured unicast targets, sent again at half the time-out, and every answer that is a whole,
// matching frame with a sound record kept once per MAC.
#include "DalvoInternal.h"

#include "KorvuFrame.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <sstream>

namespace {

// Finds devices by sending one request datagram to a set of destinations and collecting answers
// until the time runs out. Dalvo_AutoSearch builds the destinations from the interface selection
// and the parsed setting, sends, and passes what arrives to ReadSearchAnswer, which admits only
// frames of this search's sequence number. Accepted records go straight into the caller's array,
// where they also serve to recognise repeats. The socket belongs to one call; the sequence counter
// is the only state shared between calls.
constexpr size_t kDatagramRoom = 2048;
constexpr size_t kStatusBytes = 2;

// Starts at a random value and advances once per search, wrapping after 65535, so a late answer to
// an earlier search carries another number and is dropped.
std::atomic<uint16_t> g_sequence{static_cast<uint16_t>(std::random_device{}())};

std::string SearchTargetsSetting()
{
    return IniReadString(QStringLiteral("Dalvo"), QStringLiteral("SearchTargets"), QString(),
                         GetProfileIniPath(), 4096)
        .toStdString();
}

// Owns the descriptor so that each return path of the search closes it. Copying is barred because
// two owners would close the same number twice. Fd is negative when the socket could not be made.
class CUdpSocket {
public:
    CUdpSocket() : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~CUdpSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CUdpSocket(const CUdpSocket&) = delete;
    CUdpSocket& operator=(const CUdpSocket&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// Takes address and port in host byte order and converts both.
sockaddr_in SocketAddress(uint32_t address, uint16_t port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    to.sin_port = htons(port);
    return to;
}

} // namespace

namespace dalvo {

bool ReadSearchAnswer(const uint8_t* bytes, size_t count, uint16_t sequence, MODULE_LIST& record)
{
    korvu::FrameCheck check = korvu::CheckSingleFrame(bytes, count, &sequence, DALVO_SEARCH_COMMAND);
    if (check.status != korvu::FrameStatus::Complete)
        return false;
    // The frame ends two bytes after its payload, so a datagram with anything further is refused.
    // The length test must precede the reading of the two status bytes.
    if (check.payloadOffset + check.payloadLength + 2 != count || check.payloadLength < kStatusBytes)
        return false;
    const uint8_t* payload = bytes + check.payloadOffset;
    if (payload[0] != 0 || payload[1] != 0)
        return false;
    // Parsing leaves fields the answer lacks as they are, so without this the caller would receive
    // leftover stack bytes in them.
    std::memset(&record, 0, sizeof record);
    // The pointer is past the status bytes but the length still includes them, as
    // Dalvo_SearchParsing expects: for a payload of 100 bytes it reads at most 98.
    return Dalvo_SearchParsing(payload + kStatusBytes, static_cast<int>(check.payloadLength), &record)
        == DALVO_OK;
}

std::vector<SearchTarget> ParseSearchTargets(const std::string& text)
{
    std::string spaced = text;
    for (char& c : spaced)
        if (c == ',' || c == ';' || c == '\t')
            c = ' ';
    std::vector<SearchTarget> targets;
    std::istringstream words(spaced);
    std::string word;
    while (words >> word) {
        SearchTarget target;
        std::string host = word;
        const size_t colon = word.find(':');
        if (colon != std::string::npos) {
            host = word.substr(0, colon);
            const std::string port = word.substr(colon + 1);
            // Admitting one to five digits only means stoul cannot throw; a value such as 70000
            // passes here and is caught by the range test below.
            if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const unsigned long value = std::stoul(port);
            if (value == 0 || value > 65535)
                continue;
            target.port = static_cast<uint16_t>(value);
        }
        in_addr parsed{};
        if (::inet_pton(AF_INET, host.c_str(), &parsed) != 1 || parsed.s_addr == 0)
            continue;
        target.address = ntohl(parsed.s_addr);
        targets.push_back(target);
    }
    return targets;
}

} // namespace dalvo

// Blocks for the whole time-out, even with no destination or a full array, since the number of
// devices that will answer is unknown.
extern "C" int Dalvo_AutoSearch(uint16_t type, uint8_t value, uint32_t timeoutMs, uint16_t* count,
                                MODULE_LIST* records)
{
    if (!count || !records)
        return DALVO_ERR_ARGUMENT;
    *count = 0;
    if (timeoutMs == 0)
        timeoutMs = 1;

    CUdpSocket socket;
    if (socket.Fd() < 0)
        return DALVO_ERR_SOCKET;
    // Room for every answer of a full network arriving at once (the system may grant less).
    const int receiveRoom = DALVO_MAX_ANSWERS * 4096;
    ::setsockopt(socket.Fd(), SOL_SOCKET, SO_RCVBUF, &receiveRoom, sizeof receiveRoom);
    std::vector<sockaddr_in> destinations;
    const std::optional<dalvo::SelectedInterface> selected = dalvo::Selection();
    if (selected && !selected->loopback) {
        // Binding to the selected address makes it the source of the request, so answers come back
        // to it; port 0 lets the system choose. An address of 0 skips the bind.
        sockaddr_in local = SocketAddress(selected->address, 0);
        if (selected->address && ::bind(socket.Fd(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            return DALVO_ERR_SOCKET;
        if (std::optional<uint32_t> broadcast = dalvo::BroadcastAddress(selected->address, selected->netmask)) {
            // The system refuses to send to a broadcast address unless the socket has this option.
            const int on = 1;
            ::setsockopt(socket.Fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
            destinations.push_back(SocketAddress(*broadcast, DALVO_SEARCH_PORT));
        }
    }
    for (const dalvo::SearchTarget& target : dalvo::ParseSearchTargets(SearchTargetsSetting()))
        destinations.push_back(SocketAddress(target.address, target.port));

    const uint16_t sequence = g_sequence.fetch_add(1);
    // The type goes out low byte first: 0x0102 is sent as 02 01.
    const uint8_t payload[4] = {static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8), value, 0};
    const std::vector<uint8_t> request =
        korvu::BuildFrame(korvu::kFrameWord, sequence, DALVO_SEARCH_COMMAND, payload, sizeof payload);
    // Send results are ignored, so one unreachable destination does not keep the others from being
    // asked.
    auto sendAll = [&] {
        for (const sockaddr_in& to : destinations)
            ::sendto(socket.Fd(), request.data(), request.size(), MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr*>(&to), sizeof to);
    };

    using SteadyClock = std::chrono::steady_clock;
    const SteadyClock::time_point start = SteadyClock::now();
    // A time-out of 3000 ms repeats the request after 1500 ms. At 1 ms the half rounds down to 0
    // and the repeat follows at once.
    const SteadyClock::time_point resendAt = start + std::chrono::milliseconds(timeoutMs / 2);
    const SteadyClock::time_point end = start + std::chrono::milliseconds(timeoutMs);
    bool resent = false;
    sendAll();
    uint8_t datagram[kDatagramRoom];
    for (;;) {
        const SteadyClock::time_point now = SteadyClock::now();
        if (now >= end)
            break;
        if (!resent && now >= resendAt) {
            sendAll();
            resent = true;
        }
        const SteadyClock::time_point wake = resent ? end : resendAt;
        // Rounded up and at least 1, because a remainder below a millisecond would otherwise
        // become 0 and make the loop spin.
        const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
        pollfd ready{socket.Fd(), POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(std::max<int64_t>(waitMs, 1)));
        // A time-out and an interrupted wait are treated alike: the clock at the top of the loop
        // decides what comes next.
        if (polled <= 0)
            continue;
        // Does not wait, because a datagram announced by poll can still be discarded by the
        // system, and a blocking read could then outlast the time-out.
        const ssize_t received = ::recv(socket.Fd(), datagram, sizeof datagram, MSG_DONTWAIT);
        if (received <= 0 || *count >= DALVO_MAX_ANSWERS)
            continue;
        MODULE_LIST record;
        if (!dalvo::ReadSearchAnswer(datagram, static_cast<size_t>(received), sequence, record))
            continue;
        bool known = false;
        // The repeated request makes a device answer twice; the first answer of a MAC is kept. The
        // scan covers at most 256 records.
        for (uint16_t i = 0; i < *count && !known; ++i)
            known = std::memcmp(records[i].MAC, record.MAC, sizeof record.MAC) == 0;
        if (!known)
            std::memcpy(&records[(*count)++], &record, sizeof record);
    }
    return DALVO_OK;
}
