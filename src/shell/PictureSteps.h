#pragma once
// The steps the picture tool takes on the main window, as a user would take them: selecting a
// configuration, a settings item, a tab, a row or an I/O type, and letting the window settle.

#include <QString>

#include <vector>

class CDeviceConfig;
class CMainFrame;
class CSettingForm;
class QTreeWidget;
class QTreeWidgetItem;
class TFSimulatorOperator;

namespace picturesteps {

// Runs the event loop for that long, so that pages are built and painted.
void Settle(int milliseconds);
// The panel's item of the configuration at that position of the project, selected with its
// Settings tab; null when there is none.
CDeviceConfig* SelectConfig(CMainFrame* frame, int position);
// Every item of the settings tree, in tree order.
std::vector<QTreeWidgetItem*> TreeItems(QTreeWidget* tree);
// Selects the settings tree's item with that id; false when there is none.
bool ChooseItem(CSettingForm* form, int id);
// Selects the row of the first list on the settings tree's page, as a click on it does.
bool SelectPageRow(CSettingForm* form, int row);
// Chooses tab n of the host page the settings tree shows, as a click on its header does.
bool ChoosePageTab(CSettingForm* form, int tab);
// Picks the I/O type with that label id in the shown page's "I/O Type" list, as the user picks
// it; false when the page has no such list or type.
bool PickIoType(CSettingForm* form, int typeId);
// Chooses the tab of that kind; the rule editor with the fixture's gate selected, the simulator
// after its fixture cycles. False when the form has no such tab.
bool ChooseTab(CSettingForm* form, int kind);
// The I/O page with the type entry chosen as the user chooses it, the first row selected.
bool ChooseIOType(CSettingForm* form, int typeId);
// The simulator window of the shown rule page, or null.
TFSimulatorOperator* SimulatorOf(CSettingForm* form);

} // namespace picturesteps
