#include "DeviceTextReader.h"

#include "NarrowText.h"

#include <QFile>

namespace {

QByteArray UpToZero(const QByteArray& bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

} // namespace

CDeviceTextReader::CDeviceTextReader(const QByteArray& bytes) : m_bytes(UpToZero(bytes)) {}

bool CDeviceTextReader::Open(const QString& path)
{
    m_bytes.clear();
    m_pos = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_bytes = UpToZero(file.readAll());
    return true;
}

bool CDeviceTextReader::ReadLine(QString& line)
{
    // Read through the constant bytes, the line converted from where it stands: an expansion
    // module's text is read this way on every load of its configuration.
    const char* const bytes = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    if (m_pos >= size)
        return false;
    qsizetype end = m_pos;
    while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    line = FromNarrow(QByteArrayView(bytes + m_pos, end - m_pos));
    if (end < size && bytes[end] == '\r')
        ++end;
    if (end < size && bytes[end] == '\n')
        ++end;
    m_pos = end;
    return true;
}
