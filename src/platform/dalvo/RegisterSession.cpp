// Register sessions of K3100 devices: Modbus/TCP connections of Korvu's connection table, spoken
// through Korvu's client, which also carries the reply checks and the password refusal rule of
// exception 1 at the password block. Dalvo keeps only which of the table's handles it opened:
// at most 16 are open at a time, and the last Dalvex_Exit closes them.
#include "DalvoInternal.h"

#include "KorvuIO.h"
#include "KorvuModbusTCP.h"

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

namespace {

constexpr uint8_t kReadHolding = 3;
constexpr uint16_t kMaxWriteCount = 123;
constexpr uint16_t kMaxReadCount = 125;

std::mutex g_lock;
std::set<int> g_handles; // the sessions this library opened, by their handle in Korvu's table

// The session of a handle this library opened, or null. Looked up under the lock, so a handle
// closed meanwhile and taken again by another Korvu connection is never reached through it.
std::shared_ptr<CKorvuModbusTCP> Find(int handle)
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_handles.count(handle) ? CKorvuIO::Instance().Modbus(handle) : nullptr;
}

int CheckRegisterArguments(int handle, uint16_t firstRegister, uint16_t count, uint16_t limit,
                           const void* values, std::shared_ptr<CKorvuModbusTCP>& session)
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
    for (int handle : g_handles)
        CKorvuIO::Instance().Disconnect(handle);
    g_handles.clear();
}

int OpenSessionCount()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return static_cast<int>(g_handles.size());
}

} // namespace dalvo

extern "C" {

int Dalvex_K3K_Connect(const char* ip, int port, uint32_t timeoutMs, int* handle, const char* password)
{
    if (!ip || !handle)
        return DALVO_ERR_ARGUMENT;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (g_handles.size() >= DALVO_MAX_SESSIONS)
            return DALVO_ERR_SESSIONS;
    }
    // The session goes out from the system's choice of interface, whatever Korvu has selected.
    auto transport = std::make_unique<CKorvuSockEIO>(timeoutMs, nullptr);
    int rc = transport->Connect(ip, port);
    if (rc != DALVO_OK)
        return rc;
    auto session = std::make_shared<CKorvuModbusTCP>(std::move(transport));
    session->SetExactReplies(true);
    const size_t passwordLength = password ? strnlen(password, DALVO_MAX_PASSWORD_REGS * 2) : 0;
    if (passwordLength > 0) {
        std::array<uint16_t, DALVO_MAX_PASSWORD_REGS> block{};
        for (size_t i = 0; i < passwordLength; ++i)
            block[i / 2] |= static_cast<uint16_t>(static_cast<uint8_t>(password[i]) << (i % 2 ? 0 : 8));
        const uint16_t registers = static_cast<uint16_t>((passwordLength + 1) / 2);
        // Korvu's register numbers count from 1: the block's wire address is one less.
        rc = session->WriteMultipleRegisters(DALVO_PASSWORD_REGISTER + 1, registers, block.data());
        block.fill(0);
        if (rc != DALVO_OK)
            return rc;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_handles.size() >= DALVO_MAX_SESSIONS)
        return DALVO_ERR_SESSIONS;
    const int added = CKorvuIO::Instance().AddModbus(std::move(session));
    if (added == 0)
        return DALVO_ERR_SESSIONS; // every Modbus handle of Korvu's table is in use
    g_handles.insert(added);
    *handle = added;
    return DALVO_OK;
}

int Dalvo_WriteRegs_Ex(int handle, uint16_t firstRegister, uint16_t count, const uint16_t* values)
{
    std::shared_ptr<CKorvuModbusTCP> session;
    const int rc = CheckRegisterArguments(handle, firstRegister, count, kMaxWriteCount, values, session);
    return rc != DALVO_OK ? rc : session->WriteMultipleRegisters(firstRegister, count, values);
}

int Dalvo_ReadRegs_Ex(int handle, uint16_t firstRegister, uint16_t count, uint16_t* values)
{
    std::shared_ptr<CKorvuModbusTCP> session;
    const int rc = CheckRegisterArguments(handle, firstRegister, count, kMaxReadCount, values, session);
    return rc != DALVO_OK ? rc : session->ReadRegisters(kReadHolding, firstRegister, count, values);
}

int Dalvex_Disconnect(int handle)
{
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_handles.erase(handle))
        return DALVO_ERR_HANDLE;
    CKorvuIO::Instance().Disconnect(handle);
    return DALVO_OK;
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
