#pragma once
// QString forms of the code-page conversion.

#include "CodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

inline QByteArray ToNarrow(const QString& text, bool* lossless = nullptr)
{
    // Converted straight into the array, as FromNarrow does the other way.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    const bool all = codepage::ToNarrowInto(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())),
        bytes.data());
    if (lossless)
        *lossless = all;
    return bytes;
}

inline QString FromNarrow(QByteArrayView bytes)
{
    // Converted straight into the text: names and values by the thousand come this way on load.
    QString text(bytes.size(), Qt::Uninitialized);
    if (!bytes.isEmpty())
        codepage::ToWideInto(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                             reinterpret_cast<char16_t*>(text.data()));
    return text;
}

// Text up to the first zero byte of a fixed-size narrow field.
inline QString FromNarrowField(const char* field, size_t size)
{
    size_t n = 0;
    while (n < size && field[n])
        ++n;
    return FromNarrow(QByteArray(field, static_cast<qsizetype>(n)));
}
