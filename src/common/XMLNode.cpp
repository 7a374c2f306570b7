#include "XMLNode.h"

#include "XMLNodeAttr.h"
#include "XMLParser.h"

#include <tinyxml2.h>

#include <cstring>

namespace {

// Direct children are preferred at every level; otherwise each child's subtree in document
// order. The starting element itself is never compared.
tinyxml2::XMLElement* Search(tinyxml2::XMLElement* element, const char* name)
{
    if (!element->FirstChildElement())
        return nullptr;
    if (tinyxml2::XMLElement* direct = element->FirstChildElement(name))
        return direct;
    for (tinyxml2::XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (tinyxml2::XMLElement* found = Search(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

QString CXMLNode::GetName() const
{
    if (!m_element)
        return {};
    return QString::fromUtf8(m_element->Name());
}

int CXMLNode::AddAttr(const QString& name, const QString& pszValue)
{
    if (!m_element)
        return -1;
    m_element->SetAttribute(name.toUtf8().constData(), pszValue.toUtf8().constData());
    return 0;
}

CXMLNodeAttr* CXMLNode::GetFirstAttr()
{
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
    if (!m_element || !m_attrCursor)
        return nullptr;
    const tinyxml2::XMLAttribute* next = m_attrCursor->Next();
    if (!next)
        return nullptr;
    m_attrCursor = next;
    return m_owner->Wrap(m_element, next);
}

CXMLNodeAttr* CXMLNode::FindAttr(const QString& pszName)
{
    if (!m_element)
        return nullptr;
    const tinyxml2::XMLAttribute* found = m_element->FindAttribute(pszName.toUtf8().constData());
    if (!found)
        return nullptr;
    m_attrCursor = found;
    return m_owner->Wrap(m_element, found);
}

CXMLNode* CXMLNode::AddChild(const QString& name)
{
    if (!m_element)
        return nullptr;
    tinyxml2::XMLElement* child = m_element->InsertNewChildElement(name.toUtf8().constData());
    if (!child)
        return nullptr;
    m_childCursor = child;
    return m_owner->Wrap(child);
}

CXMLNode* CXMLNode::GetFirstChild()
{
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
    if (!m_element)
        return nullptr;
    const QByteArray utf8 = name.toUtf8();
    tinyxml2::XMLElement* found = Search(m_element, utf8.constData());
    if (!found)
        return nullptr;
    m_childCursor = found;
    return m_owner->Wrap(found);
}

int CXMLNode::SetText(const char* text, int)
{
    if (!m_element)
        return kXmlNoElement;
    // tinyxml2 replaces a first text child or inserts a new one first, as the files expect.
    m_element->SetText(text ? text : "");
    return 0;
}

int CXMLNode::SetText(const QByteArray& text)
{
    return SetText(text.constData());
}

const char* CXMLNode::TextOf() const
{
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
    if (!m_element)
        return 0;
    const char* text = TextOf();
    if (!text) {
        if (pdwSrcSize)
            *pdwSrcSize = 0;
        return 0;
    }
    const size_t length = std::strlen(text);
    const uint32_t needed = static_cast<uint32_t>(length + 1);
    if (buffer && pdwSrcSize && *pdwSrcSize > 0) {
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
    if (!m_element)
        return {};
    const char* text = TextOf();
    return text ? QByteArray(text) : QByteArray();
}
