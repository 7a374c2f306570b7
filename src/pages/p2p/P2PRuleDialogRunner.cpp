#include "P2PRuleDialogRunner.h"

namespace {

P2PRuleDialogRunner& Runner()
{
    static P2PRuleDialogRunner runner;
    return runner;
}

} // namespace

void SetP2PRuleDialogRunner(P2PRuleDialogRunner runner)
{
    Runner() = std::move(runner);
}

bool RunP2PRuleDialog(EP2PRuleMode mode, int ruleIndex, CDeviceP2PPropertyEx& property, CDeviceConfig& config,
                      QWidget* parent)
{
    // Without a runner (a program that registered no dialog) nothing opens and nothing changes.
    return Runner() ? Runner()(mode, ruleIndex, property, config, parent) : false;
}
