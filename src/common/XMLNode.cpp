/*
 * Reads and edits one element through either of two backends: a tinyxml2 element of a loaded
 * document, or an element of the CXMLTree the program builds. Methods test m_built first and
 * m_element second, so a wrapper with neither falls through to an empty result or an error code.
 * Names and attribute values pass through CUtf8 on their way in. Child and attribute getters
 * record what they found in a cursor of this wrapper before the parser wraps it, and the GetNext
 * calls continue from there; two wrappers of one element therefore walk independently.
 */
#include "XMLNode.h"

#include "XMLNodeAttr.h"
#include "XMLParser.h"

#include <tinyxml2.h>

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// A name or value in UTF-8 for tinyxml2. Names and most values are short ASCII: those are
// narrowed into a buffer of its own rather than an allocated copy.
class CUtf8 {
public:
    explicit CUtf8(const QString& text)
    {
        const qsizetype n = text.size();
        // Strictly less, so that the 64-byte buffer keeps room for the zero: up to 63 units fit.
        if (n < qsizetype(sizeof(m_small))) {
            const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
            qsizetype i = 0;
            // The first unit outside ASCII stops the copy; the partial buffer is then ignored and
            // the whole text converted below.
            for (; i < n && units[i] < 0x80; ++i)
                m_small[i] = static_cast<char>(units[i]);
            if (i == n) {
                m_small[n] = '\0';
                m_text = m_small;
                return;
            }
        }
        m_large = text.toUtf8();
        m_text = m_large.constData();
    }
    // m_text may point into this object's own m_small, so a copied pointer would refer to the
    // source's buffer.
    CUtf8(const CUtf8&) = delete;
    CUtf8& operator=(const CUtf8&) = delete;

    const char* Text() const { return m_text; }
    // Up to the first zero byte, as tinyxml2 would take it.
    std::string_view View() const { return std::string_view(m_text); }

private:
    char m_small[64];
    QByteArray m_large;
    const char* m_text = nullptr;
};

// Direct children are preferred at every level; otherwise each child's subtree in document
// order. The starting element itself is never compared.
tinyxml2::XMLElement* Search(tinyxml2::XMLElement* element, const char* name)
{
    if (!element->FirstChildElement())
        return nullptr;
    // Looking for x in <r><a><x/></a><x/></r> gives the second x: the direct child wins over the
    // deeper one that comes earlier in the document.
    if (tinyxml2::XMLElement* direct = element->FirstChildElement(name))
        return direct;
    for (tinyxml2::XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (tinyxml2::XMLElement* found = Search(child, name))
            return found;
    }
    return nullptr;
}

