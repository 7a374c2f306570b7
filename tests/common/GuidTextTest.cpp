/*
 * Checks the conversion between 16 GUID bytes and their dashed text in both directions, and that
 * refused text clears the output.
 */
#include "GuidText.h"

#include <gtest/gtest.h>

namespace {

TEST(GuidText, WritesThePlatformLayoutInLowerCase)
{
    // The first three groups are stored lowest byte first, so 78 56 34 12 reads 12345678; the last
    // eight bytes keep their order.
    const GuidBytes guid = {0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE,
                            0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(GuidToText(guid), QStringLiteral("12345678-9abc-def0-0123-456789abcdef"));
    GuidBytes back{};
    ASSERT_TRUE(GuidFromText(QStringLiteral("12345678-9ABC-def0-0123-456789abcdef"), back));
    EXPECT_EQ(back, guid);
}

TEST(GuidText, RefusesAnyOtherFormWithTheZeroGuid)
{
    for (const char* text : {"", "{12345678-9abc-def0-0123-456789abcdef}", "12345678-9abc-def0-0123-456789abcdeg",
                             "123456789-abc-def0-0123-456789abcdef", "12345678_9abc_def0_0123_456789abcdef",
                             "12345678-9abc-def0-0123-456789abcde"}) {
        GuidBytes guid;
        // Filled with ones so that the zeros must come from the refusal.
        guid.fill(0xFF);
        EXPECT_FALSE(GuidFromText(QString::fromLatin1(text), guid)) << text;
        EXPECT_TRUE(IsZeroGuid(guid)) << text;
    }
}

} // namespace
