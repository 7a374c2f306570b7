#pragma once
// Shared pieces of the device-tool tests: an interface table the test fills, installed for its
// lifetime.

#include "InterfaceTable.h"

#include <string>
#include <utility>
#include <vector>

class CListedInterfaceTable final : public IInterfaceTableProvider {
public:
    CListedInterfaceTable() { SetInterfaceTableProvider(this); }
    ~CListedInterfaceTable() override { SetInterfaceTableProvider(nullptr); }
    CListedInterfaceTable(const CListedInterfaceTable&) = delete;
    CListedInterfaceTable& operator=(const CListedInterfaceTable&) = delete;

    std::vector<NetInterface> List() override { return interfaces; }

    // An operational interface with one IPv4 address (host order), or none when address is 0.
    void Add(uint32_t index, std::string name, uint32_t address, int type = kIfTypeEthernet, bool up = true)
    {
        NetInterface nic;
        nic.index = index;
        nic.name = std::move(name);
        nic.type = type;
        nic.operational = up;
        nic.mac = {0x02, 0, 0, 0, 0, static_cast<uint8_t>(index)};
        if (address != 0)
            nic.ipv4.push_back({address, 0xFFFFFF00u, true});
        interfaces.push_back(std::move(nic));
    }

    std::vector<NetInterface> interfaces;
};

constexpr uint32_t Ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return (uint32_t(a) << 24) | (uint32_t(b) << 16) | (uint32_t(c) << 8) | d;
}
