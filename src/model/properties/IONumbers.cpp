#include "IONumbers.h"

#include "NumericText.h"

#include <QByteArray>

#include <charconv>
#include <cstdarg>
#include <cstdio>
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

QString IntTextOf(const char* format, ...)
{
    char small[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(small, sizeof(small), format, args);
    va_end(args);
    QString text;
    if (length >= 0 && static_cast<size_t>(length) < sizeof(small)) {
        text = QString::fromUtf8(small, length);
    } else if (length > 0) {
        std::vector<char> large(static_cast<size_t>(length) + 1);
        std::vsnprintf(large.data(), large.size(), format, again);
        text = QString::fromUtf8(large.data(), length);
    }
    va_end(again);
    return text;
}
