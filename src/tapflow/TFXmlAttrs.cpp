/*
 * Writes and reads XML attributes as text and numbers. The readers accept a null element and treat
 * it like a missing attribute, so callers can chain lookups without checking each step.
 */
#include "TFXmlAttrs.h"

#include "NumericText.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"

void TFSetAttr(CXMLNode* element, const char* name, const QString& value)
{
    element->AddAttr(QLatin1String(name), value);
}

void TFSetAttr(CXMLNode* element, const char* name, int64_t value)
{
    element->AddAttr(QLatin1String(name), QString::number(value));
}

std::optional<QString> TFAttrText(CXMLNode* element, const QString& name)
{
    CXMLNodeAttr* attribute = element ? element->FindAttr(name) : nullptr;
    if (!attribute)
        return std::nullopt;
    return attribute->GetValue();
}

int32_t TFAttrInt(CXMLNode* element, const QString& name, int32_t fallback)
{
    CXMLNodeAttr* attribute = element ? element->FindAttr(name) : nullptr;
    return attribute ? LeadingIntOfUtf8(attribute->Utf8Value()) : fallback;
}

int64_t TFAttrInt64(CXMLNode* element, const QString& name, int64_t fallback)
{
    const std::optional<QString> text = TFAttrText(element, name);
    return text ? LeadingInt64(*text) : fallback;
}

// The whole trimmed text must be a number: " 1.5 " gives 1.5, but "1.5V" gives 0, unlike the
// integer readers, which take the leading digits.
double TFAttrDouble(CXMLNode* element, const QString& name)
{
    const std::optional<QString> text = TFAttrText(element, name);
    if (!text)
        return 0.0;
    bool ok = false;
    // QString::toDouble reads '.' whatever the process locale.
    const double value = text->trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}
