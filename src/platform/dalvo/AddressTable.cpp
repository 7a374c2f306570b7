// The workstation's address table: the library keeps every entry itself and, on a real interface
// where the process may, also makes it a permanent neighbour entry of the system, so a device
// with an address outside the workstation's network still answers on that interface.
#include "DalvoInternal.h"

#include <arpa/inet.h>
#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

// Keeps a list of IPv4-to-MAC bindings and mirrors them into the system's neighbour table where
// that is possible. Dalvo_TableAdd checks its input, takes the current interface selection, writes
// the system entry first and then stores the binding together with the outcome. Dalvo_TableDel
// reads that stored outcome to decide whether a system entry has to go too. g_lock guards the list
// and the replaceable writer and stays held while the writer runs, so a writer must not call back
// into these functions: the mutex is not recursive.
std::mutex g_lock;
std::vector<dalvo::TableEntry> g_table;
dalvo::NeighbourWriter g_writer = nullptr;

bool ParseAddress(const char* ip, uint32_t& address)
{
    in_addr parsed{};
    if (!ip || ::inet_pton(AF_INET, ip, &parsed) != 1 || parsed.s_addr == 0)
        return false;
    address = ntohl(parsed.s_addr);
    return true;
}

// Appends one attribute at the aligned end of the message and moves nlmsg_len past it; an
// attribute that does not fit in room leaves the message as it was. Here the headers take 16 + 12
// = 28 bytes, the IPv4 attribute 8 more (36), and the MAC attribute 10, padded to 12 (48). rta_len
// keeps the unpadded 10, since the receiver derives the data size from it.
void AddAttribute(nlmsghdr* message, size_t room, uint16_t type, const void* data, size_t length)
{
    const size_t attributeLength = RTA_LENGTH(length);
    if (NLMSG_ALIGN(message->nlmsg_len) + RTA_ALIGN(attributeLength) > room)
        return;
    auto* attribute = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(message) + NLMSG_ALIGN(message->nlmsg_len));
    attribute->rta_type = type;
    attribute->rta_len = static_cast<unsigned short>(attributeLength);
    std::memcpy(RTA_DATA(attribute), data, length);
    message->nlmsg_len = static_cast<uint32_t>(NLMSG_ALIGN(message->nlmsg_len) + RTA_ALIGN(attributeLength));
}

// One RTM_NEWNEIGH / RTM_DELNEIGH request, answered by the kernel's acknowledgement.
int KernelNeighbour(bool add, uint32_t interfaceIndex, uint32_t ipHostOrder, const uint8_t* mac)
{
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return DALVO_ERR_KERNEL;
    alignas(nlmsghdr) char buffer[256] = {};
    auto* message = reinterpret_cast<nlmsghdr*>(buffer);
    message->nlmsg_len = NLMSG_LENGTH(sizeof(ndmsg));
    message->nlmsg_type = add ? RTM_NEWNEIGH : RTM_DELNEIGH;
    // NLM_F_ACK makes the kernel answer a success as well, which the recv below depends on. Create
    // with replace lets an add overwrite a neighbour that already exists.
    message->nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK | (add ? NLM_F_CREATE | NLM_F_REPLACE : 0);
    message->nlmsg_seq = 1;
    auto* neighbour = static_cast<ndmsg*>(NLMSG_DATA(message));
    neighbour->ndm_family = AF_INET;
    neighbour->ndm_ifindex = static_cast<int>(interfaceIndex);
    neighbour->ndm_state = NUD_PERMANENT;
    const uint32_t networkOrder = htonl(ipHostOrder);
    AddAttribute(message, sizeof buffer, NDA_DST, &networkOrder, sizeof networkOrder);
    // A removal is identified by interface and address alone, so it carries no MAC.
    if (add)
        AddAttribute(message, sizeof buffer, NDA_LLADDR, mac, 6);

    // The port id stays 0, which addresses the kernel itself.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    int status = DALVO_ERR_KERNEL;
    if (::sendto(fd, buffer, message->nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) >= 0) {
        alignas(nlmsghdr) char reply[512];
        const ssize_t received = ::recv(fd, reply, sizeof reply, 0);
        if (received >= static_cast<ssize_t>(NLMSG_LENGTH(sizeof(nlmsgerr)))) {
            auto* header = reinterpret_cast<nlmsghdr*>(reply);
            // Netlink acknowledges with an error message whose code is 0; a refusal has the same
            // type with a negative errno. Both parts of the test are therefore needed.
            if (header->nlmsg_type == NLMSG_ERROR
                && static_cast<nlmsgerr*>(NLMSG_DATA(header))->error == 0)
                status = DALVO_OK;
        }
    }
    ::close(fd);
    return status;
}

