/*
 * Checks the input validators, which read text from a source, compare it with limits and either
 * raise a message box or write the message into the caller's string. Two tables hold most cases;
 * small wrappers and lambdas bind the limits, so that validators with different parameters fit one
 * function type and share one test body. A recording prompter stands in for the message box and
 * must be alive while a validator runs. Separate tests cover missing or deleted sources, the owner
 * of the warning and the rounding of bounds.
 */
#include "LineEditTextSource.h"
#include "PlainTextSource.h"
#include "RecordingPrompter.h"
#include "Validators.h"

#include <QLineEdit>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Check = std::function<int(const ITextSource*)>;

// One row of the table. When messageId is 0 the test stops after checking that no box appeared, so
// message and kind are then not compared.
struct ValidatorCase {
    const char* name;
    Check check;
    const char16_t* text;
    bool accepted;
    int messageId;          // 0: no message expected
    const char* message;
    PromptKind kind;
};

// The test library finds this by argument-dependent lookup and prints the row's name instead of
// the raw bytes of the struct.
void PrintTo(const ValidatorCase& c, std::ostream* os)
{
    *os << c.name;
}

Check TextLength(int min, int max)
{
    // The limits are captured by value because the returned check runs long after this call has
    // ended.
    return [=](const ITextSource* s) { return ValidateTextLength(s, min, max); };
}
Check UInt(uint32_t min, uint32_t max)
{
    return [=](const ITextSource* s) { return ValidateUIntEdit(s, min, max); };
}
Check Int(int min, int max)
{
    return [=](const ITextSource* s) { return ValidateIntEdit(s, min, max); };
}
Check Double(double min, double max)
{
    return [=](const ITextSource* s) { return ValidateDoubleEdit(s, min, max); };
}

constexpr PromptKind kOk = PromptKind::Ok;
// Raised when an unsigned number was read but lies outside the limits, as with 250 or 0 for 1 to
// 100. Text refused as a number, such as "-5" or a value above 32 bits, gets the plain box with
// the same wording.
constexpr PromptKind kWarn = PromptKind::TopmostWarning;

// Rows worth knowing before changing a validator: U+1F600 is one character but two UTF-16 units,
// so it exceeds a maximum of 1. "abc" as unsigned reads as 0 and passes because 0 is in range,
// while the signed check refuses "12ab". The bound 0.1234567 is rounded to 0.123457 first, so
// 0.1234570 passes and 0.1234571 fails, although the message shows just three decimals.
const ValidatorCase kCases[] = {
    {"LengthEmptyBelowMin", TextLength(1, 31), u"", false, 65089, "The string length should be between 1 and 31.", kOk},
    {"LengthAtMin", TextLength(1, 31), u"a", true, 0, "", kOk},
    {"LengthAtMax", TextLength(1, 3), u"abc", true, 0, "", kOk},
    {"LengthAboveMax", TextLength(1, 3), u"abcd", false, 65089, "The string length should be between 1 and 3.", kOk},
    {"LengthCountsUtf16Units", TextLength(1, 1), u"\U0001F600", false, 65089,
     "The string length should be between 1 and 1.", kOk},
    {"UIntNegativeIsNotANumber", UInt(1, 100), u"-5", false, 65090, "The number should be between 1 and 100.", kOk},
    {"UIntAboveRangeWarns", UInt(1, 100), u"250", false, 65090, "The number should be between 1 and 100.", kWarn},
    {"UIntBelowRangeWarns", UInt(1, 100), u"0", false, 65090, "The number should be between 1 and 100.", kWarn},
    {"UIntNoDigitsReadsZero", UInt(0, 10), u"abc", true, 0, "", kOk},
    {"UIntAtBounds", UInt(1, 100), u"100", true, 0, "", kOk},
    {"UIntFullRange", UInt(0, 4294967295u), u"4294967295", true, 0, "", kOk},
    {"UIntAbove32Bits", UInt(0, 4294967295u), u"4294967296", false, 65090,
     "The number should be between 0 and 4294967295.", kOk},
    {"UIntLeadingSpaceAndPlus", UInt(1, 100), u"  +42", true, 0, "", kOk},
    {"IntTrailingLettersRejected", Int(-10, 10), u"12ab", false, 65095, "The number should be between -10 and 10.", kOk},
    {"IntNegativeBound", Int(-10, 10), u"-10", true, 0, "", kOk},
    {"IntBelowNegativeBound", Int(-10, 10), u"-11", false, 65095, "The number should be between -10 and 10.", kOk},
    {"IntHugeSaturates", Int(-10, 10), u"99999999999999999999", false, 65095,
     "The number should be between -10 and 10.", kOk},
    {"DoubleUpperBoundRounded", Double(0, 0.1234567), u"0.1234570", true, 0, "", kOk},
    {"DoubleAboveRoundedBound", Double(0, 0.1234567), u"0.1234571", false, 65091,
     "The floating-point number should be between 0.000 and 0.123.", kOk},
    {"DoubleMinusPointRejected", Double(-1, 1), u"-.5", false, 65091,
     "The floating-point number should be between -1.000 and 1.000.", kOk},
    {"DoubleLeadingPointAccepted", Double(0, 1), u".5", true, 0, "", kOk},
    {"DoubleTwoPointsRejected", Double(0, 10), u"1.2.3", false, 65091,
     "The floating-point number should be between 0.000 and 10.000.", kOk},
    {"DoubleMinusAloneIsZero", Double(0, 1), u"-", true, 0, "", kOk},
    {"DoubleNegativeInRange", Double(-2.5, 0), u"-2.5", true, 0, "", kOk},
};

