/*
 * Checks the conversion between a four-octet address field and its dotted text in both directions.
 * The fake field stores the octets and counts the writes, so a test sees both what was set and in
 * how many calls. Four blank octets read as empty text; once one is filled, the blank ones read as
 * 0.
 */
#include "AddressFieldText.h"

#include <gtest/gtest.h>

namespace {

constexpr int B = IAddressField::kBlank;

class CFakeAddressField final : public IAddressField {
public:
    Octets Fields() const override { return m_octets; }
    void SetFields(const Octets& octets) override
    {
        m_octets = octets;
        ++m_sets;
    }
    Octets m_octets{B, B, B, B};
    int m_sets = 0;
};

TEST(AddressFieldText, GetText)
{
    CFakeAddressField field;
    QString text = QStringLiteral("stale");
    GetIPAddressCtrlText(field, text);
    EXPECT_EQ(text, QString());
    field.m_octets = {5, B, B, B};
    GetIPAddressCtrlText(field, text);
    EXPECT_EQ(text, QStringLiteral("5.0.0.0"));
    field.m_octets = {B, B, B, 0};
    GetIPAddressCtrlText(field, text);
    EXPECT_EQ(text, QStringLiteral("0.0.0.0"));
    field.m_octets = {192, 168, 1, 254};
    GetIPAddressCtrlText(field, text);
    EXPECT_EQ(text, QStringLiteral("192.168.1.254"));
}

TEST(AddressFieldText, SetText)
{
    // Without a dot the field is blanked; with one, missing parts become 0. In "300.2x.-1." 300
    // keeps its low byte (300 - 256 = 44), "2x" gives 2, -1 wraps to 255 and the empty last part
    // gives 0.
    struct Case {
        const char* text;
        IAddressField::Octets octets;
    } cases[] = {
        {"10.1", {10, 1, 0, 0}},
        {"10", {B, B, B, B}},
        {"", {B, B, B, B}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {"300.2x.-1.", {44, 2, 255, 0}},
        {".", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CFakeAddressField field;
        // Filled beforehand, so a blank result proves that the old octets were overwritten.
        field.m_octets = {9, 9, 9, 9};
        SetIPAddressCtrlText(field, QString::fromLatin1(c.text));
        EXPECT_EQ(field.m_octets, c.octets) << c.text;
        EXPECT_EQ(field.m_sets, 1) << "set in one step: " << c.text;
    }
}

} // namespace
