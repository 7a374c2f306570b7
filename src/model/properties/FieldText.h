#pragma once
// The device's records keep their texts in fixed fields (an account name in 256 UTF-16 units with
// the terminating zero, an address in 32, ...). A longer text is cut to what the field holds, and
// never between the two halves of a surrogate pair.

#include <QString>

inline QString FitField(const QString& text, int maxUnits)
{
    if (text.size() <= maxUnits)
        return text;
    QString cut = text.left(maxUnits);
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}
