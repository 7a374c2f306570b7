// K3100 register sessions against a libmodbus server on loopback at a free port.
#include "Dalvo.h"
#include "DalvoInternal.h"
#include "Korvu.h"

#include "LoopbackModbusServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Registers are numbered from one on the calling side: 33013 travels as wire address 33012, which
// is why the checks below ask the server for kLocateRegister - 1.
constexpr uint16_t kLocateRegister = 33013;
constexpr const char* kAddress = "127.0.0.2";

// The password block as the session sends it: two characters a register, high byte first.
std::string PasswordOf(const CLoopbackModbusServer::Write& write)
{
    std::string sent;
    // Zero bytes are padding and are dropped, so a last register of 0x3700 yields just '7' and a
    // password of odd length compares equal to the original string.
    for (uint16_t value : write.values)
        for (char c : {static_cast<char>(value >> 8), static_cast<char>(value & 0xff)})
            if (c)
                sent += c;
    return sent;
}

// A device that refuses every password but its own with exception 1 at the password block.
class CModbusServer : public CLoopbackModbusServer {
public:
    // The lambda answers true for a write that is to be refused. It owns its copy of the password,
    // and a write to another register gets false, so the locate register stays writable.
    explicit CModbusServer(std::string password)
        : CLoopbackModbusServer([password = std::move(password)](const Write& write) {
              return write.wireAddress == DALVO_PASSWORD_REGISTER && PasswordOf(write) != password;
          })
    {
    }
    bool Start(bool serve = true) { return CLoopbackModbusServer::Start(kAddress, serve); }
    std::vector<uint16_t> PasswordWrites() const
    {
        // Each password block replaces the one before it; the result is empty when none has
        // arrived.
        std::vector<uint16_t> last;
        for (const Write& write : Writes())
            if (write.wireAddress == DALVO_PASSWORD_REGISTER)
                last = write.values;
        return last;
    }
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
    ASSERT_EQ(Dalvex_K3K_Connect(kAddress, server.Port(), 2000, &handle, "secret7"), DALVO_OK);
    // 's' (0x73) and 'e' (0x65) make 0x7365. Seven characters need four registers, and the last
    // holds '7' (0x37) with a zero low byte.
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
    // Number 0 has no wire address one below it, so it gets a code of its own instead of wrapping
    // round to 65535.
    EXPECT_EQ(Dalvo_WriteRegs_Ex(handle, 0, 1, &off), KORVU_E_MODBUS_ADDRESS_ZERO);
    EXPECT_EQ(Dalvex_Disconnect(handle), DALVO_OK);
    // The first disconnect ended the session, so the same number is now an unknown handle.
    EXPECT_EQ(Dalvex_Disconnect(handle), DALVO_ERR_HANDLE);
}

TEST_F(RegisterSession, ARefusedPasswordIs2007AndOpensNoSession)
{
    CModbusServer server("right");
    ASSERT_TRUE(server.Start());
    int handle = 0;
    EXPECT_EQ(Dalvex_K3K_Connect(kAddress, server.Port(), 2000, &handle, "wrong"), DALVO_ERR_PASSWORD);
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
        ASSERT_EQ(Dalvex_K3K_Connect(kAddress, server.Port(), 2000, &handle, ""), DALVO_OK);
        handles.push_back(handle);
    }
    int extra = 0;
    EXPECT_EQ(Dalvex_K3K_Connect(kAddress, server.Port(), 2000, &extra, nullptr), DALVO_ERR_SESSIONS);
    // Freeing one session from the middle must make room for exactly one more, and the new session
    // takes over the freed handle number. The final loop therefore closes the extra session too.
    EXPECT_EQ(Dalvex_Disconnect(handles[3]), DALVO_OK);
    EXPECT_EQ(Dalvex_K3K_Connect(kAddress, server.Port(), 2000, &extra, nullptr), DALVO_OK);
    EXPECT_EQ(extra, handles[3]);
    for (int handle : handles)
        Dalvex_Disconnect(handle);
}

TEST_F(RegisterSession, TheLastExitClosesEverySession)
{
    CModbusServer server("");
    ASSERT_TRUE(server.Start(false));
    int handle = 0;
    ASSERT_EQ(Dalvex_K3K_Connect(kAddress, server.Port(), 2000, &handle, nullptr), DALVO_OK);
    // This Exit pairs with the Init in SetUp. The Init at the end of the test restores the balance
    // for the Exit in TearDown.
    Dalvex_Exit();
    EXPECT_EQ(dalvo::OpenSessionCount(), 0);
    Dalvex_Init();
}

} // namespace
