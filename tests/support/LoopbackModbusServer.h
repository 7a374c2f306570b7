#pragma once
// A Modbus/TCP server on a loopback address at a free port, for tests of the register sessions:
// it serves one connection after the other, keeps a block of holding registers, records every
// multiple-register write with the connection it came on, and can refuse chosen writes with
// exception 1 (illegal function), as a device refuses a wrong password.

#include <modbus.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CLoopbackModbusServer {
public:
    // Holding registers 33000 to 33199 exist (wire addresses).
    static constexpr uint16_t kFirstMapped = 33000;
    static constexpr uint16_t kMapped = 200;

    struct Write {
        int connection; // 1 for the first connection served
        uint16_t wireAddress;
        std::vector<uint16_t> values;
    };
    // Decides on the server thread whether a write is refused; it must only read data of its own.
    using Refusal = std::function<bool(const Write&)>;

    explicit CLoopbackModbusServer(Refusal refuse = {}) : m_refuse(std::move(refuse)) {}
    ~CLoopbackModbusServer() { Stop(); }
    CLoopbackModbusServer(const CLoopbackModbusServer&) = delete;
    CLoopbackModbusServer& operator=(const CLoopbackModbusServer&) = delete;

    // Listens at the address; with serve false connections wait in the backlog unanswered.
    bool Start(const char* address, bool serve = true);
    void Stop();
    int Port() const { return m_port; }
    uint16_t Register(uint16_t wireAddress);
    std::vector<Write> Writes() const;
    // Waits, bounded to a few seconds, until at least count writes were recorded.
    bool WaitForWrites(size_t count) const;

private:
    bool WaitReadable(int fd) const;
    void Serve();

    Refusal m_refuse;
    modbus_t* m_context = nullptr;
    modbus_mapping_t* m_mapping = nullptr;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_lock;
    std::vector<Write> m_writes;
};
