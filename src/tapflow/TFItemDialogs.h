#pragma once
// The dialogs the rule canvas opens for an item: the condition dialog and the action dialog edit
// the item's record in place and offer a name; the gate dialog rewires the gate it was opened for
// (ApplyGateSelection) and offers the logic type chosen. The program installs its dialogs; tests
// install a double that answers from a script. No widget header: the canvas only asks.

#include "TFGate.h"

#include <QString>

class CDeviceConfig;
class CTFEvent;
class CTFRule;
class CTFTrigger;

struct TFItemDialogResult {
    bool accepted = false;
    QString name;
};

struct TFGateDialogResult {
    bool accepted = false;
    TFGatePosition position; // layer and deep index as given; the logic type chosen
};

class ITFItemDialogs {
public:
    virtual ~ITFItemDialogs() = default;
    // Condition Setting, over the condition's TFConditionData.
    virtual TFItemDialogResult EditCondition(const QString& name, CTFTrigger& condition, CDeviceConfig* config) = 0;
    // Action Settings, over the action's TFActionData.
    virtual TFItemDialogResult EditAction(const QString& name, CTFEvent& action, CDeviceConfig* config) = 0;
    // Logic Gate Setting for the gate at position's layer and deep index of the rule.
    virtual TFGateDialogResult EditGate(CTFRule& rule, const TFGatePosition& position) = 0;
};

// Installs the dialogs (owned by the caller); null restores the default, which answers Cancel
// without showing anything.
void SetTFItemDialogs(ITFItemDialogs* dialogs);
ITFItemDialogs& TFItemDialogs();
