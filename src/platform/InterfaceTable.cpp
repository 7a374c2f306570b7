/*
 * Builds a fresh list of the machine's network interfaces on each List call by joining two
 * sources: getifaddrs gives names, flags and IPv4 addresses, and /sys/class/net gives the MAC
 * address and the signs of a wireless device. InterfaceTable returns whichever provider the atomic
 * pointer holds at that moment, the built-in one at first. The pointer does not own its provider,
 * so a replacement must outlive every use of the reference handed out.
 */
#include "InterfaceTable.h"

#include <algorithm>
#include <cstdio>
#include <arpa/inet.h>
#include <atomic>
#include <fstream>
#include <ifaddrs.h>
#include <map>
#include <net/if.h>
#include <netinet/in.h>

namespace {

std::string ReadSysText(const std::string& ifName, const char* file)
{
    std::ifstream in("/sys/class/net/" + ifName + "/" + file);
    std::string line;
    std::getline(in, line);
    return line;
}

class SystemInterfaceTable final : public IInterfaceTableProvider {
public:
    std::vector<NetInterface> List() override
    {
        std::map<uint32_t, NetInterface> byIndex;
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0)
            return {};
        for (ifaddrs* it = list; it; it = it->ifa_next) {
            if (!it->ifa_name)
                continue;
            uint32_t index = if_nametoindex(it->ifa_name);
            if (index == 0)
                continue; // an alias label ("eth0:1") carries its parent's addresses already
            // getifaddrs yields one entry per address, so an interface with two IPv4 addresses
            // turns up at least twice. The first entry creates the record, an empty name marking
            // it as new, and later ones only add addresses. The map's key order gives the result
            // its order by index.
            NetInterface& nic = byIndex[index];
            if (nic.name.empty()) {
                nic.index = index;
                nic.name = it->ifa_name;
                nic.operational = (it->ifa_flags & IFF_RUNNING) != 0;
                if (it->ifa_flags & IFF_LOOPBACK)
                    nic.type = kIfTypeLoopback;
                else if (!ReadSysText(nic.name, "wireless").empty()
                         || std::ifstream("/sys/class/net/" + nic.name + "/phy80211").good())
                    nic.type = kIfTypeWireless;
                else
                    nic.type = kIfTypeEthernet;
                std::string mac = ReadSysText(nic.name, "address");
                unsigned v[6] = {};
                // Text such as "00:1a:2b:3c:4d:5e" fills all six bytes; with fewer than six
                // fields, or no readable address file, mac stays all zero.
                if (std::sscanf(mac.c_str(), "%x:%x:%x:%x:%x:%x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6)
                    for (int i = 0; i < 6; ++i)
                        nic.mac[i] = static_cast<uint8_t>(v[i]);
            }
            if (it->ifa_addr && it->ifa_addr->sa_family == AF_INET) {
                NetIfAddress a;
                a.address = ntohl(reinterpret_cast<sockaddr_in*>(it->ifa_addr)->sin_addr.s_addr);
                if (it->ifa_netmask)
                    a.netmask = ntohl(reinterpret_cast<sockaddr_in*>(it->ifa_netmask)->sin_addr.s_addr);
                nic.ipv4.push_back(a);
            }
        }
        freeifaddrs(list);
        std::vector<NetInterface> out;
        for (auto& [index, nic] : byIndex)
            out.push_back(std::move(nic));
        return out;
    }
};

SystemInterfaceTable g_system;
std::atomic<IInterfaceTableProvider*> g_provider{&g_system};

} // namespace

IInterfaceTableProvider& InterfaceTable()
{
    return *g_provider.load(std::memory_order_acquire);
}

void SetInterfaceTableProvider(IInterfaceTableProvider* provider)
{
    g_provider.store(provider ? provider : &g_system, std::memory_order_release);
}

std::string Ipv4ToText(uint32_t address)
{
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "."
        + std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}
