#pragma once
// Item dialogs that answer from a script and record what they were opened for: the condition and
// action dialogs accept with a name (after an optional edit of the record) or cancel; the gate
// dialog ticks the listed conditions and gates as the real dialog's OK does and answers a logic.

#include "GateSelection.h"
#include "TFEvent.h"
#include "TFItemDialogs.h"
#include "TFRule.h"
#include "TFTrigger.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CScriptedItemDialogs final : public ITFItemDialogs {
public:
    CScriptedItemDialogs() { SetTFItemDialogs(this); }
    ~CScriptedItemDialogs() override { SetTFItemDialogs(nullptr); }
    CScriptedItemDialogs(const CScriptedItemDialogs&) = delete;
    CScriptedItemDialogs& operator=(const CScriptedItemDialogs&) = delete;

    TFItemDialogResult EditCondition(const QString& name, CTFTrigger& condition, CDeviceConfig*) override
    {
        log.append(QStringLiteral("condition %1 '%2'").arg(condition.GetOwnID()).arg(name));
        if (onCondition)
            onCondition(condition);
        return {accept, answerName.isEmpty() ? name : answerName};
    }
    TFItemDialogResult EditAction(const QString& name, CTFEvent& action, CDeviceConfig*) override
    {
        log.append(QStringLiteral("%1 %2 '%3'")
                       .arg(action.GetThenElseType() == kTFElse ? QStringLiteral("else") : QStringLiteral("then"))
                       .arg(action.GetOwnID())
                       .arg(name));
        if (onAction)
            onAction(action);
        return {accept, answerName.isEmpty() ? name : answerName};
    }
    TFGateDialogResult EditGate(CTFRule& rule, const TFGatePosition& position) override
    {
        log.append(QStringLiteral("gate %1.%2").arg(position.layer).arg(position.deep));
        if (!accept)
            return {false, position};
        std::vector<CTFBaseObj*> ticked;
        for (int ownId : tickConditions)
            if (CTFTrigger* t = rule.FindTrigger(ownId))
                ticked.push_back(t);
        for (int gateId : tickGates)
            if (CTFGate* g = rule.FindGateById(gateId))
                ticked.push_back(g);
        ApplyGateSelection(rule, position.layer, position.deep, ticked);
        return {true, {position.layer, position.deep, gateLogic}};
    }

    bool accept = true;
    QString answerName; // empty: the name offered
    std::function<void(CTFTrigger&)> onCondition;
    std::function<void(CTFEvent&)> onAction;
    std::vector<int> tickConditions;
    std::vector<int> tickGates;
    int gateLogic = AND_LOGIC;
    QStringList log;
};
