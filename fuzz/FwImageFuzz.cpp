// The firmware image a user picks for an upgrade. The first input byte is a flag: with its low
// bit set the CRC-32s are rewritten to fit (each section's, then the whole image's), so the
// parser gets past them to the counts and lengths behind; the rest is the image.

#include "FuzzSupport.h"

#include "FwImage.h"

#include <vector>

namespace {

uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteU32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The CRC of the span with its CRC field taken as zero, written into that field.
void SetCrc(uint8_t* p, size_t length, size_t crcAt)
{
    if (length < crcAt + 4)
        return;
    WriteU32(p + crcAt, 0);
    WriteU32(p + crcAt, FwImage_Crc32(0, p, length));
}

// Walks the sections as far as their lengths allow, fixing each CRC, then the image's.
void RepairCrcs(std::vector<uint8_t>& image)
{
    if (image.size() < kFwHeaderSize)
        return;
    const uint32_t sections = std::min(ReadU32(image.data() + kFwSectionCountAt), kFwMaxSections);
    const uint64_t models = std::min(ReadU32(image.data() + kFwModelCountAt), kFwMaxModels);
    uint64_t at = kFwHeaderSize + 4 * models;
    for (uint32_t s = 0; s < sections && at + kFwSectionHeaderSize <= image.size(); ++s) {
        uint8_t* p = image.data() + at;
        const uint64_t dataLength = ReadU32(p + kFwSectionLengthAt);
        const uint64_t covered = ReadU32(p) + dataLength;
        if (covered <= image.size() - at)
            SetCrc(p, static_cast<size_t>(covered), kFwSectionCrcAt);
        at += kFwSectionHeaderSize + dataLength;
    }
    SetCrc(image.data(), image.size(), kFwImageCrcAt);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<uint8_t> image(data + 1, data + size);
    if (data[0] & 1)
        RepairCrcs(image);
    FwImage parsed;
    const size_t used = FwImage_Parse(&parsed, image.data(), image.size());
    if (used > image.size())
        std::abort();
    FwImage_Free(&parsed);
    uint8_t version[3] = {};
    (void)FwImage_GetVersion(image.data(), image.size(), version);
    // The first listed model, as a device that fits the image would ask.
    const uint32_t model = image.size() >= kFwHeaderSize + 4 ? ReadU32(image.data() + kFwHeaderSize) : 0;
    (void)FwImage_HasModel(image.data(), image.size(), model, data[0] & 2);
    return 0;
}