class ValidatorTable : public ::testing::TestWithParam<ValidatorCase> {};

TEST_P(ValidatorTable, AcceptsOrRaisesItsMessage)
{
    const ValidatorCase& c = GetParam();
    // The validators are not handed a prompter, so this one has to exist before the check runs.
    CRecordingPrompter prompter;
    CPlainTextSource source(QString::fromUtf16(c.text));
    EXPECT_EQ(c.check(&source), c.accepted ? S_OK : E_FAIL);
    if (c.messageId == 0) {
        EXPECT_EQ(prompter.Count(), 0u);
        return;
    }
    // An assertion that ends the test, because Last() below needs a recorded request.
    ASSERT_EQ(prompter.Count(), 1u);
    const PromptRequest r = prompter.Last();
    EXPECT_EQ(r.stringId, c.messageId);
    EXPECT_EQ(r.text, QString::fromUtf8(c.message));
    EXPECT_EQ(r.kind, c.kind);
}

// The row names become part of the test names, so they must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Validators, ValidatorTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without text to judge, the result is E_FAIL and nothing is shown or written, so a caller cannot
// count on a message having explained the failure.
TEST(Validators, NoSourceFailsWithoutMessage)
{
    CRecordingPrompter prompter;
    QString message;
    EXPECT_EQ(ValidateTextLength(nullptr, 0, 1), E_FAIL);
    EXPECT_EQ(ValidateUIntEdit(nullptr, 0, 1), E_FAIL);
    EXPECT_EQ(ValidateUIntEditEx(nullptr, 0, 1, nullptr), E_FAIL);
    EXPECT_EQ(ValidateIntEdit(nullptr, 0, 1), E_FAIL);
    EXPECT_EQ(ValidateDoubleEdit(nullptr, 0, 1), E_FAIL);
    EXPECT_EQ(FormatRangeMessage(nullptr, 0, 1, message, QStringLiteral("x")), E_FAIL);
    EXPECT_EQ(FormatLengthMessage(nullptr, 0, 1, message, QStringLiteral("x")), E_FAIL);
    EXPECT_EQ(FormatDoubleRangeMessage(nullptr, 0, 1, message, QStringLiteral("x")), E_FAIL);
    // Here the source itself exists but has no line edit behind it, which must end the same way as
    // a null source.
    CLineEditTextSource gone(nullptr);
    EXPECT_EQ(ValidateIntEdit(&gone, 0, 1), E_FAIL);
    EXPECT_EQ(prompter.Count(), 0u);
    EXPECT_TRUE(message.isEmpty());
}

TEST(Validators, ReadsALineEditAndLosesItWhenDeleted)
{
    CRecordingPrompter prompter;
    // Held by a pointer so that the test can delete the edit while the source still refers to it.
    auto edit = std::make_unique<QLineEdit>(QStringLiteral("7"));
    CLineEditTextSource source(edit.get());
    EXPECT_EQ(ValidateIntEdit(&source, 0, 9), S_OK);
    edit->setText(QStringLiteral("70"));
    EXPECT_EQ(ValidateIntEdit(&source, 0, 9), E_FAIL);
    EXPECT_EQ(edit->text(), QStringLiteral("70")) << "a validator never changes the text";
    edit.reset();
    EXPECT_EQ(ValidateIntEdit(&source, 0, 9), E_FAIL);
    // The one request comes from "70"; the failure after the deletion adds none.
    EXPECT_EQ(prompter.Count(), 1u);
}

