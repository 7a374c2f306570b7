#pragma once
// One element of a document held by a CXMLParser. Names and attribute values are UTF-16 here
// and UTF-8 in the document; element text is narrow bytes passed through unconverted. Every
// wrapper it hands out belongs to the same parser; callers never delete one.

#include "XMLTree.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>

namespace tinyxml2 {
class XMLAttribute;
class XMLElement;
} // namespace tinyxml2

class CXMLNodeAttr;
class CXMLParser;

class CXMLNode {
public:
    CXMLNode(const CXMLNode&) = delete;
    CXMLNode& operator=(const CXMLNode&) = delete;

    // The element's name; a null text when the wrapper holds no element.
    QString GetName() const;
    // The same name in UTF-8 where the document holds it, without a text made of it; empty when
    // the wrapper holds no element.
    std::string_view NameView() const;

    // Sets the attribute: a new name goes after the existing attributes, an existing one keeps
    // its place and takes the value. 0, or -1 when the wrapper holds no element.
    int AddAttr(const QString& name, const QString& pszValue);
    // The same with the value's decimal text, as QString::number writes it.
    int AddNumberAttr(const QString& name, int value);

    // The attribute getters move this node's attribute cursor to what they return; null when
    // there is nothing (more).
    CXMLNodeAttr* GetFirstAttr();
    CXMLNodeAttr* GetNextAttr();
    CXMLNodeAttr* FindAttr(const QString& pszName);
    // The same for a name in UTF-8 ending at its zero byte, as the program's literals are.
    CXMLNodeAttr* FindAttr(const char* name);

    // The child getters move this node's child cursor to what they return, so GetNextChild
    // continues after it.
    CXMLNode* AddChild(const QString& name);
    CXMLNode* GetFirstChild();
    CXMLNode* GetNextChild();
    // A direct child of that name first; otherwise each child's subtree in document order,
    // depth first. The node itself is never a match.
    CXMLNode* FindElement(const QString& name);
    // The direct child of that name at that position among its namesakes (0 the first), or
    // null. The child cursor ends where a walk through the children to it would leave it: on
    // the match, or on the last child when there is none. Only the match is wrapped.
    CXMLNode* ChildNamed(const QString& name, int position = 0);

    // Replaces the first text child, or puts a new one first. The text ends at its zero byte
    // (length is accepted for the callers' sake). 0, or -105 when the wrapper holds no element.
    int SetText(const char* text, int length = -1);
    int SetText(const QByteArray& text);

    // The two-call protocol: with a null buffer, *pdwSrcSize becomes the text's byte length plus
    // one and that is the result; then, with a buffer of that size (passed in *pdwSrcSize), the
    // text and a zero are copied. A smaller buffer gets as much as fits and a zero. No text: size
    // and result 0. No element: result 0 and the size untouched.
    int GetText(char* buffer, uint32_t* pdwSrcSize) const;
    // The same text in one call.
    QByteArray GetText() const;
    // The same text where it is, without a copy; valid while the document lives and the text is
    // not set again. Empty when there is none.
    std::string_view TextView() const;

private:
    friend class CXMLParser;
    friend struct std::default_delete<CXMLNode[]>;
    CXMLNode() = default;
    ~CXMLNode() = default;

    bool HoldsElement() const { return m_element || m_built; }
    const char* TextOf() const;
    // A built child or attribute: the cursor moves to it, and it is wrapped (null stays null).
    CXMLNode* Child(CXMLTree::Element* child);
    CXMLNodeAttr* Attr(CXMLTree::Attr* attr);

    CXMLParser* m_owner = nullptr;
    // An element of a loaded document (tinyxml2's), or of one the program builds (m_tree's).
    tinyxml2::XMLElement* m_element = nullptr;
    tinyxml2::XMLElement* m_childCursor = nullptr;
    const tinyxml2::XMLAttribute* m_attrCursor = nullptr;
    CXMLTree* m_tree = nullptr;
    CXMLTree::Element* m_built = nullptr;
    CXMLTree::Element* m_builtChildCursor = nullptr;
    CXMLTree::Attr* m_builtAttrCursor = nullptr;
};