// The same search through a built document.
CXMLTree::Element* Search(CXMLTree::Element* element, std::string_view name)
{
    // All direct children are compared before any subtree is entered; merging the two loops would
    // change which namesake is found.
    for (CXMLTree::Element* child = element->firstChild; child; child = child->next) {
        if (child->name == name)
            return child;
    }
    for (CXMLTree::Element* child = element->firstChild; child; child = child->next) {
        if (CXMLTree::Element* found = Search(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

QString CXMLNode::GetName() const
{
    if (m_built)
        return QString::fromUtf8(m_built->name.data(), static_cast<qsizetype>(m_built->name.size()));
    if (!m_element)
        return {};
    return QString::fromUtf8(m_element->Name());
}

std::string_view CXMLNode::NameView() const
{
    if (m_built)
        return m_built->name;
    if (!m_element)
        return {};
    const char* name = m_element->Name();
    return name ? std::string_view(name) : std::string_view();
}

int CXMLNode::AddAttr(const QString& name, const QString& pszValue)
{
    if (m_built) {
        m_tree->SetAttr(m_built, QStringView(name), QStringView(pszValue));
        return 0;
    }
    if (!m_element)
        return -1;
    // Both CUtf8 temporaries last until the call returns, which is enough because tinyxml2 copies
    // the strings.
    m_element->SetAttribute(CUtf8(name).Text(), CUtf8(pszValue).Text());
    return 0;
}

int CXMLNode::AddNumberAttr(const QString& name, int value)
{
    // Most attributes of a saved configuration are numbers: their text is made here rather than
    // through a QString of its own.
    char text[16];
    // One byte is held back for the zero. The remaining 15 hold the longest 32-bit value,
    // "-2147483648" with 11 characters, so the conversion cannot run out of room.
    const std::to_chars_result end = std::to_chars(text, text + sizeof text - 1, value);
    *end.ptr = '\0';
    if (m_built) {
        m_tree->SetAttr(m_built, QStringView(name), std::string_view(text, static_cast<size_t>(end.ptr - text)));
        return 0;
    }
    if (!m_element)
        return -1;
    m_element->SetAttribute(CUtf8(name).Text(), text);
    return 0;
}

CXMLNodeAttr* CXMLNode::GetFirstAttr()
{
    if (m_built)
        return Attr(m_built->firstAttr);
    if (!m_element)
        return nullptr;
    const tinyxml2::XMLAttribute* first = m_element->FirstAttribute();
    if (!first)
        return nullptr;
    m_attrCursor = first;
    return m_owner->Wrap(m_element, first);
}

CXMLNodeAttr* CXMLNode::GetNextAttr()
{
    if (m_built)
        return m_builtAttrCursor ? Attr(m_builtAttrCursor->next) : nullptr;
    if (!m_element || !m_attrCursor)
        return nullptr;
    // At the end the cursor stays on the last attribute, so a repeated call gives null again
    // rather than starting over.
    const tinyxml2::XMLAttribute* next = m_attrCursor->Next();
    if (!next)
        return nullptr;
    m_attrCursor = next;
    return m_owner->Wrap(m_element, next);
}

CXMLNodeAttr* CXMLNode::FindAttr(const QString& pszName)
{
    return FindAttr(CUtf8(pszName).Text());
}

CXMLNodeAttr* CXMLNode::FindAttr(const char* name)
{
    if (m_built)
        return Attr(CXMLTree::FindAttr(m_built, std::string_view(name)));
    if (!m_element)
        return nullptr;
    // Readers mostly ask for the attributes in the order the file has them, so the one after
    // the last found is tried before a search from the start.
    if (m_attrCursor) {
        // With attributes a, b, c and the cursor on a, asking for b takes a single comparison. A
        // miss here costs nothing but that comparison, as the full search follows.
        const tinyxml2::XMLAttribute* next = m_attrCursor->Next();
        if (next && std::strcmp(next->Name(), name) == 0) {
            m_attrCursor = next;
            return m_owner->Wrap(m_element, next);
        }
    }
    const tinyxml2::XMLAttribute* found = m_element->FindAttribute(name);
    // A failed search leaves the cursor where it was, so the next lookup can still use the
    // shortcut.
    if (!found)
        return nullptr;
    m_attrCursor = found;
    return m_owner->Wrap(m_element, found);
}

CXMLNodeAttr* CXMLNode::Attr(CXMLTree::Attr* attr)
{
    if (!attr)
        return nullptr;
    // Moved only for a real attribute; a null result returns above with the old position intact.
    m_builtAttrCursor = attr;
    return m_owner->Wrap(m_tree, attr);
}

CXMLNode* CXMLNode::Child(CXMLTree::Element* child)
{
    if (!child)
        return nullptr;
    m_builtChildCursor = child;
    return m_owner->Wrap(m_tree, child);
}

CXMLNode* CXMLNode::AddChild(const QString& name)
{
    if (m_built)
        return Child(m_tree->AddChild(m_built, QStringView(name)));
    if (!m_element)
        return nullptr;
    // The new element goes after the existing children, and the cursor moves onto it, so
    // GetNextChild right after this finds nothing.
    tinyxml2::XMLElement* child = m_element->InsertNewChildElement(CUtf8(name).Text());
    if (!child)
        return nullptr;
    m_childCursor = child;
    return m_owner->Wrap(child);
}

CXMLNode* CXMLNode::GetFirstChild()
{
    if (m_built)
        return Child(m_built->firstChild);
    if (!m_element)
        return nullptr;
    tinyxml2::XMLElement* first = m_element->FirstChildElement();
    if (!first)
        return nullptr;
    m_childCursor = first;
    return m_owner->Wrap(first);
}

CXMLNode* CXMLNode::GetNextChild()
{
    // On a root fresh from the parser the cursor is the root itself, so without GetFirstChild this
    // steps to the root's siblings, not into its children.
    if (m_built)
        return m_builtChildCursor ? Child(m_builtChildCursor->next) : nullptr;
    if (!m_element || !m_childCursor)
        return nullptr;
    tinyxml2::XMLElement* next = m_childCursor->NextSiblingElement();
    if (!next)
        return nullptr;
    m_childCursor = next;
    return m_owner->Wrap(next);
}

CXMLNode* CXMLNode::FindElement(const QString& name)
{
    if (m_built)
        return Child(Search(m_built, CUtf8(name).View()));
    if (!m_element)
        return nullptr;
    tinyxml2::XMLElement* found = Search(m_element, CUtf8(name).Text());
    if (!found)
        return nullptr;
    // The match may lie several levels down. GetNextChild then continues among the siblings of
    // that match, not among this node's own children.
    m_childCursor = found;
    return m_owner->Wrap(found);
}

CXMLNode* CXMLNode::ChildNamed(const QString& name, int position)
{
    if (!HoldsElement() || position < 0)
        return nullptr;
    // Kept in a named local because the loops below use its bytes again and again.
    const CUtf8 utf8(name);
    if (m_built) {
        const std::string_view wanted = utf8.View();
        for (CXMLTree::Element* child = m_built->firstChild; child; child = child->next) {
            // The position is counted down only on a name match, thanks to the short circuit. For
            // children a, b, a and position 1, the first a lowers it to 0, b is passed over and
            // the second a is returned.
            if (child->name == wanted && position-- == 0)
                return Child(child);
        }
        // Without children there is no last one to move to, and the cursor stays as it was.
        if (m_built->lastChild)
            m_builtChildCursor = m_built->lastChild;
        return nullptr;
    }
    tinyxml2::XMLElement* child = m_element->FirstChildElement(utf8.Text());
    // Position 0 makes no step; position 1 makes one, to the second namesake. Running out of
    // namesakes ends the loop with null.
    while (child && position-- > 0)
        child = child->NextSiblingElement(utf8.Text());
    if (!child) {
        if (tinyxml2::XMLElement* last = m_element->LastChildElement())
            m_childCursor = last;
        return nullptr;
    }
    m_childCursor = child;
    return m_owner->Wrap(child);
}

int CXMLNode::SetText(const char* text, int)
{
    if (m_built) {
        // A null pointer is stored as an empty text.
        m_tree->SetText(m_built, std::string_view(text ? text : ""));
        return 0;
    }
    if (!m_element)
        return kXmlNoElement;
    // tinyxml2 replaces a first text child or inserts a new one first, as the files expect.
    m_element->SetText(text ? text : "");
    return 0;
}

int CXMLNode::SetText(const QByteArray& text)
{
    // Only the pointer is passed on, so bytes after a zero inside the array are not stored.
    return SetText(text.constData());
}

const char* CXMLNode::TextOf() const
{
    if (m_built)
        return m_built->text;
    // Callers check for an element first, since m_element is used here untested. Comments are
    // skipped, but the first other node decides: <a><!--n-->t</a> gives "t", while <a><b/>t</a>
    // gives null.
    for (const tinyxml2::XMLNode* child = m_element->FirstChild(); child; child = child->NextSibling()) {
        if (child->ToComment())
            continue;
        const tinyxml2::XMLText* text = child->ToText();
        return text ? text->Value() : nullptr;
    }
    return nullptr;
}

int CXMLNode::GetText(char* buffer, uint32_t* pdwSrcSize) const
{
    if (!HoldsElement())
        return 0;
    const char* text = TextOf();
    if (!text) {
        if (pdwSrcSize)
            *pdwSrcSize = 0;
        return 0;
    }
    const size_t length = std::strlen(text);
    const uint32_t needed = static_cast<uint32_t>(length + 1);
    // The size must be above 0, as the subtraction below would otherwise wrap around. It is read
    // here as the capacity before being overwritten with the needed size.
    if (buffer && pdwSrcSize && *pdwSrcSize > 0) {
        // For "abc" and a capacity of 3, "ab" and a zero are written, yet 4 is still reported,
        // which tells the caller the text was cut.
        const size_t copied = std::min<size_t>(length, *pdwSrcSize - 1);
        std::memcpy(buffer, text, copied);
        buffer[copied] = '\0';
    }
    if (pdwSrcSize)
        *pdwSrcSize = needed;
    return static_cast<int>(needed);
}

QByteArray CXMLNode::GetText() const
{
    // No text stays a null array; an empty text is an empty one.
    const std::string_view text = TextView();
    // The pointer, not the length, separates the two cases: TextView returns a view with null data
    // only when there is no text.
    return text.data() ? QByteArray(text.data(), static_cast<qsizetype>(text.size())) : QByteArray();
}

std::string_view CXMLNode::TextView() const
{
    if (m_built)
        return m_built->text ? std::string_view(m_built->text, m_built->textLength) : std::string_view();
    if (!m_element)
        return {};
    const char* text = TextOf();
    // A view must not be made from a null pointer, so missing text becomes a default view.
    return text ? std::string_view(text) : std::string_view();
}
