/*
 * Builds and parses the fake's frames: 12 header bytes, the payload and a two-byte CRC, with
 * numbers low byte first. Encoding fills a caller's buffer in place. For parsing, TakeFrame cuts
 * one frame off a byte stream and Decode takes bytes already cut; both finish in DecodeRaw, which
 * fills one flag per check so that a caller can see which one failed.
 */
#include "FakeFrame.h"

#include "Crc16.h"

#include <algorithm>

namespace fakedev {

uint16_t Crc16(const uint8_t* data, size_t size)
{
    return modbus_rtu_crc16_value(data, size);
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

void EncodeInto(Bytes& out, uint16_t sequence, uint16_t command, const uint8_t* payload,
                size_t size, uint16_t frameWord)
{
    // Every field at its place in a frame sized once.
    out.resize(size + 14);
    // The payload must not point into out, because the resize above may already have moved its
    // storage.
    const uint8_t magic[4] = {'Y', 'L', 'M', '?'};
    std::copy(magic, magic + 4, out.begin());
    // The length counts sequence, command and payload: 4 payload bytes give 10, in a frame of 18
    // bytes.
    const uint16_t fields[4] = {frameWord, static_cast<uint16_t>(size + 6), sequence, command};
    for (size_t i = 0; i < 4; ++i) {
        out[4 + 2 * i] = static_cast<uint8_t>(fields[i] % 256);
        out[5 + 2 * i] = static_cast<uint8_t>(fields[i] / 256);
    }
    if (size)
        std::copy(payload, payload + size, out.begin() + 12);
    // Runs last, since the CRC covers every byte before its own two.
    uint16_t crc = Crc16(out.data(), out.size() - 2);
    out[out.size() - 2] = static_cast<uint8_t>(crc % 256);
    out[out.size() - 1] = static_cast<uint8_t>(crc / 256);
}

Bytes Encode(uint16_t sequence, uint16_t command, const Bytes& payload, uint16_t frameWord)
{
    Bytes out;
    EncodeInto(out, sequence, command, payload.data(), payload.size(), frameWord);
    return out;
}

bool Decode(const Bytes& bytes, Frame& frame)
{
    // The temporary copy selects the rvalue overload; passing bytes directly would call this
    // function again.
    return Decode(Bytes(bytes), frame);
}

namespace {

// Reads frame.raw into the other fields; the payload's room is kept, so a connection that
// decodes into one frame again and again allocates nothing.
bool DecodeRaw(Frame& frame)
{
    const Bytes& bytes = frame.raw;
    frame.magicOk = frame.frameWordOk = frame.lengthOk = frame.crcOk = false;
    frame.frameWord = frame.length = frame.sequence = frame.command = 0;
    frame.payload.clear();
    if (bytes.size() < 14)
        return false;
    frame.magicOk = bytes[0] == 'Y' && bytes[1] == 'L' && bytes[2] == 'M' && bytes[3] == '?';
    frame.frameWord = Le16(&bytes[4]);
    frame.frameWordOk = bytes[4] == 0x00 && bytes[5] == 0x01;
    frame.length = Le16(&bytes[6]);
    frame.lengthOk = frame.length >= 6 && size_t(frame.length) + 8 == bytes.size();
    frame.sequence = Le16(&bytes[8]);
    frame.command = Le16(&bytes[10]);
    // Payload and CRC are read only when the length fits the bytes; otherwise the payload stays
    // empty and crcOk false.
    if (frame.lengthOk) {
        frame.payload.assign(bytes.begin() + 12, bytes.end() - 2);
        frame.crcOk = Crc16(bytes.data(), bytes.size() - 2) == Le16(&bytes[bytes.size() - 2]);
    }
    return frame.Valid();
}

} // namespace

bool Decode(Bytes&& received, Frame& frame)
{
    frame.raw = std::move(received);
    return DecodeRaw(frame);
}

Take TakeFrame(Bytes& stream, Frame& frame)
{
    if (stream.size() >= 4 && !(stream[0] == 'Y' && stream[1] == 'L' && stream[2] == 'M' && stream[3] == '?'))
        return Take::Garbage;
    // The length field ends at byte 8, so the total is unknown before that. NeedMore leaves the
    // stream untouched.
    if (stream.size() < 8)
        return Take::NeedMore;
    size_t total = size_t(Le16(&stream[6])) + 8;
    if (total < 14 || total > 65536)
        return Take::Garbage;
    if (stream.size() < total)
        return Take::NeedMore;
    if (stream.size() == total) {
        // The usual case, one read and one frame: the stream takes the frame's old room.
        frame.raw.swap(stream);
        // After the swap the stream holds the previous frame's bytes, which must not be parsed
        // again.
        stream.clear();
    } else {
        frame.raw.assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(total));
        stream.erase(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(total));
    }
    // The result is dropped on purpose: a frame with a bad CRC or frame word is still taken, and
    // the caller checks Valid().
    DecodeRaw(frame);
    return Take::Frame;
}

} // namespace fakedev
