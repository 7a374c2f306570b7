#include "P2PPages.h"

#include "P2PRuleDialogRunner.h"
#include "P2PRuleSettingDlg.h"

#include "properties/DeviceP2PPropertyEx.h"

void RegisterP2PPages()
{
    SetP2PRuleDialogRunner([](EP2PRuleMode mode, int ruleIndex, CDeviceP2PPropertyEx& property, CDeviceConfig& config,
                              QWidget* parent) {
        // An edit of a rule that is gone opens nothing.
        if (mode == EP2PRuleMode::Edit && !property.GetRule(ruleIndex))
            return false;
        CP2PRuleSettingDlg dialog(mode, ruleIndex, property, config, parent);
        return dialog.exec() == QDialog::Accepted;
    });
}
