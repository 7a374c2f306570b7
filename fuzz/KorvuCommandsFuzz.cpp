// Korvu's commands against a peer on loopback that answers each request it receives with the
// next piece of the input (length-prefixed pieces), then closes. The first input byte picks the
// commands (low three bits), whether the connection goes through a gateway (bit 3, every
// request then relayed to a target MAC) and whether each piece that is a device frame gets its
// CRC-16 rewritten to fit (bit 4), so the checks behind the CRC are reached. The reply time-out is
// short, so a reply that never completes costs little.

#include "FuzzSupport.h"

#include "Crc16.h"
#include "Korvu.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kReplyTimeoutMs = 50;
// Limits each wait of the peer's thread. The stop flag is not looked at during a poll, so this is
// also about how long the peer's destructor can be held up by one.
constexpr int kPeerIdleMs = 2000;
constexpr uint16_t kModbusPort = 502;

// The bytes of one request at the front of what came: a device frame by its length field, a
// Modbus/TCP request by its MBAP header; anything else counts as one request as it stands.
size_t RequestSize(const std::vector<uint8_t>& bytes, bool modbus)
{
    // Zero means that more bytes are needed. The MBAP length at bytes 4 and 5 is big-endian and
    // counts what follows the first six bytes: 00 06 gives 6 + 6 = 12.
    if (modbus)
        return bytes.size() >= 6 ? std::min(bytes.size(), size_t(6) + (bytes[4] << 8 | bytes[5])) : 0;
    if (bytes.size() < 8)
        return 0;
    if (std::memcmp(bytes.data(), "YLM?", 4) != 0)
        return bytes.size();
    // The length at bytes 6 and 7 is little-endian and comes on top of eight bytes: 0A 00 gives 8
    // + 10 = 18. The cap at what has arrived keeps the erase in Serve inside the buffer.
    return std::min(bytes.size(), size_t(8) + (bytes[6] | bytes[7] << 8));
}

// Serves a single connection from its own thread. The socket already listens when the constructor
// returns, so the client can connect at once, before the thread reaches its accept.
class CScriptedPeer {
public:
    CScriptedPeer(uint32_t address, uint16_t port, std::vector<QByteArray> pieces, bool modbus)
        : m_pieces(std::move(pieces)), m_modbus(modbus)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(address);
        // With port 0 the system picks a free port, which getsockname then reads back.
        at.sin_port = htons(port);
        socklen_t length = sizeof at;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0
            || ::listen(m_listen, 1) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&at), &length) != 0)
            return;
        // Set only when every socket call succeeded; otherwise it stays 0, which tells the caller
        // that there is no peer. The thread starts last, when all it reads is in place.
        m_port = ntohs(at.sin_port);
        m_thread = std::thread(&CScriptedPeer::Serve, this);
    }
    ~CScriptedPeer()
    {
        // The flag ends the loop at its next turn. The listening socket is closed only after the
        // join, since the thread still polls and accepts on it.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listen >= 0)
            ::close(m_listen);
    }
    uint16_t Port() const { return m_port; }

private:
    void Serve()
    {
        // Polling before the accept lets the thread end when no client ever connects, so the join
        // cannot hang.
        pollfd waiting{m_listen, POLLIN, 0};
        if (::poll(&waiting, 1, kPeerIdleMs) <= 0)
            return;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        std::vector<uint8_t> received;
        size_t next = 0;
        // Requests already buffered are answered before more is read, so two that arrive in one
        // read still get one piece each.
        while (!m_stop && next < m_pieces.size()) {
            size_t size = RequestSize(received, m_modbus);
            if (size == 0) {
                pollfd ready{fd, POLLIN, 0};
                if (::poll(&ready, 1, kPeerIdleMs) <= 0)
                    break;
                uint8_t buffer[8192];
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                received.insert(received.end(), buffer, buffer + got);
                continue;
            }
            received.erase(received.begin(), received.begin() + static_cast<long>(size));
            const QByteArray& piece = m_pieces[next++];
            // An empty piece leaves its request unanswered but is still used up. MSG_NOSIGNAL
            // turns a send to a closed connection into an error here; without it SIGPIPE could end
            // the process.
            if (!piece.isEmpty() && ::send(fd, piece.constData(), static_cast<size_t>(piece.size()), MSG_NOSIGNAL) < 0)
                break;
        }
        ::close(fd);
    }

    std::vector<QByteArray> m_pieces;
    bool m_modbus;
    int m_listen = -1;
    uint16_t m_port = 0;
    // Atomic because the destructor sets it while the peer's thread reads it.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void DeviceCommands(int handle, uint8_t choice)
{
    const QString local = fuzz::WorkFolder() + QStringLiteral("/transfer.bin");
    const std::u16string wideLocal = local.toStdU16String();
    const QByteArray narrowLocal = QFile::encodeName(local);
    // Choices 0 to 5 have their own case and 6 takes the default; 7 goes to ModbusCommands
    // instead. Results are ignored, as a command may rightly fail on a made-up reply.
    switch (choice & 7) {
    case 0: {
        KorvuIecInfo info{};
        KorvuSystemLogEnableList logs{};
        KorvuConfigErrors errors{};
        uint8_t state = 0;
        (void)Korvu_IECGetInfo(handle, &info);
        (void)Korvu_SystemLogGetEnable(handle, &logs);
        (void)Korvu_GetConfigErrors(handle, &errors);
        (void)Korvu_CheckDeviceStatus(handle, 1, &state);
        break;
    }
    case 1: {
        std::vector<AccountEntry> entries(KORVU_ACCOUNT_ENTRIES);
        uint16_t count = 0, status = 0;
        (void)Korvu_GetUserNamePwd(handle, 0, &count, entries.data());
        (void)Korvu_VerifyUserNamePwd(handle, 2, 5, 8, "admin", "password", &status);
        break;
    }
    case 2:
        // Removes what an earlier input left, so each run starts without a local file.
        QFile::remove(local);
        (void)Korvu_DownloadFile(handle, narrowLocal.constData(), "config.cfg", 1, nullptr);
        break;
    case 3:
        fuzz::WriteWorkFile(QStringLiteral("transfer.bin"), QByteArray(3000, 'u'));
        (void)Korvu_UploadFile(handle, narrowLocal.constData(), "config.cfg", 1, nullptr);
        break;
    case 4: {
        QFile::remove(local);
        uint32_t first = 0, second = 0;
        (void)Korvu_DownloadFile_Retrieve_Log(handle, wideLocal.c_str(), u"system.log", 2, 1024, &first, &second,
                                              nullptr);
        break;
    }
    case 5:
        (void)Korvu_LoginQ8810(handle, "password");
        (void)Korvu_SetAccountCfgQ8810(handle, "new password");
        break;
    default: {
        uint8_t reply[KORVU_MAX_REPLY];
        uint32_t length = 0;
        uint16_t decision = 0;
        const uint8_t payload[2] = {1, 0};
        (void)Korvu_SendCmdDirectly(handle, 30011, payload, sizeof payload, reply, &length);
        (void)Korvu_GetFileInfo(handle, narrowLocal.constData(), "config.cfg", 1, &decision);
        break;
    }
    }
}

