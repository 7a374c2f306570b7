/*
 * Stores and loads values in one byte array: writes append at its end, reads move m_pos forward.
 * No type marks are stored, so values must be read in the order in which they were written.
 * Strings and lists are built from the integer calls, and their readers put m_pos back to where
 * they began when a part is missing, so a failed read can be followed by another attempt.
 */
#include "Archive.h"

#include "NarrowText.h"

#include <QtEndian>

void CArchive::WriteBytes(const void* data, qsizetype size)
{
    m_bytes.append(static_cast<const char*>(data), size);
}

bool CArchive::ReadBytes(void* out, qsizetype size)
{
    // Compares with the bytes left instead of adding size to m_pos, which could overflow. A
    // refused read moves nothing.
    if (size < 0 || m_bytes.size() - m_pos < size)
        return false;
    memcpy(out, m_bytes.constData() + m_pos, static_cast<size_t>(size));
    m_pos += size;
    return true;
}

void CArchive::WriteWord(uint16_t value)
{
    const uint16_t le = qToLittleEndian(value);
    WriteBytes(&le, 2);
}

void CArchive::WriteDword(uint32_t value)
{
    const uint32_t le = qToLittleEndian(value);
    WriteBytes(&le, 4);
}

bool CArchive::ReadWord(uint16_t& value)
{
    uint16_t le = 0;
    if (!ReadBytes(&le, 2))
        return false;
    value = qFromLittleEndian(le);
    return true;
}

bool CArchive::ReadDword(uint32_t& value)
{
    uint32_t le = 0;
    if (!ReadBytes(&le, 4))
        return false;
    value = qFromLittleEndian(le);
    return true;
}

// A string: 0xFF 0xFFFE marks UTF-16; then the length in characters as a byte below 0xFF, or 0xFF
// and a word below 0xFFFF, or 0xFF 0xFFFF and a double word; then the characters.
void CArchive::WriteString(const QString& text)
{
    const uint8_t mark = 0xFF;
    // "Hi" is stored as FF FE FF, 02, 48 00 69 00: mark, length, characters. A length of 300 would
    // take FF 2C 01 in place of the 02.
    WriteBytes(&mark, 1);
    WriteWord(0xFFFE);
    const uint32_t length = static_cast<uint32_t>(text.size());
    if (length < 0xFF) {
        const uint8_t small = static_cast<uint8_t>(length);
        // 0xFFFE is left out of the word form because a reader takes it for the UTF-16 mark; a
        // text of 65534 characters uses the double word.
        WriteBytes(&small, 1);
    } else if (length < 0xFFFE) {
        WriteBytes(&mark, 1);
        WriteWord(static_cast<uint16_t>(length));
    } else {
        WriteBytes(&mark, 1);
        WriteWord(0xFFFF);
        WriteDword(length);
    }
    for (const QChar c : text)
        WriteWord(c.unicode());
}

bool CArchive::ReadStringLength(uint32_t& length, bool& wide)
{
    wide = false;
    // Two rounds at most: the first may use up the UTF-16 mark, the next has to yield the length.
    // A failure leaves m_pos advanced, and ReadString puts it back.
    for (int marks = 0; marks < 2; ++marks) {
        uint8_t small = 0;
        if (!ReadBytes(&small, 1))
            return false;
        if (small < 0xFF) {
            length = small;
            return true;
        }
        uint16_t word = 0;
        if (!ReadWord(word))
            return false;
        if (word == 0xFFFE && !wide) {
            wide = true;
            continue;
        }
        if (word < 0xFFFF) {
            length = word;
            return true;
        }
        return ReadDword(length);
    }
    return false;
}

bool CArchive::ReadString(QString& text)
{
    const qsizetype start = m_pos;
    uint32_t length = 0;
    bool wide = false;
    if (!ReadStringLength(length, wide)) {
        m_pos = start;
        return false;
    }
    const qsizetype bytes = static_cast<qsizetype>(length) * (wide ? 2 : 1);
    // Checked before the string is allocated, so a damaged length cannot ask for a huge buffer.
    if (m_bytes.size() - m_pos < bytes) {
        m_pos = start;
        return false;
    }
    const char* data = m_bytes.constData() + m_pos;
    if (wide) {
        QString result(static_cast<qsizetype>(length), Qt::Uninitialized);
        for (uint32_t i = 0; i < length; ++i)
            result[i] = QChar(qFromLittleEndian<uint16_t>(data + 2 * i));
        text = result;
    } else {
        text = FromNarrow(QByteArray(data, bytes));
    }
    m_pos += bytes;
    return true;
}

void CArchive::WriteCount(uint32_t count)
{
    // 0xFFFF announces the long form, so a count of 65535 already needs it: FF FF, then FF FF 00
    // 00.
    if (count < 0xFFFF) {
        WriteWord(static_cast<uint16_t>(count));
    } else {
        WriteWord(0xFFFF);
        WriteDword(count);
    }
}

bool CArchive::ReadCount(uint32_t& count)
{
    const qsizetype start = m_pos;
    uint16_t word = 0;
    if (!ReadWord(word))
        return false;
    if (word != 0xFFFF) {
        count = word;
        return true;
    }
    if (!ReadDword(count)) {
        m_pos = start;
        return false;
    }
    return true;
}

void CArchive::WriteStringList(const QStringList& list)
{
    WriteCount(static_cast<uint32_t>(list.size()));
    for (const QString& s : list)
        WriteString(s);
}

bool CArchive::ReadStringList(QStringList& list)
{
    const qsizetype start = m_pos;
    uint32_t count = 0;
    // Every string takes at least one byte, so a count above the bytes left is a damaged archive.
    if (!ReadCount(count) || count > static_cast<uint64_t>(m_bytes.size() - m_pos)) {
        m_pos = start;
        return false;
    }
    // Filled apart from the caller's list, which keeps its contents if a later string fails.
    QStringList result;
    for (uint32_t i = 0; i < count; ++i) {
        QString s;
        if (!ReadString(s)) {
            m_pos = start;
            return false;
        }
        result << s;
    }
    list = result;
    return true;
}
