#pragma once
// The gallery's fixture project: the configurations, found devices, rules and settings that the
// gallery's pictures show, written once by the picture tool and read back for every picture.

#include <QString>

#include <vector>

class CDeviceConfig;
class CDeviceForm;
class CMainFrame;
class CTFproperty;

namespace galleryfixture {

// The gallery's rules: the first configuration holds a rich set (full condition and action
// lists, gates in all three layers, an incomplete gate, a second rule with more), the fourth one
// small complete rule, so its simulator tab opens; the rule editor's picture selects a gate of the
// first rule.
constexpr int kRichRulesConfig = 0;
constexpr int kCompleteRulesConfig = 3;
// The gate of the rich rule that the rule editor's picture selects.
constexpr int kSelectedGateId = 8;

// The rule property of the configuration's main unit, or null.
CTFproperty* RulesOf(CDeviceConfig* config);
// Whether the simulator tab would start for the configuration: it refuses incomplete rules with
// a message nobody answers in a picture run.
bool RulesComplete(CDeviceConfig* config);
// A configuration of the model with those expansion modules, in group 0 and in the panel's tree;
// null (said on the standard error) for a model without a configuration.
CDeviceConfig* AddConfig(CDeviceForm* panel, const QString& model, const std::vector<QString>& modules);
// Fills the main window with the fixture and saves it as the project at the path: 0 when saved.
int MakeProject(CMainFrame* frame, const QString& path);

} // namespace galleryfixture
