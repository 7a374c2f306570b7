#pragma once
// The maker's firmware image container: a header listing the device model ids the firmware
// fits, then sections, each guarded by a CRC-32, the whole file guarded by one more. The
// upgrade dialog and mass deployment ask it whether an image fits a device and which version
// it carries. The input is a file from outside and is read as hostile: every count and length
// is checked against the bytes present. The CRCs detect damage only; a passing image is not
// proven genuine. Qt-free.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

constexpr uint32_t kFwMaxSections = 16;
constexpr uint32_t kFwMaxModels = 64;
constexpr size_t kFwHeaderSize = 88;
constexpr size_t kFwSectionHeaderSize = 104;
// Little-endian u32 fields: of the header the image CRC, the section count and the model count;
// of a section header its data length and CRC. A CRC covers its span with its own field as zero.
constexpr size_t kFwImageCrcAt = 76;
constexpr size_t kFwSectionCountAt = 80;
constexpr size_t kFwModelCountAt = 84;
constexpr size_t kFwSectionLengthAt = 72;
constexpr size_t kFwSectionCrcAt = 76;

using FwText = std::array<char, 16>;

struct FwImageSection {
    std::array<FwText, 4> texts{};
    uint32_t startValue = 0;
    uint32_t furtherValue1 = 0;
    uint32_t furtherValue2 = 0;
    std::vector<uint8_t> data;
    // Bytes 0, 1 and 2 are the version numbers, byte 3 is unused.
    uint32_t version = 0;
};

struct FwImage {
    std::array<FwText, 4> texts{};
    uint32_t sectionCount = 0;
    std::array<std::unique_ptr<FwImageSection>, kFwMaxSections> sections{};
    uint32_t modelCount = 0;
    std::array<uint32_t, kFwMaxModels> modelIds{};
};

// The IEEE CRC-32 (reflected 0xEDB88320, initial value and final XOR 0xFFFFFFFF, zlib's
// value), continued from a previous value; a new CRC starts from 0.
uint32_t FwImage_Crc32(uint32_t previous, const uint8_t* data, size_t length);

// Reads the image into *image: the bytes consumed (header, model list and every section; bytes
// after the last section are allowed), or 0 when the image is unreadable, *image then as it was.
size_t FwImage_Parse(FwImage* image, const uint8_t* bytes, size_t length);
// Releases the sections of the record.
void FwImage_Free(FwImage* image);

// 0 when the model id is listed (and, with the hardware flag, the first section's version byte
// 0 is 3 or more); 2 when listed but that byte is below 3 with the flag set; 1 when not listed
// or the image is unreadable (an image without sections is unreadable).
int FwImage_HasModel(const uint8_t* bytes, size_t length, uint32_t modelId, bool newHardware);
// 0 and the first section's version bytes 0, 1, 2; 1 when unreadable (the output untouched).
int FwImage_GetVersion(const uint8_t* bytes, size_t length, uint8_t* version);
