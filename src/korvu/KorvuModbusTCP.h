#pragma once
// One Modbus/TCP client connection (port 502, or a K3100 register session of Dalvo): its unit
// identifier, its transport, and the standard reads and writes, with 1-based addresses at the
// interface. One exchange at a time goes over the connection. Every method returns a code of
// Korvu.h.

#include "KorvuSockEIO.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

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
    // Exact replies (K3100 register sessions): a read must carry every value asked for and a
    // write's echo must repeat address and count byte for byte with nothing after them; 2004
    // otherwise. Off by default: the port-502 client takes shorter reads and skips one echo byte.
    void SetExactReplies(bool exact) { m_exactReplies = exact; }

    // Function code 1 or 2: the packed bits after the response's byte count go to bits.
    virtual int ReadBits(uint8_t functionCode, uint16_t address, uint16_t count, uint8_t* bits);
    virtual int WriteMultipleCoils(uint16_t address, uint16_t count, const uint8_t* bits);
    virtual int WriteSingleCoil(uint16_t address, const uint8_t* bits);
    virtual int WriteSingleRegister(uint16_t address, uint16_t value);
    // Function code 3 or 4 (count values); 8 and 0x6C give one value, data bytes 2-3.
    virtual int ReadRegisters(uint8_t functionCode, uint16_t address, uint16_t count,
                              uint16_t* values);
    virtual int WriteMultipleRegisters(uint16_t address, uint16_t count, const uint16_t* values);

    // The next transaction identifier of the process, shared by every connection.
    static uint16_t NextTransaction();
    // Sets it, for tests.
    static void SetNextTransaction(uint16_t value);

private:
    // Header, function code, then the fields; the length field counts from the unit id on.
    std::vector<uint8_t> BuildRequest(uint8_t functionCode, uint16_t first, uint16_t second,
                                      const uint8_t* extra = nullptr, size_t extraLength = 0,
                                      bool withByteCount = false);
    int Exchange(const std::vector<uint8_t>& request, std::vector<uint8_t>& data);
    // 1002 for address 0 before anything is sent; else the request built and exchanged.
    int Transact(uint8_t functionCode, uint16_t address, uint16_t second,
                 std::vector<uint8_t>& request, std::vector<uint8_t>& data,
                 const uint8_t* extra = nullptr, size_t extraLength = 0,
                 bool withByteCount = false);
    int CheckEcho(const std::vector<uint8_t>& request, const std::vector<uint8_t>& data,
                  size_t from);

    uint8_t m_unitId = 1;
    bool m_exactReplies = false;
    std::unique_ptr<CKorvuSockEIO> m_transport;
    // Held across a request and its reply, so two threads on one handle never read each
    // other's answer.
    std::mutex m_exchange;
};
