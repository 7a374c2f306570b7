#pragma once
// Copies into the fixed narrow fields of the device records: never past the field, always with a
// terminating zero, and never beyond a zero inside the source.

#include <QByteArray>

#include <algorithm>
#include <cstring>

template <size_t N>
void CopyCut(char (&field)[N], const char* text, int length)
{
    std::memset(field, 0, N);
    if (!text || length <= 0)
        return;
    const size_t count = std::min<size_t>(static_cast<size_t>(length), N - 1);
    std::memcpy(field, text, strnlen(text, count));
}

template <size_t N>
void CopyNarrow(char (&field)[N], const QByteArray& text)
{
    CopyCut(field, text.constData(), static_cast<int>(text.size()));
}

#include "HexText.h"

#include <QString>

#include <cstdint>

// Six bytes of two hexadecimal digits each, the pairs stride characters apart (2 for
// "0a1b2c3d4e5f", 3 for "0a-1b-2c-3d-4e-5f", whose separators are not examined).
inline bool ReadMacDigits(const QString& text, int stride, uint8_t* mac)
{
    if (text.size() < 5 * stride + 2)
        return false;
    uint8_t read[6];
    for (int i = 0; i < 6; ++i) {
        const int high = HexDigitValue(text[stride * i]);
        const int low = HexDigitValue(text[stride * i + 1]);
        if (high < 0 || low < 0)
            return false;
        read[i] = static_cast<uint8_t>(high << 4 | low);
    }
    std::memcpy(mac, read, sizeof read);
    return true;
}
