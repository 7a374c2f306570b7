/*
 * Reads integers out of edit texts and answers range and shape questions about them. ScanInt64Of
 * walks the text once and saturates at the 64-bit limits; the 32-bit readings clamp its result.
 * The integer range predicates test only that leading integer, so "80abc" reads as 80 and passes
 * as a port. The shape predicates look at the characters and compute no value, so a field that
 * needs both shape and range needs both calls.
 */
#include "NumericText.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace {

bool IsCSpace(char16_t u)
{
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}

bool IsAsciiDigit(char16_t u)
{
    return u >= u'0' && u <= u'9';
}

// The code unit at i of UTF-16 text, or of UTF-8 bytes: only ASCII characters take part in the
// reading, and UTF-8 encodes every other character in bytes outside ASCII, so both forms of a
// text read alike.
char16_t UnitAt(QStringView text, qsizetype i)
{
    return text[i].unicode();
}

char16_t UnitAt(std::string_view text, qsizetype i)
{
    return static_cast<unsigned char>(text[static_cast<size_t>(i)]);
}

// The count returned includes the white space and sign, so " -12x" gives 4 with the value -12.
template <typename Text>
qsizetype ScanInt64Of(Text text, int64_t& value)
{
    value = 0;
    const qsizetype size = static_cast<qsizetype>(text.size());
    qsizetype i = 0;
    while (i < size && IsCSpace(UnitAt(text, i)))
        ++i;
    bool negative = false;
    if (i < size && (UnitAt(text, i) == u'-' || UnitAt(text, i) == u'+')) {
        negative = UnitAt(text, i) == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    // Accumulated as a negative number, whose range holds the magnitude of INT64_MIN.
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    int64_t acc = 0;
    bool saturated = false;
    for (; i < size && IsAsciiDigit(UnitAt(text, i)); ++i) {
        const int digit = UnitAt(text, i) - u'0';
        // The remaining digits are still walked so that the returned count covers the whole
        // number.
        if (saturated)
            continue;
        // Tested before multiplying, because signed overflow is undefined. With acc at
        // -922337203685477580 a digit 8 passes and gives INT64_MIN exactly; for a 9 the bound
        // truncates to -922337203685477579 and the value saturates.
        if (acc < (kMin + digit) / 10) {
            saturated = true;
            continue;
        }
        acc = acc * 10 - digit;
    }
    if (i == firstDigit)
        return 0;
    // "9223372036854775808" without a minus reaches kMin unsaturated; it has no positive
    // counterpart in the type, so it becomes INT64_MAX instead of being negated.
    if (saturated)
        value = negative ? kMin : std::numeric_limits<int64_t>::max();
    else if (negative)
        value = acc;
    else
        value = acc == kMin ? std::numeric_limits<int64_t>::max() : -acc;
    return i;
}

// Clamping keeps an oversized number out of the small ranges: 4294967296 becomes 2147483647, where
// a plain narrowing would give 0 and pass as a port.
int32_t Clamped32(int64_t wide)
{
    return static_cast<int32_t>(std::clamp<int64_t>(wide, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

qsizetype ScanInt64(QStringView text, int64_t& value)
{
    return ScanInt64Of(text, value);
}

qsizetype ScanInt(QStringView text, int32_t& value)
{
    int64_t wide = 0;
    const qsizetype used = ScanInt64(text, wide);
    value = Clamped32(wide);
    return used;
}

int32_t LeadingIntOfUtf8(std::string_view text)
{
    int64_t wide = 0;
    ScanInt64Of(text, wide);
    return Clamped32(wide);
}

int64_t LeadingInt64(QStringView text)
{
    int64_t value = 0;
    ScanInt64(text, value);
    return value;
}

int32_t LeadingInt(QStringView text)
{
    int32_t value = 0;
    ScanInt(text, value);
    return value;
}

bool FitsInUInt32(QStringView text)
{
    // A negative value has its upper bits set after the cast, so -1 fails by the same mask as
    // 4294967296.
    return (static_cast<uint64_t>(LeadingInt64(text)) & 0xFFFFFFFF00000000ull) == 0;
}

bool IsPortNumber(QStringView text)
{
    return static_cast<uint32_t>(LeadingInt(text)) < 65536u;
}

bool IsDecimalText(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'-') {
        ++i;
        // "-.5" is refused here although ".5" passes.
        if (i < text.size() && text[i] == u'.')
            return false;
    }
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        if (text[i] == u'.') {
            if (seenPoint)
                return false;
            seenPoint = true;
        } else if (!IsAsciiDigit(text[i].unicode())) {
            return false;
        }
    }
    return true;
}

bool IsInt16Text(QStringView text)
{
    const int32_t v = LeadingInt(text);
    return v >= -32768 && v <= 32767;
}

bool IsInt8Text(QStringView text)
{
    const int32_t v = LeadingInt(text);
    return v >= -128 && v <= 127;
}

bool IsUInt8Text(QStringView text)
{
    return static_cast<uint32_t>(LeadingInt(text)) < 256u;
}

bool IsShortText(QStringView text)
{
    return text.size() < 256;
}

bool IsBinaryDigitText(QStringView text)
{
    return text == u"0" || text == u"1";
}

bool IsDigitsText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool IsMacText(QStringView text)
{
    if (text.size() != 17)
        return false;
    for (int pos : {2, 5, 8, 11, 14}) {
        if (text[pos] != u'-')
            return false;
    }
    return true;
}

void NormalizeIntText(QString& text)
{
    // An empty text becomes "0", and "99999999999" becomes "2147483647".
    text = QString::number(LeadingInt(text));
}

double DecimalTextValue(QStringView text)
{
    // from_chars does not depend on the process locale, unlike strtod under a German desktop.
    const std::string ascii = text.toLatin1().toStdString();
    double value = 0.0;
    // Unlike the integer scan, from_chars takes no leading blanks or plus sign. A text without a
    // number, or a value outside the range of double, sets the error and reads as 0.
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    (void)end;
    return error == std::errc() ? value : 0.0;
}

bool IsValidIntervalSeconds(QStringView text)
{
    const int32_t v = LeadingInt(text);
    return !text.isEmpty() && v >= 5 && v <= 86400;
}

bool IsValidPercent(QStringView text)
{
    const int32_t v = LeadingInt(text);
    return !text.isEmpty() && v >= 1 && v <= 100;
}
