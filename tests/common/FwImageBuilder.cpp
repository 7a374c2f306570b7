/*
 * Lays out a firmware image as little-endian bytes from a description of models, sections and
 * trailing bytes, then fills in the CRCs. Build writes the fixed header, the model ids and the
 * sections in that order, and hands the section starts it noted to Seal. Seal finishes the section
 * CRCs before it calls SealImage, because the image CRC covers them too. A test can change bytes
 * with PutU32 and seal again, or call SealImage alone to keep a section CRC it has forced.
 */
#include "FwImageBuilder.h"

#include <algorithm>
#include <cstring>

uint32_t CFwImageBuilder::Crc32(const uint8_t* data, size_t length)
{
    // Bit by bit, unlike the parser's table.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        // The subtraction gives all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lowest byte first: 0x00002000 is stored as 00 20 00 00. There is no range check, so the caller
// must have four bytes from the offset on.
void CFwImageBuilder::PutU32(std::vector<uint8_t>& image, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// With two models and seven data bytes in section 0, section 0 starts at 88 + 8 = 96 and section 1
// at 96 + 104 + 7 = 207.
size_t CFwImageBuilder::SectionOffset(size_t index) const
{
    size_t at = 88 + 4 * models.size();
    for (size_t i = 0; i < index; ++i)
        at += 104 + sections[i].data.size();
    return at;
}

std::vector<uint8_t> CFwImageBuilder::Build() const
{
    std::vector<uint8_t> image(88 + 4 * models.size(), 0);
    size_t total = 0;
    for (const Section& s : sections)
        total += 104 + s.data.size();
    PutU32(image, 0, static_cast<uint32_t>(88 + 4 * models.size()));
    PutU32(image, 4, 0x03000000u);
    std::memcpy(image.data() + 8, text.data(), std::min<size_t>(text.size(), 16));
    // Counts the section headers and data, but neither the image header with its model ids nor the
    // trailing bytes.
    PutU32(image, 72, static_cast<uint32_t>(total));
    PutU32(image, 80, static_cast<uint32_t>(sections.size()));
    PutU32(image, 84, static_cast<uint32_t>(models.size()));
    for (size_t i = 0; i < models.size(); ++i)
        PutU32(image, 88 + 4 * i, models[i]);

    std::vector<size_t> offsets;
    for (const Section& s : sections) {
        const size_t at = image.size();
        offsets.push_back(at);
        image.resize(at + 104 + s.data.size(), 0);
        PutU32(image, at + 0, s.headerLength);
        PutU32(image, at + 4, 3);
        std::memcpy(image.data() + at + 8, s.text.data(), std::min<size_t>(s.text.size(), 16));
        const auto length = static_cast<uint32_t>(s.data.size());
        PutU32(image, at + 72, length);
        PutU32(image, at + 80, s.startValue);
        PutU32(image, at + 84, s.startValue + length);
        PutU32(image, at + 88, length);
        PutU32(image, at + 92, s.further1);
        PutU32(image, at + 96, s.further2);
        PutU32(image, at + 100, s.version);
        std::copy(s.data.begin(), s.data.end(), image.begin() + static_cast<std::ptrdiff_t>(at + 104));
    }
    image.insert(image.end(), trailing.begin(), trailing.end());
    Seal(image, offsets);
    return image;
}

void CFwImageBuilder::Seal(std::vector<uint8_t>& image, const std::vector<size_t>& sectionOffsets)
{
    for (size_t at : sectionOffsets) {
        if (at + 104 > image.size())
            continue;
        uint32_t h = 0, l = 0;
        for (int i = 0; i < 4; ++i) {
            h |= uint32_t(image[at + i]) << (8 * i);
            l |= uint32_t(image[at + 72 + i]) << (8 * i);
        }
        // Added in 64 bits so that forged lengths cannot wrap: 0xFFFFFFF9 + 7 stays 0x100000000,
        // and the section is skipped with its CRC field untouched instead of being summed over no
        // bytes.
        const uint64_t covered = uint64_t(h) + l;
        if (at + covered > image.size())
            continue;
        // The field lies inside the range it protects, so it counts as zero; sealing twice
        // therefore gives the same value.
        PutU32(image, at + 76, 0);
        PutU32(image, at + 76, Crc32(image.data() + at, static_cast<size_t>(covered)));
    }
    SealImage(image);
}

void CFwImageBuilder::SealImage(std::vector<uint8_t>& image)
{
    PutU32(image, 76, 0);
    PutU32(image, 76, Crc32(image.data(), image.size()));
}
