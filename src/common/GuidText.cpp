/*
 * Converts GUIDs between memory bytes and text. Both directions go through kTextOrder, so they
 * stay inverse to each other as long as that table is the one place where the order is defined.
 */
#include "GuidText.h"

#include "HexText.h"

namespace {

// Byte order of the text's 16 byte pairs: the first three fields are little-endian in memory.
constexpr int kTextOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

// Offsets in the 36-character text; GuidToText places the same dashes by byte index instead.
bool IsDashPosition(int position)
{
    return position == 8 || position == 13 || position == 18 || position == 23;
}

} // namespace

QString GuidToText(const GuidBytes& guid)
{
    static const char kDigits[] = "0123456789abcdef";
    QString text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += u'-';
        const uint8_t byte = guid[kTextOrder[i]];
        text += QLatin1Char(kDigits[byte >> 4]);
        text += QLatin1Char(kDigits[byte & 15]);
    }
    return text;
}

bool GuidFromText(const QString& text, GuidBytes& guid)
{
    // Cleared first, so each early return leaves the zero GUID; digits are gathered in a separate
    // array until the whole text has passed.
    guid.fill(0);
    if (text.size() != 36)
        return false;
    GuidBytes read{};
    int pair = 0;
    for (int position = 0; position < 36;) {
        if (IsDashPosition(position)) {
            if (text[position] != u'-')
                return false;
            ++position;
            continue;
        }
        const int high = HexDigitValue(text[position]);
        const int low = HexDigitValue(text[position + 1]);
        if (high < 0 || low < 0 || IsDashPosition(position + 1))
            return false;
        // Text starting "01020304" fills bytes 3, 2, 1, 0, so memory begins 04 03 02 01.
        read[kTextOrder[pair++]] = static_cast<uint8_t>(high << 4 | low);
        position += 2;
    }
    guid = read;
    return true;
}

bool IsZeroGuid(const GuidBytes& guid)
{
    for (uint8_t byte : guid)
        if (byte)
            return false;
    return true;
}
