#include "P2PRuleDialogRunner.h"

#include <utility>

namespace {

P2PRuleDialogRunner& InstalledRunner()
{
    static P2PRuleDialogRunner runner;
    return runner;
}

} // namespace

void SetP2PRuleDialogRunner(P2PRuleDialogRunner runner)
{
    InstalledRunner() = std::move(runner);
}

bool RunP2PRuleDialog(EP2PRuleMode mode, int ruleIndex, CDeviceP2PPropertyEx& property, CDeviceConfig& config,
                      QWidget* parent)
{
    const P2PRuleDialogRunner& runner = InstalledRunner();
    return runner ? runner(mode, ruleIndex, property, config, parent) : false;
}
