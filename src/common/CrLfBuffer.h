#pragma once
// Writes text into one growing array with CR LF line ends, the form the program's files have
// always had: a CR goes before every LF that has none. The XML printers hand over many tiny
// pieces (an indent, a quote, a name), so they are copied through a cursor into the array's
// room rather than appended one call each.

#include <QByteArray>

#include <cstddef>
#include <cstring>
#include <string_view>

class CCrLfBuffer {
public:
    // Writes from the start of the array, using the room it has reserved.
    explicit CCrLfBuffer(QByteArray& out);
    CCrLfBuffer(const CCrLfBuffer&) = delete;
    CCrLfBuffer& operator=(const CCrLfBuffer&) = delete;

    void Write(const char* data, size_t size);
    void Write(std::string_view text) { Write(text.data(), text.size()); }
    void Put(char ch)
    {
        if (ch == '\n') {
            Write(&ch, 1);
            return;
        }
        Reserve(1);
        *m_cursor++ = ch;
        m_last = ch;
    }
    // Text known to hold no LF, copied as it is.
    void WritePlain(std::string_view text)
    {
        Reserve(text.size());
        std::memcpy(m_cursor, text.data(), text.size());
        m_cursor += text.size();
        if (!text.empty())
            m_last = text.back();
    }
    void Spaces(size_t count);

    // Cuts the array to what was written; nothing is written afterwards.
    void Finish();

private:
    // Room for that many more bytes after the cursor.
    void Reserve(size_t size)
    {
        if (static_cast<size_t>(m_end - m_cursor) < size)
            Grow(size);
    }
    void Grow(size_t size);

    QByteArray& m_out;
    char* m_cursor = nullptr; // the next byte to write, inside m_out
    char* m_end = nullptr;
    char m_last = 0; // the last byte written, for an LF at the start of the next write
};
