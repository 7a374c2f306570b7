#include "IPv4Text.h"

#include <arpa/inet.h>

#include <gtest/gtest.h>

namespace {

TEST(IPv4Text, ValueToDottedText)
{
    QString text = QStringLiteral("IP: ");
    IPv4ToText(0xC0A8010Au, text);
    EXPECT_EQ(text, QStringLiteral("IP: 192.168.1.10"));
    EXPECT_EQ(IPv4ToCString(0), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(IPv4ToCString(0xFFFFFFFFu), QStringLiteral("255.255.255.255"));
}

TEST(IPv4Text, ParseLikeScanf)
{
    struct Case {
        const char* text;
        int read;
        uint32_t value;
    } cases[] = {
        {"192.168.1.10", 4, 0xC0A8010Au},
        {"10.1", 2, 0x0A010000u},
        {"10", 1, 0x0A000000u},
        {"", 0, 0},
        {"x.1.2.3", 0, 0},
        {" 10. 2.3.4", 4, 0x0A020304u}, // %d skips white space before a number
        {"10 .2.3.4", 1, 0x0A000000u},  // but a "." must follow at once
        {"1.2.3.4.5", 4, 0x01020304u},
        {"1.2.3.4abc", 4, 0x01020304u},
        {"0.0.1.256", 4, 0x00000100u | 256u},   // not range-checked: 256 spills into the third octet
        {"1.2.3.-1", 4, 0xFFFFFFFFu},           // -1 sets every bit, as the C expression does
    };
    for (const Case& c : cases) {
        uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(ParseIPv4(QString::fromLatin1(c.text), value), c.read) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(IPv4FromText(QString::fromLatin1(c.text)), c.value) << c.text;
    }
}

TEST(IPv4Text, NetworkOrderAsTheSocketLibraryGivesIt)
{
    in_addr a{};
    ASSERT_EQ(inet_pton(AF_INET, "172.16.5.9", &a), 1);
    EXPECT_EQ(IPv4NetToText(a.s_addr), QStringLiteral("172.16.5.9"));
}

} // namespace
