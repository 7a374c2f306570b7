/*
 * Lists the workstation's IPv4 interfaces that are running, have an address and are not loopback,
 * and records which of them new connections use. Counting and listing each read the interface
 * table afresh, so their results can differ if the network changes in between. Selection works on
 * the caller's records and passes the matching one to CKorvuIO.
 */
#include "IPHelp.h"

#include "InterfaceTable.h"
#include "KorvuIO.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace korvu {

namespace {

// Address row flags as the system's address table gives them: every address of a running
// interface is a primary one; one the system may take back is also dynamic.
constexpr uint16_t kAddressPrimary = 0x1;
constexpr uint16_t kAddressDynamic = 0x4;

bool IsUsable(const NetInterface& nic)
{
    return nic.type != kIfTypeLoopback && nic.operational && !nic.ipv4.empty();
}

// Truncates to size - 1 bytes and zeroes the rest, so the text is terminated; size must be at
// least 1.
void CopyText(char* out, size_t size, const std::string& text)
{
    std::memset(out, 0, size);
    std::memcpy(out, text.data(), std::min(text.size(), size - 1));
}

std::vector<KorvuIfInfo> UsableRecords(size_t limit)
{
    std::vector<KorvuIfInfo> records;
    for (const NetInterface& nic : InterfaceTable().List()) {
        if (!IsUsable(nic))
            continue;
        // A copy, sorted so that an interface's records come in ascending address order whatever
        // order the system reports.
        std::vector<NetIfAddress> addresses = nic.ipv4;
        std::stable_sort(addresses.begin(), addresses.end(),
                         [](const NetIfAddress& a, const NetIfAddress& b) {
                             return a.address < b.address;
                         });
        for (const NetIfAddress& address : addresses) {
            if (records.size() >= limit)
                return records;
            KorvuIfInfo info{};
            info.index = nic.index;
            CopyText(info.ip, sizeof(info.ip), Ipv4ToText(address.address));
            std::memcpy(info.mac, nic.mac.data(), sizeof(info.mac));
            CopyText(info.description, sizeof(info.description), nic.name);
            info.type = static_cast<uint32_t>(nic.type);
            info.addressFlags = kAddressPrimary | (address.permanent ? 0 : kAddressDynamic);
            records.push_back(info);
        }
    }
    return records;
}

} // namespace

int ListInterfaces(uint16_t* count)
{
    uint16_t usable = 0;
    for (const NetInterface& nic : InterfaceTable().List())
        if (IsUsable(nic))
            ++usable;
    if (count)
        *count = usable;
    return KORVU_OK;
}

int GetInterfaceInfos(uint16_t count, KorvuIfInfo* infos)
{
    if (count == 0 || !infos)
        return KORVU_OK;
    // Clears the whole array first, so entries beyond the records found stay zero; infos must have
    // room for count records.
    std::memset(infos, 0, sizeof(KorvuIfInfo) * count);
    std::vector<KorvuIfInfo> records = UsableRecords(count);
    std::copy(records.begin(), records.end(), infos);
    return KORVU_OK;
}

int SelectInterface(uint16_t count, const KorvuIfInfo* infos, uint32_t index)
{
    CKorvuIO& io = CKorvuIO::Instance();
    // Cleared before the search, so an index that matches nothing does not leave the earlier
    // choice in force. A null infos is the way to clear it on purpose.
    io.SelectInterface(nullptr);
    if (!infos)
        return KORVU_OK;
    const KorvuIfInfo* match = nullptr;
    for (uint16_t i = 0; i < count; ++i)
        if (infos[i].index == index)
            match = &infos[i];
    if (!match)
        return KORVU_E_IF_INDEX;
    io.SelectInterface(match);
    return KORVU_OK;
}

} // namespace korvu
