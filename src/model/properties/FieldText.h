#pragma once
// The bounds of the device's records. Texts live in fixed fields (an account name in 256 UTF-16
// units with the terminating zero, an address in 32, ...): a longer text is cut to what the field
// holds, and never between the two halves of a surrogate pair. A count of records from a model
// file is kept between 0 and 1024, so a mistyped number cannot exhaust memory.

#include <QString>

#include <algorithm>

inline int BoundedCount(int count)
{
    return std::clamp(count, 0, 1024);
}

inline QString FitField(const QString& text, int maxUnits)
{
    if (text.size() <= maxUnits)
        return text;
    QString cut = text.left(maxUnits);
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}
