#include "DeviceTextWriter.h"

#include "Folders.h"
#include "MessageText.h"
#include "NarrowText.h"

void CDeviceTextWriter::WriteLine(const QString& text)
{
    m_bytes += ToNarrow(text);
    m_bytes += "\r\n";
}

void CDeviceTextWriter::WriteLine(const QString& format, const QStringList& values)
{
    QStringList cleaned;
    cleaned.reserve(values.size());
    for (const QString& value : values)
        cleaned.append(CleanValue(value));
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
