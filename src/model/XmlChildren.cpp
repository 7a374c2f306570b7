/*
 * Reads children and attributes of XML elements for callers that must tell a missing item from an
 * empty one, which is why the readers return an optional. The child functions accept a null
 * parent, while the two attribute functions need a real element.
 */
#include "XmlChildren.h"

#include "NarrowText.h"
#include "NumericText.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"

CXMLNode* FirstChildNamed(CXMLNode* parent, const QString& name)
{
    return parent ? parent->ChildNamed(name) : nullptr;
}

CXMLNode* ChildNamedAt(CXMLNode* parent, const QString& name, int position)
{
    return parent ? parent->ChildNamed(name, position) : nullptr;
}

int CountChildren(CXMLNode* parent)
{
    int count = 0;
    if (!parent)
        return count;
    // GetNextChild takes no argument and goes on from a position kept by the parent. Counting
    // therefore moves that position, and must not be done inside another walk over the same
    // parent.
    for (CXMLNode* child = parent->GetFirstChild(); child; child = parent->GetNextChild())
        ++count;
    return count;
}

std::optional<QString> AttrText(CXMLNode* element, const char* name)
{
    CXMLNodeAttr* attr = element->FindAttr(name);
    if (!attr)
        return std::nullopt;
    return attr->GetValue();
}

std::optional<int> AttrInt(CXMLNode* element, const char* name)
{
    CXMLNodeAttr* attr = element->FindAttr(name);
    if (!attr)
        return std::nullopt;
    return LeadingIntOfUtf8(attr->Utf8Value());
}

std::optional<QString> ChildText(CXMLNode* parent, const QString& name)
{
    CXMLNode* child = FirstChildNamed(parent, name);
    if (!child)
        return std::nullopt;
    return FromNarrow(child->TextView());
}

std::optional<int> ChildInt(CXMLNode* parent, const QString& name)
{
    CXMLNode* child = FirstChildNamed(parent, name);
    if (!child)
        return std::nullopt;
    return LeadingIntOfUtf8(child->TextView());
}
