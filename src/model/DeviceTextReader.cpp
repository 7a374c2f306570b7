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
    if (m_pos >= m_bytes.size())
        return false;
    qsizetype end = m_pos;
    while (end < m_bytes.size() && m_bytes[end] != '\r' && m_bytes[end] != '\n')
        ++end;
    line = FromNarrow(m_bytes.mid(m_pos, end - m_pos));
    if (end < m_bytes.size() && m_bytes[end] == '\r')
        ++end;
    if (end < m_bytes.size() && m_bytes[end] == '\n')
        ++end;
    m_pos = end;
    return true;
}
