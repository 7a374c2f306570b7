/*
 * Finds out whether a device can be reached and logged in to, and at which address.
 * CheckConnection tries a direct device's first address and, for class B cellular models, its
 * second; each try adds an address-table entry, connects, logs in and compares the MAC. A failed
 * try removes its entry again, while a successful one leaves it for the caller's own connection.
 * The check's connection is closed before it returns, so what the caller gets is the status and
 * the address.
 */
#include "ConnectionCheck.h"

#include "AddressChecks.h"
#include "Device.h"
#include "InterfaceChoice.h"
#include "InterfaceSetting.h"
#include "Korvu.h"
#include "ModelProfiles.h"
#include "ModuleQuery.h"
#include "ProgramSettings.h"

#include <QString>

#include <cstring>
#include <string_view>

namespace {

constexpr size_t kAddressBytes = 16;
constexpr uint8_t kClientTypeUtility = 0;
constexpr uint8_t kCredentialMode = 2;

// The trimmed address text of a field, or empty when it is no valid address.
QByteArray CheckedAddress(const char* field, size_t size)
{
    const QByteArray text = QByteArray(field, static_cast<qsizetype>(strnlen(field, size))).trimmed();
    return IsValidIPAddress(QString::fromLatin1(text)) ? text : QByteArray();
}

void CopyAddress(char* out, const QByteArray& address)
{
    std::memset(out, 0, kAddressBytes);
    std::memcpy(out, address.constData(), std::min<size_t>(static_cast<size_t>(address.size()), kAddressBytes - 1));
}

// The maker's three-byte prefix followed by three zero bytes marks an address part that was not
// filled in.
bool IsMakerPlaceholderMac(const uint8_t* mac)
{
    const std::array<uint8_t, 3> prefix = GetMakerMacPrefix();
    return std::memcmp(mac, prefix.data(), 3) == 0 && mac[3] == 0 && mac[4] == 0 && mac[5] == 0;
}

// One connection of the check, closed when it goes.
class CCheckConnection {
public:
    ~CCheckConnection() { Close(); }
    // Closing first means the object holds one handle at a time, so it can serve several attempts.
    int Open(const QByteArray& address, int port, uint32_t timeoutMs)
    {
        Close();
        return Korvu_Connect(address.constData(), port, timeoutMs, &m_handle);
    }
    void Close()
    {
        if (m_handle != 0)
            Korvu_Disconnect(m_handle);
        // Cleared whatever the disconnect answered, so the same handle is not closed twice.
        m_handle = 0;
    }
    int Handle() const { return m_handle; }

private:
    int m_handle = 0;
};

} // namespace

// Picks the workstation's interface, then adds the entry for private addresses only. For another
// address, or a null one, the result is the interface selection's own status. interfaceAddress may
// be null; otherwise it needs 16 bytes.
int AddArpEntryOnInterface(const char* ip, const uint8_t* mac, char* interfaceAddress)
{
    const InterfaceSelection selection = SelectWorkstationInterface(StoredInterfaceNameNarrow(), InterfaceMatch::First);
    if (interfaceAddress)
        CopyAddress(interfaceAddress, selection.chosenAddress);
    int result = selection.status;
    if (selection.status != kNoInterfaceStatus && ip && IsPrivateAddressPrefix(std::string_view(ip, strnlen(ip, kAddressBytes))))
        result = Dalvo_TableAdd(ip, mac);
    // Reached on each path, also when no interface was found.
    Dalvex_Exit();
    return result;
}

