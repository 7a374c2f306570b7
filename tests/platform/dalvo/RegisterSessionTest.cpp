// K3100 register sessions against a libmodbus server on loopback at a free port.
#include "Dalvo.h"
#include "DalvoInternal.h"
#include "Korvu.h"

#include <gtest/gtest.h>
#include <modbus.h>

#include <poll.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint16_t kFirstMapped = 33000;
constexpr uint16_t kMapped = 200;
constexpr uint16_t kLocateRegister = 33013;

// A Modbus/TCP server that serves one connection at a time and refuses every password but its own
// with exception 1 at the password block.
class CModbusServer {
public:
    explicit CModbusServer(std::string password) : m_password(std::move(password)) {}
    ~CModbusServer() { Stop(); }

    bool Start(bool serve = true)
    {
        m_context = modbus_new_tcp("127.0.0.2", 0);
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
    void Stop()
    {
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
    int Port() const { return m_port; }
    uint16_t Register(uint16_t wireAddress)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_mapping->tab_registers[wireAddress - kFirstMapped];
    }
    std::vector<uint16_t> PasswordWrites()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_passwordRegisters;
    }

private:
    bool WaitReadable(int fd)
    {
        for (int i = 0; i < 500 && !m_stop; ++i) {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 10) > 0)
                return true;
        }
        return false;
    }
    void Serve()
    {
        while (!m_stop) {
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
                std::lock_guard<std::mutex> hold(m_lock);
                const uint16_t address = static_cast<uint16_t>(query[8] << 8 | query[9]);
                if (query[7] == MODBUS_FC_WRITE_MULTIPLE_REGISTERS && address == DALVO_PASSWORD_REGISTER) {
                    const int count = query[10] << 8 | query[11];
                    std::string sent;
                    m_passwordRegisters.clear();
                    for (int r = 0; r < count; ++r) {
                        m_passwordRegisters.push_back(static_cast<uint16_t>(query[13 + 2 * r] << 8 | query[14 + 2 * r]));
                        for (int b = 0; b < 2; ++b)
                            if (char c = static_cast<char>(query[13 + 2 * r + b]))
                                sent += c;
                    }
                    if (sent != m_password) {
                        modbus_reply_exception(m_context, query, MODBUS_EXCEPTION_ILLEGAL_FUNCTION);
                        continue;
                    }
                }
                modbus_reply(m_context, query, length, m_mapping);
            }
            close(client);
        }
    }

    std::string m_password;
    modbus_t* m_context = nullptr;
    modbus_mapping_t* m_mapping = nullptr;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<uint16_t> m_passwordRegisters;
};

class RegisterSession : public ::testing::Test {
protected:
    void SetUp() override { Dalvex_Init(); }
    void TearDown() override { Dalvex_Exit(); }
};

TEST_F(RegisterSession, ConnectSendsThePasswordAndWriteSetsTheLocateRegister)
{
    CModbusServer server("secret7");
    ASSERT_TRUE(server.Start());
    int handle = 0;
    ASSERT_EQ(Dalvex_K3K_Connect("127.0.0.2", server.Port(), 2000, &handle, "secret7"), DALVO_OK);
    EXPECT_EQ(server.PasswordWrites(), (std::vector<uint16_t>{0x7365, 0x6372, 0x6574, 0x3700}));

    const uint16_t on = 0x0101;
    EXPECT_EQ(Dalvo_WriteRegs_Ex(handle, kLocateRegister, 1, &on), DALVO_OK);
    EXPECT_EQ(server.Register(kLocateRegister - 1), 0x0101);
    uint16_t read = 0;
    EXPECT_EQ(Dalvo_ReadRegs_Ex(handle, kLocateRegister, 1, &read), DALVO_OK);
    EXPECT_EQ(read, 0x0101);
    const uint16_t off = 0;
    EXPECT_EQ(Dalvo_WriteRegs_Ex(handle, kLocateRegister, 1, &off), DALVO_OK);
    EXPECT_EQ(server.Register(kLocateRegister - 1), 0);
    EXPECT_EQ(Dalvo_WriteRegs_Ex(handle, 0, 1, &off), KORVU_E_MODBUS_ADDRESS_ZERO);
    EXPECT_EQ(Dalvex_Disconnect(handle), DALVO_OK);
    EXPECT_EQ(Dalvex_Disconnect(handle), DALVO_ERR_HANDLE);
}

TEST_F(RegisterSession, ARefusedPasswordIs2007AndOpensNoSession)
{
    CModbusServer server("right");
    ASSERT_TRUE(server.Start());
    int handle = 0;
    EXPECT_EQ(Dalvex_K3K_Connect("127.0.0.2", server.Port(), 2000, &handle, "wrong"), DALVO_ERR_PASSWORD);
    EXPECT_EQ(dalvo::OpenSessionCount(), 0);
}

TEST_F(RegisterSession, AnUnknownHandleIs4002)
{
    uint16_t value = 0;
    EXPECT_EQ(Dalvo_WriteRegs_Ex(777, kLocateRegister, 1, &value), DALVO_ERR_HANDLE);
    EXPECT_EQ(Dalvo_ReadRegs_Ex(777, kLocateRegister, 1, &value), DALVO_ERR_HANDLE);
    EXPECT_EQ(Dalvex_Disconnect(777), DALVO_ERR_HANDLE);
}

TEST_F(RegisterSession, SessionsAreLimited)
{
    // The kernel completes the connections in the backlog; the sessions send nothing.
    CModbusServer server("");
    ASSERT_TRUE(server.Start(false));
    std::vector<int> handles;
    for (int i = 0; i < DALVO_MAX_SESSIONS; ++i) {
        int handle = 0;
        ASSERT_EQ(Dalvex_K3K_Connect("127.0.0.2", server.Port(), 2000, &handle, ""), DALVO_OK);
        handles.push_back(handle);
    }
    int extra = 0;
    EXPECT_EQ(Dalvex_K3K_Connect("127.0.0.2", server.Port(), 2000, &extra, nullptr), DALVO_ERR_SESSIONS);
    EXPECT_EQ(Dalvex_Disconnect(handles[3]), DALVO_OK);
    EXPECT_EQ(Dalvex_K3K_Connect("127.0.0.2", server.Port(), 2000, &extra, nullptr), DALVO_OK);
    EXPECT_EQ(extra, handles[3]);
    for (int handle : handles)
        Dalvex_Disconnect(handle);
}

TEST_F(RegisterSession, TheLastExitClosesEverySession)
{
    CModbusServer server("");
    ASSERT_TRUE(server.Start(false));
    int handle = 0;
    ASSERT_EQ(Dalvex_K3K_Connect("127.0.0.2", server.Port(), 2000, &handle, nullptr), DALVO_OK);
    Dalvex_Exit();
    EXPECT_EQ(dalvo::OpenSessionCount(), 0);
    Dalvex_Init();
}

} // namespace
