/*
 * Copies an XML element recursively into plain values and writes such a copy back under another
 * parent, with attributes and children in the order they were read.
 */
#include "XmlSubtree.h"

#include "XMLNode.h"
#include "XMLNodeAttr.h"

namespace {

// Deep documents are cut off here rather than exhausting the stack.
constexpr int kMaxDepth = 256;

XmlSubtree Copy(CXMLNode* element, int depth)
{
    XmlSubtree copy;
    copy.name = element->GetName();
    for (CXMLNodeAttr* attr = element->GetFirstAttr(); attr; attr = element->GetNextAttr())
        copy.attributes.emplace_back(attr->GetName(), attr->GetValue());
    copy.text = element->GetText();
    if (depth < kMaxDepth) {
        // The root is depth 0, so an element at depth 256 is still copied but its children are
        // not. The iteration position belongs to the element, so each recursion level walks its
        // own.
        for (CXMLNode* child = element->GetFirstChild(); child; child = element->GetNextChild())
            copy.children.push_back(Copy(child, depth + 1));
    }
    return copy;
}

} // namespace

XmlSubtree XmlSubtree::CopyFrom(CXMLNode* element)
{
    return Copy(element, 0);
}

void XmlSubtree::WriteUnder(CXMLNode* parent) const
{
    CXMLNode* element = parent->AddChild(name);
    for (const auto& [attrName, value] : attributes)
        element->AddAttr(attrName, value);
    if (!text.isEmpty())
        element->SetText(text);
    for (const XmlSubtree& child : children)
        child.WriteUnder(element);
}
