#include "XMLTree.h"

#include "CrLfBuffer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// What the printer does with a byte: copy it, write one of the five entities, or end the line.
// Attribute values escape all five, element text only the three tinyxml2 escapes there. An LF
// goes to the buffer on its own, which puts the CR before it; the runs between are then plain.
enum class Byte : unsigned char { Copy, Quot, Amp, Apos, Lt, Gt, Lf };

using ByteTable = std::array<Byte, 256>;

constexpr ByteTable MakeTable(bool attribute)
{
    ByteTable table{};
    table['\n'] = Byte::Lf;
    table['&'] = Byte::Amp;
    table['<'] = Byte::Lt;
    table['>'] = Byte::Gt;
    if (attribute) {
        table['"'] = Byte::Quot;
        table['\''] = Byte::Apos;
    }
    return table;
}

constexpr ByteTable kAttributeBytes = MakeTable(true);
constexpr ByteTable kTextBytes = MakeTable(false);

std::string_view EntityOf(Byte kind)
{
    switch (kind) {
    case Byte::Quot:
        return "&quot;";
    case Byte::Amp:
        return "&amp;";
    case Byte::Apos:
        return "&apos;";
    case Byte::Lt:
        return "&lt;";
    case Byte::Gt:
        return "&gt;";
    default:
        return {};
    }
}

// tinyxml2's indented printer, step for step: the same state (depth, the depth of the element
// whose text is being written, an element just opened), so every document comes out as tinyxml2
// would print it.
class CTreePrinter {
public:
    CTreePrinter(CCrLfBuffer& out, bool namesHoldLf)
        : m_out(out)
        , m_namesHoldLf(namesHoldLf)
    {
    }

    void Declaration()
    {
        m_firstElement = false;
        m_out.WritePlain(kDeclaration);
    }

    void Element(const CXMLTree::Element& element)
    {
        Open(element);
        if (element.text)
            Text(std::string_view(element.text, element.textLength));
        for (const CXMLTree::Element* child = element.firstChild; child; child = child->next)
            Element(*child);
        Close(element);
    }

private:
    void Name(std::string_view name)
    {
        if (m_namesHoldLf)
            m_out.Write(name);
        else
            m_out.WritePlain(name);
    }

    void Seal()
    {
        if (m_justOpened) {
            m_justOpened = false;
            m_out.Put('>');
        }
    }

    void Open(const CXMLTree::Element& element)
    {
        Seal();
        if (m_textDepth < 0 && !m_firstElement) {
            m_out.Put('\n');
            m_out.Spaces(4 * static_cast<size_t>(m_depth));
        }
        m_out.Put('<');
        Name(element.name);
        m_justOpened = true;
        m_firstElement = false;
        ++m_depth;
        for (const CXMLTree::Attr* attr = element.firstAttr; attr; attr = attr->next) {
            m_out.Put(' ');
            Name(attr->name);
            m_out.WritePlain("=\"");
            Escaped(attr->value, kAttributeBytes);
            m_out.Put('"');
        }
    }

    void Text(std::string_view text)
    {
        m_textDepth = m_depth - 1;
        Seal();
        Escaped(text, kTextBytes);
    }

    void Close(const CXMLTree::Element& element)
    {
        --m_depth;
        if (m_justOpened) {
            m_out.WritePlain("/>");
        } else {
            if (m_textDepth < 0) {
                m_out.Put('\n');
                m_out.Spaces(4 * static_cast<size_t>(m_depth));
            }
            m_out.WritePlain("</");
            Name(element.name);
            m_out.Put('>');
        }
        if (m_textDepth == m_depth)
            m_textDepth = -1;
        if (m_depth == 0)
            m_out.Put('\n');
        m_justOpened = false;
    }

    // Runs of plain bytes in one copy; an entity or an LF ends a run.
    void Escaped(std::string_view text, const ByteTable& table)
    {
        const char* run = text.data();
        const char* const end = run + text.size();
        for (const char* p = run; p < end; ++p) {
            const Byte kind = table[static_cast<unsigned char>(*p)];
            if (kind == Byte::Copy)
                continue;
            m_out.WritePlain(std::string_view(run, static_cast<size_t>(p - run)));
            if (kind == Byte::Lf)
                m_out.Put('\n');
            else
                m_out.WritePlain(EntityOf(kind));
            run = p + 1;
        }
        m_out.WritePlain(std::string_view(run, static_cast<size_t>(end - run)));
    }

    CCrLfBuffer& m_out;
    const bool m_namesHoldLf;
    int m_depth = 0;
    int m_textDepth = -1;
    bool m_justOpened = false;
    bool m_firstElement = true;
};

// The bit of Element::attrNameBits that stands for the name.
uint64_t NameBit(std::string_view name)
{
    const size_t hash = name.empty() ? 0 : name.size() * 7 + static_cast<unsigned char>(name.front()) * 3
                                               + static_cast<unsigned char>(name.back());
    return uint64_t(1) << (hash & 63);
}

// Puts the item at the end of a list kept by its first and last entries.
template <typename T>
void Append(T*& first, T*& last, T* item)
{
    if (last)
        last->next = item;
    else
        first = item;
    last = item;
}

} // namespace

CXMLTree::CXMLTree(std::string_view rootName)
{
    m_root = New<Element>();
    m_root->name = Copy(rootName);
    m_namesHoldLf = m_root->name.find('\n') != std::string_view::npos;
}

