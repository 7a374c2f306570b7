// The CRC-16 of Modbus RTU. One routine for the configuration container and the device-protocol
// frames, so a frame and a file never disagree about a check value. A file transfer runs every
// chunk of both directions through it, so it folds eight bytes per step.

#include "Crc16.h"

#include <array>

namespace {

// step[k][b]: the register change of byte b followed by k zero bytes, so that eight bytes fold
// into the register with eight independent look-ups instead of a chain of eight.
using StepTables = std::array<std::array<uint16_t, 256>, 8>;

constexpr StepTables MakeStepTables()
{
    StepTables step{};
    for (unsigned b = 0; b < 256; ++b) {
        uint16_t crc = static_cast<uint16_t>(b);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
        step[0][b] = crc;
    }
    for (size_t k = 1; k < step.size(); ++k)
        for (unsigned b = 0; b < 256; ++b)
            step[k][b] = static_cast<uint16_t>((step[k - 1][b] >> 8) ^ step[0][step[k - 1][b] & 0xFF]);
    return step;
}

constexpr StepTables kStep = MakeStepTables();

} // namespace

extern "C" uint16_t modbus_rtu_crc16_value(const uint8_t* data, size_t length)
{
    uint16_t crc = 0xFFFF;
    if (!data)
        return crc;
    for (; length >= 8; data += 8, length -= 8) {
        // The register overlaps the first two bytes of the step; the other six enter as they are.
        const uint16_t head = static_cast<uint16_t>(crc ^ (data[0] | (data[1] << 8)));
        crc = static_cast<uint16_t>(kStep[7][head & 0xFF] ^ kStep[6][head >> 8] ^ kStep[5][data[2]]
                                    ^ kStep[4][data[3]] ^ kStep[3][data[4]] ^ kStep[2][data[5]]
                                    ^ kStep[1][data[6]] ^ kStep[0][data[7]]);
    }
    for (; length > 0; ++data, --length)
        crc = static_cast<uint16_t>((crc >> 8) ^ kStep[0][(crc ^ *data) & 0xFF]);
    return crc;
}

extern "C" void modbus_rtu_crc16(const uint8_t* data, size_t length, uint8_t* bytCRCHi, uint8_t* bytCRCLo)
{
    const uint16_t crc = modbus_rtu_crc16_value(data, length);
    if (bytCRCHi)
        *bytCRCHi = static_cast<uint8_t>(crc & 0xFF);
    if (bytCRCLo)
        *bytCRCLo = static_cast<uint8_t>(crc >> 8);
}
