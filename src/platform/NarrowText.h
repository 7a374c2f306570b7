#pragma once
// QString forms of the code-page conversion.

#include "CodePage.h"

#include <QByteArray>
#include <QString>

inline QByteArray ToNarrow(const QString& text, bool* lossless = nullptr)
{
    return QByteArray::fromStdString(
        codepage::ToNarrow(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()), lossless));
}

inline QString FromNarrow(const QByteArray& bytes)
{
    return QString::fromStdU16String(codepage::ToWide(std::string_view(bytes.constData(), bytes.size())));
}

// Text up to the first zero byte of a fixed-size narrow field.
inline QString FromNarrowField(const char* field, size_t size)
{
    size_t n = 0;
    while (n < size && field[n])
        ++n;
    return FromNarrow(QByteArray(field, static_cast<qsizetype>(n)));
}
