/*
 * Checks the reading of a leading hexadecimal number from text and the value of single digits.
 */
#include "HexText.h"

#include <gtest/gtest.h>

namespace {

struct HexCase {
    const char* text;
    uint32_t value;
};

class LeadingHex : public ::testing::TestWithParam<HexCase> {};

TEST_P(LeadingHex, ReadsAsTheScannerDoes)
{
    EXPECT_EQ(LeadingHexValue(QString::fromLatin1(GetParam().text)), GetParam().value);
}

// Reading stops at the first character that is no digit, and text without digits gives 0. Of nine
// digits the first eight count: 0x123456789 gives 0x12345678.
INSTANTIATE_TEST_SUITE_P(Cases, LeadingHex,
                         ::testing::Values(HexCase{"0x7601", 0x7601}, HexCase{"0X31A0", 0x31a0}, HexCase{"1f", 0x1f},
                                           HexCase{" 0x12zz", 0x12}, HexCase{"", 0}, HexCase{"0x", 0},
                                           HexCase{"zz", 0}, HexCase{"0x123456789", 0x12345678}));

TEST(HexDigit, ValuesAndRefusals)
{
    EXPECT_EQ(HexDigitValue(u'0'), 0);
    EXPECT_EQ(HexDigitValue(u'f'), 15);
    EXPECT_EQ(HexDigitValue(u'F'), 15);
    EXPECT_EQ(HexDigitValue(u'g'), -1);
    EXPECT_EQ(HexDigitValue(QChar(0xFF10)), -1); // a full-width digit is no hexadecimal digit
}

} // namespace
