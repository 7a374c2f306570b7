#include "XMLNodeAttr.h"

#include <tinyxml2.h>

QString CXMLNodeAttr::GetName() const
{
    if (m_built)
        return QString::fromUtf8(m_built->name.data(), static_cast<qsizetype>(m_built->name.size()));
    if (!m_attribute)
        return {};
    return QString::fromUtf8(m_attribute->Name());
}

QString CXMLNodeAttr::GetValue() const
{
    if (m_built)
        return QString::fromUtf8(m_built->value.data(), static_cast<qsizetype>(m_built->value.size()));
    if (!m_attribute)
        return {};
    return QString::fromUtf8(m_attribute->Value());
}

std::string_view CXMLNodeAttr::Utf8Value() const
{
    if (m_built)
        return m_built->value;
    if (!m_attribute)
        return {};
    return std::string_view(m_attribute->Value());
}

void CXMLNodeAttr::SetValue(const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    if (m_built) {
        // The value ends at its zero byte, as it would in tinyxml2.
        m_tree->SetValue(m_built, std::string_view(utf8.constData()));
        return;
    }
    if (!m_element || !m_attribute)
        return;
    // Through the element, which owns the attribute: the name finds this same attribute, so its
    // place and this wrapper stay valid.
    m_element->SetAttribute(m_attribute->Name(), utf8.constData());
}
