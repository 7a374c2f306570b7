#include "Validators.h"

#include "MessageText.h"
#include "NumericText.h"
#include "Prompter.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include <optional>

namespace {

constexpr const char* kTextLengthRange = "The string length should be between %d and %d.";
constexpr const char* kUIntRange = "The number should be between %u and %u.";
constexpr const char* kDoubleRange = "The floating-point number should be between %.3f and %.3f.";
constexpr const char* kNamedLengthRange = "The length of %s should be between %d and %d.";
constexpr const char* kNamedUIntRange = "The %s number should be between %u and %u.";
constexpr const char* kNamedDoubleRange = "The %s floating-point number should be between %.3f and %.3f.";
constexpr const char* kIntRange = "The number should be between %d and %d.";

std::optional<QString> ReadText(const ITextSource* control)
{
    return control ? control->Text() : std::nullopt;
}

enum class UIntVerdict { Accepted, NotANumber, OutOfRange };

UIntVerdict CheckUInt(const QString& text, uint32_t min, uint32_t max)
{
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
    const double lo = RoundBoundToSixDecimals(min);
    const double hi = RoundBoundToSixDecimals(max);
    const double value = DecimalTextValue(text);
    return {value >= lo && value <= hi, lo, hi};
}

int ValidateUInt(const ITextSource* control, uint32_t min, uint32_t max, QWidget* warningOwner)
{
    const std::optional<QString> text = ReadText(control);
    if (!text)
        return E_FAIL;
    const UIntVerdict verdict = CheckUInt(*text, min, max);
    if (verdict == UIntVerdict::Accepted)
        return S_OK;
    const QString message = FormatStringId(kIdsUIntRange, kUIntRange, min, max);
    if (verdict == UIntVerdict::OutOfRange)
        Prompt(kIdsUIntRange, message, PromptKind::TopmostWarning, warningOwner);
    else
        Prompt(kIdsUIntRange, message, PromptKind::Ok);
    return E_FAIL;
}

} // namespace

double RoundBoundToSixDecimals(double bound)
{
    return QString::asprintf("%.6f", bound).toDouble();
}

QWidget* MainWindowForWarnings()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w))
            return w;
    }
    return nullptr;
}

int ValidateTextLength(const ITextSource* control, int min, int max)
{
    const std::optional<QString> text = ReadText(control);
    if (!text)
        return E_FAIL;
    if (LengthInRange(*text, min, max))
        return S_OK;
    Prompt(kIdsTextLengthRange, FormatStringId(kIdsTextLengthRange, kTextLengthRange, min, max), PromptKind::Ok);
    return E_FAIL;
}

int ValidateUIntEdit(const ITextSource* control, uint32_t min, uint32_t max)
{
    return ValidateUInt(control, min, max, MainWindowForWarnings());
}

int ValidateUIntEditEx(const ITextSource* control, uint32_t min, uint32_t max, QWidget* owner)
{
    return ValidateUInt(control, min, max, owner);
}

int ValidateIntEdit(const ITextSource* control, int min, int max)
{
    const std::optional<QString> text = ReadText(control);
    if (!text)
        return E_FAIL;
    const int32_t value = LeadingInt(*text);
    if (value >= min && value <= max)
        return S_OK;
    Prompt(kIdsIntRange, FormatStringId(kIdsIntRange, kIntRange, min, max), PromptKind::Ok);
    return E_FAIL;
}

int ValidateDoubleEdit(const ITextSource* control, double min, double max)
{
    const std::optional<QString> text = ReadText(control);
    if (!text)
        return E_FAIL;
    const DoubleVerdict verdict = CheckDouble(*text, min, max);
    if (verdict.accepted)
        return S_OK;
    Prompt(kIdsDoubleRange, FormatStringId(kIdsDoubleRange, kDoubleRange, verdict.shownMin, verdict.shownMax),
           PromptKind::Ok);
    return E_FAIL;
}

int FormatRangeMessage(const ITextSource* control, uint32_t min, uint32_t max, QString& message, const QString& name)
{
    const std::optional<QString> text = ReadText(control);
    if (!text)
        return E_FAIL;
    if (CheckUInt(*text, min, max) == UIntVerdict::Accepted)
        return S_OK;
    message = FormatStringId(kIdsNamedUIntRange, kNamedUIntRange, qUtf8Printable(name), min, max);
    return E_FAIL;
}

int FormatLengthMessage(const ITextSource* control, int min, int max, QString& message, const QString& name)
{
    const std::optional<QString> text = ReadText(control);
    if (!text)
        return E_FAIL;
    if (LengthInRange(*text, min, max))
        return S_OK;
    message = FormatStringId(kIdsNamedLengthRange, kNamedLengthRange, qUtf8Printable(name), min, max);
    return E_FAIL;
}

int FormatDoubleRangeMessage(const ITextSource* control, double min, double max, QString& message,
                             const QString& name)
{
    const std::optional<QString> text = ReadText(control);
    if (!text)
        return E_FAIL;
    const DoubleVerdict verdict = CheckDouble(*text, min, max);
    if (verdict.accepted)
        return S_OK;
    message = FormatStringId(kIdsNamedDoubleRange, kNamedDoubleRange, qUtf8Printable(name), verdict.shownMin,
                             verdict.shownMax);
    return E_FAIL;
}
