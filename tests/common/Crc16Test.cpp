// The table-driven and the folding CRC must agree with the plain bitwise definition of
// CRC-16/MODBUS on every length, or configuration files and device frames would carry check
// values nobody else computes.

#include "Crc16.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

uint16_t BitwiseModbusCrc(const std::vector<uint8_t>& data)
{
    uint16_t crc = 0xFFFF;
    for (uint8_t b : data) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

TEST(Crc16, PublishedCheckValue)
{
    const std::vector<uint8_t> digits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    uint8_t first = 0, second = 0;
    modbus_rtu_crc16(digits.data(), digits.size(), &first, &second);
    EXPECT_EQ(first, 0x37);
    EXPECT_EQ(second, 0x4B);
    EXPECT_EQ(modbus_rtu_crc16_value(digits.data(), digits.size()), 0x4B37);
}

TEST(Crc16, EmptyInputIsTheInitialValue)
{
    uint8_t first = 0, second = 0;
    modbus_rtu_crc16(nullptr, 0, &first, &second);
    EXPECT_EQ(first, 0xFF);
    EXPECT_EQ(second, 0xFF);
}

TEST(Crc16, AgreesWithBitwiseOnEveryByteAndRandomBuffers)
{
    std::vector<std::vector<uint8_t>> buffers;
    for (int b = 0; b < 256; ++b)
        buffers.push_back({static_cast<uint8_t>(b)});
    std::mt19937 rng(20260101);
    for (size_t length : {2u, 3u, 7u, 64u, 255u, 256u, 1000u, 4099u}) {
        std::vector<uint8_t> buffer(length);
        for (auto& byte : buffer)
            byte = static_cast<uint8_t>(rng());
        buffers.push_back(buffer);
    }
    // Every length across the change from tables to folding and its 16- and 64-byte steps.
    for (size_t length = 0; length <= 200; ++length) {
        std::vector<uint8_t> buffer(length);
        for (auto& byte : buffer)
            byte = static_cast<uint8_t>(rng());
        buffers.push_back(buffer);
    }
    for (const auto& buffer : buffers) {
        const uint16_t expected = BitwiseModbusCrc(buffer);
        uint8_t first = 0, second = 0;
        modbus_rtu_crc16(buffer.data(), buffer.size(), &first, &second);
        ASSERT_EQ(first, expected & 0xFF) << "length " << buffer.size();
        ASSERT_EQ(second, expected >> 8) << "length " << buffer.size();
    }
}

// The folding reads sixteen bytes at a time: where the bytes start must not matter.
TEST(Crc16, AnyStartAddressGivesTheSameValue)
{
    std::mt19937 rng(20260102);
    std::vector<uint8_t> backing(1100 + 16);
    for (auto& byte : backing)
        byte = static_cast<uint8_t>(rng());
    for (size_t length : {64u, 79u, 1043u, 1100u}) {
        for (size_t start = 0; start < 16; ++start) {
            const std::vector<uint8_t> copy(backing.begin() + long(start), backing.begin() + long(start + length));
            ASSERT_EQ(modbus_rtu_crc16_value(backing.data() + start, length), BitwiseModbusCrc(copy))
                << "length " << length << " start " << start;
        }
    }
}

} // namespace
