#include "Versions.h"

#include <gtest/gtest.h>

namespace {

TEST(CompareVersionStrings, Table)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"1.2.3", "1.2.3", 0},
        {"1.3.1", "1.2.9", 1},
        {"1.2.9", "1.3.1", -1},
        {"1.2.4", "1.3.0", 2},   // older, but the third number is even and not 0
        {"1.4.2", "1.3.0", 2},   // newer, the same
        {"2.4.17", "2.4.16", 1}, // odd third number
        {"2.4.0", "2.3.9", 1},   // 0 is not a reason to stop
        {"2.4.0", "2.5.9", -1},
        {"1.2", "1.2.3", -1},
        {"1.2.3", "1.2", -1},
        {"", "1.2.3", -1},
        {"1.2.3", "", -1},
        {"a.b.c", "0.0.0", 0},   // parts without digits read as 0
        {"1.2.3x", "1.2.3", 0},  // leading integers only
        {"1..3", "1.0.3", 0},    // an empty part counts and reads as 0
        {"1.2.3.1", "1.2.3", 1}, // a part the second lacks reads as 0
        {"1.2.3.0", "1.2.3", 0},
        {"1.2.4.0", "1.2.4.1", 2},
        {"1.2.3", "1.2.3.9", 0}, // only the first version's parts are compared
        {"10.0.1", "9.9.9", 1},  // numbers, not texts
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareVersionStrings(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected)
            << c.a << " vs " << c.b;
}

} // namespace
