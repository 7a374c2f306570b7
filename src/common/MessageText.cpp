/*
 * Fills printf-style formats from typed arguments, handing a conversion to asprintf only after its
 * argument is found to match. WalkFormat splits a format into plain text and conversions.
 * FormatArguments uses it to build the message, and FormatConversions to reduce a format to its
 * conversions. CheckedFormatOf compares two such reductions, so that a string-table text replaces
 * the built-in one only when it takes the same arguments.
 */
#include "MessageText.h"

#include "StringTable.h"

#include <QByteArray>
#include <QVarLengthArray>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <type_traits>

namespace {

// The length modifiers QString::asprintf reads.
enum class Length { None, Char, Short, Long, LongLong, Max, Size, Diff, LongDouble };

// One conversion of a format: its text from '%' through its letter.
struct Conversion {
    QStringView text;
    char16_t letter;
    Length length;
};

constexpr QStringView kFlags = u"-+ #0'";
constexpr QStringView kWholeLetters = u"diouxXc";
constexpr QStringView kRealLetters = u"eEfFgGaA";

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Moves i past the modifier it finds and leaves it alone when there is none.
Length LengthAt(QStringView format, qsizetype& i)
{
    // Reading past the end yields NUL, which matches no case, so a format ending in "%l" needs no
    // further bounds check here.
    const auto at = [&](qsizetype k) { return i + k < format.size() ? format[i + k].unicode() : u'\0'; };
    const auto take = [&](qsizetype n, Length length) {
        i += n;
        return length;
    };
    switch (at(0)) {
    case u'h':
        return at(1) == u'h' ? take(2, Length::Char) : take(1, Length::Short);
    case u'l':
        return at(1) == u'l' ? take(2, Length::LongLong) : take(1, Length::Long);
    case u'L':
        return take(1, Length::LongDouble);
    case u'j':
        return take(1, Length::Max);
    case u'z':
    case u'Z':
        return take(1, Length::Size);
    case u't':
        return take(1, Length::Diff);
    default:
        return Length::None;
    }
}

// The conversion that the '%' at format[at] begins, read as QString::asprintf reads one, or none
// when that '%' is plain text. A '*' width or precision is not taken: it would read an argument
// of its own.
std::optional<Conversion> ConversionAt(QStringView format, qsizetype at)
{
    // Follows printf's order: flags, width, precision, length, letter. "%-5.2lf" passes '-', 5, .2
    // and l, and ends at f.
    qsizetype i = at + 1;
    while (i < format.size() && kFlags.contains(format[i]))
        ++i;
    while (i < format.size() && IsDigit(format[i]))
        ++i;
    if (i < format.size() && format[i] == u'.') {
        ++i;
        while (i < format.size() && IsDigit(format[i]))
            ++i;
    }
    const Length length = LengthAt(format, i);
    if (i >= format.size())
        return std::nullopt;
    const char16_t letter = format[i].unicode();
    // Whatever is not listed stays plain text, so "%n" and "%p" do not reach asprintf, and "%*d"
    // fails here at its '*'.
    if (letter != u's' && !kWholeLetters.contains(letter) && !kRealLetters.contains(letter))
        return std::nullopt;
    return Conversion{format.sliced(at, i - at + 1), letter, length};
}

// The one walk over a format: its plain text ("%%" as one '%') goes to text, each conversion to
// conversion, in order.
template <typename OnText, typename OnConversion>
void WalkFormat(QStringView format, OnText text, OnConversion conversion)
{
    // Start of the text not yet handed out; the text before it has been delivered or belonged to a
    // conversion.
    qsizetype plain = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            // The slice includes the first '%' and skips the second: for "50%% off" it delivers
            // "50%" and continues at index 4.
            text(format.sliced(plain, i + 1 - plain));
            ++i;
            plain = i + 1;
            continue;
        }
        const std::optional<Conversion> c = ConversionAt(format, i);
        // plain is not moved, so this '%' goes out with the text around it.
        if (!c)
            continue;
        text(format.sliced(plain, i - plain));
        conversion(*c);
        // One less than the conversion's length, because the loop adds one itself.
        i += c->text.size() - 1;
        plain = i + 1;
    }
    text(format.sliced(plain));
}

// Guards the variadic calls, where a wrong argument type is undefined behaviour. Text needs an
// unmodified "%s", since "%ls" would read wide characters; a whole number is refused for the L
// modifier; a real number takes any of the floating-point letters.
bool Fits(const Conversion& c, const CMessageArg& argument)
{
    switch (argument.GetKind()) {
    case CMessageArg::Kind::Text:
        return c.letter == u's' && c.length == Length::None;
    case CMessageArg::Kind::Whole:
        return kWholeLetters.contains(c.letter) && c.length != Length::LongDouble;
    case CMessageArg::Kind::Real:
        return kRealLetters.contains(c.letter);
    }
    return false;
}