TEST(Validators, WarningIsOwnedByMainWindowOrGivenOwner)
{
    CRecordingPrompter prompter;
    // Never passed to a validator: ValidateUIntEdit has to find the main window by itself.
    QMainWindow main;
    QWidget dialog;
    CPlainTextSource source(QStringLiteral("250"));
    EXPECT_EQ(ValidateUIntEdit(&source, 1, 100), E_FAIL);
    EXPECT_EQ(prompter.Last().owner, &main);
    EXPECT_EQ(ValidateUIntEditEx(&source, 1, 100, &dialog), E_FAIL);
    EXPECT_EQ(prompter.Last().owner, &dialog);
    // The Ex form takes the owner literally: null means no owner, with no fall back to the main
    // window that exists here.
    EXPECT_EQ(ValidateUIntEditEx(&source, 1, 100, nullptr), E_FAIL);
    EXPECT_EQ(prompter.Last().owner, nullptr);
    EXPECT_EQ(prompter.Last().kind, PromptKind::TopmostWarning);
}

// Like ValidatorCase, but the check also gets the string that receives the message, and there is
// no box whose id or kind could be compared.
struct FormatCase {
    const char* name;
    std::function<int(const ITextSource*, QString&)> check;
    const char16_t* text;
    bool accepted;
    const char* message;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

// At namespace scope, so the lambdas below can use it without a capture.
const QString kField = QStringLiteral("Port");

// The field's name is worked into the message. Limits of the double check are printed with three
// decimals, so 1.23456789 appears as 1.235.
const FormatCase kFormatCases[] = {
    {"RangeAccepts", [](const ITextSource* s, QString& m) { return FormatRangeMessage(s, 1, 65535, m, kField); },
     u"502", true, ""},
    {"RangeOutOfRange", [](const ITextSource* s, QString& m) { return FormatRangeMessage(s, 1, 65535, m, kField); },
     u"65536", false, "The Port number should be between 1 and 65535."},
    {"RangeNegative", [](const ITextSource* s, QString& m) { return FormatRangeMessage(s, 1, 65535, m, kField); },
     u"-1", false, "The Port number should be between 1 and 65535."},
    {"LengthAccepts", [](const ITextSource* s, QString& m) { return FormatLengthMessage(s, 0, 4, m, kField); },
     u"abcd", true, ""},
    {"LengthTooLong", [](const ITextSource* s, QString& m) { return FormatLengthMessage(s, 0, 4, m, kField); },
     u"abcde", false, "The length of Port should be between 0 and 4."},
    {"DoubleAccepts", [](const ITextSource* s, QString& m) { return FormatDoubleRangeMessage(s, 0, 1.5, m, kField); },
     u"1.5", true, ""},
    {"DoubleNotDecimal",
     [](const ITextSource* s, QString& m) { return FormatDoubleRangeMessage(s, 0, 1.23456789, m, kField); }, u"1e3",
     false, "The Port floating-point number should be between 0.000 and 1.235."},
};

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, PutsTheMessageIntoTheCallersTextWithoutABox)
{
    const FormatCase& c = GetParam();
    CRecordingPrompter prompter;
    CPlainTextSource source(QString::fromUtf16(c.text));
    // The marker shows that an accepted text leaves the caller's string alone; a caller reusing
    // one string must therefore go by the result, not by whether the string is empty.
    QString message = QStringLiteral("untouched");
    EXPECT_EQ(c.check(&source, message), c.accepted ? S_OK : E_FAIL);
    EXPECT_EQ(message, c.accepted ? QStringLiteral("untouched") : QString::fromUtf8(c.message));
    EXPECT_EQ(prompter.Count(), 0u);
}

// The prefix may repeat the one used above because the suite name after it differs.
INSTANTIATE_TEST_SUITE_P(Validators, FormatTable, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Validators, BoundsRoundToSixDecimals)
{
    // 0.1234567 is 123456.7 millionths, which rounds up to 123457. The negative bound is 1000000.4
    // millionths below zero and rounds back to exactly -1.
    EXPECT_DOUBLE_EQ(RoundBoundToSixDecimals(0.1234567), 0.123457);
    EXPECT_DOUBLE_EQ(RoundBoundToSixDecimals(-1.0000004), -1.0);
}

} // namespace
