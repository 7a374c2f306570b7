// The free-text time parser: bare numbers through the hour modes, o'clock, offsets from now and
// times relative to another time.

#include "DateTestSupport.h"
#include "OleDateTimeEx.h"
#include "TimePhraseParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the table. The text is parsed under the given hour mode and threshold with the clock
// standing at nowHour, and expect is compared only when understood is true.
struct TimeCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and made
    // of letters, digits or underscores.
    const char* name;
    const char* text;
    int hourMode, threshold, nowHour;
    // What the parser returns, which is not the same as a valid time: "975" is understood and
    // still leaves the value invalid.
    bool understood;
    const char* expect;
};

} // namespace

class TimeParse : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeParse, ReadsTheTime)
{
    const TimeCase& c = GetParam();
    CFakeClock clock;
    // The hour counts for mode 1 and for phrases relative to now. With nowHour 22, "3 HOURS FROM
    // NOW" passes midnight and gives 01:00 on 6 March.
    SetLocalNow(clock, 2025, 3, 5, c.nowHour, 0, 0);
    COleDateTimeEx value;
    // Mode and threshold travel in the value, so both have to be set before the parse. In mode 2 a
    // "3" gives 15:00 with threshold 7 and 03:00 with threshold 2.
    value.SetHourMode(c.hourMode);
    value.SetPmThreshold(c.threshold);
    const bool understood = timephrase::ParseTimeText(QString::fromUtf8(c.text), value);
    EXPECT_EQ(understood, c.understood) << c.text;
    // Rows with a refused text carry an empty expect, so what the value holds after a refusal is
    // not checked.
    if (understood) {
        EXPECT_EQ(Describe(value), c.expect) << c.text;
    }
}

