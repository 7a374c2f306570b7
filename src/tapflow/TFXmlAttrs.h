#pragma once
// Attributes of the rule items' XML forms: written in the order set, read by name with the
// absent case, numbers in the engine's form.

#include <QString>

#include <cstdint>
#include <optional>

class CXMLNode;

// Appends (or replaces) the attribute.
void TFSetAttr(CXMLNode* element, const char* name, const QString& value);
void TFSetAttr(CXMLNode* element, const char* name, int64_t value);

// The attribute's text, none when the element (or the attribute) is missing.
std::optional<QString> TFAttrText(CXMLNode* element, const QString& name);
// The leading decimal number; fallback when absent.
int32_t TFAttrInt(CXMLNode* element, const QString& name, int32_t fallback = 0);
int64_t TFAttrInt64(CXMLNode* element, const QString& name, int64_t fallback = 0);
// The number with '.' as decimal point; 0 when absent or not a number.
double TFAttrDouble(CXMLNode* element, const QString& name);
