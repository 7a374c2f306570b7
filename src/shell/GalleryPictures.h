#pragma once
// The gallery's pictures the picture tool writes: the settings form on a chosen view, the
// Device Library's Deployment tab, the simulator window and the dialogs, each as a PNG file.

#include <QString>

#include <functional>

class CMainFrame;
class CSettingForm;

namespace gallerypictures {

// Selects the configuration the view argument ("<config>:<number>") names, lets choose
// pick what it shows from its number and writes the settings form's picture; false when either
// finds nothing.
bool SaveFormView(CMainFrame* frame, const QString& pair, const QString& image,
                  const std::function<bool(CSettingForm* form, int number)>& choose);
// The Device Library with its Deployment tab, as a click on the library's item shows it; with an
// operation, that operation chosen and its rows filled in.
bool SaveDeploymentView(CMainFrame* frame, const QString& image, int operation);
// The simulator window of the configuration at that position, after its fixture cycles.
bool SaveSimulatorView(CMainFrame* frame, const QString& position, const QString& image);
// The dialog of that name (conflict, condition, gate, action, content, content-sms, phone-book,
// p2p-rule)
// with the fixture's content; false for another name.
bool SaveDialogView(CMainFrame* frame, const QString& name, const QString& image);

} // namespace gallerypictures
