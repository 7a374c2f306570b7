#pragma once
// How the peer-to-peer map opens its modal rule dialog: through one runner, which the program
// sets to the real dialog at start and tests replace, so no test runs a modal loop.

#include <functional>

class CDeviceConfig;
class CDeviceP2PPropertyEx;
class QWidget;

enum class EP2PRuleMode { Add, Insert, Edit };
// Runs the rule dialog for the rule at `ruleIndex` (Edit: that rule; Insert: new rule after it; Add: appended, index ignored).
// Returns true when the dialog ended with OK and stored the rule in `property`.
using P2PRuleDialogRunner = std::function<bool(EP2PRuleMode mode, int ruleIndex, CDeviceP2PPropertyEx& property, CDeviceConfig& config, QWidget* parent)>;
void SetP2PRuleDialogRunner(P2PRuleDialogRunner runner);
bool RunP2PRuleDialog(EP2PRuleMode, int, CDeviceP2PPropertyEx&, CDeviceConfig&, QWidget*);
