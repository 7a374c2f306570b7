/*
 * Keeps a plain pointer to the installed dialogs and falls back on a function-local object that
 * accepts nothing. Callers therefore need no null check, but installed dialogs must live until
 * they are replaced.
 */
#include "TFItemDialogs.h"

namespace {

class CCancellingItemDialogs final : public ITFItemDialogs {
public:
    TFItemDialogResult EditCondition(const QString&, CTFTrigger&, CDeviceConfig*) override { return {}; }
    TFItemDialogResult EditAction(const QString&, CTFEvent&, CDeviceConfig*) override { return {}; }
    TFGateDialogResult EditGate(CTFRule&, const TFGatePosition& position) override { return {false, position}; }
};

ITFItemDialogs* g_dialogs = nullptr;

} // namespace

void SetTFItemDialogs(ITFItemDialogs* dialogs)
{
    g_dialogs = dialogs;
}

ITFItemDialogs& TFItemDialogs()
{
    static CCancellingItemDialogs cancelling;
    return g_dialogs ? *g_dialogs : cancelling;
}