// Inline, as it runs for every name, value and element: for text, with an alignment of one, the
// padding then folds away.
inline void* CXMLTree::Allocate(size_t size, size_t alignment)
{
    // Alignments are powers of two: the padding is the address's distance to the next multiple.
    const size_t pad = (0 - reinterpret_cast<uintptr_t>(m_free)) & (alignment - 1);
    if (!m_free || m_left < size + pad)
        return AllocateInNewBlock(size, alignment);
    char* at = m_free + pad;
    m_free = at + size;
    m_left -= size + pad;
    return at;
}

// Apart from Allocate, which runs for every name, value and element: the rare new block keeps
// the common path free of its register saves.
void* CXMLTree::AllocateInNewBlock(size_t size, size_t alignment)
{
    const size_t blockSize = std::max(kBlockSize, size + alignment);
    m_blocks.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
    m_free = m_blocks.back().get();
    m_left = blockSize;
    return Allocate(size, alignment);
}

template <typename T>
T* CXMLTree::New()
{
    static_assert(std::is_trivially_destructible_v<T>, "the arena never runs destructors");
    return new (Allocate(sizeof(T), alignof(T))) T();
}

std::string_view CXMLTree::Copy(std::string_view text)
{
    char* at = static_cast<char*>(Allocate(text.size() + 1, 1));
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\0';
    return std::string_view(at, text.size());
}

std::string_view CXMLTree::Copy(QStringView text, bool* lf)
{
    // Nearly every name and value of a saved document is ASCII: it is narrowed straight into the
    // arena, and only other text takes the way through a UTF-8 copy.
    const size_t n = static_cast<size_t>(text.size());
    const char16_t* units = text.utf16();
    char* at = static_cast<char*>(Allocate(n + 1, 1));
    size_t i = 0;
#if defined(__SSE2__)
    // Eight units at a time while all of them are ASCII and none is a zero or an LF; the rest
    // one by one.
    const __m128i zero = _mm_setzero_si128();
    const __m128i newline = _mm_set1_epi16('\n');
    const __m128i beyondAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; i + 8 <= n; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(block, beyondAscii), zero);
        const __m128i stop = _mm_or_si128(_mm_cmpeq_epi16(block, zero), _mm_cmpeq_epi16(block, newline));
        const __m128i plain = _mm_andnot_si128(stop, ascii);
        if (_mm_movemask_epi8(plain) != 0xFFFF)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at + i), _mm_packus_epi16(block, block));
    }
#endif
    for (; i < n; ++i) {
        const char16_t unit = units[i];
        if (unit >= 0x80) {
            const QByteArray utf8 = text.toUtf8();
            const std::string_view copy = Copy(std::string_view(utf8.constData()));
            if (lf && copy.find('\n') != std::string_view::npos)
                *lf = true;
            return copy;
        }
        at[i] = static_cast<char>(unit);
        if (unit == 0)
            return std::string_view(at, i);
        if (unit == '\n' && lf)
            *lf = true;
    }
    at[n] = '\0';
    return std::string_view(at, n);
}

std::string_view CXMLTree::CopyName(QStringView name)
{
    bool lf = false;
    const std::string_view copy = Copy(name, &lf);
    m_namesHoldLf = m_namesHoldLf || lf;
    return copy;
}

CXMLTree::Element* CXMLTree::AddChild(Element* parent, QStringView name)
{
    Element* child = New<Element>();
    child->name = CopyName(name);
    Append(parent->firstChild, parent->lastChild, child);
    return child;
}

template <typename Value>
CXMLTree::Attr* CXMLTree::SetAttrFrom(Element* element, QStringView name, Value value)
{
    // The name goes into the arena before the look-up; for a name already there (rare) those
    // bytes are left unused until the document is freed.
    const std::string_view copy = CopyName(name);
    const uint64_t bit = NameBit(copy);
    if (Attr* existing = (element->attrNameBits & bit) ? FindAttr(element, copy) : nullptr) {
        existing->value = Copy(value);
        return existing;
    }
    element->attrNameBits |= bit;
    Attr* attr = New<Attr>();
    attr->name = copy;
    attr->value = Copy(value);
    Append(element->firstAttr, element->lastAttr, attr);
    return attr;
}

CXMLTree::Attr* CXMLTree::SetAttr(Element* element, QStringView name, QStringView value)
{
    return SetAttrFrom(element, name, value);
}

CXMLTree::Attr* CXMLTree::SetAttr(Element* element, QStringView name, std::string_view value)
{
    return SetAttrFrom(element, name, value);
}

CXMLTree::Attr* CXMLTree::FindAttr(const Element* element, std::string_view name)
{
    for (Attr* attr = element->firstAttr; attr; attr = attr->next) {
        if (attr->name == name)
            return attr;
    }
    return nullptr;
}

void CXMLTree::SetValue(Attr* attr, std::string_view value)
{
    attr->value = Copy(value);
}

void CXMLTree::SetText(Element* element, std::string_view text)
{
    const std::string_view copy = Copy(text);
    element->text = copy.data();
    element->textLength = copy.size();
}

void CXMLTree::Print(QByteArray& out) const
{
    CCrLfBuffer buffer(out);
    CTreePrinter printer(buffer, m_namesHoldLf);
    printer.Declaration();
    printer.Element(*m_root);
    buffer.Finish();
}
