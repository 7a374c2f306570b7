#pragma once
// Writes small firmware images for tests, with its own CRC-32 so a fault in the parser's CRC is
// not mirrored here. Every field can be forced afterwards (Patch) and the checks recomputed
// (Seal), so hostile length fields can be presented with valid CRCs around them.

#include <cstdint>
#include <string>
#include <vector>

class CFwImageBuilder {
public:
    struct Section {
        std::vector<uint8_t> data;
        uint32_t version = 0;         // byte 0, 1, 2: the version numbers
        uint32_t headerLength = 104;  // H; the data still start 104 bytes in
        uint32_t startValue = 0x1000;
        uint32_t further1 = 0;
        uint32_t further2 = 0;
        std::string text;             // put into the first text field
    };

    std::vector<uint32_t> models;
    std::vector<Section> sections;
    std::vector<uint8_t> trailing;
    std::string text;

    // The image with every length and CRC set from the content.
    std::vector<uint8_t> Build() const;

    // Section starts of an image built from this description.
    size_t SectionOffset(size_t index) const;

    static void PutU32(std::vector<uint8_t>& image, size_t at, uint32_t value);
    // Recomputes every section CRC (as far as the bytes reach) and then the image CRC.
    static void Seal(std::vector<uint8_t>& image, const std::vector<size_t>& sectionOffsets);
    // Recomputes only the image CRC.
    static void SealImage(std::vector<uint8_t>& image);
    static uint32_t Crc32(const uint8_t* data, size_t length);
};
