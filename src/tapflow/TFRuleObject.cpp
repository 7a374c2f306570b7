/*
 * Writes a rule's condition or action object as XML attributes from constant row tables, one table
 * per kind of object. Each writer only picks its table and hands it to WriteXmlAttrs, and each
 * table opens with the same nested source rows, so an attribute is added or moved in a table and
 * not in a writer.
 */
#include "TFRuleObject.h"

#include "XmlAttrRow.h"

namespace {

using Object = TFRuleObject;

constexpr XmlAttrRow<Object> kSourceRows[] = {
    AttrNumber("type", &Object::type),
    AttrNumber("slot", &Object::slot),
    AttrText("dataID", &Object::dataId),
    AttrNumber("dataType", &Object::dataType),
};
// Wraps the four source rows as a single row, so that a change to them reaches all three tables
// below.
constexpr auto kSource = AttrList<Object>([](CXMLNode* e, const Object& o) { WriteXmlAttrs(e, o, kSourceRows); });

constexpr XmlAttrRow<Object> kActionRows[] = {
    kSource,
    AttrNumber("action", &Object::action),
    AttrText("constant", &Object::constant),
    AttrWritten<Object>("servicePeriod", [](const Object& o) { return QString::number(o.servicePeriod); }),
};

constexpr XmlAttrRow<Object> kEventConditionRows[] = {
    kSource,
    AttrNumber("conditionType", &Object::conditionType),
};

constexpr XmlAttrRow<Object> kComparisonRows[] = {
    kSource,
    AttrNumber("slotComp", &Object::slotComp),
    AttrNumber("dataIDComp", &Object::dataIdComp),
    AttrNumber("dataTypeComp", &Object::dataTypeComp),
    AttrNumber("operand", &Object::operand),
    AttrText("constant", &Object::constant),
    AttrNumber("compDataType", &Object::compDataType),
};

} // namespace

void TFRuleObject::WriteAction(CXMLNode* object) const
{
    WriteXmlAttrs(object, *this, kActionRows);
}

void TFRuleObject::WriteEventCondition(CXMLNode* object) const
{
    WriteXmlAttrs(object, *this, kEventConditionRows);
}

void TFRuleObject::WriteComparison(CXMLNode* object) const
{
    WriteXmlAttrs(object, *this, kComparisonRows);
}
