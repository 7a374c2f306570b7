// Firmware images come from outside and decide whether a device is flashed. Any damaged byte
// must make the image unreadable, and no length field may make the parser read past the buffer
// (the sanitizer builds catch such a read).

#include "FwImage.h"

#include "FwImageBuilder.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kModelA = 0x80000101u;
constexpr uint32_t kModelB = 0x80000202u;

// The offsets used by the tests below follow from this content: 88 header bytes and two model ids
// end at 96, the first section takes 104 + 7 bytes up to 207, the second 104 + 10 up to 321, and
// three trailing bytes make 324.
CFwImageBuilder TwoSectionImage()
{
    CFwImageBuilder b;
    b.models = {kModelA, kModelB};
    b.text = "K3100-FW";
    b.sections.push_back({{1, 2, 3, 4, 5, 6, 7}, 0x00010502u /* 2, 5, 1 */, 104, 0x2000, 7, 8, "main"});
    // A section whose header length is not 104: its data still begin 104 bytes in.
    b.sections.push_back({{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 0x00000003u, 100, 0x3000, 0, 0, "boot"});
    b.trailing = {0xAA, 0xBB, 0xCC};
    return b;
}

TEST(FwImage, Crc32IsTheIeeeCrc)
{
    const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(FwImage_Crc32(0, digits, sizeof digits), 0xCBF43926u);
    // The result of the first four digits is the starting value for the other five, so a CRC taken
    // in pieces must equal the one taken at once.
    EXPECT_EQ(FwImage_Crc32(FwImage_Crc32(0, digits, 4), digits + 4, 5), 0xCBF43926u);
    EXPECT_EQ(FwImage_Crc32(0, nullptr, 0), 0u);
}

TEST(FwImage, ParsesEveryField)
{
    const CFwImageBuilder b = TwoSectionImage();
    const std::vector<uint8_t> image = b.Build();
    FwImage parsed;
    const size_t consumed = FwImage_Parse(&parsed, image.data(), image.size());
    // The trailing bytes are not consumed: 324 - 3 = 321. They still count for the image CRC,
    // which the builder takes over the whole buffer.
    EXPECT_EQ(consumed, image.size() - b.trailing.size());
    EXPECT_EQ(parsed.modelCount, 2u);
    EXPECT_EQ(parsed.modelIds[1], kModelB);
    EXPECT_STREQ(parsed.texts[0].data(), "K3100-FW");
    ASSERT_EQ(parsed.sectionCount, 2u);
    EXPECT_EQ(parsed.sections[0]->data, b.sections[0].data);
    EXPECT_EQ(parsed.sections[0]->startValue, 0x2000u);
    EXPECT_EQ(parsed.sections[0]->furtherValue1, 7u);
    EXPECT_EQ(parsed.sections[0]->furtherValue2, 8u);
    EXPECT_STREQ(parsed.sections[0]->texts[0].data(), "main");
    EXPECT_EQ(parsed.sections[1]->data, b.sections[1].data);
    EXPECT_EQ(parsed.sections[1]->version, 3u);
    FwImage_Free(&parsed);
    // Freeing must also clear the section pointers, so the record does not go on pointing at
    // released sections.
    EXPECT_EQ(parsed.sections[0], nullptr);
}

// The results checked here are 0 for a match, 1 when the model is not listed and 2 when the model
// is listed but the requested hardware check refuses the version. Result 1 also stands for an
// unreadable image in the tests below.
TEST(FwImage, ModelAndHardwareChecks)
{
    CFwImageBuilder b = TwoSectionImage();
    const std::vector<uint8_t> old = b.Build();
    EXPECT_EQ(FwImage_HasModel(old.data(), old.size(), kModelB, false), 0);
    EXPECT_EQ(FwImage_HasModel(old.data(), old.size(), 0x80000303u, false), 1);
    // Model ids compare as given: the bare 16-bit id does not match the id with bit 31 set.
    EXPECT_EQ(FwImage_HasModel(old.data(), old.size(), 0x0202u, false), 1);
    EXPECT_EQ(FwImage_HasModel(old.data(), old.size(), kModelA, true), 2);
    uint8_t version[3] = {};
    EXPECT_EQ(FwImage_GetVersion(old.data(), old.size(), version), 0);
    EXPECT_EQ(version[0], 2);
    EXPECT_EQ(version[1], 5);
    EXPECT_EQ(version[2], 1);

    // Version bytes 3, 1, 0 in place of 2, 5, 1. The second section is unchanged, so the first
    // section's version alone turns the result from 2 to 0.
    b.sections[0].version = 0x00000103u;
    const std::vector<uint8_t> fresh = b.Build();
    EXPECT_EQ(FwImage_HasModel(fresh.data(), fresh.size(), kModelA, true), 0);
    EXPECT_EQ(FwImage_HasModel(fresh.data(), fresh.size(), kModelA, false), 0);
}

TEST(FwImage, AnyFlippedByteMakesTheImageUnreadable)
{
    const std::vector<uint8_t> image = TwoSectionImage().Build();
    // The undamaged image must be accepted first, or the refusals below would prove nothing about
    // the damage.
    ASSERT_EQ(FwImage_HasModel(image.data(), image.size(), kModelA, false), 0);
    // Flips the lowest bit, the highest bit and then all bits of each byte in turn, CRC fields and
    // trailing bytes included. The nines show that a refused image leaves the caller's version
    // bytes alone.
    for (size_t i = 0; i < image.size(); ++i) {
        for (uint8_t mask : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
            std::vector<uint8_t> damaged = image;
            damaged[i] ^= mask;
            uint8_t version[3] = {9, 9, 9};
            ASSERT_EQ(FwImage_HasModel(damaged.data(), damaged.size(), kModelA, false), 1) << "byte " << i;
            ASSERT_EQ(FwImage_GetVersion(damaged.data(), damaged.size(), version), 1) << "byte " << i;
            ASSERT_EQ(version[0], 9);
        }
    }
}

TEST(FwImage, CountLimits)
{
    struct Case {
        const char* name;
        uint32_t sections;
        uint32_t models;
        bool readable;
    };
    // Each limit is tried at its last allowed value and one beyond. Build seals every image with
    // valid CRCs and the first model id is kModelA in all rows, so the count is what decides.
    const Case cases[] = {
        {"16 sections, 64 models", 16, 64, true},
        {"17 sections", 17, 1, false},
        {"65 models", 1, 65, false},
        {"no section", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFwImageBuilder b;
        for (uint32_t m = 0; m < c.models; ++m)
            b.models.push_back(kModelA + m);
        for (uint32_t s = 0; s < c.sections; ++s)
        {
            CFwImageBuilder::Section section;
            section.data = {uint8_t(s)};
            section.version = 0x00000103u;
            b.sections.push_back(section);
        }
        const std::vector<uint8_t> image = b.Build();
        EXPECT_EQ(FwImage_HasModel(image.data(), image.size(), kModelA, false), c.readable ? 0 : 1);
        uint8_t version[3] = {};
        EXPECT_EQ(FwImage_GetVersion(image.data(), image.size(), version), c.readable ? 0 : 1);
    }
}

TEST(FwImage, HostileLengthsAreRefusedWithinTheBuffer)
{
    const CFwImageBuilder b = TwoSectionImage();
    const size_t first = b.SectionOffset(0);
    const size_t second = b.SectionOffset(1);
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
        // For lengths that wrap to 0 in 32 bits: a section CRC of 0, the CRC of no bytes, so a
        // parser that summed in 32 bits would accept the section.
        bool zeroSectionCrc;
    };
    // In the second row the data start at 207 + 104 = 311, which leaves 13 bytes, so 14 is one too
    // many. The CRC range of that section still fits, 100 + 14 = 114 bytes from 207, and gets a
    // valid CRC. In the wrapping rows 0xFFFFFFF9 + 7 and 0xFFFFFF98 + 104 are both 0 in 32 bits.
    // Sixty-four model ids would end at 88 + 256 = 344, past the 324 bytes.
    const Case cases[] = {
        {"first section data past the end", first + 72, 0x00100000u, false},
        {"second section data one byte past the end", second + 72, 10 + 3 + 1, false},
        {"header length past the end", second + 0, 0x00010000u, false},
        {"header and data lengths wrap 32 bits", first + 0, 0xFFFFFFF9u, true},
        {"data length wraps with the fixed header", first + 72, 0xFFFFFF98u, true},
        {"more sections than the bytes hold", 80, 3, false},
        {"more models than the bytes hold", 84, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> image = b.Build();
        CFwImageBuilder::PutU32(image, c.at, c.value);
        // Valid CRCs around the forged field, so only the length checks stand in the way.
        CFwImageBuilder::Seal(image, {first, second});
        // Seal has skipped this section because its 64-bit length does not fit, so the CRC from
        // Build is still there. The image CRC covers the field and has to be redone after the zero
        // is written.
        if (c.zeroSectionCrc) {
            CFwImageBuilder::PutU32(image, first + 76, 0);
            CFwImageBuilder::SealImage(image);
        }
        FwImage parsed;
        EXPECT_EQ(FwImage_Parse(&parsed, image.data(), image.size()), 0u);
        EXPECT_EQ(parsed.sectionCount, 0u);
        EXPECT_EQ(FwImage_HasModel(image.data(), image.size(), kModelA, false), 1);
    }
}

TEST(FwImage, TruncatedImagesAreUnreadable)
{
    const std::vector<uint8_t> image = TwoSectionImage().Build();
    // The cuts fall before and inside the fixed header, right after it, inside the model ids,
    // which end at 96, and inside the first section, which ends at 207.
    for (size_t length : {size_t(0), size_t(4), size_t(87), size_t(88), size_t(95), size_t(200)}) {
        // Exact copies on the heap, so a read past the given length is caught.
        std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
        // Once the header is whole the image CRC is made valid again, so the refusal has to come
        // from the length checks.
        if (cut.size() >= 88)
            CFwImageBuilder::SealImage(cut);
        EXPECT_EQ(FwImage_HasModel(cut.data(), cut.size(), kModelA, false), 1) << length;
    }
    EXPECT_EQ(FwImage_HasModel(nullptr, 0, kModelA, false), 1);
}

TEST(FwImage, AFailedParseLeavesTheRecordAsItWas)
{
    const std::vector<uint8_t> good = TwoSectionImage().Build();
    FwImage parsed;
    ASSERT_NE(FwImage_Parse(&parsed, good.data(), good.size()), 0u);
    std::vector<uint8_t> bad = good;
    // Byte 100 lies in the header of the first section, which starts at 96. The CRCs are not
    // redone, so the second parse fails on them and must leave the sections of the first one in
    // place.
    bad[100] ^= 1;
    EXPECT_EQ(FwImage_Parse(&parsed, bad.data(), bad.size()), 0u);
    EXPECT_EQ(parsed.sectionCount, 2u);
    ASSERT_NE(parsed.sections[1], nullptr);
}

} // namespace
