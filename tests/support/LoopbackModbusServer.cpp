/*
 * Runs a small Modbus server on its own thread: Start opens the listener, Serve answers one client
 * at a time, and Stop joins the thread before freeing what it used. One lock covers the registers
 * and the recorded writes, which tests read while the thread runs.
 */
#include "LoopbackModbusServer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

// A test never needs more connections than this; the bound keeps a broken client from
// keeping the thread busy forever.
constexpr int kMaxConnections = 64;

} // namespace

// Port 0 lets the system pick a free port, which getsockname then reads back for Port. After a
// failure, what was already made stays for Stop to free.
bool CLoopbackModbusServer::Start(const char* address, bool serve)
{
    m_context = modbus_new_tcp(address, 0);
    m_mapping = modbus_mapping_new_start_address(0, 0, 0, 0, kFirstMapped, kMapped, 0, 0);
    if (!m_context || !m_mapping)
        return false;
    m_listener = modbus_tcp_listen(m_context, 32);
    if (m_listener < 0)
        return false;
    sockaddr_in local{};
    socklen_t size = sizeof local;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&local), &size);
    m_port = ntohs(local.sin_port);
    if (serve)
        m_thread = std::thread([this] { Serve(); });
    return true;
}

void CLoopbackModbusServer::Stop()
{
    // The thread uses the listener, mapping and context, so it must end first. The reset members
    // make a second Stop, as from the destructor, harmless.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        close(m_listener);
    m_listener = -1;
    if (m_mapping)
        modbus_mapping_free(m_mapping);
    m_mapping = nullptr;
    if (m_context)
        modbus_free(m_context);
    m_context = nullptr;
}

uint16_t CLoopbackModbusServer::Register(uint16_t wireAddress)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Valid only between a successful Start and Stop, for 33000 to 33199; 33005 reads index 5.
    return m_mapping->tab_registers[wireAddress - kFirstMapped];
}

std::vector<CLoopbackModbusServer::Write> CLoopbackModbusServer::Writes() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_writes;
}

bool CLoopbackModbusServer::WaitForWrites(size_t count) const
{
    for (int i = 0; i < 500; ++i) {
        if (Writes().size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool CLoopbackModbusServer::WaitReadable(int fd) const
{
    // Up to 500 polls of 10 ms, about 5 seconds; short polls let Stop be noticed quickly.
    for (int i = 0; i < 500 && !m_stop; ++i) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 10) > 0)
            return true;
    }
    return false;
}

void CLoopbackModbusServer::Serve()
{
    for (int connection = 1; !m_stop && connection <= kMaxConnections;) {
        if (!WaitReadable(m_listener))
            continue;
        int listener = m_listener;
        const int client = modbus_tcp_accept(m_context, &listener);
        if (client < 0)
            continue;
        uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
        while (!m_stop && WaitReadable(client)) {
            const int length = modbus_receive(m_context, query);
            if (length <= 0)
                break;
            // Held until the reply is sent, so once WaitForWrites sees a write, its registers are
            // already updated.
            std::lock_guard<std::mutex> hold(m_lock);
            if (query[7] == MODBUS_FC_WRITE_MULTIPLE_REGISTERS && length >= 13) {
                Write write{connection, static_cast<uint16_t>(query[8] << 8 | query[9]), {}};
                const int count = query[10] << 8 | query[11];
                // Values start at byte 13, after the byte count. A two-register request has 17
                // bytes: r = 1 needs byte 16 and passes, while a shorter one is cut off.
                for (int r = 0; r < count && 14 + 2 * r < length; ++r)
                    write.values.push_back(static_cast<uint16_t>(query[13 + 2 * r] << 8 | query[14 + 2 * r]));
                // Runs with m_lock held, so a refusal that calls Register or Writes would
                // deadlock. Refused writes are recorded too but never reach the mapping.
                const bool refused = m_refuse && m_refuse(write);
                m_writes.push_back(std::move(write));
                if (refused) {
                    modbus_reply_exception(m_context, query, MODBUS_EXCEPTION_ILLEGAL_FUNCTION);
                    continue;
                }
            }
            modbus_reply(m_context, query, length, m_mapping);
        }
        close(client);
        ++connection;
    }
}
