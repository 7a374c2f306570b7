/*
 * Turns hexadecimal characters into numbers, stopping quietly at the first character that is no
 * digit.
 */
#include "HexText.h"

int HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

uint32_t LeadingHexValue(const QString& text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    uint32_t value = 0;
    // Eight digits fill the 32 bits, so later ones are ignored rather than shifting out the first.
    // "0x1G" gives 1.
    for (int i = 0; i < digits.size() && i < 8; ++i) {
        const int digit = HexDigitValue(digits[i]);
        if (digit < 0)
            break;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}
