#pragma once
// Child look-ups by exact name, as the configuration documents are read: the first direct child
// of that name, never a deeper element.

#include <QString>

class CXMLNode;

// Null for a null parent or when no direct child has the name.
CXMLNode* FirstChildNamed(CXMLNode* parent, const QString& name);
// The direct child of that name at that position among its namesakes (0 the first); null when
// there are not that many.
CXMLNode* ChildNamedAt(CXMLNode* parent, const QString& name, int position);
int CountChildren(CXMLNode* parent);
