#include "FakeFrame.h"

#include <algorithm>

namespace fakedev {

namespace {

// Built at start from the polynomial, a table per byte position of an eight-byte step: the
// fake must keep up with a transfer benchmark, so it may not check frames bit by bit.
struct CrcTables {
    uint16_t at[8][256];
    CrcTables()
    {
        for (int value = 0; value < 256; ++value) {
            uint16_t crc = static_cast<uint16_t>(value);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
            at[0][value] = crc;
        }
        for (int position = 1; position < 8; ++position)
            for (int value = 0; value < 256; ++value) {
                uint16_t before = at[position - 1][value];
                at[position][value] = static_cast<uint16_t>(at[0][before % 256] ^ (before / 256));
            }
    }
};

const CrcTables& Tables()
{
    static const CrcTables tables;
    return tables;
}

} // namespace

uint16_t Crc16(const uint8_t* data, size_t size)
{
    const CrcTables& t = Tables();
    uint16_t crc = 0xFFFF;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const uint8_t* b = data + i;
        uint8_t low = static_cast<uint8_t>(b[0] ^ (crc % 256));
        uint8_t high = static_cast<uint8_t>(b[1] ^ (crc / 256));
        crc = t.at[7][low] ^ t.at[6][high] ^ t.at[5][b[2]] ^ t.at[4][b[3]] ^ t.at[3][b[4]]
            ^ t.at[2][b[5]] ^ t.at[1][b[6]] ^ t.at[0][b[7]];
    }
    for (; i < size; ++i)
        crc = static_cast<uint16_t>(t.at[0][(crc ^ data[i]) % 256] ^ (crc / 256));
    return crc;
}

uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] + 256 * p[1]);
}

void PutLe16(Bytes& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v % 256));
    out.push_back(static_cast<uint8_t>(v / 256));
}

Bytes Encode(uint16_t sequence, uint16_t command, const Bytes& payload, uint16_t frameWord)
{
    // Every field at its place in a frame sized once.
    Bytes out(payload.size() + 14);
    const uint8_t magic[4] = {'Y', 'L', 'M', '?'};
    std::copy(magic, magic + 4, out.begin());
    const uint16_t fields[4] = {frameWord, static_cast<uint16_t>(payload.size() + 6), sequence, command};
    for (size_t i = 0; i < 4; ++i) {
        out[4 + 2 * i] = static_cast<uint8_t>(fields[i] % 256);
        out[5 + 2 * i] = static_cast<uint8_t>(fields[i] / 256);
    }
    std::copy(payload.begin(), payload.end(), out.begin() + 12);
    uint16_t crc = Crc16(out.data(), out.size() - 2);
    out[out.size() - 2] = static_cast<uint8_t>(crc % 256);
    out[out.size() - 1] = static_cast<uint8_t>(crc / 256);
    return out;
}

bool Decode(const Bytes& bytes, Frame& frame)
{
    return Decode(Bytes(bytes), frame);
}

bool Decode(Bytes&& received, Frame& frame)
{
    frame = Frame{};
    frame.raw = std::move(received);
    const Bytes& bytes = frame.raw;
    if (bytes.size() < 14)
        return false;
    frame.magicOk = bytes[0] == 'Y' && bytes[1] == 'L' && bytes[2] == 'M' && bytes[3] == '?';
    frame.frameWord = Le16(&bytes[4]);
    frame.frameWordOk = bytes[4] == 0x00 && bytes[5] == 0x01;
    frame.length = Le16(&bytes[6]);
    frame.lengthOk = frame.length >= 6 && size_t(frame.length) + 8 == bytes.size();
    frame.sequence = Le16(&bytes[8]);
    frame.command = Le16(&bytes[10]);
    if (frame.lengthOk) {
        frame.payload.assign(bytes.begin() + 12, bytes.end() - 2);
        frame.crcOk = Crc16(bytes.data(), bytes.size() - 2) == Le16(&bytes[bytes.size() - 2]);
    }
    return frame.Valid();
}

Take TakeFrame(Bytes& stream, Frame& frame)
{
    if (stream.size() >= 4 && !(stream[0] == 'Y' && stream[1] == 'L' && stream[2] == 'M' && stream[3] == '?'))
        return Take::Garbage;
    if (stream.size() < 8)
        return Take::NeedMore;
    size_t total = size_t(Le16(&stream[6])) + 8;
    if (total < 14 || total > 65536)
        return Take::Garbage;
    if (stream.size() < total)
        return Take::NeedMore;
    Bytes one;
    if (stream.size() == total) {
        one.swap(stream); // the usual case: one read, one frame
    } else {
        one.assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(total));
        stream.erase(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(total));
    }
    Decode(std::move(one), frame);
    return Take::Frame;
}

} // namespace fakedev
