/*
 * Writes through a cursor into an array kept at its full room, so the array's size means nothing
 * until Finish cuts it. Each write reserves its worst case first. Growing may move the storage,
 * which is why Grow saves the offset and sets both pointers again.
 */
#include "CrLfBuffer.h"

#include <algorithm>

CCrLfBuffer::CCrLfBuffer(QByteArray& out)
    : m_out(out)
{
    m_out.resize(std::max<qsizetype>(m_out.capacity(), 256));
    m_cursor = m_out.data();
    m_end = m_cursor + m_out.size();
}

void CCrLfBuffer::Write(const char* data, size_t size)
{
    Reserve(2 * size); // every byte an LF at worst
    const char* p = data;
    const char* const end = data + size;
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* const stop = lf ? lf : end;
        std::memcpy(m_cursor, p, static_cast<size_t>(stop - p));
        m_cursor += stop - p;
        if (stop > p)
            m_last = stop[-1];
        if (!lf)
            break;
        // m_last survives between calls, so "a\r" followed by "\n" in the next write still gets a
        // single CR.
        if (m_last != '\r')
            *m_cursor++ = '\r';
        *m_cursor++ = '\n';
        m_last = '\n';
        p = lf + 1;
    }
}

void CCrLfBuffer::Spaces(size_t count)
{
    if (count == 0)
        return;
    Reserve(count);
    std::memset(m_cursor, ' ', count);
    m_cursor += count;
    m_last = ' ';
}

void CCrLfBuffer::Grow(size_t size)
{
    const qsizetype used = m_cursor - m_out.constData();
    m_out.resize(std::max(2 * m_out.size(), used + static_cast<qsizetype>(size) + 256));
    m_cursor = m_out.data() + used;
    m_end = m_out.data() + m_out.size();
}

void CCrLfBuffer::Finish()
{
    m_out.resize(m_cursor - m_out.constData());
}
