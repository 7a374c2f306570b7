#pragma once
// The workstation's network interfaces, as the system's interface table reports them.
// Qt-free, behind a provider that tests replace.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct NetIfAddress {
    uint32_t address = 0; // IPv4, host byte order
    uint32_t netmask = 0; // host byte order
    bool permanent = true;
};

struct NetInterface {
    uint32_t index = 0;
    std::string name;     // also the interface's description text
    int type = 6;         // 6 Ethernet, 71 wireless, 24 software loopback
    bool operational = false;
    std::array<uint8_t, 6> mac{};
    std::vector<NetIfAddress> ipv4;
};

enum : int { kIfTypeEthernet = 6, kIfTypeWireless = 71, kIfTypeLoopback = 24 };

class IInterfaceTableProvider {
public:
    virtual ~IInterfaceTableProvider() = default;
    // Every interface, in the system's order (by index).
    virtual std::vector<NetInterface> List() = 0;
};

// The provider in force: the system's (getifaddrs plus /sys/class/net) unless replaced.
IInterfaceTableProvider& InterfaceTable();
// Installs a provider (owned by the caller); null restores the system's.
void SetInterfaceTableProvider(IInterfaceTableProvider* provider);

// "a.b.c.d" of a host-order address.
std::string Ipv4ToText(uint32_t address);