// A time without a day lands on 1899-12-30, day zero of the OLE date, while phrases counted from
// now carry the fake clock's date. Subtraction may leave day zero: "1 UNTIL MIDNIGHT" gives 23:59
// on 1899-12-29. The last two of three or four digits are the minutes, so "930" is 9 and 30 and
// "1545" is 15 and 45; "975" would need a minute 75 and "1299" a minute 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeParse,
    ::testing::Values(
        TimeCase{"ThreeMode0", "3", 0, 7, 10, true, "1899-12-30 15:00:00"},
        TimeCase{"ThreeMode3", "3", 3, 7, 10, true, "1899-12-30 03:00:00"},
        TimeCase{"ThreeMode2Threshold7", "3", 2, 7, 10, true, "1899-12-30 15:00:00"},
        TimeCase{"ThreeMode2Threshold2", "3", 2, 2, 10, true, "1899-12-30 03:00:00"},
        TimeCase{"ThreeMode1AtTen", "3", 1, 7, 10, true, "1899-12-30 15:00:00"},
        TimeCase{"ThreeMode1AtTwo", "3", 1, 7, 2, true, "1899-12-30 03:00:00"},
        TimeCase{"ElevenMode1AtNoonPlus", "11", 1, 7, 13, true, "1899-12-30 23:00:00"},
        TimeCase{"SevenMode0", "7", 0, 7, 10, true, "1899-12-30 07:00:00"},
        TimeCase{"NineThirty", "930", 0, 7, 10, true, "1899-12-30 09:30:00"},
        TimeCase{"SixThirty", "630", 0, 7, 10, true, "1899-12-30 18:30:00"},
        TimeCase{"SixThirtyMode1AtTen", "630", 1, 7, 10, true, "1899-12-30 18:30:00"},
        TimeCase{"FifteenFortyFiveMode0", "1545", 0, 7, 10, true, "1899-12-30 15:45:00"},
        TimeCase{"FifteenFortyFiveMode1", "1545", 1, 7, 20, true, "1899-12-30 15:45:00"},
        TimeCase{"FifteenFortyFiveMode2", "1545", 2, 7, 10, true, "1899-12-30 15:45:00"},
        TimeCase{"FifteenFortyFiveMode3", "1545", 3, 7, 10, true, "1899-12-30 15:45:00"},
        TimeCase{"ZeroSixThirtyMode0", "0630", 0, 7, 10, true, "1899-12-30 18:30:00"},
        TimeCase{"ZeroSixThirtyMode2", "0630", 2, 7, 10, true, "1899-12-30 06:30:00"},
        TimeCase{"ZeroSixThirtyMode3", "0630", 3, 7, 10, true, "1899-12-30 06:30:00"},
        TimeCase{"CappedAt23", "25", 0, 7, 10, true, "1899-12-30 23:00:00"},
        TimeCase{"NoTimeIsInvalid", "975", 0, 7, 10, true, "(invalid)"},
        TimeCase{"FourDigitsNoTime", "1299", 3, 7, 10, true, "(invalid)"},
        TimeCase{"OClock", "5 OCLOCK", 3, 7, 10, true, "1899-12-30 17:00:00"},
        TimeCase{"OApostropheClock", "5 O'CLOCK", 3, 7, 10, true, "1899-12-30 17:00:00"},
        TimeCase{"OSpaceClock", "10 O CLOCK", 0, 7, 10, true, "1899-12-30 10:00:00"},
        TimeCase{"Noon", "noon", 0, 7, 10, true, "1899-12-30 12:00:00"},
        TimeCase{"Midnight", "Midnight", 0, 7, 10, true, "1899-12-30 00:00:00"},
        TimeCase{"Now", "now", 0, 7, 10, true, "2025-03-05 10:00:00"},
        TimeCase{"MinutesFromNow", "15 MINUTES FROM NOW", 0, 7, 10, true, "2025-03-05 10:15:00"},
        TimeCase{"HoursFromNow", "3 HOURS FROM NOW", 0, 7, 22, true, "2025-03-06 01:00:00"},
        TimeCase{"HoursAgoAcrossMidnight", "2 HOURS AGO", 0, 7, 1, true, "2025-03-04 23:00:00"},
        TimeCase{"MinutesAgo", "90 MINUTES AGO", 0, 7, 10, true, "2025-03-05 08:30:00"},
        TimeCase{"NoCountReadsZero", "MINUTES AGO", 0, 7, 10, true, "2025-03-05 10:00:00"},
        TimeCase{"MinutesTill", "10 MINUTES TILL 5", 0, 7, 10, true, "1899-12-30 16:50:00"},
        TimeCase{"Til", "5 TIL NOON", 0, 7, 10, true, "1899-12-30 11:55:00"},
        TimeCase{"Until", "1 UNTIL MIDNIGHT", 0, 7, 10, true, "1899-12-29 23:59:00"},
        TimeCase{"PastMode0", "20 PAST 5", 0, 7, 10, true, "1899-12-30 17:20:00"},
        TimeCase{"PastMode3", "20 PAST 5", 3, 7, 10, true, "1899-12-30 05:20:00"},
        TimeCase{"PastEight", "20 PAST 8", 0, 7, 10, true, "1899-12-30 08:20:00"},
        TimeCase{"MinutesAfter", "58 MINUTES AFTER 1430", 0, 7, 10, true, "1899-12-30 15:28:00"},
        TimeCase{"HalfPast", "HALF PAST 9", 0, 7, 10, true, "1899-12-30 09:30:00"},
        TimeCase{"OClockIsTriedBeforeHalfPast", "HALF PAST 2 OCLOCK", 3, 7, 10, true, "1899-12-30 12:00:00"},
        TimeCase{"FiftyNineRefused", "59 MINUTES TILL 5", 0, 7, 10, false, ""},
        TimeCase{"ZeroRefused", "0 PAST 5", 0, 7, 10, false, ""},
        TimeCase{"UnknownRelation", "10 BEFORE 5", 0, 7, 10, false, ""},
        TimeCase{"InnerNotUnderstood", "10 PAST LUNCH", 0, 7, 10, false, ""},
        TimeCase{"HalfPastNothing", "HALF PAST LUNCH", 0, 7, 10, false, ""},
        TimeCase{"Words", "teatime", 0, 7, 10, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the route through ParseDateTime. Hour mode 3 is what makes "3" come out as 03:00 here;
// mode 0 gives 15:00, as the table shows.
TEST(TimeParseEntry, BareNumbersReachTheTimeParserThroughTheEntry)
{
    CFakeClock clock;
    SetLocalNow(clock, 2025, 3, 5, 10, 0, 0);
    COleDateTimeEx value;
    value.SetHourMode(3);
    ASSERT_TRUE(value.ParseDateTime("3", kVarTimeValueOnly));
    EXPECT_EQ(Describe(value), "1899-12-30 03:00:00");
    // Understood but no time: the call returns true and only the status tells that the value is
    // invalid, so both have to be looked at.
    ASSERT_TRUE(value.ParseDateTime("975"));
    EXPECT_EQ(value.GetStatus(), COleDateTime::invalid);
    // With the date-only flag the time parser is not asked.
    EXPECT_FALSE(value.ParseDateTime("930", kVarDateValueOnly));
}
