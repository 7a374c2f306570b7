#pragma once
// The item dialogs until the condition, action and gate dialogs are built: an empty dialog with
// the dialog's title that always answers Cancel, so nothing is changed.

#include "TFItemDialogs.h"

class CTFPlaceholderDialogs final : public ITFItemDialogs {
public:
    TFItemDialogResult EditCondition(const QString& name, CTFTrigger& condition, CDeviceConfig* config) override;
    TFItemDialogResult EditAction(const QString& name, CTFEvent& action, CDeviceConfig* config) override;
    TFGateDialogResult EditGate(CTFRule& rule, const TFGatePosition& position) override;
};
