#include "XmlChildren.h"

#include "XMLNode.h"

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
    for (CXMLNode* child = parent->GetFirstChild(); child; child = parent->GetNextChild())
        ++count;
    return count;
}
