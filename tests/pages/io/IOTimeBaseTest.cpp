// Times in a model's time base: the base texts of the pages, a model without a base counting in
// microseconds, and products formed without wrapping, refusing what the stored field cannot hold.

#include "IOTimeBase.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct BaseTextCase {
    int base;
    const char* text;
    const char* relayPulseText;
};

TEST(IOTimeBaseTest, BaseTexts)
{
    const BaseTextCase cases[] = {
        {100, "100 \u00B5s", "100 us"},   {0, "1 \u00B5s", "1 us"},          {999, "999 \u00B5s", "999 us"},
        {1000, "1.0 ms", "1.0 ms"},       {1500, "1.5 ms", "1.5 ms"},        {500000, "500.0 ms", "500.0 ms"},
        {1000000, "1000.0 ms", "1.0 s"},  {2500000, "2500.0 ms", "2.5 s"},
    };
    for (const BaseTextCase& c : cases) {
        EXPECT_EQ(TimeBaseText(c.base), QString::fromUtf8(c.text)) << c.base;
        EXPECT_EQ(RelayPulseTimeBaseText(c.base), QString::fromUtf8(c.relayPulseText)) << c.base;
    }
}

TEST(IOTimeBaseTest, CountsAndTimesWithoutWrapping)
{
    EXPECT_EQ(CountToTime(5, 100), 500);
    EXPECT_EQ(CountToTime(7, 0), 7) << "no base counts in microseconds";
    EXPECT_EQ(TimeToCount(7, 0), 7);
    EXPECT_EQ(TimeToCount(1550, 100), 15);
    // 65535 s in microseconds does not fit the 32-bit field; 2147 s is the most that does.
    EXPECT_EQ(CountToTime(65535, 1000000), std::nullopt);
    EXPECT_EQ(CountToTime(2147, 1000000), 2147000000);
    EXPECT_EQ(CountToTime(2148, 1000000), std::nullopt);
    EXPECT_EQ(HighestStorableCount(65535, 1000000), 2147u);
    EXPECT_EQ(HighestStorableCount(65535, 1000), 65535u);
    EXPECT_EQ(HighestStorableCount(std::numeric_limits<uint32_t>::max(), 0),
              uint32_t(std::numeric_limits<int32_t>::max()));
}

TEST(IOTimeBaseTest, ConvertingKeepsTheCountAndRefusesWhatDoesNotFit)
{
    EXPECT_EQ(ConvertTimeBase(15000, 3000, 100), 500) << "5 units stay 5 units";
    EXPECT_EQ(ConvertTimeBase(500, 100, 3000), 15000);
    EXPECT_EQ(ConvertTimeBase(500, 100, 0), 5);
    // 60000 units of 1 ms become 60000 s in a base of one second: beyond the field.
    EXPECT_EQ(ConvertTimeBase(60000000, 1000, 1000000), std::nullopt);
    EXPECT_EQ(ConvertTimeBase(2000000, 1000, 1000000), 2000000000);
}

} // namespace
