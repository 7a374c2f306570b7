/*
 * Turns text into Base64 and back, working in groups of three bytes and four characters. The
 * encoder takes one byte from each UTF-16 unit and fills an incomplete last group with "=". The
 * decoder checks the padding first and each character as it meets it, and gives up on the whole
 * text at the first bad one.
 */
#include "Base64.h"

#include "NarrowText.h"

#include <QByteArray>

#include <algorithm>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The sextet of a Base64 character, or -1 for any other byte.
int SextetOf(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

QString Base64Encode(const QString& text, int length)
{
    const qsizetype n = std::clamp<qsizetype>(length, 0, text.size());
    QString out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((n + 2) / 3 * 4);
    for (qsizetype i = 0; i < n; i += 3) {
        const unsigned b0 = text[i].unicode() & 0xFF;
        const bool has1 = i + 1 < n;
        const bool has2 = i + 2 < n;
        const unsigned b1 = has1 ? text[i + 1].unicode() & 0xFF : 0;
        const unsigned b2 = has2 ? text[i + 2].unicode() & 0xFF : 0;
        // The 24 bits of a group are cut into four sextets. "Ma" is 0x4D 0x61, which gives 19, 22
        // and 4, then "=" for the missing third byte: "TWE=".
        out += QLatin1Char(kAlphabet[b0 >> 2]);
        out += QLatin1Char(kAlphabet[(b0 & 3) << 4 | b1 >> 4]);
        out += has1 ? QLatin1Char(kAlphabet[(b1 & 15) << 2 | b2 >> 6]) : QLatin1Char('=');
        out += has2 ? QLatin1Char(kAlphabet[b2 & 63]) : QLatin1Char('=');
    }
    return out;
}

QString Base64Decode(const QString& text, int& decodedLength)
{
    // Set before any check, so every early return reports length 0.
    decodedLength = 0;
    qsizetype end = text.size();
    int padding = 0;
    while (end > 0 && text[end - 1] == u'=') {
        --end;
        ++padding;
    }
    // Padding only ever completes the last group of four, with at most two "=".
    if (padding > 2 || (padding > 0 && text.size() % 4 != 0))
        return {};
    QByteArray bytes;
    bytes.reserve((end + 3) / 4 * 3);
    for (qsizetype i = 0; i < end; i += 4) {
        // Sextets the text lacks stay 0 and the group still yields three bytes; the padding count
        // takes off the surplus below. "TWE=" makes 3 bytes less 1, so 2, while "TWE" without its
        // "=" counts 3, the last one zero.
        int sextets[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4 && i + k < end; ++k) {
            const char16_t unit = text[i + k].unicode();
            // The whole unit is checked, so a character above 255 cannot pass as its low byte.
            const int s = unit < 256 ? SextetOf(static_cast<unsigned char>(unit)) : -1;
            if (s < 0)
                return {};
            sextets[k] = s;
        }
        bytes += static_cast<char>(sextets[0] << 2 | sextets[1] >> 4);
        bytes += static_cast<char>((sextets[1] & 15) << 4 | sextets[2] >> 2);
        bytes += static_cast<char>((sextets[2] & 3) << 6 | sextets[3]);
    }
    const qsizetype length = bytes.size() - padding;
    if (length < 0)
        return {};
    bytes.truncate(length);
    decodedLength = static_cast<int>(length);
    const qsizetype zero = bytes.indexOf('\0');
    return FromNarrow(zero < 0 ? bytes : bytes.left(zero));
}
