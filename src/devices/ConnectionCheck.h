#pragma once
// The address-table step before a device is contacted, also run on its own by mass deployment.

#include <cstdint>

// Codes the connection check sets itself.
enum : int32_t {
    kCheckNoAddress = 6001,   // no valid address to try
    kCheckNoRecord = 6005,    // the device's search answer could not be read
    kCheckWrongDevice = 6007, // the answering device has another MAC address
};

// Selects the workstation interface by the stored name (the first matching description) and
// copies its IPv4 text into interfaceAddress (16 bytes, zero-terminated; empty when none was
// chosen); for an address in 192.168., 10.0.0. or 172.16. the entry of ip and the 6-byte mac is
// added. The result is the entry's status, or else the last status of the interface choice
// (5000 when the library lists no interface: then no entry is made).
int AddArpEntryOnInterface(const char* ip, const uint8_t* mac, char* interfaceAddress);
