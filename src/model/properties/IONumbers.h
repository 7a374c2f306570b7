#pragma once
// Numbers as the I/O settings' stored forms hold them (configuration XML, device text, model
// file): the C conversions of a leading number, with '.' as the decimal point whatever the
// process locale, and "%f"-style texts written the same way.

#include <QString>
#include <QStringView>

#include <cstdint>

// The leading decimal real (optional white space, sign, digits, '.', exponent); 0 when none.
double LeadingReal(QStringView text);
// The leading decimal integer taken as unsigned 32-bit ("-1" wraps as the C conversion does;
// a value above the type saturates).
uint32_t LeadingUInt(QStringView text);
// The text QString::asprintf makes with "%.<decimals>f": '.' as the point whatever the locale.
QString FixedText(double value, int decimals);

// A printf format of whole numbers ("%d", "%u", with flags and width) and byte texts ("%s")
// only, checked when the program is compiled: a real-number conversion does not compile.
class IntTextFormat {
public:
    consteval IntTextFormat(const char* format) : m_format(format)
    {
        for (const char* p = format; *p; ++p) {
            if (*p != '%')
                continue;
            ++p;
            while ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == ' ')
                ++p;
            if (*p != 'd' && *p != 'u' && *p != 's' && *p != '%')
                NotAWholeNumberOrText();
        }
    }
    const char* Text() const { return m_format; }

private:
    static void NotAWholeNumberOrText() {}
    const char* m_format;
};

// The text QString::asprintf gives for such a format (a "%s" argument is UTF-8), made by the C
// library into a buffer on the stack at a fraction of the cost: whole-number conversions do not
// follow the process locale. Lines and names of the device text and the configuration XML are
// made by the thousand.
QString IntTextOf(const char* format, ...);
template <typename... Args>
QString IntText(IntTextFormat format, Args... args)
{
    return IntTextOf(format.Text(), args...);
}