// Both pointers may be null. A given address buffer needs 16 bytes and is overwritten with each
// address tried; a given status is also read on the gateway path, so it must be set beforehand.
bool CDevice::CheckConnection(int32_t* status, char* address, int port) const
{
    int32_t scratchStatus = 0;
    if (!status)
        status = &scratchStatus;
    char scratchAddress[kAddressBytes] = {};
    if (!address)
        address = scratchAddress;

    const MODULE_LIST& record = m_entry.record;
    // A negative setting counts as 0, and the conversion comes before the multiplication so that
    // it is done unsigned.
    const uint32_t timeoutMs = static_cast<uint32_t>(std::max(GetSearchTimeout(), 0)) * 1000u;
    const bool classB =
        IsCellularClassBModel(FindModelNameByProductId(QString::asprintf("0x%x", record.ModHwId))) != 0;
    CCheckConnection connection;

    // Announce, log in and make sure it is the device that was found.
    auto talk = [&]() -> int32_t {
        int32_t result = Korvu_SendClientTypeToDevice(connection.Handle(), kClientTypeUtility);
        if (result != 0)
            return result;
        uint16_t loginStatus = 0;
        result = Korvu_VerifyUserNamePwd(connection.Handle(), kCredentialMode,
                                         static_cast<uint8_t>(strnlen(m_userName, sizeof m_userName)),
                                         static_cast<uint8_t>(strnlen(m_password, sizeof m_password)), m_userName,
                                         m_password, &loginStatus);
        if (result != 0)
            return result;
        MODULE_LIST answer{};
        result = GetModuleListBySearchCmd(connection.Handle(), &answer);
        if (result == DALVO_ERR_NOT_SUPPORTED)
            return 0; // old firmware without the command: nothing to compare
        if (result != 0)
            return kCheckNoRecord;
        // Another device may have taken over the address and accept the same login, so the MAC
        // decides.
        return std::memcmp(answer.MAC, record.MAC, sizeof record.MAC) == 0 ? 0 : kCheckWrongDevice;
    };

    QByteArray lastAddress;
    if (IsFromGateway()) {
        lastAddress = CheckedAddress(m_gatewayIp, sizeof m_gatewayIp);
        if (lastAddress.isEmpty()) {
            *status = kCheckNoAddress;
            return false;
        }
        CopyAddress(address, lastAddress);
        // Nothing is sent here: a status of 0 on entry is accepted once the gateway's address is
        // valid, and the caller connects through it.
        if (*status == 0)
            return true;
    } else {
        for (int attempt = 1; attempt <= 2; ++attempt) {
            const bool second = attempt == 2;
            if (second) {
                if (!classB)
                    break;
                // Without a usable second interface the loop ends, but lastAddress still holds the
                // first address, which the retry below then uses.
                if (record.IP2[0] == 0 || IsMakerPlaceholderMac(record.MAC2)) {
                    *status = kCheckNoAddress;
                    break;
                }
            }
            const QByteArray tryAddress =
                second ? CheckedAddress(record.IP2, sizeof record.IP2) : CheckedAddress(record.IP, sizeof record.IP);
            if (tryAddress.isEmpty()) {
                *status = kCheckNoAddress;
                // An invalid first address ends the check at once, without trying the second.
                return false;
            }
            CopyAddress(address, tryAddress);
            lastAddress = tryAddress;
            char interfaceAddress[kAddressBytes] = {};
            // A missing entry is not fatal: the connection attempt decides.
            AddArpEntryOnInterface(tryAddress.constData(), second ? record.MAC2 : record.MAC, interfaceAddress);
            *status = connection.Open(tryAddress, port, timeoutMs);
            if (*status == 0)
                *status = talk();
            if (*status == 0)
                break;
            // Drops the entry made for this try, so a failed address leaves none behind.
            Dalvo_TableDel(tryAddress.constData());
            connection.Close();
        }
    }

    if (*status != 0 && !lastAddress.isEmpty()) {
        Dalvo_TableDel(lastAddress.constData());
        // Class B models get one more try at the last address, now without the entry just removed.
        // Each step runs only if the one before returned 0, and the final status replaces the
        // earlier failure.
        if (classB) {
            *status = connection.Open(lastAddress, port, timeoutMs);
            if (*status == 0)
                *status = Korvu_SetByGatewayEnable(connection.Handle(), m_findFromGateway);
            if (*status == 0 && IsFromGateway())
                *status = Korvu_SetByGatewayMacAddress(connection.Handle(), record.MAC);
            if (*status == 0)
                *status = talk();
        }
    }
    connection.Close();
    return *status == 0;
}
