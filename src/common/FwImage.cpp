/*
 * Checks a firmware image from front to back and copies it into a record: count limits first, then
 * the image CRC, then one section after another. FwImage_Parse does this work and stops at the
 * first check that fails. FwImage_HasModel and FwImage_GetVersion parse the full image again on
 * each call, into a record of their own, and answer from its first section, so nothing is shared
 * between calls.
 */
#include "FwImage.h"

#include <algorithm>
#include <cstring>

namespace {

// Runs at compile time. Entry i is what eight shift steps make of byte i: 128 shifts down to 1 in
// seven steps, and the eighth turns it into 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Assembles the value byte by byte, so neither alignment nor host byte order matters. The caller
// must have checked that four bytes are there.
uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The CRC of a span in which the four bytes at crcAt count as zero.
uint32_t CrcWithFieldZero(const uint8_t* p, size_t length, size_t crcAt)
{
    static const uint8_t zeros[4] = {};
    if (length <= crcAt)
        return FwImage_Crc32(0, p, length);
    uint32_t crc = FwImage_Crc32(0, p, crcAt);
    // The span may end inside the field: with length 78 and crcAt 76, two zero bytes are fed and
    // nothing follows.
    const size_t fieldEnd = std::min(length, crcAt + 4);
    crc = FwImage_Crc32(crc, zeros, fieldEnd - crcAt);
    return FwImage_Crc32(crc, p + fieldEnd, length - fieldEnd);
}

void CopyTexts(std::array<FwText, 4>& texts, const uint8_t* p)
{
    for (size_t i = 0; i < texts.size(); ++i)
        std::memcpy(texts[i].data(), p + i * 16, 16);
}

} // namespace

uint32_t FwImage_Crc32(uint32_t previous, const uint8_t* data, size_t length)
{
    // Undoes the final XOR of the previous call, which is what lets partial CRCs chain. Null data
    // or length 0 returns previous unchanged.
    uint32_t c = previous ^ 0xFFFFFFFFu;
    for (size_t i = 0; data && i < length; ++i)
        c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

size_t FwImage_Parse(FwImage* image, const uint8_t* bytes, size_t length)
{
    if (!image || !bytes || length < kFwHeaderSize)
        return 0;
    const uint32_t sections = ReadU32(bytes + kFwSectionCountAt);
    const uint32_t models = ReadU32(bytes + kFwModelCountAt);
    // Both counts later index fixed arrays, so they are bounded before use; this also keeps
    // headerEnd at 344 or less.
    if (sections > kFwMaxSections || models > kFwMaxModels)
        return 0;
    const size_t headerEnd = kFwHeaderSize + 4 * size_t(models);
    if (length < headerEnd)
        return 0;
    // Covers the whole buffer, so bytes after the last section count towards this CRC too.
    if (CrcWithFieldZero(bytes, length, kFwImageCrcAt) != ReadU32(bytes + kFwImageCrcAt))
        return 0;

    // Filled locally and moved out at the end, so a bad later section leaves *image as it was.
    FwImage parsed;
    CopyTexts(parsed.texts, bytes + 8);
    parsed.modelCount = models;
    for (uint32_t i = 0; i < models; ++i)
        parsed.modelIds[i] = ReadU32(bytes + kFwHeaderSize + 4 * size_t(i));

    size_t at = headerEnd;
    for (uint32_t s = 0; s < sections; ++s) {
        // Cannot wrap: at starts within length, and each section is checked to fit before at moves
        // past it.
        const size_t remaining = length - at;
        if (remaining < kFwSectionHeaderSize)
            return 0;
        const uint8_t* p = bytes + at;
        // 64-bit sums, so a header length and data length that wrap 32 bits cannot pass.
        const uint64_t covered = uint64_t(ReadU32(p)) + ReadU32(p + kFwSectionLengthAt);
        const uint64_t dataLength = ReadU32(p + kFwSectionLengthAt);
        // The first test bounds the CRC span, the second the copy. With 120 bytes left, a stated
        // header length of 0 and 50 data bytes, the first passes but 104 + 50 does not fit.
        if (covered > remaining || kFwSectionHeaderSize + dataLength > remaining)
            return 0;
        if (CrcWithFieldZero(p, static_cast<size_t>(covered), kFwSectionCrcAt) != ReadU32(p + kFwSectionCrcAt))
            return 0;
        auto section = std::make_unique<FwImageSection>();
        CopyTexts(section->texts, p + 8);
        section->startValue = ReadU32(p + 80);
        section->furtherValue1 = ReadU32(p + 92);
        section->furtherValue2 = ReadU32(p + 96);
        section->version = ReadU32(p + 100);
        // The data always follows the fixed-size header, whatever the stated header length.
        section->data.assign(p + kFwSectionHeaderSize, p + kFwSectionHeaderSize + dataLength);
        parsed.sections[s] = std::move(section);
        parsed.sectionCount = s + 1;
        at += kFwSectionHeaderSize + static_cast<size_t>(dataLength);
    }
    *image = std::move(parsed);
    return at;
}

void FwImage_Free(FwImage* image)
{
    if (!image)
        return;
    // Texts, model ids and modelCount stay; just the sections and their count are cleared.
    for (auto& section : image->sections)
        section.reset();
    image->sectionCount = 0;
}

int FwImage_HasModel(const uint8_t* bytes, size_t length, uint32_t modelId, bool newHardware)
{
    FwImage image;
    if (!FwImage_Parse(&image, bytes, length) || image.sectionCount == 0)
        return 1;
    bool listed = false;
    for (uint32_t i = 0; i < image.modelCount && !listed; ++i)
        listed = image.modelIds[i] == modelId;
    if (!listed)
        return 1;
    if (newHardware && (image.sections[0]->version & 0xFF) < 3)
        return 2;
    return 0;
}

int FwImage_GetVersion(const uint8_t* bytes, size_t length, uint8_t* version)
{
    FwImage image;
    if (!version || !FwImage_Parse(&image, bytes, length) || image.sectionCount == 0)
        return 1;
    const uint32_t word = image.sections[0]->version;
    version[0] = static_cast<uint8_t>(word & 0xFF);
    version[1] = static_cast<uint8_t>((word >> 8) & 0xFF);
    version[2] = static_cast<uint8_t>((word >> 16) & 0xFF);
    return 0;
}
