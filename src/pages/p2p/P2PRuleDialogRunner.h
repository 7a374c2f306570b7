#pragma once
// Opens the peer-to-peer rule dialog through a runner the program installs at start, so the map
// never starts a modal loop itself and tests can answer in its place.

#include <functional>

class CDeviceConfig;
class CDeviceP2PPropertyEx;
class QWidget;

enum class EP2PRuleMode { Add, Insert, Edit };

// Runs the rule dialog for the rule at `ruleIndex` (Edit: that rule; Insert: a new rule after it;
// Add: a new rule appended, the index ignored). Returns true when the dialog ended with OK and
// stored the rule in `property`.
using P2PRuleDialogRunner = std::function<bool(EP2PRuleMode mode, int ruleIndex, CDeviceP2PPropertyEx& property,
                                               CDeviceConfig& config, QWidget* parent)>;

// Installs the runner; an empty one leaves the map without a dialog.
void SetP2PRuleDialogRunner(P2PRuleDialogRunner runner);
// Calls the installed runner; false when none is installed.
bool RunP2PRuleDialog(EP2PRuleMode mode, int ruleIndex, CDeviceP2PPropertyEx& property, CDeviceConfig& config,
                      QWidget* parent);
