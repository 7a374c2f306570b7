/*
 * Checks edit texts against ranges through one shared path: RunCheck reads the text once, asks an
 * accept function and, on refusal, calls a report function. The Validate functions report through
 * Prompt, while the Format functions fill the caller's message and show nothing. A report that
 * needs more than the refusal itself runs the same check again, since RunCheck hands it just the
 * text.
 */
#include "Validators.h"

#include "MessageText.h"
#include "NumericText.h"
#include "Prompter.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include <optional>

namespace {

// The conversions have to match the arguments at the FormatStringId calls: %d for int, %u for
// uint32_t, %.3f for double and %s for the UTF-8 name.
constexpr const char* kTextLengthRange = "The string length should be between %d and %d.";
constexpr const char* kUIntRange = "The number should be between %u and %u.";
constexpr const char* kDoubleRange = "The floating-point number should be between %.3f and %.3f.";
constexpr const char* kNamedLengthRange = "The length of %s should be between %d and %d.";
constexpr const char* kNamedUIntRange = "The %s number should be between %u and %u.";
constexpr const char* kNamedDoubleRange = "The %s floating-point number should be between %.3f and %.3f.";
constexpr const char* kIntRange = "The number should be between %d and %d.";

// Both refusals fail the check; they are kept apart so that ValidateUInt can choose between two
// boxes.
enum class UIntVerdict { Accepted, NotANumber, OutOfRange };

UIntVerdict CheckUInt(const QString& text, uint32_t min, uint32_t max)
{
    // Must come before the cast, which would turn 4294967296 into 0 and could then accept it.
    if (!FitsInUInt32(text))
        return UIntVerdict::NotANumber;
    const auto value = static_cast<uint32_t>(LeadingInt64(text));
    return value >= min && value <= max ? UIntVerdict::Accepted : UIntVerdict::OutOfRange;
}

bool LengthInRange(const QString& text, int min, int max)
{
    return text.size() >= min && text.size() <= max;
}

// The verdict of a double check and the bounds its message names.
struct DoubleVerdict {
    bool accepted = false;
    double shownMin = 0;
    double shownMax = 0;
};

DoubleVerdict CheckDouble(const QString& text, double min, double max)
{
    if (!IsDecimalText(text))
        return {false, min, max};
    // The bounds are rounded, the value is not: a max of 0.1234567 becomes 0.123457, so 0.123457
    // passes and 0.1234571 is refused.
    const double lo = RoundBoundToSixDecimals(min);
    const double hi = RoundBoundToSixDecimals(max);
    const double value = DecimalTextValue(text);
    return {value >= lo && value <= hi, lo, hi};
}

// Reads the control's text and runs the check: S_OK when it accepts; otherwise the failure is
// reported (a box or the caller's message) and E_FAIL returned. No text: E_FAIL, nothing shown.
template <typename Accepts, typename Report>
int RunCheck(const ITextSource* control, Accepts accepts, Report report)
{
    const std::optional<QString> text = control ? control->Text() : std::nullopt;
    if (!text)
        return E_FAIL;
    if (accepts(*text))
        return S_OK;
    report(*text);
    return E_FAIL;
}

int ValidateUInt(const ITextSource* control, uint32_t min, uint32_t max, QWidget* warningOwner)
{
    return RunCheck(
        control, [&](const QString& t) { return CheckUInt(t, min, max) == UIntVerdict::Accepted; },
        [&](const QString& t) {
            // Both boxes carry this text; the owner matters for the out-of-range one alone.
            const QString message = FormatStringId(kIdsUIntRange, kUIntRange, min, max);
            // Out of range: the topmost warning; not a number at all: the ordinary box.
            if (CheckUInt(t, min, max) == UIntVerdict::OutOfRange)
                Prompt(kIdsUIntRange, message, PromptKind::TopmostWarning, warningOwner);
            else
                Prompt(kIdsUIntRange, message, PromptKind::Ok);
        });
}

} // namespace

double RoundBoundToSixDecimals(double bound)
{
    return QString::asprintf("%.6f", bound).toDouble();
}

QWidget* MainWindowForWarnings()
{
    // topLevelWidgets needs a QApplication; under a plain QCoreApplication, or none, the cast
    // gives null.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    // With several main windows the first in Qt's list is taken.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w))
            return w;
    }
    return nullptr;
}

int ValidateTextLength(const ITextSource* control, int min, int max)
{
    return RunCheck(
        control, [&](const QString& t) { return LengthInRange(t, min, max); },
        [&](const QString&) {
            Prompt(kIdsTextLengthRange, FormatStringId(kIdsTextLengthRange, kTextLengthRange, min, max), PromptKind::Ok);
        });
}

int ValidateUIntEdit(const ITextSource* control, uint32_t min, uint32_t max)
{
    // The main window is looked up on each call, before the text is read.
    return ValidateUInt(control, min, max, MainWindowForWarnings());
}

int ValidateUIntEditEx(const ITextSource* control, uint32_t min, uint32_t max, QWidget* owner)
{
    return ValidateUInt(control, min, max, owner);
}

int ValidateIntEdit(const ITextSource* control, int min, int max)
{
    return RunCheck(
        control,
        [&](const QString& t) {
            // Unlike the unsigned check there is no test of the text first: the number LeadingInt
            // returns is compared directly.
            const int32_t value = LeadingInt(t);
            return value >= min && value <= max;
        },
        [&](const QString&) { Prompt(kIdsIntRange, FormatStringId(kIdsIntRange, kIntRange, min, max), PromptKind::Ok); });
}

int ValidateDoubleEdit(const ITextSource* control, double min, double max)
{
    return RunCheck(
        control, [&](const QString& t) { return CheckDouble(t, min, max).accepted; },
        [&](const QString& t) {
            const DoubleVerdict v = CheckDouble(t, min, max);
            Prompt(kIdsDoubleRange, FormatStringId(kIdsDoubleRange, kDoubleRange, v.shownMin, v.shownMax),
                   PromptKind::Ok);
        });
}

int FormatRangeMessage(const ITextSource* control, uint32_t min, uint32_t max, QString& message, const QString& name)
{
    // message changes just when a text was read and refused. S_OK, or E_FAIL without a text,
    // leaves its old content, so the caller has to clear it beforehand if that matters.
    return RunCheck(
        control, [&](const QString& t) { return CheckUInt(t, min, max) == UIntVerdict::Accepted; },
        [&](const QString&) {
            // The buffer behind qUtf8Printable lives until the end of this statement, so the
            // pointer must not be kept.
            message = FormatStringId(kIdsNamedUIntRange, kNamedUIntRange, qUtf8Printable(name), min, max);
        });
}

int FormatLengthMessage(const ITextSource* control, int min, int max, QString& message, const QString& name)
{
    return RunCheck(
        control, [&](const QString& t) { return LengthInRange(t, min, max); },
        [&](const QString&) {
            message = FormatStringId(kIdsNamedLengthRange, kNamedLengthRange, qUtf8Printable(name), min, max);
        });
}

int FormatDoubleRangeMessage(const ITextSource* control, double min, double max, QString& message,
                             const QString& name)
{
    return RunCheck(
        control, [&](const QString& t) { return CheckDouble(t, min, max).accepted; },
        [&](const QString& t) {
            // The message prints three decimals of the compared bounds: 0.123457 appears as 0.123.
            const DoubleVerdict v = CheckDouble(t, min, max);
            message = FormatStringId(kIdsNamedDoubleRange, kNamedDoubleRange, qUtf8Printable(name), v.shownMin,
                                     v.shownMax);
        });
}
