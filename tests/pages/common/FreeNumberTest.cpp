// The lowest free number: the first gap, nothing when the range is full or empty, and an end at
// the top of the integers.

#include "FreeNumber.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// One search: the numbers held, the range with both ends included, and the expected answer, where
// nullopt means that no number is free.
struct FreeCase {
    const char* name;
    std::vector<int> held;
    int first;
    int last;
    std::optional<int> expected;
};

class LowestFreeNumberTest : public ::testing::TestWithParam<FreeCase> {};

TEST_P(LowestFreeNumberTest, FindsTheFirstGap)
{
    const FreeCase& c = GetParam();
    EXPECT_EQ(LowestFreeNumber(c.held, c.first, c.last), c.expected);
}

// Both ends are included, so Range(1, 50) gives 50 numbers, and first above last gives none. The
// last number must stay below INT_MAX, or ++n would overflow.
std::vector<int> Range(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LowestFreeNumberTest,
    ::testing::Values(FreeCase{"NothingHeld", {}, 1, 50, 1}, FreeCase{"GapAfterThree", {0, 1, 3}, 1, 50, 2},
                      FreeCase{"UnorderedHolders", {5, 2, 1, 4}, 1, 50, 3},
                      FreeCase{"HoldersOutsideTheRange", {-1, 0, 51, 99}, 1, 50, 1},
                      FreeCase{"AllTaken", Range(1, 50), 1, 50, std::nullopt},
                      FreeCase{"EmptyRange", {}, 5, 4, std::nullopt},
                      FreeCase{"TopOfTheIntegers", {INT_MAX - 1}, INT_MAX - 1, INT_MAX, INT_MAX},
                      FreeCase{"TopTaken", {INT_MAX}, INT_MAX, INT_MAX, std::nullopt}),
    [](const ::testing::TestParamInfo<FreeCase>& info) { return std::string(info.param.name); });

TEST(LowestFreeNumberTest, AsksEachNumberOnce)
{
    int asked = 0;
    // The callback counts its calls and always answers that the number is taken, which forces the
    // search through 0 to 50: 51 questions.
    EXPECT_EQ(LowestFreeNumber(0, 50, [&](int) { return ++asked > 0; }), std::nullopt);
    EXPECT_EQ(asked, 51);
}

} // namespace
