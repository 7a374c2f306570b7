/*
 * Collects a text as narrow bytes in one growing buffer: single lines, formatted lines and
 * ready-made blocks all end in Append, and SaveTo hands the whole buffer to one file write.
 */
#include "DeviceTextWriter.h"

#include "Folders.h"
#include "MessageText.h"
#include "NarrowText.h"

#include <string>

void CDeviceTextWriter::Append(QStringView text)
{
    // Narrowed straight onto the end of the text, without an array of its own per line.
    const qsizetype used = m_bytes.size();
    // The buffer grows by one byte per UTF-16 unit: 10 bytes used and a text of 5 units give 15.
    // The target pointer is taken after this, since a resize may move the data.
    m_bytes.resize(used + text.size());
    codepage::ToNarrowInto(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())),
                           m_bytes.data() + used);
}

void CDeviceTextWriter::WriteLine(const QString& text)
{
    Append(text);
    m_bytes += "\r\n";
}

void CDeviceTextWriter::WriteLines(QStringView text)
{
    Append(text);
}

void CDeviceTextWriter::WriteLine(const QString& format, const QStringList& values)
{
    QStringList cleaned;
    cleaned.reserve(values.size());
    for (const QString& value : values)
        cleaned.append(CleanValue(value));
    // Only the values are cleaned; the format keeps any line break it carries.
    WriteLine(FormatText(format, cleaned));
}

bool CDeviceTextWriter::SaveTo(const QString& path) const
{
    return WriteFileAtomic(path, m_bytes);
}

QString CDeviceTextWriter::CleanValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c != u'\r' && c != u'\n' && c != QChar(0))
            out.append(c);
    }
    return out;
}
