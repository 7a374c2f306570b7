/*
 * Installs two functions for the settings form and the map: one makes the map page, the other runs
 * the rule dialog and returns true only when it was accepted.
 */
#include "P2PPages.h"

#include "P2PPropertyDlg.h"
#include "P2PRuleDialogRunner.h"
#include "P2PRuleSettingDlg.h"

#include "HostedPages.h"

#include "properties/DeviceP2PPropertyEx.h"

void RegisterP2PPages()
{
    SetP2PPageMaker([](QWidget* parent) -> std::unique_ptr<IP2PPage> {
        auto page = std::make_unique<CP2PPropertyDlg>();
        // The page starts without a property and shows the empty box until SetP2PProperty supplies
        // one.
        page->Create(CP2PPropertyDlg::kTemplateId, parent);
        return page;
    });
    SetP2PRuleDialogRunner([](EP2PRuleMode mode, int ruleIndex, CDeviceP2PPropertyEx& property, CDeviceConfig& config,
                              QWidget* parent) {
        // An edit of a rule that is gone opens nothing.
        if (mode == EP2PRuleMode::Edit && !property.GetRule(ruleIndex))
            return false;
        CP2PRuleSettingDlg dialog(mode, ruleIndex, property, config, parent);
        return dialog.exec() == QDialog::Accepted;
    });
}
