// Configuration GUIDs keep the Windows memory layout and the bare lower-case text form.

#include "ConfigGuid.h"

#include <gtest/gtest.h>

namespace {

// Converts configuration GUIDs between text and bytes and back. The first three groups are stored
// with their low byte first, so 01234567 becomes 67 45 23 01, while the last eight bytes keep the
// order of the text.
TEST(ConfigGuidTest, TextAndBytesFollowTheWindowsLayout)
{
    ConfigGuid guid{};
    ASSERT_TRUE(ConfigGuidFromText(QStringLiteral("01234567-89AB-cdef-0123-456789abcdef"), guid));
    const ConfigGuid expected = {0x67, 0x45, 0x23, 0x01, 0xab, 0x89, 0xef, 0xcd,
                                 0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
    EXPECT_EQ(guid, expected);
    EXPECT_EQ(ConfigGuidToText(guid), QStringLiteral("01234567-89ab-cdef-0123-456789abcdef"));
}

TEST(ConfigGuidTest, ATextThatIsNoGuidLeavesTheBytesAlone)
{
    const ConfigGuid before = NewConfigGuid();
    // The last two texts have the right length of 36, so a length check alone would let them
    // through. The output starts as a known GUID, which exposes bytes written before the bad
    // character was met.
    for (const char* text : {"", "zz", "{01234567-89ab-cdef-0123-456789abcdef}", "01234567-89ab-cdef-0123-456789abcdeg",
                             "01234567+89ab-cdef-0123-456789abcdef"}) {
        ConfigGuid guid = before;
        EXPECT_FALSE(ConfigGuidFromText(QString::fromLatin1(text), guid)) << text;
        EXPECT_EQ(guid, before) << text;
    }
}

TEST(ConfigGuidTest, NewGuidsDifferAndRoundTrip)
{
    const ConfigGuid a = NewConfigGuid();
    const ConfigGuid b = NewConfigGuid();
    EXPECT_NE(a, b);
    ConfigGuid back{};
    ASSERT_TRUE(ConfigGuidFromText(ConfigGuidToText(a), back));
    EXPECT_EQ(back, a);
    EXPECT_EQ(ConfigGuidToText(a).size(), 36);
}

} // namespace
