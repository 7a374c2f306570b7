#include "FakeFrame.h"

namespace fakedev {

uint16_t Crc16(const uint8_t* data, size_t size)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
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
    Bytes out = {'Y', 'L', 'M', '?'};
    PutLe16(out, frameWord);
    PutLe16(out, static_cast<uint16_t>(payload.size() + 6));
    PutLe16(out, sequence);
    PutLe16(out, command);
    out.insert(out.end(), payload.begin(), payload.end());
    PutLe16(out, Crc16(out.data(), out.size()));
    return out;
}

bool Decode(const Bytes& bytes, Frame& frame)
{
    frame = Frame{};
    frame.raw = bytes;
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
    Bytes one(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(total));
    stream.erase(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(total));
    Decode(one, frame);
    return Take::Frame;
}

} // namespace fakedev
