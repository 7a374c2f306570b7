#pragma once
// Reads the attributes of one element of a device file by name, in the forms those files use.

#include "NumericText.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"

#include <QString>

#include <optional>

class CAttributeReader {
public:
    explicit CAttributeReader(CXMLNode* node) : m_node(node) {}

    // The value text, or none when the element has no such attribute.
    std::optional<QString> Text(const char* name) const
    {
        CXMLNodeAttr* attribute = m_node->FindAttr(QString::fromLatin1(name));
        if (!attribute)
            return std::nullopt;
        return attribute->GetValue();
    }
    // The leading decimal number of the value, or the fallback when the attribute is missing.
    int Int(const char* name, int fallback) const
    {
        const std::optional<QString> text = Text(name);
        return text ? LeadingInt(*text) : fallback;
    }
    // A flag is set only by the text "1".
    bool Flag(const char* name) const { return Text(name).value_or(QString()) == QLatin1String("1"); }

private:
    CXMLNode* m_node;
};
