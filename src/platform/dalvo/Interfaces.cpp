// Library start and stop, and the interface choice: the same usable interfaces, records and texts
// Korvu gives, so the interface a user picks means the same to both libraries.
#include "DalvoInternal.h"

#include "IPHelp.h"
#include "InterfaceTable.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <vector>

// Counts library starts and stops, hands out Korvu's interface list as packed records, and
// remembers one chosen interface. A caller lists, fetches records and passes them back with an
// index; Dalvo_SelectIFEx then looks up address and mask in the interface table, and Selection
// gives later searches and table entries a copy. g_lock guards the start count and the selection.
// The assertions pin the record layout that callers share.
static_assert(sizeof(DalvoIfInfo) == 288, "DalvoIfInfo is the 288-byte interface record");
static_assert(offsetof(DalvoIfInfo, ip) == 4 && offsetof(DalvoIfInfo, description) == 26
                  && offsetof(DalvoIfInfo, type) == 282 && offsetof(DalvoIfInfo, addressFlags) == 286,
              "DalvoIfInfo field offsets");

namespace {

std::mutex g_lock;
int g_starts = 0;
std::optional<dalvo::SelectedInterface> g_selection;

// Copies field by field because the two structures differ in padding; one memcpy of the whole
// record would shift the later fields.
void ToDalvo(const KorvuIfInfo& from, DalvoIfInfo& to)
{
    to.index = from.index;
    std::memcpy(to.ip, from.ip, sizeof to.ip);
    std::memcpy(to.mac, from.mac, sizeof to.mac);
    std::memcpy(to.description, from.description, sizeof to.description);
    to.type = from.type;
    to.addressFlags = from.addressFlags;
}

} // namespace

namespace dalvo {

std::optional<SelectedInterface> Selection()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_selection;
}

std::optional<uint32_t> BroadcastAddress(uint32_t address, uint32_t netmask)
{
    if ((address >> 24) == 127 || netmask == 0xFFFFFFFFu || netmask == 0xFFFFFFFEu || netmask == 0)
        return std::nullopt;
    return address | ~netmask;
}

} // namespace dalvo

extern "C" {

int Dalvex_Init(void)
{
    std::lock_guard<std::mutex> hold(g_lock);
    ++g_starts;
    return DALVO_OK;
}

int Dalvex_Exit(void)
{
    bool last = false;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        // A surplus stop leaves the count at 0, so the next start still counts as the first.
        if (g_starts <= 0)
            return DALVO_ERR_ARGUMENT;
        last = --g_starts == 0;
    }
    // Runs after g_lock is released, since closing sessions takes the session lock and may take
    // time.
    if (last)
        dalvo::CloseAllSessions();
    return DALVO_OK;
}

int Dalvo_ListIF(uint16_t* count)
{
    if (!count)
        return DALVO_ERR_ARGUMENT;
    return korvu::ListInterfaces(count) == KORVU_OK ? DALVO_OK : DALVO_ERR_IF_TABLE;
}

int Dalvo_GetIFInfoEx(uint16_t count, DalvoIfInfo* infos)
{
    if (count == 0)
        return DALVO_OK;
    if (!infos)
        return DALVO_ERR_ARGUMENT;
    // Records are collected locally first, so the caller's array is untouched when Korvu reports a
    // failure.
    std::vector<KorvuIfInfo> records(count);
    if (korvu::GetInterfaceInfos(count, records.data()) != KORVU_OK)
        return DALVO_ERR_IF_TABLE;
    std::memset(infos, 0, sizeof(DalvoIfInfo) * count);
    for (uint16_t i = 0; i < count; ++i)
        ToDalvo(records[i], infos[i]);
    return DALVO_OK;
}

int Dalvo_SelectIFEx(uint16_t count, const DalvoIfInfo* infos, uint32_t index)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_selection.reset();
    // A null array is the way to deselect: the selection is already cleared and the call succeeds.
    if (!infos)
        return DALVO_OK;
    const DalvoIfInfo* match = nullptr;
    // An interface with several addresses has several records of the same index; the last one
    // decides which address is used.
    for (uint16_t i = 0; i < count; ++i)
        if (infos[i].index == index)
            match = &infos[i];
    if (!match)
        return DALVO_ERR_IF_INDEX;
    dalvo::SelectedInterface selected;
    selected.index = index;
    for (const NetInterface& nic : InterfaceTable().List()) {
        if (nic.index != index)
            continue;
        selected.loopback = nic.type == kIfTypeLoopback;
        // The record's text picks the address whose mask applies; strnlen bounds it in case the
        // caller's field has no terminator. If nothing matches, address and mask stay 0 and the
        // selection still stands with its index.
        for (const NetIfAddress& address : nic.ipv4)
            if (Ipv4ToText(address.address) == std::string(match->ip, strnlen(match->ip, sizeof match->ip))) {
                selected.address = address.address;
                selected.netmask = address.netmask;
            }
    }
    g_selection = selected;
    return DALVO_OK;
}

} // extern "C"
