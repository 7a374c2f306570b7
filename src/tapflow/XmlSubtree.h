#pragma once
// A copy of an XML element and everything below it, kept apart from the document it was read
// from, so a setting the program does not interpret yet is written back as it was loaded.

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

class CXMLNode;

struct XmlSubtree {
    QString name;
    std::vector<std::pair<QString, QString>> attributes; // in document order
    QByteArray text;
    std::vector<XmlSubtree> children;

    static XmlSubtree CopyFrom(CXMLNode* element);
    // Adds the copy as a new child of parent.
    void WriteUnder(CXMLNode* parent) const;
};
