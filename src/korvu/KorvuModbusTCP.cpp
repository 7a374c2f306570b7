/*
 * Turns each read or write into one request and one checked reply. The public methods go through
 * Transact, which builds the frame and hands it to the transport under the connection's lock; what
 * comes back is the data after the function code. Reads then check the byte count against the size
 * received, and writes compare the echo with their own request. A transport error is returned
 * unchanged, before any reply check. The transaction counter is shared by all connections, the
 * lock belongs to one.
 */
#include "KorvuModbusTCP.h"

#include "Korvu.h"

#include <atomic>
#include <cstring>

namespace {

// Atomic because connections on different threads draw from it without a common lock; it wraps
// from 65535 to 0.
std::atomic<uint16_t> g_transaction{0};

} // namespace

uint16_t CKorvuModbusTCP::NextTransaction()
{
    // Returns the value before the increment, so a value just set is the next one used.
    return g_transaction.fetch_add(1);
}

void CKorvuModbusTCP::SetNextTransaction(uint16_t value)
{
    g_transaction.store(value);
}

std::vector<uint8_t> CKorvuModbusTCP::BuildRequest(uint8_t functionCode, uint16_t first,
                                                   uint16_t second, const uint8_t* extra,
                                                   size_t extraLength, bool withByteCount)
{
    // Drawn before Exchange takes the lock, so two threads may send out of numeric order; the
    // transport compares identifiers only for equality.
    uint16_t transaction = NextTransaction();
    std::vector<uint8_t> request;
    // The transaction identifier goes low byte first, unlike every other field.
    request.push_back(static_cast<uint8_t>(transaction & 0xFF));
    request.push_back(static_cast<uint8_t>(transaction >> 8));
    request.push_back(0);
    request.push_back(0);
    // Unit id, function code and two 16-bit fields make 6. Writing two registers adds the count
    // byte and 4 data bytes: 11, in a frame of 17.
    size_t following = 6 + (withByteCount ? 1 + extraLength : 0);
    request.push_back(static_cast<uint8_t>(following >> 8));
    request.push_back(static_cast<uint8_t>(following & 0xFF));
    request.push_back(m_unitId);
    request.push_back(functionCode);
    request.push_back(static_cast<uint8_t>(first >> 8));
    request.push_back(static_cast<uint8_t>(first & 0xFF));
    request.push_back(static_cast<uint8_t>(second >> 8));
    request.push_back(static_cast<uint8_t>(second & 0xFF));
    if (withByteCount) {
        request.push_back(static_cast<uint8_t>(extraLength));
        if (extraLength)
            request.insert(request.end(), extra, extra + extraLength);
    }
    return request;
}

int CKorvuModbusTCP::Exchange(const std::vector<uint8_t>& request, std::vector<uint8_t>& data)
{
    std::lock_guard<std::mutex> one(m_exchange);
    // The size set here is the capacity the transport may fill; afterwards it shrinks to the bytes
    // received, or to none on an error.
    data.assign(KORVU_MAX_REPLY, 0);
    size_t length = 0;
    int rc = m_transport->ModbusExchange(request.data(), request.size(), data.data(), data.size(),
                                         &length);
    data.resize(rc == KORVU_OK ? length : 0);
    return rc;
}

int CKorvuModbusTCP::Transact(uint8_t functionCode, uint16_t address, uint16_t second,
                              std::vector<uint8_t>& request, std::vector<uint8_t>& data,
                              const uint8_t* extra, size_t extraLength, bool withByteCount)
{
    // Addresses count from 1 at the interface and go out less one.
    if (address == 0)
        return KORVU_E_MODBUS_ADDRESS_ZERO;
    request = BuildRequest(functionCode, uint16_t(address - 1), second, extra, extraLength,
                           withByteCount);
    return Exchange(request, data);
}

// data[0] stands for response byte 8, hence the offset of 8 between the two buffers. from matters
// only without exact replies, where bytes after the echo are also accepted.
int CKorvuModbusTCP::CheckEcho(const std::vector<uint8_t>& request,
                               const std::vector<uint8_t>& data, size_t from)
{
    if (m_exactReplies)
        return data.size() == 4 && std::memcmp(data.data(), &request[8], 4) == 0 ? KORVU_OK
                                                                                : KORVU_E_BAD_REPLY;
    // The response repeats request bytes 8 to 11 (from 9 for function code 16).
    if (data.size() < 4 || std::memcmp(&data[from - 8], &request[from], 12 - from) != 0)
        return KORVU_E_BAD_REPLY;
    return KORVU_OK;
}

