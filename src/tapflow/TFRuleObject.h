#pragma once
// The "Object" element of a rule's condition or action: the value it reads or drives (slot,
// data-centre type and index) and what it does with it. An action, an event condition and a
// comparison each write their own attributes after the four they share.

#include <QString>

#include <cstdint>

class CXMLNode;

struct TFRuleObject {
    int type = 0;
    int slot = 0;
    QString dataId = QStringLiteral("0");
    int dataType = 0;
    // An action's.
    int action = 0;
    QString constant = QStringLiteral("0");
    int64_t servicePeriod = 0;
    // An event condition's.
    int conditionType = 0;
    // A comparison's comparand and operator (the constant is the action's field).
    int slotComp = 0;
    int dataIdComp = 0;
    int dataTypeComp = 0;
    int operand = 0;
    int compDataType = 0;

    void WriteAction(CXMLNode* object) const;
    void WriteEventCondition(CXMLNode* object) const;
    void WriteComparison(CXMLNode* object) const;
};
