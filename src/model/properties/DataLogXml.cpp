/*
 * Reads attributes as optionals, so a caller can tell an absent attribute from one that is empty
 * or zero, and keeps schedule ids as a count followed by numbered attributes.
 */
#include "DataLogXml.h"

#include "NumericText.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"

#include <algorithm>

std::optional<QString> DataLogTextAttr(CXMLNode* element, const QString& name)
{
    CXMLNodeAttr* attr = element ? element->FindAttr(name) : nullptr;
    if (!attr)
        return std::nullopt;
    return attr->GetValue();
}

std::optional<int32_t> DataLogIntAttr(CXMLNode* element, const QString& name)
{
    CXMLNodeAttr* attr = element ? element->FindAttr(name) : nullptr;
    if (!attr)
        return std::nullopt;
    return LeadingIntOfUtf8(attr->Utf8Value());
}

QString DataLogFlag(int32_t value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

void SaveScheduleIds(CXMLNode* parent, const std::vector<int32_t>& ids)
{
    CXMLNode* schedule = parent->AddChild(QStringLiteral("Schedule"));
    schedule->AddAttr(QStringLiteral("Count"), QString::number(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        schedule->AddAttr(QStringLiteral("Schedule%1").arg(i), QString::number(ids[i]));
}

std::vector<int32_t> LoadScheduleIds(CXMLNode* schedule)
{
    std::vector<int32_t> ids;
    if (!schedule)
        return ids;
    int attrCount = 0;
    for (CXMLNodeAttr* a = schedule->GetFirstAttr(); a; a = schedule->GetNextAttr())
        ++attrCount;
    // The smaller number wins: a Count of 1000 on an element with the three attributes Count,
    // Schedule0 and Schedule1 gives three rounds, and the third finds no Schedule2 and adds
    // nothing. A missing Count gives 0, and a negative one skips the loop.
    const int count = std::min(DataLogIntAttr(schedule, QStringLiteral("Count")).value_or(0), attrCount);
    for (int i = 0; i < count; ++i) {
        if (std::optional<int32_t> id = DataLogIntAttr(schedule, QStringLiteral("Schedule%1").arg(i)))
            ids.push_back(*id);
    }
    return ids;
}
