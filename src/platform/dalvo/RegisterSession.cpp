// Register sessions of K3100 devices: Modbus/TCP over Korvu's transport, which also carries the
// reply checks and the password refusal rule of exception 1 at the password block.
#include "DalvoInternal.h"

#include "KorvuSockEIO.h"

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr uint8_t kReadHolding = 3;
constexpr uint8_t kWriteMultiple = 16;
constexpr uint16_t kMaxWriteCount = 123;
constexpr uint16_t kMaxReadCount = 125;
constexpr int kFirstHandle = 1;

struct Session {
    std::unique_ptr<CKorvuSockEIO> transport;
    uint16_t transaction = 0;
    std::mutex use; // one exchange at a time on a connection
};

std::mutex g_lock;
std::map<int, std::shared_ptr<Session>> g_sessions;

std::shared_ptr<Session> Find(int handle)
{
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = g_sessions.find(handle);
    return it == g_sessions.end() ? nullptr : it->second;
}

// MBAP header (unit 1) and PDU; the data after the function code of the answer goes to data.
int Exchange(Session& session, const std::vector<uint8_t>& pdu, uint8_t* data, size_t capacity,
             size_t* dataLength)
{
    std::vector<uint8_t> request;
    const uint16_t transaction = ++session.transaction;
    const uint16_t length = static_cast<uint16_t>(pdu.size() + 1);
    request = {static_cast<uint8_t>(transaction >> 8), static_cast<uint8_t>(transaction), 0, 0,
               static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 1};
    request.insert(request.end(), pdu.begin(), pdu.end());
    return session.transport->ModbusExchange(request.data(), request.size(), data, capacity, dataLength);
}

void PutBe16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

int WriteWire(Session& session, uint16_t wireAddress, uint16_t count, const uint16_t* values)
{
    std::vector<uint8_t> pdu{kWriteMultiple};
    PutBe16(pdu, wireAddress);
    PutBe16(pdu, count);
    pdu.push_back(static_cast<uint8_t>(count * 2));
    for (uint16_t i = 0; i < count; ++i)
        PutBe16(pdu, values[i]);
    std::array<uint8_t, 8> answer{};
    size_t answerLength = 0;
    const int rc = Exchange(session, pdu, answer.data(), answer.size(), &answerLength);
    if (rc != DALVO_OK)
        return rc;
    // The echo of address and count.
    if (answerLength != 4 || answer[0] != pdu[1] || answer[1] != pdu[2] || answer[2] != pdu[3]
        || answer[3] != pdu[4])
        return KORVU_E_BAD_REPLY;
    return DALVO_OK;
}

int CheckRegisterArguments(int handle, uint16_t firstRegister, uint16_t count, uint16_t limit,
                           const void* values, std::shared_ptr<Session>& session)
{
    session = Find(handle);
    if (!session)
        return DALVO_ERR_HANDLE;
    if (!values || count == 0 || count > limit)
        return DALVO_ERR_ARGUMENT;
    if (firstRegister == 0)
        return KORVU_E_MODBUS_ADDRESS_ZERO;
    if (uint32_t(firstRegister) - 1 + count > 0x10000)
        return DALVO_ERR_ARGUMENT;
    return DALVO_OK;
}

} // namespace

namespace dalvo {

void CloseAllSessions()
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_sessions.clear();
}

int OpenSessionCount()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return static_cast<int>(g_sessions.size());
}

} // namespace dalvo

extern "C" {

int Dalvex_K3K_Connect(const char* ip, int port, uint32_t timeoutMs, int* handle, const char* password)
{
    if (!ip || !handle)
        return DALVO_ERR_ARGUMENT;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (g_sessions.size() >= DALVO_MAX_SESSIONS)
            return DALVO_ERR_SESSIONS;
    }
    auto session = std::make_shared<Session>();
    session->transport = std::make_unique<CKorvuSockEIO>(timeoutMs, nullptr);
    int rc = session->transport->Connect(ip, port);
    if (rc != DALVO_OK)
        return rc;
    const size_t passwordLength = password ? strnlen(password, DALVO_MAX_PASSWORD_REGS * 2) : 0;
    if (passwordLength > 0) {
        std::array<uint16_t, DALVO_MAX_PASSWORD_REGS> block{};
        for (size_t i = 0; i < passwordLength; ++i)
            block[i / 2] |= static_cast<uint16_t>(static_cast<uint8_t>(password[i]) << (i % 2 ? 0 : 8));
        const uint16_t registers = static_cast<uint16_t>((passwordLength + 1) / 2);
        rc = WriteWire(*session, DALVO_PASSWORD_REGISTER, registers, block.data());
        block.fill(0);
        if (rc != DALVO_OK)
            return rc;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_sessions.size() >= DALVO_MAX_SESSIONS)
        return DALVO_ERR_SESSIONS;
    int chosen = kFirstHandle;
    while (g_sessions.count(chosen))
        ++chosen;
    g_sessions[chosen] = std::move(session);
    *handle = chosen;
    return DALVO_OK;
}

int Dalvo_WriteRegs_Ex(int handle, uint16_t firstRegister, uint16_t count, const uint16_t* values)
{
    std::shared_ptr<Session> session;
    int rc = CheckRegisterArguments(handle, firstRegister, count, kMaxWriteCount, values, session);
    if (rc != DALVO_OK)
        return rc;
    std::lock_guard<std::mutex> use(session->use);
    return WriteWire(*session, static_cast<uint16_t>(firstRegister - 1), count, values);
}

int Dalvo_ReadRegs_Ex(int handle, uint16_t firstRegister, uint16_t count, uint16_t* values)
{
    std::shared_ptr<Session> session;
    int rc = CheckRegisterArguments(handle, firstRegister, count, kMaxReadCount, values, session);
    if (rc != DALVO_OK)
        return rc;
    std::lock_guard<std::mutex> use(session->use);
    std::vector<uint8_t> pdu{kReadHolding};
    PutBe16(pdu, static_cast<uint16_t>(firstRegister - 1));
    PutBe16(pdu, count);
    std::array<uint8_t, 1 + 2 * kMaxReadCount> answer{};
    size_t answerLength = 0;
    rc = Exchange(*session, pdu, answer.data(), answer.size(), &answerLength);
    if (rc != DALVO_OK)
        return rc;
    if (answerLength != 1u + 2u * count || answer[0] != 2 * count)
        return KORVU_E_BAD_REPLY;
    for (uint16_t i = 0; i < count; ++i)
        values[i] = static_cast<uint16_t>(answer[1 + 2 * i] << 8 | answer[2 + 2 * i]);
    return DALVO_OK;
}

int Dalvex_Disconnect(int handle)
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_sessions.erase(handle) ? DALVO_OK : DALVO_ERR_HANDLE;
}

int Dalvo_Restart(int)
{
    return DALVO_ERR_NOT_SUPPORTED;
}

int Dalvo_Reset(int)
{
    return DALVO_ERR_NOT_SUPPORTED;
}

} // extern "C"
