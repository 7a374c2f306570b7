#pragma once
// The fake device's own frame codec, written apart from the library's so that a layout error
// is not mirrored on both sides. Test-only, Qt-free.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fakedev {

using Bytes = std::vector<uint8_t>;
using Mac = std::array<uint8_t, 6>;

// CRC-16/MODBUS: the shared routine, which its own tests hold to the bitwise definition; where
// the check bytes go stays the fake's own.
uint16_t Crc16(const uint8_t* data, size_t size);

struct Frame {
    Bytes raw;                 // the frame as it came, magic to CRC
    bool magicOk = false;      // "YLM?"
    bool frameWordOk = false;  // bytes 00 01
    bool lengthOk = false;     // length field at least 6
    bool crcOk = false;        // CRC over all bytes before it, low byte first
    uint16_t frameWord = 0;
    uint16_t length = 0;
    uint16_t sequence = 0;
    uint16_t command = 0;
    Bytes payload;

    bool Valid() const { return magicOk && frameWordOk && lengthOk && crcOk; }
};

// magic, frame word, length = payload + 6, sequence, command, payload, CRC.
Bytes Encode(uint16_t sequence, uint16_t command, const Bytes& payload, uint16_t frameWord = 256);
// The same frame written over out, whose room is reused.
void EncodeInto(Bytes& out, uint16_t sequence, uint16_t command, const uint8_t* payload,
                size_t size, uint16_t frameWord = 256);

enum class Take { NeedMore, Frame, Garbage };

// Takes one frame from the front of stream into frame, whose room it reuses. Garbage: the
// front is no frame (wrong magic or an impossible length); the caller drops the stream.
Take TakeFrame(Bytes& stream, Frame& frame);

// Reads a complete frame (for example the inner frame of a 30700 request).
bool Decode(const Bytes& bytes, Frame& frame);
// The same, keeping the bytes as the frame's raw form without copying them.
bool Decode(Bytes&& bytes, Frame& frame);

uint16_t Le16(const uint8_t* p);
void PutLe16(Bytes& out, uint16_t v);

} // namespace fakedev
