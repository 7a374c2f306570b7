/*
 * Searches a parsed configuration for two kinds of fault by walking attributes of elements found
 * by name. Both searches treat a missing element as nothing found. IncompleteRules depends on
 * attribute order, because the count that admits a rule is itself read during the walk.
 */
#include "ConfigFileFindings.h"

#include "NumericText.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XmlChildren.h"

#include <QString>

namespace {

// The index of a name "Rule<i>" as the names "Rule%d" are formatted (no sign, no leading zero),
// or -1.
int RuleIndex(const QString& name)
{
    // "Rule0" gives 0 and "Rule12" gives 12, while "Rule", "Rule07" and "Rule1a" give -1.
    static const QString kPrefix = QStringLiteral("Rule");
    if (!name.startsWith(kPrefix) || name.size() == kPrefix.size())
        return -1;
    const QStringView digits = QStringView(name).mid(kPrefix.size());
    // Nine digits reach at most 999999999, which fits an int, so the conversion below cannot
    // overflow.
    if (digits.size() > 9 || (digits.size() > 1 && digits.front() == u'0'))
        return -1;
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return -1;
    return LeadingInt(digits);
}

} // namespace

bool HasModbusOverlap(CXMLNode* serviceConfiguration)
{
    CXMLNode* slave = FirstChildNamed(serviceConfiguration, QStringLiteral("Modbus_Slave"));
    if (!slave)
        return false;
    for (CXMLNodeAttr* attr = slave->GetFirstAttr(); attr; attr = slave->GetNextAttr())
        if (attr->GetName() == QLatin1String("ModbusOverLapped") && LeadingInt(attr->GetValue()) == 1)
            return true;
    return false;
}

std::vector<int> IncompleteRules(CXMLNode* serviceConfiguration)
{
    std::vector<int> incomplete;
    // The lookups are nested without a test between them: a missing "Tapflow" reaches the outer
    // call as null.
    CXMLNode* rules = FirstChildNamed(FirstChildNamed(serviceConfiguration, QStringLiteral("Tapflow")),
                                      QStringLiteral("Valid_Rule"));
    if (!rules)
        return incomplete;
    int count = 0;
    for (CXMLNodeAttr* attr = rules->GetFirstAttr(); attr; attr = rules->GetNextAttr()) {
        const QString name = attr->GetName();
        if (name == QLatin1String("Qty")) {
            count = LeadingInt(attr->GetValue());
            continue;
        }
        // Only rules counted so far are checked: a rule before "Qty" is not.
        const int index = RuleIndex(name);
        // With Qty=3, Rule0=1, Rule1=0 and Rule5=0 the result is {1}: Rule0 is not zero and Rule5
        // lies beyond the count.
        if (index >= 0 && index < count && LeadingInt(attr->GetValue()) == 0)
            incomplete.push_back(index);
    }
    return incomplete;
}