// The entry goes into the system's table only for a real interface the process may change.
bool UsesKernel(const std::optional<dalvo::SelectedInterface>& selected)
{
    // An installed writer skips the capability check, so tests run without privileges. This reads
    // g_writer, so the caller must hold g_lock.
    return selected && !selected->loopback && selected->index != 0
        && (g_writer || dalvo::MayChangeNeighbours());
}

// Needs g_lock held for the same reason as UsesKernel.
int WriteNeighbour(bool add, uint32_t interfaceIndex, uint32_t ipHostOrder, const uint8_t* mac)
{
    dalvo::NeighbourWriter writer = g_writer ? g_writer : KernelNeighbour;
    return writer(add, interfaceIndex, ipHostOrder, mac);
}

} // namespace

namespace dalvo {

// Reads the effective capability mask afresh on each call and tests bit 12: a mask of
// 0000000000001000 yields true. If the file cannot be opened or has no such line, the answer is
// false and entries stay in the library's list only.
bool MayChangeNeighbours()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("CapEff:", 0) != 0)
            continue;
        std::istringstream value(line.substr(7));
        unsigned long long capabilities = 0;
        value >> std::hex >> capabilities;
        constexpr int kCapNetAdmin = 12;
        return (capabilities >> kCapNetAdmin) & 1;
    }
    return false;
}

std::vector<TableEntry> TableSnapshot()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_table;
}

// Forgets the list only; neighbour entries already made in the system stay there.
void ClearTable()
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_table.clear();
}

void SetNeighbourWriter(NeighbourWriter writer)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_writer = writer;
}

} // namespace dalvo

extern "C" {

int Dalvo_TableAdd(const char* ip, const uint8_t* mac)
{
    uint32_t address = 0;
    if (!ParseAddress(ip, address))
        return DALVO_ERR_BAD_ADDRESS;
    if (!mac)
        return DALVO_ERR_NO_MAC;
    // Selection takes a lock of its own, so it is called before g_lock is taken and the two are
    // not nested.
    const std::optional<dalvo::SelectedInterface> selected = dalvo::Selection();
    std::lock_guard<std::mutex> hold(g_lock);
    dalvo::TableEntry entry;
    entry.ip = ip;
    std::memcpy(entry.mac, mac, sizeof entry.mac);
    entry.interfaceIndex = selected ? selected->index : 0;
    int status = DALVO_OK;
    if (UsesKernel(selected)) {
        status = WriteNeighbour(true, selected->index, address, mac);
        // A refused entry is still stored, with this flag false, so a later removal does not ask
        // the system to delete what it never accepted.
        entry.kernelEntry = status == DALVO_OK;
    }
    bool replaced = false;
    // Entries are matched by their text. A repeated address overwrites MAC, interface and flag in
    // place and keeps its position, so there is one entry per text.
    for (dalvo::TableEntry& existing : g_table)
        if (existing.ip == entry.ip) {
            existing = entry;
            replaced = true;
        }
    if (!replaced)
        g_table.push_back(entry);
    return status;
}

int Dalvo_TableDel(const char* ip)
{
    uint32_t address = 0;
    if (!ParseAddress(ip, address))
        return DALVO_ERR_BAD_ADDRESS;
    std::lock_guard<std::mutex> hold(g_lock);
    int status = DALVO_OK;
    for (auto it = g_table.begin(); it != g_table.end(); ++it) {
        if (it->ip != ip)
            continue;
        // The interface stored with the entry is used, because the selection may have changed
        // since the add.
        if (it->kernelEntry)
            status = WriteNeighbour(false, it->interfaceIndex, address, it->mac);
        // The entry is dropped even when the system refuses the removal; the caller learns of that
        // from status. Erasing invalidates the iterator, so the loop has to end here.
        g_table.erase(it);
        break;
    }
    return status;
}

} // extern "C"
