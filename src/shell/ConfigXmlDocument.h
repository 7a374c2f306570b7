#pragma once
// One configuration XML file loaded, released with its parser when it goes out of scope, and
// what the file says of itself: the model its product id names and the version it was written in.

#include <QString>

class CXMLNode;
class CXMLParser;

class CConfigXmlDocument {
public:
    // Loads the file; Root() is null when it cannot be read or parsed.
    explicit CConfigXmlDocument(const QString& path);
    ~CConfigXmlDocument();
    CConfigXmlDocument(const CConfigXmlDocument&) = delete;
    CConfigXmlDocument& operator=(const CConfigXmlDocument&) = delete;

    CXMLNode* Root() const { return m_root; }
    // The element holding the product id: configuration XML has it, anything else does not.
    CXMLNode* SystemInformation() const;
    // The model the file names by its product id; empty when none is known or there is no
    // SystemInformation element.
    QString Model() const;
    // The root's "ConfigVersion"; empty when the file has none.
    QString Version() const;

    // The attribute's value on the node; empty for a missing node or attribute.
    static QString AttrText(CXMLNode* node, const QString& name);

private:
    CXMLParser* m_parser = nullptr;
    CXMLNode* m_root = nullptr;
};
