#pragma once
// Child look-ups by exact name, as the configuration documents are read: the first direct child
// of that name, never a deeper element; and the attribute and child-text reads that leave a field
// as it is when the element has no such attribute or child.

#include <QString>

#include <optional>

class CXMLNode;

// Null for a null parent or when no direct child has the name.
CXMLNode* FirstChildNamed(CXMLNode* parent, const QString& name);
// The direct child of that name at that position among its namesakes (0 the first); null when
// there are not that many.
CXMLNode* ChildNamedAt(CXMLNode* parent, const QString& name, int position);
int CountChildren(CXMLNode* parent);

// The value of the element's attribute of that name, or none when it has none.
std::optional<QString> AttrText(CXMLNode* element, const char* name);
// Its leading whole number, read from the UTF-8 value itself (only ASCII takes part in a
// number), or none when the element has no such attribute.
std::optional<int> AttrInt(CXMLNode* element, const char* name);
// The named direct child's narrow text in the current code page, or none when there is no such
// child.
std::optional<QString> ChildText(CXMLNode* parent, const QString& name);
// The leading whole number of the named direct child's text, read from the narrow text itself
// (only ASCII takes part in a number, and every code page keeps ASCII as it is), or none when
// there is no such child.
std::optional<int> ChildInt(CXMLNode* parent, const QString& name);