int CKorvuModbusTCP::ReadBits(uint8_t functionCode, uint16_t address, uint16_t count,
                              uint8_t* bits)
{
    std::vector<uint8_t> request, data;
    int rc = Transact(functionCode, address, count, request, data);
    if (rc != KORVU_OK)
        return rc;
    // The caller's area holds the bits asked for; a response with more is malformed.
    size_t expected = (size_t(count) + 7) / 8;
    // Emptiness is tested first, since size() - 1 would wrap. For 10 bits expected is 2, so a full
    // reply is {2, b0, b1}.
    if (data.empty() || data.size() - 1 > expected || data[0] != data.size() - 1)
        return KORVU_E_BAD_REPLY;
    // With a null bits the reply is still checked, but nothing is stored.
    if (bits && data.size() > 1)
        std::memcpy(bits, &data[1], data.size() - 1);
    return KORVU_OK;
}

int CKorvuModbusTCP::ReadRegisters(uint8_t functionCode, uint16_t address, uint16_t count,
                                   uint16_t* values)
{
    std::vector<uint8_t> request, data;
    int rc = Transact(functionCode, address, count, request, data);
    if (rc != KORVU_OK)
        return rc;
    // These replies carry no byte count: data {0, 0, 0x12, 0x34} gives 0x1234. count goes out as
    // the second field and does not size the result.
    if (functionCode == 8 || functionCode == 0x6C) {
        if (data.size() < 4)
            return KORVU_E_BAD_REPLY;
        if (values)
            values[0] = static_cast<uint16_t>(data[2] << 8 | data[3]);
        return KORVU_OK;
    }
    // Two registers come as a 4 and four bytes. Without exact replies fewer registers than asked
    // for pass, and the remaining entries of values stay as they were.
    if (data.empty() || data[0] != data.size() - 1 || (data.size() - 1) % 2 != 0
        || (data.size() - 1) / 2 > count || (m_exactReplies && (data.size() - 1) / 2 != count))
        return KORVU_E_BAD_REPLY;
    for (size_t i = 0; values && i < (data.size() - 1) / 2; ++i)
        values[i] = static_cast<uint16_t>(data[1 + 2 * i] << 8 | data[2 + 2 * i]);
    return KORVU_OK;
}

int CKorvuModbusTCP::WriteSingleCoil(uint16_t address, const uint8_t* bits)
{
    // Only the lowest bit of the first byte counts; a null pointer writes the coil off.
    uint16_t value = bits && (bits[0] & 1) ? 0xFF00 : 0x0000;
    std::vector<uint8_t> request, data;
    int rc = Transact(5, address, value, request, data);
    return rc != KORVU_OK ? rc : CheckEcho(request, data, 8);
}

int CKorvuModbusTCP::WriteMultipleCoils(uint16_t address, uint16_t count, const uint8_t* bits)
{
    // Eight coils to a byte, rounded up: 10 coils take 2 bytes, and 2040 is the largest count that
    // fits. Address 0 skips the check below so that Transact reports it with its own code.
    size_t bytes = (size_t(count) + 7) / 8;
    // The byte-count field is one byte.
    if (address != 0 && (bytes > 255 || (bytes && !bits)))
        return KORVU_E_BAD_REPLY;
    std::vector<uint8_t> request, data;
    int rc = Transact(15, address, count, request, data, bits, bytes, true);
    return rc != KORVU_OK ? rc : CheckEcho(request, data, 8);
}

int CKorvuModbusTCP::WriteSingleRegister(uint16_t address, uint16_t value)
{
    std::vector<uint8_t> request, data;
    int rc = Transact(6, address, value, request, data);
    return rc != KORVU_OK ? rc : CheckEcho(request, data, 8);
}

int CKorvuModbusTCP::WriteMultipleRegisters(uint16_t address, uint16_t count,
                                            const uint16_t* values)
{
    // The byte-count field is one byte; address 0 is refused before the values are read.
    if (address != 0 && (size_t(count) * 2 > 255 || (count && !values)))
        return KORVU_E_BAD_REPLY;
    if (address == 0)
        return KORVU_E_MODBUS_ADDRESS_ZERO;
    std::vector<uint8_t> bytes;
    for (uint16_t i = 0; i < count; ++i) {
        // Registers travel high byte first, whatever the host's order.
        bytes.push_back(static_cast<uint8_t>(values[i] >> 8));
        bytes.push_back(static_cast<uint8_t>(values[i] & 0xFF));
    }
    std::vector<uint8_t> request, data;
    int rc = Transact(16, address, count, request, data, bytes.data(), bytes.size(), true);
    // Starting at 9 leaves the high address byte out of the comparison, unless exact replies are
    // on.
    return rc != KORVU_OK ? rc : CheckEcho(request, data, 9);
}