void ModbusCommands(int handle)
{
    // Sized above the largest requests below, 100 coils and 125 registers. The writes send
    // whatever the reads left in these arrays.
    uint8_t bits[256] = {};
    uint16_t values[128] = {};
    (void)Korvu_ReadCoils(handle, 1, 0, 16, bits);
    (void)Korvu_ReadCoils(handle, 2, 8, 100, bits);
    (void)Korvu_ReadRegs(handle, 3, 0, 8, values);
    (void)Korvu_ReadRegs(handle, 4, 40, 125, values);
    (void)Korvu_WriteCoils(handle, 0, 10, bits);
    (void)Korvu_WriteRegs(handle, 0, 4, values);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    static const int started = Korvu_Init();
    (void)started;
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    fuzz::CInput input(data + 1, size - 1);
    std::vector<QByteArray> pieces;
    // Piece takes at least one byte while any is left, so the loop ends even on zero lengths. The
    // bytes 03 00 41 42 43 make one piece, "ABC".
    while (input.Left() > 0 && pieces.size() < 64) {
        QByteArray piece = input.Piece();
        // The CRC sits in the last two bytes, low byte first, and covers everything before them.
        if ((choice & 0x10) && piece.size() >= 14 && piece.startsWith("YLM?")) {
            const uint16_t crc =
                modbus_rtu_crc16_value(reinterpret_cast<const uint8_t*>(piece.constData()), static_cast<size_t>(piece.size() - 2));
            piece[piece.size() - 2] = static_cast<char>(crc & 0xFF);
            piece[piece.size() - 1] = static_cast<char>(crc >> 8);
        }
        pieces.push_back(piece);
    }

    const bool modbus = (choice & 7) == 7;
    // Modbus/TCP is chosen by its port, which needs an address of this process's own; a system
    // that refuses the port skips the case.
    const uint32_t address = modbus ? (0x7F000001u | (uint32_t(::getpid() & 0xFFFF) << 8)) : 0x7F000001u;
    // Every return below runs the peer's destructor, which waits for its thread.
    CScriptedPeer peer(address, modbus ? kModbusPort : 0, std::move(pieces), modbus);
    if (peer.Port() == 0)
        return 0;
    // Dotted form, high byte first: process id 0x1234 gives 0x7F123401, so 127.18.52.1.
    const std::string ip = std::to_string(address >> 24) + '.' + std::to_string((address >> 16) & 0xFF) + '.'
                           + std::to_string((address >> 8) & 0xFF) + '.' + std::to_string(address & 0xFF);
    int handle = -1;
    const char* mac = (choice & 8) && !modbus ? "02:00:00:18:00:09" : nullptr;
    if (Korvu_ConnectEx(ip.c_str(), peer.Port(), kReplyTimeoutMs, &handle, mac) != 0)
        return 0;
    if (modbus)
        ModbusCommands(handle);
    else
        DeviceCommands(handle, choice);
    // Comes before the peer is destroyed: once the connection closes, a peer waiting for a request
    // ends at once instead of idling out.
    Korvu_Disconnect(handle);
    return 0;
}
