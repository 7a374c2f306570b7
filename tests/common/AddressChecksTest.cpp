/*
 * Checks the address, netmask, phone and mail validators against one table of texts and expected
 * answers, run as a parameterized test with one named case per row. Two further tests cover the
 * private prefix check and the clamping of slot addresses, and the clamped results are fed back to
 * the slot address check so that the two functions have to agree.
 */
#include "AddressChecks.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Holds any validator that takes a QString and returns bool, so one test body serves them all.
struct AddressCase {
    const char* name;
    std::function<bool(const QString&)> check;
    const char* text;
    bool expected;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.name;
}

// Rows sit mostly in pairs on either side of a limit. A two-digit octet may start with zero (09)
// but a three-digit one may not (010); a slot address may end in 220 but not 221; a phone number
// may have 2 to 20 digits. A netmask of all zeros is accepted and one of all ones refused. Mail
// needs at least five characters and allows three dots after the at sign, not four.
const AddressCase kCases[] = {
    {"IpAllZero", IsValidIPAddress, "0.0.0.0", false},
    {"IpOctetAbove255", IsValidIPAddress, "256.1.1.1", false},
    {"IpLastOnly", IsValidIPAddress, "0.0.0.1", true},
    {"IpTop", IsValidIPAddress, "255.255.255.255", true},
    {"Ip249", IsValidIPAddress, "249.250.199.100", true},
    {"IpLeadingZeroPair", IsValidIPAddress, "09.1.1.1", true},
    {"IpThreeDigitLeadingZero", IsValidIPAddress, "010.1.1.1", false},
    {"IpThreeOctets", IsValidIPAddress, "10.1.1", false},
    {"IpTrailingDot", IsValidIPAddress, "10.1.1.1.", false},
    {"IpEmpty", IsValidIPAddress, "", false},
    {"IpSpaces", IsValidIPAddress, " 10.1.1.1", false},
    {"SlotTrimmed", CheckExpSlotStartIPAddress, "  192.168.1.220 ", true},
    {"SlotAbove220", CheckExpSlotStartIPAddress, "192.168.1.221", false},
    {"SlotZero", CheckExpSlotStartIPAddress, "192.168.1.0", false},
    {"SlotOne", CheckExpSlotStartIPAddress, "192.168.0.1", true},
    {"SlotThird255", CheckExpSlotStartIPAddress, "192.168.255.9", true},
    {"SlotThird256", CheckExpSlotStartIPAddress, "192.168.256.9", false},
    {"SlotOtherNet", CheckExpSlotStartIPAddress, "192.169.1.1", false},
    {"SlotLeadingZeroLast", CheckExpSlotStartIPAddress, "192.168.1.01", false},
    {"SlotBlank", CheckExpSlotStartIPAddress, "   ", false},
    {"MaskZero", IsValidNetmask, "0.0.0.0", true},
    {"MaskAllOnes", IsValidNetmask, "255.255.255.255", false},
    {"Mask24", IsValidNetmask, "255.255.255.0", true},
    {"Mask31", IsValidNetmask, "255.255.255.254", true},
    {"Mask9", IsValidNetmask, "255.128.0.0", true},
    {"MaskHole", IsValidNetmask, "255.0.255.0", false},
    {"MaskNonContiguousByte", IsValidNetmask, "255.255.253.0", false},
    {"MaskEmpty", IsValidNetmask, "", false},
    {"PhonePlus", IsValidPhoneNumber, "+886912345678", true},
    {"PhoneTwoDigits", IsValidPhoneNumber, "12", true},
    {"PhoneOneDigit", IsValidPhoneNumber, "1", false},
    {"PhoneTwentyDigits", IsValidPhoneNumber, "12345678901234567890", true},
    {"PhoneTwentyOneDigits", IsValidPhoneNumber, "123456789012345678901", false},
    {"PhoneDash", IsValidPhoneNumber, "0912-345", false},
    {"PhoneEmpty", IsValidPhoneNumber, "", false},
    {"MailFiveCharacters", IsValidEmailAddress, "a@b.c", true},
    {"MailFourCharacters", IsValidEmailAddress, "@b.c", false},
    {"MailFourCharactersWellFormed", IsValidEmailAddress, "a@.c", false},
    {"MailPlain", IsValidEmailAddress, "ops.team+pump@plant-3.example.com", true},
    {"MailNoDotAfterAt", IsValidEmailAddress, "ops.team@localhost", false},
    {"MailThreeDotsAfterAt", IsValidEmailAddress, "ops@a.b.c.d", true},
    {"MailFourDotsAfterAt", IsValidEmailAddress, "ops@a.b.c.d.e", false},
    {"MailDotBeforeAt", IsValidEmailAddress, "ops.@example.com", false},
    {"MailDotAfterAt", IsValidEmailAddress, "ops@.example.com", false},
    {"MailLeadingDotBeforeAt", IsValidEmailAddress, ".@example.com", true},
    {"MailEndsWithDot", IsValidEmailAddress, "ops@example.com.", false},
    {"MailSpace", IsValidEmailAddress, "ops team@example.com", false},
    {"MailTwoAts", IsValidEmailAddress, "ops@plant@example.com", false},
    {"MailNoAt", IsValidEmailAddress, "ops.example.com", false},
    {"MailOtherSymbol", IsValidEmailAddress, "ops#1@example.com", false},
    {"MailEmpty", IsValidEmailAddress, "", false},
};

class AddressTable : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressTable, Answers)
{
    EXPECT_EQ(GetParam().check(QString::fromLatin1(GetParam().text)), GetParam().expected);
}

// The row name becomes part of the test name, so it must be unique in the table and made of
// letters and digits, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(AddressChecks, AddressTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AddressChecks, PrivatePrefixes)
{
    EXPECT_TRUE(IsPrivateAddressPrefix("10.0.0.5"));
    EXPECT_TRUE(IsPrivateAddressPrefix("192.168.200.1"));
    EXPECT_TRUE(IsPrivateAddressPrefix("172.16.3.4"));
    EXPECT_FALSE(IsPrivateAddressPrefix("10.1.0.5"));
    EXPECT_FALSE(IsPrivateAddressPrefix("172.17.0.1"));
    EXPECT_FALSE(IsPrivateAddressPrefix("192.168"));
    EXPECT_FALSE(IsPrivateAddressPrefix(""));
}

TEST(AddressChecks, ClampSlotAddress)
{
    struct Case {
        uint8_t in[4];
        uint8_t out[4];
    } cases[] = {
        {{10, 0, 5, 0}, {192, 168, 5, 1}},
        {{192, 168, 5, 250}, {192, 168, 5, 220}},
        {{1, 2, 3, 220}, {192, 168, 3, 220}},
        {{1, 2, 255, 221}, {192, 168, 255, 220}},
        {{1, 2, 0, 1}, {192, 168, 0, 1}},
    };
    for (const Case& c : cases) {
        // Works on copies because the clamp changes its arguments in place and the case is const.
        uint8_t a = c.in[0], b = c.in[1], x = c.in[2], d = c.in[3];
        ClampSlotIPAddress(a, b, x, d);
        EXPECT_EQ(a, c.out[0]);
        EXPECT_EQ(b, c.out[1]);
        EXPECT_EQ(x, c.out[2]);
        EXPECT_EQ(d, c.out[3]);
        // Whatever the clamp produces must also pass the validator, so a change to the limits of
        // one function alone fails here.
        const QString text = QString::asprintf("%d.%d.%d.%d", a, b, x, d);
        EXPECT_TRUE(CheckExpSlotStartIPAddress(text)) << text.toStdString();
    }
}

} // namespace
