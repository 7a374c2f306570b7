#pragma once
// A destination of the device's SNMP traps. The port is the standard trap port and is not stored
// in any form.

#include <cstdint>

class CSNMPTrapServer {
public:
    // First octet in the most significant byte.
    uint32_t GetAddress() const { return m_address; }
    void SetAddress(uint32_t address) { m_address = address; }
    int GetPort() const { return m_port; }

private:
    uint32_t m_address = 0;
    int m_port = 162;
};
