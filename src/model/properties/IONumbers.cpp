#include "IONumbers.h"

#include "NumericText.h"

#include <QByteArray>

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <limits>

double LeadingReal(QStringView text)
{
    const QByteArray bytes = text.toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    while (first < last && (*first == ' ' || *first == '\t' || *first == '\r' || *first == '\n'))
        ++first;
    bool negative = false;
    if (first < last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
        // A second sign is no number.
        if (first < last && (*first == '+' || *first == '-'))
            return 0.0;
    }
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0.0;
    return negative ? -value : value;
}

uint32_t LeadingUInt(QStringView text)
{
    const int64_t value = LeadingInt64(text);
    if (value > static_cast<int64_t>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(value);
}

QString FixedText(double value, int decimals)
{
    return QString::asprintf("%.*f", decimals, value);
}

namespace {

// Appends one conversion of the checked formats (flags "-+ 0", a width, then d, u or s) the way
// the C library writes it; false for a combination it leaves to the C library.
bool AppendConversion(std::string& out, char conversion, bool left, bool plus, bool space, bool zero, int width,
                      va_list& args)
{
    char digits[16];
    std::string_view body;
    char sign = 0;
    if (conversion == 'd') {
        const int value = va_arg(args, int);
        const auto magnitude = static_cast<unsigned>(value < 0 ? 0u - static_cast<unsigned>(value) : unsigned(value));
        body = std::string_view(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits));
        sign = value < 0 ? '-' : plus ? '+' : space ? ' ' : 0;
    } else if (conversion == 'u') {
        const unsigned value = va_arg(args, unsigned);
        body = std::string_view(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
    } else if (conversion == 's' && !zero) {
        body = va_arg(args, const char*);
    } else {
        return false;
    }
    const size_t used = body.size() + (sign ? 1 : 0);
    const size_t pad = width > 0 && static_cast<size_t>(width) > used ? static_cast<size_t>(width) - used : 0;
    if (!left && !zero)
        out.append(pad, ' ');
    if (sign)
        out.push_back(sign);
    if (!left && zero)
        out.append(pad, '0');
    out.append(body);
    if (left)
        out.append(pad, ' ');
    return true;
}

} // namespace

QString IntTextOf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    std::string out;
    bool done = true;
    for (const char* p = format; *p && done; ++p) {
        if (*p != '%') {
            out.push_back(*p);
            continue;
        }
        ++p;
        if (*p == '%') {
            out.push_back('%');
            continue;
        }
        bool left = false, plus = false, space = false, zero = false;
        for (;; ++p) {
            if (*p == '-')
                left = true;
            else if (*p == '+')
                plus = true;
            else if (*p == ' ')
                space = true;
            else if (*p == '0')
                zero = true;
            else
                break;
        }
        int width = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            width = width * 10 + (*p - '0');
        done = *p && AppendConversion(out, *p, left, plus, space, zero && !left, width, args);
    }
    va_end(args);
    if (!done) {
        const int length = std::vsnprintf(nullptr, 0, format, again);
        va_end(again);
        va_start(again, format);
        out.assign(length > 0 ? static_cast<size_t>(length) : 0, '\0');
        if (length > 0)
            std::vsnprintf(out.data(), out.size() + 1, format, again);
    }
    va_end(again);
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}
