#pragma once
// One Modbus/TCP client connection (port 502): its unit identifier and its transport.

#include "KorvuSockEIO.h"

#include <memory>

class CKorvuModbusTCP {
public:
    explicit CKorvuModbusTCP(std::unique_ptr<CKorvuSockEIO> transport)
        : m_transport(std::move(transport))
    {
    }
    virtual ~CKorvuModbusTCP() = default;

    uint8_t UnitId() const { return m_unitId; }
    void SetUnitId(uint8_t unitId) { m_unitId = unitId; }
    CKorvuSockEIO& Transport() { return *m_transport; }

private:
    uint8_t m_unitId = 1;
    std::unique_ptr<CKorvuSockEIO> m_transport;
};
