#pragma once
// Pieces shared by the identity, account and SNMP tests: a document held for one test, and the
// names and attributes of elements as the saved bytes show them.

#include "XMLNode.h"
#include "XMLParser.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <tinyxml2.h>

// A parser of the XML layer for the length of one test.
class CTestDocument {
public:
    CTestDocument() : m_parser(CXMLParser_New()) {}
    ~CTestDocument()
    {
        if (m_parser)
            CXMLParser_Release(m_parser);
    }
    CTestDocument(const CTestDocument&) = delete;
    CTestDocument& operator=(const CTestDocument&) = delete;

    // A new document with that root.
    CXMLNode* Create(const QString& rootName) { return m_parser ? m_parser->Create(rootName) : nullptr; }
    // The root of the bytes, or null when they do not parse.
    CXMLNode* Parse(const QByteArray& bytes)
    {
        CXMLNode* root = nullptr;
        if (!m_parser || m_parser->Parse(bytes, &root) != 0)
            return nullptr;
        return root;
    }
    QByteArray Print() const
    {
        QByteArray bytes;
        if (m_parser)
            m_parser->Print(bytes);
        return bytes;
    }

private:
    CXMLParser* m_parser = nullptr;
};

// "name=value" of every attribute, in document order.
inline QStringList AttributesOf(const tinyxml2::XMLElement* element)
{
    QStringList out;
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next())
        out.append(QStringLiteral("%1=%2").arg(QString::fromUtf8(a->Name()), QString::fromUtf8(a->Value())));
    return out;
}

inline QStringList AttributeNamesOf(const tinyxml2::XMLElement* element)
{
    QStringList out;
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next())
        out.append(QString::fromUtf8(a->Name()));
    return out;
}

inline QStringList ChildNamesOf(const tinyxml2::XMLElement* element)
{
    QStringList out;
    for (const tinyxml2::XMLElement* c = element ? element->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
        out.append(QString::fromUtf8(c->Name()));
    return out;
}
