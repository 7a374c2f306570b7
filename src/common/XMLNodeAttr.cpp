#include "XMLNodeAttr.h"

#include <tinyxml2.h>

QString CXMLNodeAttr::GetName() const
{
    if (!m_attribute)
        return {};
    return QString::fromUtf8(m_attribute->Name());
}

QString CXMLNodeAttr::GetValue() const
{
    if (!m_attribute)
        return {};
    return QString::fromUtf8(m_attribute->Value());
}

void CXMLNodeAttr::SetValue(const QString& value)
{
    if (!m_element || !m_attribute)
        return;
    // Through the element, which owns the attribute: the name finds this same attribute, so its
    // place and this wrapper stay valid.
    m_element->SetAttribute(m_attribute->Name(), value.toUtf8().constData());
}