// The conversion as written (flags, width, precision, length) applied to one value of the C type
// that its length reads.
template <typename Signed>
QString WholeAs(const char* conversionText, bool isSigned, uint64_t bits)
{
    // The cast gives the variadic call the type the conversion reads. An int of -1 is held as 64
    // set bits, so "%5d" shows -1 and "%08x" shows ffffffff.
    if (isSigned)
        return QString::asprintf(conversionText, static_cast<Signed>(bits));
    return QString::asprintf(conversionText, static_cast<std::make_unsigned_t<Signed>>(bits));
}

QString WholeText(const char* conversionText, const Conversion& c, uint64_t bits)
{
    const bool isSigned = c.letter == u'd' || c.letter == u'i' || c.letter == u'c';
    // "%c" takes an int whatever its modifier.
    if (c.letter == u'c')
        return WholeAs<int>(conversionText, isSigned, bits);
    switch (c.length) {
    case Length::Long:
        return WholeAs<long>(conversionText, isSigned, bits);
    case Length::LongLong:
        return WholeAs<long long>(conversionText, isSigned, bits);
    case Length::Max:
        return WholeAs<intmax_t>(conversionText, isSigned, bits);
    case Length::Size:
        return WholeAs<std::make_signed_t<size_t>>(conversionText, isSigned, bits);
    case Length::Diff:
        return WholeAs<ptrdiff_t>(conversionText, isSigned, bits);
    // The h and hh forms belong here too: variadic arguments narrower than int are promoted, and
    // asprintf narrows them again.
    default:
        return WholeAs<int>(conversionText, isSigned, bits);
    }
}

// Relies on Fits having accepted the pair: the short paths look at the letter alone and do not
// check the argument's kind.
void AppendFilled(QString& out, const Conversion& c, const CMessageArg& argument)
{
    // The plain "%s", "%d" and "%u" of nearly every message need no asprintf pass at all.
    if (c.text.size() == 2 && c.letter == u's') {
        argument.AppendText(out);
        return;
    }
    if (c.text.size() == 2 && (c.letter == u'd' || c.letter == u'i' || c.letter == u'u')) {
        // The longest result, "-2147483648", has 11 characters, so to_chars cannot run out of
        // room. It writes no NUL, hence the explicit end pointer below.
        char digits[16];
        const std::to_chars_result end
            = c.letter == u'u' ? std::to_chars(digits, std::end(digits), static_cast<unsigned>(argument.Whole()))
                               : std::to_chars(digits, std::end(digits), static_cast<int>(argument.Whole()));
        out += QLatin1String(digits, end.ptr);
        return;
    }
    // asprintf needs a NUL-terminated format, which a view into the larger text is not. A
    // conversion holds ASCII characters only, so Latin-1 loses nothing.
    const QByteArray conversionText = c.text.toLatin1();
    switch (argument.GetKind()) {
    case CMessageArg::Kind::Text:
        out += QString::asprintf(conversionText.constData(), argument.Utf8().constData());
        return;
    case CMessageArg::Kind::Whole:
        out += WholeText(conversionText.constData(), c, argument.Whole());
        return;
    case CMessageArg::Kind::Real:
        // "%Lf" reads a long double, which is passed differently from a double, so the value is
        // widened first.
        if (c.length == Length::LongDouble)
            out += QString::asprintf(conversionText.constData(), static_cast<long double>(argument.Real()));
        else
            out += QString::asprintf(conversionText.constData(), argument.Real());
        return;
    }
}

} // namespace

QString FormatArguments(QStringView format, std::span<const CMessageArg> arguments)
{
    QString out;
    out.reserve(format.size());
    size_t next = 0;
    WalkFormat(
        format, [&](QStringView text) { out += text; },
        [&](const Conversion& c) {
            // A conversion without a fitting argument is shown as written, and the argument waits
            // for the next one: "%d %s" with the single text "x" gives "%d x". Surplus arguments
            // are ignored.
            if (next < arguments.size() && Fits(c, arguments[next]))
                AppendFilled(out, c, arguments[next++]);
            else
                out += c.text;
        });
    return out;
}

QString FormatText(const QString& format, const QStringList& arguments)
{
    // The entries refer to the strings in arguments, which outlive the call. All are texts, so a
    // "%d" in the format stays as written.
    QVarLengthArray<CMessageArg, 8> texts;
    for (const QString& argument : arguments)
        texts.append(CMessageArg(argument));
    return FormatArguments(format, texts);
}

// "%s of %5d" gives "%s|%5d|". A '|' cannot occur inside a conversion, so two results are equal
// only when the conversions and their order are equal.
QString FormatConversions(const QString& format)
{
    QString out;
    WalkFormat(
        format, [](QStringView) {},
        [&](const Conversion& c) {
            out += c.text;
            out += u'|';
        });
    return out;
}

QString CheckedFormatOf(int id, const char* builtInFormat)
{
    const QString builtIn = QString::fromUtf8(builtInFormat);
    const QString table = LoadStr(id);
    // Flags, width and precision count as well: a table text with "%5d" where the built-in has
    // "%d" is passed over, as is an empty one.
    if (!table.isEmpty() && FormatConversions(table) == FormatConversions(builtIn))
        return table;
    return builtIn;
}
