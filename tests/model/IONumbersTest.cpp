#include "properties/IONumbers.h"

#include <gtest/gtest.h>

#include <QString>

#include <climits>
#include <cmath>
#include <string>

namespace {

// The fast whole-number formatter must give exactly what Qt's formatter gives for the same
// format and arguments: saved files and device texts are compared byte for byte.
TEST(IntTextTest, MatchesQtFormatting)
{
    const std::string longText(300, 'x');
    struct Row {
        const char* name;
        QString fast;
        QString qt;
    };
    const Row rows[] = {
        {"zero padded", IntText("Set_%02d", 7), QString::asprintf("Set_%02d", 7)},
        {"wider than its width", IntText("Set_%02d", 123), QString::asprintf("Set_%02d", 123)},
        {"negative padded", IntText("%02d|%03d", -5, -5), QString::asprintf("%02d|%03d", -5, -5)},
        {"int limits", IntText("%d %d", INT_MIN, INT_MAX), QString::asprintf("%d %d", INT_MIN, INT_MAX)},
        {"unsigned limit", IntText("%u", UINT_MAX), QString::asprintf("%u", UINT_MAX)},
        {"left aligned", IntText("[%-4d]", 3), QString::asprintf("[%-4d]", 3)},
        {"plus sign", IntText("%+d", 3), QString::asprintf("%+d", 3)},
        {"percent sign", IntText("REMOTEIP%02d\t=%%s", 4), QString::asprintf("REMOTEIP%02d\t=%%s", 4)},
        {"device line", IntText("DI%02d=%d,(DI),\t\tDI%02d_FILTER=%d,(%dms)\r\n", 3, 0, 3, 20, 20),
         QString::asprintf("DI%02d=%d,(DI),\t\tDI%02d_FILTER=%d,(%dms)\r\n", 3, 0, 3, 20, 20)},
        {"text as UTF-8", IntText("%s-%02d", "\xC2\xB0" "C", 1), QString::asprintf("%s-%02d", "\xC2\xB0" "C", 1)},
        {"empty text", IntText("%s|", ""), QString::asprintf("%s|", "")},
        {"longer than the stack buffer", IntText("%s%d", longText.c_str(), 9), QString::asprintf("%s%d", longText.c_str(), 9)},
        {"no conversion", IntText("Port"), QString::asprintf("Port")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.fast, row.qt);
    }
}

// Real numbers likewise, down to the ties Qt rounds away from zero where the C library rounds
// to even, and a negative zero Qt writes without its sign.
TEST(FixedTextTest, MatchesQtFormatting)
{
    struct Row {
        const char* name;
        double value;
        int decimals;
    };
    const Row rows[] = {
        {"three decimals", 1.5, 3},
        {"tie at the last decimal", 1.0625, 3},
        {"negative tie", -0.0625, 3},
        {"tie at no decimals", 2.5, 0},
        {"negative zero", -0.0, 6},
        {"rounds to a negative zero", -0.0001, 3},
        {"single precision value", static_cast<double>(0.1f), 6},
        {"large", 1e20, 3},
        {"infinite", HUGE_VAL, 3},
        {"not a number", NAN, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FixedText(row.value, row.decimals), QString::asprintf("%.*f", row.decimals, row.value));
    }
}

} // namespace
