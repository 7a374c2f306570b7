#pragma once
// One attribute of an element in a document held by a CXMLParser. Text is UTF-16 here and
// UTF-8 in the document. Handed out by CXMLNode and owned by the parser, which frees it with
// FreeNodes or CXMLParser_Release; callers never delete one.

#include "XMLTree.h"

#include <QString>

#include <memory>
#include <string_view>

namespace tinyxml2 {
class XMLAttribute;
class XMLElement;
} // namespace tinyxml2

class CXMLParser;

class CXMLNodeAttr {
public:
    CXMLNodeAttr(const CXMLNodeAttr&) = delete;
    CXMLNodeAttr& operator=(const CXMLNodeAttr&) = delete;

    // A null text when the wrapper holds no attribute.
    QString GetName() const;
    QString GetValue() const;
    // The value's UTF-8 bytes up to its zero byte, without a text made for them; valid while
    // the document lives and the value is not set again. Empty when the wrapper holds none.
    std::string_view Utf8Value() const;
    void SetValue(const QString& value);

private:
    friend class CXMLParser;
    friend struct std::default_delete<CXMLNodeAttr[]>;
    CXMLNodeAttr() = default;
    ~CXMLNodeAttr() = default;

    // An attribute of a loaded document, or of one the program builds.
    tinyxml2::XMLElement* m_element = nullptr;
    const tinyxml2::XMLAttribute* m_attribute = nullptr;
    CXMLTree* m_tree = nullptr;
    CXMLTree::Attr* m_built = nullptr;
};
