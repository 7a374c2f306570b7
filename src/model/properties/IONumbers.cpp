/*
 * Turns numbers into text and leading text into numbers without consulting the process locale.
 * IntTextOf walks its format once, copying literal runs itself and passing each conversion to
 * AppendConversion, and both write into one fixed CStackText. As soon as a piece is refused, the
 * partial text is dropped and the C library formats the whole line again from its first argument.
 */
#include "IONumbers.h"

#include "NumericText.h"

#include <QByteArray>

#include <charconv>
#include <cstring>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <limits>

double LeadingReal(QStringView text)
{
    // The parse pointers below point into this array, so it has to live until the conversion is
    // done.
    const QByteArray bytes = text.toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    while (first < last && (*first == ' ' || *first == '\t' || *first == '\r' || *first == '\n'))
        ++first;
    // The sign is taken here because from_chars accepts a minus but no plus. That is also why a
    // second sign must be refused: "--5" would otherwise reach from_chars as "-5" and be negated
    // to 5.
    bool negative = false;
    if (first < last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
        // A second sign is no number.
        if (first < last && (*first == '+' || *first == '-'))
            return 0.0;
    }
    double value = 0.0;
    // Parsing stops at the first character that cannot continue the number, so "12.5 mA" gives
    // 12.5. The end position is not checked, because trailing text is allowed.
    const std::from_chars_result result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0.0;
    return negative ? -value : value;
}

uint32_t LeadingUInt(QStringView text)
{
    const int64_t value = LeadingInt64(text);
    // Only the upper side needs a test: 5000000000 is held at 4294967295, while a negative value
    // passes on to the cast, which wraps modulo 2^32, so -2 gives 4294967294.
    if (value > static_cast<int64_t>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(value);
}

QString FixedText(double value, int decimals)
{
    // Qt's own conversion, the one its format pass makes for "%.*f", without the pass: a saved
    // configuration writes hundreds of these.
    return QString::number(value, 'f', decimals);
}

namespace {

// The text being made, on the stack: the lines and names made here are short. Anything that
// would not fit is refused, which leaves the whole format to the C library.
class CStackText {
public:
    bool Append(std::string_view text)
    {
        // Comparing with the room left cannot wrap, as m_size never exceeds the buffer. No
        // terminator is stored, so exactly 256 bytes fit, and a piece that does not fit is refused
        // whole.
        if (text.size() > sizeof m_text - m_size)
            return false;
        std::memcpy(m_text + m_size, text.data(), text.size());
        m_size += text.size();
        return true;
    }
    bool Append(size_t count, char c)
    {
        if (count > sizeof m_text - m_size)
            return false;
        std::memset(m_text + m_size, c, count);
        m_size += count;
        return true;
    }
    // Decoding waits until all the bytes are together, so a UTF-8 character may be split between
    // two appends.
    QString Text() const { return QString::fromUtf8(m_text, static_cast<qsizetype>(m_size)); }

private:
    char m_text[256];
    size_t m_size = 0;
};

// Appends one conversion of the checked formats (flags "-+ 0", a width, then d, u or s) the way
// the C library writes it; false for a combination it leaves to the C library.
bool AppendConversion(CStackText& out, char conversion, bool left, bool plus, bool space, bool zero, int width,
                      va_list& args)
{
    // body points into this buffer for numbers, so it must outlive the last append. A 32-bit value
    // has at most 10 digits, so to_chars cannot run out of room and its error code is not looked
    // at.
    char digits[16];
    std::string_view body;
    char sign = 0;
    if (conversion == 'd') {
        const int value = va_arg(args, int);
        // The negation is done in unsigned arithmetic because the lowest int has no positive
        // counterpart: -2147483648 gives 2147483648 without signed overflow.
        const auto magnitude = static_cast<unsigned>(value < 0 ? 0u - static_cast<unsigned>(value) : unsigned(value));
        body = std::string_view(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits));
        sign = value < 0 ? '-' : plus ? '+' : space ? ' ' : 0;
    } else if (conversion == 'u') {
        const unsigned value = va_arg(args, unsigned);
        body = std::string_view(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
    } else if (conversion == 's' && !zero) {
        // The view measures the text up to its terminating zero, so the argument must be a
        // non-null, terminated string.
        body = va_arg(args, const char*);
    } else {
        return false;
    }
    const size_t used = body.size() + (sign ? 1 : 0);
    const size_t pad = width > 0 && static_cast<size_t>(width) > used ? static_cast<size_t>(width) - used : 0;
    // At most one of the three paddings is written. For -42, used is 3 and a width of 5 leaves a
    // pad of 2: "%5d" puts spaces before the sign, "%05d" puts zeros after it to give "-0042", and
    // "%-5d" puts spaces at the end.
    return (left || zero || out.Append(pad, ' ')) && (!sign || out.Append(1, sign))
        && (left || !zero || out.Append(pad, '0')) && out.Append(body) && (!left || out.Append(pad, ' '));
}

} // namespace

QString IntTextOf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CStackText out;
    bool done = true;
    for (const char* p = format; *p && done; ++p) {
        if (*p != '%') {
            const char* run = p;
            // Stops on the last character of the run, so that the loop's own step lands on the
            // next percent sign or the end.
            while (p[1] && p[1] != '%')
                ++p;
            done = out.Append(std::string_view(run, static_cast<size_t>(p + 1 - run)));
            continue;
        }
        ++p;
        if (*p == '%') {
            done = out.Append(1, '%');
            continue;
        }
        bool left = false, plus = false, space = false, zero = false;
        // Leading zeros are taken as flags before the width is read, so "%02d" means zero padding
        // and width 2.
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
        // A minus flag cancels the zero flag, as in C. args goes by reference, so each conversion
        // takes up where the last one stopped; a format that ends inside a conversion falls
        // through to the C library.
        done = *p && AppendConversion(out, *p, left, plus, space, zero && !left, width, args);
    }
    va_end(args);
    if (done)
        return out.Text();
    // The arguments already read cannot be read again, so each pass below starts the list afresh:
    // one to measure, one to write. A negative length, meaning an error, gives an empty text.
    va_start(args, format);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        va_start(args, format);
        // The extra byte in the size is for the terminator, which lands on the string's own
        // closing zero.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
        va_end(args);
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
