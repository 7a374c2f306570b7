// The tree label of a configuration reaches the device pane's configuration tree.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceForm.h"
#include "DeviceFormLink.h"
#include "ModelTestSupport.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <QTreeWidget>

namespace {

// Checks that a configuration's label text lands on the item selected in the form's configuration
// tree. The test stores a server name in slot 0, inserts the configuration under a root item,
// overwrites that item's text with "old" and selects it, so the final text can come from
// UpdateTreeLabel alone.
class DeviceFormLabelTest : public ModelTest {};

TEST_F(DeviceFormLabelTest, TheSelectedConfigurationItemTakesTheLabel)
{
    AddModel(MakeModel(QStringLiteral("N-MAIN"), QStringLiteral("N-Main"), {"GeneralInfo"}));
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    CDeviceConfig* config = group.AddDeviceConfig(QStringLiteral("N-MAIN"));
    dynamic_cast<CDeviceGeneralInfoProperty*>(config->GetSlot(0)->GetPropertyByType(kPropGeneralInfo))
        ->SetServerName(QStringLiteral("Boiler"));

    CDeviceForm form;
    auto* root = new QTreeWidgetItem(QStringList(QStringLiteral("Configuration Library")));
    form.ConfigTree()->addTopLevelItem(root);
    QTreeWidgetItem* item = form.InsertConfigItem(root, config);
    item->setText(0, QStringLiteral("old"));
    form.ConfigTree()->setCurrentItem(item);
    EXPECT_EQ(config->GetDeviceForm(), &form);
    config->UpdateTreeLabel();
    EXPECT_EQ(item->text(0), QStringLiteral("[Slot 00 Model: N-Main] - Boiler"));
    // The form is declared after the group and so is destroyed first; clearing the pointer keeps
    // the configuration from referring to a destroyed form.
    config->SetDeviceForm(nullptr);
}

} // namespace
