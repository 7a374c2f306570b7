#include "XmlChildren.h"

#include "XMLNode.h"

CXMLNode* FirstChildNamed(CXMLNode* parent, const QString& name)
{
    if (!parent)
        return nullptr;
    for (CXMLNode* child = parent->GetFirstChild(); child; child = parent->GetNextChild()) {
        if (child->GetName() == name)
            return child;
    }
    return nullptr;
}

CXMLNode* ChildNamedAt(CXMLNode* parent, const QString& name, int position)
{
    if (!parent || position < 0)
        return nullptr;
    for (CXMLNode* child = parent->GetFirstChild(); child; child = parent->GetNextChild()) {
        if (child->GetName() == name && position-- == 0)
            return child;
    }
    return nullptr;
}

int CountChildren(CXMLNode* parent)
{
    int count = 0;
    if (!parent)
        return count;
    for (CXMLNode* child = parent->GetFirstChild(); child; child = parent->GetNextChild())
        ++count;
    return count;
}
