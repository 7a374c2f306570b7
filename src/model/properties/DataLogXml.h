#pragma once
// Reading and writing the pieces the data-logging elements share: attributes by name with their
// absent case, and the schedule id lists of a profile.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class CXMLNode;

// The leading decimal number of the attribute, none when the element lacks it.
std::optional<int32_t> DataLogIntAttr(CXMLNode* element, const QString& name);
// The attribute's text, none when the element lacks it.
std::optional<QString> DataLogTextAttr(CXMLNode* element, const QString& name);
// "1" when the value is not 0, else "0".
QString DataLogFlag(int32_t value);

// Adds "Schedule" under parent with Count and one "Schedule<position>" per id.
void SaveScheduleIds(CXMLNode* parent, const std::vector<int32_t>& ids);
// The ids of a "Schedule" element: Count of them, each only when its attribute is there (a count
// from the file never reads past the attributes it holds).
std::vector<int32_t> LoadScheduleIds(CXMLNode* schedule);
