#pragma once
// A byte archive in the little-endian form the recurrence model has always been stored in:
// 16- and 32-bit integers, strings with a length prefix (written as UTF-16, read as UTF-16 or as
// single-byte text in the system code page), and counted string lists. Reading checks every
// length against the bytes present; a read past the end fails and leaves the output alone.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>

class CArchive {
public:
    // An archive to store into.
    CArchive() = default;
    // An archive to load from.
    explicit CArchive(const QByteArray& bytes) : m_bytes(bytes), m_storing(false) {}

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }
    const QByteArray& Bytes() const { return m_bytes; }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }
    qsizetype Position() const { return m_pos; }
    void Seek(qsizetype position) { m_pos = std::clamp<qsizetype>(position, 0, m_bytes.size()); }

    void WriteWord(uint16_t value);
    void WriteDword(uint32_t value);
    void WriteString(const QString& text);
    void WriteCount(uint32_t count);
    void WriteStringList(const QStringList& list);

    bool ReadWord(uint16_t& value);
    bool ReadDword(uint32_t& value);
    bool ReadString(QString& text);
    bool ReadCount(uint32_t& count);
    bool ReadStringList(QStringList& list);

private:
    bool ReadBytes(void* out, qsizetype size);
    void WriteBytes(const void* data, qsizetype size);
    bool ReadStringLength(uint32_t& length, bool& wide);

    QByteArray m_bytes;
    qsizetype m_pos = 0;
    bool m_storing = true;
};
